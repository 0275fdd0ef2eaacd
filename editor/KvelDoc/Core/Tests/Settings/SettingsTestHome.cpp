/*
 * Builds a temporary home on disk and points the environment at it while static objects are
 * initialised, so the settings code under test finds its preferences, resources and ink library
 * there. One TestHome object holds all of this and is made on first use; a gtest environment
 * removes the directory after the last test. The order inside its constructor matters: folders,
 * then environment variables, then the resource table and its provider, and last the library,
 * which is written through an XML configurator. Between tests, ResetSettingsStore clears the
 * configurators and preferences but leaves the home and the library in place.
 */
#include "SettingsTestHome.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "ConfiguratorXML.h"
#include "OvTestSupport.h"
#include "ResourceLocations.h"
#include "SettingsConnection.h"
#include "Uni16Conversions.h"

namespace kveldocsettingstest {

namespace {

// Answers every request with the same folder and reports success, ignoring the flag. It is pushed
// as a raw pointer, so its owner must keep it alive as long as resources are looked up.
class FolderProvider : public KvelSys::ResourceProvider {
public:
    explicit FolderProvider(const std::string& folder) : fFolder(FolderSpec(folder)) {}
    bool GetFolder(KvelSys::FileSpec& folder, bool) override {
        folder = fFolder;
        return true;
    }

private:
    KvelSys::FileSpec fFolder;
};

// The placeholders stand in the texts so that a test can see what was put in for them; one text
// has the same placeholder twice, which shows whether every occurrence is replaced.
// SettingsStoreTest compares the last two texts word for word, so changing them here breaks it.
const char kTable[] =
    "\"STANDARD\" = \"standard ink\";\n"
    "\"BLACK\" = \"black ink\";\n"
    "\"OPAQUE\" = \"opaque ink\";\n"
    "\"WHITE\" = \"white ink\";\n"
    "\"TECHNICAL\" = \"technical ink\";\n"
    "\"VARNISH\" = \"varnish\";\n"
    "\"INCONSISTENT SEPARATION REPRESENTATION\" = \"Colour of __SEPARATION_NAME__\";\n"
    "\"INCONSISTENT SEPARATION NAME\" = \"Name of __SEPARATION_NAME__\";\n"
    "\"INCONSISTENT SEPARATION TYPE\" = \"Type of __SEPARATION_NAME__\";\n"
    "\"SEPARATION REPRESENTATION INCONSISTENT WITH LIBRARY\" = \"__SEPARATION_NAME__ differs from the library; "
    "__SEPARATION_NAME__ keeps its values\";\n"
    "\"SEPARATION REPRESENTATION INCONSISTENT WITH EARLIER DEFINITION\" = \"__SEPARATION_NAME__ differs from its "
    "earlier definition\";\n"
    "\"SEPARATION NAME INCONSISTENT WITH LIBRARY\" = \"__SEPARATION_NAME__ is __ORIGINAL_NAME__ in the library\";\n"
    "\"SEPARATION NAME INCONSISTENT WITH EARLIER DEFINITION\" = \"__SEPARATION_NAME__ was defined as "
    "__ORIGINAL_NAME__\";\n"
    "\"SEPARATION TYPE INCONSISTENT WITH LIBRARY\" = \"__SEPARATION_NAME__ is __INK_TYPE__, the library says "
    "__ORIGINAL_INK_TYPE__\";\n"
    "\"SEPARATION TYPE INCONSISTENT WITH EARLIER DEFINITION\" = \"__SEPARATION_NAME__ is __INK_TYPE__, it was "
    "__ORIGINAL_INK_TYPE__\";\n"
    "\"Erro/Sett/CONNECTION ERROR\" = \"The settings server does not answer\";\n"
    "\"Erro/Sett/CONFIGURATOR CONNECTION ERROR\" = \"The settings database cannot be opened\";\n";

// The last argument makes setenv overwrite, so values inherited from the user's session are
// replaced.
void Put(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

// A null type leaves the ink without a "Type" entry, which is not the same as an empty one.
SettingsConfigurator::RefPtr<SettingsConfigurator::Group> AddInk(SettingsConfigurator::Setting& setting,
                                                                 const char* name, const char* type) {
    auto ink = setting.GetRootGroup()->CreateGroup(name);
    if (type) ink->SetText("Type", type);
    return ink;
}

// The "Color" group is made by the first call and found again by later ones, so one ink can hold
// several colour spaces: "Spot 300 C" gets CMYK and then Lab side by side.
void SetValues(const SettingsConfigurator::RefPtr<SettingsConfigurator::Group>& ink, const char* space,
               const std::vector<std::pair<const char*, double>>& values) {
    auto colour = ink->GetGroup(std::string("Color"));
    if (!colour) colour = ink->CreateGroup("Color");
    auto group = colour->CreateGroup(space);
    for (const auto& value : values) group->SetFloat(value.first, value.second);
}

// The order of the fields matters: fRoot is initialised from fScratch, so the scratch directory
// must be declared first.
struct TestHome {
    std::unique_ptr<ovtest::ScratchDir> fScratch = std::make_unique<ovtest::ScratchDir>();
    std::string fRoot = fScratch->Path();
    std::string fLibrary;
    std::unique_ptr<FolderProvider> fResources;

    TestHome() {
        namespace fs = std::filesystem;
        for (const char* sub : {"home/.config", "home/.cache", "home/.local/share", "etc", "res/en.lproj", "library"})
            fs::create_directories(fRoot + "/" + sub);
        // Set before the configurator below is made, so that it can't pick up folders of the real
        // home.
        Put("HOME", fRoot + "/home");
        Put("XDG_CONFIG_HOME", fRoot + "/home/.config");
        Put("XDG_CACHE_HOME", fRoot + "/home/.cache");
        Put("XDG_DATA_HOME", fRoot + "/home/.local/share");
        Put("XDG_CONFIG_DIRS", fRoot + "/etc");
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement, before the provider that leads to it is pushed.
        std::ofstream(fRoot + "/res/en.lproj/KvelDoc.strings") << kTable;
        fs::create_directory_symlink(std::string(OV_RESOURCES_DIR) + "/Default_Colorprofiles",
                                     fRoot + "/res/Default_Colorprofiles");
        fResources = std::make_unique<FolderProvider>(fRoot + "/res/");
        KvelSys::ResourceLocations::Push(fResources.get());
        fLibrary = fRoot + "/library/";
        SettingsConfigurator::ConfiguratorXML writer;
        // The root folder must be set before the root collection is asked for; otherwise the
        // library would go to the default folder.
        writer.SetRootFolder(FolderSpec(fLibrary));
        WriteInkLibrary(*writer.GetRootCollection());
        writer.Save();
    }
    // The test program may end without running destructors: the
    // environment's tear-down removes the home.
    void Remove() {
        // The configurators go first, so that none is left working on a folder that has been
        // deleted. The path strings stay valid but name nothing afterwards.
        KvelDoc::ReleaseSettingsConfigurators();
        fScratch.reset();
    }
};

// Made on the first call and left undeleted, so the references handed out last until the program
// ends. Nothing the constructor calls may come back here, as re-entering the initialisation of a
// local static is undefined.
TestHome& TheHome() {
    static TestHome* home = new TestHome();
    return *home;
}

class HomeEnvironment : public ::testing::Environment {
public:
    // Runs once, after the last test; gtest owns and deletes the environment object itself.
    void TearDown() override { TheHome().Remove(); }
};

// Made before any test, so that nothing reads the real home.
const bool kHomeMade = (TheHome(), ::testing::AddGlobalTestEnvironment(new HomeEnvironment), true);

}  // namespace

const std::string& Home() { return TheHome().fRoot; }
const std::string& LibraryFolder() { return TheHome().fLibrary; }

// The path must not be empty, because back() is undefined then. A final slash is added only when
// absent: "/tmp/x" and "/tmp/x/" both give "/tmp/x/".
KvelSys::FileSpec FolderSpec(const std::string& path) {
    KvelSys::Core::uni16string text;
    KvelSys::Core::Utf8ToUni16String(path.back() == '/' ? path : path + "/", text);
    return KvelSys::FileSpec(text);
}

void WriteInkLibrary(SettingsConfigurator::Collection& root) {
    auto inks = root.CreateCollection(u"Inks");
    auto setting = inks->CreateSetting("InkProperties");
    // Makes this the setting a search falls back to when the collection asked for doesn't exist.
    setting->SetDefault(true);
    auto spotC = AddInk(*setting, "Spot 300 C", "Standard");
    SetValues(spotC, "CMYK", {{"Cyan", 100}, {"Magenta", 44}, {"Yellow", 0}, {"Black", 0}});
    SetValues(spotC, "Lab", {{"L", 42}, {"a", -4}, {"b", -52}});
    auto spotU = AddInk(*setting, "Spot 300 U", "Opaque");
    SetValues(spotU, "CMYK", {{"Cyan", 90}, {"Magenta", 40}, {"Yellow", 0}, {"Black", 0}});
    auto cyan = AddInk(*setting, "Cyan", "Standard");
    SetValues(cyan, "CMYK", {{"Cyan", 100}, {"Magenta", 0}, {"Yellow", 0}, {"Black", 0}});
    auto rgb = AddInk(*setting, "Screen Red", "Technical");
    SetValues(rgb, "RGB", {{"Red", 255}, {"Green", 51}, {"Blue", 0}});
    auto inherit = AddInk(*setting, "Inherited Ink", "Inherit");
    SetValues(inherit, "CMYK", {{"Cyan", 0}, {"Magenta", 0}, {"Yellow", 0}, {"Black", 50}});
    // "Glossy" matches none of the ink types named in the table of texts, so this ink stands for a
    // library entry with an unknown type.
    auto odd = AddInk(*setting, "Odd Ink", "Glossy");
    SetValues(odd, "CMYK", {{"Cyan", 0}, {"Magenta", 0}, {"Yellow", 0}, {"Black", 60}});
    auto close = AddInk(*setting, "Spot Close", "Standard");
    SetValues(close, "CMYK", {{"Cyan", 20}, {"Magenta", 30}, {"Yellow", 40}, {"Black", 0}});
    auto varnish = AddInk(*setting, "Gloss Varnish", "Varnish");
    SetValues(varnish, "CMYK", {{"Cyan", 0}, {"Magenta", 0}, {"Yellow", 0}, {"Black", 0}});
}

// The configurators are released before the keys are removed, so the next request chooses a store
// anew from empty preferences. Each key is removed eight times over, which also clears one that
// holds several values; the rounds after the last value find nothing.
void ResetSettingsStore() {
    KvelDoc::ReleaseSettingsConfigurators();
    auto group = KvelDoc::GetSettingsPreferences();
    for (const char* key : {"DriverName", "SettingsServerIPAddress", "RootLocation", "Collection"})
        for (int i = 0; i < 8; ++i) group->RemoveValue(key);
}

}  // namespace kveldocsettingstest

// The application's name and layout, and its standard folders and files on
// a home and XDG folders of the test's own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "ApplicationFolders.h"
#include "OvTestSupport.h"
#include "ResourceLocations.h"
#include "Uni16Conversions.h"

using KvelSys::FileSpec;
using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;

namespace {

// FileSpec is built from UTF-16 text here, while the scratch paths are UTF-8 strings.
uni16string FolderText(const std::string& text) {
    uni16string out;
    KvelSys::Core::Utf8ToUni16String(text, out);
    return out;
}

std::string FolderPath(const FileSpec& spec) {
    std::string path;
    spec.GetPath(path);
    return path;
}

// A home, XDG folders and a temporary folder for one test.
class ApplicationFoldersTest : public ::testing::Test {
protected:
    // The variables are set before the body runs, and the four folders they point to are made
    // before a test starts. Nothing is made below them, so a test that expects a deeper folder
    // relies on the lookup to create it.
    ApplicationFoldersTest()
        : fHome("HOME", fDir.File("home")),
          fConfig("XDG_CONFIG_HOME", fDir.File("config")),
          fConfigDirs("XDG_CONFIG_DIRS", fDir.File("shared")),
          fTemp("TMPDIR", fDir.File("tmp")) {
        for (const char* name : {"home", "config", "shared", "tmp"}) mkdir(fDir.File(name).c_str(), 0700);
    }
    std::string App() const { return KvelSys::Core::Uni16ToUtf8String(KvelSys::GetApplicationName()); }

    // Must stay the first member: the others take their paths from it while they are constructed,
    // and they are destroyed before it.
    ovtest::ScratchDir fDir;
    ovtest::ScopedEnv fHome;
    ovtest::ScopedEnv fConfig;
    ovtest::ScopedEnv fConfigDirs;
    ovtest::ScopedEnv fTemp;
};

// Answers with one given path and ignores the flag. The result tells whether the path is set, not
// whether it exists, so a provider can also name a folder that is absent.
class FixedProvider : public KvelSys::ResourceProvider {
public:
    explicit FixedProvider(const std::string& path) : fPath(path) {}
    bool GetFolder(FileSpec& folder, bool) override {
        folder = FileSpec(FolderText(fPath));
        return folder.IsSet();
    }

private:
    std::string fPath;
};

}  // namespace

TEST_F(ApplicationFoldersTest, IdentityTexts) {
    EXPECT_STREQ(KvelSys::GetVersionString(), "12.0");
    EXPECT_STREQ(KvelSys::GetBuildCode(), "9KW48");
    EXPECT_STREQ(KvelSys::GetProductName(), "Ostrix Vudurudiz");
    EXPECT_EQ(App(), "KvelSys_tests");
    EXPECT_EQ(KvelSys::GetApplicationNameAnsi(), "KvelSys_tests");
    // Compares addresses, not texts: repeated calls must return a reference to the same object.
    EXPECT_EQ(&KvelSys::GetApplicationName(), &KvelSys::GetApplicationName());
}

TEST_F(ApplicationFoldersTest, NameLosesAnExactExeSuffix) {
    struct Case {
        uni16string path;
        uni16string name;
    };
    // The suffix is cut when it is exactly ".exe" in small letters. "Tool.EXE" therefore stays
    // whole, ".exe" leaves an empty name, and "exe" has no dot and is kept.
    const Case cases[] = {
        {u"/opt/x/Tool.EXE", u"Tool.EXE"}, {u"/opt/x/Tool.exe", u"Tool"}, {u"/opt/x/Tool", u"Tool"},
        {u"/opt/x/.exe", u""},             {u"exe", u"exe"},
    };
    for (const Case& c : cases) EXPECT_EQ(KvelSys::Core::ApplicationNameOfProgram(c.path), c.name);
}

TEST_F(ApplicationFoldersTest, BundleLayout) {
    // The program lies in Contents/Windows below the folder X, which makes X the application item
    // and "Program Files" its parent. The blank in the path is carried through the lookups too.
    const std::string windows = fDir.File("Program Files/X/Contents/Windows");
    // An assertion that ends the test, since the remaining checks need these folders.
    ASSERT_EQ(ovtest::RunTool({"mkdir", "-p", windows}), 0);
    // The temporary stream creates an empty file and closes it at the end of the statement, which
    // is enough for a lookup that goes by the place of the program.
    std::ofstream(windows + "/prog.exe") << "";
    const FileSpec program(FolderText(windows + "/prog.exe"));
    EXPECT_TRUE(KvelSys::Core::IsBundleProgram(program));
    FileSpec folder;
    EXPECT_TRUE(KvelSys::Core::ApplicationParentFolderOf(program, folder));
    EXPECT_EQ(FolderPath(folder), fDir.File("Program Files/"));
    FileSpec item;
    EXPECT_TRUE(KvelSys::Core::ApplicationItemOf(program, item));
    EXPECT_EQ(FolderPath(item), fDir.File("Program Files/X/"));

    // Outside such a layout the file is its own application item, and the parent is simply the
    // folder that holds it.
    std::ofstream(fDir.File("alone")) << "";
    const FileSpec alone(FolderText(fDir.File("alone")));
    EXPECT_FALSE(KvelSys::Core::IsBundleProgram(alone));
    EXPECT_TRUE(KvelSys::Core::ApplicationItemOf(alone, item));
    EXPECT_EQ(item, alone);
    EXPECT_TRUE(KvelSys::Core::ApplicationParentFolderOf(alone, folder));
    EXPECT_EQ(FolderPath(folder), fDir.Path() + "/");
}

TEST_F(ApplicationFoldersTest, PreferencesFileLiesInTheMakersFolder) {
    FileSpec spec;
    EXPECT_TRUE(KvelSys::FindApplicationFile(spec, FourCharCode("prff"), true));
    EXPECT_EQ(FolderPath(spec), fDir.File("config/NorvaneTelmar/Preferences/" + App() + " Prefs"));
    // The file name ends in " Prefs" without a dot. GetExtension still succeeds then and gives an
    // empty text.
    uni16string extension;
    EXPECT_TRUE(spec.GetExtension(extension));
    EXPECT_EQ(extension, u"");
    EXPECT_TRUE(KvelSys::FindApplicationFile(spec, FourCharCode("logf"), true));
    EXPECT_EQ(FolderPath(spec), fDir.File("config/NorvaneTelmar/Logs/" + App() + ".log"));
    EXPECT_FALSE(KvelSys::FindApplicationFile(spec, FourCharCode("what"), true));
}

TEST_F(ApplicationFoldersTest, StandardFolders) {
    struct Case {
        const char* type;
        std::string path;
    };
    const Case cases[] = {
        {"pref", fDir.File("config/NorvaneTelmar/Preferences/")},
        {"alog", fDir.File("config/NorvaneTelmar/Logs/")},
        {"cach", fDir.File("config/NorvaneTelmar/Cache/")},
        {"apca", fDir.File("config/NorvaneTelmar/Cache/" + App() + "/")},
        {"UsAp", fDir.File("config/")},
        {"conf", fDir.File("shared/NorvaneTelmar/Preferences/")},
        {"asup", fDir.File("shared/")},
        {"docs", fDir.File("home/Documents/")},
        {"down", fDir.File("home/Downloads/")},
        {"desk", fDir.File("home/Desktop/")},
    };
    for (const Case& c : cases) {
        // Copies the four letters and a closing zero into a char[5], the same size as a literal
        // such as "prff".
        char code[5] = {c.type[0], c.type[1], c.type[2], c.type[3], 0};
        FileSpec spec;
        EXPECT_TRUE(KvelSys::FindFolder(spec, FourCharCode(code), true)) << c.type;
        EXPECT_EQ(FolderPath(spec), c.path) << c.type;
        // The flag passed above is true, so folders that the fixture did not make, such as Logs or
        // Downloads, must have been created by the lookup.
        EXPECT_TRUE(spec.Exists()) << c.type;
    }
    // An empty configuration folder has no Preferences folder yet. With the flag false the lookup
    // must fail and leave the spec unset, instead of creating one.
    mkdir(fDir.File("fresh").c_str(), 0700);
    ovtest::ScopedEnv fresh("XDG_CONFIG_HOME", fDir.File("fresh"));
    FileSpec spec;
    EXPECT_FALSE(KvelSys::FindFolder(spec, FourCharCode("pref"), false));
    EXPECT_FALSE(spec.IsSet());
}

TEST_F(ApplicationFoldersTest, UserFoldersFollowTheUserDirsFile) {
    // The stream is a temporary, so the file is written and closed before the first lookup. Two
    // entries start from $HOME and one is a full path: "$HOME/Bureau" must become home/Bureau/ in
    // the scratch folder, while "dl" lies outside the home.
    std::ofstream(fDir.File("config/user-dirs.dirs"))
        << "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"
        << "XDG_DOWNLOAD_DIR=\"" << fDir.File("dl") << "\"\n";
    const std::pair<const char*, std::string> cases[] = {
        {"desk", fDir.File("home/Bureau/")}, {"docs", fDir.File("home/Docs/")}, {"down", fDir.File("dl/")}};
    for (const auto& c : cases) {
        char code[5] = {c.first[0], c.first[1], c.first[2], c.first[3], 0};
        FileSpec spec;
        EXPECT_TRUE(KvelSys::FindFolder(spec, FourCharCode(code), true)) << c.first;
        EXPECT_EQ(FolderPath(spec), c.second) << c.first;
    }
}

TEST_F(ApplicationFoldersTest, TemporaryFolderBeforeAndAfterOneIsStored) {
    FileSpec spec;
    EXPECT_TRUE(KvelSys::FindFolder(spec, FourCharCode("temp"), false));
    // With no folder stored, the path is made from TMPDIR and the effective user id; for the id
    // 1000 it ends in "Palvenne-1000/".
    EXPECT_EQ(FolderPath(spec), fDir.File("tmp/Palvenne-" + std::to_string(geteuid()) + "/"));

    mkdir(fDir.File("items").c_str(), 0700);
    EXPECT_TRUE(KvelSys::SetTemporaryItemsFolder(FileSpec(FolderText(fDir.File("items")))));
    EXPECT_TRUE(KvelSys::FindFolder(spec, FourCharCode("flnt"), false));
    EXPECT_EQ(FolderPath(spec), fDir.File("items/"));
    // An unset spec clears the stored folder and is answered with false. The folder is kept
    // outside the fixture, so clearing it also keeps a path into this scratch folder from reaching
    // later tests.
    EXPECT_FALSE(KvelSys::SetTemporaryItemsFolder(FileSpec()));
    EXPECT_FALSE(KvelSys::GetTemporaryItemsFolder().IsSet());
}

TEST_F(ApplicationFoldersTest, UnknownTypeChangesNothing) {
    // Starts from a spec that is already set, so that a failed lookup which wrote to it would
    // show.
    FileSpec spec(FolderText(fDir.Path()));
    const FileSpec before(spec);
    EXPECT_FALSE(KvelSys::FindFolder(spec, FourCharCode("zzzz"), true));
    EXPECT_EQ(spec, before);
    EXPECT_FALSE(KvelSys::FindApplicationFolder(spec, FourCharCode("zzzz"), true));
}

TEST_F(ApplicationFoldersTest, ResourcesComeFromTheFirstExistingLocation) {
    mkdir(fDir.File("resources").c_str(), 0700);
    FixedProvider present(fDir.File("resources"));
    FixedProvider missing(fDir.File("missing"));
    // Just one of the two providers names a folder that exists, so the path and the provider found
    // below show that the missing one was passed over.
    KvelSys::ResourceLocations::Push(&present);
    KvelSys::ResourceLocations::Push(&missing);
    FileSpec spec;
    EXPECT_TRUE(KvelSys::FindApplicationFolder(spec, FourCharCode("rsrc"), false));
    EXPECT_EQ(FolderPath(spec), fDir.File("resources/"));
    KvelSys::ResourceProvider* provider = nullptr;
    KvelSys::ResourceLocations::FindFolder(spec, false, &provider);
    EXPECT_EQ(provider, &present);
    // The providers are locals of this test and are registered by pointer, so they must be taken
    // out before it ends. They leave in the reverse order of pushing.
    KvelSys::ResourceLocations::Pop(&missing);
    KvelSys::ResourceLocations::Pop(&present);

    EXPECT_TRUE(KvelSys::FindApplicationFolder(spec, FourCharCode("bina"), false));
    EXPECT_TRUE(spec.IsFolder());
    EXPECT_EQ(KvelSys::GetRootSwitch().GetShortName(), "Root");
    EXPECT_EQ(KvelSys::GetRootSwitch().GetDescription(), "Root of all evil");
}

// The engine's start-up and shut-down inside the application, on a fresh
// home: the log lines, the folders, the databases, the language, the
// library's private temporary folder, failures of the library that the
// start-up survives, and a second start after a stop.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "EngineLayers.h"
#include "FileSpec.h"
#include "GBaseInitialize.h"
#include "GFFontCatalogue.h"
#include "GMOvMutatorLayers.h"
#include "GPrInterface.h"
#include "GPrConfig.h"
#include "GPrLibraryStartup.h"
#include "GSpecialFolder.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GfmtFileDatabaseTool.h"
#include "GrCheckHelpLinks.h"
#include "GcwtCertifiedDocumentTool.h"
#include "GrPDFReportAltFontHolder.h"
#include "GrProcessingLayer.h"
#include "GrReportStartUp.h"
#include "GtxTextLayout.h"
#include "GFileType.h"
#include "OvTestSupport.h"
#include "Preferences.h"
#include "ResourceLocations.h"

namespace {

// A resource location of the test's choosing.
class EngineLayersTestProvider : public KvelSys::ResourceProvider {
public:
    explicit EngineLayersTestProvider(const std::string& folder) : fFolder(folder) {}
    // Succeeds for whatever path it was given and ignores the flag, so a test decides alone which
    // folder the start-up finds.
    bool GetFolder(KvelSys::FileSpec& folder, bool) override {
        folder = KvelSys::FileSpec(fFolder);
        folder.SetToFolder();
        return true;
    }

private:
    std::string fFolder;
};

bool Exists(const std::string& path) {
    // lstat looks at a link itself, so a link whose target is gone still counts as existing. Any
    // failure of the call reads as absent.
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

int TaskCount() {
    int count = 0;
    // Linux keeps one numbered entry per thread in this folder; the names that begin with a dot
    // are the folder itself and its parent. The count is 0 when the folder cannot be opened.
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') ++count;
        closedir(dir);
    }
    return count;
}

std::string Utf8(const GPathName& path) { return path.GetPlatformPath().ToStdString(GUTF8Encoding::Instance()); }

// Compared as a whole, so any other text on the error stream during a start fails the test. The
// shared profiles and action lists read "Not found" because each test begins with an empty shared
// folder.
const char kStartLog[] =
    "  Initializing the Basic Framework Layer\n"
    "  Wrapping preferences\n"
    "  Setting language cache file\n"
    "  Setting flavor data\n"
    "  Looking for resources... found\n"
    "  Initializing the Wayhold Processing Layer... OK\n"
    "  Enabling signatures... done\n"
    "  Converting old databases... PDF Profiles did not need conversion. Action lists did not need conversion.Done\n"
    "  Initializing Mutator Layers... OK\n"
    "  Installing PDF profile databases... \n"
    "    Default PDF profiles... Done    Local PDF profiles... Done  Global PDF profiles... Not found\n"
    "  Installing action list databases... \n"
    "    Default action lists... Done    Local action lists... Done  Global action lists... Not found\n";

// The same for each stop, whether the start succeeded, met a failing library or never took place,
// since FinalizeEngineLayers writes these lines unconditionally.
const char kStopLog[] =
    "  Finalizing Mutator Layers\n"
    "  Finalizing the Wayhold Processing Layer\n"
    "  Clearing flavor data\n"
    "  Unwrapping preferences\n"
    "  Finalizing the Basic Framework Layer\n";

class EngineLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"home", "config", "shared", "cache", "data", "tmp", "os"})
            mkdir(fScratch.File(name).c_str(), 0700);
        // Home, configuration, cache, data and temporary folders all point into the scratch
        // directory, so a run neither reads nor changes the real user's files. The variables are
        // set before ResetSpecialFolders so that the folders are worked out from them.
        fEnv.emplace_back(new ovtest::ScopedEnv("HOME", fScratch.File("home")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CONFIG_HOME", fScratch.File("config")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CONFIG_DIRS", fScratch.File("shared")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CACHE_HOME", fScratch.File("cache")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_DATA_HOME", fScratch.File("data")));
        fEnv.emplace_back(new ovtest::ScopedEnv("TMPDIR", fScratch.File("tmp")));
        ResetSpecialFolders();
        // The operating system's folder, where old databases would lie.
        SetSpecialFolder(kSpecialFolderWindows, PathOf(fScratch.File("os")));
        auto* store = new KvelSys::PreferencesBasic();
        store->SetFile(KvelSys::FileSpec(fScratch.File("home/prefs")));
        KvelSys::RegisterUserPreferences(store);
    }
    void TearDown() override {
        // Takes the provider off the stack while it still exists; the stack holds only a bare
        // pointer to an object that dies with the fixture.
        UseResources(std::string());
        KvelSys::UnregisterPreferences("UserPreferences");
        ResetSpecialFolders();
    }

    static GPathName PathOf(const std::string& text) {
        GPathName path;
        path.SetFromPlatform(GString(text.c_str(), GUTF8Encoding::Instance()));
        return path;
    }
    // The application's resources: the assembled folder, another one, or
    // none ("").
    void UseResources(const std::string& folder) {
        // Popped before it is destroyed, for the same reason. At most one provider of this fixture
        // is on the stack at a time, so a test can switch folders by calling this again.
        if (fProvider) KvelSys::ResourceLocations::Pop(fProvider.get());
        fProvider.reset();
        if (folder.empty()) return;
        fProvider.reset(new EngineLayersTestProvider(folder));
        KvelSys::ResourceLocations::Push(fProvider.get());
    }
    // A resource folder with the named parts of the assembled one.
    std::string PartialResources(const std::string& name, std::initializer_list<const char*> parts) {
        const std::string folder = fScratch.File(name);
        mkdir(folder.c_str(), 0700);
        // Links stand in the new folder in place of copies. A link that already exists makes
        // symlink fail, so use each folder name once per test.
        for (const char* part : parts)
            EXPECT_EQ(symlink((std::string(OV_RESOURCES_DIR) + "/" + part).c_str(), (folder + "/" + part).c_str()), 0);
        return folder;
    }

    std::string Start() { return Capture(InitializeEngineLayers); }
    std::string Stop() { return Capture(FinalizeEngineLayers); }
    static std::string Capture(void (*step)()) {
        std::ostringstream log;
        // Works because the start-up and shut-down log goes to std::cerr. The buffer belongs to a
        // local stream, so the old one has to be put back on the exception path too, or std::cerr
        // would go on writing to a destroyed buffer.
        std::streambuf* old = std::cerr.rdbuf(log.rdbuf());
        try {
            step();
        } catch (...) {
            std::cerr.rdbuf(old);
            throw;
        }
        std::cerr.rdbuf(old);
        return log.str();
    }

    // Declared first and therefore destroyed last, after the environment settings and the provider
    // that refer to paths inside it.
    ovtest::ScratchDir fScratch;
    std::vector<std::unique_ptr<ovtest::ScopedEnv>> fEnv;
    std::unique_ptr<EngineLayersTestProvider> fProvider;
};

TEST_F(EngineLayersTest, AFreshHomeStartsLogsAndStopsTwice) {
    UseResources(OV_RESOURCES_DIR);
    // Both counts are taken before the first round and checked after each stop, so a thread or a
    // framework start left over from either round shows up.
    const int threads = TaskCount();
    const int32_t frameworkStarts = GBaseInitializeCount();
    // The second round proves that a stop leaves nothing behind that hinders a start. It also
    // meets local database folders that already exist, where the first round had to create them,
    // and must log the same text.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(Start(), kStartLog);
        EXPECT_TRUE(Exists(fScratch.File("config/Palvenne Prefs Folder/PDF Profiles")));
        EXPECT_TRUE(Exists(fScratch.File("config/Palvenne Prefs Folder/Action Lists")));
        // A fatal assertion, as are the other checks that later lines build on: going on with a
        // null pointer or a missing file would crash instead of reporting.
        ASSERT_NE(GetActiveConfig(), nullptr);
        EXPECT_NE(GfmtFileDatabaseTool::FindForFileType(GFileType::FindByKind(kFileTypeActionList)), nullptr);
        EXPECT_TRUE(AreProcessingServicesStarted());
        // The library's start and the report layer's.
        EXPECT_EQ(GtxTextLayout::Count(), 2);
        EXPECT_EQ(GMOvMutatorLayers::GetStartCount(), 1);
        // The library's start and the one of the layer of reports and
        // visitors, which the certify workflow's start starts once.
        EXPECT_EQ(GrReportStartUpCount(), 2);
        EXPECT_EQ(GrProcessingLayerCount(), 1);
        EXPECT_TRUE(AreReportGlobalsInitialized());
        ASSERT_NE(GrPDFReportAltFontHolder::GetInstance(), nullptr);
        EXPECT_TRUE(GrPDFReportAltFontHolder::GetInstance()->IsLoaded());
        EXPECT_NE(GetLibraryInterface()->GetClientID(), -1);
        // The font-information files are named after the product.
        ASSERT_EQ(GFFontCatalogue::Instance().GetManagerCount(), 3);
        EXPECT_EQ(GFFontCatalogue::Instance().GetManager(2)->GetFile(),
                  fScratch.File("config/Ostrix Vudurudiz12.0FontInfo_9K12_Job.dat"));

        // The library's temporary folder: private, of this process, inside
        // the engine's temporary folder.
        const std::string temp = Utf8(GetLibraryTempFolder());
        // While the library runs, the engine's own temporary folder is the library's private one.
        EXPECT_EQ(Utf8(GPathName(kSpecialFolderTemporary)), temp);
        const std::string engineTemp = fScratch.File("tmp/Palvenne-" + std::to_string(geteuid()));
        // The slash is part of the compared prefix, hence the size plus one. Without it
        // "Palvenne-1000" would also accept a folder named "Palvenne-10001".
        EXPECT_EQ(temp.compare(0, engineTemp.size() + 1, engineTemp + "/"), 0) << temp;
        EXPECT_EQ(temp.substr(temp.rfind('/') + 1), "WayholdLibraryTempFolder");
        struct stat st;
        ASSERT_EQ(stat(temp.c_str(), &st), 0);
        // The mask drops the file-type bits and leaves the permissions: 0700 is full access for
        // the owner and none for group and others. The parent is held to the same rule.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        const std::string parent = temp.substr(0, temp.rfind('/'));
        ASSERT_EQ(stat(parent.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // The dashes on both sides make the whole process number match; 12 must not be found
        // inside 123.
        EXPECT_NE(parent.find("-" + std::to_string(getpid()) + "-"), std::string::npos) << parent;
        EXPECT_FALSE(Exists(temp + "/PalvenneTestFile.txt"));
        // What the engine leaves there goes at the stop; a link is removed,
        // never followed.
        const std::string outside = fScratch.File("outside");
        mkdir(outside.c_str(), 0700);
        std::ofstream(outside + "/keep") << "x";
        std::ofstream(temp + "/scratch.bin") << "x";
        // A clean-up that followed this link would delete the file "keep" in the folder outside;
        // the check after the stop shows that it is still there.
        ASSERT_EQ(symlink(outside.c_str(), (temp + "/link").c_str()), 0);

        EXPECT_EQ(Stop(), kStopLog);
        // The path was copied into a string before the stop, so it can still be checked now that
        // the library is gone.
        EXPECT_FALSE(Exists(temp));
        EXPECT_FALSE(Exists(parent));
        EXPECT_TRUE(Exists(outside + "/keep"));
        EXPECT_EQ(GetActiveConfig(), nullptr);
        EXPECT_EQ(GetLibraryInterface(), nullptr);
        EXPECT_FALSE(AreProcessingServicesStarted());
        EXPECT_EQ(GfmtFileDatabaseTool::FindForFileType(GFileType::FindByKind(kFileTypeActionList)), nullptr);
        EXPECT_EQ(GBaseInitializeCount(), frameworkStarts);
        EXPECT_EQ(GtxTextLayout::Count(), 0);
        EXPECT_EQ(GMOvMutatorLayers::GetStartCount(), 0);
        EXPECT_EQ(GrReportStartUpCount(), 0);
        EXPECT_EQ(GrProcessingLayerCount(), 0);
        EXPECT_FALSE(GcwtCertifiedDocumentToolManager::Exists());
        EXPECT_EQ(GcwtCertificateTool::TableCount(), 0);
        EXPECT_FALSE(AreReportGlobalsInitialized());
        EXPECT_EQ(GrPDFReportAltFontHolder::GetInstance(), nullptr);
        EXPECT_EQ(TaskCount(), threads);
        // Clears the way for the next round, which creates the same folder again. The file goes
        // first because rmdir removes only empty folders.
        std::remove((outside + "/keep").c_str());
        rmdir(outside.c_str());
    }
}

TEST_F(EngineLayersTest, AShutDownWithoutStartLeavesTheFrameworkAlone) {
    const int32_t frameworkStarts = GBaseInitializeCount();
    // Starts the framework directly and not through InitializeBasicFrameworkLayer, so the engine's
    // own flag stays false.
    ASSERT_TRUE(GBaseInitialize());
    EXPECT_EQ(Stop(), kStopLog);
    // The stop must not take away a start it did not make: the count stays one above the first
    // value until the test ends its own start.
    EXPECT_EQ(GBaseInitializeCount(), frameworkStarts + 1);
    GBaseTerminate();
}

TEST_F(EngineLayersTest, AMissingResourceFolderIsLoggedAndTheStartUpCompletes) {
    // No resource folder is set up in this test, so the search fails and the databases fall back
    // to the special resources folder.
    const std::string log = Start();
    EXPECT_NE(log.find("  Looking for resources... not found\n"), std::string::npos) << log;
    // Without resources there is no XYZ profile.
    EXPECT_NE(log.find("  Initializing the Wayhold Processing Layer... Error 2013: "), std::string::npos) << log;
    EXPECT_NE(log.find("    Default action lists... Done    Local action lists... Done"), std::string::npos) << log;
    EXPECT_TRUE(Exists(fScratch.File("config/Palvenne Prefs Folder/Action Lists")));
    EXPECT_EQ(GetLibraryInterface(), nullptr);
    // The shut-down has to cope with a library interface that never came to be, and still logs all
    // its lines.
    EXPECT_EQ(Stop(), kStopLog);
}

TEST_F(EngineLayersTest, ALibraryThatFailsIsLoggedWithItsCodeBeforeAnyServiceStarts) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> parts;
        const char* error;
    };
    // Each case links three of the four resource parts and leaves out the one it is about:
    // "nocmap" has no CMap folder and must give 2010. Leaving out ICC gives 2013, the same code as
    // having no resources at all.
    const Case cases[] = {
        {"nocmap", {"ICC", "FontMetrics", "xml"}, "Error 2010: "},
        {"nometrics", {"ICC", "CMap", "xml"}, "Error 2011: "},
        {"noxml", {"ICC", "CMap", "FontMetrics"}, "Error 2022: "},
        {"noprofile", {"CMap", "FontMetrics", "xml"}, "Error 2013: "},
    };
    // The cases run one after another in the same process, so each failed start must also leave
    // things fit for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseResources(PartialResources(c.name, c.parts));
        const std::string log = Start();
        EXPECT_NE(log.find(std::string("  Initializing the Wayhold Processing Layer... ") + c.error), std::string::npos)
            << log;
        EXPECT_FALSE(AreProcessingServicesStarted());
        EXPECT_EQ(GetLibraryInterface(), nullptr);
        EXPECT_EQ(GetConfigurationManager(), nullptr);
        // An empty path means that no private temporary folder remains from a start that failed.
        EXPECT_TRUE(GetLibraryTempFolder().GetString().IsEmpty());
        // The database steps still run.
        EXPECT_NE(log.find("  Installing action list databases... \n"), std::string::npos) << log;
        EXPECT_EQ(Stop(), kStopLog);
    }
}

TEST_F(EngineLayersTest, AMarkerWithoutItsOldFileNeedsNoConversion) {
    UseResources(OV_RESOURCES_DIR);
    // The folder has to exist first, as opening a file does not create its parent. The temporary
    // stream in the next line creates an empty marker file and closes it at once.
    mkdir(fScratch.File("shared/Palvenne Prefs Folder").c_str(), 0700);
    std::ofstream(fScratch.File("shared/Palvenne Prefs Folder/Converted Old PDF Profile DataBase"));
    const std::string log = Start();
    // Same line as in a start without the marker. Only this part is compared, since the full log
    // is covered by the fresh-home test.
    EXPECT_NE(log.find("  Converting old databases... PDF Profiles did not need conversion. Action lists did not need "
                       "conversion.Done\n"),
              std::string::npos)
        << log;
    Stop();
}

TEST_F(EngineLayersTest, TheFirstSupportedPreferredLanguageIsSelected) {
    EXPECT_EQ(EngineLanguageCode("de"), "deDE");
    EXPECT_EQ(EngineLanguageCode("ja"), "jaJA");
    EXPECT_EQ(EngineLanguageCode("nl"), "");
    EXPECT_EQ(EngineLanguageCode("DE"), "");
    // Only the framework and a configuration manager are needed here, so the selection is tested
    // with given lists and without starting the library.
    ASSERT_TRUE(GBaseInitialize());
    // The engine has texts in German.
    const GStringTableItem german[] = {{2000000, "Ostrix Vudurudiz"}};
    GStringTable::AddStrings(GBuffer("deDE"), "WinAnsiEncoding", german, 1);
    CreateConfigurationManager();
    GPrConfig* config = GetConfigurationManager()->CreateConfig();
    // "nl" has no engine code, so nothing matches and the new configuration keeps "enUS", as the
    // next line checks.
    EXPECT_EQ(SelectEngineLanguage(*config, {"nl"}, {"enUS", "deDE"}), 2213);
    EXPECT_EQ(config->GetLanguage().ToStdString(GUTF8Encoding::Instance()), "enUS");
    // The unknown "nl" is passed over and does not end the search; "de" then matches the second
    // supported code.
    EXPECT_EQ(SelectEngineLanguage(*config, {"nl", "de"}, {"enUS", "deDE"}), 0);
    EXPECT_EQ(config->GetLanguage().ToStdString(GUTF8Encoding::Instance()), "deDE");
    // Undone in reverse order: the manager goes before the framework it was created on, and config
    // is not used after this.
    DestroyConfigurationManager();
    GBaseTerminate();
}

}  // namespace

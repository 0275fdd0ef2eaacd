// The library's folders: the private temporary folder with its fall-back
// and its failure, the probe file, emptying without following links, the
// report defaults, the product texts and the single interface.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GBaseInitialize.h"
#include "GDCException.h"
#include "GPathName.h"
#include "GPrInitializeInfo.h"
#include "GPrInterface.h"
#include "GPrLibraryStartup.h"
#include "GPrProductInfo.h"
#include "GPrResourceLocation.h"
#include "GSpecialFolder.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GPrCPClient.h"
#include "OvTestSupport.h"

namespace {

// Uses lstat, so a symbolic link is looked at itself and not its target: a link counts as existing
// even when what it points to is gone.
bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string Utf8(const GPathName& path) { return path.GetPlatformPath().ToStdString(GUTF8Encoding::Instance()); }

class GPrLibraryStartupTest : public ::testing::Test {
protected:
    // TMPDIR is redirected into the scratch folder before the special folders are reset, so
    // folders set up afterwards land under the test's own tree. fEngineTemp is the parent folder
    // expected there, its name ending in the effective user id; for user 501 that is
    // "tmp/Palvenne-501".
    void SetUp() override {
        ASSERT_TRUE(GBaseInitialize());
        mkdir(fScratch.File("tmp").c_str(), 0700);
        fTmp.reset(new ovtest::ScopedEnv("TMPDIR", fScratch.File("tmp")));
        fEngineTemp = fScratch.File("tmp/Palvenne-" + std::to_string(geteuid()));
        ResetSpecialFolders();
    }
    // Runs in the reverse of SetUp: the interface and the folders are given up while the base
    // layer is still initialized, and GBaseTerminate comes last.
    void TearDown() override {
        DestroyLibraryInterface();
        ResetSpecialFolders();
        fTmp.reset();
        GBaseTerminate();
    }
    static GPathName PathOf(const std::string& text) {
        GPathName path;
        path.SetFromPlatform(GString(text.c_str(), GUTF8Encoding::Instance()));
        return path;
    }
    // An empty base is passed on as an empty path, which means that no base was requested; the
    // process folder is then expected under fEngineTemp.
    static void SetUpTemp(const std::string& base) {
        SetUpDataFolders(base.empty() ? GPathName() : PathOf(base), GString("Ostrix Vudurudiz12.0"),
                         GString(kPrLibraryTempFolderName));
    }
    // The folder of the process that holds the library folder.
    static std::string ProcessFolder() {
        // Cuts the last component off the library folder: ".../X-42-ab/WayholdLibraryTempFolder"
        // gives ".../X-42-ab". With no folder set up, rfind finds nothing and the result is the
        // empty string.
        const std::string temp = Utf8(GetLibraryTempFolder());
        return temp.substr(0, temp.rfind('/'));
    }

    ovtest::ScratchDir fScratch;
    std::unique_ptr<ovtest::ScopedEnv> fTmp;
    std::string fEngineTemp;
};

TEST_F(GPrLibraryStartupTest, TheTemporaryFolderIsPrivateToTheProcessAndTheProbeIsGone) {
    SetUpTemp("");
    const std::string temp = Utf8(GetLibraryTempFolder());
    EXPECT_EQ(Utf8(GPathName(kSpecialFolderTemporary)), temp);
    EXPECT_EQ(temp.substr(temp.rfind('/') + 1), "WayholdLibraryTempFolder");
    const std::string process = ProcessFolder();
    EXPECT_EQ(process.substr(0, process.rfind('/')), fEngineTemp);
    const std::string prefix = "Ostrix Vudurudiz12.0-" + std::to_string(getpid()) + "-";
    // Skips fEngineTemp and its slash, then compares just product text, process id and hyphen.
    // What follows the second hyphen differs from one set-up to the next and is left out.
    EXPECT_EQ(process.substr(fEngineTemp.size() + 1, prefix.size()), prefix);
    struct stat st;
    ASSERT_EQ(stat(process.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode; what remains must be access for the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(Exists(temp + "/" + kPrProbeFileName));
    // Another instance's folder of the same product is never touched.
    const std::string other = fEngineTemp + "/Ostrix Vudurudiz12.0-1-00000000";
    mkdir(other.c_str(), 0700);
    mkdir((other + "/WayholdLibraryTempFolder").c_str(), 0700);
    std::ofstream(other + "/WayholdLibraryTempFolder/theirs") << "x";
    // Emptying removes links as links.
    const std::string outside = fScratch.File("outside");
    mkdir(outside.c_str(), 0700);
    std::ofstream(outside + "/keep") << "x";
    // The link leads to a folder with a file in it, so a removal that walked through the link
    // would take "keep" with it.
    ASSERT_EQ(symlink(outside.c_str(), (temp + "/link").c_str()), 0);
    mkdir((temp + "/sub").c_str(), 0700);
    std::ofstream(temp + "/sub/file") << "x";
    EmptyLibraryTempFolder();
    // Emptying clears the contents but leaves the folder itself, so the registered path stays
    // usable.
    EXPECT_TRUE(Exists(temp));
    EXPECT_FALSE(Exists(temp + "/link"));
    EXPECT_FALSE(Exists(temp + "/sub"));
    EXPECT_TRUE(Exists(outside + "/keep"));
    // A second set-up replaces the first folder.
    SetUpTemp("");
    EXPECT_FALSE(Exists(process));
    const std::string second = ProcessFolder();
    // Product text and process id are the same for both set-ups, so it is the tail of the name
    // that has to differ.
    EXPECT_NE(second, process);
    FinalizeLibrary();
    EXPECT_FALSE(Exists(second));
    EXPECT_TRUE(GetLibraryTempFolder().GetString().IsEmpty());
    // Checked last, so the other instance's file has to survive the emptying, the second set-up
    // and the finalizing.
    EXPECT_TRUE(Exists(other + "/WayholdLibraryTempFolder/theirs"));
}

// Walks through the choice of base in three steps: a writable base is used, an unusable one gives
// way to the engine's folder, and with both unusable the set-up throws.
TEST_F(GPrLibraryStartupTest, ARequestedBaseThatCannotBeWrittenFallsBackThenFails) {
    const std::string base = fScratch.File("base");
    mkdir(base.c_str(), 0700);
    SetUpTemp(base);
    EXPECT_EQ(ProcessFolder().substr(0, base.size() + 1), base + "/");
    // A base that is a file cannot hold folders: the engine's folder serves.
    const std::string file = fScratch.File("plain");
    std::ofstream(file) << "x";
    SetUpTemp(file);
    EXPECT_EQ(ProcessFolder().substr(0, fEngineTemp.size() + 1), fEngineTemp + "/");
    // Neither works: the engine's temporary folder cannot be had either.
    FinalizeLibrary();
    // The old override has to go first. A single reset(new ...) would build the new ScopedEnv
    // before destroying the old one, whose clean-up of TMPDIR would then come after the new value
    // was set.
    fTmp.reset();
    fTmp.reset(new ovtest::ScopedEnv("TMPDIR", file));
    try {
        SetUpTemp(file);
        FAIL() << "no temporary folder";
    } catch (const GDCException& error) {
        EXPECT_EQ(error.GetCode(), 2008);
    }
    // A failed set-up must leave no path registered, or later code would work with a folder that
    // does not exist.
    EXPECT_TRUE(GetLibraryTempFolder().GetString().IsEmpty());
}

TEST_F(GPrLibraryStartupTest, ReportDefaultsFallBackToTheServerFileOrStayUnregistered) {
    const std::string resources = fScratch.File("res");
    // Parents stand before their children because mkdir makes one level at a time; the empty first
    // entry makes the resource folder itself.
    for (const char* folder : {"", "/CMap", "/FontMetrics", "/xml", "/ICC", "/ReportTemplates",
                               "/ReportTemplates/WayholdLibrary", "/ReportTemplates/WayholdLibrary/Default",
                               "/Report Templates", "/Report Templates/Default"})
        mkdir((resources + folder).c_str(), 0700);
    std::ofstream(resources + "/ICC/Palvenne XYZ Profile.icc") << "x";
    GPrInitializeInfo info;
    info.GetResourceLocation()->SetResourceFolder(PathOf(resources));
    const GSpecialFolder defaults = kPrFileReportDefaults;
    // The files are looked up during this call, so it is repeated after each new file. With
    // neither defaults file present the entry stays empty instead of naming a missing file.
    SetUpLibraryFolders(info);
    EXPECT_TRUE(GPathName(defaults).GetString().IsEmpty());
    std::ofstream(resources + "/Report Templates/Default/ServerReportDefault.prefs") << "x";
    SetUpLibraryFolders(info);
    EXPECT_EQ(Utf8(GPathName(defaults)), resources + "/Report Templates/Default/ServerReportDefault.prefs");
    std::ofstream(resources + "/ReportTemplates/WayholdLibrary/Default/LibraryReportDefault.prefs") << "x";
    SetUpLibraryFolders(info);
    // Both files exist now, and the library's own defaults win over the server file.
    EXPECT_EQ(Utf8(GPathName(defaults)),
              resources + "/ReportTemplates/WayholdLibrary/Default/LibraryReportDefault.prefs");
    EXPECT_EQ(Utf8(GPathName(kSpecialFolderCMap)), resources + "/CMap");
    EXPECT_EQ(Utf8(GPathName(kPrFileXYZProfile)), resources + "/ICC/Palvenne XYZ Profile.icc");
    // Without an lng folder the code keeps its default, where nothing is.
    EXPECT_EQ(Utf8(GPathName(kSpecialFolderStringFiles)), resources + "/lng");
}

TEST_F(GPrLibraryStartupTest, TheProductTextsAreRegisteredWhenGiven) {
    GPrProductInfo product;
    product.SetProductName(GString("Ostrix Vudurudiz"));
    product.SetBuildCode(GString("9KW"));
    // The name is read back under number 2000000 and the build code under 2000002; the other two
    // product texts are left unset.
    RegisterProductStrings(product);
    EXPECT_EQ(GStringTable::GetString(2000000).ToStdString(GUTF8Encoding::Instance()), "Ostrix Vudurudiz");
    EXPECT_EQ(GStringTable::GetString(2000002).ToStdString(GUTF8Encoding::Instance()), "9KW");
}

// The file layer and the workflow core are started before the interface is created, and the core
// is stopped only after the interface is destroyed.
TEST_F(GPrLibraryStartupTest, TheInterfaceTakesItsClientNumberOnceAndGivesItBack) {
    RegisterFileLayer();
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    CreateLibraryInterface();
    GPrInterface* library = GetLibraryInterface();
    ASSERT_NE(library, nullptr);
    // Numbers from 0 upwards are valid client numbers; -1 stands for no interface, as the check
    // after the destruction shows.
    EXPECT_GE(library->GetClientID(), 0);
    EXPECT_EQ(GPrGetLibraryClientId(), library->GetClientID());
    CreateLibraryInterface();
    // A second create keeps the existing object, so pointers handed out earlier stay valid.
    EXPECT_EQ(GetLibraryInterface(), library);
    DestroyLibraryInterface();
    EXPECT_EQ(GetLibraryInterface(), nullptr);
    EXPECT_EQ(GPrGetLibraryClientId(), -1);
    GcwtCertifyWorkflowCoreImp::Stop();
    // Replaces whatever hooks the start-up installed with a default-constructed set, so that they
    // do not carry over into the next test.
    SetObjectLayerHooks(GAObjectLayerHooks());
}

}  // namespace

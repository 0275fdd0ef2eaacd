#include "GPrConfig.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>

#include <string>
#include <vector>

#include "GCSettingsContext.h"
#include "GDCException.h"
#include "GFFileManager.h"
#include "GFileSystem.h"
#include "GOVDocumentCleanUp.h"
#include "GcwCoreLayer.h"
#include "GPrVarnetWFParams.h"
#include "GPrefMemoryModule.h"
#include "GPrefModule.h"
#include "GStringTable.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfile.h"
#include "GmProfileFile.h"

namespace {

const char kConfigRGB[] = "/usr/share/color/icc/colord/sRGB.icc";

int32_t ConfigCodeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const GDCException& e) {
        return e.GetCode();
    }
    return 0;
}

class GPrConfigTest : public gmitest::InterpreterTest {
protected:
    void SetUp() override {
        gmitest::InterpreterTest::SetUp();
        fUser = new GPrefMemoryModule;
        GPrefModule::Register(GPrefModule::kUserModule, fUser, true);
        GCSettingsContext::Instance().Reset();
        CreateConfigurationManager();
    }
    void TearDown() override {
        DestroyConfigurationManager();
        GFFileManager::Instance().RemoveAllFolders(GFFileManager::kUserList);
        GCSettingsContext::Instance().Reset();
        GPrefModule::Unregister(GPrefModule::kUserModule);
        gmitest::InterpreterTest::TearDown();
    }
    std::string ProfileFile(const std::string& name, int32_t major, int32_t minor) {
        const std::string path = File(name + ".qvp");
        GmProfileFile file(gmtest::PathOf(path), true);
        file.GetProfile()->SetName(GString(name.c_str()));
        file.GetProfile()->SetVersion(major, minor);
        EXPECT_TRUE(file.WriteToFile());
        return path;
    }
    // Moves the file's modification time an hour ahead.
    static void Touch(const std::string& path) {
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = time(nullptr) + 3600;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    static std::vector<int32_t> Codes(GPrConfig& config) {
        int32_t count = 0;
        config.Validate(nullptr, count);
        std::vector<int32_t> codes(count > 0 ? count : 1);
        config.Validate(codes.data(), count);
        codes.resize(count > 0 ? count : 0);
        return codes;
    }
    static std::string Name(GPrConfig& config) {
        GString name;
        if (config.GetProfile()) config.GetProfile()->GetName(name);
        return gmtest::Text(name);
    }
    GPrConfig* NewConfig() { return GetConfigurationManager()->CreateConfig(); }

    GPrefMemoryModule* fUser = nullptr;
};

TEST_F(GPrConfigTest, ProblemsComeInTheirFixedOrder) {
    GPrConfig& empty = *NewConfig();
    empty.AddFontFolder(gmtest::PathOf(File("no-such-folder")));
    GDCColourSettings* colour = new GDCColourSettings;
    colour->enabled = true;
    colour->source.cmyk = GPathName(kConfigRGB);
    empty.SetColourSettings(1, colour);
    int32_t count = 0;
    EXPECT_FALSE(empty.Validate(nullptr, count));
    EXPECT_EQ(Codes(empty), (std::vector<int32_t>{3605, 3603, 3608, 3609}));

    // A newer profile, and an action list whose file went away.
    GPrConfig& config = *NewConfig();
    ASSERT_TRUE(config.SetProfileFile(gmtest::PathOf(ProfileFile("Newer", 2, 16))));
    const std::string list = ListFile("List", {});
    ASSERT_TRUE(config.AddActionListFile(gmtest::PathOf(list)));
    ASSERT_EQ(unlink(list.c_str()), 0);
    EXPECT_EQ(Codes(config), (std::vector<int32_t>{3606, 3201}));

    // Version 2.15 is the newest that reads.
    GPrConfig& current = *NewConfig();
    ASSERT_TRUE(current.SetProfileFile(gmtest::PathOf(ProfileFile("Current", 2, 15))));
    EXPECT_EQ(Codes(current), std::vector<int32_t>{});
    EXPECT_TRUE(current.Validate(nullptr, count));
    EXPECT_EQ(count, 0);
}

TEST_F(GPrConfigTest, TooSmallAnArrayThrowsAfterTheFirstCode) {
    GPrConfig& config = *NewConfig();
    config.AddFontFolder(gmtest::PathOf(File("gone")));
    int32_t codes[1] = {0};
    int32_t count = 1;
    EXPECT_EQ(ConfigCodeOf([&] { config.Validate(codes, count); }), 2204);
    EXPECT_EQ(codes[0], 3605);
}

TEST_F(GPrConfigTest, SecondValidationRebuildsNothingButTestsFontFoldersAgain) {
    GPrConfig& config = *NewConfig();
    ASSERT_TRUE(config.SetProfileFile(gmtest::PathOf(ProfileFile("P", 2, 0))));
    const std::string folder = File("fonts");
    config.AddFontFolder(gmtest::PathOf(folder));
    EXPECT_EQ(Codes(config), std::vector<int32_t>{3608});
    const int32_t builds = config.GetChainBuildCount();
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    EXPECT_EQ(Codes(config), std::vector<int32_t>{});
    EXPECT_EQ(config.GetChainBuildCount(), builds);
}

TEST_F(GPrConfigTest, ATouchedProfileIsReadAgainAndAVanishedOneIsReported) {
    GPrConfig& config = *NewConfig();
    const std::string path = ProfileFile("Old", 2, 0);
    ASSERT_TRUE(config.SetProfileFile(gmtest::PathOf(path)));
    EXPECT_EQ(Codes(config), std::vector<int32_t>{});
    const int32_t builds = config.GetChainBuildCount();
    {
        GmProfileFile file(gmtest::PathOf(path), false);
        file.GetProfile()->SetName(GString("New"));
        ASSERT_TRUE(file.WriteToFile());
    }
    Touch(path);
    EXPECT_EQ(Codes(config), std::vector<int32_t>{});
    EXPECT_EQ(Name(config), "New");
    EXPECT_GT(config.GetChainBuildCount(), builds);

    // Gone: reported, never an exception, and the old chain is not kept.
    ASSERT_EQ(unlink(path.c_str()), 0);
    const int32_t before = config.GetChainBuildCount();
    EXPECT_EQ(Codes(config), std::vector<int32_t>{3204});
    EXPECT_GT(config.GetChainBuildCount(), before);
    EXPECT_EQ(Codes(config), std::vector<int32_t>{3204});
}

TEST_F(GPrConfigTest, ActivationLockingAndDeletion) {
    GPrConfigurationManager& manager = *GetConfigurationManager();
    GPrConfig* first = NewConfig();
    GPrServerRecord record;
    record.port = 2121;
    first->SetServerRecord(record);
    manager.SetActiveConfig(first);
    EXPECT_EQ(GPrConfig::GetAppliedServerRecord().port, 2121);
    // Activating the active one applies nothing again.
    record.port = 99;
    first->SetServerRecord(record);
    manager.SetActiveConfig(first);
    EXPECT_EQ(GPrConfig::GetAppliedServerRecord().port, 2121);

    GPrConfig* second = NewConfig();
    second->SetLocked(true);
    EXPECT_EQ(ConfigCodeOf([&] { manager.SetActiveConfig(second); }), 2216);
    EXPECT_EQ(manager.GetActiveConfig(), first);
    EXPECT_EQ(ConfigCodeOf([&] { second->ClearRun(); }), 2216);
    EXPECT_EQ(ConfigCodeOf([&] { second->SetUnit(2); }), 2216);
    EXPECT_FALSE(second->SetProfileFile(gmtest::PathOf(ProfileFile("L", 2, 0))));
    EXPECT_EQ(ConfigCodeOf([&] { manager.DeleteConfig(second); }), 3601);
    EXPECT_TRUE(manager.Owns(second));
    second->SetLocked(false);
    manager.DeleteConfig(second);
    EXPECT_FALSE(manager.Owns(second));
    manager.DeleteConfig(first);
    EXPECT_EQ(manager.GetActiveConfig(), nullptr);
}

TEST_F(GPrConfigTest, UnknownLanguageKeepsTheOldOne) {
    GPrConfig& config = *NewConfig();
    EXPECT_EQ(gmtest::Text(config.GetLanguage()), "enUS");
    EXPECT_EQ(ConfigCodeOf([&] { config.SetLanguage(GString("xxXX")); }), 2213);
    EXPECT_EQ(gmtest::Text(config.GetLanguage()), "enUS");
}

TEST_F(GPrConfigTest, ApplyWritesUnitAndReportLimit) {
    GPrConfigurationManager& manager = *GetConfigurationManager();
    GPrConfig* config = NewConfig();
    config->SetUnit(4);
    config->SetMaxReportItems(0);
    manager.SetActiveConfig(config);
    EXPECT_EQ(gmtest::Text(GPrefModule::GetString("General", "Unit")), "mm");
    EXPECT_TRUE(GPrefModule::HasValue(GPrefModule::kUserModule, "WayholdReport", "MaxNumReportItems"));
    EXPECT_EQ(GPrefModule::GetInt("WayholdReport", "MaxNumReportItems"), 0);

    GPrConfig* other = NewConfig();
    manager.SetActiveConfig(other);
    EXPECT_FALSE(GPrefModule::HasValue(GPrefModule::kUserModule, "WayholdReport", "MaxNumReportItems"));
}

TEST_F(GPrConfigTest, CloneReadsAFileProfileAgainAndCopiesAnObject) {
    GPrConfig& config = *NewConfig();
    const std::string path = ProfileFile("File", 2, 0);
    ASSERT_TRUE(config.SetProfileFile(gmtest::PathOf(path)));
    {
        GmProfileFile file(gmtest::PathOf(path), false);
        file.GetProfile()->SetName(GString("Rewritten"));
        ASSERT_TRUE(file.WriteToFile());
    }
    std::unique_ptr<GPrConfig> clone(config.Clone());
    EXPECT_EQ(Name(*clone), "Rewritten");

    GmProfileFile made(gmtest::PathOf(File("obj.qvp")), true);
    made.GetProfile()->SetName(GString("Object"));
    GPrConfig& byObject = *NewConfig();
    EXPECT_EQ(byObject.SetProfile(*made.GetProfile()), 2);
    std::unique_ptr<GPrConfig> copy(byObject.Clone());
    EXPECT_EQ(Name(*copy), "Object");
    EXPECT_NE(copy->GetProfile(), byObject.GetProfile());
}

TEST_F(GPrConfigTest, WrongColourPlaceFailsApplyAndValidation) {
    if (access(kConfigRGB, R_OK) != 0) GTEST_SKIP() << "ICC profiles not installed";
    GPrConfig* config = NewConfig();
    GDCColourSettings* colour = new GDCColourSettings;
    colour->enabled = true;
    colour->source.cmyk = GPathName(kConfigRGB);
    config->SetColourSettings(0, colour);
    EXPECT_EQ(ConfigCodeOf([&] { GetConfigurationManager()->SetActiveConfig(config); }), 2015);
    const std::vector<int32_t> codes = Codes(*config);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), 3609);
}

TEST_F(GPrConfigTest, EndCertifyingAddsTheRemovingVisitor) {
    GPrConfig& config = *NewConfig();
    GAutoPtr<GPrVarnetWFParams> params(new GPrVarnetWFParams);
    params->SetMode(GPrVarnetWFParams::kEndCertifying);
    config.SetVarnetWFParams(params);
    GOVTable chain;
    GTable<GOVisitorBase*> extra;
    EXPECT_TRUE(config.PrepareRun(chain, true, GRangeSet(), extra));
    ASSERT_GE(chain.Count(), 2);
    EXPECT_EQ(chain.GetVisitors()[0]->GetActionID(), 2101);
    const GOVChangeRemoveCWInfo* remove = dynamic_cast<const GOVChangeRemoveCWInfo*>(chain.GetVisitors()[0]);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->GetOption(), 1);
    GOVTable plain;
    EXPECT_TRUE(config.PrepareRun(plain, false, GRangeSet(), extra));
    EXPECT_EQ(plain.Count(), chain.Count() - 1);
}

TEST_F(GPrConfigTest, ReportTemplateMustExist) {
    GPrConfig& config = *NewConfig();
    EXPECT_EQ(ConfigCodeOf([&] { config.SetReportTemplate(gmtest::PathOf(File("none.kfr"))); }), 2018);
    EXPECT_TRUE(config.GetReportTemplate().GetString().IsEmpty());
    const std::string path = ProfileFile("Template", 2, 0);
    config.SetReportTemplate(gmtest::PathOf(path));
    EXPECT_TRUE(config.GetReportTemplate() == gmtest::PathOf(path));
}

TEST_F(GPrConfigTest, RunFlagsOfActionLists) {
    GPrConfig& config = *NewConfig();
    bool run = true, checks = true, removes = true;
    config.GetRunFlags(run, checks, &removes);
    EXPECT_FALSE(run);
    EXPECT_FALSE(checks);
    EXPECT_FALSE(removes);
    ASSERT_TRUE(config.AddActionListFile(gmtest::PathOf(ListFile("Remove", {{2101, {}, {}}}))));
    config.GetRunFlags(run, checks, &removes);
    EXPECT_TRUE(run);
    EXPECT_FALSE(checks);
    EXPECT_TRUE(removes);
    config.GetRunFlags(run, checks, nullptr);
    EXPECT_TRUE(run);
}

TEST_F(GPrConfigTest, ApplyHandsUserAndMachineToTheCertifyWorkflow) {
    ASSERT_TRUE(GcwCoreLayerStart());
    GPrConfig* config = NewConfig();
    config->SetUserInfo(0, GString("Ann"));
    config->SetUserInfo(10, GString("8000"));
    GetConfigurationManager()->SetActiveConfig(config);
    const GcwCoreLayer& core = *GetCoreLayer();
    EXPECT_EQ(gmtest::Text(core.GetContact().name), "Ann");
    EXPECT_EQ(gmtest::Text(core.GetContact().postalCode), "8000");
    EXPECT_EQ(gmtest::Text(core.GetMachineIdentity().hostName), gmtest::Text(config->GetMachineInfo(1)));
    DestroyConfigurationManager();
    GcwCoreLayerStop();
}

}  // namespace

/*
 * Exercises run configurations: building them from profiles, action lists, colour settings and
 * font folders, validating them into a list of problem codes, and activating them through the
 * manager. Validation notices files that changed or vanished, rebuilds the visitor chain when
 * needed and reports the codes in a fixed order. Activation pushes a configuration's values into
 * process-wide state such as preferences, the colour context, the core layer, the application
 * registry and the report generator. Because that state outlives a configuration, the fixture
 * gives a test its own user preferences and undoes the rest, and tests add their own clean-ups.
 */
#include "GPrConfig.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <functional>

#include <string>
#include <vector>

#include "GCSettingsContext.h"
#include "GDCException.h"
#include "GFFileManager.h"
#include "GFileSystem.h"
#include "GOVDocumentCleanUp.h"
#include "GcwApplicationRegistry.h"
#include "GcwCoreLayer.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GflFlavorData.h"
#include "GPrCPClient.h"
#include "GPrStringFiles.h"
#include "GSpecialFolder.h"
#include "GrCheckHelpLinks.h"
#include "GrPDFReportGenerator.h"
#include "GmProfileRevision.h"
#include "GPrVarnetWFParams.h"
#include "GPrefMemoryModule.h"
#include "GPrefModule.h"
#include "GStringTable.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfile.h"
#include "GmProfileFile.h"

namespace {

const char kConfigRGB[] = "/usr/share/color/icc/colord/sRGB.icc";

// Gives the code of the library exception the call throws, or 0 if it returns. Other exception
// types pass through and fail the test.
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
    // The user preference module is registered and the colour context reset before the manager
    // exists, so configurations start from known state and what activation writes lands in the
    // test's own module.
    void SetUp() override {
        gmitest::InterpreterTest::SetUp();
        fUser = new GPrefMemoryModule;
        GPrefModule::Register(GPrefModule::kUserModule, fUser, true);
        GCSettingsContext::Instance().Reset();
        CreateConfigurationManager();
    }
    // The configurations go first, while the preferences and the state set up by the test are
    // still there. The test's clean-ups follow, and the user module is unregistered only after
    // them because some tests write to it.
    void TearDown() override {
        DestroyConfigurationManager();
        // Newest first, as destructors would run, so a step may rely on whatever was set up before
        // it.
        for (auto it = fCleanUps.rbegin(); it != fCleanUps.rend(); ++it) (*it)();
        fCleanUps.clear();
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
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(file.WriteToFile());
        return path;
    }
    // Moves the file's modification time an hour ahead.
    static void Touch(const std::string& path) {
        struct timespec times[2];
        // A file rewritten within the clock's resolution could keep the same time stamp. An hour's
        // leap makes the change visible without waiting. The first entry is the access time, the
        // second the modification time.
        times[0].tv_sec = times[1].tv_sec = time(nullptr) + 3600;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    // Validates twice: with no array to learn the count, then with an array of that size. The
    // array has at least one element, so that with no problems its data pointer is not null and
    // the second call is not taken for another counting call; the last resize then cuts it to the
    // real count, here 0.
    static std::vector<int32_t> Codes(GPrConfig& config) {
        int32_t count = 0;
        config.Validate(nullptr, count);
        std::vector<int32_t> codes(count > 0 ? count : 1);
        config.Validate(codes.data(), count);
        codes.resize(count > 0 ? count : 0);
        return codes;
    }
    // Gives an empty text for a configuration without a profile, so a comparison fails instead of
    // crashing.
    static std::string Name(GPrConfig& config) {
        GString name;
        if (config.GetProfile()) config.GetProfile()->GetName(name);
        return gmtest::Text(name);
    }
    // The manager owns the result, so tests do not delete it; a clone, by contrast, belongs to the
    // caller.
    GPrConfig* NewConfig() { return GetConfigurationManager()->CreateConfig(); }

    // Installs flavour data of the product code "OV", version 10.0 build 48,
    // until the test ends.
    void InstallFlavour() {
        GflFlavorData::SetFlavorData(new GflFlavorData("Ostrix Vudurudiz", "Ostrix Vudurudiz",
                                                       "Ostrix Vudurudiz10.0", "com.palvenne.engine", "OV", 10, 0,
                                                       4, 0, 48, 1, GString()));
        fCleanUps.push_back([] { GflFlavorData::SetFlavorData(nullptr); });
    }
    // Replaces any earlier content, because "wb" truncates. It returns nothing so that ASSERT can
    // be used in it.
    static void WriteFile(const std::string& path, const std::string& text) {
        FILE* file = fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
    }

    GPrefMemoryModule* fUser = nullptr;
    // Steps that undo process-wide changes. They run in TearDown even when an assertion ended the
    // test early, which code at the end of a test body would not.
    std::vector<std::function<void()>> fCleanUps;
};

TEST_F(GPrConfigTest, ProblemsComeInTheirFixedOrder) {
    GPrConfig& empty = *NewConfig();
    // The folder is never created, which adds 3608.
    empty.AddFontFolder(gmtest::PathOf(File("no-such-folder")));
    GDCColourSettings* colour = new GDCColourSettings;
    colour->enabled = true;
    // An RGB profile in the CMYK place is the colour problem, 3609.
    colour->source.cmyk = GPathName(kConfigRGB);
    empty.SetColourSettings(1, colour);
    int32_t count = 0;
    EXPECT_FALSE(empty.Validate(nullptr, count));
    // 3605 and 3603 come from having nothing to run, as an untouched configuration gives just
    // these two. The font folder and the colour settings follow, although they were set first.
    EXPECT_EQ(Codes(empty), (std::vector<int32_t>{3605, 3603, 3608, 3609}));

    // A newer profile, and an action list whose file went away.
    GPrConfig& config = *NewConfig();
    // 2.16 is one minor step past the newest version that reads, so setting the file succeeds and
    // validation reports 3606.
    ASSERT_TRUE(config.SetProfileFile(gmtest::PathOf(ProfileFile("Newer", 2, 16))));
    const std::string list = ListFile("List", {});
    ASSERT_TRUE(config.AddActionListFile(gmtest::PathOf(list)));
    // The list must exist while it is added; it is removed afterwards so that validation is what
    // finds it gone.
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
    // The count is the array's capacity on the way in. This configuration has nothing to run and a
    // missing folder, so it has more than one problem: the first is stored, the second has no room
    // and gives 2204.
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
    // Creating the folder clears the problem without a change to the configuration, so its test
    // cannot be answered from memory. The unchanged build count shows that the chain itself was
    // not made anew.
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
    // Without the new time stamp the rewrite could go unnoticed, as both writes may fall into the
    // same instant.
    Touch(path);
    EXPECT_EQ(Codes(config), std::vector<int32_t>{});
    EXPECT_EQ(Name(config), "New");
    EXPECT_GT(config.GetChainBuildCount(), builds);

    // Gone: reported, never an exception, and the old chain is not kept.
    ASSERT_EQ(unlink(path.c_str()), 0);
    const int32_t before = config.GetChainBuildCount();
    EXPECT_EQ(Codes(config), std::vector<int32_t>{3204});
    EXPECT_GT(config.GetChainBuildCount(), before);
    // Asked again, the answer stays the same: the loss is not reported just once.
    EXPECT_EQ(Codes(config), std::vector<int32_t>{3204});
}

TEST_F(GPrConfigTest, FilesThatNoLongerReadAreReported) {
    GPrConfig& config = *NewConfig();
    const std::string profile = ProfileFile("Readable", 2, 0);
    const std::string list = ListFile("Readable", {});
    ASSERT_TRUE(config.SetProfileFile(gmtest::PathOf(profile)));
    ASSERT_TRUE(config.AddActionListFile(gmtest::PathOf(list)));
    EXPECT_EQ(Codes(config), std::vector<int32_t>{});
    for (const std::string& path : {profile, list}) {
        // The files still exist and so pass a test for presence; reading them is what fails. The
        // codes differ from each other by kind of file, 3204 for the profile and 3201 for the
        // list.
        WriteFile(path, "%PDF-1.4\nnot a file any more\n");
        Touch(path);
    }
    EXPECT_EQ(Codes(config), (std::vector<int32_t>{3204, 3201}));
    // Nothing of the old content is run: only the leading selection is left.
    GOVTable chain;
    config.BuildVisitorChain(chain);
    EXPECT_EQ(chain.Count(), 1);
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
    // Changing the record of the active configuration does not apply it, and activating the same
    // configuration again is skipped. The applied port therefore stays 2121, not 99.
    first->SetServerRecord(record);
    manager.SetActiveConfig(first);
    EXPECT_EQ(GPrConfig::GetAppliedServerRecord().port, 2121);

    GPrConfig* second = NewConfig();
    second->SetLocked(true);
    // A locked configuration is refused with 2216 before the switch, so the earlier one stays
    // active.
    EXPECT_EQ(ConfigCodeOf([&] { manager.SetActiveConfig(second); }), 2216);
    EXPECT_EQ(manager.GetActiveConfig(), first);
    EXPECT_EQ(ConfigCodeOf([&] { second->ClearRun(); }), 2216);
    EXPECT_EQ(ConfigCodeOf([&] { second->SetUnit(2); }), 2216);
    // This setter reports the lock by returning false, unlike the calls above, which throw.
    EXPECT_FALSE(second->SetProfileFile(gmtest::PathOf(ProfileFile("L", 2, 0))));
    EXPECT_EQ(ConfigCodeOf([&] { manager.DeleteConfig(second); }), 3601);
    EXPECT_TRUE(manager.Owns(second));
    // The lock has to come off first, or deletion fails with 3601 as above and the manager keeps
    // the configuration.
    second->SetLocked(false);
    manager.DeleteConfig(second);
    EXPECT_FALSE(manager.Owns(second));
    // Deleting the active configuration leaves none active, rather than a pointer to a deleted
    // object.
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
    // 0 is a real limit and must be stored. HasValue is asked as well, because reading 0 alone
    // might not tell a stored value from an absent one.
    config->SetMaxReportItems(0);
    manager.SetActiveConfig(config);
    EXPECT_EQ(gmtest::Text(GPrefModule::GetString("General", "Unit")), "mm");
    EXPECT_TRUE(GPrefModule::HasValue(GPrefModule::kUserModule, "WayholdReport", "MaxNumReportItems"));
    EXPECT_EQ(GPrefModule::GetInt("WayholdReport", "MaxNumReportItems"), 0);

    GPrConfig* other = NewConfig();
    manager.SetActiveConfig(other);
    // A configuration without a limit of its own removes the stored one on activation, so that the
    // 0 of the previous configuration does not carry over.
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

    // This profile was never written to disk, so a clone cannot read it again and has to copy the
    // object the configuration holds.
    GmProfileFile made(gmtest::PathOf(File("obj.qvp")), true);
    made.GetProfile()->SetName(GString("Object"));
    GPrConfig& byObject = *NewConfig();
    EXPECT_EQ(byObject.SetProfile(*made.GetProfile()), 2);
    std::unique_ptr<GPrConfig> copy(byObject.Clone());
    EXPECT_EQ(Name(*copy), "Object");
    // Original and clone must not share the profile, as each configuration can be changed or
    // deleted on its own.
    EXPECT_NE(copy->GetProfile(), byObject.GetProfile());
}

TEST_F(GPrConfigTest, WrongColourPlaceFailsApplyAndValidation) {
    if (access(kConfigRGB, R_OK) != 0) GTEST_SKIP() << "ICC profiles not installed";
    GPrConfig* config = NewConfig();
    GDCColourSettings* colour = new GDCColourSettings;
    colour->enabled = true;
    colour->source.cmyk = GPathName(kConfigRGB);
    config->SetColourSettings(0, colour);
    // Activation throws the colour code 2015 itself, while validation below sums the same mistake
    // up as 3609.
    EXPECT_EQ(ConfigCodeOf([&] { GetConfigurationManager()->SetActiveConfig(config); }), 2015);
    const std::vector<int32_t> codes = Codes(*config);
    ASSERT_FALSE(codes.empty());
    // The configuration has no profile either, so other codes come before it; the colour problem
    // is the last in the fixed order.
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
    // Two at least: the removing visitor and the leading selection that even an empty chain holds.
    // The assertion also protects the index used next.
    ASSERT_GE(chain.Count(), 2);
    // The removal stands first in the chain, ahead of the leading selection.
    EXPECT_EQ(chain.GetVisitors()[0]->GetActionID(), 2101);
    const GOVChangeRemoveCWInfo* remove = dynamic_cast<const GOVChangeRemoveCWInfo*>(chain.GetVisitors()[0]);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->GetOption(), 1);
    GOVTable plain;
    EXPECT_TRUE(config.PrepareRun(plain, false, GRangeSet(), extra));
    // The second argument decides whether the removing visitor is added. Without it the chain is
    // the same but for that one entry, though the mode is still to end certifying.
    EXPECT_EQ(plain.Count(), chain.Count() - 1);
}

TEST_F(GPrConfigTest, ReportTemplateMustExist) {
    GPrConfig& config = *NewConfig();
    EXPECT_EQ(ConfigCodeOf([&] { config.SetReportTemplate(gmtest::PathOf(File("none.kfr"))); }), 2018);
    // The refused path is not kept: the template stays empty as before.
    EXPECT_TRUE(config.GetReportTemplate().GetString().IsEmpty());
    // A profile file serves as the template, since the setter accepts it: what counts here is that
    // the file exists.
    const std::string path = ProfileFile("Template", 2, 0);
    config.SetReportTemplate(gmtest::PathOf(path));
    EXPECT_TRUE(config.GetReportTemplate() == gmtest::PathOf(path));
}

TEST_F(GPrConfigTest, RunFlagsOfActionLists) {
    GPrConfig& config = *NewConfig();
    // Preset to true, so that finding false proves that the call wrote all three flags.
    bool run = true, checks = true, removes = true;
    config.GetRunFlags(run, checks, &removes);
    EXPECT_FALSE(run);
    EXPECT_FALSE(checks);
    EXPECT_FALSE(removes);
    // Action 2101 is the removal of certification data. It counts as something to run and as a
    // removal, but not as a check.
    ASSERT_TRUE(config.AddActionListFile(gmtest::PathOf(ListFile("Remove", {{2101, {}, {}}}))));
    config.GetRunFlags(run, checks, &removes);
    EXPECT_TRUE(run);
    EXPECT_FALSE(checks);
    EXPECT_TRUE(removes);
    // The third pointer may be null when the caller does not need to know about removals.
    config.GetRunFlags(run, checks, nullptr);
    EXPECT_TRUE(run);
}

TEST_F(GPrConfigTest, ApplyHandsUserAndMachineToTheCertifyWorkflow) {
    // The core layer must be running before activation, since that is when the contact and the
    // machine identity are handed over.
    ASSERT_TRUE(GcwCoreLayerStart());
    GPrConfig* config = NewConfig();
    config->SetUserInfo(0, GString("Ann"));
    // The user details are addressed by index: 0 fills the contact's name and 10 its postal code.
    config->SetUserInfo(10, GString("8000"));
    GetConfigurationManager()->SetActiveConfig(config);
    const GcwCoreLayer& core = *GetCoreLayer();
    EXPECT_EQ(gmtest::Text(core.GetContact().name), "Ann");
    EXPECT_EQ(gmtest::Text(core.GetContact().postalCode), "8000");
    EXPECT_EQ(gmtest::Text(core.GetMachineIdentity().hostName), gmtest::Text(config->GetMachineInfo(1)));
    // The configurations are destroyed before the core layer they were applied to is stopped.
    // TearDown calls this a second time.
    DestroyConfigurationManager();
    GcwCoreLayerStop();
}

TEST_F(GPrConfigTest, ChainProblemsFollowTheContentProblems) {
    // An OR with nothing to combine: the list builds, the chain does not
    // validate.
    const std::string orList = ListFile("Or", {{1216, {}, {}}});
    GPrConfig& config = *NewConfig();
    ASSERT_TRUE(config.AddActionListFile(gmtest::PathOf(orList)));
    EXPECT_EQ(Codes(config), std::vector<int32_t>{3604});
    // Remembered, in its place after the content problems.
    const std::string gone = ListFile("Gone", {});
    ASSERT_TRUE(config.AddActionListFile(gmtest::PathOf(gone)));
    ASSERT_EQ(unlink(gone.c_str()), 0);
    EXPECT_EQ(Codes(config), (std::vector<int32_t>{3201, 3604}));
    EXPECT_EQ(Codes(config), (std::vector<int32_t>{3201, 3604}));

    // Nothing to run: the chain holds only its leading selection, which
    // counts as empty.
    GPrConfig& empty = *NewConfig();
    EXPECT_EQ(Codes(empty), (std::vector<int32_t>{3605, 3603}));
    GOVTable chain;
    empty.BuildVisitorChain(chain);
    EXPECT_EQ(chain.Count(), 1);
}

TEST_F(GPrConfigTest, ProfilesAreBroughtToTheCurrentRevision) {
    const std::string path = File("Rev0.qvp");
    {
        GmProfileFile file(gmtest::PathOf(path), true);
        file.GetProfile()->SetName(GString("Rev0"));
        // Setting 1027 is the old form. Bringing the profile up to date must spread its value to
        // 1028 and 1029, and that of 30000 to 31000.
        file.GetProfile()->SetSettingText(1027, GString("1"));
        file.GetProfile()->SetSettingText(30000, GString("1"));
        file.GetProfile()->SetVersion(2, 0);
        ASSERT_TRUE(file.WriteToFile());
    }
    GPrConfig& config = *NewConfig();
    ASSERT_TRUE(config.SetProfileFile(gmtest::PathOf(path)));
    const GmProfile& held = *config.GetProfile();
    EXPECT_EQ(gmtest::Text(held.GetSetting(1028)), "1");
    EXPECT_EQ(gmtest::Text(held.GetSetting(1029)), "1");
    EXPECT_EQ(gmtest::Text(held.GetSetting(31000)), "1");
    // The stamp records that the profile was brought up to date. Its exact value is left open, so
    // a later revision does not break the test.
    const std::string stamp = gmtest::Text(held.GetSetting(kGmRevisionStampKey));
    EXPECT_FALSE(stamp.empty());
    EXPECT_NE(stamp, "0");
    {
        // The stored file stays as it was.
        GmProfileFile file(gmtest::PathOf(path), false);
        EXPECT_FALSE(file.GetProfile()->HasSetting(1028));
    }

    // An object is upgraded in the configuration's copy only.
    GmProfileFile made(gmtest::PathOf(File("obj.qvp")), true);
    made.GetProfile()->SetSettingText(1027, GString("1"));
    made.GetProfile()->SetVersion(2, 0);
    GPrConfig& byObject = *NewConfig();
    // Version 2.0 with setting 1027 again, but passed as an object: the configuration's profile
    // gains 1028 while the caller's stays without it.
    EXPECT_EQ(byObject.SetProfile(*made.GetProfile()), 2);
    EXPECT_EQ(gmtest::Text(byObject.GetProfile()->GetSetting(1028)), "1");
    EXPECT_FALSE(made.GetProfile()->HasSetting(1028));

    // A version-1 profile keeps its own layout.
    const std::string old = File("Version1.qvp");
    {
        GmProfileFile file(gmtest::PathOf(old), true);
        file.GetProfile()->SetSettingText(1027, GString("1"));
        file.GetProfile()->SetVersion(1, 0);
        ASSERT_TRUE(file.WriteToFile());
    }
    GPrConfig& first = *NewConfig();
    ASSERT_TRUE(first.SetProfileFile(gmtest::PathOf(old)));
    // With version 1.0 the same setting 1027 leads to neither 1028 nor a stamp, so the major
    // version decides whether the upgrade applies.
    EXPECT_FALSE(first.GetProfile()->HasSetting(1028));
    EXPECT_FALSE(first.GetProfile()->HasSetting(kGmRevisionStampKey));
}

TEST_F(GPrConfigTest, ApplyRegistersTheApplicationForTheLibraryClient) {
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    // The three steps run in reverse: the configurations go, the client number is set back to -1,
    // then the core stops.
    fCleanUps.push_back([] { GcwtCertifyWorkflowCoreImp::Stop(); });
    fCleanUps.push_back([] { GPrSetLibraryClientId(-1); });
    fCleanUps.push_back([] { DestroyConfigurationManager(); });
    // The cast relies on Start having installed this very core as the workflow. With another
    // workflow in the slot it would be undefined behaviour.
    GcwtCertifyWorkflowCoreImp& core = *static_cast<GcwtCertifyWorkflowCoreImp*>(GetCertifyWorkflow());
    GcwApplicationInfo library;
    library.name = GString("Placeholder");
    library.identifier = GString("com.palvenne.library");
    const int32_t clientId = core.RegisterApplication(library);
    // Read before any activation, to show at the end that the workflow's own entry was never
    // overwritten.
    const std::string ownName = gmtest::Text(GcwApplicationRegistry::Find(core.GetDefaultApplicationId())->name);

    // Without a library client nothing is registered, not even under the
    // workflow's own application.
    GPrConfig* before = NewConfig();
    before->SetApplicationInfo(0, GString("Nobody"));
    GetConfigurationManager()->SetActiveConfig(before);
    EXPECT_EQ(gmtest::Text(GcwApplicationRegistry::Find(clientId)->name), "Placeholder");
    EXPECT_EQ(gmtest::Text(GcwApplicationRegistry::Find(core.GetDefaultApplicationId())->name), ownName);

    // From here on activation has an entry to write to. A new configuration is made below because
    // activating the active one again would apply nothing.
    GPrSetLibraryClientId(clientId);
    GPrConfig* config = NewConfig();
    // The index picks the field: 0 the name, 1 the product, 2 the version, 3 the long version.
    const char* texts[] = {"Vudurudiz Library", "VL", "12.0", "12.0 Build 48"};
    for (int32_t i = 0; i < 4; ++i) config->SetApplicationInfo(i, GString(texts[i]));
    GetConfigurationManager()->SetActiveConfig(config);
    const GcwApplicationInfo& found = *GcwApplicationRegistry::Find(clientId);
    EXPECT_EQ(gmtest::Text(found.name), "Vudurudiz Library");
    EXPECT_EQ(gmtest::Text(found.product), "VL");
    EXPECT_EQ(gmtest::Text(found.version), "12.0");
    EXPECT_EQ(gmtest::Text(found.longVersion), "12.0 Build 48");
    // The identifier given at registration survives, as the configuration supplies just the four
    // texts.
    EXPECT_EQ(gmtest::Text(found.identifier), "com.palvenne.library");
    EXPECT_EQ(gmtest::Text(GcwApplicationRegistry::Find(core.GetDefaultApplicationId())->name), ownName);
}

TEST_F(GPrConfigTest, HelpLinkAndTheLibrarysOwnTemplate) {
    InstallFlavour();
    const std::string library = File("LibraryReportDefault.prefs");
    WriteFile(library, "");
    // Makes this path the library's default template, which is used while a configuration names
    // none.
    SetSpecialFolder(static_cast<GSpecialFolder>(26), gmtest::PathOf(library));
    fCleanUps.push_back([] { SetSpecialFolder(static_cast<GSpecialFolder>(26), GPathName()); });
    GPrConfig* config = NewConfig();
    const std::string link = gmtest::Text(config->GetHelpLink());
    // The placeholders %1 and %2 stay in the link, to be filled in later. The numbers come from
    // the installed flavour: major 10, minor 0, build 48.
    const std::string query = "/livehelp/livehelp.php?param=%1&language=%2&product=OEM&majornr=10&minornr=0&buildnr=48";
    // No host is configured, so the link is the path and query alone.
    EXPECT_EQ(link, query);
    // The host is a preference; a configuration made afterwards takes it.
    GPrefModule::SetString(GPrefModule::kUserModule, kGrLiveHelpHostGroup, kGrLiveHelpHostKey, "https://help.example");
    EXPECT_EQ(gmtest::Text(NewConfig()->GetHelpLink()), "https://help.example" + query);
    // Put back to empty before activation. The first configuration's link was made without a host
    // and is the one expected below.
    GPrefModule::SetString(GPrefModule::kUserModule, kGrLiveHelpHostGroup, kGrLiveHelpHostKey, "");

    GetConfigurationManager()->SetActiveConfig(config);
    EXPECT_EQ(gmtest::Text(GrPDFReportGenerator::GetHelpLink()), link);
    EXPECT_TRUE(GrPDFReportGenerator::GetDefaultTemplate() == gmtest::PathOf(library));
    const std::string named = File("Named.prefs");
    WriteFile(named, "");
    // Setting the template of the active configuration takes effect at once, without activating it
    // again. An empty path is not refused as missing but brings the default back.
    config->SetReportTemplate(gmtest::PathOf(named));
    EXPECT_TRUE(GrPDFReportGenerator::GetDefaultTemplate() == gmtest::PathOf(named));
    config->SetReportTemplate(GPathName());
    EXPECT_TRUE(GrPDFReportGenerator::GetDefaultTemplate() == gmtest::PathOf(library));
}

TEST_F(GPrConfigTest, SetLanguageReadsTheLibrarysStringFiles) {
    // The languages on offer are computed once per set of tables: start
    // from fresh ones, as the library's start-up does.
    GStringTable::Terminate();
    // Leaves later tests without the string files, the tables read from them or the folder
    // setting.
    fCleanUps.push_back([] {
        GStringTable::DisableStringFiles();
        GStringTable::Terminate();
        GPrForgetStringFiles();
        SetSpecialFolder(kSpecialFolderStringFiles, GPathName());
    });
    // The flavour comes first: its product code OV is the prefix of the string files below.
    InstallFlavour();
    const std::string folder = File("lng");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // The name is made of the product code, a version number and the language. 9000 is recent
    // enough to be read, while 3000 for French below is not.
    WriteFile(folder + "/OV9000deDE.lng",
              "StringTable deDE WinAnsiEncoding\nString 5100001, \"Guten Tag\"\nEndStringTable\n");
    // Older than the lowest version the library reads.
    WriteFile(folder + "/OV3000frFR.lng",
              "StringTable frFR WinAnsiEncoding\nString 5100001, \"Bonjour\"\nEndStringTable\n");
    // The folder must be known before a language is set, as that is when its files decide which
    // languages exist.
    SetSpecialFolder(kSpecialFolderStringFiles, gmtest::PathOf(folder));

    GPrConfig* config = NewConfig();
    GetConfigurationManager()->SetActiveConfig(config);
    // On the active configuration this also switches the string table's current language, so the
    // text from the file is found right away.
    config->SetLanguage(GString("deDE"));
    EXPECT_EQ(gmtest::Text(config->GetLanguage()), "deDE");
    GString current;
    GStringTable::GetCurrentLanguage(current);
    EXPECT_EQ(gmtest::Text(current), "deDE");
    EXPECT_EQ(gmtest::Text(GStringTable::GetString(5100001)), "Guten Tag");
    // The French file is well formed and its language code is valid; its version alone keeps it
    // off the list. The refusal leaves German in place.
    EXPECT_EQ(ConfigCodeOf([&] { config->SetLanguage(GString("frFR")); }), 2213);
    EXPECT_EQ(gmtest::Text(config->GetLanguage()), "deDE");
}

}  // namespace

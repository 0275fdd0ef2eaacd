/*
 * Exercises the certify step of a run and the calls around it: session comments and options, kept
 * reports and sign-offs, and the start and stop of the client services. Most tests install a probe
 * as the certify workflow, set what it should answer, call the free functions of GPrVarnetWorkflow
 * and compare what the probe recorded. Others use the real core to see the same calls on a
 * document that was never certified. The run's parameters come from the active configuration, so
 * one must be activated before the certify step is called. Start counts and installed workflows
 * outlive a test, and the fixture undoes them.
 */
#include "GPrCPClient.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "GADoc.h"
#include "GDCException.h"
#include "GFileSystem.h"
#include "GNNetworkModule.h"
#include "GPathName.h"
#include "GPrConfig.h"
#include "GPrVarnetWFParams.h"
#include "GSpecialFolder.h"
#include "GStringTable.h"
#include "GcwCertificateType.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfile.h"
#include "LibraryTestSupport.h"

namespace {

// Gives the code of the library exception the call throws, or 0 if it returns normally. A value
// the call returns is dropped, so tests that need it must capture it in the lambda.
int32_t ClientCodeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const GDCException& e) {
        return e.GetCode();
    }
    return 0;
}

// The certify core with the documents' run state played by the test: which
// documents count as certified, and what the workflow was asked to do.
class ClientProbeCore : public GcwtCertifyWorkflowCoreImp {
public:
    // Set by the test alone. Starting or removing a certification only counts the call and does
    // not change this answer.
    bool certified = false;
    // The kind that WriteKeptReport answers with; 0 stands for no report kept and makes the
    // extraction fail.
    int32_t keptReportKind = 0;
    bool keptSignOffs = false;
    int removals = 0;
    int starts = 0;
    std::vector<std::string> certifiedProfiles;
    std::vector<std::string> comments;
    std::vector<int32_t> sessionOptions;
    // Report and sign-off targets share one list, in the order of the calls, so a test can compare
    // the whole sequence.
    std::vector<std::string> targets;

    bool IsCertified(const GADoc&) override { return certified; }
    void StartCertification(const GADoc&) override { ++starts; }
    void RemoveCertification(const GADoc&) override { ++removals; }
    void SetCertifiedProfile(const GADoc&, const GmProfile& profile) override {
        GString name;
        profile.GetName(name);
        certifiedProfiles.push_back(libtest::Text(name));
    }
    bool SetSessionComment(const GADoc&, const GString& comment) override {
        comments.push_back(libtest::Text(comment));
        return true;
    }
    void SetSessionOption(const GADoc&, int32_t option) override { sessionOptions.push_back(option); }
    // A fixed number that the two write methods below expect back, which proves that the record
    // asked for here is the one handed on.
    int32_t GetPreflightRecordId(const GADoc&) override { return 7; }
    int32_t WriteKeptReport(const GADoc&, int32_t record, const GPathName& target) override {
        EXPECT_EQ(record, 7);
        targets.push_back(libtest::Text(target));
        return keptReportKind;
    }
    bool WriteKeptSignOffs(const GADoc&, int32_t record, const GPathName& target) override {
        EXPECT_EQ(record, 7);
        targets.push_back(libtest::Text(target));
        return keptSignOffs;
    }
};

class GPrCPClientTest : public gmitest::InterpreterTest {
protected:
    // Undoes in order: service starts a failed test left open, the configurations, then the
    // workflow slot. Putting null in the slot lets go of the probe, which the slot owns. The base
    // class goes last, since the configurations and profiles were made on top of its set-up.
    void TearDown() override {
        while (fStarts-- > 0) GPrVarnetWorkflow::StopVarnetClientServices();
        DestroyConfigurationManager();
        if (fProbe) SetCertifyWorkflow(nullptr);
        if (fCoreStarted) GcwtCertifyWorkflowCoreImp::Stop();
        gmitest::InterpreterTest::TearDown();
    }
    // An active configuration with a profile named "Run".
    GPrConfig& ActiveConfig() {
        // The manager owns the configuration, so the returned reference ends with
        // DestroyConfigurationManager in TearDown.
        CreateConfigurationManager();
        GPrConfig* config = GetConfigurationManager()->CreateConfig();
        GmProfile& profile = Profile({});
        // The name must be given before SetProfile, because the configuration keeps its own copy
        // and would not see a later change.
        profile.SetName(GString("Run"));
        config->SetProfile(profile);
        GetConfigurationManager()->SetActiveConfig(config);
        return *config;
    }
    ClientProbeCore& Probe() {
        // Each call installs a new probe in place of the last. The slot owns what it holds, so a
        // reference from an earlier call must not be used afterwards.
        fProbe = new ClientProbeCore;
        SetCertifyWorkflow(fProbe);
        return *fProbe;
    }
    int fStarts = 0;
    bool fCoreStarted = false;
    ClientProbeCore* fProbe = nullptr;  // installed, owned by the workflow slot
};

TEST_F(GPrCPClientTest, ToolRecordAndUnsupportedOperations) {
    GPrCPClient client;
    GcwClientInterface::ToolInfo info;
    client.GetToolInfo(info);
    EXPECT_EQ(GBufferToStdString(info.identifier), "com.palvenne.vudurudiz");
    EXPECT_EQ(GBufferToStdString(info.version), "1.0");
    EXPECT_NE(libtest::Text(info.description).find("1.0"), std::string::npos);
    // The version has replaced the placeholder in the description text; no %1 may be left over.
    EXPECT_EQ(libtest::Text(info.description).find("%1"), std::string::npos);
    EXPECT_EQ(info.kind, 2);
    EXPECT_TRUE(client.IsAvailable());
    GcwCertificateType type;
    // Describing a type and starting a certificate are not supported by this client, and both must
    // say so with 9999 rather than do nothing.
    EXPECT_EQ(ClientCodeOf([&] { client.DescribeType(type); }), 9999);
    EXPECT_EQ(ClientCodeOf([&] { client.InitCertificate(GADoc(), GBuffer("id")); }), 9999);
}

TEST_F(GPrCPClientTest, ParametersCloneWithTheirDefaults) {
    GPrVarnetWFParams params;
    EXPECT_EQ(params.GetMode(), 1);
    EXPECT_FALSE(params.GetReplaceProfile());
    EXPECT_EQ(params.GetSessionOption(), 0);
    // All four values are moved off their defaults, so a clone that merely constructs a new object
    // would be caught.
    params.SetMode(2);
    params.SetReplaceProfile(true);
    params.SetComment(GString("why"));
    params.SetSessionOption(5);
    std::unique_ptr<GPrVarnetWFParams> copy(params.Clone());
    EXPECT_EQ(copy->GetMode(), 2);
    EXPECT_TRUE(copy->GetReplaceProfile());
    EXPECT_EQ(libtest::Text(copy->GetComment()), "why");
    EXPECT_EQ(copy->GetSessionOption(), 5);
}

TEST_F(GPrCPClientTest, SessionOptions) {
    // The result is the option less one, except that 0 gives 1: 5 gives 4 and -3 gives -4. The
    // tool value is written for options 0 and 1 only, as 1 and 0.
    struct Case {
        int32_t option;
        int32_t result;
        int32_t tool;
    } cases[] = {{0, 1, 1}, {1, 0, 0}, {5, 4, 7}, {-3, -4, 7}};
    for (const Case& c : cases) {
        // Seeded with 7, a value the function does not write for these options, so that an
        // untouched output can be told from a written one.
        int32_t tool = 7;
        EXPECT_EQ(GPrVarnetWorkflow::ApplySessionOption(c.option, tool), c.result) << c.option;
        EXPECT_EQ(tool, c.tool) << c.option;
    }
}

TEST_F(GPrCPClientTest, EndingAnUncertifiedDocumentDoesNothing) {
    // Called before any workflow is installed, which gives 2215. The core is started only after
    // this.
    EXPECT_EQ(ClientCodeOf([] { GPrVarnetWorkflow::ApplyVarnetWorkflow(GADoc(), false); }), 2215);
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    fCoreStarted = true;
    GPrConfig& config = ActiveConfig();
    config.GetVarnetWFParams()->SetMode(GPrVarnetWFParams::kEndCertifying);
    config.GetVarnetWFParams()->SetReplaceProfile(true);
    config.GetVarnetWFParams()->SetComment(GString("why"));
    const GADoc document = config.GetProfile()->GetRoot().GetDoc();
    // Kept for comparison: ending the certification of a document that has none must not mark it
    // as changed, even with a comment and a profile replacement asked for.
    const bool modified = document.IsModified();
    GcwCertifyWorkflowInterface& workflow = *GetCertifyWorkflow();
    EXPECT_EQ(ClientCodeOf([&] { GPrVarnetWorkflow::ApplyVarnetWorkflow(document, false); }), 0);
    EXPECT_FALSE(workflow.IsCertified(document));
    // The file itself and the placeholder of a session not begun.
    EXPECT_EQ(workflow.GetSessionCount(document), 2);
    EXPECT_EQ(document.IsModified(), modified);
    // Nothing certified: no session to update, no report kept.
    EXPECT_EQ(GPrVarnetWorkflow::UpdateCertifiedSession(document), 0);
    GPathName path;
    // Seeded with -1 to show that the kind is set to 0 even though the call then throws.
    int32_t kind = -1;
    EXPECT_EQ(ClientCodeOf([&] { GPrVarnetWorkflow::ExtractSavedReport(document, path, kind); }), 3403);
    EXPECT_EQ(kind, 0);
    // A refused extraction leaves no reserved file behind.
    EXPECT_FALSE(GFileSystem::FileExistsNoThrow(path));
    GPathName signOffs;
    // Sign-offs that are not there are answered with false, where a report that is not there
    // throws 3403.
    EXPECT_FALSE(GPrVarnetWorkflow::ExtractSavedSignOffs(document, signOffs));
    EXPECT_FALSE(GFileSystem::FileExistsNoThrow(signOffs));
}

TEST_F(GPrCPClientTest, CertifyStepOfARun) {
    // Mode 2 removes an existing certification and wins over a profile replacement. Mode 0 starts
    // one where there is none, and on a certified document sets the profile only if replacement is
    // asked for. Mode 1 on an uncertified document does nothing. The skip flag holds the
    // replacement back, as in the fourth row.
    struct Case {
        bool certified;
        int32_t mode;
        bool replace;
        bool skip;
        int removals;
        int starts;
        bool profileSet;
    } cases[] = {
        {true, 2, true, false, 1, 0, false},  {true, 0, false, false, 0, 0, false},
        {true, 0, true, false, 0, 0, true},   {true, 1, true, true, 0, 0, false},
        {false, 0, false, false, 0, 1, true}, {false, 1, true, false, 0, 0, false},
        {false, 2, true, false, 0, 0, false},
    };
    GPrConfig& config = ActiveConfig();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.certified << " mode " << c.mode << " replace " << c.replace);
        // A new probe per row starts the counters at zero. The configuration is shared, so a row
        // must set both the mode and the replace flag.
        ClientProbeCore& probe = Probe();
        probe.certified = c.certified;
        config.GetVarnetWFParams()->SetMode(c.mode);
        config.GetVarnetWFParams()->SetReplaceProfile(c.replace);
        GPrVarnetWorkflow::ApplyVarnetWorkflow(GADoc(), c.skip);
        EXPECT_EQ(probe.removals, c.removals);
        EXPECT_EQ(probe.starts, c.starts);
        EXPECT_EQ(probe.certifiedProfiles, c.profileSet ? std::vector<std::string>{"Run"} : std::vector<std::string>{});
    }
}

TEST_F(GPrCPClientTest, CertifiedSessionTakesCommentAndOption) {
    GPrConfig& config = ActiveConfig();
    config.GetVarnetWFParams()->SetComment(GString("checked"));
    // Option 5 gives 4 and is never handed to the document, hence the empty list. Options 0 and 1
    // arrive there as 1 and 0.
    struct Case {
        int32_t option;
        int32_t result;
        std::vector<int32_t> toolOptions;
    } cases[] = {{0, 1, {1}}, {1, 0, {0}}, {5, 4, {}}};
    for (const Case& c : cases) {
        ClientProbeCore& probe = Probe();
        probe.certified = true;
        config.GetVarnetWFParams()->SetSessionOption(c.option);
        EXPECT_EQ(GPrVarnetWorkflow::UpdateCertifiedSession(GADoc()), c.result) << c.option;
        EXPECT_EQ(probe.comments, std::vector<std::string>{"checked"}) << c.option;
        EXPECT_EQ(probe.sessionOptions, c.toolOptions) << c.option;
    }
    // Not certified: nothing is asked of the document.
    ClientProbeCore& probe = Probe();
    // The new probe is uncertified by default. The result 0 matches that of option 1 above, so the
    // empty comment list is what shows that the session was left alone.
    EXPECT_EQ(GPrVarnetWorkflow::UpdateCertifiedSession(GADoc()), 0);
    EXPECT_TRUE(probe.comments.empty());
}

TEST_F(GPrCPClientTest, KeptReportsGoIntoNewFiles) {
    ClientProbeCore& probe = Probe();
    probe.keptReportKind = 2;
    probe.keptSignOffs = true;
    GPathName first, second, signOffs;
    int32_t kind = 0;
    GPrVarnetWorkflow::ExtractSavedReport(GADoc(), first, kind);
    EXPECT_EQ(kind, 2);
    // A second kind, so that a value left from the first extraction cannot pass for the new one.
    probe.keptReportKind = 1;
    GPrVarnetWorkflow::ExtractSavedReport(GADoc(), second, kind);
    EXPECT_EQ(kind, 1);
    EXPECT_TRUE(GPrVarnetWorkflow::ExtractSavedSignOffs(GADoc(), signOffs));
    // The paths handed back to the caller are exactly those the workflow was told to write to, in
    // call order.
    EXPECT_EQ(probe.targets,
              (std::vector<std::string>{libtest::Text(first), libtest::Text(second), libtest::Text(signOffs)}));
    EXPECT_FALSE(first == second);
    EXPECT_FALSE(second == signOffs);
    probe.keptReportKind = 0;
    // The kind was 1 before this call; finding 0 afterwards shows that it is cleared although the
    // call throws.
    EXPECT_EQ(ClientCodeOf([&] { GPrVarnetWorkflow::ExtractSavedReport(GADoc(), first, kind); }), 3403);
    EXPECT_EQ(kind, 0);
}

TEST_F(GPrCPClientTest, SavedReportFilesAreNewAndPrivate) {
    GPathName first, second;
    // The call creates the file as well as choosing its name. That reserves the name, so two calls
    // in a row give different paths.
    GPrVarnetWorkflow::NewSavedReportPath(first);
    GPrVarnetWorkflow::NewSavedReportPath(second);
    EXPECT_FALSE(first == second);
    for (const GPathName* path : {&first, &second}) {
        const std::string text = libtest::Text(path->GetPlatformPath());
        struct stat info {};
        ASSERT_EQ(stat(text.c_str(), &info), 0) << text;
        EXPECT_TRUE(S_ISREG(info.st_mode));
        // The mask keeps the permission bits alone: read and write for the owner, nothing for
        // group or others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_size, 0);
        EXPECT_EQ(libtest::Text(path->GetExtension()), "rdb");
        EXPECT_EQ(libtest::Text(path->GetParent().GetLeafName()), "SavedDB");
        // The library's temporary folder, private to the user.
        const GPathName temporary(kSpecialFolderTemporary);
        EXPECT_TRUE(path->IsWithin(temporary));
        struct stat folder {};
        ASSERT_EQ(stat(libtest::Text(temporary.GetPlatformPath()).c_str(), &folder), 0);
        // 0077 covers the group and other bits, none of which may be set on the folder.
        EXPECT_EQ(folder.st_mode & 0077, 0u);
        // A reserved file stays on disk until its user deletes it, so the test has to do that.
        GFileSystem::DeleteFile(*path);
    }
}

TEST_F(GPrCPClientTest, TwoStartsAndOneStopKeepTheTexts) {
    // Taken as a baseline, because the count belongs to the whole process and need not be zero
    // here.
    const int32_t network = GNNetworkModule::GetStartCount();
    ASSERT_TRUE(GPrVarnetWorkflow::StartVarnetClientServices());
    // Raised only once the start has succeeded. TearDown then stops exactly as many as are still
    // open if a later assertion ends the test.
    ++fStarts;
    ASSERT_TRUE(GPrVarnetWorkflow::StartVarnetClientServices());
    ++fStarts;
    // Two starts of the client services start the network module once.
    EXPECT_EQ(GNNetworkModule::GetStartCount(), network + 1);
    GPrVarnetWorkflow::StopVarnetClientServices();
    --fStarts;
    EXPECT_EQ(GNNetworkModule::GetStartCount(), network + 1);
    // The texts are looked up after one of the two stops: they must last as long as one start is
    // still open.
    const int32_t ids[] = {10115000, 10115001, 10115002, 10115003, 10115004,
                           10115010, 10115011, 10115012, 10120000};
    for (int32_t id : ids) {
        GString text;
        EXPECT_TRUE(GStringTable::GetLanguageString(GString("enUS"), id, text)) << id;
    }
    GString text;
    ASSERT_TRUE(GStringTable::GetLanguageString(GString("enUS"), 10115001, text));
    EXPECT_EQ(libtest::Text(text),
              "Could not log onto the Varnet Online server.  Please check your login and password.");
    // The second stop stops the network services.
    GPrVarnetWorkflow::StopVarnetClientServices();
    --fStarts;
    EXPECT_EQ(GNNetworkModule::GetStartCount(), network);
    // One stop too many must not take the network count below the baseline. fStarts is already 0
    // and is not lowered for it.
    GPrVarnetWorkflow::StopVarnetClientServices();
    EXPECT_EQ(GNNetworkModule::GetStartCount(), network);
}

}  // namespace

/*
 * Runs GPrInterface::Process end to end and checks what it throws, what it records and what state
 * it leaves behind. A test typically fills the active configuration, puts a document into a
 * GPrProcessInfo, runs it, and reads numeric message ids back from the report store that the info
 * holds afterwards. A probe visitor, handed in through AddExtraVisitors, notes which pages the
 * walk reached or starts a second run from inside the first. The fixture supplies a fresh
 * configuration for each test, while tests that change settings outside it, such as special
 * folders or flavor data, put them back themselves. The last test runs a whole corpus and compares
 * the recorded findings with those of qpdf and pdfinfo.
 */
#include "GPrInterface.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "GDCException.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOAnnotation.h"
#include "GOVActionChecks.h"
#include "GOVAnnotationChecks.h"
#include "GOVCheckComprObjStreams.h"
#include "GOVCheckDocDataFormat.h"
#include "GOVDeclaredVisitor.h"
#include "GOVTable.h"
#include "GOVCheckDocumentDates.h"
#include "GOVDocumentSecurity.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"
#include "GPrConfig.h"
#include "GPrProcessInfo.h"
#include "GPrProgressCenter.h"
#include "GPrProgressor.h"
#include "GPrSupportedLanguages.h"
#include "GflFlavorData.h"
#include "GPrVarnetWFParams.h"
#include "GRangeSet.h"
#include "GSpecialFolder.h"
#include "GCSettingsContext.h"
#include "GmInterpreterTestSupport.h"
#include "GmAcquiredFile.h"
#include "GmNewProfileDefaults.h"
#include "GmProfileVisitorBuilder.h"
#include "GUTF8Encoding.h"
#include "GrValueString.h"
#include "LibraryCorpusProfile.h"
#include "LibraryTestSupport.h"
#include "GrRDBHolder.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrRecordedTestSupport.h"
#include "GrReportDatabase.h"
#include "OvTestSupport.h"

namespace {

// Notes the pages it is shown and may act on the document.
class GPrInterfaceTestProbe : public GOVisitorBase {
public:
    // Both arguments may be null: a null vector means pages are not noted, and an empty function
    // means nothing happens at the document. The vector is borrowed, so it must outlive the run.
    GPrInterfaceTestProbe(std::vector<int32_t>* pages, std::function<void()> onDocument)
        : fPages(pages), fOnDocument(onDocument), fHandler(this) {
        SetIdentityNumber(4900);
    }
    // Written out by hand because the handler is constructed on its own visitor: the clone needs
    // one tied to itself, not a copy tied to the source object. The page vector pointer is shared,
    // so pages seen by a clone still arrive in the test's vector.
    GPrInterfaceTestProbe(const GPrInterfaceTestProbe& other)
        : GOVisitorBase(other), fPages(other.fPages), fOnDocument(other.fOnDocument), fHandler(this) {}
    GOVisitorBase* Clone() const override { return new GPrInterfaceTestProbe(*this); }
    int32_t GetFamily() const override { return kFamilyInform; }
    bool ChangesDocument() const override { return false; }
    // The probe has no storable parameters. Its vector and callback travel through the copy
    // constructor alone.
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitDocument(GODocument*) override {
        if (fOnDocument) fOnDocument();
    }
    void BeginPage(GOPage* page) override {
        if (fPages) fPages->push_back(page->GetIndex());
    }

private:
    std::vector<int32_t>* fPages;
    std::function<void()> fOnDocument;
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};

// A run record that adds the probe.
class GPrInterfaceTestInfo : public GPrProcessInfo {
public:
    // Each release() gives up ownership to the table's user, so an info supplies its visitors
    // once: a second call finds a null probe and an empty list and adds nothing. The probe goes in
    // before the other visitors.
    void AddExtraVisitors(GTable<GOVisitorBase*>& extra) override {
        if (probe) extra.Append(probe.release());
        for (std::unique_ptr<GOVisitorBase>& visitor : visitors) extra.Append(visitor.release());
        // After the releases the vector holds only null pointers. Without the clear, a second call
        // would append those nulls.
        visitors.clear();
    }
    std::unique_ptr<GPrInterfaceTestProbe> probe;
    std::vector<std::unique_ptr<GOVisitorBase>> visitors;
};

// Returning true asks for the run to be cancelled. That happens from page number 2 on, so the
// first reports pass and the cancel comes while the run is under way.
class GPrInterfaceTestCancel : public GPrProgressor {
public:
    bool ReportPage(double, int32_t page, int32_t, int32_t) override { return page >= 2; }
};

// Gives each test an active, still empty configuration. A test that wants a successful run has to
// give it content first, with RunContent or a profile file, because an empty one is refused with
// 3605.
class GPrInterfaceTest : public gmitest::InterpreterTest {
protected:
    // The order matters: the manager must exist before it can create a configuration, and the
    // configuration must exist before it can be made active.
    void SetUp() override {
        gmitest::InterpreterTest::SetUp();
        CreateConfigurationManager();
        fConfig = GetConfigurationManager()->CreateConfig();
        GetConfigurationManager()->SetActiveConfig(fConfig);
        GPrProgressCenter::CreateProgressCenter();
    }
    // Undoes the setup in reverse, with the manager going before the base fixture. fConfig must
    // not be used after this point.
    void TearDown() override {
        DestroyConfigurationManager();
        gmitest::InterpreterTest::TearDown();
    }

    // A document of `pages` pages, made with qpdf, under the file name.
    std::string Pages(const std::string& name, int32_t pages) {
        // The one-page source has no cross-reference table, so qpdf rebuilds it from the objects.
        // The same file is then listed once per wanted page: three pages give "qpdf --empty
        // --pages one.pdf one.pdf one.pdf -- path".
        const std::string one = File("one.pdf");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before qpdf opens the file.
        std::ofstream(one) << "%PDF-1.4\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n"
                              "2 0 obj <</Type/Pages/Kids[3 0 R]/Count 1>> endobj\n"
                              "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>> endobj\n"
                              "trailer <</Root 1 0 R>>\n%%EOF\n";
        std::vector<std::string> args = {"qpdf", "--empty", "--pages"};
        for (int32_t i = 0; i < pages; ++i) args.push_back(one);
        const std::string path = File(name);
        args.insert(args.end(), {"--", path});
        std::string output;
        ovtest::RunToolCapture(args, output);
        return path;
    }
    // A configuration that has something to run: an action list of the
    // identities.
    void RunContent(const std::vector<int32_t>& identities) {
        // Each identity becomes one stored action with level 3 and logging on. The list is written
        // to a file first, since the configuration takes a path and not the actions themselves.
        std::vector<gmitest::StoredAction> actions;
        for (int32_t identity : identities)
            actions.push_back({identity, {{GOVisitorBase::kKeyLevel, 3}, {GOVisitorBase::kKeyLoggingOn, 1}}, {}});
        // A fatal assertion leaves only this helper, not the test that called it. It also requires
        // the helper to return void.
        ASSERT_TRUE(fConfig->AddActionListFile(gmtest::PathOf(ListFile("List", actions))));
    }
    // The message ids of the store's main database, one entry per record.
    static std::multiset<int32_t> Messages(GrRDBHolder* store) {
        // Gives an empty set when there is no store or no main database, so callers can count ids
        // without checking first. Being a multiset, it lets a test tell one record from several
        // with the same id.
        std::multiset<int32_t> out;
        GrReportDatabase* database = store ? store->GetMain(false) : nullptr;
        if (!database) return out;
        GTable<GrRecordConfiguration*> configurations;
        database->CollectConfigurations(configurations);
        for (int32_t i = 0; i < configurations.Count(); ++i) {
            // The message id belongs to the configuration and not to the single record, so it is
            // inserted once per record: a configuration with three records adds its id three
            // times, one without records adds nothing.
            const size_t n = grtest::RecordsOf(*database, configurations[i]).size();
            for (size_t k = 0; k < n; ++k) out.insert(configurations[i]->GetContext()->GetStringID());
        }
        return out;
    }
    // The failure records of the action.
    // The failures recorded for the action; with `onlyUnavailable`, only
    // those telling that a declared action cannot run (a failure that the
    // walk met goes to every action of the walk, declared ones too).
    static size_t FailuresOf(GrRDBHolder* store, int32_t identity, bool onlyUnavailable = false) {
        // Walks the record configurations and keeps those with message id 4309100 whose constant
        // ActionID equals the identity. A missing store or database counts as no failures.
        GrReportDatabase* database = store ? store->GetMain(false) : nullptr;
        if (!database) return 0;
        size_t n = 0;
        GTable<GrRecordConfiguration*> configurations;
        database->CollectConfigurations(configurations);
        for (int32_t i = 0; i < configurations.Count(); ++i) {
            GrRecordConfiguration* configuration = configurations[i];
            // Constants can be absent, so they are tested here before ActionID is looked up in
            // them.
            if (configuration->GetContext()->GetStringID() != 4309100 || !configuration->GetConstants()) continue;
            const auto* action =
                dynamic_cast<const GrValueNumber*>(configuration->GetConstants()->Get(GName("ActionID")));
            if (!action || static_cast<int32_t>(action->GetValue()) != identity) continue;
            // Without the filter all records of the configuration count, whatever their text.
            if (!onlyUnavailable) {
                n += grtest::RecordsOf(*database, configuration).size();
                continue;
            }
            // With the filter the reason has to be read from the recorded values: only a
            // FailureDescription holding the phrase about not running in this version adds to the
            // count. Changing that wording in the engine breaks this match.
            for (const grtest::RecordedValue& value : grtest::Recorded(*database, configuration)) {
                const auto* text = dynamic_cast<const GrValueString*>(value.value);
                if (value.name == "FailureDescription" && text &&
                    text->GetText().ToStdString(GUTF8Encoding::Instance()).find("cannot run in this version") !=
                        std::string::npos)
                    ++n;
            }
        }
        return n;
    }
    // Turns a thrown GDCException into its code so that tests can compare numbers, with 0 for a
    // run that returned normally. Exceptions of other types pass through to the caller.
    int32_t Run(GPrProcessInfo& info) {
        try {
            fInterface.Process(info);
        } catch (const GDCException& e) {
            return e.GetCode();
        }
        return 0;
    }

    // Made by the configuration manager in SetUp. The fixture never deletes it.
    GPrConfig* fConfig = nullptr;
    // One object serves every run that goes through the fixture in a test, so the nested run meets
    // the same interface that is already busy.
    GPrInterface fInterface;
};

// RunContent is left out on purpose: the configuration has nothing to run. The run must throw, yet
// still leave a report store that explains why.
TEST_F(GPrInterfaceTest, ConfigurationProblemsAreRecordedThenThrown) {
    GODocument document(GPathName(Pages("plain.pdf", 1).c_str()));
    GPrProcessInfo info;
    info.SetDocument(&document);
    EXPECT_EQ(Run(info), 3605);
    // No store was put into the info, so the one found here came from the run, and the info owns
    // it. It has to survive the exception, or the recorded problems would be lost.
    ASSERT_TRUE(info.GetReportStore());
    EXPECT_TRUE(info.OwnsReportStore());
    const std::multiset<int32_t> messages = Messages(info.GetReportStore());
    EXPECT_EQ(messages.count(10003605), 1u);
    EXPECT_EQ(messages.count(10003603), 1u);
    EXPECT_EQ(messages.size(), 4u);  // with the document's file and engine records
    // A failed run must release the configuration and bring the progress stage back to idle, or
    // later runs would start from a stuck state.
    EXPECT_FALSE(fConfig->IsLocked());
    EXPECT_EQ(GPrProgressCenter::GetProgressCenter()->GetStage(), GPrProgressCenter::kStageIdle);
    // Problem codes do not map to message ids by a fixed offset: 3201 gives 10003609 while 3204
    // gives 10003608. A code without a message of its own, such as 1234, falls back to 10000001.
    EXPECT_EQ(GPrInterface::MessageOfProblem(3201), 10003609);
    EXPECT_EQ(GPrInterface::MessageOfProblem(3204), 10003608);
    EXPECT_EQ(GPrInterface::MessageOfProblem(3608), 10003610);
    EXPECT_EQ(GPrInterface::MessageOfProblem(3609), 10003611);
    EXPECT_EQ(GPrInterface::MessageOfProblem(1234), 10000001);
    GString text;
    EXPECT_TRUE(GStringTable::GetString(10003605, text));
}

// The probe's callback starts a second run on the same interface while the first is visiting the
// document. The inner run must be refused with 3601 and the outer one must still finish with 0 and
// unlock the configuration.
TEST_F(GPrInterfaceTest, NoActiveConfigurationAndNestedRuns) {
    RunContent({2101});
    GODocument document(GPathName(Pages("plain.pdf", 2).c_str()));
    GPrInterfaceTestInfo info;
    info.SetDocument(&document);
    // Starts at -1, a value Run does not give for success, so a callback that never fired cannot
    // pass for a result.
    int32_t nested = -1;
    info.probe.reset(new GPrInterfaceTestProbe(nullptr, [&] {
        GPrProcessInfo inner;
        inner.SetDocument(&document);
        nested = Run(inner);
    }));
    EXPECT_EQ(Run(info), 0);
    EXPECT_EQ(nested, 3601);
    EXPECT_FALSE(fConfig->IsLocked());
    // With no configuration active the run fails with 2215, although document and interface are
    // the same as before.
    GetConfigurationManager()->SetActiveConfig(nullptr);
    GPrProcessInfo again;
    again.SetDocument(&document);
    EXPECT_EQ(Run(again), 2215);
}

TEST_F(GPrInterfaceTest, PageRangesOpenEndedAndOutside) {
    RunContent({2101});
    GODocument document(GPathName(Pages("five.pdf", 5).c_str()));
    struct Row {
        const char* ranges;
        int32_t code;
        std::vector<int32_t> pages;
    };
    // Page numbers are zero-based, so the five pages are 0 to 4. The range "3-" is open and ends
    // at the last page, giving 3 and 4, and an empty range means all pages. A range with any part
    // outside fails as a whole: "1, 4-9" gives 3602 and visits nothing, not even page 1.
    for (const Row& row : std::vector<Row>{{"3-", 0, {3, 4}}, {"7-", 3602, {}}, {"", 0, {0, 1, 2, 3, 4}},
                                           {"1, 4-9", 3602, {}}, {"0-1", 0, {0, 1}}}) {
        SCOPED_TRACE(row.ranges);
        std::vector<int32_t> pages;
        GPrInterfaceTestInfo info;
        info.SetDocument(&document);
        info.SetPageRanges(GRangeSet(row.ranges));
        info.probe.reset(new GPrInterfaceTestProbe(&pages, nullptr));
        EXPECT_EQ(Run(info), row.code);
        EXPECT_EQ(pages, row.pages);
        // The rejection is recorded once as well as thrown. A good range leaves no such record.
        EXPECT_EQ(Messages(info.GetReportStore()).count(10003602), row.code ? 1u : 0u);
    }
}

// Page trees that cannot be read, or only in part: the run walks the pages
// it can read and records one error that says what was not checked. A tree
// without a usable count is walked for its pages, as qpdf does.
TEST_F(GPrInterfaceTest, AnUnreadablePageTreeIsAnError) {
    RunContent({2101});
    const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>";
    struct Row {
        const char* name;
        std::string tree;
        std::vector<int32_t> pages;
        int32_t message;     // 0: none
        int32_t qpdfPages;  // the pages of qpdf --json (none where it finds the loop)
    };
    // The bodies are numbered from 1 in the order they are passed below: catalog 1, tree 2, two
    // pages 3 and 4, and a plain array 5. So "9 0 R" points at nothing, "5 0 R" at an object that
    // is no page, and "2 0 R" back at the tree itself. Message 10003613 goes with trees that yield
    // no page, 10003614 with those that yield some but not all.
    const std::vector<Row> rows = {
        {"sound", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>", {0, 1}, 0, 2},
        {"root is an array", "[3 0 R 4 0 R]", {}, 10003613, 0},
        {"no kids", "<< /Type /Pages /Count 2 >>", {}, 10003613, 0},
        {"no count", "<< /Type /Pages /Kids [3 0 R 4 0 R] >>", {0, 1}, 0, 2},
        {"count a name", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count /Two >>", {0, 1}, 0, 2},
        {"missing kid", "<< /Type /Pages /Kids [3 0 R 9 0 R] /Count 2 >>", {0}, 10003614, 2},
        {"kid of the wrong type", "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>", {0}, 10003614, 2},
        {"a loop", "<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 2 >>", {0}, 10003614, 0},
        // Every page of the claim beyond the two is counted at once.
        {"a claim of billions", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2147483646 >>", {0, 1}, 10003614, 2},
        // A count beyond 32 bits is no claim: the tree is walked.
        {"a claim beyond 32 bits", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 9999999999 >>", {0, 1}, 0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The file is named by the row's index, worked out from its address, so the loop must take
        // the rows by reference. The row "a loop" is the eighth and becomes tree-7.pdf.
        const std::string path = File(std::string("tree-") + std::to_string(&row - rows.data()) + ".pdf");
        std::ofstream(path, std::ios::binary) << ovtest::PdfOfBodies({catalog, row.tree, page, page, "[1 2 3]"});
        // Checks the table's own expectations against qpdf where it is installed. The two can
        // differ by design: for "missing kid" qpdf lists 2 pages while the run walks only page 0.
        if (ovtest::HaveTool("qpdf")) {
            std::string json;
            ovtest::RunToolCapture({"qpdf", "--json", "--json-key=pages", path}, json);
            int32_t listed = 0;
            // Counts how often the key occurs in the JSON text, once for each page listed.
            // Searching on from at + 1 keeps the same hit from being found again.
            for (size_t at = json.find("pageposfrom1"); at != std::string::npos; at = json.find("pageposfrom1", at + 1))
                ++listed;
            EXPECT_EQ(listed, row.qpdfPages) << json;
        }
        GODocument document{GPathName(path.c_str())};
        std::vector<int32_t> pages;
        GPrInterfaceTestInfo info;
        info.SetDocument(&document);
        info.probe.reset(new GPrInterfaceTestProbe(&pages, nullptr));
        // A damaged tree is not a reason to throw: the run ends normally and the damage shows only
        // in the records.
        EXPECT_EQ(Run(info), 0);
        EXPECT_EQ(pages, row.pages);
        const std::multiset<int32_t> messages = Messages(info.GetReportStore());
        EXPECT_EQ(messages.count(10003613), row.message == 10003613 ? 1u : 0u);
        EXPECT_EQ(messages.count(10003614), row.message == 10003614 ? 1u : 0u);
    }
}

// A document file name can force an outcome. The marker must open the name and match in case, so a
// leading "x" or lower case switches it off. Its number becomes the error code: 2015 is thrown as
// 2015, and 0 means no error. The -1 in the last row is this table's own sign for the exit
// variant.
TEST_F(GPrInterfaceTest, TestErrorMarkerOfTheFileName) {
    RunContent({2101});
    for (const auto& row : std::vector<std::pair<std::string, int32_t>>{
             {"PalvenneTestError2015.pdf", 2015}, {"PalvenneTestError0.pdf", 0}, {"palvennetesterror2015.pdf", 0},
             {"xPalvenneTestError2015.pdf", 0}, {"PalvenneTestExit3.pdf", -1}}) {
        SCOPED_TRACE(row.first);
        GODocument document(GPathName(Pages(row.first, 1).c_str()));
        GPrProcessInfo info;
        info.SetDocument(&document);
        if (row.second >= 0) {
            EXPECT_EQ(Run(info), row.second);
            EXPECT_FALSE(fConfig->IsLocked());
            EXPECT_TRUE(info.GetReportStore());
        } else {
#ifdef OV_TEST_EXIT_HOOK
            // The run ends the whole process with code 3. The death test runs it in a child
            // process, so the test program itself carries on.
            EXPECT_EXIT(fInterface.Process(info), ::testing::ExitedWithCode(3), "");
#else
            EXPECT_EQ(Run(info), 0);
#endif
        }
    }
}

TEST_F(GPrInterfaceTest, CancelRecordsAndHandsBackTheResults) {
    RunContent({2101});
    GODocument document(GPathName(Pages("five.pdf", 5).c_str()));
    // The progress center is handed a raw pointer, and the test does not delete it.
    GPrProgressCenter::GetProgressCenter()->SetPageProgressor(new GPrInterfaceTestCancel());
    std::vector<int32_t> pages;
    GPrInterfaceTestInfo info;
    info.SetDocument(&document);
    info.probe.reset(new GPrInterfaceTestProbe(&pages, nullptr));
    // Calls Process directly and not through Run, because the type of the exception is what is
    // being checked.
    EXPECT_THROW(fInterface.Process(info), GAbortException);
    ASSERT_TRUE(info.GetReportStore());
    EXPECT_EQ(Messages(info.GetReportStore()).count(10003607), 1u);
    // The cancel is asked for from page 2 on, yet the probe is still expected to have been shown
    // all five pages.
    EXPECT_EQ(pages.size(), 5u);
    EXPECT_FALSE(fConfig->IsLocked());
    // The request must be cleared when the run ends. If it stayed set, it could cancel the next
    // run.
    EXPECT_FALSE(GPrProgressCenter::GetProgressCenter()->IsCancelRequested());
}

constexpr int32_t kTestDeclaredIdentity = 999731;

// A check of the tests' own that is only declared.
class TestDeclaredCheck : public GOVDeclaredVisitor {
public:
    explicit TestDeclaredCheck(int32_t identity)
        : GOVDeclaredVisitor("GOVTestDeclaredCheck", GOVisitorBase::kFamilyCheck, identity, {}) {}
    GOVisitorBase* Clone() const override { return new TestDeclaredCheck(*this); }
};

// Every check of the shipped profiles is built now, so the test declares
// one of its own (a name whose work is not written) under an identity no
// check uses.
TEST_F(GPrInterfaceTest, DeclaredCheckIsReportedOnceAndDoesNotFailTheRun) {
    // Registration must come before Create and RunContent, since both refer to the identity.
    const GOVRegistrationBlock block(
        [] { GOVRegistry::RegisterPrototype(new TestDeclaredCheck(kTestDeclaredIdentity)); }, nullptr);
    constexpr int32_t kDeclaredIdentity = kTestDeclaredIdentity;
    // Confirms that the identity leads to a declared-only visitor. Otherwise the test would be
    // measuring an ordinary check.
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(kDeclaredIdentity));
    ASSERT_TRUE(dynamic_cast<GOVDeclaredVisitor*>(made.get()));
    RunContent({kDeclaredIdentity, 2101});
    int32_t count = 0;
    // A check that is only declared is no configuration problem: validation passes and counts
    // none. It comes to light only in the run's records.
    EXPECT_TRUE(fConfig->Validate(nullptr, count));
    EXPECT_EQ(count, 0);
    GODocument document(GPathName(Pages("three.pdf", 3).c_str()));
    GPrProcessInfo info;
    info.SetDocument(&document);
    EXPECT_EQ(Run(info), 0);
    // The document has three pages but the failure is recorded once, so it is reported per run and
    // not per page.
    EXPECT_EQ(FailuresOf(info.GetReportStore(), kDeclaredIdentity), 1u);
}

// The info must hold a copy of the profile that was run, recognisable here by its name. A run
// without a document, with the same profile still set, must also succeed and produce a report
// store.
TEST_F(GPrInterfaceTest, AProfileRunKeepsACopyOfTheProfile) {
    const std::string path = File("run.qvp");
    {
        // The inner block ends the life of the file object before the configuration is given the
        // same path.
        GmProfileFile file(gmtest::PathOf(path), true);
        file.GetProfile()->SetName(GString("Run profile"));
        file.GetProfile()->SetVersion(2, 0);
        ASSERT_TRUE(file.WriteToFile());
    }
    ASSERT_TRUE(fConfig->SetProfileFile(gmtest::PathOf(path)));
    GODocument document(GPathName(Pages("plain.pdf", 2).c_str()));
    std::vector<int32_t> pages;
    GPrInterfaceTestInfo info;
    info.SetDocument(&document);
    info.probe.reset(new GPrInterfaceTestProbe(&pages, nullptr));
    EXPECT_EQ(Run(info), 0);
    EXPECT_EQ(pages, (std::vector<int32_t>{0, 1}));
    ASSERT_TRUE(info.GetProfileCopy());
    GString name;
    info.GetProfileCopy()->GetProfile()->GetName(name);
    EXPECT_EQ(libtest::Text(name), "Run profile");
    GPrProcessInfo none;
    EXPECT_EQ(Run(none), 0);
    EXPECT_TRUE(none.GetReportStore());
}

// All three modes must run over both pages without message 10003612. Only mode 0 leaves a certify
// record, and only where HasCertifyWorkflow() is true.
TEST_F(GPrInterfaceTest, CertifyRequestsRunWithoutAnUnavailableMessage) {
    RunContent({2101});
    GODocument document(GPathName(Pages("plain.pdf", 2).c_str()));
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        GAutoPtr<GPrVarnetWFParams> params(new GPrVarnetWFParams());
        params.Get()->SetMode(mode);
        fConfig->SetVarnetWFParams(params);
        std::vector<int32_t> pages;
        GPrInterfaceTestInfo info;
        info.SetDocument(&document);
        info.probe.reset(new GPrInterfaceTestProbe(&pages, nullptr));
        EXPECT_EQ(Run(info), 0);
        EXPECT_EQ(pages, (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(Messages(info.GetReportStore()).count(10003612), 0u);
        EXPECT_EQ(info.GetCertifyRecord() != nullptr, HasCertifyWorkflow() && mode == 0);
    }
}

// Loading from a folder that is not there leaves the flag false without an error, and the failure
// is not final: once the folder exists, the same call on the same object succeeds. Only the CMap
// folder is created, which shows that the flags are independent of each other.
TEST_F(GPrInterfaceTest, ResourceFoldersLoadOnceTheyExist) {
    const std::string folder = File("CMap");
    SetSpecialFolder(kSpecialFolderCMap, GPathName(folder.c_str()));
    SetSpecialFolder(kSpecialFolderFontMetrics, GPathName(File("FontMetrics").c_str()));
    SetSpecialFolder(kSpecialFolderStringFiles, GPathName(File("lng").c_str()));
    GPrInterface library;
    EXPECT_EQ(library.GetClientID(), -1);
    library.LoadCMaps();
    library.LoadFontMetrics();
    library.ConfigureStringFiles();
    EXPECT_FALSE(library.AreCMapsLoaded());
    EXPECT_FALSE(library.AreFontMetricsLoaded());
    EXPECT_FALSE(library.AreStringFilesConfigured());
    ASSERT_TRUE(GFileSystem::CreateFolder(GPathName(folder.c_str())));
    library.LoadCMaps();
    EXPECT_TRUE(library.AreCMapsLoaded());
    EXPECT_FALSE(library.AreFontMetricsLoaded());
    // The folder settings are made outside the fixture, and TearDown does not reset them. Left in
    // place, they would still point at this test's files.
    ResetSpecialFolders();
}

// ConfigureStringFiles is never called here: asking for the languages has to do it. The flavor
// data and the folder are set beforehand so that they are in place for that call.
TEST_F(GPrInterfaceTest, SupportedLanguagesConfigureTheStringFilesFirst) {
    const std::string folder = File("lng");
    ASSERT_TRUE(GFileSystem::CreateFolder(GPathName(folder.c_str())));
    SetSpecialFolder(kSpecialFolderStringFiles, GPathName(folder.c_str()));
    GflFlavorData::SetFlavorData(new GflFlavorData(GBuffer("Ostrix Vudurudiz"), GBuffer("Vudurudiz"),
                                                   GBuffer("Ostrix Vudurudiz12.0"), GBuffer("Vudurudiz"),
                                                   GBuffer("Vudurudiz"), 12, 0, 0, 0, 1, 0, GString()));
    GPrInterface library;
    GPrSupportedLanguages languages;
    library.GetSupportedLanguages(languages);
    EXPECT_TRUE(library.AreStringFilesConfigured());
    // Codes and native names are parallel lists, matched by position, so their lengths must agree.
    EXPECT_EQ(languages.GetCodes().Count(), languages.GetNativeNames().Count());
    // Undoes all three settings made outside the fixture: flavor data, string files and special
    // folders.
    GflFlavorData::SetFlavorData(nullptr);
    GStringTable::DisableStringFiles();
    ResetSpecialFolders();
}

TEST_F(GPrInterfaceTest, XYZProfileAndColourEngine) {
    GPrInterface library;
    // Local counterpart of Run for LoadXYZProfile. Both return statements must have the same type
    // for the lambda's return type to be deduced.
    const auto code = [&](const std::string& path) {
        try {
            library.LoadXYZProfile(GPathName(path.c_str()));
        } catch (const GDCException& e) {
            return e.GetCode();
        }
        return 0;
    };
    // Three ways to fail, each with its own code: no file gives 2013, a file that is no profile
    // gives 2014, and a real profile for RGB data gives 2015. The last needs the sRGB profile to
    // be installed at that path.
    EXPECT_EQ(code(File("missing.icc")), 2013);
    const std::string notProfile = File("text.icc");
    // At 200 bytes the text is longer than the 128-byte header of an ICC profile, so its length
    // alone does not rule it out.
    std::ofstream(notProfile) << std::string(200, 'x');
    EXPECT_EQ(code(notProfile), 2014);
    EXPECT_EQ(code("/usr/share/color/icc/colord/sRGB.icc"), 2015);
    // The count is taken before the call because the settings context is shared. The test asks for
    // one entry more than before, not for a fixed number, and resets the context at the end.
    const int32_t entries = GCSettingsContext::Instance().GetEntryCount();
    library.SelectColorEngine();
    EXPECT_EQ(GCColorEngines::GetSelected(), 1);
    EXPECT_EQ(GCSettingsContext::Instance().GetEntryCount(), entries + 1);
    EXPECT_TRUE(GCSettingsContext::Instance().IsNewestEntryOn());
    GCSettingsContext::Instance().Reset();
}

// What the oracles say of one corpus file.
struct CorpusFacts {
    bool encrypted = false;
    // True when at least one of the two dates is missing, not only when both are.
    bool undated = false;
    bool readable = false;  // qpdf gave its JSON
    // Holds names as ReportedKind gives them, without widgets, so they compare directly with the
    // recorded ones. Stays empty when qpdf gave no JSON.
    std::set<std::string> annotationKinds;
};

// One Python process asks qpdf (JSON: encryption, pages and objects) and
// pdfinfo (dates) about every file: a line per file of name, encrypted,
// creation date shown, modification date shown (in the information
// dictionary or, where that has none, the XMP metadata, as the document
// presents its entries to the dates check) and the subtypes of the
// pages' annotations ("*" for one that is not a name), or "?" where qpdf
// gave no JSON.
const char* const kCorpusOracle = R"(
import json, os, re, subprocess, sys
def run(*args):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.decode('latin-1')
for name in sorted(os.listdir(sys.argv[1])):
    if not name.endswith('.pdf'):
        continue
    path = os.path.join(sys.argv[1], name)
    info = run('pdfinfo', path).splitlines()
    dated = [any(line.startswith(key + ':') for line in info) for key in ('CreationDate', 'ModDate')]
    if not all(dated):
        meta = run('pdfinfo', '-meta', path)
        dated = [shown or re.search('xmp:' + key + '[>=]["\']?[^<"\']', meta) is not None
                 for shown, key in zip(dated, ('CreateDate', 'ModifyDate'))]
    dated = [str(int(shown)) for shown in dated]
    try:
        data = json.loads(run('qpdf', '--json', '--json-key=encrypt', '--json-key=pages', '--json-key=qpdf', path))
        objects = data['qpdf'][1]
    except (ValueError, KeyError, IndexError):
        print('\t'.join([name, '?'] + dated + ['?']))
        continue
    def value(v):
        if isinstance(v, str) and v.endswith(' R'):
            o = objects.get('obj:' + v, {})
            return o.get('value', o.get('stream', {}).get('dict'))
        return v
    kinds = set()
    for page in data['pages']:
        annots = value((value(page['object']) or {}).get('/Annots'))
        for annot in annots if isinstance(annots, list) else []:
            annot = value(annot)
            if isinstance(annot, dict):
                subtype = annot.get('/Subtype')
                kinds.add(subtype[1:] if isinstance(subtype, str) and subtype.startswith('/') else '*')
    print('\t'.join([name, str(int(data['encrypt']['encrypted']))] + dated + ['|'.join(sorted(kinds))]))
)";

// The kind an annotation check reports for a subtype name: the name, "*" for
// a kind of no known type, "" for a widget (which the profile leaves out).
std::string ReportedKind(const std::string& subtype) {
    // Applied to the oracle's names and the recorded ones alike. Both sides then fold unknown
    // types into "*" in the same way, and a difference between them is a real one.
    const int32_t code = GOAnnotation::SubtypeCode(GBuffer(subtype.c_str()));
    if (code == GOAnnotation::kCustomCode) return "*";
    return code == GOAnnotation::SubtypeCode(GBuffer("Widget")) ? "" : subtype;
}

// Runs the script once for the whole folder and splits its output by hand into lines, then tabs,
// then bars. Files are keyed by bare name, the form the corpus test looks up.
std::map<std::string, CorpusFacts> CorpusOracle(const std::string& dir) {
    std::string listing;
    ovtest::RunToolCapture({"python3", "-c", kCorpusOracle, dir}, listing);
    std::map<std::string, CorpusFacts> out;
    size_t at = 0;
    while (at < listing.size()) {
        // find gives npos when there is no further newline, and the min turns that into the end of
        // the text, so a last line without a newline is still read.
        const size_t end = std::min(listing.find('\n', at), listing.size());
        std::vector<std::string> fields;
        // The <= keeps an empty last field. A line ending in a tab, from a file without
        // annotations, still yields five fields. With < it would yield four and the file would be
        // dropped below.
        for (size_t from = at; from <= end;) {
            const size_t tab = std::min(listing.find('\t', from), end);
            fields.push_back(listing.substr(from, tab - from));
            from = tab + 1;
        }
        at = end + 1;
        if (fields.size() != 5) continue;
        CorpusFacts& facts = out[fields[0]];
        facts.readable = fields[1] != "?";
        facts.encrypted = fields[1] == "1";
        // The dates come from pdfinfo, so they are used even where qpdf gave no JSON and the
        // second field is "?".
        facts.undated = fields[2] == "0" || fields[3] == "0";
        const std::string& kinds = fields[4];
        // Splits at the bars: for "Link|Text" the first pass takes positions 0 to 3 and the second
        // 5 to 8. An unreadable file is kept out, so its "?" is never taken for a kind.
        for (size_t from = 0; facts.readable && !kinds.empty() && from <= kinds.size();) {
            const size_t bar = std::min(kinds.find('|', from), kinds.size());
            const std::string kind = ReportedKind(kinds.substr(from, bar - from));
            if (!kind.empty()) facts.annotationKinds.insert(kind);
            from = bar + 1;
        }
    }
    return out;
}

// The names in one set only, each marked with the side it is on.
std::string Difference(const std::set<std::string>& reported, const std::set<std::string>& oracle) {
    // An empty result means the sets are equal, which is what callers compare against. Reported
    // {a, b} against oracle {b, c} gives " +a -c", so a failure names just the files or kinds that
    // disagree.
    std::string out;
    for (const std::string& name : reported)
        if (!oracle.count(name)) out += " +" + name;
    for (const std::string& name : oracle)
        if (!reported.count(name)) out += " -" + name;
    return out;
}

// The kinds the annotation-type check recorded.
std::set<std::string> RecordedAnnotationKinds(GrReportDatabase& database) {
    std::set<std::string> kinds;
    GTable<GrRecordConfiguration*> configurations;
    database.CollectConfigurations(configurations);
    for (int32_t i = 0; i < configurations.Count(); ++i) {
        GrRecordConfiguration* configuration = configurations[i];
        const auto* action = configuration->GetConstants()
                                 ? dynamic_cast<const GrValueNumber*>(
                                       configuration->GetConstants()->Get(GName("ActionID")))
                                 : nullptr;
        // Selects by the ActionID constant alone, whatever the message. Configurations without
        // constants are passed over.
        if (!action || static_cast<int32_t>(action->GetValue()) != GOVCheckAnnotationType::kIdentity) continue;
        for (const grtest::RecordedValue& recorded : grtest::Recorded(database, configuration)) {
            if (recorded.name != "AnnotationName") continue;
            const auto* text = dynamic_cast<const GrValueString*>(recorded.value);
            // A value that is not text becomes "*", as in the script for a subtype that is not a
            // name. A recorded widget would enter as an empty name, which the oracle never holds,
            // and so show up as a difference.
            kinds.insert(text ? ReportedKind(libtest::Text(text->GetText())) : "*");
        }
    }
    return kinds;
}

// Every corpus file runs with a stored profile of built categories: the
// encryption check reports exactly the files qpdf finds encrypted, the dates
// check exactly those where pdfinfo shows no creation or no modification
// date (from the information dictionary or the XMP), the annotation-type check the subtypes of the pages' annotations in
// qpdf's JSON, and each check the profile only declares (the ink coverage
// check the profile adds to the default checks) is reported once per run as
// not available. Each file is opened and run once.
TEST_F(GPrInterfaceTest, EveryCorpusFileRuns) {
    const std::string dir = ovtest::CorpusDir();
    if (dir.empty() || !ovtest::HaveTool("pdfinfo") || !ovtest::HaveTool("python3"))
        GTEST_SKIP() << "needs the corpus, pdfinfo and python3";
    const std::string profilePath = File("corpus.qvp");
    std::set<int32_t> declared;
    {
        // Writes the profile and, in the same block, builds its visitors once to see which are
        // real and which only declared. A check missing here would otherwise look like a check
        // that found nothing in the corpus.
        GmProfileFile file(gmtest::PathOf(profilePath), true);
        libtest::CorpusProfileSettings(*file.GetProfile());
        // Every default check runs, the ink coverage check among them: none
        // is only declared.
        for (const auto& setting : {std::pair<int32_t, const char*>{1008, "1"}, {11004, "1"}, {11005, "300"}, {40101, "1"}})
            file.GetProfile()->SetSettingText(setting.first, GString(setting.second));
        ASSERT_TRUE(file.WriteToFile());
        GOVTable table;
        EXPECT_EQ(GmProfileVisitorBuilder(table, file.GetProfile()), kGmBuildComplete);
        std::set<int32_t> built;
        for (int32_t i = 0; i < table.Count(); ++i) {
            GOVisitorBase* visitor = table.GetVisitors()[i];
            (dynamic_cast<GOVDeclaredVisitor*>(visitor) ? declared : built).insert(visitor->GetIdentityCode());
        }
        for (int32_t identity : {GOVCheckDocEncryption::kIdentity, GOVCheckDocumentDates::kIdentity,
                                 GOVCheckAnnotationType::kIdentity, GOVCheckActions::kIdentity,
                                 GOVCheckComprObjStreams::kIdentity, GOVCheckDocDataFormat::kIdentity})
            EXPECT_TRUE(built.count(identity)) << identity;
        EXPECT_TRUE(declared.empty());
        EXPECT_TRUE(built.count(4731));
    }
    ASSERT_TRUE(fConfig->SetProfileFile(gmtest::PathOf(profilePath)));
    const std::map<std::string, CorpusFacts> oracle = CorpusOracle(dir);
    std::set<std::string> encrypted, undated, reportedEncrypted, reportedUndated;
    for (const auto& entry : oracle) {
        if (entry.second.encrypted) encrypted.insert(entry.first);
        if (entry.second.undated) undated.insert(entry.first);
    }
    // Tests the oracle itself. If the script failed or its output were misread, the set would be
    // empty and the test would say so here, before any file is run.
    EXPECT_EQ(encrypted, std::set<std::string>{"issue9972-2.pdf"});
    int32_t runs = 0, annotated = 0;
    for (const std::string& path : ovtest::CorpusPdfFiles()) {
        const std::string name = path.substr(path.rfind('/') + 1);
        SCOPED_TRACE(name);
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(path.c_str())));
            // The page count is asked for inside the try because opening alone may not bring out
            // every refusal. Files skipped here do not count as runs.
            document->GetPageCount();
        } catch (const GException&) {
            continue;  // a file the engine refuses never reaches a run
        }
        GPrProcessInfo info;
        info.SetDocument(document.get());
        try {
            // Called directly so that any GException becomes a failure naming its id under the
            // current file, and the loop goes on to the next one.
            fInterface.Process(info);
        } catch (const GException& e) {
            ADD_FAILURE() << "run failed with " << e.GetID();
        }
        ++runs;
        ASSERT_TRUE(info.GetReportStore());
        GrReportDatabase* database = info.GetReportStore()->GetMain(false);
        ASSERT_TRUE(database);
        const std::set<int32_t> recorded = gmitest::RecordedIdentities(*database);
        // One record of the check is enough for the file to count as reported, however many it
        // made.
        if (recorded.count(GOVCheckDocEncryption::kIdentity)) reportedEncrypted.insert(name);
        if (recorded.count(GOVCheckDocumentDates::kIdentity)) reportedUndated.insert(name);
        for (int32_t identity : declared) EXPECT_EQ(FailuresOf(info.GetReportStore(), identity, true), 1u) << identity;
        const auto facts = oracle.find(name);
        // Files without qpdf JSON are left out of the annotation comparison, since an empty set of
        // facts would mean unknown and not none.
        if (facts != oracle.end() && facts->second.readable) {
            EXPECT_EQ(Difference(RecordedAnnotationKinds(*database), facts->second.annotationKinds), "");
            if (!facts->second.annotationKinds.empty()) ++annotated;
        }
    }
    // Guards against passing on nothing: if most files were refused, or hardly any had annotations
    // to compare, the checks above would hold without proving much.
    EXPECT_GT(runs, 200);
    EXPECT_GT(annotated, 10);
    // Compared over the whole corpus and not per file. A file the oracle lists but the engine
    // refused to open therefore appears with a minus sign.
    EXPECT_EQ(Difference(reportedEncrypted, encrypted), "");
    EXPECT_EQ(Difference(reportedUndated, undated), "");
}

}  // namespace

// The edit logger: each change signal about the watched document becomes
// one record with its text, categories and page; annotation changes in a
// row log once; suspension holds back the categories of added records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOAnnotText.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GONumberTree.h"
#include "GOPage.h"
#include "GOPageLabel.h"
#include "GOLexerTestSupport.h"
#include "GSignal.h"
#include "GcwEditLog.h"
#include "GcwEditLogRecord.h"
#include "GcwEditLogger.h"
#include "GcwSessionTestSupport.h"
#include "GcwStrings.h"
#include "GcwTestSupport.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GflFlavorData.h"

namespace gcweditloggertest {

using gcwtest::U8;

// Stands in for the workflow that the logger reports to, so a test can compare the exact sequence
// of masks. Only the mask is kept; the document argument is ignored.
class ChangeWorkflow : public GcwtCertifyWorkflowCoreImp {
public:
    // A mask of 0 is appended too, so a report without categories can still be told from no report
    // at all.
    void RecordChange(const GADoc&, uint32_t mask) override { reported.push_back(mask); }
    std::vector<uint32_t> reported;
};

// The product's strings and a workflow that records what is reported.
ChangeWorkflow* InstallWorkflow() {
    GflFlavorData::SetFlavorData(new GflFlavorData("Ostrix Vudurudiz", "Ostrix Vudurudiz", "Ostrix Vudurudiz12.0",
                                                   "com.palvenne.engine", "9K", 12, 0, 4, 0, 48, 1, GString()));
    GcwRegisterStrings();
    // The caller gets this pointer to read `reported`. The tests do so only between SetUp and
    // TearDown, where the installed workflow is replaced by null.
    ChangeWorkflow* workflow = new ChangeWorkflow();
    SetCertifyWorkflow(workflow);
    return workflow;
}

void RemoveWorkflow() {
    SetCertifyWorkflow(nullptr);
    GflFlavorData::SetFlavorData(nullptr);
}

// The signal is selected by the message type as well as the id. Since M is deduced from the
// argument, the pair types must be spelled out: GPair<GADoc, GAObject>(fDoc, bookmark) keeps the
// GAObject type although `bookmark` is a GADict.
template <class M>
void Send(int32_t id, const M& message) {
    GSignal<M>::Get(id)->Send(message);
}

// Gives each test a document, `fDoc`, and a fresh recording workflow. Its helpers are public
// because GcwEditLoggerOperationsTest, which doesn't derive from it, uses Logged and At as well.
class GcwEditLoggerTest : public golexertest::LexerTest {
public:
    void SetUp() override {
        LexerTest::SetUp();
        fWorkflow = InstallWorkflow();
        // Page content and page change signals are logged only while the document counts as
        // modified; without this the tests that expect such records would find none.
        fDoc.SetModified(true);
    }
    void TearDown() override {
        // Undoes SetUp in reverse, so the workflow is gone before the base class takes its own
        // state down.
        RemoveWorkflow();
        LexerTest::TearDown();
    }

    // The English text, mask and first page of record `i`.
    struct Logged {
        // Stays empty when the record has no English description.
        std::string text;
        uint32_t mask;
        // -1 stands for a record without a region, which differs from page 0, the first page.
        int32_t page;
    };
    // Copies what the tests compare out of one record. `i` must be below the log's record count.
    // Should a record have several English descriptions, the last one wins; of its regions only
    // the first is looked at.
    static Logged At(const GcwEditLog& log, int32_t i) {
        const GcwEditLogRecord& r = log.GetRecord(i);
        std::string text;
        for (int32_t d = 0; d < r.GetDescriptions().Count(); ++d)
            if (r.GetDescriptions()[d].IsEnglish()) text = U8(r.GetDescriptions()[d].GetText());
        return {text, r.GetCategory(), r.GetRegions().empty() ? -1 : r.GetRegions()[0].page};
    }

    // Builds the smallest annotation the logger needs. "P" points to an empty dictionary rather
    // than a real page: for a changed annotation it is the presence of the entry that the tests
    // depend on.
    GADict Annotation(const char* subtype, bool withParent) {
        GADict annot(fDoc, kGAIndirect);
        annot.Put(GName("Subtype"), GAName(fDoc, GBuffer(subtype), kGADirect));
        if (withParent) annot.Put(GName("P"), GADict(fDoc, kGAIndirect));
        return annot;
    }

    ChangeWorkflow* fWorkflow = nullptr;
};

TEST_F(GcwEditLoggerTest, EachSignalLogsItsTextCategoriesAndPageOnce) {
    gcwtest::TestHost host(fDoc);
    GcwEditLog log;
    // The logger writes into `log`, which is declared first so that it outlives the logger when
    // the locals are destroyed in reverse order.
    GcwEditLogger logger(&host, log);
    logger.Start();
    const GADict bookmark(fDoc, kGAIndirect);
    const GADict annot = Annotation("Square", true);
    // The functions capture by reference and run later, in the loop, so the document and
    // dictionaries they use must outlive the table. For signal 722 the last argument picks the
    // categories while the text stays the same: 8, 12 and 15 give three different masks. Row order
    // matters for 711, which would log nothing directly after another 711.
    const struct {
        std::function<void()> send;
        Logged expected;
    } cases[] = {
        {[&] { Send(737, GPair<GADoc, int32_t>(fDoc, 3)); }, {"Page content has been modified", 0x0C01F080, 3}},
        {[&] { Send(738, GPair<GADoc, int32_t>(fDoc, 1)); }, {"Page content has been modified", 0x0C01F080, 1}},
        {[&] { Send(740, GAPageAddAnnotMessage(annot, 2)); }, {"Annotation was added", 0x00000C00, 2}},
        {[&] { Send(742, GAPageRemoveAnnotMessage(annot, 4)); }, {"Annotation was removed", 0x00000C00, 4}},
        {[&] { Send(711, GPair<GADoc, GADict>(fDoc, annot)); }, {"Changed annotation(s)", 0x00000C00, -1}},
        {[&] { Send(713, GADocInsertPagesMessage(fDoc, 0, fDoc, 0, 0)); }, {"Pages are inserted", 4, -1}},
        {[&] { Send(715, GADocInsertPagesMessage(fDoc, 0, GADoc(), 0, 0)); }, {"Pages are inserted", 4, -1}},
        {[&] { Send(716, GADocDeletePagesMessage(fDoc, 0, 1)); }, {"Pages were deleted", 4, -1}},
        {[&] { Send(718, GADocReplacePagesMessage(fDoc, 0, 0)); }, {"Pages were replaced", 4, -1}},
        {[&] { Send(721, fDoc); }, {"Pages are moved", 4, -1}},
        {[&] { Send(722, GADocDidChangePagesMessage(fDoc, 0, 0, 0, 8)); },
         {"Pages have changed (deleted, moved or removed)", 0x0C01F080, -1}},
        {[&] { Send(722, GADocDidChangePagesMessage(fDoc, 0, 0, 0, 12)); },
         {"Pages have changed (deleted, moved or removed)", 0x20, -1}},
        {[&] { Send(722, GADocDidChangePagesMessage(fDoc, 0, 0, 0, 15)); },
         {"Pages have changed (deleted, moved or removed)", 4, -1}},
        {[&] { Send(710, fDoc); }, {"Annotations are imported", 0x00000C00, -1}},
        {[&] { Send(723, GPair<GADoc, GADict>(fDoc, bookmark)); }, {"Changed bookmark(s)", 0x00800000, -1}},
        {[&] { Send(727, GPair<GADoc, GADict>(fDoc, bookmark)); }, {"Changed bookmark(s)", 0x00800000, -1}},
        {[&] { Send(728, fDoc); }, {"Article thread has been added", 0x01000000, -1}},
        {[&] { Send(729, fDoc); }, {"Article thread has been removed", 0x01000000, -1}},
        {[&] { Send(730, GPair<GADoc, GADict>(fDoc, bookmark)); }, {"Changed article thread(s)", 0x01000000, -1}},
        {[&] { Send(731, fDoc); }, {"Thumbnails have changed", 0x00400000, -1}},
        {[&] { Send(732, fDoc); }, {"Page labels have changed", 0x02000000, -1}},
        {[&] { Send(733, GPair<GADoc, GAObject>(fDoc, bookmark)); }, {"Changed name tree", 0x02000000, -1}},
        {[&] { Send(736, GPair<GADoc, GAObject>(fDoc, bookmark)); }, {"Changed num tree", 0x02000000, -1}},
    };
    for (const auto& c : cases) {
        // The count before sending is also the index of the record that the signal should add.
        const int32_t before = log.GetRecordCount();
        // Cleared for each row, so the comparison below sees this row's report alone.
        fWorkflow->reported.clear();
        c.send();
        // Stops the test here instead of carrying on, because At would otherwise read a record
        // that doesn't exist.
        ASSERT_EQ(log.GetRecordCount(), before + 1) << c.expected.text;
        const Logged got = At(log, before);
        EXPECT_EQ(got.text, c.expected.text);
        EXPECT_EQ(got.mask, c.expected.mask) << c.expected.text;
        EXPECT_EQ(got.page, c.expected.page) << c.expected.text;
        // Exactly one report is allowed, and it must carry the same mask as the stored record.
        EXPECT_EQ(fWorkflow->reported, std::vector<uint32_t>{c.expected.mask}) << c.expected.text;
    }
    // Another document's changes, and everything after Stop, are not logged.
    GADoc other;
    other.Open();
    // Marked as modified so that its silence can only come from being a different document, not
    // from the rule about unmodified ones.
    other.SetModified(true);
    const int32_t count = log.GetRecordCount();
    Send(737, GPair<GADoc, int32_t>(other, 0));
    Send(721, other);
    logger.Stop();
    Send(721, fDoc);
    EXPECT_EQ(log.GetRecordCount(), count);
    other.Close();
}

// Counts through the run rule: two equal signals give 1 record, the 725 signal adds the second and
// ends the run, and the next 711 adds the third.
TEST_F(GcwEditLoggerTest, AnnotationChangesInARowLogOnceAndNeedAPage) {
    gcwtest::TestHost host(fDoc);
    GcwEditLog log;
    GcwEditLogger logger(&host, log);
    logger.Start();
    const GADict annot = Annotation("Text", true);
    Send(711, GPair<GADoc, GADict>(fDoc, annot));
    Send(711, GPair<GADoc, GADict>(fDoc, annot));
    EXPECT_EQ(log.GetRecordCount(), 1);
    Send(725, GPair<GADoc, GADict>(fDoc, GADict(fDoc, kGAIndirect)));
    Send(711, GPair<GADoc, GADict>(fDoc, annot));
    ASSERT_EQ(log.GetRecordCount(), 3);
    EXPECT_EQ(At(log, 2).text, "Changed annotation(s)");
    // Without "P" nothing is logged, and the run of changes is not broken.
    Send(725, GPair<GADoc, GADict>(fDoc, GADict(fDoc, kGAIndirect)));
    // The 725 signal just before has ended the run, so a missing fifth record is due to the absent
    // "P" and not to the run rule.
    Send(711, GPair<GADoc, GADict>(fDoc, Annotation("Text", false)));
    EXPECT_EQ(log.GetRecordCount(), 4);
}

// The record itself is logged in each row; only its categories depend on subtype, flags and
// rectangle. Flags of 6 contain 4 as well, yet the categories return, so having the 4 among the
// flags is not enough.
TEST_F(GcwEditLoggerTest, AnInvisiblePrintWidgetReportsNoCategory) {
    gcwtest::TestHost host(fDoc);
    GcwEditLog log;
    GcwEditLogger logger(&host, log);
    logger.Start();
    const struct {
        const char* subtype;
        double flags;
        double corner;
        uint32_t mask;
    } cases[] = {{"Widget", 4, 0, 0},          {"Widget", 4, -10, 0},     {"Widget", 4, 0.000001, 0},
                 {"Widget", 4, 1, 0x00000C00}, {"Widget", 6, 0, 0x00000C00}, {"Square", 4, 0, 0x00000C00}};
    for (const auto& c : cases) {
        // No "P" is given, and the addition is still logged with its page: unlike a changed
        // annotation, the message brings the page index itself.
        GADict annot = Annotation(c.subtype, false);
        annot.Put(GName("F"), GANumber(fDoc, c.flags, kGADirect));
        GAArray rect(fDoc, kGADirect);
        // All four numbers are equal, so the rectangle has no width or height in any row. What
        // separates the rows is the value: -10 and 0.000001 pass for invisible, 1 does not.
        for (int i = 0; i < 4; ++i) rect.Append(GANumber(fDoc, c.corner, kGADirect));
        annot.Put(GName("Rect"), rect);
        fWorkflow->reported.clear();
        Send(740, GAPageAddAnnotMessage(annot, 0));
        const Logged got = At(log, log.GetRecordCount() - 1);
        EXPECT_EQ(got.text, "Annotation was added");
        EXPECT_EQ(got.page, 0);
        EXPECT_EQ(got.mask, c.mask) << c.subtype << c.flags << " " << c.corner;
    }
}

TEST_F(GcwEditLoggerTest, PageChangesOfAnUnchangedDocumentAreNoEdits) {
    gcwtest::TestHost host(fDoc);
    GcwEditLog log;
    GcwEditLogger logger(&host, log);
    logger.Stop();  // never started: nothing
    logger.Start();
    // Cleared after Start, which shows that the logger consults the flag when a signal arrives
    // rather than when it starts.
    fDoc.SetModified(false);
    Send(737, GPair<GADoc, int32_t>(fDoc, 0));
    // Kind 8 is logged for a modified document, so the flag alone accounts for the missing record.
    Send(722, GADocDidChangePagesMessage(fDoc, 0, 0, 0, 8));
    EXPECT_EQ(log.GetRecordCount(), 0);
    // Unknown change kinds have no category.
    fDoc.SetModified(true);
    // The change is still recorded with its text; just the mask is 0.
    Send(722, GADocDidChangePagesMessage(fDoc, 0, 0, 0, 40));
    ASSERT_EQ(log.GetRecordCount(), 1);
    EXPECT_EQ(At(log, 0).mask, 0u);
}

TEST_F(GcwEditLoggerTest, SuspendedRecordsReportAtTheLastResumeAndCertificateEventsNever) {
    gcwtest::TestHost host(fDoc);
    GcwEditLog log;
    GcwEditLogger logger(&host, log);
    logger.Start();
    logger.Suspend();
    // Suspensions nest: two calls here need two Resume calls before anything is reported.
    logger.Suspend();
    // Signals while suspended are dropped.
    Send(721, fDoc);
    EXPECT_EQ(log.GetRecordCount(), 0);
    GcwEditLogRecord boxes(1201027);
    boxes.SetCategory(0x20);
    // Unlike a signal, a record added directly is stored at once even during suspension. Only the
    // report of its categories waits.
    const int32_t id = logger.AddRecord(-1, boxes);
    EXPECT_EQ(log.GetRecordCount(), 1);
    EXPECT_TRUE(fWorkflow->reported.empty());
    logger.Resume();
    EXPECT_TRUE(fWorkflow->reported.empty());
    logger.Resume();
    EXPECT_EQ(fWorkflow->reported, std::vector<uint32_t>{0x20});
    logger.Resume();  // at 0: nothing
    EXPECT_EQ(fWorkflow->reported.size(), 1u);

    fWorkflow->reported.clear();
    GcwEditLogRecord event(1201065);
    event.SetCategory(0x4);
    // The category is set and the logger is no longer suspended, so this mark is the one thing
    // that keeps the report back.
    event.SetCertificateEvent(1);
    logger.AddRecord(-1, event);
    EXPECT_TRUE(fWorkflow->reported.empty());
    // Removing reports the record's categories; an unknown id reports 0.
    EXPECT_TRUE(logger.RemoveRecord(-1, id));
    // The call fails but still reaches the workflow, which is why the expected list below ends in
    // 0.
    EXPECT_FALSE(logger.RemoveRecord(-1, 999));
    // The parentheses are required: the macro would otherwise split its arguments at the comma
    // inside the braces.
    EXPECT_EQ(fWorkflow->reported, (std::vector<uint32_t>{0x20, 0}));
}

// The document model's own operations reach the logger of a certified
// document: each one logs what it changed, with its categories.
class GcwEditLoggerOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        // If this fails, SetUp returns before the workflow is installed and the test body is
        // skipped, but TearDown still runs.
        ASSERT_TRUE(GOInitialize());
        fWorkflow = InstallWorkflow();
    }
    void TearDown() override {
        RemoveWorkflow();
        GOTerminate();
        // Puts default hooks back so that nothing registered for this test carries over into the
        // next.
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    ChangeWorkflow* fWorkflow = nullptr;
};

TEST_F(GcwEditLoggerOperationsTest, EachDocumentOperationIsLogged) {
    GODocument document(true);
    document.EnsureCatalog();
    // The pages are inserted before the logger starts, so building the document leaves no records.
    for (int32_t i = 0; i < 3; ++i) document.InsertNewPage(i, GRectBase<double>(0, 0, 200, 200));
    GODocument source(true);
    source.EnsureCatalog();
    source.InsertNewPage(0, GRectBase<double>(0, 0, 90, 90));
    // Gives the source an annotation for the import row to bring over.
    source.GetPage(0)->AddAnnotation(new GOAnnotText(source.GetGADoc(), GRectBase<double>(1, 1, 9, 9)));
    const GADoc doc = document.GetGADoc();
    doc.SetModified(true);

    gcwtest::TestHost host(doc);
    GcwEditLog log;
    GcwEditLogger logger(&host, log);
    logger.Start();
    // Fetched once and held, so the box and rotation rows work on this same page object even after
    // earlier rows have moved and replaced pages.
    GSharedObject<GOPage> page = document.GetPage(1);
    const GADict thread(doc, kGAIndirect);
    // The rows run in order on one document, each building on the state left by those before. The
    // expectation is a list because one operation can log several records: setting a page label
    // first changes the number tree and then the labels, while writing to the tree directly logs
    // the first of these alone.
    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<std::pair<std::string, uint32_t>> expected;
    } cases[] = {
        {"page moved", [&] { document.MovePage(2, 0); }, {{"Pages are moved", 4}}},
        {"page replaced", [&] { document.ReplacePage(0, &source, 0); }, {{"Pages were replaced", 4}}},
        {"page box", [&] { page->SetBox(GOPage::kTrimBox, GRectBase<double>(10, 10, 190, 190), true); },
         {{"Pages have changed (deleted, moved or removed)", 0x20}}},
        {"page rotation", [&] { page->SetRotate(180); }, {{"Pages have changed (deleted, moved or removed)", 0x20}}},
        {"annotations imported", [&] { document.ImportAnnotations(&source); }, {{"Annotations are imported", 0xC00}}},
        {"thread added", [&] { document.AddThread(thread); }, {{"Article thread has been added", 0x01000000}}},
        {"page label", [&] { document.SetPageLabel(1, GOPageLabel(GOPageLabel::kDecimal, GString("x"), 1)); },
         {{"Changed num tree", 0x02000000}, {"Page labels have changed", 0x02000000}}},
        {"number tree", [&] { GONumberTree(document.GetPageLabelsTree()).Put(2, GOPageLabel().MakeDict(doc)); },
         {{"Changed num tree", 0x02000000}}},
        {"name tree", [&] { document.GetNameTree(GName("Dests"), true); }, {{"Changed name tree", 0x02000000}}},
    };
    for (const auto& c : cases) {
        const int32_t before = log.GetRecordCount();
        c.change();
        std::vector<std::pair<std::string, uint32_t>> got;
        // Gathers everything logged since `before`, so the comparison catches missing, surplus and
        // misordered records alike.
        for (int32_t i = before; i < log.GetRecordCount(); ++i) {
            // At is static, so it can be used here without an instance of the other fixture.
            const GcwEditLoggerTest::Logged record = GcwEditLoggerTest::At(log, i);
            got.emplace_back(record.text, record.mask);
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // Ends the logging before the host, the log and both documents are destroyed.
    logger.Stop();
}

}  // namespace gcweditloggertest

// The certify change logger over a recording workflow core: which changes
// make one record and which start another, the pages and areas recorded,
// sign-offs and categories, changes without a current page, documents not
// logging their edits, and who owns a record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVChangeLoggerCertify.h"
#include "GOVFixtureSupport.h"
#include "GOVSelectColorBars.h"
#include "GOVSelectRegistrationMarks.h"
#include "GcwEditLogRecord.h"
#include "GcwtCertifyWorkflowCoreImp.h"

namespace {

// Runs the certify change logger against a core that writes down each call it gets, then compares
// that trace and the records handed over with what each test expects. The logger finds the
// document and page through the context scopes a test opens, so those scopes must be open when a
// change is logged. Changes gather in the logger's current record, which reaches the core when
// another action starts or the run ends. The core then owns the records, so tests can still read
// them after the run.
typedef GRectBase<double> Box;

// Logs the edits of every document, or of none, and keeps what it is given.
class GOVRecordingCore : public GcwtCertifyWorkflowCoreImp {
public:
    bool IsLoggingEdits(const GADoc&) override { return logging; }
    void BeginEditLog(const GADoc&) override { events += "B"; }
    void EndEditLog(const GADoc&) override { events += "E"; }
    void AddEditLogRecord(const GADoc&, std::unique_ptr<GcwEditLogRecord> record) override {
        events += "R";
        records.push_back(std::move(record));
    }
    bool logging = true;
    // One letter per call, so a single string comparison checks both the order and the number of
    // calls: "BRE" is a log opened, given one record and closed.
    std::string events;
    std::vector<std::unique_ptr<GcwEditLogRecord>> records;
};

// Compares exactly, without a tolerance: the tests use small whole numbers, which doubles hold
// exactly, and expect them back unchanged.
bool GOVSameBox(const Box& a, const Box& b) {
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

}  // namespace

// Gives each test a fresh three-page document and two visitors of different classes, which stand
// for two different actions. Categories set on a visitor in one test do not reach the next, since
// gtest builds a new fixture each time.
class GOVChangeLoggerCertifyTest : public govfixture::FixtureTest {
protected:
    void SetUp() override {
        govfixture::FixtureTest::SetUp();
        fDocument = Open("logged.pdf", {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] >>",
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] >>",
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] >>"});
    }
    void TearDown() override {
        // The document goes before the base fixture is torn down, the reverse of the order in
        // SetUp.
        fDocument.reset();
        govfixture::FixtureTest::TearDown();
    }
    std::unique_ptr<GODocument> fDocument;
    GOVSelectColorBars fX;
    GOVSelectRegistrationMarks fY;
};

TEST_F(GOVChangeLoggerCertifyTest, ChangesOfOneActionOnOnePageMakeOneRecord) {
    GOVRecordingCore core;
    GOContextScope document(fDocument.get());
    GSharedObject<GOPage> page = fDocument->GetPage(2);
    // The logger gets a plain pointer to the core. Declaring the core first makes it outlive the
    // logger, as locals are destroyed in reverse order.
    GOVChangeLoggerCertify logger(&core);
    logger.BeginRun();
    {
        GOContextScope onPage(page.Get());
        logger.LogBoxChange(&fX, Box(1, 1, 2, 2), Box(3, 3, 4, 4));
        // Equal boxes before and after are recorded once, so this call adds one rectangle, not
        // two.
        logger.LogBoxChange(&fX, Box(5, 5, 6, 6), Box(5, 5, 6, 6));
        // An added object: nothing before it.
        logger.LogBoxChange(&fX, Box(), Box(7, 7, 8, 8));
    }
    logger.EndRun();
    EXPECT_EQ(core.events, "BRE");
    ASSERT_EQ(core.records.size(), 1u);
    const GcwEditLogRecord& record = *core.records[0];
    ASSERT_EQ(record.GetRegions().size(), 1u);
    EXPECT_EQ(record.GetRegions()[0].page, 2);
    // Three calls pass six boxes, but four remain: two from the first call, one from the unchanged
    // pair and one from the addition, whose empty box is left out. They keep the order of the
    // calls.
    const std::vector<Box> expected = {Box(1, 1, 2, 2), Box(3, 3, 4, 4), Box(5, 5, 6, 6), Box(7, 7, 8, 8)};
    ASSERT_EQ(record.GetRegions()[0].rects.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(GOVSameBox(record.GetRegions()[0].rects[i], expected[i])) << i;
    EXPECT_EQ(record.GetCategory(), fX.GetCertifyCategory());
    EXPECT_FALSE(record.IsSignOff());
    GOVisitorCertify::Descriptions descriptions;
    fX.GetLocalizedDescriptions(descriptions);
    EXPECT_EQ(record.GetDescriptions().Count(), descriptions.Count());
    EXPECT_EQ(logger.GetCurrentRecord(), nullptr);
}

TEST_F(GOVChangeLoggerCertifyTest, ARecordHoldsTheCategoriesOfItsActionsOnly) {
    GOVRecordingCore core;
    GOContextScope document(fDocument.get());
    GOVChangeLoggerCertify logger(&core);
    fX.SetCertifyCategory(0x1000u);
    // No BeginRun here: a change alone is enough to start a record, and EndRun still hands it
    // over.
    logger.LogChange(&fX);
    ASSERT_NE(logger.GetCurrentRecord(), nullptr);
    EXPECT_EQ(logger.GetCurrentRecord()->GetCategory(), 0x1000u);
    fX.SetCertifyCategory(0x20u);
    logger.LogChange(&fX);
    // The second change joins the same record although the category differs, and the bits add up:
    // 0x1000 with 0x20 gives 0x1020.
    EXPECT_EQ(logger.GetCurrentRecord()->GetCategory(), 0x1020u);
    logger.EndRun();
    // The record keeps its descriptions in the visitor's languages.
    ASSERT_EQ(core.records.size(), 1u);
    GOVisitorCertify::Descriptions descriptions;
    fX.GetLocalizedDescriptions(descriptions);
    const GcwEditLogRecord::Descriptions& kept = core.records[0]->GetDescriptions();
    ASSERT_EQ(kept.Count(), descriptions.Count());
    for (int32_t i = 0; i < kept.Count(); ++i) {
        EXPECT_TRUE(kept[i].GetLanguage() == descriptions[i].first);
        EXPECT_TRUE(kept[i].GetText() == descriptions[i].second);
    }
}

TEST_F(GOVChangeLoggerCertifyTest, AnotherActionStartsAnotherRecord) {
    GOVRecordingCore core;
    GOContextScope document(fDocument.get());
    GSharedObject<GOPage> first = fDocument->GetPage(0), second = fDocument->GetPage(1);
    GOVChangeLoggerCertify logger(&core);
    logger.BeginRun();
    {
        GOContextScope onPage(first.Get());
        logger.LogChange(&fX);
        logger.LogChange(&fY);
    }
    {
        GOContextScope onPage(second.Get());
        // fX comes back after fY, so it starts a third record instead of rejoining its first. The
        // next change is by the same action on the same page and joins it, without a second
        // region.
        logger.LogChange(&fX);
        logger.LogChange(&fX);
    }
    logger.EndRun();
    EXPECT_EQ(core.events, "BRRRE");
    ASSERT_EQ(core.records.size(), 3u);
    EXPECT_EQ(core.records[0]->GetRegions()[0].page, 0);
    EXPECT_EQ(core.records[2]->GetRegions().size(), 1u);
    EXPECT_EQ(core.records[2]->GetRegions()[0].page, 1);
    // LogChange carries no boxes, so the region names the page but holds no rectangles.
    EXPECT_TRUE(core.records[2]->GetRegions()[0].rects.empty());
}

TEST_F(GOVChangeLoggerCertifyTest, ChangesWithoutACurrentPageAndSignOffs) {
    GOVRecordingCore core;
    GOContextScope document(fDocument.get());
    GOVChangeLoggerCertify logger(&core);
    logger.LogChange(&fX);
    ASSERT_NE(logger.GetCurrentRecord(), nullptr);
    EXPECT_TRUE(logger.GetCurrentRecord()->GetRegions().empty());
    logger.LogBoxChange(&fX, Box(), Box(1, 1, 2, 2));
    ASSERT_EQ(logger.GetCurrentRecord()->GetRegions().size(), 1u);
    // With boxes but no current page, a region is still made, with -1 as its page. The plain
    // change before it had neither, and left the regions empty.
    EXPECT_EQ(logger.GetCurrentRecord()->GetRegions()[0].page, -1);
    // A sign-off that starts a record marks it; one that joins a record
    // leaves it as it was.
    logger.LogSignOff(&fY);
    EXPECT_TRUE(logger.GetCurrentRecord()->IsSignOff());
    logger.LogSignOff(&fX);
    // This plain change joins the record that fX's sign-off started and must not clear its mark.
    logger.LogChange(&fX);
    EXPECT_TRUE(logger.GetCurrentRecord()->IsSignOff());
    logger.EndRun();
    // One record for fX's first two changes, one for fY's sign-off, and one for fX's sign-off with
    // the change that joined it.
    ASSERT_EQ(core.records.size(), 3u);
    EXPECT_FALSE(core.records[0]->IsSignOff());
}

TEST_F(GOVChangeLoggerCertifyTest, NothingForADocumentNotLoggingEdits) {
    GOVRecordingCore core;
    core.logging = false;
    GOContextScope document(fDocument.get());
    GSharedObject<GOPage> page = fDocument->GetPage(0);
    GOContextScope onPage(page.Get());
    GOVChangeLoggerCertify logger(&core);
    logger.BeginRun();
    logger.LogChange(&fX);
    logger.LogBoxChange(&fX, Box(), Box(1, 1, 2, 2));
    logger.LogSignOff(&fX);
    logger.EndRun();
    EXPECT_EQ(logger.GetCurrentRecord(), nullptr);
    // Not even the opening and closing calls reach the core when the document is not logging.
    EXPECT_EQ(core.events, "");
    // The core logs no edits of a document that is not certified, and takes
    // what it is handed all the same.
    GcwtCertifyWorkflowCoreImp plain;
    EXPECT_FALSE(plain.IsLoggingEdits(fDocument->GetGADoc()));
    plain.BeginEditLog(fDocument->GetGADoc());
    EXPECT_TRUE(plain.IsEditLogOpen());
    plain.AddEditLogRecord(fDocument->GetGADoc(), std::unique_ptr<GcwEditLogRecord>(
                                                       new GcwEditLogRecord(GcwEditLogRecord::Descriptions())));
    plain.EndEditLog(fDocument->GetGADoc());
    EXPECT_FALSE(plain.IsEditLogOpen());
}

TEST_F(GOVChangeLoggerCertifyTest, ARecordNotHandedOnIsDestroyedWithTheLogger) {
    GOVRecordingCore core;
    GOContextScope document(fDocument.get());
    try {
        // The logger lives inside the try block, so the exception destroys it before the checks
        // below, while the core outside survives.
        GOVChangeLoggerCertify logger(&core);
        logger.BeginRun();
        logger.LogChange(&fX);
        throw std::runtime_error("the run ends early");
    } catch (const std::runtime_error&) {
    }
    // Without EndRun the pending record is not handed over and the log is not closed: destroying
    // the logger makes no calls to the core.
    EXPECT_EQ(core.events, "B");
    EXPECT_TRUE(core.records.empty());
}

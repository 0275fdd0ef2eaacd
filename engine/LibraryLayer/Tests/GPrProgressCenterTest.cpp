// The library's progress centre: page reports in the stages of a run, the
// cancel kept for the run's next check, and the library's own pointer to its
// centre.
#include "GPrProgressCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GException.h"
#include "GODocument.h"
#include "GOContextScope.h"
#include "GOVActor.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GPrProgressor.h"
#include "GProgressCenter.h"
#include "GProgressor.h"
#include "LibraryTestSupport.h"
#include "OvTestSupport.h"

namespace {

// One ReportPage call without its fraction. The equality lets a test compare a whole report at
// once, and the stream operator below lets gtest print it on a mismatch.
struct PageReport {
    int32_t page;
    int32_t pageCount;
    int32_t stage;
    bool operator==(const PageReport& o) const {
        return page == o.page && pageCount == o.pageCount && stage == o.stage;
    }
};

std::ostream& operator<<(std::ostream& os, const PageReport& r) {
    return os << r.page << " of " << r.pageCount << " in stage " << r.stage;
}

// Keeps what it is told in a list of the test's and asks to cancel on the
// calls listed.
class GPrProgressCenterTestProgressor : public GPrProgressor {
public:
    // Both lists belong to the test and are held by reference or pointer, so they can still be
    // read when the centre has destroyed the progressor. They must outlive it; fractions may be
    // null.
    GPrProgressCenterTestProgressor(std::vector<PageReport>& reports, std::vector<double>* fractions = nullptr)
        : fReports(reports), fFractions(fractions) {}
    bool ReportPage(double fractionDone, int32_t page, int32_t pageCount, int32_t stage) override {
        fReports.push_back(PageReport{page, pageCount, stage});
        if (fFractions) fFractions->push_back(fractionDone);
        // The report is stored before this comparison, so calls count from 1: cancelOn = {1}
        // cancels on the first. The count is the list's size, and clearing the list starts it
        // again.
        for (size_t call : cancelOn)
            if (call == fReports.size()) return true;
        return false;
    }
    std::vector<size_t> cancelOn;

private:
    std::vector<PageReport>& fReports;
    std::vector<double>* fFractions;
};

class GPrProgressCenterTest : public libtest::LayersTest {
protected:
    // The current centre is shared by the whole process and may hold a progressor that writes into
    // this fixture's list, so it is dropped before the fixture goes.
    void TearDown() override {
        GProgressCenter::SetDefault(nullptr);
        LayersTest::TearDown();
    }
    std::vector<PageReport> reports;
};

// The progressor asks for a cancel on its first report. The request is held in the centre through
// a second step, CheckAbort turns it into one GAbortException and clears it, and the next check
// passes.
TEST_F(GPrProgressCenterTest, ACancelWaitsForTheNextCheckAndIsThrownOnce) {
    GPrProgressCenter center;
    auto* progressor = new GPrProgressCenterTestProgressor(reports);
    progressor->cancelOn = {1};
    center.SetPageProgressor(progressor);
    EXPECT_EQ(center.GetPageProgressor(), progressor);
    center.BeginStep(0.5);
    center.EndStep();
    EXPECT_TRUE(center.IsCancelRequested());
    // A later report that does not ask again keeps the request, and steps
    // begun meanwhile go on: only the run's check stops it.
    center.BeginStep(0.5);
    center.EndStep();
    EXPECT_TRUE(center.IsCancelRequested());
    // Two steps were begun and ended, and each gave one report.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_THROW(center.CheckAbort(), GAbortException);
    EXPECT_FALSE(center.IsCancelRequested());
    EXPECT_NO_THROW(center.CheckAbort());
}

TEST_F(GPrProgressCenterTest, WithoutAPageProgressorEndStepOnlyAdvances) {
    GPrProgressCenter center;
    // A page progressor replaced by a plain one is gone, and the plain one
    // is told nothing.
    center.SetPageProgressor(new GPrProgressCenterTestProgressor(reports));
    GProgressor* plain = new GProgressor();
    // The range would allow positions to be set, so the -1 read at the end shows that the centre
    // did not touch this progressor.
    plain->SetRange(100);
    center.SetProgressor(plain);
    EXPECT_EQ(center.GetPageProgressor(), nullptr);
    center.BeginStep(0.5);
    center.BeginStep(0.5);
    center.EndStep();
    // The inner step covers half of the outer half: 0.5 * 0.5 = 0.25 once it has ended.
    EXPECT_DOUBLE_EQ(center.GetProgress(), 0.25);
    center.EndStep();
    EXPECT_EQ(plain->GetPosition(), -1);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(center.IsCancelRequested());
    EXPECT_NO_THROW(center.CheckAbort());
}

// Stages -2 and -3 are reported by whether a document is in scope: -2 with one, -1 without. The
// other stages listed go out unchanged, and page and page count are 0 throughout.
TEST_F(GPrProgressCenterTest, StagesWithoutAPage) {
    GODocument document;
    struct Case {
        int32_t stage;
        bool withDocument;
        PageReport expected;
    } cases[] = {
        {-3, false, {0, 0, -1}}, {-2, false, {0, 0, -1}}, {-3, true, {0, 0, -2}}, {-2, true, {0, 0, -2}},
        {-4, true, {0, 0, -4}},  {-1, true, {0, 0, -1}},  {-6, true, {0, 0, -6}}, {-7, false, {0, 0, -7}},
        {-9, true, {0, 0, -9}},
    };
    for (const Case& c : cases) {
        reports.clear();
        GPrProgressCenter center;
        center.SetPageProgressor(new GPrProgressCenterTestProgressor(reports));
        center.SetStage(c.stage);
        // Declared after the centre, so the document's scope ends before the centre is destroyed
        // at the end of the round.
        std::unique_ptr<GOContextScope> scope;
        if (c.withDocument) scope.reset(new GOContextScope(&document));
        center.BeginStep(1.0);
        center.EndStep();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], c.expected) << "stage " << c.stage << (c.withDocument ? " with" : " without")
                                          << " a document";
        // Only the reported stage is translated; the centre still answers with the one that was
        // set.
        EXPECT_EQ(center.GetStage(), c.stage);
    }
}

// The run's page walk reports every page, counted from 1, with the
// document's page count (55 pages, as pdfinfo counts them); whatever ends
// between the pages is reported in stage -2.
TEST_F(GPrProgressCenterTest, APageWalkReportsEveryPageOfACorpusFile) {
    const std::string dir = ovtest::CorpusDir();
    if (dir.empty()) GTEST_SKIP() << "no corpus";
    GODocument document(GPathName((dir + "/pdkids.pdf").c_str()));
    // Creating the centre this way also makes it the current one, which is how the actor's run
    // reaches it without being handed a pointer.
    GPrProgressCenter* center = GPrProgressCenter::CreateProgressCenter();
    std::vector<double> fractions;
    center->SetPageProgressor(new GPrProgressCenterTestProgressor(reports, &fractions));
    center->SetStage(GPrProgressCenter::kStagePages);
    GOVDefaultActor actor;
    GOVTable empty;
    actor.Run(&document, empty, GOVScope(GOVScope::kEveryPage));

    std::vector<int32_t> pages;
    for (const PageReport& report : reports) {
        if (report.stage == GPrProgressCenter::kStagePages) {
            EXPECT_EQ(report.pageCount, 55) << "page " << report.page;
            // Several reports in a row for one page count as one visit. Coming back to an earlier
            // page would add another entry and break the comparison with 1 to 55.
            if (pages.empty() || pages.back() != report.page) pages.push_back(report.page);
        } else {
            EXPECT_EQ(report, (PageReport{0, 0, GPrProgressCenter::kStageNoPage}));
        }
    }
    std::vector<int32_t> expected;
    for (int32_t i = 1; i <= 55; ++i) expected.push_back(i);
    EXPECT_EQ(pages, expected);
    // The fraction may stand still between reports but must not fall, and it has to end at exactly
    // the whole.
    for (size_t i = 1; i < fractions.size(); ++i) EXPECT_GE(fractions[i], fractions[i - 1]) << i;
    ASSERT_FALSE(fractions.empty());
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
}

TEST_F(GPrProgressCenterTest, ResetMakesTheCentreIdleAndDropsACancel) {
    GPrProgressCenter center;
    EXPECT_EQ(center.GetStage(), GPrProgressCenter::kStageIdle);
    EXPECT_FALSE(center.IsCancelRequested());
    auto* progressor = new GPrProgressCenterTestProgressor(reports);
    progressor->cancelOn = {1};
    center.SetPageProgressor(progressor);
    center.SetStage(GPrProgressCenter::kStageWritingReport);
    center.BeginStep(1.0);
    center.EndStep();
    ASSERT_TRUE(center.IsCancelRequested());
    // Reset drops the pending cancel without throwing, so the CheckAbort below passes. The page
    // progressor stays installed and need not be set again for the next run.
    center.ResetProgressor();
    EXPECT_EQ(center.GetStage(), -4);
    EXPECT_FALSE(center.IsCancelRequested());
    EXPECT_NO_THROW(center.CheckAbort());
    EXPECT_EQ(center.GetPageProgressor(), progressor);
}

// Installing another current centre destroys the library's: its pointer to
// it goes with it.
TEST_F(GPrProgressCenterTest, TheLibrarysCentreIsTheCurrentOneOrNone) {
    // Holds only if no earlier test left a centre behind, which TearDown sees to.
    EXPECT_EQ(GPrProgressCenter::GetProgressCenter(), nullptr);
    GPrProgressCenter* first = GPrProgressCenter::CreateProgressCenter();
    EXPECT_EQ(GProgressCenter::GetDefault(), first);
    EXPECT_EQ(GPrProgressCenter::GetProgressCenter(), first);
    GPrProgressCenter* second = GPrProgressCenter::CreateProgressCenter();
    EXPECT_EQ(GProgressCenter::GetDefault(), second);
    EXPECT_EQ(GPrProgressCenter::GetProgressCenter(), second);
    GProgressCenter::SetDefault(nullptr);
    EXPECT_EQ(GPrProgressCenter::GetProgressCenter(), nullptr);
    GPrProgressCenter::CreateProgressCenter();
    // The new centre has the library's type but was not made by CreateProgressCenter, so the
    // library's pointer does not adopt it and is null once the old centre is destroyed.
    GProgressCenter::SetDefault(new GPrProgressCenter());
    EXPECT_EQ(GPrProgressCenter::GetProgressCenter(), nullptr);
}

}  // namespace

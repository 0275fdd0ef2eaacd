// Nested phases carry their progress out to the root, reports are throttled,
// and the status text joins the phase texts.
#include <gtest/gtest.h>

#include <cstring>

#include "StatusReporting.h"

using KvelSys::StatusReporting;

namespace {

// Counts the two callbacks. Tests mostly compare against a count taken earlier, since starting a
// phase may call them as well.
class CountingReporting : public StatusReporting {
public:
    int reports = 0;
    int changes = 0;

protected:
    void ReportProgress() override { ++reports; }
    void StatusChanged() override { ++changes; }
};

// Cancels from inside the callback, as a user's cancel would, but only once the test has set the
// flag.
class CancellingReporting : public StatusReporting {
public:
    bool cancel = false;

protected:
    void StatusChanged() override {
        if (cancel) throw Cancel();
    }
};

}  // namespace

TEST(StatusReportingTest, RootValueAndThrottledReports) {
    CountingReporting status;
    status.SetReportInterval(0xFFFFFFFFu);  // only progress can make a report due
    status.Start(10);
    // The baseline for the counts below, whatever Start itself reported.
    const int afterStart = status.reports;
    status.SetValue(3);
    EXPECT_FLOAT_EQ(status.GetRoot().value, 3.0f);
    EXPECT_EQ(status.reports, afterStart + 1);
    // 0.04 of 10 is below the 0.5 % step: no report.
    status.SetValue(3.04f);
    EXPECT_EQ(status.reports, afterStart + 1);
    // The step is measured from the last reported value, not the last one set: 3.06 is 0.06 past
    // 3, over the step of 0.05, though only 0.02 past 3.04.
    status.SetValue(3.06f);
    EXPECT_EQ(status.reports, afterStart + 2);
    // Once the interval has run out, every change reports.
    status.SetReportInterval(0);
    status.SetValue(3.061f);
    EXPECT_EQ(status.reports, afterStart + 3);
}

TEST(StatusReportingTest, ChildPhaseFillsItsSlice) {
    StatusReporting status;
    status.Start(4);
    // The child covers the root's range from 1 to 2. Its 5 of 10 is half of that range, so the
    // root shows 1 + 0.5 * 1 = 1.5.
    status.PushPhase(1, 2);
    status.Start(10);
    status.SetValue(5);
    EXPECT_FLOAT_EQ(status.GetRoot().value, 1.5f);
    // Popping counts the child as finished: the root moves to the end of the slice, 2, although
    // the child stood at half.
    status.PopPhase();
    EXPECT_FLOAT_EQ(status.GetRoot().value, 2.0f);
    EXPECT_FALSE(status.HasSubPhases());
}

TEST(StatusReportingTest, SliceAndValuesAreClamped) {
    StatusReporting status;
    status.Start(10);
    status.SetValue(1);
    // The end lies before the start and is raised to it, leaving an empty slice from 5 to 5.
    status.PushPhase(5, 3);
    EXPECT_FLOAT_EQ(status.GetPhase(0).rangeStart, 5.0f);
    EXPECT_FLOAT_EQ(status.GetPhase(0).rangeEnd, 5.0f);
    status.PopPhase();
    // Values are held between 0 and the phase's maximum: -1 becomes 0 and, below, 20 becomes 10.
    status.SetValue(-1);
    EXPECT_FLOAT_EQ(status.Current().value, 0.0f);
    status.SetValue(20);
    EXPECT_FLOAT_EQ(status.Current().value, 10.0f);
    // Popping the root changes nothing.
    status.PopPhase();
    EXPECT_EQ(status.GetDepth(), 1u);
    EXPECT_FLOAT_EQ(status.Current().value, 10.0f);
}

TEST(StatusReportingTest, StatusTextJoinsNonEmptyTexts) {
    StatusReporting status;
    status.SetPhaseText(u"Saving");
    status.PushPhase(0, 1);
    // The middle phase has an empty text and is left out together with its separator, so only one
    // colon appears.
    status.SetPhaseText(u"");
    status.PushPhase(0, 1);
    status.SetPhaseText(u"Page 3");
    EXPECT_TRUE(status.GetStatusText() == u"Saving: Page 3");
}

// A popped phase's text leaves the status text, also when the pop finishes it.
TEST(StatusReportingTest, PoppedTextLeavesTheStatusText) {
    CountingReporting status;
    status.SetPhaseText(u"Saving");
    status.PushPhase(0, 1);
    status.Start(3);
    status.SetPhaseText(u"Page 3");
    EXPECT_TRUE(status.GetStatusText() == u"Saving: Page 3");
    const int changes = status.changes;
    status.PopPhase();
    EXPECT_TRUE(status.GetStatusText() == u"Saving");
    // The text got shorter, so the pop must also announce a change, or a display would go on
    // showing "Page 3".
    EXPECT_GT(status.changes, changes);
    {
        // The phase pushed in this block has no pop of its own; the scope's destructor removes it
        // at the closing brace.
        KvelSys::StatusPhaseScope scope(&status);
        status.PushPhase(0, 1);
        status.Start(1);
        status.SetPhaseText(u"Page 4");
        EXPECT_TRUE(status.GetStatusText() == u"Saving: Page 4");
    }
    EXPECT_TRUE(status.GetStatusText() == u"Saving");
}

TEST(StatusReportingTest, ScopePopsOnException) {
    StatusReporting status;
    status.Start(10);
    try {
        KvelSys::StatusPhaseScope scope(&status);
        status.PushPhase(2, 4);
        status.Start(1);
        status.PushPhase(0, 1);
        // Two phases are open at this point. Unwinding destroys the scope, which pops both and
        // leaves the root alone.
        throw StatusReporting::Cancel();
    } catch (const StatusReporting::Cancel&) {
    }
    EXPECT_EQ(status.GetDepth(), 1u);
    // The slice from 2 to 4 is filled even though the work was cut short, because popping always
    // completes it.
    EXPECT_FLOAT_EQ(status.GetRoot().value, 4.0f);
}

TEST(StatusReportingTest, CancelPassesThroughAndClearsTheFlags) {
    EXPECT_STREQ(StatusReporting::Cancel().what(), "StatusReporting Cancel exception");
    CancellingReporting status;
    status.cancel = true;
    // Start announces the change, the callback throws, and the exception reaches the caller; the
    // running flag must be down again by then.
    EXPECT_THROW(status.Start(5), StatusReporting::Cancel);
    EXPECT_FALSE(status.IsRunning());
}

TEST(StatusReportingTest, TickingAndReset) {
    CountingReporting status;
    EXPECT_FALSE(status.IsIndeterminate());
    status.Start(10);
    status.PushPhase(0, 5);
    status.Start(2);
    // A tick says that work goes on without saying how far it is, so the phase becomes
    // indeterminate until the next SetValue.
    status.Tick();
    EXPECT_TRUE(status.IsIndeterminate());
    status.SetValue(1);
    EXPECT_FALSE(status.IsIndeterminate());
    EXPECT_TRUE(status.HasSubPhases());
    const int changes = status.changes;
    // Reset drops the child and stops the root with a single announcement, and the maximum returns
    // from 10 to 1.
    status.Reset();
    EXPECT_EQ(status.changes, changes + 1);
    EXPECT_FALSE(status.HasSubPhases());
    EXPECT_FALSE(status.IsRunning());
    EXPECT_FLOAT_EQ(status.Current().maximum, 1.0f);
}

TEST(StatusReportingTest, BusyFlagIsAnnouncedOnceAndClearedWithItsPhase) {
    CountingReporting status;
    status.PushPhase(0.0f, 1.0f);
    status.SetBusy(true);
    status.SetBusy(true);
    EXPECT_TRUE(status.Current().busy);
    // One change in all: the push announced nothing, and neither did setting the flag a second
    // time.
    EXPECT_EQ(status.changes, 1);
    // The flag belongs to the popped phase, so it goes with it, and that is the second change.
    status.PopPhase();
    EXPECT_FALSE(status.Current().busy);
    EXPECT_EQ(status.changes, 2);
}

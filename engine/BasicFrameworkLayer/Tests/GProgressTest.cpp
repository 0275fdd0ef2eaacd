#include "GDefaultProgressCenter.h"
#include "GException.h"
#include "GProgressCenter.h"
#include "GProgressStep.h"
#include "GProgressor.h"
#include "GString.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <thread>
#include <vector>

namespace {

// The default center with the hook a display-driven subclass uses to pass on
// the user's cancel.
class CancellableCenter : public GDefaultProgressCenter {
public:
    using GDefaultProgressCenter::RequestAbort;
};

// Records every notification it gets.
class RecordingProgressor : public GProgressor {
public:
    explicit RecordingProgressor(bool* destroyed = nullptr) : fDestroyed(destroyed) {}
    ~RecordingProgressor() override {
        if (fDestroyed) *fDestroyed = true;
    }
    void OnPositionChanged() override { positions.push_back(GetPosition()); }
    void OnRangeChanged() override { ++rangeChanges; }
    void OnTextChanged() override { ++textChanges; }

    std::vector<int32_t> positions;
    int32_t rangeChanges = 0;
    int32_t textChanges = 0;

private:
    bool* fDestroyed;
};

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        center = new CancellableCenter();
        GProgressCenter::SetDefault(center);
    }
    void TearDown() override { GProgressCenter::SetDefault(nullptr); }

    RecordingProgressor* AttachProgressor(int32_t range) {
        auto* progressor = new RecordingProgressor();
        progressor->SetRange(range);
        center->SetProgressor(progressor);
        return progressor;
    }

    CancellableCenter* center = nullptr;
};

TEST_F(ProgressTest, WithoutOpenStepsTheProgressIsComplete) {
    EXPECT_EQ(center->GetProgress(), 1.0);
    center->BeginStep(1.0);
    EXPECT_EQ(center->GetProgress(), 0.0);
    center->EndStep();
    EXPECT_EQ(center->GetProgress(), 1.0);
}

// A thread finds its steps again quickly, but never those of a center that
// is gone, even one made again in the same place, nor a stack it has given
// back and another center's thread has taken.
TEST_F(ProgressTest, StepsBelongToTheirCenterAlone) {
    for (int32_t round = 0; round < 3; ++round) {
        auto* other = new GDefaultProgressCenter();
        other->BeginStep(0.5);
        other->BeginStep(1.0);
        EXPECT_EQ(other->GetProgress(), 0.0);
        other->EndStep();
        EXPECT_EQ(other->GetProgress(), 0.5);
        // Left with a step open.
        delete other;
        auto* again = new GDefaultProgressCenter();
        EXPECT_EQ(again->GetProgress(), 1.0);
        again->BeginStep(1.0);
        EXPECT_EQ(again->GetProgress(), 0.0);
        again->EndStep();
        EXPECT_EQ(again->GetProgress(), 1.0);
        delete again;
    }
    // The stack given back at the end of a step goes to another thread; this
    // thread's next step has a stack of its own.
    center->BeginStep(1.0);
    center->EndStep();
    std::thread([&] {
        center->BeginStep(0.5);
        center->BeginStep(1.0);
        center->EndStep();
    }).join();
    EXPECT_EQ(center->GetProgress(), 1.0);
    center->BeginStep(1.0);
    EXPECT_EQ(center->GetProgress(), 0.0);
    center->EndStep();
}

// BeginStep(1); BeginStep(0.5); EndStep gives 0.5; BeginStep(0.25);
// BeginStep(1); EndStep gives 0.75: the inner step completed its quarter of
// the outer step, which had half done.
TEST_F(ProgressTest, NestedStepsGiveTheDocumentedFigures) {
    RecordingProgressor* progressor = AttachProgressor(100);
    center->BeginStep(1.0);
    center->BeginStep(0.5);
    EXPECT_EQ(center->GetProgress(), 0.0);
    center->EndStep();
    EXPECT_EQ(center->GetProgress(), 0.5);
    center->BeginStep(0.25);
    EXPECT_EQ(center->GetProgress(), 0.5);
    center->BeginStep(1.0);
    EXPECT_EQ(center->GetProgress(), 0.5);
    center->EndStep();
    EXPECT_EQ(center->GetProgress(), 0.75);
    center->EndStep();
    EXPECT_EQ(center->GetProgress(), 0.75);
    center->EndStep();
    EXPECT_EQ(center->GetProgress(), 1.0);
    // One position per change, each the fraction of the range 100.
    EXPECT_EQ(progressor->positions, std::vector<int32_t>({50, 75, 100}));
}

TEST_F(ProgressTest, ScopeObjectsStepTheCurrentCenter) {
    {
        GProgressStep whole(1.0);
        { GProgressStep half(0.5); }
        EXPECT_EQ(center->GetProgress(), 0.5);
        {
            GProgressStep quarter(0.25);
            { GProgressStep all(1.0); }
            EXPECT_EQ(center->GetProgress(), 0.75);
        }
    }
    EXPECT_EQ(center->GetProgress(), 1.0);
}

// w0 × (d0 + w1 × (d1 + w2 × d2)) with the done shares made by closed children.
TEST_F(ProgressTest, TheFractionFoldsEveryOpenLevel) {
    center->BeginStep(0.5);   // w0
    center->BeginStep(0.25);  // d0 = 0.25
    center->EndStep();
    center->BeginStep(0.5);   // w1
    center->BeginStep(0.5);   // d1 = 0.5
    center->EndStep();
    center->BeginStep(0.25);  // w2
    center->BeginStep(0.75);  // d2 = 0.75
    center->EndStep();
    EXPECT_EQ(center->GetProgress(), 0.5 * (0.25 + 0.5 * (0.5 + 0.25 * 0.75)));
    for (int i = 0; i < 3; ++i) center->EndStep();
}

struct ChildCase {
    std::vector<double> weights;
    std::vector<double> after;  // progress after each child ends
};

class ChildWeights : public ProgressTest, public ::testing::WithParamInterface<ChildCase> {};

TEST_P(ChildWeights, TheParentAdvancesByEachChildAndStopsAtOne) {
    const ChildCase& c = GetParam();
    center->BeginStep(1.0);
    for (size_t i = 0; i < c.weights.size(); ++i) {
        center->BeginStep(c.weights[i]);
        center->EndStep();
        EXPECT_EQ(center->GetProgress(), c.after[i]) << "child " << i;
    }
    center->EndStep();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChildWeights,
    ::testing::Values(ChildCase{{0.5, 0.5}, {0.5, 1.0}},                        // two halves
                      ChildCase{{0.25, 0.25, 0.25, 0.25}, {0.25, 0.5, 0.75, 1.0}},
                      ChildCase{{0.75, 0.75}, {0.75, 1.0}},                     // over 1: clamped
                      ChildCase{{2.0, 0.5}, {1.0, 1.0}},
                      ChildCase{{0.0, 0.5, 0.0, 0.5}, {0.0, 0.5, 0.5, 1.0}}));  // zero weights advance nothing

TEST_F(ProgressTest, AClampedChildDoesNotSpillIntoTheEnclosingStep) {
    center->BeginStep(1.0);
    center->BeginStep(0.5);
    center->BeginStep(0.75);
    center->EndStep();
    center->BeginStep(0.75);
    center->EndStep();
    EXPECT_EQ(center->GetProgress(), 0.5);  // not 0.75
    center->EndStep();
    EXPECT_EQ(center->GetProgress(), 0.5);
    center->EndStep();
}

TEST_F(ProgressTest, EndingWithoutOpenStepsClosesNothingAndReportsTheFullRange) {
    RecordingProgressor* progressor = AttachProgressor(100);
    center->EndStep();
    EXPECT_EQ(center->GetProgress(), 1.0);
    EXPECT_EQ(progressor->positions, std::vector<int32_t>({100}));
    // The thread starts afresh afterwards.
    center->BeginStep(1.0);
    EXPECT_EQ(center->GetProgress(), 0.0);
    center->EndStep();
}

TEST_F(ProgressTest, ACancelRequestIsRaisedByExactlyOneStep) {
    center->RequestAbort();
    EXPECT_THROW(center->BeginStep(1.0), GAbortException);
    EXPECT_EQ(center->GetProgress(), 1.0);  // the refused step was not opened
    EXPECT_NO_THROW(center->BeginStep(1.0));
    EXPECT_NO_THROW(center->CheckAbort());
    center->EndStep();

    center->RequestAbort();
    center->RequestAbort();  // asking twice is still one cancellation
    EXPECT_THROW(center->CheckAbort(), GAbortException);
    EXPECT_NO_THROW(center->CheckAbort());
    EXPECT_NO_THROW(center->BeginStep(0.0));
    center->EndStep();
}

TEST_F(ProgressTest, ACancelledOperationUnwindsItsOpenStepsWithoutThrowingAgain) {
    RecordingProgressor* progressor = AttachProgressor(100);
    int32_t itemsDone = 0;
    int32_t cancelAt = 2;
    auto operation = [&] {
        GProgressStep whole(1.0);
        for (int i = 0; i < 8; ++i) {
            GProgressStep item(0.125);
            if (i == cancelAt) center->RequestAbort();  // the user cancels while this item runs
            {
                GProgressStep detail(0.0);  // weight 0: a chance to cancel, no progress
            }
            ++itemsDone;
        }
    };
    EXPECT_THROW(operation(), GAbortException);
    EXPECT_EQ(itemsDone, 2);
    // Every open step was closed on the way out; nothing is left open.
    EXPECT_EQ(center->GetProgress(), 1.0);
    EXPECT_EQ(progressor->positions.back(), 100);
    // The next operation runs through.
    progressor->positions.clear();
    center->ResetProgressor();
    itemsDone = 0;
    cancelAt = -1;
    EXPECT_NO_THROW(operation());
    EXPECT_EQ(itemsDone, 8);
    EXPECT_EQ(progressor->positions.front(), 0);
    EXPECT_EQ(progressor->positions.back(), 100);
}

TEST_F(ProgressTest, TheProgressorGetsTruncatedPositionsThatOnlyGrowUntilReset) {
    RecordingProgressor* progressor = AttachProgressor(100);
    center->BeginStep(1.0);
    center->BeginStep(0.5);
    center->EndStep();
    center->BeginStep(0.5);
    center->EndStep();
    center->EndStep();  // 100 again: not reported twice
    EXPECT_EQ(progressor->positions, std::vector<int32_t>({50, 100}));

    // A second operation starts lower: ignored until the progressor is reset.
    center->BeginStep(1.0);
    center->BeginStep(0.5);
    center->EndStep();
    EXPECT_EQ(progressor->positions, std::vector<int32_t>({50, 100}));
    EXPECT_EQ(progressor->GetPosition(), 100);
    center->ResetProgressor();
    EXPECT_EQ(progressor->GetPosition(), -1);
    EXPECT_EQ(progressor->positions.size(), 2u);  // the reset itself is silent
    center->BeginStep(0.5);
    center->EndStep();
    center->EndStep();
    EXPECT_EQ(progressor->positions, std::vector<int32_t>({50, 100, 100}));

    // Truncated toward zero: half of 3 is 1.
    center->ResetProgressor();
    progressor->SetRange(3);
    center->BeginStep(1.0);
    center->BeginStep(0.5);
    center->EndStep();
    EXPECT_EQ(progressor->GetPosition(), 1);
    center->EndStep();
    EXPECT_EQ(progressor->GetPosition(), 3);
}

TEST_F(ProgressTest, AnOversizedProductIsKeptInsideThePositionRange) {
    RecordingProgressor* progressor = AttachProgressor(INT32_MAX);
    center->BeginStep(4.0);
    center->BeginStep(1.0);
    center->EndStep();
    EXPECT_EQ(center->GetProgress(), 4.0);
    EXPECT_EQ(progressor->GetPosition(), INT32_MAX);
    center->EndStep();
}

TEST(GProgressor, NotifiesOnlyRealChanges) {
    RecordingProgressor p;
    EXPECT_EQ(p.GetPosition(), -1);
    EXPECT_EQ(p.GetRange(), -1);
    EXPECT_TRUE(p.GetText().IsEmpty());

    p.SetPosition(-1);
    p.SetPosition(5);
    p.SetPosition(5);
    p.SetPosition(3);
    p.SetPosition(6);
    EXPECT_EQ(p.positions, std::vector<int32_t>({5, 6}));

    p.SetRange(-1);
    p.SetRange(10);
    p.SetRange(10);
    p.SetRange(0);
    EXPECT_EQ(p.rangeChanges, 2);
    EXPECT_EQ(p.GetRange(), 0);

    p.SetText(GString("Saving"));
    p.SetText(GString("Saving"));
    p.SetText(GString("Saving copy"));
    EXPECT_EQ(p.textChanges, 2);
    EXPECT_TRUE(p.GetText() == GString("Saving copy"));
}

TEST_F(ProgressTest, TheCenterOwnsItsProgressor) {
    bool firstGone = false, secondGone = false;
    auto* first = new RecordingProgressor(&firstGone);
    center->SetProgressor(first);
    center->SetProgressor(first);  // the same one again: kept
    EXPECT_FALSE(firstGone);
    EXPECT_EQ(center->GetProgressor(), first);

    center->SetProgressor(new RecordingProgressor(&secondGone));
    EXPECT_TRUE(firstGone);
    center->SetProgressor(nullptr);
    EXPECT_TRUE(secondGone);
    EXPECT_EQ(center->GetProgressor(), nullptr);
    center->EndStep();  // nothing to report to
    center->ResetProgressor();

    // Replacing the current center destroys it with its progressor.
    bool thirdGone = false;
    center->SetProgressor(new RecordingProgressor(&thirdGone));
    GProgressCenter::SetDefault(new GDefaultProgressCenter());
    EXPECT_TRUE(thirdGone);
    center = nullptr;
}

TEST(GProgressCenterDefault, IsMadeOnFirstUseAndReplacedBySetDefault) {
    GProgressCenter::SetDefault(nullptr);
    GProgressCenter* made = GProgressCenter::GetDefault();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<GDefaultProgressCenter*>(made), nullptr);
    EXPECT_EQ(GProgressCenter::GetDefault(), made);
    {
        GProgressStep step(1.0);
        EXPECT_EQ(static_cast<GDefaultProgressCenter*>(made)->GetProgress(), 0.0);
    }

    auto* installed = new GDefaultProgressCenter();
    GProgressCenter::SetDefault(installed);
    EXPECT_EQ(GProgressCenter::GetDefault(), installed);
    GProgressCenter::SetDefault(installed);  // the same one again: kept
    EXPECT_NO_THROW(GProgressStep(0.5));
    GProgressCenter::SetDefault(nullptr);
}

TEST_F(ProgressTest, EachThreadSeesItsOwnFraction) {
    std::promise<void> aOpen, bOpen;
    std::shared_future<void> aReady = aOpen.get_future().share(), bReady = bOpen.get_future().share();
    double seenByA = -1, seenByB = -1;

    std::thread a([&] {
        center->BeginStep(1.0);
        center->BeginStep(0.25);
        center->EndStep();
        aOpen.set_value();
        bReady.wait();  // both threads have open steps now
        seenByA = center->GetProgress();
        center->EndStep();
    });
    std::thread b([&] {
        center->BeginStep(1.0);
        center->BeginStep(0.75);
        center->EndStep();
        bOpen.set_value();
        aReady.wait();
        seenByB = center->GetProgress();
        center->EndStep();
    });
    a.join();
    b.join();
    EXPECT_EQ(seenByA, 0.25);
    EXPECT_EQ(seenByB, 0.75);
    EXPECT_EQ(center->GetProgress(), 1.0);
}

TEST_F(ProgressTest, ManyThreadsStepAtOnceAndOneCancelIsRaisedOnce) {
    RecordingProgressor* progressor = AttachProgressor(1000);
    const int kThreads = 8;
    std::atomic<int32_t> wrong{0}, aborts{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                try {
                    GProgressStep whole(1.0);
                    for (int i = 0; i < 4; ++i) {
                        GProgressStep item(0.25);
                        if (t == 0 && round == 100 && i == 1) center->RequestAbort();
                    }
                    if (center->GetProgress() != 1.0) ++wrong;
                } catch (const GAbortException&) {
                    ++aborts;
                }
            }
            if (center->GetProgress() != 1.0) ++wrong;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(aborts.load(), 1);
    // Positions reported from all threads still only grew.
    for (size_t i = 1; i < progressor->positions.size(); ++i)
        EXPECT_GT(progressor->positions[i], progressor->positions[i - 1]);
}

}  // namespace

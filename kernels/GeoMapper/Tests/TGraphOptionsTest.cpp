// Build options and progress: the defaults, 1,000 steps over two stages
// (125 per item for 4 items at half share), clamped shares, an empty first
// stage, and no calls without a sink.
#include <gtest/gtest.h>

#include <vector>

#include "TGraphOptions.h"

namespace {

using namespace GeoMapper;

class Counting : public TProgress {
public:
    void Begin(int32_t total) override { begun.push_back(total); }
    void Step() override { ++steps; }
    void End() override { ++ended; }
    std::vector<int32_t> begun;
    int steps = 0;
    int ended = 0;
};

TEST(GMGraphOptions, Defaults) {
    const TGraphOptions o;
    EXPECT_EQ(o.progress, nullptr);
    EXPECT_EQ(o.observer, nullptr);
    EXPECT_EQ(o.secondStage, 1);
    EXPECT_EQ(o.neckMode, 0);
    EXPECT_EQ(o.noChainMerge, 0);
    EXPECT_EQ(o.neckWidth, 0.0);
}

TEST(GMGraphOptions, ProgressOverTwoStages) {
    Counting p;
    TGraphOptions o;
    o.progress = &p;
    ReportStart(o, 4);
    EXPECT_EQ(p.begun, std::vector<int32_t>{1000});
    for (int i = 0; i < 4; ++i) {
        ReportFirstStageItem(o);
        EXPECT_EQ(p.steps, 125 * (i + 1));
    }
    ReportSecondStage(o, 3);
    ReportSecondStageItem(o);
    EXPECT_EQ(p.steps, 500 + 167);
    ReportSecondStageItem(o);
    ReportFinish(o);
    EXPECT_EQ(p.steps, 1000);
    EXPECT_EQ(p.ended, 1);
}

TEST(GMGraphOptions, EveryItemCountEndsOnItsShare) {
    // Rates that do not divide the steps evenly still give each stage its
    // share exactly.
    for (int32_t first = 1; first <= 400; first += 7)
        for (int32_t second : {1, 3, 7, 49, 1001}) {
            Counting p;
            p.Start(first, 0.5);
            for (int32_t i = 0; i < first; ++i) p.FirstStageItemDone();
            ASSERT_EQ(p.steps, 500) << first;
            p.StartSecondStage(second);
            for (int32_t i = 0; i < second; ++i) p.SecondStageItemDone();
            ASSERT_EQ(p.steps, 1000) << first << " " << second;
            p.Finish();
            EXPECT_EQ(p.steps, 1000);
        }
}

TEST(GMGraphOptions, SharesAreClampedAndAnEmptyStageWaits) {
    for (double share : {1.5, -0.2}) {
        Counting p;
        p.Start(10, share);
        for (int i = 0; i < 10; ++i) p.FirstStageItemDone();
        EXPECT_EQ(p.steps, share > 1 ? 1000 : 0);
        p.StartSecondStage(5);
        for (int i = 0; i < 5; ++i) p.SecondStageItemDone();
        EXPECT_EQ(p.steps, 1000);
        p.Finish();
        EXPECT_EQ(p.steps, 1000);
    }
    Counting empty;
    empty.Start(0, 1.0);
    empty.FirstStageItemDone();
    EXPECT_EQ(empty.steps, 0);
    empty.Finish();
    EXPECT_EQ(empty.steps, 1000);
}

TEST(GMGraphOptions, NoSinkNoCalls) {
    TGraphOptions o;  // no progress sink: every report is a no-op
    ReportStart(o, 4);
    ReportFirstStageItem(o);
    ReportSecondStage(o, 2);
    ReportSecondStageItem(o);
    ReportFinish(o);
    Counting p;
    o.secondStage = 0;
    o.progress = &p;
    ReportStart(o, 2);
    ReportFirstStageItem(o);
    EXPECT_EQ(p.steps, 500);  // the whole share without a second stage
}

}  // namespace

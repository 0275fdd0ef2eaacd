#include "GStopwatch.h"

#include <gtest/gtest.h>

#include "platform/PlatformClock.h"

namespace {

// A clock the test moves by hand.
double gStopwatchNow = 0.0;
double HandClock() { return gStopwatchNow; }

class GStopwatchTest : public ::testing::Test {
protected:
    void SetUp() override { gStopwatchNow = 1000.0; }
};

TEST_F(GStopwatchTest, ANewStopwatchMeasuresNothing) {
    GStopwatch watch(&HandClock);
    EXPECT_EQ(watch.Elapsed(), 0.0);
    gStopwatchNow += 50.0;
    EXPECT_EQ(watch.Elapsed(), 0.0);
    watch.Stop();  // not running: nothing
    EXPECT_EQ(watch.Elapsed(), 0.0);
}

TEST_F(GStopwatchTest, RunsAddUpAndStartAfterStopGrowsFromTheTotal) {
    GStopwatch watch(&HandClock);
    watch.Start();
    gStopwatchNow += 1.5;
    EXPECT_EQ(watch.Elapsed(), 1.5);
    gStopwatchNow += 0.5;
    watch.Stop();
    EXPECT_EQ(watch.Elapsed(), 2.0);
    // Stopped: the time does not grow, and a second Stop changes nothing.
    gStopwatchNow += 100.0;
    watch.Stop();
    EXPECT_EQ(watch.Elapsed(), 2.0);
    // Start again: it grows from 2 s on.
    watch.Start();
    EXPECT_EQ(watch.Elapsed(), 2.0);
    gStopwatchNow += 3.0;
    EXPECT_EQ(watch.Elapsed(), 5.0);
    // Start while running does not begin a new run.
    watch.Start();
    gStopwatchNow += 1.0;
    EXPECT_EQ(watch.Elapsed(), 6.0);
    watch.Stop();
    EXPECT_EQ(watch.Elapsed(), 6.0);
}

TEST_F(GStopwatchTest, RestartDropsWhatWasMeasured) {
    GStopwatch watch(&HandClock);
    watch.Start();
    gStopwatchNow += 2.0;
    watch.Stop();
    gStopwatchNow += 10.0;
    // From a stopped watch: running again, from 0.
    watch.Restart();
    EXPECT_EQ(watch.Elapsed(), 0.0);
    gStopwatchNow += 0.25;
    EXPECT_EQ(watch.Elapsed(), 0.25);
    // From a running watch: the current run is dropped too.
    gStopwatchNow += 4.0;
    watch.Restart();
    EXPECT_EQ(watch.Elapsed(), 0.0);
    gStopwatchNow += 1.0;
    watch.Stop();
    EXPECT_EQ(watch.Elapsed(), 1.0);
}

TEST(GStopwatch, TheDefaultClockIsMonotonic) {
    double previous = ovplatform::ClockSeconds();
    for (int i = 0; i < 10000; ++i) {
        const double now = ovplatform::ClockSeconds();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

// The real clock, with no assumption about speed: every measurement lies
// between readings of the same clock taken around it.
TEST(GStopwatch, MeasuresBetweenClockReadingsTakenAroundIt) {
    const double slack = 1e-9;  // rounding of the subtractions
    GStopwatch watch;
    EXPECT_EQ(watch.Elapsed(), 0.0);

    const double t0 = ovplatform::ClockSeconds();
    watch.Start();
    const double e1 = watch.Elapsed();
    const double e2 = watch.Elapsed();
    watch.Stop();
    const double t1 = ovplatform::ClockSeconds();
    const double first = watch.Elapsed();
    EXPECT_GE(e1, 0.0);
    EXPECT_LE(e1, e2);
    EXPECT_LE(e2, first);
    EXPECT_LE(first, t1 - t0 + slack);
    EXPECT_EQ(watch.Elapsed(), first);  // stopped: constant

    const double t2 = ovplatform::ClockSeconds();
    watch.Start();
    EXPECT_GE(watch.Elapsed(), first);
    watch.Stop();
    const double t3 = ovplatform::ClockSeconds();
    EXPECT_GE(watch.Elapsed(), first);
    EXPECT_LE(watch.Elapsed(), first + (t3 - t2) + slack);

    const double t4 = ovplatform::ClockSeconds();
    watch.Restart();
    watch.Stop();
    const double t5 = ovplatform::ClockSeconds();
    EXPECT_GE(watch.Elapsed(), 0.0);
    EXPECT_LE(watch.Elapsed(), t5 - t4 + slack);
}

TEST(GStopwatch, ANullClockMeansTheDefaultClock) {
    GStopwatch watch(nullptr);
    const double t0 = ovplatform::ClockSeconds();
    watch.Start();
    watch.Stop();
    const double t1 = ovplatform::ClockSeconds();
    EXPECT_GE(watch.Elapsed(), 0.0);
    EXPECT_LE(watch.Elapsed(), t1 - t0 + 1e-9);
}

}  // namespace

// One-shot timers: once after the delay, at once inside Start without one,
// started again after firing, stopped before firing, refused while running.
#include <gtest/gtest.h>

#include <chrono>

#include "Clock.h"
#include "KvelUIOneShotTimer.h"
#include "platform/PlatformRunLoop.h"

namespace {

// Gives the run loop time to deliver ticks; a test that waits for a delayed timer has to go
// through here.
void Pump(int ms) { ovplatform::RunLoop::Current()->RunFor(std::chrono::milliseconds(ms)); }

// Keeps what Fire saw at the moment it ran. runningInFire starts as true, so a false value shows
// both that Fire ran and that the timer no longer counted as running.
class Counting : public KvelUI::KvelUIOneShotTimer {
public:
    explicit Counting(double delay) : KvelUIOneShotTimer(delay) {}
    bool CanStart() override { return allowed; }
    void Stopped() override { ++stopped; }
    void Fire() override {
        ++fired;
        runningInFire = IsRunning();
        firedAt = KvelSys::GetMilliseconds();
    }
    bool allowed = true;
    int fired = 0;
    int stopped = 0;
    bool runningInFire = true;
    uint32_t firedAt = 0;
};

TEST(KvelUIOneShotTimerTest, FiresOnceAfterItsDelay) {
    Counting timer(0.3);
    const uint32_t start = KvelSys::GetMilliseconds();
    EXPECT_TRUE(timer.Start());
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_FALSE(timer.Start());
    Pump(150);
    EXPECT_EQ(0, timer.fired);
    Pump(800);
    EXPECT_EQ(1, timer.fired);
    // Accepts 10 ms less than the delay of 300. The unsigned difference stays right even if the
    // millisecond count wraps between the two readings.
    EXPECT_GE(timer.firedAt - start, 290u);
    EXPECT_FALSE(timer.runningInFire);
    EXPECT_FALSE(timer.IsRunning());
    // Stopped belongs to Stop: firing does not call it.
    EXPECT_EQ(0, timer.stopped);
    // Again after firing.
    EXPECT_TRUE(timer.Start());
    Pump(500);
    EXPECT_EQ(2, timer.fired);
}

TEST(KvelUIOneShotTimerTest, NoDelayFiresInsideStart) {
    // No Pump here: Fire has already run when Start returns, and Start still answers true.
    Counting timer(0);
    EXPECT_TRUE(timer.Start());
    EXPECT_EQ(1, timer.fired);
    EXPECT_FALSE(timer.IsRunning());
}

TEST(KvelUIOneShotTimerTest, StopBeforeTheDelayAndRefusedStarts) {
    Counting timer(0.2);
    // Stopping a timer that is not running does not call Stopped.
    timer.Stop();
    EXPECT_EQ(0, timer.stopped);
    EXPECT_TRUE(timer.Start());
    timer.Stop();
    EXPECT_EQ(1, timer.stopped);
    Pump(400);
    EXPECT_EQ(0, timer.fired);
    timer.allowed = false;
    EXPECT_FALSE(timer.Start());
    EXPECT_FALSE(timer.IsRunning());
    // Restarting a running timer postpones nothing: Stop and Start do.
    timer.allowed = true;
    EXPECT_TRUE(timer.Start());
    // The second Start counts its delay anew. After 100 + 150 ms the first delay of 200 would be
    // over, but only 150 ms of the second have passed, so nothing has fired yet.
    Pump(100);
    timer.Stop();
    EXPECT_TRUE(timer.Start());
    Pump(150);
    EXPECT_EQ(0, timer.fired);
    Pump(300);
    EXPECT_EQ(1, timer.fired);
    {
        // Destroyed while its 100 ms are still running; the 300 ms pumped afterwards would reach
        // the tick if it were still pending.
        Counting pending(0.1);
        pending.Start();
    }
    Pump(300);  // a destroyed timer does not tick
}

}  // namespace

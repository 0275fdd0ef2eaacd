// Repeaters and idle timers: a repeater fires inside Start and then at its
// interval and is not entered again while its action runs a loop; idle
// forms wait for a tick that finds the queue empty; SetDelay stops.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "Clock.h"
#include "KvelUIOneShotTimer.h"
#include "KvelUIRepeater.h"
#include "platform/PlatformRunLoop.h"

namespace repeater_test {

void Pump(int ms) { ovplatform::RunLoop::Current()->RunFor(std::chrono::milliseconds(ms)); }

template <class Base>
class Counting : public Base {
public:
    explicit Counting(double seconds) : Base(seconds) {}
    void Stopped() override { ++stopped; }
    void Fire() override {
        ++fired;
        at.push_back(KvelSys::GetMilliseconds());
        if (onFire) onFire();
    }
    int fired = 0;
    int stopped = 0;
    std::vector<uint32_t> at;
    std::function<void()> onFire;
};

// Keeps work posted to the loop until told to stop.
class Flood {
public:
    Flood() : fLoop(ovplatform::RunLoop::Current()) {
        fWork = [this] {
            if (fOn) fLoop->Post(fWork);
        };
        fLoop->Post(fWork);
    }
    void End() { fOn = false; }

private:
    std::shared_ptr<ovplatform::RunLoop> fLoop;
    std::function<void()> fWork;
    bool fOn = true;
};

TEST(KvelUIRepeaterTest, FiresInsideStartThenAtItsInterval) {
    Counting<KvelUI::KvelUIRepeater> repeater(0.1);
    const uint32_t start = KvelSys::GetMilliseconds();
    EXPECT_TRUE(repeater.Start());
    EXPECT_EQ(1, repeater.fired);
    EXPECT_FALSE(repeater.Start());
    Pump(350);
    repeater.Stop();
    EXPECT_EQ(1, repeater.stopped);
    ASSERT_GE(repeater.at.size(), 3u);
    EXPECT_LE(repeater.at.size(), 5u);
    EXPECT_GE(repeater.at[1] - start, 90u);
    const int fired = repeater.fired;
    Pump(250);
    EXPECT_EQ(fired, repeater.fired);
    repeater.Stop();
    EXPECT_EQ(1, repeater.stopped);
}

// An action that runs a loop of its own (a modal alert) sees no tick of
// its own repeater inside it; the repeater goes on afterwards.
TEST(KvelUIRepeaterTest, NotEnteredAgainWhileItsActionRuns) {
    Counting<KvelUI::KvelUIRepeater> repeater(0.02);
    int depth = 0, deepest = 0;
    repeater.onFire = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        if (repeater.fired == 2) Pump(200);
        --depth;
    };
    repeater.Start();
    Pump(300);
    repeater.Stop();
    EXPECT_EQ(1, deepest);
    EXPECT_GE(repeater.fired, 3);
}

TEST(KvelUIRepeaterTest, IdleRepeaterWaitsForAnEmptyQueue) {
    Counting<KvelUI::KvelUIIdleRepeater> repeater(0.03);
    Flood flood;
    EXPECT_TRUE(repeater.Start());
    EXPECT_EQ(0, repeater.fired);  // work waits: the first tick is skipped
    Pump(200);
    EXPECT_EQ(0, repeater.fired);
    flood.End();
    Pump(150);
    EXPECT_GE(repeater.fired, 2);
}

TEST(KvelUIRepeaterTest, IdleOneShotFiresAtTheFirstQuietTick) {
    Counting<KvelUI::KvelUIOneShotOnIdleTime> timer(0.1);
    Flood flood;
    EXPECT_TRUE(timer.Start());
    Pump(500);
    EXPECT_EQ(0, timer.fired);
    EXPECT_TRUE(timer.IsRunning());
    flood.End();
    Pump(450);
    ASSERT_EQ(1, timer.fired);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(0, timer.stopped);
}

TEST(KvelUIRepeaterTest, SetDelayStopsAndTheNextStartWaitsTheNewDelay) {
    Counting<KvelUI::KvelUIOneShotOnIdleTime> timer(0.1);
    EXPECT_TRUE(timer.Start());
    timer.SetDelay(0);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(1, timer.stopped);
    Pump(300);
    EXPECT_EQ(0, timer.fired);
    EXPECT_TRUE(timer.Start());  // delay 0, queue empty: fires inside Start
    EXPECT_EQ(1, timer.fired);
    timer.SetDelay(0.1);  // idle: no Stopped
    EXPECT_EQ(1, timer.stopped);
}

TEST(KvelUIRepeaterTest, DestroyedInsideItsOwnAction) {
    auto* repeater = new Counting<KvelUI::KvelUIRepeater>(0.02);
    repeater->onFire = [&] {
        if (repeater->fired == 2) delete repeater;
    };
    repeater->Start();
    Pump(100);
}

}  // namespace repeater_test

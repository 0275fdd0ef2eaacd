// Timers ticking on the run loop of the thread that started them: the
// first tick at once or after the delay, then at the interval; idle-only
// ticks skipped while work is posted; stopping and destroying inside and
// outside a tick.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Clock.h"
#include "Timer.h"
#include "platform/PlatformRunLoop.h"

using KvelSys::Timer;
using std::chrono::milliseconds;

namespace {

// The milliseconds since the test began at which each tick came.
struct TickLog {
    uint32_t start = KvelSys::GetMilliseconds();
    std::vector<uint32_t> at;
    void Tick() { at.push_back(KvelSys::GetMilliseconds() - start); }
};

void Pump(int ms) { ovplatform::RunLoop::Current()->RunFor(milliseconds(ms)); }

}  // namespace

TEST(TimerTest, NoDelayTicksInsideStartThenEveryInterval) {
    TickLog log;
    Timer timer(0.5);
    timer.SetCallback([&] { log.Tick(); });
    timer.Start();
    ASSERT_EQ(log.at.size(), 1u);
    Pump(1250);
    timer.Stop();
    ASSERT_EQ(log.at.size(), 3u);
    EXPECT_GE(log.at[1], 500u);
    EXPECT_GE(log.at[2], 1000u);
    EXPECT_GE(log.at[2] - log.at[1], 400u);
}

TEST(TimerTest, DelayBeforeTheFirstTickThenTheInterval) {
    TickLog log;
    Timer timer(0.2);
    timer.SetDelay(2);
    timer.SetCallback([&] { log.Tick(); });
    timer.Start();
    EXPECT_TRUE(log.at.empty());
    Pump(1900);
    EXPECT_TRUE(log.at.empty());
    Pump(550);
    timer.Stop();
    ASSERT_GE(log.at.size(), 2u);
    EXPECT_GE(log.at[0], 2000u);
    EXPECT_GE(log.at[1] - log.at[0], 190u);
    EXPECT_LE(log.at.size(), 3u);
}

// Work always posted: the loop is never idle, so the timer never fires.
TEST(TimerTest, IdleOnlyNeverFiresWhileWorkIsAlwaysPosted) {
    auto loop = ovplatform::RunLoop::Current();
    int fired = 0;
    int worked = 0;
    Timer timer(0.02);
    timer.SetIdleOnly(true);
    timer.SetCallback([&] { ++fired; });
    std::function<void()> busy;
    bool keepBusy = true;
    busy = [&] {
        ++worked;
        if (keepBusy) loop->Post(busy);
    };
    loop->Post(busy);
    timer.Start();
    Pump(200);
    EXPECT_EQ(fired, 0);
    EXPECT_GT(worked, 0);
    keepBusy = false;
    Pump(100);
    timer.Stop();
    EXPECT_GT(fired, 0);
}

TEST(TimerTest, StopInsideFireEndsTheTimer) {
    int fired = 0;
    Timer timer(0.01);
    timer.SetCallback([&] {
        ++fired;
        if (fired == 2) timer.Stop();
    });
    timer.Start();
    Pump(200);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timer.IsRunning());
}

// Two timers due in the same pass: the first stops the second, whose tick
// was already due, and destroys a third; neither is reached.
TEST(TimerTest, TicksOfStoppedAndDestroyedTimersAreNotReached) {
    int firstFired = 0, secondFired = 0, thirdFired = 0;
    auto second = std::make_unique<Timer>(0.05);
    auto third = std::make_unique<Timer>(0.05);
    second->SetCallback([&] { ++secondFired; });
    third->SetCallback([&] { ++thirdFired; });
    Timer first(0.05);
    first.SetCallback([&] {
        ++firstFired;
        second->Stop();
        third.reset();
        first.Stop();
    });
    first.SetDelay(0.05);
    second->SetDelay(0.05);
    third->SetDelay(0.05);
    first.Start();
    second->Start();
    third->Start();
    std::this_thread::sleep_for(milliseconds(80));
    Pump(150);
    EXPECT_EQ(firstFired, 1);
    EXPECT_EQ(secondFired, 0);
    EXPECT_EQ(thirdFired, 0);
}

TEST(TimerTest, StartOfARunningTimerChangesNothing) {
    int fired = 0;
    Timer timer(10);
    timer.SetCallback([&] { ++fired; });
    timer.Start();
    EXPECT_EQ(fired, 1);
    timer.SetDelay(0);
    timer.Start();
    EXPECT_EQ(fired, 1);
    timer.Stop();
    timer.Start();
    EXPECT_EQ(fired, 2);
}

TEST(TimerTest, ADelayUnderAMillisecondIsNoDelay) {
    int fired = 0;
    Timer timer(10);
    timer.SetDelay(0.0004);
    timer.SetCallback([&] { ++fired; });
    timer.Start();
    EXPECT_EQ(fired, 1);
}

// Ticks come on the thread that started the timer, while it runs its loop;
// other threads post work to that loop.
TEST(TimerTest, TicksComeOnTheStartingThread) {
    const std::thread::id self = std::this_thread::get_id();
    std::atomic<int> offThread{0};
    int fired = 0;
    std::atomic<int> posted{0};
    auto loop = ovplatform::RunLoop::Current();
    Timer timer(0.01);
    timer.SetCallback([&] {
        ++fired;
        if (std::this_thread::get_id() != self) ++offThread;
    });
    timer.Start();
    std::thread poster([&] {
        for (int i = 0; i < 20; ++i) loop->Post([&] { ++posted; });
    });
    poster.join();
    Pump(100);
    timer.Stop();
    EXPECT_GT(fired, 1);
    EXPECT_EQ(offThread.load(), 0);
    EXPECT_EQ(posted.load(), 20);

    // A timer of another thread ticks on that thread's loop only.
    std::atomic<int> otherFired{0};
    std::thread other([&] {
        Timer own(0.01);
        own.SetCallback([&] { ++otherFired; });
        own.SetDelay(0.01);
        own.Start();
        ovplatform::RunLoop::Current()->RunFor(milliseconds(100));
    });
    other.join();
    EXPECT_GT(otherFired.load(), 0);
}

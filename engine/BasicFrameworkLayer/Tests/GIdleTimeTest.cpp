#include "GEmptyMessage.h"
#include "GIdleTimeClient.h"
#include "GIdleTimeManager.h"
#include "GSignal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

using EmptySignal = GSignal<GEmptyMessage>;

const int32_t kIdleTime = 100;
const int32_t kTick = 101;

// The manager's clock, moved by hand. Steps are binary fractions so that
// sums stay exact.
double gNow = 0.0;
double ManualClock() { return gNow; }

void Send(int32_t id) { EmptySignal::Get(id)->Send(GEmptyMessage()); }

// A client that logs its name for every slice, lets `cost` seconds pass and
// wants `slices` slices in all (negative: endless).
class Worker : public GIdleTimeClient {
public:
    Worker(std::string name, std::string* log, double cost, int32_t slices = -1)
        : fName(std::move(name)), fLog(log), fCost(cost), fLeft(slices) {}

    bool DoIdle() override {
        fLog->append(fName);
        gNow += fCost;
        ++calls;
        if (action) {
            std::function<void()> run = action;  // the action may destroy this client
            if (fLeft > 0) --fLeft;
            const bool more = fLeft != 0;
            run();
            return more;
        }
        if (fLeft > 0) --fLeft;
        return fLeft != 0;
    }

    std::function<void()> action;
    int32_t calls = 0;

private:
    std::string fName;
    std::string* fLog;
    double fCost;
    int32_t fLeft;
};

class IdleTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNow = 1024.0;
        ticksBefore = EmptySignal::Get(kTick)->ReceiverCount();
        GIdleTimeManager::Create(&ManualClock);
        manager = GIdleTimeManager::Instance();
    }
    void TearDown() override { GIdleTimeManager::Delete(); }

    int32_t TickReceivers() { return EmptySignal::Get(kTick)->ReceiverCount() - ticksBefore; }

    GIdleTimeManager* manager = nullptr;
    int32_t ticksBefore = 0;
    std::string log;
};

const double kSlice = 1.0 / 64;  // four slices fit in one pass

TEST_F(IdleTimeTest, WithoutClientsTheManagerDoesNotListen) {
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(TickReceivers(), 0);
    gNow += 10;
    Send(kTick);
    EXPECT_EQ(manager->ClientCount(), 0);
}

TEST_F(IdleTimeTest, RegisteringConnectsOnceAndTheLastRemovalDisconnects) {
    Worker a("a", &log, kSlice), b("b", &log, kSlice);
    a.Register();
    EXPECT_TRUE(manager->IsConnected());
    EXPECT_EQ(TickReceivers(), 1);
    a.Register();  // again: nothing changes
    b.Register();
    EXPECT_EQ(manager->ClientCount(), 2);
    EXPECT_EQ(TickReceivers(), 1);

    a.Unregister();
    a.Unregister();
    EXPECT_EQ(manager->ClientCount(), 1);
    EXPECT_TRUE(manager->IsConnected());
    b.Unregister();
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(TickReceivers(), 0);
}

TEST_F(IdleTimeTest, ClientsTakeTurnsStartingWithTheSecond) {
    Worker a("a", &log, kSlice), b("b", &log, kSlice), c("c", &log, kSlice);
    a.Register();
    b.Register();
    c.Register();
    for (int pass = 0; pass < 3; ++pass) {
        gNow += 0.25;
        Send(kTick);
        log += '|';
    }
    // Four slices of 1/64 s per pass: the fifth would start at 0.0625 s.
    EXPECT_EQ(log, "bcab|cabc|abca|");
}

TEST_F(IdleTimeTest, TicksCloserThanAQuarterSecondToThePassStartRunNothing) {
    Worker a("a", &log, kSlice);
    a.Register();
    Send(kTick);  // registration just started the stopwatch
    gNow += 0.125;
    Send(kTick);
    EXPECT_EQ(log, "");
    gNow += 0.125;
    Send(kTick);
    EXPECT_EQ(log, "aaaa");
    // The interval counts from the start of the pass, which took 1/16 s.
    gNow += 0.25 - 4 * kSlice - kSlice;
    Send(kTick);
    EXPECT_EQ(log, "aaaa");
    gNow += kSlice;
    Send(kTick);
    EXPECT_EQ(log, "aaaaaaaa");
}

TEST_F(IdleTimeTest, TheFirstSliceOfAPassRunsHoweverLongItTakes) {
    Worker slow("s", &log, 0.5), other("o", &log, 0.5);
    slow.Register();
    other.Register();
    gNow += 0.25;
    Send(kTick);
    EXPECT_EQ(log, "o");  // one slice, then the pass is over its budget
    Send(kTick);          // already 0.5 s since that pass began
    EXPECT_EQ(log, "os");
}

TEST_F(IdleTimeTest, AClientThatIsDoneIsRemovedAndTheLastOneDisconnects) {
    Worker once("1", &log, kSlice, 1), twice("2", &log, kSlice, 2);
    once.Register();
    twice.Register();
    gNow += 0.25;
    Send(kTick);
    // Index 1 first ("2"), then "1" finishes and goes, then "2" finishes.
    EXPECT_EQ(log, "212");
    EXPECT_EQ(manager->ClientCount(), 0);
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(TickReceivers(), 0);
    gNow += 1;
    Send(kTick);
    EXPECT_EQ(log, "212");
}

TEST_F(IdleTimeTest, AClientDestroyedBetweenPassesIsNeverCalledAgain) {
    Worker a("a", &log, kSlice);
    auto* b = new Worker("b", &log, kSlice);
    a.Register();
    b->Register();
    gNow += 0.25;
    Send(kTick);
    EXPECT_EQ(log, "baba");
    delete b;
    EXPECT_EQ(manager->ClientCount(), 1);
    log.clear();
    gNow += 0.25;
    Send(kTick);
    EXPECT_EQ(log, "aaaa");
}

TEST_F(IdleTimeTest, SlicesMayRegisterUnregisterAndDestroyClients) {
    Worker a("a", &log, kSlice), late("l", &log, kSlice);
    auto* b = new Worker("b", &log, kSlice);
    auto* c = new Worker("c", &log, kSlice);
    a.Register();
    b->Register();
    c->Register();
    // b destroys c and itself, and brings in a latecomer.
    b->action = [&] {
        delete c;
        late.Register();
        delete b;
    };
    gNow += 0.25;
    Send(kTick);
    EXPECT_EQ(manager->ClientCount(), 2);
    EXPECT_EQ(log.substr(0, 1), "b");
    EXPECT_EQ(log.find('c'), std::string::npos);

    // A client that unregisters itself but answers "more" stays out.
    log.clear();
    a.action = [&] { a.Unregister(); };
    gNow += 0.25;
    Send(kTick);
    EXPECT_EQ(manager->ClientCount(), 1);
    EXPECT_EQ(log.find('a'), log.rfind('a'));
}

TEST_F(IdleTimeTest, OnlyTheTimerTickDrivesThePasses) {
    Worker a("a", &log, kSlice);
    a.Register();
    gNow += 1;
    Send(kIdleTime);
    manager->Receive(kIdleTime, GEmptyMessage());
    EXPECT_EQ(log, "");
    Send(kTick);
    EXPECT_EQ(log, "aaaa");
}

TEST_F(IdleTimeTest, TheStopwatchKeepsItsTimeWhileNoClientIsRegistered) {
    Worker first("f", &log, 0.25, 1);
    first.Register();
    gNow += 0.25;
    Send(kTick);  // the pass takes 0.25 s; the client is done and goes
    EXPECT_FALSE(manager->IsConnected());
    gNow += 100;  // not counted while disconnected

    Worker second("s", &log, kSlice, 1);
    second.Register();
    Send(kTick);  // the stopwatch already shows 0.25 s
    EXPECT_EQ(log, "fs");
}

TEST_F(IdleTimeTest, DestroyingTheManagerLeavesTheTickAndForgetsItsClients) {
    Worker a("a", &log, kSlice);
    a.Register();
    EXPECT_EQ(TickReceivers(), 1);
    GIdleTimeManager::Delete();
    EXPECT_EQ(GIdleTimeManager::Instance(), nullptr);
    EXPECT_EQ(TickReceivers(), 0);

    // Without a manager there is nothing to register with, and none is made.
    a.Unregister();
    a.Register();
    EXPECT_EQ(GIdleTimeManager::Instance(), nullptr);
    EXPECT_EQ(TickReceivers(), 0);

    // A new manager starts without clients; a client registers again.
    GIdleTimeManager::Create(&ManualClock);
    manager = GIdleTimeManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->ClientCount(), 0);
    EXPECT_FALSE(manager->IsConnected());
    a.Register();
    EXPECT_EQ(manager->ClientCount(), 1);
    EXPECT_EQ(TickReceivers(), 1);
    gNow += 0.25;
    Send(kTick);
    EXPECT_EQ(log, "aaaa");
}

TEST(GIdleTimeManagerInstance, ExistsOnlyBetweenCreateAndDelete) {
    GIdleTimeManager::Delete();
    EXPECT_EQ(GIdleTimeManager::Instance(), nullptr);
    GIdleTimeManager::Create();
    GIdleTimeManager* first = GIdleTimeManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GIdleTimeManager::Instance(), first);
    GIdleTimeManager::Delete();
    EXPECT_EQ(GIdleTimeManager::Instance(), nullptr);
    GIdleTimeManager::Delete();  // twice: nothing left to delete
    EXPECT_EQ(GIdleTimeManager::Instance(), nullptr);
}

}  // namespace

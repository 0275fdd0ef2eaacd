// The message bus used from several threads at once. These tests are meant
// to run under ThreadSanitizer as well: a data race, a lock-order inversion,
// a call into a destroyed receiver or a deadlock makes them fail.
#include "GSignal.h"
#include "GReceiver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Tick {
    int32_t depth;
};

using TickSignal = GSignal<Tick>;

void WaitFor(const std::atomic<bool>& flag) {
    while (!flag.load()) std::this_thread::yield();
}

// Lets every thread start at once.
class StartLine {
public:
    explicit StartLine(int32_t threads) : fWaiting(threads) {}
    void Arrive() {
        fWaiting.fetch_sub(1);
        while (fWaiting.load() > 0) std::this_thread::yield();
    }

private:
    std::atomic<int32_t> fWaiting;
};

TEST(GSignalThreads, ThreadsAskingForANewIdAllGetTheSameSignal) {
    const int32_t id = 62000;
    const int32_t kThreads = 8;
    StartLine start(kThreads);
    std::vector<TickSignal*> got(kThreads);
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.Arrive();
            got[t] = TickSignal::Get(id);
        });
    }
    for (auto& t : threads) t.join();
    for (int32_t t = 0; t < kThreads; ++t) EXPECT_EQ(got[t], got[0]);
    EXPECT_EQ(GSignalBase::Find(id), got[0]);
}

// Counts its calls and notices when two of them overlap.
class OverlapCounter : public GReceiver<Tick> {
public:
    explicit OverlapCounter(std::atomic<int32_t>* inside) : fInside(inside) {}
    void Receive(int32_t, const Tick&) override {
        if (fInside->fetch_add(1) != 0) overlaps.fetch_add(1);
        calls.fetch_add(1);
        fInside->fetch_sub(1);
    }
    std::atomic<int32_t> calls{0};
    std::atomic<int32_t> overlaps{0};

private:
    std::atomic<int32_t>* fInside;
};

TEST(GSignalThreads, SendsOnOneSignalFromSeveralThreadsAreDeliveredOneAfterTheOther) {
    const int32_t id = 62001;
    const int32_t kThreads = 4, kSends = 500;
    std::atomic<int32_t> inside{0};
    OverlapCounter a(&inside), b(&inside);
    a.Connect(id);
    b.Connect(id);
    b.Connect(id);
    StartLine start(kThreads);
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            start.Arrive();
            TickSignal* signal = TickSignal::Get(id);
            for (int32_t i = 0; i < kSends; ++i) signal->Send(Tick{0});
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(a.calls.load(), kThreads * kSends);
    EXPECT_EQ(b.calls.load(), 2 * kThreads * kSends);
    EXPECT_EQ(a.overlaps.load() + b.overlaps.load(), 0);
}

// A receiver destroyed by the main thread while the sending thread is inside
// its handler. The handler waits until the destruction has begun, then (in
// some cases) changes its own connections, which needs the receiver's lock.
enum class HandlerMove { kNothing, kDisconnectsItselfFirst, kDisconnectsItselfLater, kConnectsItselfAgain };

struct DeliveryTrace {
    std::atomic<bool> entered{false};
    std::atomic<bool> destroying{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> finishedBeforeDestructorEnded{false};
};

struct SlowReceiver : GReceiver<Tick> {
    SlowReceiver(int32_t id, HandlerMove move, DeliveryTrace* trace) : fID(id), fMove(move), fTrace(trace) {
        Connect(id);
    }
    ~SlowReceiver() override {
        fTrace->destroying.store(true);
        DisconnectAll();
        fTrace->finishedBeforeDestructorEnded.store(fTrace->finished.load());
        fAlive = false;
    }
    void Receive(int32_t id, const Tick&) override {
        EXPECT_TRUE(fAlive);
        if (fCalls++ > 0) return;
        if (fMove == HandlerMove::kDisconnectsItselfFirst) Disconnect(fID);
        fTrace->entered.store(true);
        WaitFor(fTrace->destroying);
        for (int i = 0; i < 20; ++i) std::this_thread::yield();
        if (fMove == HandlerMove::kDisconnectsItselfLater) Disconnect(fID);
        if (fMove == HandlerMove::kConnectsItselfAgain) Connect(fID);
        EXPECT_TRUE(fAlive);
        fTrace->finished.store(true);
    }

    const int32_t fID;
    const HandlerMove fMove;
    DeliveryTrace* const fTrace;
    int32_t fCalls = 0;
    bool fAlive = true;
};

class GSignalDestroyedDuringDelivery : public ::testing::TestWithParam<HandlerMove> {};

TEST_P(GSignalDestroyedDuringDelivery, TheDestructorWaitsForTheDeliveryWithoutDeadlock) {
    const int32_t id = 62100 + static_cast<int32_t>(GetParam());
    for (int round = 0; round < 20; ++round) {
        DeliveryTrace trace;
        auto* receiver = new SlowReceiver(id, GetParam(), &trace);
        std::thread sender([id] { TickSignal::Get(id)->Send(Tick{0}); });
        WaitFor(trace.entered);
        delete receiver;
        EXPECT_TRUE(trace.finishedBeforeDestructorEnded.load());
        sender.join();
        EXPECT_EQ(TickSignal::Get(id)->ReceiverCount(), 0);
    }
}

std::string MoveName(const ::testing::TestParamInfo<HandlerMove>& info) {
    static const char* const kNames[] = {"Nothing", "DisconnectsItselfFirst", "DisconnectsItselfLater",
                                         "ConnectsItselfAgain"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Moves, GSignalDestroyedDuringDelivery,
                         ::testing::Values(HandlerMove::kNothing, HandlerMove::kDisconnectsItselfFirst,
                                           HandlerMove::kDisconnectsItselfLater, HandlerMove::kConnectsItselfAgain),
                         MoveName);

// Stress: senders on several threads while other threads make receivers,
// connect and disconnect them and destroy them; some handlers change their
// own connections, connect a helper, send again or destroy their receiver.
// Handlers touch only the signal they are called from: a handler that waits
// for another signal while a second thread does the converse would deadlock,
// because a send holds its signal for the whole walk.
const int32_t kStressIds[] = {62200, 62201, 62202};

struct StressCounters {
    std::atomic<int64_t> deliveries{0};
    std::atomic<int32_t> callsIntoDeadReceivers{0};
};

class StressReceiver : public GReceiver<Tick> {
public:
    enum Kind { kPlain, kDisconnectsItself, kTogglesHelper, kSendsAgain, kDestroysItself };

    StressReceiver(Kind kind, StressCounters* counters) : fKind(kind), fCounters(counters), fState(kAlive) {
        if (kind == kTogglesHelper) fHelper = std::make_unique<StressReceiver>(kPlain, counters);
    }

    ~StressReceiver() override {
        DisconnectAll();
        fState.store(kDead);
    }

    void Receive(int32_t id, const Tick& tick) override {
        if (fState.load() != kAlive) fCounters->callsIntoDeadReceivers.fetch_add(1);
        fCounters->deliveries.fetch_add(1);
        switch (fKind) {
            case kPlain:
                break;
            case kDisconnectsItself:
                Disconnect(id);
                break;
            case kTogglesHelper:
                // Connected to one id only, so its deliveries never overlap.
                if (fHelperConnected)
                    fHelper->Disconnect(id);
                else
                    fHelper->Connect(id);
                fHelperConnected = !fHelperConnected;
                break;
            case kSendsAgain:
                if (tick.depth < 2) TickSignal::Get(id)->Send(Tick{tick.depth + 1});
                break;
            case kDestroysItself:
                delete this;
                return;
        }
    }

private:
    static constexpr int32_t kAlive = 0x5AFE;
    static constexpr int32_t kDead = 0xDEAD;

    const Kind fKind;
    StressCounters* const fCounters;
    std::atomic<int32_t> fState;
    std::unique_ptr<StressReceiver> fHelper;
    bool fHelperConnected = false;
};

TEST(GSignalThreads, SendersAndReceiversChangingOnOtherThreadsStayConsistent) {
    const int32_t kSenders = 4, kChurners = 3;
    const int32_t kSends = 3000, kChurnSteps = 400;
    StressCounters counters;
    std::atomic<bool> churning{true};
    StartLine start(kSenders + kChurners);
    std::vector<std::thread> threads;

    for (int32_t t = 0; t < kSenders; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(100 + t);
            start.Arrive();
            for (int32_t i = 0; i < kSends || churning.load(); ++i)
                TickSignal::Get(kStressIds[random() % 3])->Send(Tick{0});
        });
    }
    std::atomic<int32_t> churnersLeft{kChurners};
    for (int32_t t = 0; t < kChurners; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(200 + t);
            std::vector<std::unique_ptr<StressReceiver>> owned;
            start.Arrive();
            for (int32_t step = 0; step < kChurnSteps; ++step) {
                const int32_t id = kStressIds[random() % 3];
                switch (random() % 6) {
                    case 0: {
                        // Nobody owns it: its first message destroys it.
                        auto* r = new StressReceiver(StressReceiver::kDestroysItself, &counters);
                        r->Connect(id);
                        break;
                    }
                    case 1:
                    case 2: {
                        const auto kind = static_cast<StressReceiver::Kind>(random() % 4);
                        owned.push_back(std::make_unique<StressReceiver>(kind, &counters));
                        owned.back()->Connect(id);
                        if (kind != StressReceiver::kTogglesHelper && random() % 2) owned.back()->Connect(id);
                        break;
                    }
                    case 3:
                        if (!owned.empty()) owned[random() % owned.size()]->Disconnect(id);
                        break;
                    default:
                        if (!owned.empty()) owned.erase(owned.begin() + random() % owned.size());
                        break;
                }
                if (owned.size() > 8) owned.erase(owned.begin());
            }
            owned.clear();
            if (churnersLeft.fetch_sub(1) == 1) churning.store(false);
        });
    }
    for (auto& t : threads) t.join();

    // Whatever still waits for its first message goes now.
    for (int32_t id : kStressIds) TickSignal::Get(id)->Send(Tick{0});
    for (int32_t id : kStressIds) EXPECT_EQ(TickSignal::Get(id)->ReceiverCount(), 0) << id;
    EXPECT_EQ(counters.callsIntoDeadReceivers.load(), 0);
    EXPECT_GT(counters.deliveries.load(), 0);
}

}  // namespace

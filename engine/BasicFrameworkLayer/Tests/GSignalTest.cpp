#include "GSignal.h"
#include "GReceiver.h"
#include "GException.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

struct TestMessage {
    int32_t value;
};

using TestSignal = GSignal<TestMessage>;

// Appends its name to a log for every message; may run an action afterwards.
class Recorder : public GReceiver<TestMessage> {
public:
    Recorder(std::string name, std::string* log) : fName(std::move(name)), fLog(log) {}

    void Receive(int32_t id, const TestMessage& message) override {
        fLog->append(fName);
        lastId = id;
        lastMessage = &message;
        ++calls;
        if (action) {
            // The action may destroy this receiver: keep the callable alive.
            std::function<void()> run = action;
            run();
        }
    }

    std::function<void()> action;
    int32_t lastId = 0;
    const TestMessage* lastMessage = nullptr;
    int32_t calls = 0;

private:
    std::string fName;
    std::string* fLog;
};

std::string SendAndLog(int32_t id, std::string& log) {
    log.clear();
    TestSignal::Get(id)->Send(TestMessage{7});
    return log;
}

TEST(GSignal, SendingOnAnUnusedIdCreatesTheSignalAndCallsNobody) {
    const int32_t id = 61001;
    ASSERT_EQ(GSignalBase::Find(id), nullptr);
    TestSignal* signal = TestSignal::Get(id);
    ASSERT_NE(signal, nullptr);
    signal->Send(TestMessage{1});
    EXPECT_EQ(GSignalBase::Find(id), signal);
    EXPECT_EQ(signal->GetID(), id);
    EXPECT_EQ(signal->ReceiverCount(), 0);
    EXPECT_EQ(TestSignal::Get(id), signal);
}

TEST(GSignal, ReceiversConnectedBeforeAnySenderAreCalledInOrderWithTheSendersMessage) {
    const int32_t id = 61002;
    std::string log;
    Recorder b("b", &log), a("a", &log), c("c", &log);
    b.Connect(id);
    a.Connect(id);
    c.Connect(id);
    ASSERT_NE(GSignalBase::Find(id), nullptr);

    const TestMessage message{42};
    TestSignal::Get(id)->Send(message);
    EXPECT_EQ(log, "bac");
    EXPECT_EQ(a.lastId, id);
    EXPECT_EQ(a.lastMessage, &message);  // a reference to the sender's object, not a copy
    EXPECT_EQ(c.lastMessage, &message);
}

TEST(GSignal, ReceiversOfOtherIdsAreNotCalled) {
    std::string log;
    Recorder a("a", &log), b("b", &log);
    a.Connect(61003);
    b.Connect(61004);
    EXPECT_EQ(SendAndLog(61003, log), "a");
    EXPECT_EQ(SendAndLog(61004, log), "b");
}

TEST(GSignal, RegisterReplacesTheStoredSignalWithoutDestroyingIt) {
    const int32_t id = 61005;
    TestSignal* first = TestSignal::Get(id);
    std::string log;
    Recorder a("a", &log);
    a.Connect(id);

    auto* second = new TestSignal(id);  // registers itself
    EXPECT_EQ(GSignalBase::Find(id), second);
    EXPECT_EQ(TestSignal::Get(id), second);
    // The first one still works for whoever holds it.
    first->Send(TestMessage{1});
    EXPECT_EQ(log, "a");

    GSignalBase::Register(first);
    EXPECT_EQ(GSignalBase::Find(id), first);
    delete second;  // no longer registered: the registry keeps the first one
    EXPECT_EQ(GSignalBase::Find(id), first);
}

TEST(GSignal, ConnectingTwiceDeliversTwiceAndOneDisconnectLeavesOneConnection) {
    const int32_t id = 61006;
    std::string log;
    Recorder a("a", &log), b("b", &log);
    a.Connect(id);
    b.Connect(id);
    a.Connect(id);
    EXPECT_EQ(SendAndLog(id, log), "aba");
    a.Disconnect(id);
    EXPECT_EQ(SendAndLog(id, log), "ba");
    a.Disconnect(id);
    EXPECT_EQ(SendAndLog(id, log), "b");
}

TEST(GSignal, DisconnectOfAnIdThatWasNeverConnectedChangesNothing) {
    std::string log;
    Recorder a("a", &log), b("b", &log);
    a.Connect(61007);
    b.Connect(61007);
    a.Disconnect(61008);
    b.Disconnect(61009);
    EXPECT_EQ(SendAndLog(61007, log), "ab");
    EXPECT_EQ(TestSignal::Get(61007)->ReceiverCount(), 2);
}

TEST(GSignal, RemoveReceiverTakesOutTheFirstOccurrenceOnly) {
    const int32_t id = 61010;
    std::string log;
    Recorder a("a", &log), b("b", &log);
    a.Connect(id);
    b.Connect(id);
    a.Connect(id);
    TestSignal* signal = TestSignal::Get(id);
    signal->RemoveReceiver(static_cast<GReceiver<TestMessage>*>(&a));
    EXPECT_EQ(SendAndLog(id, log), "ba");
    signal->RemoveReceiver(static_cast<GReceiver<TestMessage>*>(&b));
    signal->RemoveReceiver(static_cast<GReceiver<TestMessage>*>(&b));  // absent: no effect
    EXPECT_EQ(SendAndLog(id, log), "a");
}

// Receivers a, b, c connected in this order; b's handler changes the
// connections during the first send. The walk must call every receiver that
// is still connected when its turn comes exactly once.
struct ChangeCase {
    const char* what;
    std::function<void(std::unique_ptr<Recorder>* r, int32_t id)> action;  // r[0..3] = a, b, c, d
    const char* firstSend;
    const char* secondSend;
};

class GSignalChangesDuringSend : public ::testing::TestWithParam<int> {};

const ChangeCase kChangeCases[] = {
    {"b disconnects itself", [](std::unique_ptr<Recorder>* r, int32_t id) { r[1]->Disconnect(id); }, "abc", "ac"},
    {"b disconnects a, behind it", [](std::unique_ptr<Recorder>* r, int32_t id) { r[0]->Disconnect(id); }, "abc", "bc"},
    {"b disconnects c, ahead of it", [](std::unique_ptr<Recorder>* r, int32_t id) { r[2]->Disconnect(id); }, "ab", "ab"},
    {"b connects a new receiver d", [](std::unique_ptr<Recorder>* r, int32_t id) { r[3]->Connect(id); }, "abcd", "abcd"},
    {"b connects a again", [](std::unique_ptr<Recorder>* r, int32_t id) { r[0]->Connect(id); }, "abca", "abca"},
    {"b destroys itself", [](std::unique_ptr<Recorder>* r, int32_t id) { r[1].reset(); }, "abc", "ac"},
    {"b destroys a, behind it", [](std::unique_ptr<Recorder>* r, int32_t id) { r[0].reset(); }, "abc", "bc"},
    {"b destroys c, ahead of it", [](std::unique_ptr<Recorder>* r, int32_t id) { r[2].reset(); }, "ab", "ab"},
    {"b disconnects and reconnects itself", [](std::unique_ptr<Recorder>* r, int32_t id) {
         r[1]->Disconnect(id);
         r[1]->Connect(id);
     }, "abcb", "acb"},
};

TEST_P(GSignalChangesDuringSend, EveryRemainingReceiverIsCalledExactlyOnce) {
    const ChangeCase& c = kChangeCases[GetParam()];
    SCOPED_TRACE(c.what);
    const int32_t id = 61100 + GetParam();
    std::string log;
    std::unique_ptr<Recorder> r[4] = {std::make_unique<Recorder>("a", &log), std::make_unique<Recorder>("b", &log),
                                      std::make_unique<Recorder>("c", &log), std::make_unique<Recorder>("d", &log)};
    for (int i = 0; i < 3; ++i) r[i]->Connect(id);
    bool done = false;
    Recorder* b = r[1].get();
    b->action = [&] {
        if (done) return;
        done = true;
        c.action(r, id);
    };
    EXPECT_EQ(SendAndLog(id, log), c.firstSend);
    EXPECT_EQ(SendAndLog(id, log), c.secondSend);
}

INSTANTIATE_TEST_SUITE_P(Cases, GSignalChangesDuringSend,
                         ::testing::Range(0, static_cast<int>(sizeof(kChangeCases) / sizeof(kChangeCases[0]))));

TEST(GSignal, AHandlerThatSendsAgainRunsANestedWalkAndBothStayValid) {
    const int32_t id = 61200;
    std::string log;
    Recorder a("a", &log), b("b", &log), c("c", &log), d("d", &log);
    a.Connect(id);
    b.Connect(id);
    c.Connect(id);
    int depth = 0;
    b.action = [&] {
        if (depth++ > 0) return;
        // The nested walk also disconnects a and connects d: the outer walk
        // must still reach c and d once each after it resumes.
        a.Disconnect(id);
        d.Connect(id);
        TestSignal::Get(id)->Send(TestMessage{2});
    };
    EXPECT_EQ(SendAndLog(id, log), "ab" "bcd" "cd");
    EXPECT_EQ(b.calls, 2);
}

TEST(GSignal, DestroyingAReceiverDisconnectsItFromEveryId) {
    std::string log;
    Recorder other("o", &log);
    other.Connect(61301);
    auto r = std::make_unique<Recorder>("r", &log);
    r->Connect(61300);
    r->Connect(61301);
    r->Connect(61301);
    r->Connect(61302);
    EXPECT_EQ(TestSignal::Get(61301)->ReceiverCount(), 3);
    r.reset();
    EXPECT_EQ(TestSignal::Get(61300)->ReceiverCount(), 0);
    EXPECT_EQ(TestSignal::Get(61301)->ReceiverCount(), 1);
    EXPECT_EQ(TestSignal::Get(61302)->ReceiverCount(), 0);
    EXPECT_EQ(SendAndLog(61300, log), "");
    EXPECT_EQ(SendAndLog(61301, log), "o");
}

TEST(GSignal, AnExceptionOfAHandlerLeavesSendAndReleasesTheSignal) {
    const int32_t id = 61400;
    std::string log;
    Recorder a("a", &log), b("b", &log), c("c", &log);
    a.Connect(id);
    b.Connect(id);
    c.Connect(id);
    bool thrown = false;
    b.action = [&] {
        if (!thrown) {
            thrown = true;
            throw GSimpleException(2450);
        }
    };
    TestSignal* signal = TestSignal::Get(id);
    EXPECT_THROW(signal->Send(TestMessage{1}), GSimpleException);
    EXPECT_EQ(log, "ab");  // c is not called for that message

    // The lock is free for another thread, and the walk's record is gone:
    // changing the table and sending again work normally.
    std::string otherLog;
    Recorder d("d", &otherLog);
    std::thread([&] {
        d.Connect(id);
        signal->Send(TestMessage{2});
    }).join();
    EXPECT_EQ(otherLog, "d");
    EXPECT_EQ(SendAndLog(id, log), "abc");
    EXPECT_EQ(otherLog, "dd");
}

TEST(GSignal, DeleteAllEmptiesTheRegistryAndLeavesReceiversUsable) {
    std::string log;
    auto a = std::make_unique<Recorder>("a", &log);
    Recorder b("b", &log);
    a->Connect(61500);
    a->Connect(61501);
    b.Connect(61501);
    ASSERT_NE(GSignalBase::Find(61500), nullptr);

    GSignalBase::DeleteAll();
    EXPECT_EQ(GSignalBase::Find(61500), nullptr);
    EXPECT_EQ(GSignalBase::Find(61501), nullptr);

    // Destroying a receiver afterwards neither fails nor brings signals back.
    a.reset();
    EXPECT_EQ(GSignalBase::Find(61500), nullptr);
    EXPECT_EQ(GSignalBase::Find(61501), nullptr);

    // A fresh signal has none of the old connections; new ones work.
    EXPECT_EQ(SendAndLog(61501, log), "");
    b.Connect(61501);
    EXPECT_EQ(SendAndLog(61501, log), "b");
    b.Disconnect(61501);
    EXPECT_EQ(SendAndLog(61501, log), "");
}

// A signal that tells when it is destroyed.
class CountingSignal : public TestSignal {
public:
    CountingSignal(int32_t id, int32_t* destroyed) : TestSignal(id), fDestroyed(destroyed) {}
    ~CountingSignal() override { ++*fDestroyed; }

private:
    int32_t* fDestroyed;
};

TEST(GSignal, DeleteAllDestroysEverySignal) {
    int32_t destroyed = 0;
    new CountingSignal(61550, &destroyed);
    new CountingSignal(61551, &destroyed);
    GSignalBase::DeleteAll();
    EXPECT_EQ(destroyed, 2);
}

TEST(GSignal, DeleteAllFromAHandlerEndsTheWalkAndTheSignalGoesAwayAfterwards) {
    const int32_t id = 61600;
    int32_t destroyed = 0;
    new CountingSignal(id, &destroyed);
    std::string log;
    Recorder a("a", &log), b("b", &log), c("c", &log);
    a.Connect(id);
    b.Connect(id);
    c.Connect(id);
    int depth = 0;
    a.action = [&] {
        // Nested send first, so that the doomed signal has two walks running.
        if (depth++ == 0) {
            TestSignal::Get(id)->Send(TestMessage{2});
            EXPECT_EQ(destroyed, 0);  // the outer walk still runs
        } else {
            GSignalBase::DeleteAll();
            EXPECT_EQ(destroyed, 0);
        }
    };
    TestSignal::Get(id)->Send(TestMessage{1});
    EXPECT_EQ(log, "aa");
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(GSignalBase::Find(id), nullptr);
}

}  // namespace

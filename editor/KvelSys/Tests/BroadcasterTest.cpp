// Signals: the order of hook, callbacks and listeners, vetoes, changes of
// the registrations during a broadcast, and the ends of both sides.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BroadcastParameter.h"
#include "Broadcaster.h"
#include "Listener.h"
#include "MessageCallBack.h"

using KvelSys::BroadcastParameter;
using KvelSys::BroadcastSingleParameter;
using KvelSys::Broadcaster;
using KvelSys::Listener;
using KvelSys::MessageCallBack;

namespace {

// Two different codes, so that a test can tell callbacks attached to one from broadcasts of the
// other.
const uint32_t kCode = 0x70686974;   // 'phit'
const uint32_t kOther = 0x61704163;  // 'apAc'

// The receivers below write their names here in the order they are called. It points to the
// fixture's log between SetUp and TearDown and is null otherwise, so a broadcast outside a test
// body must not reach them.
std::vector<std::string>* gLog = nullptr;

// Opens the protected bookkeeping of Broadcaster to the tests and logs the hook.
class BroadcasterTestBroadcaster : public Broadcaster {
public:
    // Counts the raw entries. One that was removed while a broadcast runs is still included until
    // that broadcast has ended.
    std::size_t CallBackEntries() const { return fCallBacks.size(); }
    int32_t Depth() const { return fBroadcastDepth; }

protected:
    void OnBroadcast(uint32_t, BroadcastParameter*) override { gLog->push_back("hook"); }
};

// Logs its name, notes sender and payload, runs the test's action and then gives the chosen
// answer, where false is a veto. The name is logged first, so it appears even when the action
// throws or destroys the broadcaster.
class BroadcasterTestListener : public Listener {
public:
    explicit BroadcasterTestListener(std::string name) : fName(std::move(name)) {}
    bool ListenToMessage(Broadcaster* sender, uint32_t code, BroadcastParameter* payload) override {
        gLog->push_back(fName);
        lastSender = sender;
        lastPayload = payload;
        // The action may destroy the sender but not this listener, because answer is read
        // afterwards.
        if (action) action();
        return answer;
    }
    using Listener::OwnCallBack;
    std::size_t BroadcasterCount() const { return fBroadcasters.size(); }
    std::size_t OwnedCount() const { return fOwnedCallBacks.size(); }

    bool answer = true;
    std::function<void()> action;
    Broadcaster* lastSender = nullptr;
    BroadcastParameter* lastPayload = nullptr;

private:
    std::string fName;
};

// Reports its own destruction through an optional flag, which must outlive the callback. Tests use
// it to see who deleted the object without touching it again.
class BroadcasterTestCallBack : public MessageCallBack {
public:
    BroadcasterTestCallBack(std::string name, uint32_t code, bool* deleted = nullptr)
        : MessageCallBack(code), fName(std::move(name)), fDeleted(deleted) {}
    ~BroadcasterTestCallBack() override {
        if (fDeleted) *fDeleted = true;
    }
    void Invoke(BroadcastParameter*) override {
        gLog->push_back(fName);
        if (action) action();
    }
    std::function<void()> action;

private:
    std::string fName;
    bool* fDeleted;
};

// Deletes itself when it is first invoked.
class BroadcasterTestOnce : public MessageCallBack {
public:
    explicit BroadcasterTestOnce(uint32_t code) : MessageCallBack(code) {}
    void Invoke(BroadcastParameter*) override {
        gLog->push_back("once");
        // Nothing of the object may be used after this, and it must have been created with new.
        delete this;
    }
};

// Destroys the broadcaster that it is attached to when it is invoked, and
// goes with it.
class BroadcasterTestDestroyer : public MessageCallBack {
public:
    // Attaches itself, so a test can create one with a bare new expression; the broadcaster then
    // takes it along when it dies.
    BroadcasterTestDestroyer(uint32_t code, Broadcaster* target) : MessageCallBack(code), fTarget(target) {
        AttachTo(target);
    }
    void Invoke(BroadcastParameter*) override {
        gLog->push_back("destroyer");
        // This also deletes the callback that is running, so no member may be read afterwards.
        delete fTarget;
    }

private:
    Broadcaster* fTarget;
};

class BroadcasterTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(BroadcasterTest, HookThenCallbacksThenListenersInOrder) {
    BroadcasterTestBroadcaster broadcaster;
    BroadcasterTestListener first("first"), second("second");
    EXPECT_TRUE(broadcaster.AddListener(&first));
    EXPECT_TRUE(broadcaster.AddListener(&second));
    // A second registration is refused and leaves no second entry on the listener's side, as the
    // count of 1 shows.
    EXPECT_FALSE(broadcaster.AddListener(&first));
    EXPECT_EQ(first.BroadcasterCount(), 1u);
    (new BroadcasterTestCallBack("callback", kCode))->AttachTo(&broadcaster);
    (new BroadcasterTestCallBack("other code", kOther))->AttachTo(&broadcaster);

    BroadcastSingleParameter<int32_t> payload(42);
    EXPECT_TRUE(broadcaster.BroadcastMessage(kCode, &payload));
    // "other code" is missing because that callback was attached to kOther and the broadcast
    // carries kCode.
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "callback", "first", "second"}));
    EXPECT_EQ(first.lastSender, &broadcaster);
    // The cast relies on the test having sent exactly this payload type above.
    EXPECT_EQ(static_cast<BroadcastSingleParameter<int32_t>*>(first.lastPayload)->GetValue(), 42);
    EXPECT_EQ(broadcaster.Depth(), 0);

    // The first removal succeeds, the second finds nothing, and the listener's own record of its
    // broadcasters shrinks with it.
    EXPECT_TRUE(broadcaster.RemoveListener(&first));
    EXPECT_FALSE(broadcaster.RemoveListener(&first));
    EXPECT_FALSE(broadcaster.HasListener(&first));
    EXPECT_EQ(first.BroadcasterCount(), 0u);
}

TEST_F(BroadcasterTest, AVetoStopsTheRestAfterTheCallbacksRan) {
    BroadcasterTestBroadcaster broadcaster;
    BroadcasterTestListener first("first"), second("second"), third("third");
    for (Listener* l : std::vector<Listener*>{&first, &second, &third}) broadcaster.AddListener(l);
    (new BroadcasterTestCallBack("callback", kCode))->AttachTo(&broadcaster);
    // The second of three listeners refuses, so the log must end with it: "third" is not called
    // and the broadcast returns false. The callback has no answer to give and has already run by
    // then.
    second.answer = false;
    EXPECT_FALSE(broadcaster.BroadcastMessage(kCode));
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "callback", "first", "second"}));
}

TEST_F(BroadcasterTest, ListenersThatLeaveOrJoinDuringABroadcast) {
    BroadcasterTestBroadcaster broadcaster;
    BroadcasterTestListener first("first"), second("second"), third("third"), late("late");
    for (Listener* l : std::vector<Listener*>{&first, &second, &third}) broadcaster.AddListener(l);
    // The first removes itself and the third, and lets a new one join.
    first.action = [&] {
        // Three changes under a running broadcast: the caller leaves, a listener not yet called
        // leaves, and a new one joins.
        broadcaster.RemoveListener(&first);
        broadcaster.RemoveListener(&third);
        broadcaster.AddListener(&late);
    };
    EXPECT_TRUE(broadcaster.BroadcastMessage(kCode));
    // "third" is skipped although it was registered at the start, and "late" has to wait for the
    // next broadcast.
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "first", "second"}));
    log.clear();
    EXPECT_TRUE(broadcaster.BroadcastMessage(kCode));
    // "first" is gone, so its action does not run again and "late" now follows "second".
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "second", "late"}));
}

TEST_F(BroadcasterTest, ACallbackRemovedDuringABroadcastIsSkippedAndErasedAfterwards) {
    BroadcasterTestBroadcaster broadcaster;
    BroadcasterTestListener listener("listener");
    broadcaster.AddListener(&listener);
    auto* first = new BroadcasterTestCallBack("first", kCode);
    bool secondDeleted = false;
    auto* second = new BroadcasterTestCallBack("second", kCode, &secondDeleted);
    auto* third = new BroadcasterTestCallBack("third", kCode);
    first->AttachTo(&broadcaster);
    second->AttachTo(&broadcaster);
    third->AttachTo(&broadcaster);
    // The first takes the second out; the listener nests a broadcast, whose
    // end must not compact under the outer one.
    first->action = [&] { broadcaster.RemoveCallBack(second); };
    // The nested broadcast calls this listener again, so the counter lets just the first call
    // nest; otherwise it would go on without end.
    int nested = 0;
    listener.action = [&] {
        if (nested++ == 0) {
            // "second" is already out but its entry still counts, since erasing it now would shift
            // the entries under the running walk.
            EXPECT_EQ(broadcaster.CallBackEntries(), 3u);
            broadcaster.BroadcastMessage(kOther);
            // The inner broadcast has brought the depth from 2 back to 1, not to 0, so the three
            // entries must still be there.
            EXPECT_EQ(broadcaster.Depth(), 1);
            EXPECT_EQ(broadcaster.CallBackEntries(), 3u);
        }
    };
    EXPECT_TRUE(broadcaster.BroadcastMessage(kCode));
    // The last two items come from the nested broadcast: the hook and the listener hear kOther,
    // while the callbacks wait for kCode.
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "first", "third", "listener", "hook", "listener"}));
    // The outer broadcast has ended, so the entry of "second" is erased and two of three remain.
    EXPECT_EQ(broadcaster.CallBackEntries(), 2u);
    EXPECT_FALSE(secondDeleted);
    // After its removal the callback belongs to the test again. Deleting it must not disturb the
    // two that are left.
    delete second;  // no longer attached
    EXPECT_EQ(broadcaster.CallBackEntries(), 2u);
}

TEST_F(BroadcasterTest, ACallbackThatDeletesItselfDuringABroadcast) {
    BroadcasterTestBroadcaster broadcaster;
    (new BroadcasterTestOnce(kCode))->AttachTo(&broadcaster);
    (new BroadcasterTestCallBack("always", kCode))->AttachTo(&broadcaster);
    EXPECT_TRUE(broadcaster.BroadcastMessage(kCode));
    EXPECT_TRUE(broadcaster.BroadcastMessage(kCode));
    // The callback is gone after its first call, yet the one behind it is still reached in the
    // same broadcast.
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "once", "always", "hook", "always"}));
    EXPECT_EQ(broadcaster.CallBackEntries(), 1u);
}

// The depth comes down however the broadcast ends, so that later removals
// erase their entries again.
TEST_F(BroadcasterTest, AnExceptionPassesThroughToTheSender) {
    BroadcasterTestBroadcaster broadcaster;
    BroadcasterTestListener listener("listener");
    broadcaster.AddListener(&listener);
    // Thrown from inside the broadcast, so the normal end of the walk is not reached.
    listener.action = [] { throw std::runtime_error("refused loudly"); };
    EXPECT_THROW(broadcaster.BroadcastMessage(kCode), std::runtime_error);
    EXPECT_EQ(broadcaster.Depth(), 0);
    auto* callBack = new BroadcasterTestCallBack("callback", kOther);
    callBack->AttachTo(&broadcaster);
    // With a depth left above 0 this removal would merely mark the entry, and the count below
    // would be 1 instead of 0.
    broadcaster.RemoveCallBack(callBack);
    EXPECT_EQ(broadcaster.CallBackEntries(), 0u);
    delete callBack;
}

TEST_F(BroadcasterTest, ForwardingNamesTheFirstSenderAndSkipsHookAndCallbacks) {
    BroadcasterTestBroadcaster origin, relay;
    BroadcasterTestListener first("first"), second("second");
    relay.AddListener(&first);
    relay.AddListener(&second);
    (new BroadcasterTestCallBack("callback", kCode))->AttachTo(&relay);
    // A veto counts in a forward as well: the result is false and "second" is not reached.
    first.answer = false;
    EXPECT_FALSE(relay.ForwardMessage(&origin, kCode, nullptr));
    // Neither "hook" nor "callback" appears, although the relay has both.
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(first.lastSender, &origin);
}

TEST_F(BroadcasterTest, DestroyingEitherSideUnregistersBoth) {
    BroadcasterTestListener listener("listener");
    {
        BroadcasterTestBroadcaster a, b;
        a.AddListener(&listener);
        b.AddListener(&listener);
        EXPECT_EQ(listener.BroadcasterCount(), 2u);
        {
            // Dies while both broadcasters live, so its destructor has to take it out of a and b;
            // the next broadcast then logs just "listener".
            BroadcasterTestListener shortLived("short");
            a.AddListener(&shortLived);
            b.AddListener(&shortLived);
        }
        EXPECT_TRUE(a.BroadcastMessage(kCode));
        EXPECT_EQ(log, (std::vector<std::string>{"hook", "listener"}));
    }
    // Now the broadcasters died first, and the listener must have forgotten both.
    EXPECT_EQ(listener.BroadcasterCount(), 0u);

    BroadcasterTestBroadcaster broadcaster;
    auto* other = new BroadcasterTestListener("other");
    broadcaster.AddListener(&listener);
    broadcaster.AddListener(other);
    // Unlike a plain removal, the object itself is gone here, so the walk must not call it any
    // more.
    listener.action = [&] { delete other; };  // a listener not yet called dies
    log.clear();
    EXPECT_TRUE(broadcaster.BroadcastMessage(kCode));
    EXPECT_EQ(log, (std::vector<std::string>{"hook", "listener"}));
    EXPECT_FALSE(broadcaster.HasListener(other));
}

TEST_F(BroadcasterTest, OwnedCallbacksGoWithTheirListenerOrTheirBroadcaster) {
    bool deleted = false;
    auto broadcaster = std::make_unique<BroadcasterTestBroadcaster>();
    {
        BroadcasterTestListener listener("listener");
        auto* callBack = new BroadcasterTestCallBack("callback", kCode, &deleted);
        callBack->AttachTo(broadcaster.get());
        // The listener now owns the callback. When the block ends it deletes it, and the callback
        // takes its entry out of the broadcaster, which lives on.
        listener.OwnCallBack(callBack);
        EXPECT_EQ(listener.OwnedCount(), 1u);
    }
    EXPECT_TRUE(deleted);
    EXPECT_EQ(broadcaster->CallBackEntries(), 0u);

    deleted = false;
    BroadcasterTestListener keeper("keeper");
    auto* callBack = new BroadcasterTestCallBack("callback", kCode, &deleted);
    callBack->AttachTo(broadcaster.get());
    // Two entries name one object, so the dying broadcaster must delete it once and not once for
    // each entry.
    callBack->AttachTo(broadcaster.get());  // attached twice
    keeper.OwnCallBack(callBack);
    broadcaster.reset();
    EXPECT_TRUE(deleted);
    // The owner has dropped its pointer too; otherwise it would delete the callback a second time
    // at the end of the test.
    EXPECT_EQ(keeper.OwnedCount(), 0u);

    deleted = false;
    BroadcasterTestListener stopping("stopping");
    // This one was not attached anywhere, so StopListening alone accounts for its deletion.
    stopping.OwnCallBack(new BroadcasterTestCallBack("callback", kCode, &deleted));
    stopping.StopListening();
    EXPECT_TRUE(deleted);
}

// A receiver may destroy the broadcaster that calls it: the broadcast stops
// there and touches nothing of it again, also from an outer broadcast.
TEST_F(BroadcasterTest, ABroadcasterDestroyedDuringItsOwnBroadcastIsLeftAlone) {
    // The ways in which the broadcaster can die under its own call. Each case lists the expected
    // result and the receivers that were still reached; "second" is in none of the logs, as the
    // walk must end at the destruction.
    enum Way { kByCallBack, kByListener, kByRefusingListener, kInANestedBroadcast, kInAForward };
    const struct {
        const char* name;
        Way way;
        bool result;
        std::vector<std::string> log;
    } cases[] = {
        {"a callback", kByCallBack, true, {"hook", "destroyer"}},
        {"a listener", kByListener, true, {"hook", "later", "first"}},
        {"a listener that refuses", kByRefusingListener, false, {"hook", "later", "first"}},
        {"a nested broadcast", kInANestedBroadcast, true, {"hook", "later", "first", "hook", "destroyer"}},
        {"a forward", kInAForward, true, {"first"}},
    };
    for (const auto& c : cases) {
        log.clear();
        // Deleted by one of the receivers in each case, so the loop has no delete of its own.
        auto* broadcaster = new BroadcasterTestBroadcaster();
        BroadcasterTestListener first("first"), second("second");
        broadcaster->AddListener(&first);
        broadcaster->AddListener(&second);
        bool laterDeleted = false;
        // Attached before "later", so in this case "later" is not called any more but is still
        // deleted along with the broadcaster.
        if (c.way == kByCallBack) new BroadcasterTestDestroyer(kCode, broadcaster);
        // Waits for kOther, so it stays quiet in the outer broadcast and strikes in the one that
        // "first" nests. The outer one must then notice that its broadcaster is gone.
        if (c.way == kInANestedBroadcast) new BroadcasterTestDestroyer(kOther, broadcaster);
        (new BroadcasterTestCallBack("later", kCode, &laterDeleted))->AttachTo(broadcaster);
        if (c.way == kByListener || c.way == kByRefusingListener || c.way == kInAForward)
            first.action = [broadcaster] { delete broadcaster; };
        if (c.way == kInANestedBroadcast) first.action = [broadcaster] { broadcaster->BroadcastMessage(kOther); };
        // The answer of the listener that destroyed the broadcaster still counts: a refusal gives
        // false, and the other ways give true.
        first.answer = c.way != kByRefusingListener;
        // Named as the sender in the forward. It is a separate object, so it survives the death of
        // the broadcaster that passes the message on.
        BroadcasterTestBroadcaster origin;
        const bool result =
            c.way == kInAForward ? broadcaster->ForwardMessage(&origin, kCode, nullptr) : broadcaster->BroadcastMessage(kCode);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(log, c.log) << c.name;
        // "later" was still attached, so it must have died with the broadcaster, whether or not it
        // had been called.
        EXPECT_TRUE(laterDeleted) << c.name;
        EXPECT_EQ(first.BroadcasterCount(), 0u) << c.name;
        EXPECT_EQ(second.BroadcasterCount(), 0u) << c.name;
    }
}

// Every entry of a callback attached twice goes with it, so that no later
// broadcast calls it.
TEST_F(BroadcasterTest, ACallbackAttachedTwiceLeavesNoEntryWhenDeleted) {
    // Runs once with the callback deleted between broadcasts and once with the callback deleting
    // itself inside one.
    for (const bool duringABroadcast : {false, true}) {
        log.clear();
        BroadcasterTestBroadcaster broadcaster;
        // The cast gives both branches a common type; two unrelated pointers to derived classes
        // would not compile here.
        MessageCallBack* twice = duringABroadcast ? static_cast<MessageCallBack*>(new BroadcasterTestOnce(kCode))
                                                  : new BroadcasterTestCallBack("twice", kCode);
        twice->AttachTo(&broadcaster);
        twice->AttachTo(&broadcaster);
        (new BroadcasterTestCallBack("always", kCode))->AttachTo(&broadcaster);
        if (duringABroadcast) {
            EXPECT_TRUE(broadcaster.BroadcastMessage(kCode));
            // "once" is logged a single time: its first entry deletes the object, and the second
            // must be skipped in the same walk.
            EXPECT_EQ(log, (std::vector<std::string>{"hook", "once", "always"}));
        } else {
            // Two entries for the callback attached twice and one for "always".
            EXPECT_EQ(broadcaster.CallBackEntries(), 3u);
            delete twice;
        }
        // Both entries have gone with the object, so one of three is left either way.
        EXPECT_EQ(broadcaster.CallBackEntries(), 1u) << duringABroadcast;
        log.clear();
        EXPECT_TRUE(broadcaster.BroadcastMessage(kCode));
        EXPECT_EQ(log, (std::vector<std::string>{"hook", "always"})) << duringABroadcast;
    }
}

/*
 * Drives the IPC manager from inside one process, with PartnerQueue objects standing for the
 * shared memory of the other side. Outgoing messages wait in the manager until a tick signal posts
 * them; the same tick takes records out of the inbox and hands them to the receivers registered
 * for their id. The tests send the tick by hand and then look at the shared data area or at a log
 * of received messages. The manager is a counted singleton, so a test must give back what it
 * created, or the next one would start with its state.
 */
#include "GIPCManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GIPCMessageReceiver.h"
#include "GIPCQueue.h"
#include "GIPCRegistration.h"
#include "GSignal.h"
#include "IPCTestSupport.h"
#include "StringTestSupport.h"

using ipctest::OwnPid;
using ipctest::PartnerQueue;
using strtest::BufferOf;
using strtest::Str;

namespace {

// Stands in for the periodic tick, so that a test decides exactly when the manager posts and
// receives.
void SendTick() { GSignal<GEmptyMessage>::Get(GIPCManager::kTickSignal)->Send(GEmptyMessage()); }

// A manager for one test, released at the end.
class ManagerScope {
public:
    ManagerScope() {
        GIPCManager::Create();
        fManager = GIPCManager::Instance();
    }
    ~ManagerScope() {
        if (GIPCManager::Instance()) GIPCManager::Release();
    }
    GIPCManager* operator->() const { return fManager; }

private:
    // Not owned: the manager goes away with the last Release, and the pointer must not be used
    // after that.
    GIPCManager* fManager;
};

// Records what it receives; may unregister itself on the first message.
class MessageRecorder : public GIPCMessageReceiver {
public:
    // The log is held by reference and shared between recorders, so it shows the order across
    // receivers too. It must outlive them.
    MessageRecorder(const char* name, std::vector<std::string>& log, bool leaveOnFirst = false)
        : fName(name), fLog(log), fLeaveOnFirst(leaveOnFirst) {}
    void ReceiveMessage(const GIPCReceivedMessage& message) override {
        fLog.push_back(fName + ":" + std::to_string(message.messageId) + ":" + Str(message.payload) + ":" +
                       std::to_string(message.senderProcessId));
        // Removes the receiver while the manager is still handing out this very message; receivers
        // after it in the list must not be skipped.
        if (fLeaveOnFirst) GIPCManager::Instance()->RemoveReceiver(message.messageId, this);
    }

private:
    std::string fName;
    std::vector<std::string>& fLog;
    bool fLeaveOnFirst;
};

std::string Sent(const char* payload, int32_t id) {
    return std::to_string(id) + ":" + payload + ":" + std::to_string(OwnPid());
}

}  // namespace

// The count runs 1, 2, 1, 0. The extra Release at 0 must not take it below zero, or the next
// Create would not be matched by a single Release.
TEST(GIPCManagerTest, CreateAndReleaseAreCounted) {
    EXPECT_EQ(GIPCManager::Instance(), nullptr);
    GIPCManager::Create();
    GIPCManager* manager = GIPCManager::Instance();
    ASSERT_NE(manager, nullptr);
    GIPCManager::Create();
    EXPECT_EQ(GIPCManager::Instance(), manager);
    GIPCManager::Release();
    EXPECT_EQ(GIPCManager::Instance(), manager);
    GIPCManager::Release();
    EXPECT_EQ(GIPCManager::Instance(), nullptr);
    GIPCManager::Release();
    EXPECT_EQ(GIPCManager::Instance(), nullptr);
    GIPCManager::Create();
    EXPECT_NE(GIPCManager::Instance(), nullptr);
    GIPCManager::Release();
    EXPECT_EQ(GIPCManager::Instance(), nullptr);
}

TEST(GIPCManagerTest, TheTickPostsPendingMessages) {
    ManagerScope manager;
    PartnerQueue target(256);
    manager->QueueMessage(-1, OwnPid(), target.Number(), 31, BufferOf("go"), false);
    // The last argument asks for a unique post. It is applied at the tick, not when queuing, so
    // all three messages are pending first; then this one finds its equal already in the queue and
    // adds nothing.
    manager->QueueMessage(-1, OwnPid(), target.Number(), 31, BufferOf("go"), true);
    manager->QueueMessage(-1, OwnPid(), target.Number(), 31, BufferOf("go"), false);
    EXPECT_EQ(manager->GetPendingCount(), 3);
    SendTick();
    EXPECT_EQ(manager->GetPendingCount(), 0);
    GIPCQueue queue;
    queue.Open(-1, OwnPid(), target.Number());
    GTable<GIPCReceivedMessage> messages;
    queue.TakeAll(messages);
    ASSERT_EQ(messages.Count(), 2);  // the unique one found the first
    for (int32_t i = 0; i < messages.Count(); ++i) {
        EXPECT_EQ(messages[i].senderProcessId, OwnPid());
        EXPECT_EQ(messages[i].messageId, 31);
        EXPECT_EQ(Str(messages[i].payload), "go");
    }
}

TEST(GIPCManagerTest, AMessageThatDoesNotFitWaitsAndOneWithoutQueueIsDropped) {
    ManagerScope manager;
    PartnerQueue target(64);  // 52 bytes free
    const int32_t missing = ipctest::NextNumber();
    const ipctest::NameRemoval removal(ipctest::LockName(OwnPid(), missing));
    // A record takes 20 bytes beside its payload, so each of these two needs 50. After the first
    // only 2 of the 52 bytes remain, and the second stays pending.
    manager->QueueMessage(-1, OwnPid(), target.Number(), 1, BufferOf(std::string(30, 'a')), false);
    manager->QueueMessage(-1, OwnPid(), target.Number(), 2, BufferOf(std::string(30, 'b')), false);
    manager->QueueMessage(-1, OwnPid(), missing, 3, BufferOf("lost"), false);
    manager->QueueMessage(-1, -5, 1, 3, BufferOf("bad name"), false);
    SendTick();
    EXPECT_EQ(manager->GetPendingCount(), 1);
    EXPECT_EQ(target.Data(20), 1);
    // The partner takes the first message out; the second goes next time.
    target.SetData(4, 8);
    SendTick();
    EXPECT_EQ(manager->GetPendingCount(), 0);
    EXPECT_EQ(target.Data(20), 2);
}

TEST(GIPCManagerTest, ReceivedMessagesGoToTheReceiversOfTheirId) {
    ManagerScope manager;
    PartnerQueue inbox(512);
    GIPCQueue* queue = new GIPCQueue();
    queue->Open(-1, OwnPid(), inbox.Number());
    // The queue comes from new and is not deleted here; passing true leaves it to the manager.
    manager->SetInbox(queue, true);

    std::vector<std::string> log;
    MessageRecorder once("once", log, true);
    MessageRecorder always("always", log);
    MessageRecorder other("other", log);
    manager->AddReceiver(7, &once);
    manager->AddReceiver(7, &always);
    manager->AddReceiver(8, &other);
    manager->AddReceiver(9, &other);
    manager->RemoveReceiver(9, &other);
    manager->RemoveReceiver(9, &always);  // not registered: nothing

    inbox.AppendMessage(OwnPid(), 7, "a");
    inbox.AppendMessage(OwnPid(), 9, "nobody");
    inbox.AppendMessage(OwnPid(), 8, "b");
    inbox.AppendMessage(OwnPid(), 10, "nobody");
    inbox.AppendMessage(OwnPid(), 7, "c");
    SendTick();
    // Receivers of one id are served in the order they were added. "once" left after "a", so "c"
    // reaches "always" alone. The messages for 9 and 10 find no receiver but are still taken out,
    // as the end value of 8 shows.
    EXPECT_EQ(log, (std::vector<std::string>{"once:" + Sent("a", 7), "always:" + Sent("a", 7),
                                             "other:" + Sent("b", 8), "always:" + Sent("c", 7)}));
    EXPECT_EQ(inbox.End(), 8);
}

TEST(GIPCManagerTest, TheLastReleaseSendsAndReceivesWhatIsLeft) {
    PartnerQueue target(256);
    PartnerQueue inbox(256);
    std::vector<std::string> log;
    MessageRecorder recorder("r", log);
    GIPCManager::Create();
    GIPCManager* manager = GIPCManager::Instance();
    manager->QueueMessage(-1, OwnPid(), target.Number(), 5, BufferOf("bye"), false);
    GIPCQueue* queue = new GIPCQueue();
    queue->Open(-1, OwnPid(), inbox.Number());
    manager->SetInbox(queue, true);
    manager->AddReceiver(6, &recorder);
    inbox.AppendMessage(OwnPid(), 6, "last");
    // No tick was sent before this, so both the posting of "bye" and the delivery of "last" must
    // happen inside the release. The recorder has to be alive until then.
    GIPCManager::Release();
    EXPECT_EQ(GIPCManager::Instance(), nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"r:" + Sent("last", 6)});
    EXPECT_EQ(target.Data(20), 5);  // the message id of the one record
    EXPECT_EQ(target.BytesAt(28, 3), "bye");
    // The manager no longer listens.
    SendTick();
}

TEST(GIPCManagerTest, TheRegistrationTakesItsEntriesOutNewestFirst) {
    PartnerQueue table(256);
    // The memory serves as a plain table here: offset 8 holds the end, entries start at 12 and
    // take 8 bytes each. The first append writes at 12 and 16 and moves the end to 20.
    table.SetData(8, 12);
    auto entryAt = [&](int32_t i) {
        return std::vector<int32_t>{table.Data(12 + 8 * i), table.Data(16 + 8 * i)};
    };
    auto append = [&](int32_t a, int32_t b) {
        const int32_t end = table.Data(8);
        table.SetData(end, a);
        table.SetData(end + 4, b);
        table.SetData(8, end + 8);
    };
    append(1, 1);
    append(2, 2);
    GIPCQueue* queue = new GIPCQueue();
    queue->Open(-1, OwnPid(), table.Number());
    GIPCRegistration* registration = new GIPCRegistration(queue);
    ASSERT_TRUE(registration->Enter(3, 3));
    ASSERT_TRUE(registration->Enter(4, 4));
    append(5, 5);  // another process's entry
    EXPECT_EQ(table.Data(8), 12 + 5 * 8);

    {
        ManagerScope manager;
        manager->SetRegistration(registration, true);
    }
    // (4,4) went first, replaced by the last entry (5,5); then (3,3), again
    // replaced by (5,5).
    EXPECT_EQ(table.Data(8), 12 + 3 * 8);
    EXPECT_EQ(entryAt(0), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(entryAt(1), (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(entryAt(2), (std::vector<int32_t>{5, 5}));
}

TEST(GIPCManagerTest, ARegistrationTableWithoutRoomOrWithABadEnd) {
    // After the 12 leading bytes 20 remain: two entries use 16 of them, and a third would end at
    // 36, beyond 32.
    PartnerQueue table(36);  // data area of 32 bytes: room for two entries
    table.SetData(8, 12);
    GIPCQueue* queue = new GIPCQueue();
    queue->Open(-1, OwnPid(), table.Number());
    {
        GIPCRegistration registration(queue);
        EXPECT_TRUE(registration.Enter(1, 2));
        EXPECT_TRUE(registration.Enter(3, 4));
        EXPECT_FALSE(registration.Enter(5, 6));
        EXPECT_EQ(registration.GetEntries().Count(), 2);
        table.SetData(8, 1000);
        EXPECT_EQ(ipctest::RaisedID([&] { registration.Enter(7, 8); }), 40161);
        // Puts back the true end, 12 + 2 * 8, so that the registration can take out its two
        // entries when the block closes.
        table.SetData(8, 28);
    }
    EXPECT_EQ(table.Data(8), 12);
}

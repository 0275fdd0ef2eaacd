/*
 * Keeps the one manager object, counted by Create and Release, and moves messages both ways on a
 * timer tick. QueueMessage only stores a message; SendPending later opens the target queue, posts,
 * and keeps what did not fit. DispatchReceived empties the inbox into a local table and calls the
 * receivers registered for each message id. The tick is connected by the first queued message or
 * installed inbox, so a manager with neither does not listen.
 */
#include "GIPCManager.h"

#include "GException.h"
#include "GIPCMessageReceiver.h"
#include "GIPCQueue.h"
#include "GIPCRegistration.h"
#include "GProcessInfo.h"
#include "platform/PlatformSync.h"

namespace {

// Counted by the framework's start-up and shut-down, on the thread that
// runs them.
GIPCManager* gManager = nullptr;
int32_t gCreateCount = 0;

int32_t CurrentProcessId() {
    // The process information object may not exist, in which case the platform is asked directly.
    const GProcessInfo* info = GProcessInfo::Instance();
    return static_cast<int32_t>(info ? info->GetCurrentProcessId() : ovplatform::CurrentProcessId());
}

// Puts `next` in the place of `current`. The old object is deleted only when
// it was owned and is not the one that takes its place.
template <class T>
void Replace(T*& current, bool& ownsCurrent, T* next, bool ownsNext) {
    // The old state is saved before it is overwritten. Installing the same object again only
    // changes who owns it, and a null is recorded as not owned.
    T* old = current;
    const bool ownedOld = ownsCurrent;
    current = next;
    ownsCurrent = next && ownsNext;
    if (ownedOld && old != next) delete old;
}

}  // namespace

void GIPCManager::Create() {
    // The count rises only after construction, so a constructor that throws leaves it at 0 and the
    // next Create tries again.
    if (gCreateCount == 0) gManager = new GIPCManager();
    ++gCreateCount;
}

void GIPCManager::Release() {
    if (gCreateCount <= 0) return;
    if (--gCreateCount > 0) return;
    GIPCManager* manager = gManager;
    // Cleared before the delete: receivers called by the destructor's last dispatch get null from
    // Instance and not an object that is half gone.
    gManager = nullptr;
    delete manager;
}

GIPCManager* GIPCManager::Instance() { return gManager; }

GIPCManager::GIPCManager()
    : fOwnsInbox(false), fInbox(nullptr), fOwnsRegistration(false), fRegistration(nullptr), fReceivers(1),
      fListening(false) {}

GIPCManager::~GIPCManager() {
    // No tick may reach the manager while it goes.
    DisconnectAll();
    fListening = false;
    try {
        SendPending();
        DispatchReceived();
    } catch (const GException&) {
        // A receiver's failure cannot stop the shut-down.
    }
    SetRegistration(nullptr, false);
    // The inbox can go only now, because the last DispatchReceived reads from it.
    SetInbox(nullptr, false);
    // The tables belong to the manager; the receivers listed in them do not and are left alone.
    for (int32_t i = fReceivers.FirstEntry(); i >= 0; i = fReceivers.NextEntry(i)) delete fReceivers.ValueAt(i);
}

void GIPCManager::Receive(int32_t id, const GEmptyMessage& message) {
    if (id != kTickSignal) return;
    SendPending();
    DispatchReceived();
}

void GIPCManager::Listen() {
    if (fListening) return;
    Connect(kTickSignal);
    // Set after Connect, so that if connecting throws, the next call tries again.
    fListening = true;
}

void GIPCManager::QueueMessage(int32_t session, int32_t processId, int32_t queueNumber, int32_t messageId,
                               const GBuffer& payload, bool unique) {
    GSharedObject<GIPCOutgoingMessage> message(
        new GIPCOutgoingMessage(session, processId, queueNumber, messageId, payload, unique));
    fPending.Append(message);
    Listen();
}

void GIPCManager::SetInbox(GIPCQueue* inbox, bool owns) {
    Replace(fInbox, fOwnsInbox, inbox, owns);
    if (inbox) Listen();
}

void GIPCManager::SetRegistration(GIPCRegistration* registration, bool owns) {
    Replace(fRegistration, fOwnsRegistration, registration, owns);
}

void GIPCManager::AddReceiver(int32_t messageId, GIPCMessageReceiver* receiver) {
    Receivers** found = fReceivers.Lookup(messageId);
    if (!found) {
        Receivers* receivers = new Receivers();
        try {
            found = &fReceivers.Set(messageId, receivers);
        } catch (...) {
            // The dictionary holds the table only once Set has returned; until then it must be
            // freed here.
            delete receivers;
            throw;
        }
    }
    (*found)->Append(receiver);
}

void GIPCManager::RemoveReceiver(int32_t messageId, GIPCMessageReceiver* receiver) {
    // The table stays even when empty: a dispatch may be walking it.
    Receivers** found = fReceivers.Lookup(messageId);
    if (!found) return;
    const int32_t index = (*found)->Find(receiver);
    if (index >= 0) (*found)->RemoveAt(index);
}

void GIPCManager::SendPending() {
    if (fPending.IsEmpty()) return;
    // The batch is moved out first, so a message put back below waits for the next call and is not
    // retried in this loop. A later, smaller message for the same queue can be posted ahead of one
    // that did not fit.
    GTable<GSharedObject<GIPCOutgoingMessage>> sending;
    sending.AppendRange(fPending.Data(), fPending.Count());
    fPending.RemoveAll();
    const int32_t sender = CurrentProcessId();
    for (int32_t i = 0; i < sending.Count(); ++i) {
        const GIPCOutgoingMessage& message = *sending[i];
        bool posted = false;
        try {
            // The queue lives for one message only, so the target is closed again before the next
            // message is tried.
            GIPCQueue queue;
            queue.Open(message.session, message.processId, message.queueNumber);
            posted = message.unique ? queue.PostUnique(sender, message.messageId, message.payload)
                                    : queue.Post(sender, message.messageId, message.payload);
        } catch (const GException&) {
            // The queue is missing, misnamed or not understood: the message
            // could never go.
            continue;
        }
        if (!posted) fPending.Append(sending[i]);
    }
}

void GIPCManager::DispatchReceived() {
    if (!fInbox) return;
    GTable<GIPCReceivedMessage> messages;
    // Receivers work from this local table, so one that replaces the inbox does not disturb the
    // loop.
    fInbox->TakeAll(messages);
    for (int32_t i = 0; i < messages.Count(); ++i) {
        Receivers** found = fReceivers.Lookup(messages[i].messageId);
        // The message has already left the inbox, so without a registered table for its id it is
        // dropped.
        if (!found) continue;
        Receivers::Iterator it(**found);
        while (it.Next()) (*it)->ReceiveMessage(messages[i]);
    }
}

#pragma once
// The process's inter-process message manager. On every timer tick (signal
// 101) it posts the messages waiting to go out to their target queues, then
// takes the messages out of its own inbox queue, if it has one, and hands
// each to the receivers registered for its message id.
//
// One manager per process, made by the framework's start-up (Create,
// counted) and destroyed by its shut-down (Release, counted). It has no
// lock: it is used on the thread that delivers the timer tick.
#include <cstdint>

#include "GBuffer.h"
#include "GDict.h"
#include "GEmptyMessage.h"
#include "GIPCOutgoingMessage.h"
#include "GNonCopyable.h"
#include "GReceiver.h"
#include "GSharedObject.h"
#include "GTable.h"

class GIPCMessageReceiver;
class GIPCQueue;
class GIPCRegistration;

class GIPCManager : public GNonCopyable, public GReceiver<GEmptyMessage> {
public:
    static constexpr int32_t kTickSignal = 101;

    // The first call makes the manager; later calls only count.
    static void Create();
    // The last release (one for each Create) destroys the manager; extra
    // releases do nothing.
    static void Release();
    // The manager, or null outside Create and the last Release.
    static GIPCManager* Instance();

    // Sends what waits to go out and hands on what came in; its last
    // messages are sent and received as it goes.
    ~GIPCManager() override;

    // On the timer tick: SendPending, then DispatchReceived.
    void Receive(int32_t id, const GEmptyMessage& message) override;

    // Queues a message for the queue `queueNumber` of process `processId`
    // in session `session` (-1: the global namespace). A unique message is
    // not posted when an equal one (same id and payload) is queued there.
    void QueueMessage(int32_t session, int32_t processId, int32_t queueNumber, int32_t messageId,
                      const GBuffer& payload, bool unique);
    // Messages queued and not yet posted.
    int32_t GetPendingCount() const { return fPending.Count(); }

    // Installs the queue whose messages are handed to the receivers (may be
    // null); an inbox installed before is deleted when it was owned.
    void SetInbox(GIPCQueue* inbox, bool owns);
    GIPCQueue* GetInbox() const { return fInbox; }
    // Installs this process's registration (may be null), which goes with
    // the manager; one installed before is deleted when it was owned.
    void SetRegistration(GIPCRegistration* registration, bool owns);

    // Receivers of a message id, called in order of registration. A receiver
    // registered twice is called twice.
    void AddReceiver(int32_t messageId, GIPCMessageReceiver* receiver);
    // Removes one registration of the receiver for the id, if any; allowed
    // while the receiver is being called.
    void RemoveReceiver(int32_t messageId, GIPCMessageReceiver* receiver);

    // Posts each waiting message to its queue (the sender is this process).
    // A message that does not fit stays for the next try; one that cannot be
    // posted (no such queue, a bad name, an unknown format) is dropped.
    void SendPending();
    // Takes every message out of the inbox and hands it to the receivers of
    // its id. Nothing without an inbox.
    void DispatchReceived();

private:
    using Receivers = GTable<GIPCMessageReceiver*>;

    GIPCManager();
    // Listens to the timer tick from the first work on.
    void Listen();

    bool fOwnsInbox;
    GIPCQueue* fInbox;
    bool fOwnsRegistration;
    GIPCRegistration* fRegistration;
    GTable<GSharedObject<GIPCOutgoingMessage>> fPending;
    // Tables live at fixed addresses, so that a walk over one survives
    // receivers being registered for other ids meanwhile.
    GDict<int32_t, Receivers*> fReceivers;
    bool fListening;
};

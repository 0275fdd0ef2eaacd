#pragma once
// The untyped half of the engine's message bus: a signal's id, its lock and
// the process-wide registry that maps ids to signals.
//
// Locks are always taken in the order receiver, registry, signal. The
// registry lock is held only for the registry's own work, never while a
// signal lock is being waited for.
#include <atomic>
#include <cstdint>

#include "platform/PlatformSync.h"

template <class M>
class GReceiver;

class GSignalBase {
public:
    virtual ~GSignalBase();

    GSignalBase(const GSignalBase&) = delete;
    GSignalBase& operator=(const GSignalBase&) = delete;

    int32_t GetID() const { return fID; }

    // The registered signal of `id`, or null.
    static GSignalBase* Find(int32_t id);

    // Stores the signal under its id. A signal stored there before is only
    // dropped from the registry, not destroyed.
    static void Register(GSignalBase* signal);

    // Empties the registry and destroys every signal in it (engine shut-down).
    // A signal that is sending on the calling thread stops its walk and goes
    // away when that send returns; sends on other threads are waited for.
    static void DeleteAll();

    // Removes the first occurrence of `receiver` from the receiver table; no
    // effect when it is not there.
    void RemoveReceiver(const void* receiver);

    // Number of receiver entries (a receiver connected twice counts twice).
    int32_t ReceiverCount();

protected:
    // One call of a receiver's handler, recorded on the sending thread's
    // stack for as long as it runs. The receiver counts the deliveries to it
    // that are running anywhere; its destructor waits for those of other
    // threads and tells those of its own thread not to touch it afterwards.
    class Delivery {
    public:
        Delivery(const void* receiver, std::atomic<int32_t>& running);
        ~Delivery();
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

        // Deliveries to `receiver` running on this thread.
        static int32_t CountOnThisThread(const void* receiver);
        // `receiver` is being destroyed on this thread: its deliveries here
        // must not touch it when they end.
        static void ForgetOnThisThread(const void* receiver);

    private:
        static thread_local Delivery* sInnermost;  // of this thread

        const void* fReceiver;
        std::atomic<int32_t>* fRunning;  // null once the receiver is gone
        Delivery* fOuter;
    };

    explicit GSignalBase(int32_t id);

    // The registered signal of `id`; when there is none, `create` makes one
    // (and registers it) while the registry lock is still held, so that two
    // threads asking for a new id get the same signal.
    static GSignalBase* FindOrCreate(int32_t id, GSignalBase* (*create)(int32_t));

    // Bracket a send, under the signal's lock. EndSend is true when the last
    // running send of a signal doomed by DeleteAll ends: the caller deletes it
    // after leaving the lock.
    void BeginSend() { ++fSendDepth; }
    bool EndSend() { return --fSendDepth == 0 && fDeletePending; }

    ovplatform::CriticalSection fLock;

private:
    template <class M>
    friend class GReceiver;

    virtual void RemoveFirstReceiver(const void* receiver) = 0;
    virtual int32_t ReceiverEntries() const = 0;
    virtual void RemoveAllReceivers() = 0;

    const int32_t fID;
    int32_t fSendDepth;    // sends running now (all on the thread holding fLock)
    bool fDeletePending;   // DeleteAll ran during a send of this signal
};

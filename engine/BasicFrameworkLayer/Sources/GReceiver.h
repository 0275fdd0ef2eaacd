#pragma once
// A receiver of the message bus for one message type. A subclass implements
// Receive and connects to the ids it wants; it is then called synchronously,
// on the sender's thread, for every message sent on those ids.
//
// Destruction and other threads: the destructor removes every connection and
// waits until no other thread is still delivering to the receiver; a handler
// may also destroy its own receiver. But by the time this destructor runs the
// subclass is already gone, so a receiver that may be destroyed while another
// thread sends to it calls DisconnectAll at the start of its own destructor:
// that excludes later deliveries and waits for running ones while the whole
// object still exists.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "GSignal.h"
#include "GTable.h"
#include "platform/PlatformSync.h"

template <class M>
class GReceiver {
public:
    GReceiver() : fLockDepth(0), fRunning(0) {}

    virtual ~GReceiver() {
        DisconnectAll();
        // Deliveries to us that this thread is running (a handler destroying
        // its own receiver) must not touch us when they end.
        GSignalBase::Delivery::ForgetOnThisThread(this);
    }

    GReceiver(const GReceiver&) = delete;
    GReceiver& operator=(const GReceiver&) = delete;

    // The handler: `id` is the signal's id, `message` the sender's object.
    virtual void Receive(int32_t id, const M& message) = 0;

    // Adds one connection to `id`; a receiver connected twice receives every
    // message twice.
    virtual void Connect(int32_t id) {
        ReceiverLock lock(*this);
        GSignal<M>* signal = GSignal<M>::Get(id);
        SignalLock signalLock(lock, signal);
        fIds.Append(id);
        try {
            signal->fReceivers.Append(this);
        } catch (...) {
            fIds.RemoveAt(fIds.Count() - 1);
            throw;
        }
    }

    // Removes one connection to `id`; nothing happens when there is none.
    virtual void Disconnect(int32_t id) {
        ReceiverLock lock(*this);
        RemoveConnection(lock, id);
    }

protected:
    // Removes every connection this receiver still has, in order of
    // connection, then waits until no delivery to it is running on another
    // thread. For destructors: a handler that calls it for its own receiver
    // does not wait for itself, but must not wait for another thread's
    // handler that waits for it.
    void DisconnectAll() {
        {
            ReceiverLock lock(*this);
            while (fIds.Count() > 0) RemoveConnection(lock, fIds[0]);
        }
        // No locks held here. A delivery still running elsewhere began while
        // we were connected; none can begin now.
        const int32_t own = GSignalBase::Delivery::CountOnThisThread(this);
        for (int32_t spins = 0; fRunning.load(std::memory_order_acquire) > own; ++spins) {
            if (spins < 100)
                std::this_thread::yield();
            else
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }

private:
    friend class GSignal<M>;

    // The receiver's lock, with the depth to which this thread holds it.
    class ReceiverLock {
    public:
        explicit ReceiverLock(GReceiver& receiver) : fReceiver(receiver) { fReceiver.EnterLock(); }
        ~ReceiverLock() { fReceiver.LeaveLock(); }
        ReceiverLock(const ReceiverLock&) = delete;
        ReceiverLock& operator=(const ReceiverLock&) = delete;

        GReceiver& fReceiver;
    };

    // A signal's lock, taken while the receiver's lock is held. When another
    // thread is sending on the signal, waiting for it with the receiver's lock
    // held could deadlock (one of its handlers may connect or disconnect this
    // receiver, which needs the receiver's lock), so the receiver's lock is
    // let go until the signal is ours and then taken again.
    class SignalLock {
    public:
        SignalLock(ReceiverLock& held, GSignalBase* signal) : fSignal(signal) {
            if (fSignal->fLock.TryEnter()) return;
            GReceiver& receiver = held.fReceiver;
            if (receiver.fLockDepth == 1) {
                receiver.LeaveLock();
                fSignal->fLock.Enter();
                receiver.EnterLock();
            } else {
                // Held further up this thread's stack: it cannot be let go here.
                fSignal->fLock.Enter();
            }
        }
        ~SignalLock() { fSignal->fLock.Leave(); }
        SignalLock(const SignalLock&) = delete;
        SignalLock& operator=(const SignalLock&) = delete;

    private:
        GSignalBase* fSignal;
    };

    // One connection to `id` goes: its entry in our id table and our first
    // entry in the signal's receiver table. Without a registered signal there
    // is nothing to remove from (DeleteAll destroyed it with its table), and
    // none is made: this runs in destructors and must not allocate.
    void RemoveConnection(ReceiverLock& lock, int32_t id) {
        GSignalBase* signal = GSignalBase::Find(id);
        if (!signal) {
            const int32_t index = fIds.Find(id);
            if (index >= 0) fIds.RemoveAt(index);
            return;
        }
        SignalLock signalLock(lock, signal);
        // Our lock may have been let go while we waited for the signal, and
        // a handler may have changed our connections meanwhile.
        const int32_t index = fIds.Find(id);
        if (index >= 0) fIds.RemoveAt(index);
        signal->RemoveFirstReceiver(this);
    }

    void EnterLock() {
        fLock.Enter();
        ++fLockDepth;
    }
    void LeaveLock() {
        --fLockDepth;
        fLock.Leave();
    }

    ovplatform::CriticalSection fLock;
    GTable<int32_t> fIds;     // one entry per connection, in order of connection
    int32_t fLockDepth;       // touched only by the thread holding fLock
    std::atomic<int32_t> fRunning;  // deliveries to us running on any thread
};

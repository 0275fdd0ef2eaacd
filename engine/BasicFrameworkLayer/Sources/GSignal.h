#pragma once
// A signal of the message bus for one message type: the receivers connected
// to one id, called in order of connection every time a message is sent.
//
// A send holds the signal's lock while it calls the receivers, so sends on
// one signal are delivered one after the other. The walk is a live table
// iterator: a receiver may connect, disconnect or destroy receivers, or send
// again, from inside its handler (on the sending thread) and every remaining
// receiver is still called exactly once.
#include <cstdint>

#include "GSignalBase.h"
#include "GTable.h"

template <class M>
class GReceiver;

template <class M>
class GSignal : public GSignalBase {
public:
    // Makes the signal of `id` and registers it (replacing a signal already
    // registered under that id). Signals are normally made through Get.
    explicit GSignal(int32_t id) : GSignalBase(id) { Register(this); }

    // Ends any walk still running over the receiver table.
    ~GSignal() override = default;

    // The registered signal of `id`, made and registered when there is none.
    // The id must be used with one message type only.
    static GSignal* Get(int32_t id) { return static_cast<GSignal*>(FindOrCreate(id, &Create)); }

    // Calls Receive(id, message) on every connected receiver, in order of
    // connection, on this thread; returns when all have been called. An
    // exception of a receiver leaves Send at once; later receivers are not
    // called for this message.
    void Send(const M& message) {
        SendScope scope(this);
        typename GTable<GReceiver<M>*>::Iterator it(fReceivers);
        while (it.Next()) {
            GReceiver<M>* receiver = *it;
            Delivery delivery(receiver, receiver->fRunning);
            receiver->Receive(GetID(), message);
        }
    }

private:
    friend class GReceiver<M>;

    // Holds the lock for one send. The signal may have been doomed by
    // DeleteAll from inside a handler; the last send to unwind deletes it.
    class SendScope {
    public:
        explicit SendScope(GSignal* signal) : fSignal(signal) {
            fSignal->fLock.Enter();
            fSignal->BeginSend();
        }
        ~SendScope() {
            const bool doomed = fSignal->EndSend();
            fSignal->fLock.Leave();
            if (doomed) delete fSignal;
        }
        SendScope(const SendScope&) = delete;
        SendScope& operator=(const SendScope&) = delete;

    private:
        GSignal* fSignal;
    };

    static GSignalBase* Create(int32_t id) { return new GSignal(id); }

    void RemoveFirstReceiver(const void* receiver) override {
        // Find tries the entries that live iterators stand on first: the
        // receiver being called right now is found at once.
        const int32_t index = fReceivers.Find(static_cast<GReceiver<M>*>(const_cast<void*>(receiver)));
        if (index >= 0) fReceivers.RemoveAt(index);
    }

    int32_t ReceiverEntries() const override { return fReceivers.Count(); }

    void RemoveAllReceivers() override { fReceivers.RemoveAll(); }

    GTable<GReceiver<M>*> fReceivers;
};

#include "GReceiver.h"

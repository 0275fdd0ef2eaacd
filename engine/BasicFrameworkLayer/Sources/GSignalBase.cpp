#include "GSignalBase.h"

#include "GDict.h"
#include "GTable.h"

namespace {

struct SignalRegistry {
    ovplatform::CriticalSection lock;
    GDict<int32_t, GSignalBase*> signals{0};
};

// Made on first use and never destroyed: receivers that are destroyed late
// in the process (static objects) still find it.
SignalRegistry& TheSignalRegistry() {
    static SignalRegistry* registry = new SignalRegistry();
    return *registry;
}

// Forces the registry into existence while the program is loaded.
const SignalRegistry& gRegistryAtLoad = TheSignalRegistry();

}  // namespace

GSignalBase::GSignalBase(int32_t id) : fID(id), fSendDepth(0), fDeletePending(false) {}

GSignalBase::~GSignalBase() {
    // A signal that is destroyed while still registered must not stay behind
    // in the registry.
    SignalRegistry& registry = TheSignalRegistry();
    ovplatform::CriticalSectionGuard guard(registry.lock);
    GSignalBase** stored = registry.signals.Lookup(fID);
    if (stored && *stored == this) registry.signals.Remove(fID);
}

GSignalBase* GSignalBase::Find(int32_t id) {
    SignalRegistry& registry = TheSignalRegistry();
    ovplatform::CriticalSectionGuard guard(registry.lock);
    GSignalBase** stored = registry.signals.Lookup(id);
    return stored ? *stored : nullptr;
}

void GSignalBase::Register(GSignalBase* signal) {
    SignalRegistry& registry = TheSignalRegistry();
    ovplatform::CriticalSectionGuard guard(registry.lock);
    registry.signals.Set(signal->fID, signal);
}

GSignalBase* GSignalBase::FindOrCreate(int32_t id, GSignalBase* (*create)(int32_t)) {
    SignalRegistry& registry = TheSignalRegistry();
    ovplatform::CriticalSectionGuard guard(registry.lock);
    GSignalBase** stored = registry.signals.Lookup(id);
    if (stored) return *stored;
    return create(id);
}

void GSignalBase::DeleteAll() {
    GTable<GSignalBase*> doomed;
    {
        SignalRegistry& registry = TheSignalRegistry();
        ovplatform::CriticalSectionGuard guard(registry.lock);
        doomed.Reserve(registry.signals.Count());
        for (int32_t i = registry.signals.FirstEntry(); i >= 0; i = registry.signals.NextEntry(i))
            doomed.Append(registry.signals.ValueAt(i));
        registry.signals.RemoveAll();
    }
    // The registry lock is not held here: a send that is running on another
    // thread may look up signals while we wait for it to finish.
    for (int32_t i = 0; i < doomed.Count(); ++i) {
        GSignalBase* signal = doomed[i];
        ovplatform::CriticalSectionGuard guard(signal->fLock);
        if (signal->fSendDepth > 0) {
            // We are inside one of its sends (nobody else can be while we hold
            // the lock). Ending the walk now and deleting the signal when the
            // send unwinds keeps the sender from touching freed memory.
            signal->fDeletePending = true;
            signal->RemoveAllReceivers();
        } else {
            guard.Release();
            delete signal;
        }
    }
}

void GSignalBase::RemoveReceiver(const void* receiver) {
    ovplatform::CriticalSectionGuard guard(fLock);
    RemoveFirstReceiver(receiver);
}

int32_t GSignalBase::ReceiverCount() {
    ovplatform::CriticalSectionGuard guard(fLock);
    return ReceiverEntries();
}

thread_local GSignalBase::Delivery* GSignalBase::Delivery::sInnermost = nullptr;

GSignalBase::Delivery::Delivery(const void* receiver, std::atomic<int32_t>& running)
    : fReceiver(receiver), fRunning(&running), fOuter(sInnermost) {
    running.fetch_add(1, std::memory_order_relaxed);
    sInnermost = this;
}

GSignalBase::Delivery::~Delivery() {
    sInnermost = fOuter;
    // Release: whatever the handler did to the receiver happens before a
    // destructor on another thread sees the count drop.
    if (fRunning) fRunning->fetch_sub(1, std::memory_order_release);
}

int32_t GSignalBase::Delivery::CountOnThisThread(const void* receiver) {
    int32_t n = 0;
    for (const Delivery* d = sInnermost; d; d = d->fOuter) {
        if (d->fReceiver == receiver && d->fRunning) ++n;
    }
    return n;
}

void GSignalBase::Delivery::ForgetOnThisThread(const void* receiver) {
    for (Delivery* d = sInnermost; d; d = d->fOuter) {
        if (d->fReceiver == receiver) d->fRunning = nullptr;
    }
}

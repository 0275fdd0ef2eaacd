#include "GAllocatorIdler.h"

#include "GAllocator.h"

namespace {

// Made and deleted by the framework's start-up and shut-down, before and after
// other threads use the engine; not locked.
GAllocatorIdler* gIdler = nullptr;

}  // namespace

GAllocatorIdler::GAllocatorIdler() { Connect(kIdleSignal); }

GAllocatorIdler::~GAllocatorIdler() {
    // Disconnect while this object is still whole: an idle broadcast running
    // on another thread finishes before we go on, and none reaches us later.
    DisconnectAll();
}

void GAllocatorIdler::Receive(int32_t id, const GEmptyMessage& message) {
    GAllocator::Instance()->PurgeIdle();
}

GAllocatorIdler* GAllocatorIdler::Installed() { return gIdler; }

void GAllocatorIdler::Install(GAllocatorIdler* idler) {
    if (idler == gIdler) return;
    GAllocatorIdler* old = gIdler;
    gIdler = nullptr;
    delete old;
    gIdler = idler;
}

void GAllocatorIdler::Create() { Install(new GAllocatorIdler()); }

void GAllocatorIdler::Delete() { Install(nullptr); }

/*
 * One atomic flag, set by a scope's constructor and cleared by its destructor.
 */
#include "PaintRunScope.h"

#include <atomic>

namespace {
std::atomic<bool> gRunning{false};
}

PaintRunBusy::PaintRunBusy() : std::runtime_error("another flattening run is in progress in this process") {}

PaintRunScope::PaintRunScope() {
    // A refused scope's destructor never runs, so the holder's flag stays set.
    if (gRunning.exchange(true)) throw PaintRunBusy();
}

PaintRunScope::~PaintRunScope() { gRunning.store(false); }

bool PaintRunScope::IsRunning() { return gRunning.load(); }

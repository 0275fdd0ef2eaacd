/*
 * Holds the process-wide clipboard in an atomic pointer that owns its object.
 */
#include "GClipboard.h"

#include <atomic>

namespace {

std::atomic<GClipboard*> gClipboard{nullptr};

}  // namespace

GClipboard::~GClipboard() {}

GClipboard* GClipboard::Instance() { return gClipboard.load(std::memory_order_acquire); }

void GClipboard::SetInstance(GClipboard* clipboard) {
    GClipboard* old = gClipboard.exchange(clipboard, std::memory_order_acq_rel);
    // Setting the current clipboard again must not delete it.
    if (old != clipboard) delete old;
}

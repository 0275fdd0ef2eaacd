/*
 * Keeps copies of messages in arrival order in a fixed ring; a full queue refuses new ones instead
 * of overwriting the oldest.
 */
#include "GNNetworkMessageQueue.h"

GNNetworkMessageQueue::GNNetworkMessageQueue(int32_t id, int32_t subId)
    : fId(id), fSubId(subId), fHead(0), fCount(0) {}

bool GNNetworkMessageQueue::Put(const GNetworkMessage& message) {
    if (IsFull()) return false;
    // The copy is stored before fCount grows, so a throwing allocation leaves the queue unchanged.
    fRing[(fHead + fCount) % kCapacity].reset(new GNetworkMessage(message));
    ++fCount;
    return true;
}

const GNetworkMessage* GNNetworkMessageQueue::At(int32_t index) const {
    if (index < 0 || index >= fCount) return nullptr;
    return fRing[(fHead + index) % kCapacity].get();
}

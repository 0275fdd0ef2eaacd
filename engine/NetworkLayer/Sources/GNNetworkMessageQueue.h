#pragma once
// The received messages of one (id, sub-id) pair: at most 100, in a ring.
#include <cstdint>
#include <memory>

#include "GNetworkMessage.h"

class GNNetworkMessageQueue {
public:
    static constexpr int32_t kCapacity = 100;

    GNNetworkMessageQueue(int32_t id, int32_t subId);
    GNNetworkMessageQueue(const GNNetworkMessageQueue&) = delete;
    GNNetworkMessageQueue& operator=(const GNNetworkMessageQueue&) = delete;

    bool HasKey(int32_t id, int32_t subId) const { return fId == id && fSubId == subId; }
    int32_t GetId() const { return fId; }
    int32_t GetSubId() const { return fSubId; }
    int32_t Count() const { return fCount; }
    bool IsFull() const { return fCount == kCapacity; }

    // Files a copy at the end; false when the queue is full.
    bool Put(const GNetworkMessage& message);
    // The index-th message from the oldest; null past the end.
    const GNetworkMessage* At(int32_t index) const;

private:
    int32_t fId;
    int32_t fSubId;
    int32_t fHead;
    int32_t fCount;
    std::unique_ptr<GNetworkMessage> fRing[kCapacity];
};

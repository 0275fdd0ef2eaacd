#pragma once
// The queues of received messages, at most 100, in the order they were made.
// Not locked itself: the network module's lock guards it.
#include <cstdint>
#include <memory>
#include <vector>

#include "GNNetworkMessageQueue.h"
#include "GNetworkMessage.h"

class GNNetworkQueueSet {
public:
    static constexpr int32_t kMaxQueues = 100;

    GNNetworkQueueSet() = default;
    GNNetworkQueueSet(const GNNetworkQueueSet&) = delete;
    GNNetworkQueueSet& operator=(const GNNetworkQueueSet&) = delete;

    // Files a copy in the queue of the message's pair, making the queue when
    // there is room for one more; false when the message was not filed.
    bool Add(const GNetworkMessage& message);

    int32_t Count() const { return static_cast<int32_t>(fQueues.size()); }
    // The queue of a pair, or null.
    const GNNetworkMessageQueue* Find(int32_t id, int32_t subId) const;
    // Deletes every queue with its messages.
    void Clear() { fQueues.clear(); }

private:
    std::vector<std::unique_ptr<GNNetworkMessageQueue>> fQueues;
};

/*
 * Files each message in the queue of its id and sub-id pair, found by a linear search. The limit
 * counts queues, so with 100 of them a known pair still reaches its queue while a new pair is
 * refused.
 */
#include "GNNetworkQueueSet.h"

const GNNetworkMessageQueue* GNNetworkQueueSet::Find(int32_t id, int32_t subId) const {
    for (const auto& queue : fQueues)
        if (queue->HasKey(id, subId)) return queue.get();
    return nullptr;
}

bool GNNetworkQueueSet::Add(const GNetworkMessage& message) {
    GNNetworkMessageQueue* queue = const_cast<GNNetworkMessageQueue*>(Find(message.GetId(), message.GetSubId()));
    if (queue == nullptr) {
        if (Count() >= kMaxQueues) return false;
        fQueues.push_back(std::make_unique<GNNetworkMessageQueue>(message.GetId(), message.GetSubId()));
        queue = fQueues.back().get();
    }
    return queue->Put(message);
}

#pragma once
// A message waiting in the inter-process manager until it has been posted
// to its target queue.
#include <cstdint>

#include "GBuffer.h"
#include "GRefCount.h"

class GIPCOutgoingMessage : public GRefCount {
public:
    GIPCOutgoingMessage(int32_t session, int32_t processId, int32_t queueNumber, int32_t messageId,
                        const GBuffer& payload, bool unique)
        : session(session),
          processId(processId),
          queueNumber(queueNumber),
          messageId(messageId),
          payload(payload),
          unique(unique) {}

    int32_t session;      // of the target process (-1: the global namespace)
    int32_t processId;    // the target process
    int32_t queueNumber;  // the target queue of that process
    int32_t messageId;
    GBuffer payload;
    bool unique;  // posted only when an equal message is not queued yet
};

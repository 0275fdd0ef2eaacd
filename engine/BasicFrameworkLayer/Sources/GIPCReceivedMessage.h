#pragma once
// A message taken from an inter-process queue, as it is handed to the
// receivers registered for its message id.
#include <cstdint>

#include "GBuffer.h"

struct GIPCReceivedMessage {
    int32_t senderProcessId;
    int32_t messageId;
    GBuffer payload;
};

#pragma once
// Something that wants the inter-process messages of one or more message
// ids; it registers with the inter-process manager for each id.
#include "GIPCReceivedMessage.h"

class GIPCMessageReceiver {
public:
    virtual ~GIPCMessageReceiver() {}
    // Called on the thread that delivers the manager's timer tick. The
    // receiver may unregister itself from here.
    virtual void ReceiveMessage(const GIPCReceivedMessage& message) = 0;
};

#pragma once
// What the certify workflow tells its clients: a message of a kind (0
// certificate added, 1 modified, 2 removed, 3 certified document about to be
// saved, 5 certified document changed), delivered synchronously to the
// observers of a certificate type. The sender owns the message; observers
// must not keep it.
#include <cstdint>

#include "GNonCopyable.h"

class GcwClientMessage : public GNonCopyable {
public:
    virtual int32_t GetKind() const = 0;
    virtual ~GcwClientMessage() = default;
};

class GcwClientObserver {
public:
    virtual ~GcwClientObserver() = default;
    virtual void Receive(GcwClientMessage* message) = 0;
};

#pragma once
// Collects small writes into one large write to its target. Pending bytes
// reach the target when they fill the capacity, on Flush, and at the latest
// when the decorator is destroyed. A caller that must learn of a failing
// target calls Flush before destroying the decorator: the destructor cannot
// report it.
#include <cstdint>

#include "GBuffer.h"
#include "GOutStream.h"

class GBufferedOutStreamDecorator : public GOutStream {
public:
    // Borrows the target, which must outlive the decorator.
    GBufferedOutStreamDecorator(GOutStream& target, int32_t capacity);
    // Takes ownership of a heap-allocated target.
    GBufferedOutStreamDecorator(GOutStream* target, int32_t capacity);
    ~GBufferedOutStreamDecorator() override;

    int32_t Write(const GBuffer& in) override;
    // Writes what is pending, then flushes the target and returns its result.
    bool Flush() override;

private:
    void WritePending();

    int32_t fCapacity;
    GOutStream* fTarget;
    bool fOwnsTarget;
    GBuffer fPending;
};

#pragma once
// Unscrambles the bytes of its source with the engine's fixed byte transform.
// The engine keeps a few built-in texts in this form so that they do not
// stand in the program as plain text; it hides them, it protects nothing.
#include <cstdint>

#include "GFilterInStream.h"

class GDecryptInStream : public GFilterInStream {
public:
    // Borrows the source, which must outlive this stream.
    explicit GDecryptInStream(GInStream& source);

    // Cannot be cloned: null.
    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    // Cannot restart: does nothing.
    void Rewind() override;
};

#pragma once
// Deflates its source into a zlib stream (header and check value included).
// The source is gathered into pieces of 102,400 bytes, asked again after a
// short count, so that the pieces (and the output) do not depend on how the
// source cuts its data; a short piece is the last one.
#include <cstdint>

#include "GBuffer.h"
#include "GFilterInStream.h"

struct z_stream_s;

class GFlateEncode : public GFilterInStream {
public:
    // Both constructors already read the first piece and start zlib, so they
    // can raise the source's exceptions and 2455. The level is clamped to 0
    // to 9.
    // Borrows the source, which must outlive the encoder.
    GFlateEncode(GInStream& source, int32_t level);
    // Adopts a heap-allocated source (deleted with the encoder, also when
    // this constructor throws).
    GFlateEncode(GInStream* source, int32_t level);
    ~GFlateEncode() override;

    // An encoder over Clone of the source that stands at the same position
    // (it encodes and discards what this one delivered); null when the
    // source cannot be cloned.
    GInStream* Clone() override;
    // An empty source encodes to no bytes at all (-1 at once).
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

    // (Re)starts compression from the source's current position.
    virtual void Start(int32_t level);

private:
    enum InputState : int32_t { kMore = 0, kSourceEnded = 1, kComplete = 2 };

    // Reads the next piece into fInput; sets the input state from its size.
    void NextPiece();
    void EndZ();

    z_stream_s* fZ;  // present while compressing
    GBuffer fInput;
    int32_t fInputState;
    int32_t fLevel;
    int64_t fDelivered;  // bytes delivered since the start
};

#pragma once
// Writes the data of one object into a fresh chain of blocks of a temporary
// store. The data becomes the object's current data only when the stream is
// destroyed: until then readers keep seeing what the object had before, and
// the older chain is freed at that moment.
//
// A write that fails leaves the stream failed: its destruction then gives
// the new chain up and the object keeps the data it had, rather than
// taking a partial copy as its data.
#include <cstdint>

#include "GAObjectId.h"
#include "GOutStream.h"

class GANativeTempFile;
class GANativeTempIndex;

class GANativeTempOutStream : public GOutStream {
public:
    // Starts a chain for `key` in the store (which must outlive the stream).
    GANativeTempOutStream(const GAObjectId& key, GANativeTempFile* store);
    // Records the length written and commits the chain.
    ~GANativeTempOutStream() override;

    // Writes all bytes; returns their number.
    int32_t Write(const GBuffer& in) override;

private:
    GANativeTempIndex* fIndex;
    GANativeTempFile* fStore;
    GAObjectId fKey;
    uint32_t fBlock;
    // 0 to 255.
    int32_t fOffset;
    int64_t fTotal;
    bool fFailed;
};

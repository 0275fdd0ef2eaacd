#pragma once
// Overwrites bytes of an object's stored data in place, from a byte offset
// on: used to fill in a value after the object was written, such as a
// stream's length. The block being changed is held in a buffer and written
// back when the write moves on to the next block and when the stream is
// destroyed; whole blocks in the middle of a write go to the file directly.
//
// A stream over a key without data, or at an offset beyond the key's chain,
// is failed: it writes nothing and reports 0. A write that runs past the end
// of the chain places the bytes that fit, reports their number and leaves
// the stream failed.
#include <cstdint>

#include "GAObjectId.h"
#include "GBuffer.h"
#include "GOutStream.h"

class GANativeTempFile;
class GANativeTempIndex;

class GANativeTempPatchStream : public GOutStream {
public:
    // At `offset` of the committed data of `key` in the store (which must
    // outlive the stream).
    GANativeTempPatchStream(const GAObjectId& key, int64_t offset, GANativeTempFile* store);
    // Writes the block being changed back.
    ~GANativeTempPatchStream() override;

    // Overwrites the next bytes; returns the number placed (see above).
    int32_t Write(const GBuffer& in) override;

private:
    // Reads `fBlock` into the block buffer, as 256 bytes.
    bool LoadBlock();

    GANativeTempIndex* fIndex;
    GANativeTempFile* fStore;
    GAObjectId fKey;
    bool fFailed;
    GBuffer fBlockBuffer;
    uint32_t fBlock;
    // 0 to 255.
    int32_t fOffset;
};

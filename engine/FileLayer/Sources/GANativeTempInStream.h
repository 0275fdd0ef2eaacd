#pragma once
// Reads the current data of one object back from a temporary store. The
// stream reads the chain and the length the object had when the stream was
// made or last rewound; data committed later is seen from the next Rewind.
#include <cstdint>

#include "GANativeTempFile.h"
#include "GAObjectId.h"
#include "GBuffer.h"
#include "GInStream.h"

class GANativeTempIndex;

class GANativeTempInStream : public GInStream {
public:
    // Over the committed data of `key` in the store (which must outlive the
    // stream); a key without data gives an empty stream.
    GANativeTempInStream(const GAObjectId& key, GANativeTempFile* store);
    // The same over a shared store, of which the stream and each of its
    // clones hold a use: the store lives as long as any of them.
    GANativeTempInStream(const GAObjectId& key, const GANativeSharedTempFile& store);
    ~GANativeTempInStream() override;

    // A stream at the same place over the same data.
    GInStream* Clone() override;
    // At most `max` bytes and at most what is left; -1 when none.
    int32_t Read(GBuffer& out, int32_t max) override;
    // Not past the end; returns the number of bytes stepped over.
    int64_t Skip(int64_t n) override;
    void Rewind() override;

private:
    GANativeTempInStream(const GANativeTempInStream& other);

    // Null over a store the caller keeps alive.
    GANativeSharedTempFile fShared;
    GANativeTempIndex* fIndex;
    GANativeTempFile* fStore;
    GAObjectId fKey;
    // 0 past the end of the chain.
    uint32_t fBlock;
    // 0 to 255.
    int32_t fOffset;
    int64_t fPosition;
    int64_t fLength;
    GBuffer fTransfer;
};

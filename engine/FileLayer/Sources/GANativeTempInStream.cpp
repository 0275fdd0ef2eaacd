#include "GANativeTempInStream.h"

#include <algorithm>

#include "GANativeTempFile.h"
#include "GANativeTempIndex.h"

GANativeTempInStream::GANativeTempInStream(const GAObjectId& key, GANativeTempFile* store)
    : fIndex(&store->GetIndex()),
      fStore(store),
      fKey(key),
      fBlock(fIndex->GetFirstBlock(key)),
      fOffset(0),
      fPosition(0),
      fLength(fIndex->GetLength(key)) {}

GANativeTempInStream::GANativeTempInStream(const GAObjectId& key, const GANativeSharedTempFile& store)
    : GANativeTempInStream(key, store.Get()) {
    fShared = store;
}

GANativeTempInStream::GANativeTempInStream(const GANativeTempInStream& other)
    : GInStream(),
      fShared(other.fShared),
      fIndex(other.fIndex),
      fStore(other.fStore),
      fKey(other.fKey),
      fBlock(other.fBlock),
      fOffset(other.fOffset),
      fPosition(other.fPosition),
      fLength(other.fLength) {}

GANativeTempInStream::~GANativeTempInStream() = default;

GInStream* GANativeTempInStream::Clone() { return new GANativeTempInStream(*this); }

int32_t GANativeTempInStream::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max < 1) return -1;
    int64_t wanted = std::min<int64_t>(max, fLength - fPosition);
    if (wanted > 0) out.Reserve(static_cast<int32_t>(wanted));
    constexpr int32_t kBlock = GANativeTempIndex::kBlockSize;
    while (wanted > 0 && fBlock != 0) {
        // The blocks of the chain that follow each other in the file are
        // read in one transfer: a chain written in one go mostly does.
        int64_t span = kBlock - fOffset;
        for (uint32_t last = fBlock; span < wanted;) {
            const uint32_t next = fIndex->GetNextBlock(last);
            if (next != last + 1) break;
            last = next;
            span += kBlock;
        }
        const int32_t k = static_cast<int32_t>(std::min<int64_t>(span, wanted));
        fStore->ReadBlock(fBlock, fTransfer, fOffset, k);
        const int32_t got = fTransfer.Length();
        out.Append(fTransfer);
        wanted -= got;
        fPosition += got;
        if (got < k) {
            // The file ends inside the data: nothing more can come.
            fBlock = 0;
            break;
        }
        int64_t at = fOffset + static_cast<int64_t>(got);
        for (; at >= kBlock && fBlock != 0; at -= kBlock) fBlock = fIndex->GetNextBlock(fBlock);
        fOffset = static_cast<int32_t>(at);
    }
    return out.IsEmpty() ? -1 : out.Length();
}

int64_t GANativeTempInStream::Skip(int64_t n) {
    int64_t wanted = std::min(n, fLength - fPosition);
    int64_t skipped = 0;
    while (wanted > 0 && fBlock != 0) {
        const int64_t k = std::min<int64_t>(GANativeTempIndex::kBlockSize - fOffset, wanted);
        wanted -= k;
        skipped += k;
        fPosition += k;
        fOffset += static_cast<int32_t>(k);
        if (fOffset == GANativeTempIndex::kBlockSize) {
            fOffset = 0;
            fBlock = fIndex->GetNextBlock(fBlock);
        }
    }
    return skipped;
}

void GANativeTempInStream::Rewind() {
    // The chain committed now goes with its own length: data committed since
    // the stream was made is read whole, not cut to the old length.
    fLength = fIndex->GetLength(fKey);
    fBlock = fIndex->GetFirstBlock(fKey);
    fOffset = 0;
    fPosition = 0;
}

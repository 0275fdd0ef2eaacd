#include "GANativeTempOutStream.h"

#include <algorithm>

#include "GANativeTempFile.h"
#include "GANativeTempIndex.h"
#include "GBuffer.h"

GANativeTempOutStream::GANativeTempOutStream(const GAObjectId& key, GANativeTempFile* store)
    : fIndex(&store->GetIndex()), fStore(store), fKey(key), fBlock(0), fOffset(0), fTotal(0), fFailed(false) {
    fBlock = fIndex->StartChain(fKey);
}

GANativeTempOutStream::~GANativeTempOutStream() {
    if (fFailed) {
        fIndex->Discard(fKey);
        return;
    }
    fIndex->SetLength(fKey, fTotal);
    fIndex->Commit(fKey);
}

int32_t GANativeTempOutStream::Write(const GBuffer& in) {
    const int32_t n = in.Length();
    if (fFailed) return 0;
    try {
        int32_t done = 0;
        while (done < n) {
            const int32_t k = std::min(GANativeTempIndex::kBlockSize - fOffset, n - done);
            GBuffer part;
            part.Attach(in.Data() + done, k, k);
            fStore->WriteBlock(fBlock, part, fOffset);
            done += k;
            fTotal += k;
            fOffset += k;
            if (fOffset == GANativeTempIndex::kBlockSize) {
                // A chain always has a block after its last full block.
                fOffset = 0;
                fBlock = fIndex->AllocateAfter(fBlock);
            }
        }
    } catch (...) {
        fFailed = true;
        throw;
    }
    return n;
}

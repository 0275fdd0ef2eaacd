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
            // The bytes for this block and for the blocks allocated after it
            // that follow it in the file go in one transfer.
            const uint32_t first = fBlock;
            const int32_t firstOffset = fOffset;
            int32_t run = 0;
            for (;;) {
                const int32_t k = std::min(GANativeTempIndex::kBlockSize - fOffset, n - done - run);
                run += k;
                fOffset += k;
                if (fOffset < GANativeTempIndex::kBlockSize) break;
                // A chain always has a block after its last full block.
                fOffset = 0;
                const uint32_t next = fIndex->AllocateAfter(fBlock);
                const bool follows = next == fBlock + 1;
                fBlock = next;
                if (!follows || done + run == n) break;
            }
            GBuffer part;
            part.Attach(in.Data() + done, run, run);
            fStore->WriteBlock(first, part, firstOffset);
            done += run;
            fTotal += run;
        }
    } catch (...) {
        fFailed = true;
        throw;
    }
    return n;
}

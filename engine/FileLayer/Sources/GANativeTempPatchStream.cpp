#include "GANativeTempPatchStream.h"

#include <cstring>

#include "GANativeTempFile.h"
#include "GANativeTempIndex.h"
#include "GException.h"

namespace {
constexpr int32_t kBlockSize = GANativeTempIndex::kBlockSize;
}

GANativeTempPatchStream::GANativeTempPatchStream(const GAObjectId& key, int64_t offset, GANativeTempFile* store)
    : fIndex(&store->GetIndex()), fStore(store), fKey(key), fFailed(false), fBlock(0), fOffset(0) {
    fBlock = fIndex->GetFirstBlock(fKey);
    if (fBlock == 0 || offset < 0) {
        fFailed = true;
        return;
    }
    for (int64_t skip = offset / kBlockSize; skip > 0; --skip) {
        fBlock = fIndex->GetNextBlock(fBlock);
        if (fBlock == 0) {
            fFailed = true;
            return;
        }
    }
    if (!LoadBlock()) {
        fFailed = true;
        return;
    }
    fOffset = static_cast<int32_t>(offset % kBlockSize);
}

GANativeTempPatchStream::~GANativeTempPatchStream() {
    if (fFailed) return;
    try {
        fStore->WriteBlock(fBlock, fBlockBuffer, 0);
    } catch (const GException&) {
        // A destructor cannot report it; the stored bytes keep their old
        // values in this block.
    }
}

bool GANativeTempPatchStream::LoadBlock() {
    const bool read = fStore->ReadBlock(fBlock, fBlockBuffer, 0, kBlockSize);
    // A block at the end of the file may be short: the rest holds no data,
    // and is written back as zeros.
    const int32_t got = fBlockBuffer.Length();
    fBlockBuffer.SetLength(kBlockSize);
    if (got < kBlockSize) std::memset(fBlockBuffer.Data() + got, 0, static_cast<size_t>(kBlockSize - got));
    return read;
}

int32_t GANativeTempPatchStream::Write(const GBuffer& in) {
    const int32_t n = in.Length();
    if (fFailed || n == 0) return 0;
    const uint8_t* data = in.Data();
    if (fOffset + n < kBlockSize) {
        std::memcpy(fBlockBuffer.Data() + fOffset, data, static_cast<size_t>(n));
        fOffset += n;
        return n;
    }
    try {
        const int32_t head = kBlockSize - fOffset;
        std::memcpy(fBlockBuffer.Data() + fOffset, data, static_cast<size_t>(head));
        fStore->WriteBlock(fBlock, fBlockBuffer, 0);
        int32_t done = head;
        fBlock = fIndex->GetNextBlock(fBlock);
        // Whole blocks in the middle replace the stored ones unread.
        while (n - done >= kBlockSize) {
            if (fBlock == 0) break;
            GBuffer part;
            part.Attach(data + done, kBlockSize, kBlockSize);
            fStore->WriteBlock(fBlock, part, 0);
            done += kBlockSize;
            fBlock = fIndex->GetNextBlock(fBlock);
        }
        if (fBlock == 0) {
            // The chain ended: what did not fit stays unwritten, and the
            // stream has no block left to write to.
            fFailed = true;
            return done;
        }
        LoadBlock();
        std::memcpy(fBlockBuffer.Data(), data + done, static_cast<size_t>(n - done));
        fOffset = n - done;
    } catch (...) {
        fFailed = true;
        throw;
    }
    return n;
}

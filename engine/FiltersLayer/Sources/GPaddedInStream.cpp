/*
 * Passes the source's bytes through while counting them, and fills up with pad bytes when a read
 * leaves room and the count is no multiple of the unit.
 */
#include "GPaddedInStream.h"

#include <memory>

#include "GBuffer.h"

GPaddedInStream::GPaddedInStream(GInStream* source, uint32_t unit, uint8_t pad)
    : GFilterInStream(source), fCount(0), fUnit(unit), fPad(pad) {
    Source().Rewind();
}

GInStream* GPaddedInStream::Clone() {
    std::unique_ptr<GPaddedInStream> clone(NewOverSourceClone<GPaddedInStream>(fUnit, fPad));
    if (!clone) return nullptr;
    clone->Skip(static_cast<int64_t>(fCount));
    return clone.release();
}

int32_t GPaddedInStream::Read(GBuffer& out, int32_t max) {
    const int32_t n = Source().Read(out, max);
    if (n > 0) {
        fCount += static_cast<uint64_t>(n);
    } else {
        out.Clear();
    }
    // A unit of 0 would make every count a non-multiple; it pads nothing.
    if (fUnit > 1) {
        // With a unit of 4 and 10 bytes delivered, two pads follow. Pads are counted too, so a run
        // cut off by max resumes in the next Read.
        while (out.Length() < max && fCount % fUnit != 0) {
            out.AppendByte(fPad);
            ++fCount;
        }
    }
    return out.Length() > 0 ? out.Length() : -1;
}

void GPaddedInStream::Rewind() {
    Source().Rewind();
    fCount = 0;
}

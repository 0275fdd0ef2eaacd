/*
 * Step reads one chunk per channel and weaves them into fPending, which Read drains through
 * DeliverPending before it asks for another Step. fPendingStart marks how far the delivery has
 * come, so a Read may stop in the middle of a step and the next one carries on there. Rewind must
 * therefore drop the pending bytes as well as rewind the source.
 */
#include "GInterleavedInStream.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "GException.h"

GInterleavedInStream::GInterleavedInStream(GInStream* source, int32_t channels, int32_t chunkSize,
                                           int32_t sampleWidth)
    : GFilterInStream(source), fChannels(channels), fChunkSize(chunkSize), fSampleWidth(sampleWidth),
      fPendingStart(0) {
    if (channels < 1 || chunkSize < 1 || (sampleWidth != 1 && sampleWidth != 2)) throw GSimpleException(2452);
    if (channels > 1) fPlanes.SetCount(channels);
}

GInStream* GInterleavedInStream::Clone() {
    std::unique_ptr<GInterleavedInStream> clone(
        NewOverSourceClone<GInterleavedInStream>(fChannels, fChunkSize, fSampleWidth));
    if (!clone) return nullptr;
    // Only the undelivered bytes are copied, so they start at offset 0 in the clone; fPlanes is
    // left out because Step refills it.
    clone->fPending.Assign(fPending.Data() + fPendingStart, fPending.Length() - fPendingStart);
    return clone.release();
}

bool GInterleavedInStream::Step() {
    fPending.Clear();
    fPendingStart = 0;
    if (fChannels == 1) {
        Source().Read(fPending, fChunkSize);
        return !fPending.IsEmpty();
    }
    int32_t smallest = fChunkSize;
    for (int32_t k = 0; k < fChannels; ++k) {
        const int32_t got = Source().Read(fPlanes[k], fChunkSize);
        smallest = std::min(smallest, got);
    }
    // The shortest plane sets the count and a partial sample is dropped: 5 bytes at width 2 give 2
    // samples. A count of -1 gives 0 or -1, which ends the stream.
    const int32_t samples = smallest / fSampleWidth;
    if (samples <= 0) return false;
    // Multiplied in 64 bits, since many channels can take the product past int32_t before the
    // check below.
    const int64_t size = static_cast<int64_t>(samples) * fSampleWidth * fChannels;
    if (size > GBuffer::kMaxCapacity - 2) throw GMemoryException();
    fPending.SetLength(static_cast<int32_t>(size));
    uint8_t* p = fPending.Data();
    if (fSampleWidth == 1) {
        for (int32_t j = 0; j < samples; ++j)
            for (int32_t k = 0; k < fChannels; ++k) *p++ = fPlanes[k][j];
    } else {
        for (int32_t j = 0; j < samples; ++j) {
            for (int32_t k = 0; k < fChannels; ++k) {
                const uint8_t* s = fPlanes[k].Data() + 2 * j;
                *p++ = s[1];
                *p++ = s[0];
            }
        }
    }
    return true;
}

int32_t GInterleavedInStream::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max <= 0) return -1;
    PrepareOutput(out, max);
    for (;;) {
        DeliverPending(out, max, fPending, fPendingStart);
        if (out.Length() >= max) break;
        if (!Step()) break;
    }
    return out.Length() > 0 ? out.Length() : -1;
}

void GInterleavedInStream::Rewind() {
    Source().Rewind();
    fPending.Clear();
    fPendingStart = 0;
}

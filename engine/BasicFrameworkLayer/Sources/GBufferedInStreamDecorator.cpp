/*
 * Serves reads from chunks fetched from the source and keeps the last chunk so that delivered
 * bytes can be read again. Read copies from the current chunk and calls Refill when it runs out;
 * Unread moves the read position back, at most into the previous chunk. Both adjust the mark
 * counter, which ResetToMark turns into one Unread.
 */
#include "GBufferedInStreamDecorator.h"

#include <algorithm>

namespace {
// The bytes from p to the end of the chunk (null pointers mean no chunk).
int32_t Span(const uint8_t* from, const uint8_t* to) { return static_cast<int32_t>(to - from); }
}  // namespace

GBufferedInStreamDecorator::GBufferedInStreamDecorator(GInStream& source, int32_t chunkSize)
    : fChunkSize(chunkSize),
      fSource(&source),
      fOwnsSource(false),
      fSteppedBack(false),
      fReadPos(nullptr),
      fChunkStart(nullptr),
      fChunkEnd(nullptr),
      fMarkCount(-1) {}

GBufferedInStreamDecorator::GBufferedInStreamDecorator(GInStream* source, int32_t chunkSize)
    : fChunkSize(chunkSize),
      fSource(source),
      fOwnsSource(true),
      fSteppedBack(false),
      fReadPos(nullptr),
      fChunkStart(nullptr),
      fChunkEnd(nullptr),
      fMarkCount(-1) {}

GBufferedInStreamDecorator::~GBufferedInStreamDecorator() {
    if (fOwnsSource) delete fSource;
}

GInStream* GBufferedInStreamDecorator::Clone() { return nullptr; }

bool GBufferedInStreamDecorator::Refill() {
    // After a step back the newer chunk waits in fPrevious, so it is swapped in again and read
    // from its start without touching the source.
    if (fSteppedBack) {
        fSteppedBack = false;
        fCurrent.Swap(fPrevious);
        fChunkStart = fReadPos = fCurrent.Data();
        fChunkEnd = fChunkStart + fCurrent.Length();
        return true;
    }
    // The spare chunk takes the new bytes, so a failing source leaves the
    // chunks being read untouched.
    if (fSource->Read(fSpare, fChunkSize) < 1) {
        fSpare.Clear();
        return false;
    }
    fPrevious.Swap(fCurrent);  // previous <- old current, current <- old previous
    fCurrent.Swap(fSpare);     // current <- new bytes, spare <- old previous
    fSpare.Clear();
    fChunkStart = fReadPos = fCurrent.Data();
    fChunkEnd = fChunkStart + fCurrent.Length();
    return true;
}

int32_t GBufferedInStreamDecorator::Read(GBuffer& out, int32_t max) {
    out.Clear();
    int32_t count = 0;
    if (max > 0) {
        out.Reserve(max);
        int32_t wanted = max;
        // Null until the first refill and after Rewind.
        if (fReadPos) {
            const int32_t n = std::min(Span(fReadPos, fChunkEnd), wanted);
            if (n > 0) {
                out.Append(fReadPos, n);
                fReadPos += n;
                wanted -= n;
            }
        }
        while (wanted > 0 && Refill()) {
            const int32_t n = std::min(Span(fReadPos, fChunkEnd), wanted);
            if (n > 0) {
                out.Append(fReadPos, n);
                fReadPos += n;
                wanted -= n;
            }
        }
        count = max - wanted;
    }
    if (fMarkCount != -1) {
        // A mark far behind cannot be returned to anyway; the counter only
        // must not wrap around.
        const int64_t counted = static_cast<int64_t>(fMarkCount) + count;
        fMarkCount = static_cast<int32_t>(std::min<int64_t>(counted, INT32_MAX));
    }
    // A max of zero or less gives -1 too, just like an exhausted source.
    return count > 0 ? count : -1;
}

int32_t GBufferedInStreamDecorator::Unread(int32_t n) {
    if (n <= 0) return 0;
    int32_t r = std::min(n, Span(fChunkStart, fReadPos));
    fReadPos -= r;
    // Only one older chunk exists, so a second swap would go forward again. With chunks of 4 bytes
    // and 6 bytes read, Unread(5) takes 2 from the current chunk and 3 from the older one, leaving
    // the position at its offset 1.
    if (r < n && !fSteppedBack) {
        fCurrent.Swap(fPrevious);
        fChunkStart = fCurrent.Data();
        fChunkEnd = fReadPos = fChunkStart + fCurrent.Length();
        fSteppedBack = true;
        const int32_t more = std::min(n - r, fCurrent.Length());
        fReadPos -= more;
        r += more;
    }
    if (fMarkCount != -1) {
        fMarkCount -= r;
        // Stepping back past the marked position drops the mark.
        if (fMarkCount < 0) fMarkCount = -1;
    }
    return r;
}

void GBufferedInStreamDecorator::SetMark() { fMarkCount = 0; }

int32_t GBufferedInStreamDecorator::ResetToMark() {
    int32_t result = fMarkCount;
    // Can return less than the distance to the mark when that lies before the older chunk.
    if (fMarkCount > 0) result = Unread(fMarkCount);
    fMarkCount = -1;
    return result;
}

void GBufferedInStreamDecorator::Rewind() {
    fSource->Rewind();
    fCurrent.Clear();
    fPrevious.Clear();
    fSteppedBack = false;
    // Null pointers make the next Read start with a refill.
    fReadPos = fChunkStart = fChunkEnd = nullptr;
    fMarkCount = -1;
}

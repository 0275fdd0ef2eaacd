#include "GPartialInStream.h"

#include <algorithm>
#include <memory>

#include "GBuffer.h"
#include "GException.h"

namespace {

// The source of a partial stream made from a borrowed one; 2450 when it
// cannot be cloned.
GInStream* CloneOf(GInStream& source) {
    GInStream* clone = source.Clone();
    if (!clone) throw GSimpleException(2450);
    return clone;
}

}  // namespace

GPartialInStream::GPartialInStream(GInStream& source, int64_t start, int64_t length)
    : GFilterInStream(CloneOf(source)), fStart(start), fPosition(start), fLength(length) {
    Position();
}

GPartialInStream::GPartialInStream(GInStream* source, int64_t start, int64_t length)
    : GFilterInStream(source), fStart(start), fPosition(start), fLength(length) {
    Position();
}

void GPartialInStream::Position() {
    Source().Rewind();
    Source().Skip(fStart);
    fPosition = fStart;
}

GInStream* GPartialInStream::Clone() {
    std::unique_ptr<GPartialInStream> clone(NewOverSourceClone<GPartialInStream>(fStart, fLength));
    if (!clone) return nullptr;
    clone->Skip(fPosition - fStart);
    return clone.release();
}

int32_t GPartialInStream::Read(GBuffer& out, int32_t max) {
    int64_t wanted = max;
    if (fLength != -1) wanted = std::min(wanted, Remaining());
    if (wanted <= 0) {
        out.Clear();
        return -1;
    }
    const int32_t n = Source().Read(out, static_cast<int32_t>(wanted));
    if (n > 0) fPosition += n;
    return n;
}

int64_t GPartialInStream::Skip(int64_t n) {
    if (fLength != -1) n = std::min(n, Remaining());
    if (n <= 0) return 0;
    const int64_t skipped = Source().Skip(n);
    if (skipped > 0) fPosition += skipped;
    return skipped;
}

// Counted from what was consumed, never from the window's end: a start and
// a length read from a hostile file can each be near the integer limit.
int64_t GPartialInStream::Remaining() const {
    if (fLength < 0) return 0;
    return fLength - (fPosition - fStart);
}

void GPartialInStream::Rewind() { Position(); }

void GPartialInStream::SetLength(int64_t length) { fLength = length; }

#include "GPartialInStream.h"

#include <algorithm>

#include "GBuffer.h"
#include "GException.h"

GPartialInStream::GPartialInStream(GInStream& source, int64_t start, int64_t length)
    : fSource(source.Clone()), fStart(start), fPosition(start), fLength(length) {
    if (!fSource) throw GSimpleException(2450);
    try {
        Position();
    } catch (...) {
        delete fSource;
        throw;
    }
}

GPartialInStream::GPartialInStream(GInStream* source, int64_t start, int64_t length)
    : fSource(source), fStart(start), fPosition(start), fLength(length) {
    try {
        Position();
    } catch (...) {
        delete fSource;
        throw;
    }
}

GPartialInStream::~GPartialInStream() { delete fSource; }

void GPartialInStream::Position() {
    fSource->Rewind();
    fSource->Skip(fStart);
    fPosition = fStart;
}

GInStream* GPartialInStream::Clone() {
    GInStream* source = fSource->Clone();
    if (!source) return nullptr;
    GPartialInStream* clone = new GPartialInStream(source, fStart, fLength);
    try {
        clone->Skip(fPosition - fStart);
    } catch (...) {
        delete clone;
        throw;
    }
    return clone;
}

int32_t GPartialInStream::Read(GBuffer& out, int32_t max) {
    int64_t wanted = max;
    if (fLength != -1) wanted = std::min(wanted, fStart + fLength - fPosition);
    if (wanted <= 0) {
        out.Clear();
        return -1;
    }
    const int32_t n = fSource->Read(out, static_cast<int32_t>(wanted));
    if (n > 0) fPosition += n;
    return n;
}

int64_t GPartialInStream::Skip(int64_t n) {
    if (fLength != -1) n = std::min(n, fStart + fLength - fPosition);
    if (n <= 0) return 0;
    const int64_t skipped = fSource->Skip(n);
    if (skipped > 0) fPosition += skipped;
    return skipped;
}

void GPartialInStream::Rewind() { Position(); }

void GPartialInStream::SetLength(int64_t length) { fLength = length; }

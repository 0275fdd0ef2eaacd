/*
 * Serves a byte buffer as an input stream by moving one position through it, copying bytes out on
 * each read. The stream either owns the buffer and deletes it, or borrows one that must outlive
 * it. A single mark, -1 when unset, remembers a position to return to.
 */
#include "GMemoryInStream.h"

#include <algorithm>

#include "GBuffer.h"

GMemoryInStream::GMemoryInStream(GBuffer* buffer)
    : fBuffer(buffer), fOwnsBuffer(true), fPosition(0), fMark(-1) {}

GMemoryInStream::GMemoryInStream(const GBuffer& buffer)
    : fBuffer(&buffer), fOwnsBuffer(false), fPosition(0), fMark(-1) {}

GMemoryInStream::GMemoryInStream(GBuffer* buffer, int32_t position, int32_t mark)
    : fBuffer(buffer), fOwnsBuffer(true), fPosition(position), fMark(mark) {}

GMemoryInStream::~GMemoryInStream() {
    if (fOwnsBuffer) delete fBuffer;
}

GInStream* GMemoryInStream::Clone() {
    // The clone owns a copy of the bytes even when this stream only borrows them.
    GBuffer* copy = new GBuffer(*fBuffer);
    try {
        return new GMemoryInStream(copy, fPosition, fMark);
    } catch (...) {
        delete copy;
        throw;
    }
}

int32_t GMemoryInStream::Read(GBuffer& out, int32_t max) {
    // With 10 bytes and the position at 8, asking for 5 gives 2; the next call gives -1.
    const int32_t n = std::min(max, fBuffer->Length() - fPosition);
    if (n <= 0) {
        out.Clear();
        return -1;
    }
    out.Assign(fBuffer->Data() + fPosition, n);
    fPosition += n;
    return n;
}

int64_t GMemoryInStream::Skip(int64_t n) {
    const int64_t distance = std::min<int64_t>(n, fBuffer->Length() - fPosition);
    if (distance <= 0) return 0;
    fPosition += static_cast<int32_t>(distance);
    return distance;
}

void GMemoryInStream::Rewind() {
    fPosition = 0;
    fMark = -1;
}

int32_t GMemoryInStream::Unread(int32_t n) {
    const int32_t distance = std::clamp(n, 0, fPosition);
    fPosition -= distance;
    return distance;
}

void GMemoryInStream::SetMark() { fMark = fPosition; }

int32_t GMemoryInStream::ResetToMark() {
    if (fMark < 0) return -1;
    const int32_t distance = fPosition - fMark;
    fPosition = fMark;
    // A mark serves once: a second reset without a new SetMark returns -1.
    fMark = -1;
    return distance;
}

int32_t GMemoryInStream::Length() const { return fBuffer->Length(); }

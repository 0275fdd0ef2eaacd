/*
 * Holds one top-level box at a time in memory and moves a read window over it. NextBox fills
 * fContents from the source and opens the window on all of it; NextSubBox then narrows the window
 * to one sub-box after another. The value reads go through Take, which checks the window and
 * advances fPosition. A caller therefore calls NextBox first, then either reads directly or steps
 * through the sub-boxes. Once fLastBox is set, NextBox returns 0 without touching the source.
 */
#include "GJPXBoxReader.h"

#include <algorithm>

#include "GException.h"
#include "GInStream.h"

namespace {

constexpr int32_t kBoxInvalidData = 2452;
constexpr int32_t kBoxUnexpectedEnd = 2453;
// A buffer keeps two bytes after its data for terminators.
constexpr int64_t kMaxContents = GBuffer::kMaxCapacity - 2;
// Contents of a known length come in pieces of this size, so that memory
// grows with the data actually present rather than with the declared length.
constexpr int32_t kBoxPiece = 1 << 20;
// Contents that run to the end of the data are read in these pieces.
constexpr int32_t kToEndPiece = 1024;

uint32_t BigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

uint64_t BigEndian64(const uint8_t* p) {
    return (static_cast<uint64_t>(BigEndian32(p)) << 32) | BigEndian32(p + 4);
}

}  // namespace

GJPXBoxReader::GJPXBoxReader(GInStream& source)
    : fSource(&source), fPosition(0), fStart(0), fEnd(0), fNextSubBox(0), fBoxType(0), fLastBox(false) {}

GJPXBoxReader::~GJPXBoxReader() {}

// One Read may deliver fewer bytes than asked, so this goes on until n are there. A count below n
// therefore means the source has ended.
int32_t GJPXBoxReader::ReadHeaderBytes(uint8_t* bytes, int32_t n) {
    GBuffer piece;
    int32_t done = 0;
    while (done < n) {
        const int32_t got = fSource->Read(piece, n - done);
        if (got <= 0) break;
        std::copy(piece.Data(), piece.Data() + got, bytes + done);
        done += got;
    }
    return done;
}

uint32_t GJPXBoxReader::NextBox(uint32_t requiredType) {
    // Cleared before anything can fail, so that a return of 0, a refused type or an exception in
    // the header leaves no bytes of the previous box readable.
    fContents.SetLength(0);
    fPosition = fStart = fEnd = fNextSubBox = 0;
    fBoxType = 0;
    if (fLastBox) return 0;

    uint8_t header[8];
    // Fewer than 8 bytes left count as the end of the boxes, not as an error.
    if (ReadHeaderBytes(header, 8) < 8) {
        fLastBox = true;
        return 0;
    }
    const uint32_t length = BigEndian32(header);
    const uint32_t type = BigEndian32(header + 4);
    if (requiredType != 0 && type != requiredType) {
        // The source now stands behind the header of a box that was not read, so no later call
        // could find a box boundary.
        fLastBox = true;
        return type;
    }
    if (length == 0) {
        ReadToEnd();
        fLastBox = true;
    } else if (length == 1) {
        uint8_t extended[8];
        if (ReadHeaderBytes(extended, 8) < 8) throw GSimpleException(kBoxUnexpectedEnd);
        // Length 1 announces a 64-bit length after the type. It counts all 16 header bytes: a
        // total of 20 leaves 4 bytes of contents.
        const uint64_t total = BigEndian64(extended);
        if (total < 16) throw GSimpleException(kBoxInvalidData);
        // The cap keeps the cast from turning negative; ReadContents then refuses the value as too
        // large.
        ReadContents(static_cast<int64_t>(std::min<uint64_t>(total - 16, static_cast<uint64_t>(INT64_MAX))));
    } else {
        if (length < 8) throw GSimpleException(kBoxInvalidData);
        ReadContents(static_cast<int64_t>(length) - 8);
    }
    fEnd = fContents.Length();
    fBoxType = type;
    return type;
}

void GJPXBoxReader::ReadContents(int64_t n) {
    // A box larger than a buffer can hold cannot be kept; whatever it is,
    // this reader does not take it on.
    if (n > kMaxContents) throw GSimpleException(kBoxInvalidData);
    GBuffer piece;
    int64_t left = n;
    while (left > 0) {
        const int32_t got = fSource->Read(piece, static_cast<int32_t>(std::min<int64_t>(left, kBoxPiece)));
        if (got <= 0) throw GSimpleException(kBoxUnexpectedEnd);
        fContents.Append(piece.Data(), got);
        left -= got;
    }
}

void GJPXBoxReader::ReadToEnd() {
    GBuffer piece;
    for (;;) {
        const int32_t got = fSource->Read(piece, kToEndPiece);
        if (got <= 0) break;
        // Written as a subtraction because the sum of both lengths could overflow.
        if (fContents.Length() > kMaxContents - got) throw GSimpleException(kBoxInvalidData);
        fContents.Append(piece.Data(), got);
    }
}

uint32_t GJPXBoxReader::NextSubBox() {
    const int32_t size = fContents.Length();
    if (fNextSubBox >= size) {
        // The reads that follow find nothing.
        fPosition = fStart = fEnd = size;
        return 0;
    }
    // The sub-box header is read against the whole contents.
    fPosition = fNextSubBox;
    fStart = fNextSubBox;
    fEnd = size;
    const uint32_t length = ReadUInt32();
    const uint32_t type = ReadUInt32();
    int64_t contents;
    if (length == 0) {
        contents = size - fPosition;
    } else if (length == 1) {
        const uint64_t total = ReadUInt64();
        if (total < 16) throw GSimpleException(kBoxInvalidData);
        contents = static_cast<int64_t>(std::min<uint64_t>(total - 16, static_cast<uint64_t>(INT64_MAX)));
    } else {
        if (length < 8) throw GSimpleException(kBoxInvalidData);
        contents = static_cast<int64_t>(length) - 8;
    }
    // The header reads have already moved fPosition. With 30 bytes of contents and a first sub-box
    // of length 20, fPosition is 8, contents 12 and the bytes left 22, so the window becomes 8 to
    // 20.
    if (contents > size - fPosition) throw GSimpleException(kBoxUnexpectedEnd);
    fStart = fPosition;
    fEnd = fPosition + static_cast<int32_t>(contents);
    // Set from the declared length, so the next sub-box is found however little of this one the
    // caller reads.
    fNextSubBox = fEnd;
    return type;
}

// Moves the position only when all n bytes lie in the window. The pointer is into fContents and
// must be used before those contents change.
const uint8_t* GJPXBoxReader::Take(int32_t n) {
    if (n < 0 || n > fEnd - fPosition) throw GSimpleException(kBoxUnexpectedEnd);
    const uint8_t* p = fContents.Data() + fPosition;
    fPosition += n;
    return p;
}

uint8_t GJPXBoxReader::ReadByte() { return *Take(1); }

uint16_t GJPXBoxReader::ReadUInt16() {
    const uint8_t* p = Take(2);
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t GJPXBoxReader::ReadUInt32() { return BigEndian32(Take(4)); }

uint64_t GJPXBoxReader::ReadUInt64() { return BigEndian64(Take(8)); }

void GJPXBoxReader::ReadBytes(GBuffer& out, int32_t n) {
    // Taken before out is emptied, so a read past the end leaves out as it was.
    const uint8_t* p = Take(n);
    out.SetLength(0);
    out.Append(p, n);
}

void GJPXBoxReader::Skip(int32_t n) {
    if (n <= 0) return;
    fPosition += std::min(n, fEnd - fPosition);
}

void GJPXBoxReader::TakeContents(GBuffer& out) {
    out.SetLength(0);
    // The emptied buffer comes back in exchange. With the offsets at 0, further reads raise 2453
    // and NextSubBox returns 0, while the box type stays.
    out.Swap(fContents);
    fPosition = fStart = fEnd = fNextSubBox = 0;
}

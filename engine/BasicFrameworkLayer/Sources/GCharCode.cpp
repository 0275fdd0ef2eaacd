/*
 * Stores a short byte string either inside the object or in an allocated block, with fLength alone
 * deciding which. The setters and copies end in Set, which replaces the bytes, and FreeBlock
 * releases the old storage. The numeric methods go through Value and SetValue, which read and
 * write the bytes big-endian.
 */
#include "GCharCode.h"

#include <cstring>

#include "GAllocator.h"
#include "GBuffer.h"
#include "GBufferUtilities.h"
#include "GException.h"

GCharCode::GCharCode(uint8_t byte) : fLength(0), fStorage{} { SetByte(byte); }

GCharCode::GCharCode(uint16_t value) : fLength(0), fStorage{} { SetWord(value); }

GCharCode::GCharCode(uint32_t value, int32_t count) : fLength(0), fStorage{} {
    SetValue(value, count);
}

GCharCode::GCharCode(const GBuffer& bytes) : fLength(0), fStorage{} {
    Set(bytes.Data(), bytes.Length());
}

GCharCode::GCharCode(const GCharCode& other) : fLength(0), fStorage{} {
    Set(other.Bytes(), other.fLength);
}

GCharCode::GCharCode(GCharCode&& other) noexcept : fLength(other.fLength), fStorage(other.fStorage) {
    // Length 0 makes the source inline and empty, so its destructor does not free the block that
    // now belongs here.
    other.fLength = 0;
}

GCharCode::~GCharCode() { FreeBlock(); }

GCharCode& GCharCode::operator=(const GCharCode& other) {
    // Set copies before it lets the old block go, so self-assignment is harmless.
    Set(other.Bytes(), other.fLength);
    return *this;
}

GCharCode& GCharCode::operator=(GCharCode&& other) noexcept {
    if (this != &other) {
        FreeBlock();
        fLength = other.fLength;
        fStorage = other.fStorage;
        other.fLength = 0;
    }
    return *this;
}

void GCharCode::FreeBlock() {
    // Must run before fLength or fStorage changes, because the length tells whether a block exists
    // and how large it is.
    if (fLength > kInlineBytes) GAllocator::Instance()->Free(fStorage.block, fLength);
    fLength = 0;
}

void GCharCode::Set(const void* bytes, int32_t n) {
    // The length is one byte: a longer code cannot be represented, and cutting
    // it down would silently make a different code.
    if (n > kMaxLength) throw GSimpleException(2452);
    if (n < 1) {
        FreeBlock();
        return;
    }
    // The source may be this code's own bytes, so they are copied out before
    // the old storage is released.
    if (n > kInlineBytes) {
        // Allocated before anything is released, so an exception here leaves the code unchanged.
        uint8_t* block = static_cast<uint8_t*>(GAllocator::Instance()->Allocate(n));
        std::memcpy(block, bytes, n);
        FreeBlock();
        fStorage.block = block;
    } else {
        uint8_t copy[kInlineBytes];
        std::memcpy(copy, bytes, n);
        FreeBlock();
        std::memcpy(fStorage.bytes, copy, n);
    }
    fLength = static_cast<uint8_t>(n);
}

void GCharCode::SetValue(uint32_t value, int32_t count) {
    if (count == 0) {
        Clear();
        return;
    }
    if (count < 0 || count > 4) return;
    uint8_t bytes[4];
    // Fills from the last byte: 0x1234 with count 2 stores 0x34 at index 1, then 0x12 at index 0.
    // Higher bytes that do not fit are dropped.
    for (int32_t i = count - 1; i >= 0; --i) {
        bytes[i] = static_cast<uint8_t>(value);
        value >>= 8;
    }
    Set(bytes, count);
}

void GCharCode::SetByte(uint8_t b) { Set(&b, 1); }

void GCharCode::SetWord(uint16_t value) { SetValue(value, 2); }

void GCharCode::Clear() { FreeBlock(); }

uint32_t GCharCode::Value() const {
    if (fLength < 1 || fLength > 4) return 0;
    uint32_t value = 0;
    const uint8_t* bytes = Bytes();
    for (int32_t i = 0; i < fLength; ++i) value = (value << 8) | bytes[i];
    return value;
}

int64_t GCharCode::Difference(const GCharCode& other) const {
    // Widened to 64 bits so that 0 minus 0xFFFFFFFF stays negative instead of wrapping. A code
    // that is empty or longer than 4 bytes counts as 0.
    return static_cast<int64_t>(Value()) - static_cast<int64_t>(other.Value());
}

void GCharCode::Increment(int32_t n) {
    // A one-byte 0xFF plus 1 becomes 0x00. Codes longer than 4 bytes stay as they are, since
    // SetValue ignores such counts.
    if (n != 0) SetValue(Value() + static_cast<uint32_t>(n), fLength);
}

void GCharCode::FromUnits(const GBuffer& units) {
    const int32_t n = units.Length();
    if (n > kMaxLength) throw GSimpleException(2452);
    uint8_t bytes[kMaxLength];
    if (n > 0) std::memcpy(bytes, units.Data(), n);
    // The bytes 34 12 become 12 34; an odd last byte keeps its place.
    for (int32_t i = 0; i + 1 < n; i += 2) {
        const uint8_t t = bytes[i];
        bytes[i] = bytes[i + 1];
        bytes[i + 1] = t;
    }
    Set(bytes, n);
}

void GCharCode::ToBuffer(GBuffer& out) const { out.Assign(Bytes(), fLength); }

void GCharCode::ToUnits(GBuffer& out) const {
    out.Assign(Bytes(), fLength);
    GBufferSwapBytePairs(out);
}

bool GCharCode::operator==(const GCharCode& other) const {
    return fLength == other.fLength && std::memcmp(Bytes(), other.Bytes(), fLength) == 0;
}

int GCharCode::Compare(const GCharCode& other) const {
    // Length outranks content: the one-byte code FF sorts before the two-byte code 00 00.
    if (fLength != other.fLength) return fLength < other.fLength ? -1 : 1;
    return std::memcmp(Bytes(), other.Bytes(), fLength);
}

void GBuffer::Append(const GCharCode& code) { Append(code.Bytes(), code.Length()); }

#include "GCharCodeRange.h"

#include <cstring>
#include <limits>

#include "GAllocator.h"
#include "GBuffer.h"
#include "GCharCode.h"
#include "GException.h"

GCharCodeRange::GCharCodeRange(uint32_t low, uint32_t high, int32_t length) : fLength(0), fStorage{} {
    if (length < 1 || length > 4) return;
    uint8_t lowBytes[4];
    uint8_t highBytes[4];
    for (int32_t i = 3; i >= 0; --i) {
        lowBytes[i] = static_cast<uint8_t>(low);
        highBytes[i] = static_cast<uint8_t>(high);
        low >>= 8;
        high >>= 8;
    }
    Set(lowBytes + 4 - length, highBytes + 4 - length, length);
}

GCharCodeRange::GCharCodeRange(const GCharCodeRange& other) : fLength(0), fStorage{} {
    Set(other.Bytes(), other.Bytes() + other.fLength, other.fLength);
}

GCharCodeRange::~GCharCodeRange() { FreeBlock(); }

GCharCodeRange& GCharCodeRange::operator=(const GCharCodeRange& other) {
    // Set copies before it lets the old block go, so self-assignment is harmless.
    Set(other.Bytes(), other.Bytes() + other.fLength, other.fLength);
    return *this;
}

void GCharCodeRange::FreeBlock() {
    if (!Inline(fLength)) GAllocator::Instance()->Free(fStorage.block, 2 * static_cast<size_t>(fLength));
    fLength = 0;
}

void GCharCodeRange::Set(const void* low, const void* high, int32_t length) {
    // The length is one byte: a longer range cannot be represented, and cutting
    // it down would silently make different codes.
    if (length > kMaxLength) throw GSimpleException(2452);
    if (length < 1) {
        FreeBlock();
        return;
    }
    // The sources may be this range's own bytes, so they are copied out before
    // the old storage is released.
    if (!Inline(length)) {
        uint8_t* block = static_cast<uint8_t*>(GAllocator::Instance()->Allocate(2 * static_cast<size_t>(length)));
        std::memcpy(block, low, length);
        std::memcpy(block + length, high, length);
        FreeBlock();
        fStorage.block = block;
    } else {
        uint8_t copy[kInlineBytes];
        std::memcpy(copy, low, length);
        std::memcpy(copy + length, high, length);
        FreeBlock();
        std::memcpy(fStorage.bytes, copy, 2 * length);
    }
    fLength = static_cast<uint8_t>(length);
}

void GCharCodeRange::Set(const GBuffer& low, const GBuffer& high) {
    // Reading a short high code would run past its buffer.
    if (high.Length() < low.Length()) throw GSimpleException(2452);
    Set(low.Data(), high.Data(), low.Length());
}

void GCharCodeRange::SetEnd(const void* code, int32_t codeLength, bool high) {
    if (fLength == 0) {
        if (codeLength < 1) return;
        if (codeLength > kMaxLength) throw GSimpleException(2452);
        // The other end is set apart; until then it reads as zero bytes.
        const uint8_t zeros[kMaxLength] = {};
        Set(zeros, zeros, codeLength);
    } else if (codeLength < fLength) {
        // Copying the range's length from a shorter code would read past it.
        throw GSimpleException(2452);
    }
    std::memcpy(Bytes() + (high ? fLength : 0), code, fLength);
}

void GCharCodeRange::SetLow(const GBuffer& code) { SetEnd(code.Data(), code.Length(), false); }

void GCharCodeRange::SetHigh(const GBuffer& code) { SetEnd(code.Data(), code.Length(), true); }

void GCharCodeRange::SetHigh(const GCharCode& code) { SetEnd(code.Bytes(), code.Length(), true); }

void GCharCodeRange::Low(GCharCode& out) const { out.Set(Bytes(), fLength); }

void GCharCodeRange::High(GCharCode& out) const { out.Set(Bytes() + fLength, fLength); }

int32_t GCharCodeRange::Count() const {
    if (fLength < 1 || fLength > 4) return 0;
    const uint8_t* bytes = Bytes();
    int64_t low = 0;
    int64_t high = 0;
    for (int32_t i = 0; i < fLength; ++i) {
        low = (low << 8) | bytes[i];
        high = (high << 8) | bytes[fLength + i];
    }
    const int64_t count = high - low + 1;
    // Four-byte ranges can hold more codes than 32 bits count; a wrapped count
    // would call a huge range empty or a reversed one non-empty.
    if (count > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (count < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(count);
}

bool GCharCodeRange::operator==(const GCharCodeRange& other) const {
    return fLength == other.fLength && std::memcmp(Bytes(), other.Bytes(), 2 * static_cast<size_t>(fLength)) == 0;
}

#pragma once
// A range of character codes of one byte length, from a low code to a high
// code inclusive: the code-space and character-to-CID ranges of CMaps. Like
// GCharCode it is a small value: ranges of codes up to 3 bytes keep both codes
// inside the object, longer ones take a GAllocator block of exactly twice the
// code length (the low code's bytes, then the high code's).
//
// Codes are compared and counted as big-endian unsigned integers.
#include <cstdint>

class GBuffer;
class GCharCode;

class GCharCodeRange {
public:
    static constexpr int32_t kInlineBytes = 7;
    static constexpr int32_t kMaxLength = 255;

    GCharCodeRange() : fLength(0), fStorage{} {}
    // The last `length` bytes of each value, most significant first. A length
    // of 0, or one that a 32-bit value cannot fill (below 0, above 4), gives
    // the empty range.
    GCharCodeRange(uint32_t low, uint32_t high, int32_t length);
    GCharCodeRange(const GCharCodeRange& other);
    ~GCharCodeRange();

    GCharCodeRange& operator=(const GCharCodeRange& other);

    // Codes of `length` bytes from `low` and `high`; length < 1 empties the
    // range. A length above 255 does not fit: GSimpleException(2452), and the
    // range is unchanged.
    void Set(const void* low, const void* high, int32_t length);
    // The length is the low buffer's. A high buffer shorter than that cannot
    // fill the high code: GSimpleException(2452), and the range is unchanged;
    // of a longer one the leading bytes are taken.
    void Set(const GBuffer& low, const GBuffer& high);

    // Overwrite one end. An empty range first takes the code's length (the
    // other end reads as zero bytes until it is set). A code shorter than the
    // range's length: GSimpleException(2452), and the range is unchanged; of a
    // longer one the leading bytes are taken.
    void SetLow(const GBuffer& code);
    void SetHigh(const GBuffer& code);
    void SetHigh(const GCharCode& code);

    // The end as a code of the range's length (empty for the empty range).
    void Low(GCharCode& out) const;
    void High(GCharCode& out) const;

    // high - low + 1 for lengths 1 to 4: 0 or less when high is below low; a
    // count beyond the 32-bit range (possible only for 4-byte codes) is held
    // at its limit rather than wrapped. 0 for any other length.
    int32_t Count() const;

    int32_t Length() const { return fLength; }

    // Both empty, or equal lengths and equal bytes at both ends.
    bool operator==(const GCharCodeRange& other) const;
    bool operator!=(const GCharCodeRange& other) const { return !(*this == other); }

private:
    static bool Inline(int32_t length) { return 2 * length <= kInlineBytes; }
    const uint8_t* Bytes() const { return Inline(fLength) ? fStorage.bytes : fStorage.block; }
    uint8_t* Bytes() { return Inline(fLength) ? fStorage.bytes : fStorage.block; }
    void SetEnd(const void* code, int32_t codeLength, bool high);
    void FreeBlock();

    uint8_t fLength;
    union {
        uint8_t bytes[kInlineBytes];
        uint8_t* block;
    } fStorage;
};

#pragma once
// One character code of an encoded string: the 1 to 255 bytes that a font
// encoding or CMap reads as one character. Codes are copied by value
// everywhere, so up to 7 bytes live inside the object and only longer codes
// take a GAllocator block (of exactly their length).
//
// Codes made from a number are stored most significant byte first; the
// numeric value of a code of 1 to 4 bytes is its bytes read big-endian.
#include <cstdint>

class GBuffer;

class GCharCode {
public:
    static constexpr int32_t kInlineBytes = 7;
    static constexpr int32_t kMaxLength = 255;

    GCharCode() : fLength(0), fStorage{} {}
    explicit GCharCode(uint8_t byte);
    // Two bytes, high byte first.
    explicit GCharCode(uint16_t value);
    // SetValue (value, count).
    GCharCode(uint32_t value, int32_t count);
    // The buffer's bytes; throws GSimpleException(2452) for more than 255 bytes.
    explicit GCharCode(const GBuffer& bytes);
    GCharCode(const GCharCode& other);
    GCharCode(GCharCode&& other) noexcept;
    ~GCharCode();

    GCharCode& operator=(const GCharCode& other);
    GCharCode& operator=(GCharCode&& other) noexcept;

    // Takes a 16-bit text in machine order as its big-endian byte sequence:
    // the two bytes of every whole unit are exchanged.
    void FromUnits(const GBuffer& units);
    // The code becomes these n bytes (n < 1: empty). More than 255 bytes do
    // not fit the length byte: GSimpleException(2452), and the code is unchanged.
    void Set(const void* bytes, int32_t n);
    // count 0: empty; 1 to 4: the low `count` bytes of value, most significant
    // first; any other count leaves the code unchanged.
    void SetValue(uint32_t value, int32_t count);
    void SetByte(uint8_t b);
    // Two bytes, high byte first.
    void SetWord(uint16_t value);
    void Clear();

    // The big-endian value for lengths 1 to 4, else 0.
    uint32_t Value() const;
    // Value() - other.Value().
    int64_t Difference(const GCharCode& other) const;
    // Adds n to the value, keeping the width (so it wraps within it).
    void Increment(int32_t n);

    const uint8_t* Bytes() const { return fLength > kInlineBytes ? fStorage.block : fStorage.bytes; }
    int32_t Length() const { return fLength; }
    bool IsEmpty() const { return fLength == 0; }

    // out = an owned copy of the bytes.
    void ToBuffer(GBuffer& out) const;
    // The bytes as 16-bit units in machine order: a big-endian two-byte code
    // becomes one unit. An odd last byte trades places with the first
    // terminator byte, so it ends up behind the buffer's length.
    void ToUnits(GBuffer& out) const;

    bool operator==(const GCharCode& other) const;
    bool operator!=(const GCharCode& other) const { return !(*this == other); }
    // A shorter code sorts first; codes of one length compare as unsigned bytes.
    bool operator<(const GCharCode& other) const { return Compare(other) < 0; }
    bool operator<=(const GCharCode& other) const { return Compare(other) <= 0; }
    bool operator>(const GCharCode& other) const { return Compare(other) > 0; }
    bool operator>=(const GCharCode& other) const { return Compare(other) >= 0; }

private:
    int Compare(const GCharCode& other) const;
    void FreeBlock();

    uint8_t fLength;
    union {
        uint8_t bytes[kInlineBytes];
        uint8_t* block;
    } fStorage;
};

// Codes as dictionary keys: the hash of the bytes (as GBuffer hashes them),
// equality of length and bytes.
#include "GDict.h"

template <>
struct GDictTraits<GCharCode> {
    static size_t Hash(const GCharCode& key) {
        const uint8_t* bytes = key.Bytes();
        const int32_t n = key.Length();
        uint32_t h = static_cast<uint32_t>(n);
        for (int32_t i = 0; i < n; ++i) h = (h >> 28) ^ (h << 4) ^ bytes[i];
        return h;
    }
    static bool Equal(const GCharCode& a, const GCharCode& b) { return a == b; }
};

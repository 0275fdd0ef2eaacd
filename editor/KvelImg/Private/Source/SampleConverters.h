#pragma once
// Stateless converters of runs of samples between their packed form (1, 2,
// 4, 8, 16 or 32 bits, most significant bit first, big-endian), one byte per
// sample and floats, and a bit string for cutting and joining samples of odd
// widths. `count` is always a number of samples.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace KvelImg {

class BitToOneByteConverter {
public:
    explicit BitToOneByteConverter(int32_t bits) : fBits(bits) {}
    void Convert(uint8_t* destination, const uint8_t* source, size_t count) const;

private:
    int32_t fBits;
};

class OneByteToBitConverter {
public:
    explicit OneByteToBitConverter(int32_t bits) : fBits(bits) {}
    void Convert(uint8_t* destination, const uint8_t* source, size_t count) const;

private:
    int32_t fBits;
};

class BitToFloatConverter {
public:
    explicit BitToFloatConverter(int32_t bits) : fBits(bits) {}
    void Convert(float* destination, const uint8_t* source, size_t count) const;

private:
    int32_t fBits;
};

// Values below 0 (and NaN) store 0, values whose scaled result passes the
// depth's largest value store that value.
class FloatToBitConverter {
public:
    explicit FloatToBitConverter(int32_t bits) : fBits(bits) {}
    void Convert(uint8_t* destination, const float* source, size_t count) const;

private:
    int32_t fBits;
};

// Sample i of a run of 1, 2, 4, 8, 16 or 32 bits, and its replacement
// (the other bits of a shared byte are kept).
uint32_t ReadSample(const uint8_t* data, size_t i, int32_t bits);
void WriteSample(uint8_t* data, size_t i, int32_t bits, uint32_t value);

void InvertBytes(uint8_t* buffer, size_t length);
// Each byte written two or four times.
void ExpandOneByteTo16(uint8_t* destination, const uint8_t* source, size_t count);
void ExpandOneByteTo32(uint8_t* destination, const uint8_t* source, size_t count);

class BitString {
public:
    BitString() = default;
    BitString(const BitString& other) { Assign(other); }
    BitString& operator=(const BitString& other) {
        if (this != &other)
            Assign(other);
        return *this;
    }

    void Create(int32_t bits);
    void Create(const uint8_t* bytes, int32_t bits);
    void Reserve(int32_t bits);
    void Assign(const BitString& other);
    void Invert();
    void Append(const BitString& other);
    BitString& TakeFront(BitString& destination);

    int32_t GetBits() const { return fBits; }
    int32_t GetByteLength() const { return fByteLength; }
    int32_t GetCapacity() const { return fCapacity; }
    const uint8_t* GetBytes() const { return fBytes.get(); }
    uint8_t* GetBytes() { return fBytes.get(); }

private:
    void ClearSpareBits();

    int32_t fByteLength = 0;
    std::unique_ptr<uint8_t[]> fBytes;
    int32_t fBits = 0;
    int32_t fCapacity = 0;
};

}  // namespace KvelImg

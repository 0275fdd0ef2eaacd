/*
 * Moves runs of samples between packed big-endian form, single bytes and floats, and keeps a
 * growable string of bits. The converters reject an unsupported depth before touching any data;
 * sub-byte input is then read through ReadSample, and Store writes output that needs packing or
 * rounding. ReadSample and WriteSample make no such check, so their callers must pass a supported
 * depth. BitString cuts and joins runs at any bit offset, tracking length in bits, length in bytes
 * and capacity separately.
 */
#include "SampleConverters.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace KvelImg {

namespace {

// Indexed by a bit count modulo 8. Entry 0 keeps the whole byte, because a length that is a
// multiple of 8 has no partial last byte.
const uint8_t kKeptHighBits[8] = {0xFF, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};

bool IsPackedDepth(int32_t bits) { return bits == 1 || bits == 2 || bits == 4; }

bool IsSupportedDepth(int32_t bits) { return IsPackedDepth(bits) || bits == 8 || bits == 16 || bits == 32; }

// Writes a run of values at any supported depth; the spare low bits of a
// partial last byte come out zero.
template <typename ValueOf>
void Store(uint8_t* destination, size_t count, int32_t bits, ValueOf valueOf) {
    if (IsPackedDepth(bits)) {
        const size_t perByte = static_cast<size_t>(8 / bits);
        for (size_t byte = 0; byte * perByte < count; ++byte) {
            uint8_t packed = 0;
            for (size_t k = 0; k < perByte; ++k) {
                const size_t i = byte * perByte + k;
                // valueOf is not called past count, so padding the last byte does not read beyond
                // the source.
                const uint32_t v = i < count ? static_cast<uint32_t>(valueOf(i)) : 0u;
                // The first sample lands in the highest bits: at 2 bits the shifts are 6, 4, 2 and
                // 0. Nothing is masked here, so valueOf must stay within the depth or it would
                // spill into its neighbours.
                packed = static_cast<uint8_t>(packed | v << (8 - bits * static_cast<int>(k + 1)));
            }
            destination[byte] = packed;
        }
        return;
    }
    const size_t width = static_cast<size_t>(bits) / 8;
    for (size_t i = 0; i < count; ++i) {
        uint64_t v = valueOf(i);
        // Filling from the last byte backwards while shifting right gives big-endian order.
        for (size_t b = width; b-- > 0;) {
            destination[i * width + b] = static_cast<uint8_t>(v & 0xFF);
            v >>= 8;
        }
    }
}

}  // namespace

void BitToOneByteConverter::Convert(uint8_t* destination, const uint8_t* source, size_t count) const {
    if (!IsSupportedDepth(fBits))
        throw std::logic_error("<KvelImg::BitToOneByteConverter> bps not implemented");
    if (count == 0)
        return;
    // Wider samples keep just their most significant byte, so 0x12FF becomes 0x12 without
    // rounding.
    if (fBits >= 8) {
        const size_t width = static_cast<size_t>(fBits) / 8;
        for (size_t i = 0; i < count; ++i)
            destination[i] = source[i * width];
        return;
    }
    // The scale is 255, 85 or 17 for 1, 2 or 4 bits, an exact division each time, so the largest
    // sample becomes 255; a 2-bit 2 becomes 170.
    const uint32_t scale = 255u / ((1u << fBits) - 1u);
    for (size_t i = 0; i < count; ++i)
        destination[i] = static_cast<uint8_t>(ReadSample(source, i, fBits) * scale);
}

void OneByteToBitConverter::Convert(uint8_t* destination, const uint8_t* source, size_t count) const {
    if (!IsSupportedDepth(fBits))
        throw std::logic_error("<KvelImg::OneByteToBitConverter> bps not implemented");
    // Repeating the byte maps 255 to the depth's largest value, and BitToOneByteConverter gets the
    // same byte back from the top.
    if (fBits == 16) {
        ExpandOneByteTo16(destination, source, count);
        return;
    }
    if (fBits == 32) {
        ExpandOneByteTo32(destination, source, count);
        return;
    }
    // The division truncates: at 4 bits the divisor is 17 and 254 gives 14, while at 1 bit 255
    // alone gives 1. At 8 bits the divisor is 1 and the bytes are copied.
    const uint32_t divisor = 255u / ((1u << fBits) - 1u);
    Store(destination, count, fBits, [&](size_t i) { return static_cast<uint64_t>(source[i] / divisor); });
}

void BitToFloatConverter::Convert(float* destination, const uint8_t* source, size_t count) const {
    if (!IsSupportedDepth(fBits))
        throw std::logic_error("bps not implemented");
    // 32-bit samples divide by 2^32, not 2^32 - 1.
    const double divisor = fBits == 32 ? 4294967296.0 : static_cast<double>((uint64_t{1} << fBits) - 1u);
    // The quotient is worked out in double, because a float cannot hold every 32-bit sample
    // exactly.
    for (size_t i = 0; i < count; ++i)
        destination[i] = static_cast<float>(static_cast<double>(ReadSample(source, i, fBits)) / divisor);
}

void FloatToBitConverter::Convert(uint8_t* destination, const float* source, size_t count) const {
    if (!IsSupportedDepth(fBits))
        throw std::logic_error("bps not implemented");
    const double scale = fBits == 32 ? 4294967296.0 : static_cast<double>((uint64_t{1} << fBits) - 1u);
    // Differs from scale at 32 bits alone: there 1.0 scales to 4294967296, which does not fit, and
    // is held at 4294967295.
    const double largest = static_cast<double>((uint64_t{1} << fBits) - 1u);
    Store(destination, count, fBits, [&](size_t i) {
        const double scaled = static_cast<double>(source[i]) * scale;
        // Rounded half away from zero; out-of-range values saturate.
        const double rounded = std::trunc(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
        // Written as a negated test so that NaN, which fails every comparison, also gives 0 and
        // never reaches the integer cast.
        if (!(rounded > 0))
            return uint64_t{0};
        if (rounded >= largest)
            return static_cast<uint64_t>(largest);
        return static_cast<uint64_t>(rounded);
    });
}

uint32_t ReadSample(const uint8_t* data, size_t i, int32_t bits) {
    if (bits < 8) {
        const size_t bit = i * static_cast<size_t>(bits);
        // Packed depths divide 8, so a sample never straddles two bytes. For i = 5 at 2 bits the
        // bit offset is 10, which means byte 1 shifted right by 4.
        return (data[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & ((1u << bits) - 1u);
    }
    const size_t width = static_cast<size_t>(bits) / 8;
    uint32_t v = 0;
    for (size_t b = 0; b < width; ++b)
        v = v << 8 | data[i * width + b];
    return v;
}

void WriteSample(uint8_t* data, size_t i, int32_t bits, uint32_t v) {
    if (bits < 8) {
        const size_t bit = i * static_cast<size_t>(bits);
        const int shift = 8 - bits - static_cast<int>(bit % 8);
        // Covers just this sample's bits, so a v too large for the depth is cut rather than
        // spilling over. At 4 bits, sample 1 has shift 0 and mask 0x0F.
        const uint8_t mask = static_cast<uint8_t>(((1u << bits) - 1u) << shift);
        data[bit / 8] = static_cast<uint8_t>((data[bit / 8] & ~mask) | ((v << shift) & mask));
        return;
    }
    const size_t width = static_cast<size_t>(bits) / 8;
    for (size_t b = width; b-- > 0;) {
        data[i * width + b] = static_cast<uint8_t>(v & 0xFF);
        v >>= 8;
    }
}

// Complementing a byte turns each packed sample v into its maximum minus v at any integer depth,
// but flips padding bits as well.
void InvertBytes(uint8_t* buffer, size_t length) {
    for (size_t i = 0; i < length; ++i)
        buffer[i] = static_cast<uint8_t>(~buffer[i]);
}

void ExpandOneByteTo16(uint8_t* destination, const uint8_t* source, size_t count) {
    for (size_t i = 0; i < count; ++i)
        destination[2 * i] = destination[2 * i + 1] = source[i];
}

void ExpandOneByteTo32(uint8_t* destination, const uint8_t* source, size_t count) {
    for (size_t i = 0; i < count; ++i)
        std::memset(destination + 4 * i, source[i], 4);
}

// Needs fBits and fByteLength already updated. With 11 bits there are 2 bytes, and the last one
// keeps its top 3 bits.
void BitString::ClearSpareBits() {
    if (fByteLength > 0)
        fBytes[static_cast<size_t>(fByteLength - 1)] &= kKeptHighBits[fBits % 8];
}

void BitString::Create(int32_t bits) {
    if (bits < 0)
        throw std::logic_error("negative bit string length");
    // With the length at zero, Reserve has no old bytes to carry over. A buffer that is already
    // large enough is reused without being cleared.
    fBits = 0;
    fByteLength = 0;
    Reserve(bits);
    fBits = bits;
    fByteLength = (bits + 7) / 8;
}

// Reads (bits + 7) / 8 bytes. They must not lie in this string's own buffer, which Reserve may
// release.
void BitString::Create(const uint8_t* bytes, int32_t bits) {
    Create(bits);
    if (fByteLength > 0)
        std::memcpy(fBytes.get(), bytes, static_cast<size_t>(fByteLength));
    ClearSpareBits();
}

void BitString::Reserve(int32_t bits) {
    // The sum is taken in 64 bits so that a bit count near the 32-bit limit does not overflow.
    // Capacity only grows, and the length is left alone.
    const int32_t bytes = static_cast<int32_t>((static_cast<int64_t>(bits) + 7) / 8);
    if (bytes <= fCapacity)
        return;
    std::unique_ptr<uint8_t[]> grown(new uint8_t[static_cast<size_t>(bytes)]());
    if (fByteLength > 0)
        std::memcpy(grown.get(), fBytes.get(), static_cast<size_t>(fByteLength));
    fBytes = std::move(grown);
    fCapacity = bytes;
}

void BitString::Assign(const BitString& other) {
    if (this == &other)
        return;
    Create(other.fBytes.get(), other.fBits);
}

void BitString::Invert() {
    InvertBytes(fBytes.get(), static_cast<size_t>(fByteLength));
    // The complement has set the spare bits to one.
    ClearSpareBits();
}

void BitString::Append(const BitString& other) {
    if (other.fBits == 0)
        return;
    const int32_t oldBits = fBits;
    const int32_t newBits = fBits + other.fBits;
    Reserve(newBits);
    const int shift = oldBits % 8;
    const size_t start = static_cast<size_t>(oldBits / 8);
    const size_t newBytes = static_cast<size_t>((newBits + 7) / 8);
    if (shift == 0) {
        std::memcpy(fBytes.get() + start, other.fBytes.get(), static_cast<size_t>(other.fByteLength));
    } else {
        const uint8_t* in = other.fBytes.get();
        const size_t inBytes = static_cast<size_t>(other.fByteLength);
        // Joining 6 bits to 5 gives shift 5: the old 5 bits stay, the top 3 new bits fill this
        // byte, and the loop puts the other 3 at the top of the next.
        fBytes[start] = static_cast<uint8_t>((fBytes[start] & kKeptHighBits[shift]) | in[0] >> shift);
        for (size_t out = start + 1; out < newBytes; ++out) {
            const size_t j = out - start;
            const uint8_t high = static_cast<uint8_t>(in[j - 1] << (8 - shift));
            // The result can need one byte more than the input has, and that byte gets only the
            // carried bits.
            const uint8_t low = j < inBytes ? static_cast<uint8_t>(in[j] >> shift) : 0;
            fBytes[out] = static_cast<uint8_t>(high | low);
        }
    }
    fBits = newBits;
    fByteLength = static_cast<int32_t>(newBytes);
    ClearSpareBits();
}

// The destination's current length says how many bits to cut, so it must be created at that length
// first. If this string is shorter, neither string changes.
BitString& BitString::TakeFront(BitString& destination) {
    const int32_t taken = destination.fBits;
    if (fBits < taken)
        return destination;
    if (destination.fByteLength > 0)
        std::memcpy(destination.fBytes.get(), fBytes.get(), static_cast<size_t>(destination.fByteLength));
    destination.ClearSpareBits();
    const int32_t restBits = fBits - taken;
    const size_t skip = static_cast<size_t>(taken / 8);
    const int shift = taken % 8;
    const size_t oldBytes = static_cast<size_t>(fByteLength);
    const size_t restBytes = static_cast<size_t>((restBits + 7) / 8);
    // Shifts the rest down in place. Reading at or ahead of the byte being written makes the
    // ascending order necessary. After taking 3 of 11 bits, byte 0 is its own low 5 bits followed
    // by the top 3 of byte 1.
    for (size_t out = 0; out < restBytes; ++out) {
        const size_t in = out + skip;
        uint8_t value = static_cast<uint8_t>(fBytes[in] << shift);
        if (shift != 0 && in + 1 < oldBytes)
            value = static_cast<uint8_t>(value | fBytes[in + 1] >> (8 - shift));
        fBytes[out] = value;
    }
    for (size_t out = restBytes; out < oldBytes; ++out)
        fBytes[out] = 0;
    fBits = restBits;
    fByteLength = static_cast<int32_t>(restBytes);
    ClearSpareBits();
    return destination;
}

}  // namespace KvelImg

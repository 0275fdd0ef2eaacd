#pragma once
// Numeric helpers of the rasteriser: the answer "no value", a tolerant
// comparison, a fast vector length and a reader of bit fields packed most
// significant bit first (sample tables, mesh data).
#include <cstdint>
#include <limits>

namespace VOZOrivu {
namespace Private {

// What a geometric computation returns when it has no result (parallel
// lines, a degenerate segment, a circle without the asked-for point). It is
// finite on purpose: it compares and converts without surprises, where a NaN
// would not.
constexpr double kNoValue = std::numeric_limits<double>::max();
inline bool IsNoValue(double v) { return v == kNoValue; }

// Equal within 0.00001, relative to the magnitudes; values below 0.00001
// are all equal to each other.
bool NearlyEqual(double a, double b);

// An approximation of sqrt(a * a + b * b): exact when either is 0,
// otherwise three Newton steps from the larger magnitude. Magnitudes whose
// squares would overflow or underflow are worked out on a power-of-two
// scale, which changes nothing for the others.
double ApproxLength(double a, double b);

// Reads fields of 1 to 32 bits from a byte buffer, the unread low bits of
// the current byte first. Reading never goes past the buffer's end: bits
// beyond it read as 0 and the reader then reports that it ran out.
class BitReader {
public:
    BitReader(const uint8_t* begin, const uint8_t* end);

    // The next n bits as an unsigned value, the first bit read the most
    // significant. n below 1 reads nothing and gives 0; above 32 the value
    // keeps the last 32 bits read.
    uint32_t ReadBits(int32_t n);
    // Drops the unread bits of the current byte (nothing when it is whole).
    void Align();

    // Whether a read wanted bits beyond the end.
    bool RanOut() const { return fRanOut; }
    // The byte the next bit comes from (the end once everything is read).
    const uint8_t* Current() const { return fCurrent; }
    // Unread bits of the current byte, 1 to 8 (8 on a fresh byte).
    int32_t BitsLeft() const { return fBitsLeft; }

private:
    const uint8_t* fCurrent;
    const uint8_t* fEnd;
    int32_t fBitsLeft;
    bool fRanOut;
};

}  // namespace Private
}  // namespace VOZOrivu

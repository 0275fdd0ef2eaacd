#include "NumericUtilities.h"

#include <algorithm>
#include <cmath>

namespace VOZOrivu {
namespace Private {

namespace {
constexpr double kNearlyEqualEpsilon = 0.00001;

// Three Newton steps for the square root of d = a^2 + b^2, from m, the
// larger magnitude. The first two steps are kept doubled and halved so
// that each costs one division.
double NewtonLength(double a, double b, double m) {
    const double d = a * a + b * b;
    const double e1 = m + d / m;
    const double e2 = e1 / 4 + d / e1;
    return (e2 + d / e2) / 2;
}
}  // namespace

bool NearlyEqual(double a, double b) {
    const double diff = std::fabs(a - b);
    if (diff > kNearlyEqualEpsilon) return false;
    const double fa = std::fabs(a);
    const double fb = std::fabs(b);
    if (fa < kNearlyEqualEpsilon && fb < kNearlyEqualEpsilon) return true;
    return diff / (fa + fb) < kNearlyEqualEpsilon;
}

double ApproxLength(double a, double b) {
    const double fa = std::fabs(a);
    const double fb = std::fabs(b);
    if (fa == 0 || fb == 0) return fa + fb;
    const double m = std::max(fa, fb);
    // Squares of these stay normal doubles; a power-of-two scale keeps every
    // step of the iteration exact in relation to the unscaled one.
    constexpr double kLarge = 0x1p500;
    constexpr double kSmall = 0x1p-500;
    if (m > kLarge || m < kSmall) {
        if (!std::isfinite(m)) return m;  // infinite or NaN stays so
        const int exponent = std::ilogb(m);
        const double sa = std::scalbn(fa, -exponent);
        const double sb = std::scalbn(fb, -exponent);
        return std::scalbn(NewtonLength(sa, sb, std::max(sa, sb)), exponent);
    }
    return NewtonLength(fa, fb, m);
}

BitReader::BitReader(const uint8_t* begin, const uint8_t* end)
    : fCurrent(begin), fEnd(end < begin ? begin : end), fBitsLeft(8), fRanOut(false) {}

uint32_t BitReader::ReadBits(int32_t n) {
    uint32_t value = 0;
    while (n > 0) {
        if (fCurrent >= fEnd) {
            // Past the end: the missing bits are zeros.
            fRanOut = true;
            value = n >= 32 ? 0 : value << n;
            break;
        }
        const int32_t k = std::min(fBitsLeft, n);
        const uint32_t bits = (static_cast<uint32_t>(*fCurrent) >> (fBitsLeft - k)) & ((1u << k) - 1u);
        value = (value << k) | bits;
        fBitsLeft -= k;
        n -= k;
        if (fBitsLeft == 0) {
            ++fCurrent;
            fBitsLeft = 8;
        }
    }
    return value;
}

void BitReader::Align() {
    if (fBitsLeft != 8 && fCurrent < fEnd) {
        ++fCurrent;
        fBitsLeft = 8;
    }
}

}  // namespace Private
}  // namespace VOZOrivu

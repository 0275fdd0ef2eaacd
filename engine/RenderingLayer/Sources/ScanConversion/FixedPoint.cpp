/*
 * Converts doubles to whole numbers and fixed-point units, rounding halves up. NaN becomes 0 and
 * values too large are clamped, except in the checked form, which refuses both and leaves its
 * output untouched.
 */
#include "FixedPoint.h"

#include <cmath>

namespace VOZOrivu {
namespace Private {

int32_t FloorToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    const int32_t truncated = static_cast<int32_t>(v);
    // The cast truncates toward zero, so negative fractions need one less: -2.3 becomes -2, then
    // -3.
    return v < truncated ? truncated - 1 : truncated;
}

int32_t RoundToInt(double v) { return FloorToInt(v + 0.5); }

int32_t ToFixed(double v) { return FloorToInt(v * kFixedOne + 0.5); }

bool ToFixedChecked(double v, int32_t& units) {
    const double scaled = v * kFixedOne + 0.5;
    // NaN fails both comparisons.
    if (!(scaled > -2147483648.0 && scaled < 2147483647.0)) return false;
    units = FloorToInt(scaled);
    return true;
}

int64_t RoundToInt64(double v) {
    constexpr double kBound = 4611686018427387904.0;  // 2^62
    if (std::isnan(v)) return 0;
    const double rounded = std::floor(v + 0.5);
    if (rounded >= kBound) return INT64_C(4611686018427387904);
    if (rounded <= -kBound) return -INT64_C(4611686018427387904);
    return static_cast<int64_t>(rounded);
}

}  // namespace Private
}  // namespace VOZOrivu

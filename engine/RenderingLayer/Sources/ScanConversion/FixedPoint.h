#pragma once
// The scan converter's fixed point: 4096 units per device pixel (12
// fraction bits). Points are held in 32 bits; everything derived from two
// points (differences, slopes, positions moved along an edge) is worked in
// 64 bits, since a slope of half a million units per unit, or a position
// near the coordinate limit moved by a full row's slope, passes 2^31.
#include <cstdint>

namespace VOZOrivu {
namespace Private {

constexpr int32_t kFixedShift = 12;
constexpr int32_t kFixedOne = 4096;
constexpr int32_t kFixedHalf = 2048;
constexpr int32_t kFixedFraction = kFixedOne - 1;

// Device coordinates the converter takes, on both axes and both signs; a
// unit value of this size stays below 2^30.
constexpr int32_t kCoordinateLimit = 262139;

// The largest integer not above v. Values beyond the 32-bit range give the
// nearest end of the range, and NaN gives 0.
int32_t FloorToInt(double v);
// floor(v + 0.5), with the range of FloorToInt.
int32_t RoundToInt(double v);
// floor(v * 4096 + 0.5), with the range of FloorToInt.
int32_t ToFixed(double v);
// ToFixed for a coordinate the converter can take: false for NaN, the
// infinities and magnitudes whose unit value does not fit in 32 bits.
bool ToFixedChecked(double v, int32_t& units);

// floor(v + 0.5) in 64 bits, for positions and slopes derived in doubles;
// values beyond +-2^62 (and NaN) are held at the nearer bound (0 for NaN).
int64_t RoundToInt64(double v);

// The pixel of a unit value (arithmetic shift, that is floor) and its
// fraction; the first pixel boundary at or after it.
constexpr int64_t PixelOf(int64_t units) { return units >> kFixedShift; }
constexpr int64_t FractionOf(int64_t units) { return units & kFixedFraction; }
constexpr int64_t CeilPixelOf(int64_t units) { return (units + kFixedFraction) >> kFixedShift; }

struct FixedSegment {
    int32_t x0;
    int32_t y0;
    int32_t x1;
    int32_t y1;
};

struct DoubleSegment {
    double x0;
    double y0;
    double x1;
    double y1;
};

}  // namespace Private
}  // namespace VOZOrivu

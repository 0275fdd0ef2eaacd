/*
 * Rounds, converts and compares coordinates, and maps points between the editor's plane and the
 * spatial database. Doubles bound for a 32-bit coordinate are tested for finiteness and range
 * before the cast, which would be undefined for a value that does not fit. Distances, midpoints
 * and centres are summed in 64 or 128 bits so that far-apart points cannot overflow.
 */
#include "Geometry.h"

#include <cstring>

namespace KvelObj {

namespace {

// Doubles as integers in their order, both zeros at 0.
int64_t OrderedBits(double value) {
    int64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The bits of a negative double grow with its magnitude, so the magnitude is negated: the
    // negative double nearest zero becomes -1.
    return bits < 0 ? -(bits & INT64_MAX) : bits;
}

void RequireFinite(double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("Can not round a value that is not finite to a coordinate");
}

double RoundHalfAway(double value) {
    RequireFinite(value);
    return value >= 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5);
}

}  // namespace

int32_t RoundToCoordinate(double value) {
    const double rounded = RoundHalfAway(value);
    // Tested after rounding: 2147483647.4 still fits, 2147483647.5 throws.
    if (rounded < INT32_MIN || rounded > INT32_MAX)
        throw std::out_of_range("Value is out of the range of a coordinate");
    return static_cast<int32_t>(rounded);
}

int32_t PointsToCoordinate(double points) {
    RequireFinite(points);
    const double scaled = points * static_cast<double>(PelmoraCoordinateSystem::kUnitsPerInch);
    // A huge finite length can overflow in the product; caught here, it is a range error and not
    // an invalid argument.
    if (!std::isfinite(scaled)) throw std::out_of_range("Length is out of the range of a coordinate");
    const double rounded = RoundHalfAway(scaled);
    // 2^63 itself is the first double past 64 bits.
    if (rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        throw std::out_of_range("Length is out of the range of a coordinate");
    // The division truncates: 0.0125 points scale to 900, and 900 / 72 gives 12, not 13.
    const int64_t units = static_cast<int64_t>(rounded) / PdfCoordinateSystem::kUnitsPerInch;
    if (units < INT32_MIN || units > INT32_MAX) throw std::out_of_range("Length is out of the range of a coordinate");
    return static_cast<int32_t>(units);
}

double CoordinateToPoints(int32_t value) { return value * 72.0 / 72000.0; }

double CoordinateToDouble(int32_t value) {
    // The product stays below 2^53, so no digit is lost.
    return static_cast<double>(static_cast<int64_t>(value) * PelmoraCoordinateSystem::kUnitsPerInch) / 72000.0;
}

double DoubleToPoints(double value) { return value * 72.0 / 72000.0; }

bool AlmostEqualUlps(double a, double b, uint16_t ulps) {
    if (std::isnan(a) || std::isnan(b)) return false;
    // Two doubles of opposite sign can lie further apart than 64 bits hold.
    const __int128 difference = static_cast<__int128>(OrderedBits(a)) - OrderedBits(b);
    return (difference < 0 ? -difference : difference) <= ulps;
}

int32_t Distance(const Point& p, const Point& q) {
    const int64_t dx = static_cast<int64_t>(q.x) - p.x;
    const int64_t dy = static_cast<int64_t>(q.y) - p.y;
    // Each square reaches 2^64 for points at the ends of the 32-bit range.
    const __int128 squares = static_cast<__int128>(dx) * dx + static_cast<__int128>(dy) * dy;
    return RoundToCoordinate(std::sqrt(static_cast<double>(squares)));
}

Point Midpoint(const Point& p, const Point& q) {
    const int64_t sx = static_cast<int64_t>(p.x) + q.x;
    const int64_t sy = static_cast<int64_t>(p.y) + q.y;
    // Halves go away from zero: 0 and 1 give 1, 0 and -1 give -1.
    return Point(RoundToCoordinate(static_cast<double>(sx) * 0.5), RoundToCoordinate(static_cast<double>(sy) * 0.5));
}

Point GetCenter(const Rectangle& r) {
    // Only the half size is rounded: x -5 with width 5 gives -5 + 3 = -2, where Midpoint of the
    // edges gives -3.
    return Point(static_cast<int32_t>(r.x + static_cast<int64_t>(RoundToCoordinate(r.width * 0.5))),
                 static_cast<int32_t>(r.y + static_cast<int64_t>(RoundToCoordinate(r.height * 0.5))));
}

DatabasePosition ToDatabase(const Point& p) {
    return {static_cast<int32_t>(30000000 - static_cast<int64_t>(p.y)), static_cast<int32_t>(p.x + int64_t(10000000))};
}

Point FromDatabase(const DatabasePosition& position) {
    return Point(position.column - 10000000, 30000000 - position.row);
}

Rectangle FromDatabaseBox(int32_t top, int32_t left, int32_t bottom, int32_t right) {
    // The bottom row is the larger one and so gives the lower y, the rectangle's origin.
    return Rectangle(left - 10000000, 30000000 - bottom, right - left, bottom - top);
}

}  // namespace KvelObj

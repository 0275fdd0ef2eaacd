#include "Geometry.h"

#include <cstring>

namespace KvelObj {

namespace {

// Doubles as integers in their order, both zeros at 0.
int64_t OrderedBits(double value) {
    int64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits < 0 ? -(bits & INT64_MAX) : bits;
}

}  // namespace

int32_t RoundToCoordinate(double value) {
    return static_cast<int32_t>(value >= 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5));
}

int32_t PointsToCoordinate(double points) {
    const double scaled = points * static_cast<double>(PelmoraCoordinateSystem::kUnitsPerInch);
    const int64_t rounded = static_cast<int64_t>(scaled >= 0 ? std::floor(scaled + 0.5) : std::ceil(scaled - 0.5));
    return static_cast<int32_t>(rounded / PdfCoordinateSystem::kUnitsPerInch);
}

double CoordinateToPoints(int32_t value) { return value * 72.0 / 72000.0; }

double CoordinateToDouble(int32_t value) {
    return static_cast<double>(static_cast<int64_t>(value) * PelmoraCoordinateSystem::kUnitsPerInch) / 72000.0;
}

double DoubleToPoints(double value) { return value * 72.0 / 72000.0; }

bool AlmostEqualUlps(double a, double b, uint16_t ulps) {
    if (std::isnan(a) || std::isnan(b)) return false;
    const __int128 difference = static_cast<__int128>(OrderedBits(a)) - OrderedBits(b);
    return (difference < 0 ? -difference : difference) <= ulps;
}

int32_t Distance(const Point& p, const Point& q) {
    const int64_t dx = static_cast<int64_t>(q.x) - p.x;
    const int64_t dy = static_cast<int64_t>(q.y) - p.y;
    return RoundToCoordinate(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

Point Midpoint(const Point& p, const Point& q) {
    return Point(RoundToCoordinate((p.x + q.x) * 0.5), RoundToCoordinate((p.y + q.y) * 0.5));
}

Point GetCenter(const Rectangle& r) {
    return Point(r.x + RoundToCoordinate(r.width * 0.5), r.y + RoundToCoordinate(r.height * 0.5));
}

DatabasePosition ToDatabase(const Point& p) { return {30000000 - p.y, p.x + 10000000}; }

Point FromDatabase(const DatabasePosition& position) {
    return Point(position.column - 10000000, 30000000 - position.row);
}

Rectangle FromDatabaseBox(int32_t top, int32_t left, int32_t bottom, int32_t right) {
    return Rectangle(left - 10000000, 30000000 - bottom, right - left, bottom - top);
}

}  // namespace KvelObj

#pragma once
// The four geometry values of the editor: a coordinate, a point, a rectangle
// and an affine transformation, over a coordinate system tag. The editor's
// own system counts whole thousandths of a PDF point (72,000 a inch); the
// PDF system counts points as doubles. The y axis points up.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <type_traits>

namespace KvelObj {

struct PelmoraCoordinateSystem {
    using Value = int32_t;
    static constexpr int64_t kUnitsPerInch = 72000;
};
struct PdfCoordinateSystem {
    using Value = double;
    static constexpr int64_t kUnitsPerInch = 72;
};

// Half away from zero, taken as a 32-bit integer: std::invalid_argument for
// a value that is not finite, std::out_of_range past 32 bits.
int32_t RoundToCoordinate(double value);
// A length in points in the editor's unit: v x 72,000 rounded in 64 bits,
// then divided by 72 truncating toward zero; the same errors.
int32_t PointsToCoordinate(double points);
// An editor coordinate in points.
double CoordinateToPoints(int32_t value);
// An editor coordinate as a double in the editor's unit (exact).
double CoordinateToDouble(int32_t value);
// A double in the editor's unit (a translation) in points.
double DoubleToPoints(double value);
// Whether two doubles lie within `ulps` units in the last place, -0.0 and
// +0.0 being one value; a NaN equals nothing.
bool AlmostEqualUlps(double a, double b, uint16_t ulps);

// Sums and differences of coordinates are taken in this type, so that they
// cannot overflow; results are narrowed back to the coordinate's type.
template <class V>
using WideValue = std::conditional_t<std::is_integral<V>::value, int64_t, V>;

template <class CS>
struct CoordinateBase {
    using Value = typename CS::Value;
    Value value{};

    constexpr CoordinateBase() = default;
    constexpr CoordinateBase(Value v) : value(v) {}
    constexpr operator Value() const { return value; }
};

template <class CS>
struct PointBase {
    using Value = typename CS::Value;
    CoordinateBase<CS> x;
    CoordinateBase<CS> y;

    constexpr PointBase() = default;
    constexpr PointBase(Value px, Value py) : x(px), y(py) {}
    bool operator==(const PointBase& o) const { return x.value == o.x.value && y.value == o.y.value; }
    bool operator!=(const PointBase& o) const { return !(*this == o); }
    PointBase operator-(const PointBase& o) const {
        return PointBase(static_cast<Value>(Wide(x) - o.x), static_cast<Value>(Wide(y) - o.y));
    }
    PointBase operator+(const PointBase& o) const {
        return PointBase(static_cast<Value>(Wide(x) + o.x), static_cast<Value>(Wide(y) + o.y));
    }
    PointBase operator-() const { return PointBase(static_cast<Value>(-Wide(x)), static_cast<Value>(-Wide(y))); }

private:
    static WideValue<Value> Wide(Value v) { return v; }
};

using Point = PointBase<PelmoraCoordinateSystem>;

// An editor point from doubles in the editor's unit, each rounded.
inline Point PointFromDoubles(double x, double y) { return Point(RoundToCoordinate(x), RoundToCoordinate(y)); }

struct DoublePoint {
    double x = 0;
    double y = 0;
};
inline DoublePoint ToDoublePoint(const Point& p) { return {CoordinateToDouble(p.x), CoordinateToDouble(p.y)}; }

// The rounded length of q - p.
int32_t Distance(const Point& p, const Point& q);
Point Midpoint(const Point& p, const Point& q);

template <class CS>
struct DimensionBase {
    CoordinateBase<CS> width;
    CoordinateBase<CS> height;
};

template <class CS>
struct RectangleBase {
    using Value = typename CS::Value;
    CoordinateBase<CS> x;
    CoordinateBase<CS> y;
    CoordinateBase<CS> width;
    CoordinateBase<CS> height;

    constexpr RectangleBase() = default;
    constexpr RectangleBase(Value rx, Value ry, Value w, Value h) : x(rx), y(ry), width(w), height(h) {}
    // Top is the larger y.
    static RectangleBase FromCorners(Value left, Value top, Value right, Value bottom) {
        return RectangleBase(left, bottom, Narrow(Wide(right) - left), Narrow(Wide(top) - bottom));
    }
    static RectangleBase FromPoints(const PointBase<CS>& p, const PointBase<CS>& q) {
        const Value left = std::min<Value>(p.x, q.x);
        const Value right = std::max<Value>(p.x, q.x);
        const Value bottom = std::min<Value>(p.y, q.y);
        const Value top = std::max<Value>(p.y, q.y);
        return FromCorners(left, top, right, bottom);
    }

    bool operator==(const RectangleBase& o) const {
        return x.value == o.x.value && y.value == o.y.value && width.value == o.width.value &&
               height.value == o.height.value;
    }
    bool operator!=(const RectangleBase& o) const { return !(*this == o); }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // Half-open on the far sides.
    bool Contains(const PointBase<CS>& p) const {
        return x <= p.x && p.x < Wide(x) + width && y <= p.y && p.y < Wide(y) + height;
    }
    RectangleBase Offset(const PointBase<CS>& v) const {
        return RectangleBase(Narrow(Wide(x) + v.x), Narrow(Wide(y) + v.y), width, height);
    }
    void MoveEdges(Value dl, Value dt, Value dr, Value db) {
        x = Narrow(Wide(x) + dl);
        width = Narrow(Wide(width) + dr - dl);
        y = Narrow(Wide(y) + db);
        height = Narrow(Wide(height) + dt - db);
    }
    // The right and top edges.
    WideValue<Value> Right() const { return Wide(x) + width; }
    WideValue<Value> Top() const { return Wide(y) + height; }
    // In place; an empty rectangle becomes the other.
    void Unite(const RectangleBase& r) {
        if (IsEmpty()) {
            *this = r;
            return;
        }
        if (r.IsEmpty()) return;
        Grow(x, width, r.x, r.Right());
        Grow(y, height, r.y, r.Top());
    }
    // In place, without an emptiness test; the point ends on the far edge.
    void Extend(const PointBase<CS>& p) {
        Reach(x, width, p.x);
        Reach(y, height, p.y);
    }

private:
    using Wider = WideValue<Value>;
    static Wider Wide(Value v) { return v; }
    static Value Narrow(Wider v) { return static_cast<Value>(v); }
    static void Grow(CoordinateBase<CS>& start, CoordinateBase<CS>& size, Value from, Wider to) {
        if (from < start) {
            size = Narrow(Wide(size) + (Wide(start) - from));
            start = from;
        }
        if (size < to - start) size = Narrow(to - start);
    }
    static void Reach(CoordinateBase<CS>& start, CoordinateBase<CS>& size, Value at) {
        if (at < start) {
            size = Narrow(Wide(size) + (Wide(start) - at));
            start = at;
        } else if (size < Wide(at) - start) {
            size = Narrow(Wide(at) - start);
        }
    }
};

using Rectangle = RectangleBase<PelmoraCoordinateSystem>;

// (x + round(width / 2), y + round(height / 2)).
Point GetCenter(const Rectangle& r);

// Positions of the spatial database: rows grow downwards.
struct DatabasePosition {
    int32_t row = 0;
    int32_t column = 0;
};
DatabasePosition ToDatabase(const Point& p);
Point FromDatabase(const DatabasePosition& position);
Rectangle FromDatabaseBox(int32_t top, int32_t left, int32_t bottom, int32_t right);

struct PelmoraTransformationSystem {
    using CoordinateSystem = PelmoraCoordinateSystem;
};

// (x, y) to (a x + c y + tx, b x + d y + ty); the translation in the
// editor's unit as doubles.
template <class TS>
struct TransformationBase {
    using CS = typename TS::CoordinateSystem;
    using Value = typename CS::Value;
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    constexpr TransformationBase() = default;
    constexpr TransformationBase(double ma, double mb, double mc, double md, double mtx, double mty)
        : a(ma), b(mb), c(mc), d(md), tx(mtx), ty(mty) {}
    static TransformationBase Translation(int32_t x, int32_t y) {
        return TransformationBase(1, 0, 0, 1, CoordinateToDouble(x), CoordinateToDouble(y));
    }

    // Translations exactly, the linear part within 5 units in the last place.
    bool operator==(const TransformationBase& o) const {
        return tx == o.tx && ty == o.ty && AlmostEqualUlps(a, o.a, 5) && AlmostEqualUlps(b, o.b, 5) &&
               AlmostEqualUlps(c, o.c, 5) && AlmostEqualUlps(d, o.d, 5);
    }
    bool operator!=(const TransformationBase& o) const { return !(*this == o); }
    bool IsIdentity() const { return *this == TransformationBase(); }

    // Each coordinate rounded: std::invalid_argument for a coefficient that
    // is not finite, std::out_of_range for an image past 32 bits.
    PointBase<CS> Apply(const PointBase<CS>& p) const {
        if (IsIdentity()) return p;
        return Map(p.x, p.y);
    }
    // The bounding box of the image of the rectangle.
    RectangleBase<CS> Apply(const RectangleBase<CS>& r) const {
        if (IsIdentity()) return r;
        const double x0 = r.x, y0 = r.y;
        const double x1 = static_cast<double>(r.Right()), y1 = static_cast<double>(r.Top());
        const PointBase<CS> corners[4] = {Map(x0, y1), Map(x1, y1), Map(x0, y0), Map(x1, y0)};
        Value left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
        for (const auto& p : corners) {
            const Value px = p.x;
            const Value py = p.y;
            left = std::min(left, px);
            right = std::max(right, px);
            bottom = std::min(bottom, py);
            top = std::max(top, py);
        }
        return RectangleBase<CS>::FromCorners(left, top, right, bottom);
    }
    // Composes: q applies first.
    TransformationBase& operator*=(const TransformationBase& q) {
        const TransformationBase p = *this;
        a = p.a * q.a + p.c * q.b;
        b = p.b * q.a + p.d * q.b;
        c = p.a * q.c + p.c * q.d;
        d = p.b * q.c + p.d * q.d;
        tx = p.tx + p.a * q.tx + p.c * q.ty;
        ty = p.ty + p.b * q.tx + p.d * q.ty;
        return *this;
    }
    // A determinant that is not finite counts as zero.
    TransformationBase Inverse() const {
        const double det = a * d - b * c;
        if (!std::isfinite(det) || std::fabs(det) < 2.220446049250313e-16)
            throw std::invalid_argument("Determinant of transformation matrix is zero, can not calculate inverse");
        return TransformationBase(d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det,
                                  -((a * ty - b * tx) / det));
    }

private:
    PointBase<CS> Map(double px, double py) const {
        return PointBase<CS>(Round(a * px + c * py + tx), Round(b * px + d * py + ty));
    }
    // An image past the doubles of finite coefficients is out of range.
    Value Round(double v) const {
        if (!std::isfinite(v) && std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
            std::isfinite(tx) && std::isfinite(ty))
            throw std::out_of_range("Value is out of the range of a coordinate");
        return RoundToCoordinate(v);
    }
};

using Transformation = TransformationBase<PelmoraTransformationSystem>;

}  // namespace KvelObj

#pragma once
// An axis-aligned rectangle {left, bottom, right, top}.
//
// The all-zero rectangle is the empty rectangle: it is what "no box yet"
// looks like, so growing it replaces it instead of extending it. A side at
// minus infinity (left, bottom) or plus infinity (right, top) makes the
// rectangle infinite.
#include <limits>

#include "GMatrixBase.h"
#include "GNumerics.h"
#include "GPointBase.h"

template <class T>
class GRectBase {
public:
    // Half the side of the square that stands for the point (0, 0), which
    // would otherwise look like the empty rectangle.
    static constexpr T kOriginHalfSide = T(1.6e-8);

    GRectBase() : left(0), bottom(0), right(0), top(0) {}
    GRectBase(T left_, T bottom_, T right_, T top_)
        : left(left_), bottom(bottom_), right(right_), top(top_) {}

    bool IsEmpty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }

    bool IsInfinite() const {
        return IsMinusInfinity(left) || IsPlusInfinity(right) || IsMinusInfinity(bottom) ||
               IsPlusInfinity(top);
    }

    // Grows the rectangle to hold the point; the empty rectangle becomes the
    // point itself (the tiny square around the origin for (0, 0)).
    void IncludePoint(T x, T y) {
        if (IsEmpty()) {
            if (x == 0 && y == 0) {
                *this = GRectBase(-kOriginHalfSide, -kOriginHalfSide, kOriginHalfSide,
                                  kOriginHalfSide);
            } else {
                *this = GRectBase(x, y, x, y);
            }
            return;
        }
        Extend(x, y, x, y);
    }

    // The smallest rectangle holding both; the empty rectangle takes r as it is
    // (an empty r still pulls a non-empty rectangle out to the origin).
    void Unite(const GRectBase& r) {
        if (IsEmpty()) {
            *this = r;
            return;
        }
        Extend(r.left, r.bottom, r.right, r.top);
    }

    // The common part; no common part gives the empty rectangle.
    void Intersect(const GRectBase& r) {
        if (r.left > left) left = r.left;
        if (r.bottom > bottom) bottom = r.bottom;
        if (r.right < right) right = r.right;
        if (r.top < top) top = r.top;
        if (right < left || top < bottom) *this = GRectBase();
    }

    // Becomes the bounding box of the four corners mapped through m.
    //
    // Each side is worked out from the corner that is extreme on that axis,
    // so an infinite side stays infinite: 0 times an infinity counts as 0, and
    // opposite infinities only meet for rectangles with both sides of an axis
    // at the same infinity. Should every corner land on the origin, the result
    // is the tiny square that stands for that point.
    void Transform(const GMatrixBase<T>& m) {
        const T ax0 = Scale(m.a, left), ax1 = Scale(m.a, right);
        const T cy0 = Scale(m.c, bottom), cy1 = Scale(m.c, top);
        const T bx0 = Scale(m.b, left), bx1 = Scale(m.b, right);
        const T dy0 = Scale(m.d, bottom), dy1 = Scale(m.d, top);
        const GRectBase box(Min(ax0, ax1) + Min(cy0, cy1) + m.e, Min(bx0, bx1) + Min(dy0, dy1) + m.f,
                            Max(ax0, ax1) + Max(cy0, cy1) + m.e, Max(bx0, bx1) + Max(dy0, dy1) + m.f);
        *this = GRectBase();
        if (box.IsEmpty()) {
            IncludePoint(0, 0);
            return;
        }
        *this = box;
    }

    // Side by side (left, right, bottom, top) equal under the engine tolerance.
    bool IsEqual(const GRectBase& r) const {
        const GEngineTolerance t = GGetEngineTolerance();
        return GIsEqualDouble(left, r.left, t.tolerance, t.relative) &&
               GIsEqualDouble(right, r.right, t.tolerance, t.relative) &&
               GIsEqualDouble(bottom, r.bottom, t.tolerance, t.relative) &&
               GIsEqualDouble(top, r.top, t.tolerance, t.relative);
    }

    // Whether r lies inside this rectangle (shared sides included).
    bool Contains(const GRectBase& r) const {
        return left <= r.left && bottom <= r.bottom && right >= r.right && top >= r.top;
    }

    // Each side nearly 0 under the engine tolerance (IsEmpty asks for exact 0).
    bool IsZero() const { return IsEqual(GRectBase()); }

    // The rectangle spanned by two corners, sides in order.
    GRectBase& SetFromCorners(const GPointBase<T>& p, const GPointBase<T>& q) {
        left = Min(p.x, q.x);
        right = Max(p.x, q.x);
        bottom = Min(p.y, q.y);
        top = Max(p.y, q.y);
        return *this;
    }

    // Sides included.
    bool ContainsPoint(const GPointBase<T>& p) const {
        return left <= p.x && p.x <= right && bottom <= p.y && p.y <= top;
    }

    // Infinite for an infinite rectangle.
    T Width() const { return IsInfinite() ? std::numeric_limits<T>::infinity() : right - left; }
    T Height() const { return IsInfinite() ? std::numeric_limits<T>::infinity() : top - bottom; }

    // Whether the two rectangles overlap; touching sides or corners count.
    bool Intersects(const GRectBase& r) const {
        return left <= r.right && r.left <= right && bottom <= r.top && r.bottom <= top;
    }

    T left;
    T bottom;
    T right;
    T top;

private:
    static bool IsMinusInfinity(T v) { return v == -std::numeric_limits<T>::infinity(); }
    static bool IsPlusInfinity(T v) { return v == std::numeric_limits<T>::infinity(); }
    static T Min(T p, T q) { return q < p ? q : p; }
    static T Max(T p, T q) { return q > p ? q : p; }
    static T Scale(T factor, T v) { return factor == 0 ? T(0) : factor * v; }

    void Extend(T l, T b, T r, T t) {
        if (l < left) left = l;
        if (b < bottom) bottom = b;
        if (r > right) right = r;
        if (t > top) top = t;
    }
};

// Side by side (left, bottom, right, top) within the tolerance, with the
// relative fallback when the engine's relative-comparison switch is on.
inline bool RectanglesEqual(const GRectBase<double>& a, const GRectBase<double>& b, double tolerance) {
    return GIsEqualDouble4(a.left, a.bottom, a.right, a.top, b.left, b.bottom, b.right, b.top, tolerance,
                           GGetEngineTolerance().relative);
}

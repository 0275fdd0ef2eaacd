#pragma once
// A point of the plane.
#include "GMatrixBase.h"

template <class T>
class GPointBase {
public:
    GPointBase() : x(0), y(0) {}
    GPointBase(T x_, T y_) : x(x_), y(y_) {}

    // Maps the point through m.
    void Transform(const GMatrixBase<T>& m) {
        const T nx = m.a * x + m.c * y + m.e;
        const T ny = m.b * x + m.d * y + m.f;
        x = nx;
        y = ny;
    }

    // Both coordinates nearly equal under the engine tolerance.
    bool IsEqual(const GPointBase& p) const {
        const GEngineTolerance t = GGetEngineTolerance();
        return GIsEqualDouble(x, p.x, t.tolerance, t.relative) && GIsEqualDouble(y, p.y, t.tolerance, t.relative);
    }

    T x;
    T y;
};

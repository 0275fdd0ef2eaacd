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

    T x;
    T y;
};

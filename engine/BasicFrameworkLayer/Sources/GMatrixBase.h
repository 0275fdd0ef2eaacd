#pragma once
// The PDF affine matrix [a b c d e f]: a point (x, y) maps to
// (a*x + c*y + e, b*x + d*y + f). A default-made matrix is the identity.
#include "GNumerics.h"

template <class T>
class GMatrixBase {
public:
    // Below this determinant magnitude a matrix counts as singular.
    static constexpr T kSingularLimit = T(2.56e-10);

    GMatrixBase() : a(1), b(0), c(0), d(1), e(0), f(0) {}
    GMatrixBase(T a_, T b_, T c_, T d_, T e_, T f_) : a(a_), b(b_), c(c_), d(d_), e(e_), f(f_) {}

    // this = this x m: this matrix is applied first, then m.
    void Concat(const GMatrixBase& m) {
        const GMatrixBase n = m;  // m may be this matrix
        const T na = a * n.a + b * n.c;
        const T nb = a * n.b + b * n.d;
        const T nc = c * n.a + d * n.c;
        const T nd = c * n.b + d * n.d;
        const T ne = e * n.a + f * n.c + n.e;
        const T nf = e * n.b + f * n.d + n.f;
        a = na;
        b = nb;
        c = nc;
        d = nd;
        e = ne;
        f = nf;
    }

    // this = m x this: m is applied first, then this matrix.
    void PreConcat(const GMatrixBase& m) {
        GMatrixBase product = m;
        product.Concat(*this);
        *this = product;
    }

    // The inverse; a singular matrix becomes the identity.
    void Invert() {
        const T det = a * d - b * c;
        if ((det < 0 ? -det : det) < kSingularLimit) {
            *this = GMatrixBase();
            return;
        }
        const GMatrixBase m = *this;
        a = m.d / det;
        b = -m.b / det;
        c = -m.c / det;
        d = m.a / det;
        e = (m.c * m.f - m.d * m.e) / det;
        f = (m.b * m.e - m.a * m.f) / det;
    }

    // All six numbers nearly equal under the engine tolerance, compared a to
    // f in order and stopping at the first difference.
    bool IsEqual(const GMatrixBase& m) const {
        const GEngineTolerance t = GGetEngineTolerance();
        return GIsEqualDouble(a, m.a, t.tolerance, t.relative) && GIsEqualDouble(b, m.b, t.tolerance, t.relative) &&
               GIsEqualDouble(c, m.c, t.tolerance, t.relative) && GIsEqualDouble(d, m.d, t.tolerance, t.relative) &&
               GIsEqualDouble(e, m.e, t.tolerance, t.relative) && GIsEqualDouble(f, m.f, t.tolerance, t.relative);
    }

    T a;
    T b;
    T c;
    T d;
    T e;
    T f;
};

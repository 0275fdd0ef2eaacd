/*
 * Does the arithmetic that painting geometry needs when box sides may be infinite, and converts
 * matrices, points and rectangles to and from text. TransformPointExtended builds on
 * MultiplyExtended and AddExtended, which settle the cases where plain floating point would give
 * NaN from infinite operands. The text writers go through Number and SetText, and the readers
 * through Bytes, so both directions use the platform's default encoding. The readers first reset
 * their target, so a short or unreadable text leaves default values rather than old ones.
 */
#include "GGeometryValues.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "GNumerics.h"
#include "GPlatformEncoding.h"
#include "GString.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Fifteen significant digits print 0.1 as 0.1 and not as its longer binary expansion; a double
// that needs more digits does not read back bit for bit.
std::string Number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

std::string Bytes(const GString& text) { return text.ToStdString(GPlatformEncoding::Default()); }

void SetText(GString& text, const std::string& bytes) { text = GString(bytes, GPlatformEncoding::Default()); }

// A number read as sscanf's "%lf" reads it; 0 when there is none.
bool ReadNumber(const std::string& part, double& value) { return std::sscanf(part.c_str(), "%lf", &value) == 1; }

}  // namespace

bool IsZeroPoint(const GPointBase<double>& p) { return GIsEqualDoubleDefault(p.x, 0) && GIsEqualDoubleDefault(p.y, 0); }

// The limit is passed to the comparison rather than set as the engine
// tolerance for the while: the tolerance is process-wide, and another
// thread comparing meanwhile would see the limit.
bool IsInvertibleMatrix(const GMatrixBase<double>& m) {
    // This is the determinant with its sign turned, which makes no difference to a comparison with
    // 0.
    return !GIsEqualDouble(m.b * m.c - m.a * m.d, 0, GMatrixBase<double>::kSingularLimit, false);
}

double MultiplyExtended(double a, double b) {
    if (std::isinf(a) || std::isinf(b)) {
        // Plain multiplication would give NaN here, and a zero matrix entry must cancel an
        // unbounded coordinate.
        if (a == 0 || b == 0) return 0;
        return ((a < 0) != (b < 0)) ? -kInfinity : kInfinity;
    }
    return a * b;
}

bool AddExtended(double a, double b, double& sum) {
    // On this path sum stays unwritten, so callers must test the result before using it.
    if (std::isinf(a) && std::isinf(b) && (a < 0) != (b < 0)) return false;
    sum = a + b;
    return true;
}

GPointBase<double>& TransformPointExtended(GPointBase<double>& p, const GMatrixBase<double>& m) {
    // Both results need the old coordinates, and p.x is overwritten before the second one is
    // computed.
    const double x = p.x, y = p.y;
    double partial, sum;
    // With a = 1, c = -1 and both coordinates +inf, the products are +inf and -inf, so p.x is left
    // alone. With c = 0 the second product is 0 and p.x becomes +inf.
    if (AddExtended(MultiplyExtended(m.a, x), MultiplyExtended(m.c, y), partial) && AddExtended(partial, m.e, sum))
        p.x = sum;
    if (AddExtended(MultiplyExtended(m.b, x), MultiplyExtended(m.d, y), partial) && AddExtended(partial, m.f, sum))
        p.y = sum;
    return p;
}

GPointBase<double>& NormalizeVector(GPointBase<double>& v) {
    if (v.x == 0) {
        v.y = v.y > 0 ? 1 : -1;
    } else if (v.y == 0) {
        v.x = v.x > 0 ? 1 : -1;
    } else {
        const double square = v.x * v.x + v.y * v.y;
        // The limit applies to the squared length, so it means a length of 0.001. (3, 4) has
        // square 25 and becomes (0.6, 0.8); (0.0005, 0.0005) has square 5e-7 and stays.
        if (square > 1e-6) {
            const double scale = 1 / std::sqrt(square);
            v.x *= scale;
            v.y *= scale;
        }
    }
    return v;
}

double RoundHalfAwayFromZero(double v) {
    const double shifted = v < 0 ? v - 0.5 : v + 0.5;
    // The shift goes away from zero and the cut back towards it: -2.5 becomes -3.0 and stays -3,
    // while -2.4 becomes -2.9 and gives -2.
    return shifted >= 0 ? std::floor(shifted) : std::ceil(shifted);
}

bool RectContainsPoint(const GRectBase<double>& r, double x, double y) {
    return r.ContainsPoint(GPointBase<double>(x, y));
}

void MatrixToText(const GMatrixBase<double>& m, GString& text) {
    SetText(text, Number(m.a) + " " + Number(m.b) + " " + Number(m.c) + " " + Number(m.d) + " " + Number(m.e) +
                      " " + Number(m.f));
}

GMatrixBase<double>& MatrixFromText(GMatrixBase<double>& m, const GString& text) {
    m = GMatrixBase<double>();
    const std::string bytes = Bytes(text);
    // Scanning stops at the first part that is not a number, and the entries after it keep their
    // identity values: "2 0 0 3" sets a to d and leaves e and f.
    if (!bytes.empty()) std::sscanf(bytes.c_str(), "%lf %lf %lf %lf %lf %lf", &m.a, &m.b, &m.c, &m.d, &m.e, &m.f);
    return m;
}

void PointToText(const GPointBase<double>& p, GString& text) { SetText(text, Number(p.x) + " " + Number(p.y)); }

GPointBase<double>& PointFromText(GPointBase<double>& p, const GString& text) {
    p = GPointBase<double>();
    const std::string bytes = Bytes(text);
    if (!bytes.empty()) std::sscanf(bytes.c_str(), "%lf %lf", &p.x, &p.y);
    return p;
}

void RectToText(const GRectBase<double>& r, GString& text) {
    auto side = [](double v, bool low) {
        // Each word belongs to one end only: an infinity on the opposite side is written by Number
        // instead.
        if (low && v == -kInfinity) return std::string("NegInf");
        if (!low && v == kInfinity) return std::string("PosInf");
        return Number(v);
    };
    SetText(text, side(r.left, true) + " " + side(r.bottom, true) + " " + side(r.right, false) + " " +
                      side(r.top, false));
}

GRectBase<double>& RectFromText(GRectBase<double>& r, const GString& text) {
    r = GRectBase<double>();
    const std::string bytes = Bytes(text);
    std::vector<std::string> parts(1);
    for (char c : bytes) {
        if (c == ' ')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    // Each single space separates, so a doubled space makes an empty fifth part and the whole text
    // is refused.
    if (parts.size() != 4) return r;
    double values[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        if (i < 2 && parts[i] == "NegInf")
            values[i] = -kInfinity;
        else if (i >= 2 && parts[i] == "PosInf")
            values[i] = kInfinity;
        else
            ReadNumber(parts[i], values[i]);
    }
    r = GRectBase<double>(values[0], values[1], values[2], values[3]);
    return r;
}

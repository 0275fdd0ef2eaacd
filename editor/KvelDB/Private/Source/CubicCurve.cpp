#include "CubicCurve.h"

#include <algorithm>
#include <cmath>

namespace KvelDB {

namespace {

constexpr double kQuantum = 1073741824.0;  // 2^30

CubicCurve Reversed(const CubicCurve& c) {
    return CubicCurve{{c.v[6], c.v[7], c.v[4], c.v[5], c.v[2], c.v[3], c.v[0], c.v[1]}};
}

// The derivatives at t, per coordinate.
CubicPoint Derivative(const CubicCurve& c, double t) {
    const double u = 1 - t;
    CubicPoint d{};
    double* out[2] = {&d.first, &d.second};
    for (int k = 0; k < 2; ++k)
        *out[k] = 3 * u * u * (c.v[2 + k] - c.v[k]) + 6 * u * t * (c.v[4 + k] - c.v[2 + k]) +
                  3 * t * t * (c.v[6 + k] - c.v[4 + k]);
    return d;
}

CubicPoint SecondDerivative(const CubicCurve& c, double t) {
    CubicPoint d{};
    double* out[2] = {&d.first, &d.second};
    for (int k = 0; k < 2; ++k)
        *out[k] = 6 * (1 - t) * (c.v[4 + k] - 2 * c.v[2 + k] + c.v[k]) + 6 * t * (c.v[6 + k] - 2 * c.v[4 + k] + c.v[2 + k]);
    return d;
}

double Distance(CubicPoint a, CubicPoint b) { return std::hypot(a.first - b.first, a.second - b.second); }

// The parameter of a point's projection: 0 or 1 at the ends, else Newton
// from the guess, guarded in the first rounds.
double Project(const CubicCurve& c, CubicPoint q, double guess) {
    if (q.first == c.v[0] && q.second == c.v[1]) return 0;
    if (q.first == c.v[6] && q.second == c.v[7]) return 1;
    double t = std::min(0.99, std::max(0.01, guess));
    for (int round = 0; round < 20; ++round) {
        const double next = cubnewton(c, q, t, round < 4);
        if (next == 10.0) break;
        const bool settled = std::fabs(next - t) < 0.0001;
        t = next;
        if (settled) break;
    }
    return std::min(1.0, std::max(0.0, t));
}

}  // namespace

bool cubsame(const CubicCurve& a, const CubicCurve& b, bool reversed) {
    const CubicCurve other = reversed ? Reversed(b) : b;
    return std::equal(a.v, a.v + 8, other.v);
}

CubicPoint cubat(const CubicCurve& c, double t) {
    const double u = 1 - t;
    const double w0 = u * u * u, w1 = 3 * t * u * u, w2 = 3 * t * t * u, w3 = t * t * t;
    return CubicPoint{w0 * c.v[0] + w1 * c.v[2] + w2 * c.v[4] + w3 * c.v[6],
                      w0 * c.v[1] + w1 * c.v[3] + w2 * c.v[5] + w3 * c.v[7]};
}

int32_t cubnsteps(const CubicCurve& c, double tolerance) {
    // Not positive, or not a number: the division gives no count.
    if (!(tolerance > 0)) return 0;
    auto squared = [](double a, double b) { return a * a + b * b; };
    const double a = squared(c.v[0] - 2 * c.v[2] + c.v[4], c.v[1] - 2 * c.v[3] + c.v[5]);
    const double b = squared(c.v[2] - 2 * c.v[4] + c.v[6], c.v[3] - 2 * c.v[5] + c.v[7]);
    const double count = std::sqrt(std::sqrt(std::max(a, b)) * 0.75 / tolerance);
    if (!(count == count)) return 0;
    if (count >= kMaxCurveSteps) return kMaxCurveSteps;
    return static_cast<int32_t>(std::floor(count + 0.5));
}

void cubwalk(const CubicCurve& c, double tolerance, CubicWalkCallback callback, void* data) {
    if (!(tolerance > 0)) return;
    const int32_t n = cubnsteps(c, tolerance);
    if (n < 1) return;
    const double dt = 1.0 / n;
    double t = dt;
    for (int32_t i = 1; i < n; ++i, t += dt) {
        const CubicPoint p = cubat(c, t);
        callback(data, p.first, p.second);
    }
}

void cubsplit(const CubicCurve& c, double t, CubicCurve* left, CubicCurve* right) {
    CubicCurve l{}, r{};
    for (int k = 0; k < 2; ++k) {
        const double p0 = c.v[k], p1 = c.v[2 + k], p2 = c.v[4 + k], p3 = c.v[6 + k];
        const double p01 = p0 + t * (p1 - p0), p12 = p1 + t * (p2 - p1), p23 = p2 + t * (p3 - p2);
        const double p012 = p01 + t * (p12 - p01), p123 = p12 + t * (p23 - p12);
        const double p0123 = p012 + t * (p123 - p012);
        l.v[k] = p0, l.v[2 + k] = p01, l.v[4 + k] = p012, l.v[6 + k] = p0123;
        r.v[k] = p0123, r.v[2 + k] = p123, r.v[4 + k] = p23, r.v[6 + k] = p3;
    }
    if (left) *left = l;
    if (right) *right = r;
}

double cubnewton(const CubicCurve& c, CubicPoint q, double t, bool guarded) {
    const CubicPoint at = cubat(c, t);
    const CubicPoint d{at.first - q.first, at.second - q.second};
    if (d.first == 0 && d.second == 0) return t;
    const CubicPoint d1 = Derivative(c, t);
    const CubicPoint d2 = SecondDerivative(c, t);
    const double w = d1.first * d1.first + d1.second * d1.second + d.first * d2.first + d.second * d2.second;
    if (w == 0) return t;
    const double next = t - (d1.first * d.first + d1.second * d.second) / w;
    if (guarded && Distance(cubat(c, next), q) > Distance(at, q)) return 10.0;
    return next;
}

void cubsub(const CubicCurve& curve, int32_t q1Second, int32_t q1First, int32_t q2Second, int32_t q2First, double t1,
            double t2, CubicCurve* out) {
    CubicCurve c = curve;
    const CubicPoint q1{static_cast<double>(q1First), static_cast<double>(q1Second)};
    const CubicPoint q2{static_cast<double>(q2First), static_cast<double>(q2Second)};
    double u = Project(c, q1, t1);
    double w = Project(c, q2, t2);
    if (w < u) {
        c = Reversed(c);
        u = 1 - u;
        w = 1 - w;
    }
    if (w == u) {
        for (int k = 0; k < 4; ++k) out->v[2 * k] = q1.first, out->v[2 * k + 1] = q1.second;
        return;
    }
    if (u == 0 && w == 1) {
        *out = c;
        return;
    }
    CubicCurve left{};
    cubsplit(c, w, &left, nullptr);
    const double endFirst = q2.first - left.v[6], endSecond = q2.second - left.v[7];
    left.v[6] = q2.first, left.v[7] = q2.second;
    left.v[4] += endFirst, left.v[5] += endSecond;
    CubicCurve right{};
    cubsplit(left, u / w, nullptr, &right);
    const double startFirst = q1.first - right.v[0], startSecond = q1.second - right.v[1];
    right.v[0] = q1.first, right.v[1] = q1.second;
    right.v[2] += startFirst, right.v[3] += startSecond;
    *out = right;
}

void cubload(const DBPoint points[4], CubicCurve* out) {
    for (int k = 0; k < 4; ++k) {
        out->v[2 * k] = points[k].Row();
        out->v[2 * k + 1] = points[k].column;
    }
}

namespace {

// Differences on the 2^-30 grid add up without rounding, but the grid's own
// error grows with the cube of the step count: past this many steps the
// error of the last point would pass 2^-10 units, and the plain doubles
// (whose sums round by far less) serve better.
constexpr int32_t kQuantisedSteps = 200;

}  // namespace

void fdsetup(const CubicCurve& c, int32_t steps, DiffState* state) {
    const bool grid = steps <= kQuantisedSteps;
    auto Quantised = [grid](double value) { return grid ? std::round(value * kQuantum) / kQuantum : value; };
    if (steps >= 4) {
        // The differences of samples at 1/n, 2/n and 3/n, written from the
        // polynomial's coefficients: the same values without the
        // cancellation that subtracting nearby samples of a long curve has.
        const double h = 1.0 / steps;
        for (int k = 0; k < 2; ++k) {
            const double p0 = c.v[k], p1 = c.v[2 + k], p2 = c.v[4 + k], p3 = c.v[6 + k];
            const double a = p3 - p0 + 3 * (p1 - p2);
            const double b = 3 * (p0 - 2 * p1 + p2);
            const double lin = 3 * (p1 - p0);
            state->v[k] = p0;
            state->v[2 + k] = Quantised(((a * h + b) * h + lin) * h);
            state->v[4 + k] = Quantised((6 * a * h + 2 * b) * h * h);
            state->v[6 + k] = Quantised(6 * a * h * h * h);
        }
        return;
    }
    // Fewer than four steps: the samples beyond the end are the end point.
    CubicPoint s[4];
    const double n = steps > 0 ? steps : 1;
    for (int k = 0; k < 4; ++k) s[k] = k < steps ? cubat(c, k / n) : CubicPoint{c.v[6], c.v[7]};
    for (int k = 0; k < 2; ++k) {
        auto at = [&](int i) { return k == 0 ? s[i].first : s[i].second; };
        const double d10 = at(1) - at(0), d11 = at(2) - at(1), d12 = at(3) - at(2);
        const double d20 = d11 - d10, d21 = d12 - d11;
        state->v[k] = at(0);
        state->v[2 + k] = Quantised(d10);
        state->v[4 + k] = Quantised(d20);
        state->v[6 + k] = Quantised(d21 - d20);
    }
}

DiffJump fdjumpby(double k) { return DiffJump{{k, (k - 1) / 2, (k - 2) / 3, 0, 0, 0}}; }

DiffJump fdjumpbackby(double m) { return DiffJump{{m, m + 1, m + 2, (m + 1) / 2, m / 3, m / 2}}; }

void fdjump(const DiffJump& j, DiffState* s) {
    for (int k = 0; k < 2; ++k) {
        double& position = s->v[k];
        double& first = s->v[2 + k];
        double& second = s->v[4 + k];
        const double third = s->v[6 + k];
        position += j.k[0] * (first + j.k[1] * (second + j.k[2] * third));
        first += j.k[0] * (second + j.k[1] * third);
        second += j.k[0] * third;
    }
}

void fdjumpback(const DiffJump& j, DiffState* s) {
    for (int k = 0; k < 2; ++k) {
        double& position = s->v[k];
        double& first = s->v[2 + k];
        double& second = s->v[4 + k];
        double& third = s->v[6 + k];
        position += j.k[2] * (first + j.k[3] * (second + j.k[4] * third));
        first = -(first + j.k[1] * (second + j.k[5] * third));
        second += j.k[0] * third;
        third = -third;
    }
}

void fdstep(DiffState* s) {
    for (int k = 0; k < 2; ++k) {
        s->v[k] += s->v[2 + k];
        s->v[2 + k] += s->v[4 + k];
        s->v[4 + k] += s->v[6 + k];
    }
}

}  // namespace KvelDB

/*
 * Evaluates sampled functions by interpolating in a grid of samples whose first input varies
 * fastest, with the n outputs of a grid point stored side by side. SetUp must run first: it checks
 * the sizes the index arithmetic depends on, settles between linear and cubic, and prepares
 * splines or scratch space. An evaluation then turns each input into a grid position, interpolates
 * the stored [0, 1] samples there, and maps the result through Decode and Range. Cubic evaluation
 * with several inputs writes to scratch vectors of the object, so such calls on one object must
 * not overlap.
 */
#include <algorithm>
#include <cmath>

#include "FunctionTypes.h"
#include "VOZOrivuException.h"

namespace VOZOrivu {
namespace Private {

namespace {

// A small array on the stack, on the heap when it needs more.
class WorkBuffer {
public:
    // Up to 64 elements fData points into the object itself, so a buffer must stay where it was
    // made and not be copied.
    explicit WorkBuffer(int32_t count) {
        if (count > kLocal) {
            fHeap.resize(static_cast<size_t>(count));
            fData = fHeap.data();
        }
    }
    double* data() { return fData; }
    double& operator[](int32_t i) { return fData[i]; }

private:
    static constexpr int32_t kLocal = 64;
    double fLocal[kLocal] = {};
    std::vector<double> fHeap;
    double* fData = fLocal;
};

// The natural cubic spline of unit spacing through y[0], y[stride], ...
// (count values): its second derivatives into y2, with u as work space.
void SplineSecondDerivatives(const double* y, int64_t stride, int32_t count, double* y2, double* u) {
    // Solves the tridiagonal system in two sweeps: going up, y2 holds elimination factors and u
    // the reduced right-hand side; going down, y2 receives the results. Both ends are 0, which
    // makes the spline natural. For samples 0, 1, 0 the middle second derivative comes out as -3.
    y2[0] = 0.0;
    u[0] = 0.0;
    for (int32_t i = 1; i < count - 1; ++i) {
        const double p = 0.5 * y2[i - 1] + 2.0;
        y2[i] = -0.5 / p;
        const double second = y[(i + 1) * stride] - 2.0 * y[i * stride] + y[(i - 1) * stride];
        u[i] = (3.0 * second - 0.5 * u[i - 1]) / p;
    }
    y2[count - 1] = 0.0;
    for (int32_t i = count - 2; i >= 0; --i) y2[i] = y2[i] * y2[i + 1] + u[i];
}

// The spline's value at e, 0 <= e < count - 1.
double SplineValue(const double* y, int64_t stride, const double* y2, double e) {
    // The upper limit on e keeps hi inside the samples. Between samples 0 and 1 of 0, 1, 0, e =
    // 0.5 gives 0.5 + 0.1875 = 0.6875, where linear interpolation gives 0.5.
    const int32_t lo = static_cast<int32_t>(e);
    const int32_t hi = lo + 1;
    const double a = hi - e;
    const double b = e - lo;
    return a * y[lo * stride] + b * y[hi * stride] + ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) / 6.0;
}

}  // namespace

void FunctionType0::SetUp() {
    if (domain.empty() || range.empty() || size.empty() || samples.empty())
        throw Exception("Type 0 function data missing");
    m = static_cast<int32_t>(domain.size() / 2);
    n = static_cast<int32_t>(range.size() / 2);
    if ((!encode.empty() && encode.size() != domain.size()) || (!decode.empty() && decode.size() != range.size()))
        throw Exception("Inconsistent type 0 function data");
    if (order != 1 && order != 3) throw Exception("Invalid type 0 function order");
    // What the evaluation relies on: a Size for every input, each at least
    // 1, a sample for every grid point and output, and Domain intervals of
    // some width (the position divides by it).
    if (m < 1 || n < 1 || m > kMaxInputs || size.size() != static_cast<size_t>(m))
        throw Exception("Inconsistent type 0 function data");
    // Rounded down, so an incomplete last grid point does not count as available.
    const int64_t available = static_cast<int64_t>(samples.size()) / n;
    int64_t points = 1;
    for (int32_t i = 0; i < m; ++i) {
        if (size[i] < 1 || !(domain[2 * i + 1] != domain[2 * i])) throw Exception("Inconsistent type 0 function data");
        points *= size[i];
        // Compared after every factor, which also keeps the product from overflowing.
        if (points > available) throw Exception("Inconsistent type 0 function data");
    }
    fPointCount = points;

    // A repeated SetUp must not keep old splines: EvaluateOne takes a non-empty fSecondDerivatives
    // as the sign to go cubic.
    fSecondDerivatives.clear();
    fScratchA.clear();
    fScratchB.clear();
    fScratchSpline.clear();
    if (order != 3) return;
    const int32_t largest = *std::max_element(size.begin(), size.end());
    if (largest <= 3) {
        // EvaluateCubic treats inputs of three samples or fewer linearly anyway, so the cheaper
        // linear path gives the same interpolation.
        order = 1;
        return;
    }
    // With one input the splines do not depend on the position, so they are computed once. They
    // are stored output after output, s values each, unlike the interleaved samples.
    if (m == 1) {
        const int32_t s = size[0];
        fSecondDerivatives.resize(static_cast<size_t>(s) * n);
        std::vector<double> u(static_cast<size_t>(s));
        for (int32_t j = 0; j < n; ++j)
            SplineSecondDerivatives(samples.data() + j, n, s, fSecondDerivatives.data() + static_cast<size_t>(j) * s,
                                    u.data());
        return;
    }
    fScratchA.resize(static_cast<size_t>(points));
    // The first reduction already removes the last input, so the second buffer needs only the
    // remaining grid; later results are no larger, and the two can swap roles.
    fScratchB.resize(static_cast<size_t>(points / size[m - 1]));
    fScratchSpline.resize(2 * static_cast<size_t>(largest));
}

double FunctionType0::Position(double x, int32_t i) const {
    const double d0 = domain[2 * i];
    const double d1 = domain[2 * i + 1];
    const double last = size[i] - 1;
    x = ClipToDomain(x, i);
    double e;
    if (encode.empty()) {
        e = d0 == 0.0 && d1 == 1.0 ? last * x : last * (x - d0) / (d1 - d0);
    } else {
        // With Domain [0 1], x = 0.3 and Size 5, Encode [4 0] gives 4 - 1.2 = 2.8, reading the
        // samples backwards; without Encode the position is 1.2.
        e = encode[2 * i] + (x - d0) * (encode[2 * i + 1] - encode[2 * i]) / (d1 - d0);
    }
    // Clipped in both cases: a Domain the wrong way round or a huge one must
    // not take the position outside the samples.
    return ClipToPair(e, 0.0, last);
}

void FunctionType0::DecodeAndClip(double* values) const {
    const std::vector<double>& pairs = decode.empty() ? range : decode;
    // Range stands in for a missing Decode: with [-1 1], 0.75 becomes 0.5. Clipping comes
    // afterwards because a cubic may overshoot the samples.
    for (int32_t j = 0; j < n; ++j) values[j] = pairs[2 * j] + (pairs[2 * j + 1] - pairs[2 * j]) * values[j];
    ClipOutputs(values);
}

void FunctionType0::EvaluateOne(double x, double* outputs) const {
    const double e = Position(x, 0);
    const int32_t s = size[0];
    const int32_t lo = static_cast<int32_t>(e);
    const double* low = samples.data() + static_cast<size_t>(lo) * n;
    // At the last sample, or with a single one, there is no next grid point to read.
    if (lo >= s - 1) {
        std::copy(low, low + n, outputs);
    } else if (!fSecondDerivatives.empty()) {
        // Cubic: one input of more than three samples.
        for (int32_t j = 0; j < n; ++j)
            outputs[j] = SplineValue(samples.data() + j, n, fSecondDerivatives.data() + static_cast<size_t>(j) * s, e);
    } else {
        const double f = e - lo;
        for (int32_t j = 0; j < n; ++j) outputs[j] = low[j] + f * (low[n + j] - low[j]);
    }
    DecodeAndClip(outputs);
}

void FunctionType0::Evaluate(const double* inputs, double* outputs) const {
    if (m == 1) {
        EvaluateOne(inputs[0], outputs);
        return;
    }
    WorkBuffer positions(m);
    for (int32_t i = 0; i < m; ++i) positions[i] = Position(inputs[i], i);
    if (order == 3) {
        EvaluateCubic(positions.data(), outputs);
    } else {
        EvaluateLinear(positions.data(), outputs);
    }
    DecodeAndClip(outputs);
}

void FunctionType0::EvaluateLinear(const double* positions, double* values) const {
    // These arrays rely on SetUp having refused more than kMaxInputs inputs.
    int64_t lowIndex[kMaxInputs];
    int64_t highIndex[kMaxInputs];
    double fraction[kMaxInputs];
    int64_t stride = 1;
    for (int32_t i = 0; i < m; ++i) {
        const int32_t lo = static_cast<int32_t>(positions[i]);
        const bool last = lo >= size[i] - 1;
        lowIndex[i] = lo * stride;
        highIndex[i] = (last ? lo : lo + 1) * stride;
        // On the last sample the high corner gets weight 0 and repeats the low index, so no index
        // leaves the grid.
        fraction[i] = last ? 0.0 : positions[i] - lo;
        stride *= size[i];
    }
    std::fill(values, values + n, 0.0);
    // The 2^m corners, without recursion: bit i of the corner number picks
    // the high sample along input i.
    const uint32_t corners = 1u << m;
    // On a 4 by 3 grid, positions 1.25 and 0.5 reach points 1, 2, 5 and 6 with weights 0.375,
    // 0.125, 0.375 and 0.125, which add up to 1.
    for (uint32_t corner = 0; corner < corners; ++corner) {
        double weight = 1.0;
        int64_t point = 0;
        for (int32_t i = 0; i < m; ++i) {
            if (corner & (1u << i)) {
                weight *= fraction[i];
                point += highIndex[i];
            } else {
                weight *= 1.0 - fraction[i];
                point += lowIndex[i];
            }
        }
        if (weight == 0.0) continue;
        const double* sample = samples.data() + point * n;
        for (int32_t j = 0; j < n; ++j) values[j] += weight * sample[j];
    }
}

void FunctionType0::EvaluateCubic(const double* positions, double* values) const {
    for (int32_t j = 0; j < n; ++j) {
        double* from = fScratchA.data();
        double* to = fScratchB.data();
        // Takes one output out of the interleaved samples, as the reductions below overwrite their
        // buffers.
        for (int64_t p = 0; p < fPointCount; ++p) from[p] = samples[static_cast<size_t>(p * n + j)];
        int64_t length = fPointCount;
        // The last input varies slowest: each of its values is a contiguous
        // slice, and reducing along it leaves the grid of the inputs before.
        for (int32_t i = m - 1; i >= 0; --i) {
            const int32_t s = size[i];
            // Exact, as length is the product of the sizes of inputs 0 to i. A 4 by 5 grid shrinks
            // from 20 values to 4, then to 1.
            const int64_t inner = length / s;
            const double e = positions[i];
            const int32_t lo = static_cast<int32_t>(e);
            if (lo >= s - 1) {
                std::copy(from + (s - 1) * inner, from + s * inner, to);
            } else if (s > 3) {
                double* y2 = fScratchSpline.data();
                double* u = y2 + s;
                for (int64_t t = 0; t < inner; ++t) {
                    // Computed anew for every evaluation: after the first reduction the values
                    // themselves depend on the positions.
                    SplineSecondDerivatives(from + t, inner, s, y2, u);
                    to[t] = SplineValue(from + t, inner, y2, e);
                }
            } else {
                const double f = e - lo;
                for (int64_t t = 0; t < inner; ++t)
                    to[t] = (1.0 - f) * from[lo * inner + t] + f * from[(lo + 1) * inner + t];
            }
            length = inner;
            std::swap(from, to);
        }
        // After the final swap from holds the single value left.
        values[j] = from[0];
    }
}

bool FunctionType0::IsLinear() const {
    // With several inputs only the grid size is judged, not the sample values.
    if (m != 1) return std::all_of(size.begin(), size.end(), [](int32_t s) { return s <= 2; });
    const int32_t s = size[0];
    for (int32_t j = 0; j < n; ++j) {
        if (s < 2) continue;
        const double first = samples[n + j] - samples[j];
        for (int32_t i = 2; i < s; ++i) {
            const double step = samples[static_cast<size_t>(i) * n + j] - samples[static_cast<size_t>(i - 1) * n + j];
            // Every step is compared with the first, in stored units before Decode: 0, 0.5, 1
            // passes, while 0, 0.5, 0.9 fails because its second step is 0.4.
            if (std::fabs(step - first) > 0.0001) return false;
        }
    }
    return true;
}

}  // namespace Private
}  // namespace VOZOrivu

#include "GSampledFunction.h"

#include <cmath>
#include <cstring>

#include "GException.h"
#include "GNumerics.h"
#include "GSampleGrid.h"

namespace {

// The message of a table that does not hold together.
const int32_t kBadTable = 2452;

// An index next to the table is mirrored into it once; what one mirroring
// cannot reach (cubic steps on tables of fewer than four samples) is held at
// the table's ends.
int32_t Neighbour(int64_t j, int32_t size) {
    const int64_t last = static_cast<int64_t>(size) - 1;
    if (j > last) {
        j = 2 * last - j;
    } else if (j < 0) {
        j = -j;
    }
    if (j < 0) j = 0;
    if (j > last) j = last;
    return static_cast<int32_t>(j);
}

// Number of grid points, refused when an engine table could not hold it.
int64_t CountPoints(const GTable<int32_t>& sizes, int32_t m) {
    int64_t points = 1;
    for (int32_t i = 0; i < m; ++i) {
        if (sizes[i] < 1) throw GSimpleException(kBadTable);
        points *= sizes[i];
        if (points > INT32_MAX) throw GSimpleException(kBadTable);
    }
    return points;
}

}  // namespace

GSampledFunction::GSampledFunction()
    : fOrder(1), fEncodeSet(false), fDecodeSet(false), fTableChecked(false) {}

GSampledFunction::GSampledFunction(const GFunction& f, int32_t samplesPerInput) : GSampledFunction() {
    const int32_t m = f.GetInputCount();
    if (m < 0 || m > kMaxInputs) throw GSimpleException(kBadTable);
    GTable<int32_t> sizes;
    sizes.SetCount(m);
    for (int32_t i = 0; i < m; ++i) sizes[i] = samplesPerInput;
    Tabulate(f, sizes);
}

GSampledFunction::GSampledFunction(const GFunction& f, const GTable<int32_t>& sizes) : GSampledFunction() {
    Tabulate(f, sizes);
}

void GSampledFunction::Tabulate(const GFunction& f, const GTable<int32_t>& sizes) {
    const int32_t m = f.GetInputCount();
    const int32_t n = f.GetOutputCount();
    if (m < 0 || m > kMaxInputs || n < 0 || sizes.Count() < m) throw GSimpleException(kBadTable);
    const GTable<double>& domain = f.GetDomain();
    const GTable<double>& range = f.GetRange();
    if (domain.Count() / 2 < m || range.Count() / 2 < n) throw GSimpleException(kBadTable);

    fDomain.AppendRange(domain.Data(), 2 * m);
    fRange.AppendRange(range.Data(), 2 * n);
    fSizes.AppendRange(sizes.Data(), m);
    const int64_t total = CountPoints(fSizes, m) * n;
    if (total > INT32_MAX) throw GSimpleException(kBadTable);

    if (n > 0) {
        fSamples.Reserve(static_cast<int32_t>(total));
        GSampleGrid grid(fDomain, fSizes);
        GTable<double> point;
        GTable<double> values;
        while (grid.Next(point)) {
            f.Evaluate(point, values);
            if (values.Count() < n) throw GSimpleException(kBadTable);
            fSamples.AppendRange(values.Data(), n);
        }
    }
    // Stored values are the outputs themselves: with the default decode they
    // come back unchanged.
    fSampleRange = fRange;
    Prepare();
}

int32_t GSampledFunction::GetInputCount() const { return fDomain.Count() / 2; }
int32_t GSampledFunction::GetOutputCount() const { return fRange.Count() / 2; }
int32_t GSampledFunction::GetDomainLength() const { return 2 * GetInputCount(); }
int32_t GSampledFunction::GetRangeLength() const { return 2 * GetOutputCount(); }
const GTable<double>& GSampledFunction::GetDomain() const { return fDomain; }
const GTable<double>& GSampledFunction::GetRange() const { return fRange; }
const GTable<int32_t>& GSampledFunction::GetSizes() const { return fSizes; }
int32_t GSampledFunction::GetOrder() const { return fOrder; }

void GSampledFunction::SetRange(const GTable<double>& range) {
    fRange = range;
    fTableChecked = false;
    Prepare();
}

void GSampledFunction::SetDomain(const GTable<double>& domain) {
    if (domain.Count() / 2 > kMaxInputs) throw GSimpleException(kBadTable);
    fDomain = domain;
    fTableChecked = false;
    Prepare();
}

void GSampledFunction::SetEncode(const GTable<double>& encode) {
    fEncode = encode;
    fEncodeSet = true;
    fTableChecked = false;
}

void GSampledFunction::SetDecode(const GTable<double>& decode) {
    fDecode = decode;
    fDecodeSet = true;
    fTableChecked = false;
}

void GSampledFunction::SetOrder(int32_t order) {
    fOrder = order;
    Prepare();
}

void GSampledFunction::SetSamples(const GTable<double>& samples, const GTable<int32_t>& sizes,
                                  const GTable<double>& sampleRange) {
    fSamples = samples;
    fSizes = sizes;
    fSampleRange = sampleRange;
    fTableChecked = false;
}

void GSampledFunction::SetSizes(const GTable<int32_t>& sizes) {
    fSizes = sizes;
    fTableChecked = false;
}

const GTable<double>& GSampledFunction::GetEncode() const {
    RefreshDefaults();
    return fEncode;
}

const GTable<double>& GSampledFunction::GetDecode() const {
    RefreshDefaults();
    return fDecode;
}

// Defaults follow the sizes and the range they come from until the owner sets
// arrays of its own, so that setting samples after a first evaluation does not
// leave a stale encode behind.
void GSampledFunction::RefreshDefaults() const {
    if (!fEncodeSet) {
        const int32_t m = fSizes.Count();
        fEncode.SetCount(2 * m);
        for (int32_t i = 0; i < m; ++i) {
            fEncode[2 * i] = 0.0;
            fEncode[2 * i + 1] = static_cast<double>(fSizes[i]) - 1.0;
        }
    }
    if (!fDecodeSet) fDecode = fRange;
}

void GSampledFunction::Prepare() { SizeWorkingArrays(); }

void GSampledFunction::SizeWorkingArrays() const {
    const int32_t m = GetInputCount();
    const int64_t scratch = static_cast<int64_t>(m) * ArraysPerInput() * GetOutputCount();
    if (scratch > INT32_MAX) throw GSimpleException(kBadTable);
    fCoordinate.SetCount(m);
    fIndex.SetCount(m);
    fScratch.SetCount(static_cast<int32_t>(scratch));
}

// Everything the evaluation indexes is checked once after each change, so
// that no table is ever read past its end.
void GSampledFunction::CheckTable() const {
    if (fTableChecked) return;
    const int32_t m = GetInputCount();
    const int32_t n = GetOutputCount();
    if (m > kMaxInputs || fSizes.Count() < m) throw GSimpleException(kBadTable);
    if (CountPoints(fSizes, m) * n > fSamples.Count()) throw GSimpleException(kBadTable);
    if (fEncodeSet && fEncode.Count() < 2 * m) throw GSimpleException(kBadTable);
    if (fDecodeSet && fDecode.Count() < 2 * n) throw GSimpleException(kBadTable);
    if (fSampleRange.Count() < 2 * n) throw GSimpleException(kBadTable);
    if (fCoordinate.Count() != m ||
        fScratch.Count() != static_cast<int64_t>(m) * ArraysPerInput() * n) {
        SizeWorkingArrays();
    }
    fTableChecked = true;
}

void GSampledFunction::Evaluate(const GTable<double>& in, GTable<double>& out) const {
    CheckTable();
    RefreshDefaults();
    const int32_t m = GetInputCount();
    const int32_t n = GetOutputCount();
    if (in.Count() < m) throw GSimpleException(kBadTable);

    // All inputs are read before out is touched: in and out may be one table.
    for (int32_t i = 0; i < m; ++i) {
        const double d0 = fDomain[2 * i];
        const double d1 = fDomain[2 * i + 1];
        const double e0 = fEncode[2 * i];
        const double e1 = fEncode[2 * i + 1];
        double x = in[i];
        if (x < d0) x = d0;
        if (x > d1) x = d1;
        double e = e0 + (e1 - e0) * (x - d0) / (d1 - d0);
        const double last = static_cast<double>(fSizes[i]) - 1.0;
        if (!(e > 0.0)) {
            e = 0.0;  // also NaN
        } else if (e > last) {
            e = last;
        }
        fCoordinate[i] = e;
    }
    out.SetCount(n);
    if (n == 0) return;
    Interpolate(m - 1, out.Data());
    Decode(out.Data());
}

void GSampledFunction::EvaluateAtIndices(const GTable<double>& indices, GTable<double>& out) const {
    CheckTable();
    RefreshDefaults();
    const int32_t m = GetInputCount();
    const int32_t n = GetOutputCount();
    if (indices.Count() < m) throw GSimpleException(kBadTable);
    for (int32_t i = 0; i < m; ++i) {
        const double v = indices[i];
        const int32_t last = fSizes[i] - 1;
        if (!(v > 0.0)) {
            fIndex[i] = 0;
        } else if (v >= last) {
            fIndex[i] = last;
        } else {
            fIndex[i] = static_cast<int32_t>(v);
        }
    }
    out.SetCount(n);
    if (n == 0) return;
    FetchSample(out.Data());
    Decode(out.Data());
}

void GSampledFunction::Decode(double* values) const {
    const int32_t n = GetOutputCount();
    for (int32_t j = 0; j < n; ++j) {
        const double D0 = fDecode[2 * j];
        const double D1 = fDecode[2 * j + 1];
        const double s0 = fSampleRange[2 * j];
        const double s1 = fSampleRange[2 * j + 1];
        double r = D0 + (D1 - D0) * (values[j] - s0) / (s1 - s0);
        // A NaN (from NaN samples or an empty sample range) ends at the
        // range's minimum, so every output lies in the range.
        if (!(r >= fRange[2 * j])) r = fRange[2 * j];
        if (r > fRange[2 * j + 1]) r = fRange[2 * j + 1];
        values[j] = r;
    }
}

void GSampledFunction::FetchSample(double* result) const {
    const int32_t n = GetOutputCount();
    int64_t point = 0;
    for (int32_t i = GetInputCount() - 1; i >= 0; --i) point = fIndex[i] + fSizes[i] * point;
    std::memcpy(result, fSamples.Data() + point * n, static_cast<size_t>(n) * sizeof(double));
}

void GSampledFunction::Interpolate(int32_t input, double* result) const {
    if (input < 0) {
        FetchSample(result);
        return;
    }
    const int32_t n = GetOutputCount();
    const size_t vectorBytes = static_cast<size_t>(n) * sizeof(double);
    const int32_t size = fSizes[input];
    const double c = fCoordinate[input];
    int32_t f = static_cast<int32_t>(std::floor(c));
    double* y = fScratch.Data() + static_cast<size_t>(input) * ArraysPerInput() * n;

    if (fOrder == 1) {
        // The last sample is reached as the upper end of the last cell.
        if (f + 1 == size && f > 0) --f;
        const int32_t i0 = f;
        const int32_t i1 = size == 1 ? f : Neighbour(static_cast<int64_t>(f) + 1, size);
        double* y0 = y;
        double* y1 = y + n;
        fIndex[input] = i0;
        Interpolate(input - 1, y0);
        if (i1 == i0) {
            std::memcpy(y1, y0, vectorBytes);
        } else {
            fIndex[input] = i1;
            Interpolate(input - 1, y1);
        }
        const double w = c - f;
        for (int32_t j = 0; j < n; ++j) result[j] = w == 1.0 ? y1[j] : y0[j] + (y1[j] - y0[j]) * w;
        return;
    }

    // Cubic: the cell's two ends and two neighbours on either side, in the
    // order y0, y1, y2, y-1, y3, y-2. Indices that coincide (small tables,
    // single-sample inputs) are read once, which keeps the work within the
    // size of the table however many inputs there are.
    static const int32_t kOffsets[6] = {0, 1, 2, -1, 3, -2};
    int32_t indices[6];
    for (int32_t k = 0; k < 6; ++k) {
        indices[k] = Neighbour(static_cast<int64_t>(f) + kOffsets[k], size);
        int32_t same = 0;
        while (same < k && indices[same] != indices[k]) ++same;
        if (same < k) {
            std::memcpy(y + k * n, y + same * n, vectorBytes);
        } else {
            fIndex[input] = indices[k];
            Interpolate(input - 1, y + k * n);
        }
    }
    const double* y0 = y;
    const double* y1 = y + n;
    const double* y2 = y + 2 * n;
    const double* ym1 = y + 3 * n;
    const double* y3 = y + 4 * n;
    const double* ym2 = y + 5 * n;
    for (int32_t j = 0; j < n; ++j) result[j] = CubicSegment(c, y0[j], y1[j], ym1[j], y2[j], ym2[j], y3[j]);
}

double GSampledFunction::CubicSegment(double c, double y0, double y1, double ym1, double y2, double ym2,
                                      double y3) {
    const double u = c - std::floor(c);
    // The curve's parameter t at position u inside the cell; its x(t) rises
    // from 0 to 1 on [0, 1].
    double roots[3] = {0.0, 0.0, 0.0};
    const int32_t count = GSolveCubic(-0.3884, 0.5826, 0.8058, -u, roots[0], roots[1], roots[2]);
    const bool relative = GGetEngineTolerance().relative;
    double t = u;
    for (int32_t k = 0; k < count && k < 3; ++k) {
        double root = roots[k];
        if (GIsEqualDouble(root, 0.0, 1.6e-5, relative)) {
            root = 0.0;
        } else if (GIsEqualDouble(root, 1.0, 1.6e-5, relative)) {
            root = 1.0;
        }
        if (root >= 0.0 && root <= 1.0) t = root;
    }
    const double p1 = y0 + 0.2677 * (y1 - ym1) - 0.0667 * (y2 - ym2);
    const double p2 = y1 - 0.2677 * (y2 - y0) + 0.0667 * (y3 - ym1);
    return GBezierPoint(t, y0, p1, p2, y1);
}

#include "GImageResampler.h"

#include <algorithm>
#include <cmath>

#include "GBitCompressor.h"
#include "GException.h"
#include "GImageBitExpander.h"
#include "GMemoryInStream.h"

namespace {

// A declared row far longer than the data behind it costs no more memory
// than the data: rows are read in pieces of this size.
constexpr int32_t kReadPiece = 1 << 20;

bool ValidResamplerBits(int32_t bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 32;
}

// How far a method may reduce before a block-averaging stage does the bulk;
// 0: never.
double PreReductionFactor(int32_t method) {
    switch (method) {
        case GImageResampler::kAverageDownsampling:
            return 2.0;
        case GImageResampler::kBicubicDownsampling:
        case GImageResampler::kBilinearDownsampling:
        case GImageResampler::kBSplineBicubicDownsampling:
            return 1.5;
        default:
            return 0.0;
    }
}

// The size a block-averaging stage reduces a dimension of a pixels to, on
// the way to b pixels.
int32_t PreReducedSize(int32_t a, int32_t b, double factor) {
    if (factor <= 0.0 || a < b || a <= factor * b) return a;
    const int64_t d = static_cast<int64_t>(std::floor(a / (factor * b)));
    return static_cast<int32_t>((a + d - 1) / d);
}

// Cubic convolution through p1 (t = 0) and p2 (t = 1), kernel parameter -0.5.
double Cubic(double p0, double p1, double p2, double p3, double t) {
    return -0.5 * ((p0 - 3 * p1 + 3 * p2 - p3) * t * t * t - (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                   (p0 - p2) * t - 2 * p1);
}

double Cube(double v) { return v > 0 ? v * v * v : 0.0; }

// The cubic B-spline.
double BSpline(double u) { return (Cube(u + 2) - 4 * Cube(u + 1) + 6 * Cube(u) - 4 * Cube(u - 1)) / 6; }

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

GImageResampler::GImageResampler(GInStream& source, const GSizeBase<int32_t>& sourceSize, int32_t components,
                                 int32_t bits, const GSizeBase<int32_t>& targetSize, int32_t method)
    : GFilterInStream(source), fSourceWidth(sourceSize.width), fSourceHeight(sourceSize.height),
      fComponents(components), fTargetWidth(targetSize.width), fTargetHeight(targetSize.height), fMethod(method) {
    Init(bits);
}

GImageResampler::GImageResampler(GInStream* source, const GSizeBase<int32_t>& sourceSize, int32_t components,
                                 int32_t bits, const GSizeBase<int32_t>& targetSize, int32_t method)
    : GFilterInStream(source), fSourceWidth(sourceSize.width), fSourceHeight(sourceSize.height),
      fComponents(components), fTargetWidth(targetSize.width), fTargetHeight(targetSize.height), fMethod(method) {
    Init(bits);
}

GImageResampler::GImageResampler(GInStream* input, const GImageResampler& model)
    : GFilterInStream(input), fSourceWidth(model.fSourceWidth), fSourceHeight(model.fSourceHeight),
      fComponents(model.fComponents), fBits(model.fBits), fBytesPerSample(model.fBytesPerSample),
      fMaxValue(model.fMaxValue), fTargetWidth(model.fTargetWidth), fTargetHeight(model.fTargetHeight),
      fMethod(model.fMethod), fXRatio(model.fXRatio), fYRatio(model.fYRatio), fXOffset(model.fXOffset),
      fYOffset(model.fYOffset), fSourceRowBytes(model.fSourceRowBytes), fTargetRowBytes(model.fTargetRowBytes),
      fTargetPadding(model.fTargetPadding), fBlockWidth(model.fBlockWidth), fBlockHeight(model.fBlockHeight),
      fLeftPad(model.fLeftPad), fRightPad(model.fRightPad), fHeld(model.fHeld), fFirstHeld(model.fFirstHeld),
      fRowsRead(model.fRowsRead), fLastRow(model.fLastRow), fZeroRow(model.fZeroRow),
      fSourceEnded(model.fSourceEnded), fNextTargetRow(model.fNextTargetRow), fPendingStart(0), fInput(nullptr) {
    fPending.Assign(model.fPending.Data() + model.fPendingStart, model.fPending.Length() - model.fPendingStart);
}

GImageResampler::~GImageResampler() {}

void GImageResampler::Init(int32_t bits) {
    fBits = bits;
    fFirstHeld = 0;
    fRowsRead = 0;
    fSourceEnded = false;
    fNextTargetRow = 0;
    fPendingStart = 0;
    fInput = nullptr;
    if (fSourceWidth < 1 || fSourceHeight < 1 || fTargetWidth < 1 || fTargetHeight < 1 || fComponents < 1 ||
        !ValidResamplerBits(bits) || fMethod < kAverageDownsampling || fMethod > kBlockAverageDownsampling) {
        throw GSimpleException(2452);
    }
    if (int64_t{fSourceWidth} * fComponents > kMaxRowSamples ||
        int64_t{fTargetWidth} * fComponents > kMaxRowSamples) {
        throw GSimpleException(2452);
    }

    if (bits >= 8) {
        fBytesPerSample = bits / 8;
        fMaxValue = std::ldexp(1.0, bits) - 1;
        fTargetPadding = 0;
    } else {
        // The expander borrows the source: this object's base deletes it
        // when it was adopted.
        fExpander.reset(new GImageBitExpander(Source(), GSizeBase<int32_t>(fSourceWidth, fSourceHeight),
                                              fComponents, bits));
        fInput = fExpander.get();
        fBytesPerSample = 1;
        // Interpolation may overshoot; the packed samples hold no more than
        // this.
        fMaxValue = std::ldexp(1.0, bits) - 1;
        const int64_t rowBits = int64_t{bits} * fComponents * fTargetWidth;
        fTargetPadding = static_cast<int32_t>(((8 - rowBits % 8) % 8) / bits);
    }

    const double factor = PreReductionFactor(fMethod);
    const int32_t reducedWidth = PreReducedSize(fSourceWidth, fTargetWidth, factor);
    const int32_t reducedHeight = PreReducedSize(fSourceHeight, fTargetHeight, factor);
    if (reducedWidth != fSourceWidth || reducedHeight != fSourceHeight) {
        fReducer.reset(new GImageResampler(Input(), GSizeBase<int32_t>(fSourceWidth, fSourceHeight), fComponents,
                                           std::max(bits, 8), GSizeBase<int32_t>(reducedWidth, reducedHeight),
                                           kBlockAverageDownsampling));
        fInput = fReducer.get();
        fSourceWidth = reducedWidth;
        fSourceHeight = reducedHeight;
    }

    fXRatio = static_cast<double>(fSourceWidth) / fTargetWidth;
    fYRatio = static_cast<double>(fSourceHeight) / fTargetHeight;
    fXOffset = fXRatio < 1 ? 0.0 : fXRatio * 0.5 - 0.5;
    fYOffset = fYRatio < 1 ? 0.0 : fYRatio * 0.5 - 0.5;

    // Both below 2^24 samples of at most 4 bytes.
    fSourceRowBytes = fSourceWidth * fBytesPerSample * fComponents;
    fTargetRowBytes = fTargetWidth * fBytesPerSample * fComponents;

    fBlockWidth = (int64_t{fSourceWidth} + fTargetWidth - 1) / fTargetWidth;
    fBlockHeight = (int64_t{fSourceHeight} + fTargetHeight - 1) / fTargetHeight;

    switch (fMethod) {
        case kAverageDownsampling:
            fLeftPad = 1;
            fRightPad = 1;
            break;
        case kBicubicDownsampling:
        case kBSplineBicubicDownsampling:
            fLeftPad = 1;
            fRightPad = 2;
            break;
        default:
            fLeftPad = 0;
            fRightPad = 0;
            break;
    }
}

GInStream* GImageResampler::Clone() {
    std::unique_ptr<GInStream> input(Input().Clone());
    if (!input) return nullptr;
    GImageResampler* clone = new GImageResampler(input.get(), *this);
    input.release();
    return clone;
}

void GImageResampler::Rewind() {}

// ---------------------------------------------------------------------------
// Source rows

GImageResampler::RowPtr GImageResampler::ZeroRow() {
    if (!fZeroRow) {
        auto row = std::make_shared<Row>();
        row->samples.assign(static_cast<size_t>(fSourceWidth + fLeftPad + fRightPad) * fComponents, 0);
        row->zero = true;
        fZeroRow = row;
    }
    return fZeroRow;
}

GImageResampler::RowPtr GImageResampler::ReadSourceRow() {
    fScratch.Clear();
    GBuffer piece;
    while (fScratch.Length() < fSourceRowBytes) {
        const int32_t got = Input().Read(piece, std::min(fSourceRowBytes - fScratch.Length(), kReadPiece));
        if (got <= 0) break;
        fScratch.Append(piece.Data(), got);
    }
    const int32_t got = fScratch.Length();
    if (got < fSourceRowBytes) fSourceEnded = true;
    if (got == 0) return ZeroRow();

    // The missing end of a row reads as zero bytes.
    fScratch.SetLength(fSourceRowBytes);
    std::fill(fScratch.Data() + got, fScratch.Data() + fSourceRowBytes, 0);

    auto row = std::make_shared<Row>();
    const int32_t n = fComponents;
    row->samples.resize(static_cast<size_t>(fSourceWidth + fLeftPad + fRightPad) * n);
    uint32_t* to = row->samples.data() + static_cast<size_t>(fLeftPad) * n;
    const uint8_t* from = fScratch.Data();
    const int64_t count = int64_t{fSourceWidth} * n;
    for (int64_t i = 0; i < count; ++i) {
        uint32_t v = 0;
        for (int32_t b = 0; b < fBytesPerSample; ++b) v = (v << 8) | *from++;
        to[i] = v;
    }
    // The edge pixels repeated into the padding.
    uint32_t* first = row->samples.data();
    for (int32_t p = 0; p < fLeftPad; ++p) std::copy(to, to + n, first + static_cast<size_t>(p) * n);
    const uint32_t* last = to + (count - n);
    for (int32_t p = 0; p < fRightPad; ++p) std::copy(last, last + n, to + count + static_cast<int64_t>(p) * n);
    return row;
}

GImageResampler::RowPtr GImageResampler::GetRow(int64_t r) {
    r = Clamp(r, 0, fSourceHeight - 1);
    if (r >= fFirstHeld && r < fFirstHeld + static_cast<int64_t>(fHeld.size())) return fHeld[r - fFirstHeld];
    if (r == fRowsRead - 1 && fLastRow) return fLastRow;
    // Rows are wanted in increasing order: anything older than the last row
    // read is still held.
    if (r < fRowsRead) throw GSimpleException(2452);

    if (!fSourceEnded && r > fRowsRead) {
        const int64_t skip = (r - fRowsRead) * fSourceRowBytes;
        if (Input().Skip(skip) < skip) fSourceEnded = true;
    }
    fRowsRead = r + 1;
    fLastRow = fSourceEnded ? ZeroRow() : ReadSourceRow();
    return fLastRow;
}

void GImageResampler::HoldRows(int64_t first, int64_t last) {
    first = Clamp(first, 0, fSourceHeight - 1);
    last = Clamp(last, 0, fSourceHeight - 1);
    std::vector<RowPtr> held;
    held.reserve(static_cast<size_t>(last - first + 1));
    for (int64_t r = first; r <= last; ++r) held.push_back(GetRow(r));
    fHeld.swap(held);
    fFirstHeld = first;
}

const GImageResampler::Row& GImageResampler::HeldRow(int64_t r) const {
    r = Clamp(r, 0, fSourceHeight - 1);
    return *fHeld[static_cast<size_t>(r - fFirstHeld)];
}

// ---------------------------------------------------------------------------
// Target rows

void GImageResampler::ComputeBlockAverage(int32_t y, uint32_t* values) {
    const int32_t n = fComponents;
    // A block that would start past the image's edge (more target pixels
    // than whole blocks fit) takes the edge pixel instead of nothing.
    const int64_t r0 = std::min<int64_t>(y * fBlockHeight, fSourceHeight - 1);
    const int64_t r1 = std::min<int64_t>(std::max<int64_t>(y * fBlockHeight + fBlockHeight, r0 + 1), fSourceHeight);
    fSums.assign(static_cast<size_t>(fTargetWidth) * n, 0);
    for (int64_t r = r0; r < r1; ++r) {
        // Past the source's end every row is zero: nothing to add.
        if (fSourceEnded && r >= fRowsRead) break;
        const RowPtr row = GetRow(r);
        if (row->zero) continue;
        const uint32_t* samples = row->samples.data();
        for (int64_t x = 0; x < fTargetWidth; ++x) {
            const int64_t c0 = std::min<int64_t>(x * fBlockWidth, fSourceWidth - 1);
            const int64_t c1 = std::min<int64_t>(std::max<int64_t>(x * fBlockWidth + fBlockWidth, c0 + 1), fSourceWidth);
            uint64_t* sums = fSums.data() + x * n;
            for (int64_t c = c0; c < c1; ++c) {
                const uint32_t* pixel = samples + c * n;
                for (int32_t k = 0; k < n; ++k) sums[k] += pixel[k];
            }
        }
    }
    const int64_t rows = r1 - r0;
    for (int64_t x = 0; x < fTargetWidth; ++x) {
        const int64_t c0 = std::min<int64_t>(x * fBlockWidth, fSourceWidth - 1);
        const int64_t c1 = std::min<int64_t>(std::max<int64_t>(x * fBlockWidth + fBlockWidth, c0 + 1), fSourceWidth);
        const double count = static_cast<double>(rows) * static_cast<double>(c1 - c0);
        for (int32_t k = 0; k < n; ++k) {
            const double v = static_cast<double>(fSums[x * n + k]) / count + 0.5;
            values[x * n + k] = static_cast<uint32_t>(std::min(v, fMaxValue));
        }
    }
}

void GImageResampler::ComputeRow(int32_t y) {
    const int32_t n = fComponents;
    fValues.resize(static_cast<size_t>(fTargetWidth) * n);
    uint32_t* values = fValues.data();

    if (fMethod == kBlockAverageDownsampling) {
        ComputeBlockAverage(y, values);
    } else {
        const double gy = y * fYRatio + fYOffset;
        const int64_t cy = Clamp(static_cast<int64_t>(gy), 0, fSourceHeight - 1);
        const double fy = gy - static_cast<double>(static_cast<int64_t>(gy));
        switch (fMethod) {
            case kAverageDownsampling:
                HoldRows(cy - 1, cy + 1);
                break;
            case kSubsampling:
                HoldRows(cy, cy);
                break;
            case kBilinearDownsampling:
                HoldRows(cy, cy + 1);
                break;
            default:
                HoldRows(cy - 1, cy + 2);
                break;
        }
        double wy[4] = {0, 0, 0, 0};
        if (fMethod == kBSplineBicubicDownsampling) {
            wy[0] = BSpline(fy + 1);
            wy[1] = BSpline(fy);
            wy[2] = BSpline(fy - 1);
            wy[3] = BSpline(fy - 2);
        }
        for (int32_t x = 0; x < fTargetWidth; ++x) {
            const double gx = x * fXRatio + fXOffset;
            // In rows with a left padding pixel, column cx holds source
            // column cx - 1: the neighbourhood starts there.
            const int64_t cx = Clamp(static_cast<int64_t>(gx), 0, fSourceWidth - 1);
            const double fx = gx - static_cast<double>(static_cast<int64_t>(gx));
            for (int32_t k = 0; k < n; ++k) {
                double v = 0;
                switch (fMethod) {
                    case kAverageDownsampling: {
                        uint64_t sum = 0;
                        for (int64_t r = cy - 1; r <= cy + 1; ++r) {
                            const uint32_t* s = HeldRow(r).samples.data();
                            for (int64_t c = cx; c <= cx + 2; ++c) sum += s[c * n + k];
                        }
                        v = static_cast<double>(sum) / 9 + 0.5;
                        break;
                    }
                    case kSubsampling:
                        v = HeldRow(cy).samples[cx * n + k];
                        break;
                    case kBicubicDownsampling: {
                        double rowValue[4];
                        for (int32_t i = 0; i < 4; ++i) {
                            const uint32_t* s = HeldRow(cy - 1 + i).samples.data() + cx * n + k;
                            rowValue[i] = Cubic(s[0], s[n], s[2 * n], s[3 * n], fx);
                        }
                        v = Cubic(rowValue[0], rowValue[1], rowValue[2], rowValue[3], fy) + 0.5;
                        break;
                    }
                    case kBilinearDownsampling: {
                        // At the last column (row) the edge pixel stands in
                        // for its missing neighbour, as the padded methods
                        // repeat it: no weight is lost.
                        const int64_t cx1 = std::min<int64_t>(cx + 1, fSourceWidth - 1);
                        const uint32_t* s0 = HeldRow(cy).samples.data();
                        const uint32_t* s1 = HeldRow(cy + 1).samples.data();
                        const double s00 = s0[cx * n + k], s01 = s0[cx1 * n + k];
                        const double s10 = s1[cx * n + k], s11 = s1[cx1 * n + k];
                        v = (1 - fy) * ((1 - fx) * s00 + fx * s01) + fy * ((1 - fx) * s10 + fx * s11) + 0.5;
                        break;
                    }
                    default: {
                        const double wx[4] = {BSpline(fx + 1), BSpline(fx), BSpline(1 - fx), BSpline(2 - fx)};
                        for (int32_t i = 0; i < 4; ++i) {
                            const uint32_t* s = HeldRow(cy - 1 + i).samples.data() + cx * n + k;
                            double rowValue = 0;
                            for (int32_t j = 0; j < 4; ++j) rowValue += wx[j] * s[j * n];
                            v += wy[i] * rowValue;
                        }
                        v += 0.5;
                        break;
                    }
                }
                values[x * n + k] = static_cast<uint32_t>(std::min(std::max(v, 0.0), fMaxValue));
            }
        }
    }

    if (fBits >= 8) {
        fTargetRow.SetLength(fTargetRowBytes);
        uint8_t* to = fTargetRow.Data();
        const size_t count = fValues.size();
        for (size_t i = 0; i < count; ++i) {
            for (int32_t b = fBytesPerSample - 1; b >= 0; --b) *to++ = static_cast<uint8_t>(values[i] >> (8 * b));
        }
        return;
    }
    GBuffer samples;
    samples.SetLength(fTargetRowBytes + fTargetPadding);
    uint8_t* to = samples.Data();
    for (size_t i = 0; i < fValues.size(); ++i) to[i] = static_cast<uint8_t>(values[i]);
    std::fill(to + fValues.size(), to + samples.Length(), 0);
    GBitCompressor packer(new GMemoryInStream(samples), fBits);
    fTargetRow.Clear();
    GBuffer piece;
    while (packer.Read(piece, samples.Length()) > 0) fTargetRow.Append(piece);
}

int32_t GImageResampler::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max <= 0) return -1;
    PrepareOutput(out, 0);
    DeliverPending(out, max, fPending, fPendingStart);
    while (out.Length() < max && fNextTargetRow < fTargetHeight) {
        ComputeRow(fNextTargetRow);
        ++fNextTargetRow;
        fPending.Clear();
        fPendingStart = 0;
        DeliverOrKeep(out, max, fTargetRow.Data(), fTargetRow.Length(), fPending, fPendingStart);
    }
    return out.Length() > 0 ? out.Length() : -1;
}

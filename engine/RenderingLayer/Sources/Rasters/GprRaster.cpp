/*
 * Keeps a rectangle of device pixels as planes of doubles: process components, then spots, then a
 * shape and a ratio whose product is alpha. The Init methods go through Reset, which checks the
 * rectangle and drops the old planes, and then FillPlanes, which makes new ones. A transparent
 * fill only flags its rows as unwritten, and a row gets its values when it is first wanted. So a
 * const read may still write to the planes, and code that touches them directly has to deal with
 * the flags first.
 */
#include "GprRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GprColorConversion.h"
#include "GprSimpleException.h"

namespace {

constexpr int32_t kRasterIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kRasterIntMax = std::numeric_limits<int32_t>::max();
// The values of a reading's buffer.
constexpr int32_t kRasterReadRun = 1024;

// Cuts a 64-bit result to the int range instead of letting it wrap.
int32_t RasterSaturate(int64_t v) {
    return v < kRasterIntMin ? kRasterIntMin : v > kRasterIntMax ? kRasterIntMax : static_cast<int32_t>(v);
}

int64_t RasterAddressWidth(const GprRect& r) {
    if (GprRaster::IsUnbounded(r)) return kRasterIntMax;
    return static_cast<int64_t>(r.x1) - r.x0;
}

// The pixel count of a rectangle a raster may have; refuses the others
// before anything is allocated.
int32_t RasterPixelCount(const GprRect& r) {
    // An empty rectangle passes and counts 0 pixels; inverted and open ones are refused.
    if (GprRaster::IsUnbounded(r) || r.x1 < r.x0 || r.y1 < r.y0) throw GprSimpleException(kGprRasterTooLarge);
    const int64_t width = static_cast<int64_t>(r.x1) - r.x0, height = static_cast<int64_t>(r.y1) - r.y0;
    // The sides are tested first, so that the product of two 31-bit numbers fits 64 bits. 50000 ×
    // 50000 is 2,500,000,000, above the limit of 2,147,483,647, and is refused.
    if (width > kRasterIntMax || height > kRasterIntMax || width * height > kRasterIntMax) {
        throw GprSimpleException(kGprRasterTooLarge);
    }
    const int64_t n = width * height;
    return static_cast<int32_t>(n);
}

// Finite values stay strictly inside the int range, clear of the ends that
// mark unbounded edges, with room for one pixel.
int32_t RasterClampedTrunc(double v) {
    // Infinities end in these two branches. A NaN would fail both tests and reach the cast, so
    // callers rule it out beforehand.
    if (v <= kRasterIntMin + 1.0) return kRasterIntMin + 1;
    if (v >= kRasterIntMax - 2.0) return kRasterIntMax - 2;
    return static_cast<int32_t>(std::trunc(v));
}

// The end of an extent from `start`: the size truncated, at least 1, 1 for
// an infinite box, and no further than the last bounded edge.
int32_t RasterExtentEnd(double low, double high, int32_t start) {
    // The size comes from the unrounded edges: 10.6 to 12.9 is 2.3, truncated to 2, so from start
    // 10 the end is 12.
    const double size = high - low;
    int64_t n = 1;
    if (std::isfinite(low) && std::isfinite(high) && std::isfinite(size)) {
        // Cut before the cast, as a double beyond the 64-bit range has no defined conversion. 2^32
        // already reaches past the last edge from the lowest start.
        n = size >= 4294967296.0 ? 4294967296 : static_cast<int64_t>(std::trunc(size));
    }
    n = std::max<int64_t>(1, n);
    // A start is at most the int maximum less 2, so the end still lies beyond it and never reads
    // as unbounded.
    return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(start) + n, kRasterIntMax - 1));
}

bool RasterHasNaN(std::initializer_list<double> values) {
    for (double v : values) {
        if (std::isnan(v)) return true;
    }
    return false;
}

}  // namespace

GprRaster::GprRaster() = default;
GprRaster::~GprRaster() = default;

// One edge at its end of the int range is enough to make the whole rectangle unbounded.
bool GprRaster::IsUnbounded(const GprRect& r) {
    return r.x0 == kRasterIntMin || r.y0 == kRasterIntMin || r.x1 == kRasterIntMax || r.y1 == kRasterIntMax;
}

// Row by row from the upper left corner: with x from 10 to 110 and y from 20, the pixel (15, 22)
// is 100 × 2 + 5 = 205. The position is not checked against the bounds, and an x outside them
// gives an index in another row.
int32_t GprRaster::PixelIndex(const GprRect& bounds, int32_t x, int32_t y) {
    return RasterSaturate(RasterAddressWidth(bounds) * (static_cast<int64_t>(y) - bounds.y0) +
                          (static_cast<int64_t>(x) - bounds.x0));
}

// The inverse of PixelIndex: 205 in that rectangle gives x = 5 + 10 and y = 2 + 20. The width is
// taken as at least 1 so that an empty rectangle does not divide by 0.
void GprRaster::PixelPosition(int32_t index, const GprRect& bounds, int32_t& x, int32_t& y) {
    const int64_t width = std::max<int64_t>(1, RasterAddressWidth(bounds));
    x = RasterSaturate(index % width + bounds.x0);
    y = RasterSaturate(index / width + bounds.y0);
}

GprRect GprRaster::Translate(const GprRect& r, int32_t dx, int32_t dy) {
    return GprRect{RasterSaturate(static_cast<int64_t>(r.x0) + dx), RasterSaturate(static_cast<int64_t>(r.y0) + dy),
                   RasterSaturate(static_cast<int64_t>(r.x1) + dx), RasterSaturate(static_cast<int64_t>(r.y1) + dy)};
}

GprRect GprRaster::DeviceBoundsOf(const GRectBase<double>& box, const GMatrixBase<double>& matrix) {
    if (RasterHasNaN(
            {box.left, box.bottom, box.right, box.top, matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f})) {
        throw GprSimpleException(kGprRasterTooLarge);
    }
    GRectBase<double> mapped = box;
    mapped.Transform(matrix);
    // Tested again after mapping, since infinite values can yield NaN there, as infinity times 0
    // does.
    if (RasterHasNaN({mapped.left, mapped.bottom, mapped.right, mapped.top}))
        throw GprSimpleException(kGprRasterTooLarge);
    // In device space y grows downward: the box's smaller y is its upper edge.
    GprRect r;
    r.x0 = RasterClampedTrunc(mapped.left);
    r.y0 = RasterClampedTrunc(mapped.bottom);
    r.x1 = RasterExtentEnd(mapped.left, mapped.right, r.x0);
    r.y1 = RasterExtentEnd(mapped.bottom, mapped.top, r.y0);
    return r;
}

void GprRaster::Reset(const GprRect& rect, const GprRasterContext& context) {
    // Called for its exception alone: a refused rectangle leaves the raster as it was.
    RasterPixelCount(rect);
    fPlanes.RemoveAll();
    // Only the count drops; the block stays and serves the next fill if it is large enough.
    fShape.Resize(0);
    fRatio.Resize(0);
    fRect = rect;
    fContext = context;
    fProcessCount = GprComponentCount(context.colorSpace.Get());
    // Flags of the former rectangle must not outlive it, as they are indexed by its rows.
    fUnwritten.clear();
    fUnwrittenRows = 0;
}

// Only for a row that is still flagged: a second call would erase its pixels and take the count
// down once too often.
void GprRaster::WriteTransparentRow(int32_t row) const {
    // Written through the planes' own blocks: the rows are this raster's
    // storage even where a const reader asks for them.
    auto* self = const_cast<GprRaster*>(this);
    const int32_t width = Width();
    const size_t from = static_cast<size_t>(row) * static_cast<size_t>(width);
    // No colour is 0 in a subtractive space (no ink) and 1 in the others.
    const double empty = GprIsSubtractive(fContext.colorSpace.Get()) ? 0.0 : 1.0;
    for (int32_t c = 0; c < self->fPlanes.Count(); ++c) {
        double* plane = self->fPlanes[c].Data() + from;
        std::fill(plane, plane + width, c < fProcessCount ? empty : 0.0);
    }
    std::fill(self->fShape.Data() + from, self->fShape.Data() + from + width, 0.0);
    std::fill(self->fRatio.Data() + from, self->fRatio.Data() + from + width, 0.0);
    fUnwritten[static_cast<size_t>(row)] = 0;
    --fUnwrittenRows;
}

// Finds how far from pixel i the rows share one state, so that a caller can treat them as one run.
// With width 100, rows 0 and 1 unwritten and row 2 written, i = 50 and to = 250 give 200 and
// unwritten = true.
int32_t GprRaster::AlikeRowsEnd(int32_t i, int32_t to, bool& unwritten) const {
    unwritten = false;
    // This also keeps an empty raster away from the division by the width, as its rows are never
    // flagged.
    if (fUnwrittenRows == 0) return to;
    const int32_t width = Width();
    int32_t row = i / width;
    unwritten = fUnwritten[static_cast<size_t>(row)] != 0;
    const int32_t rows = Height();
    while (row + 1 < rows && (fUnwritten[static_cast<size_t>(row + 1)] != 0) == unwritten &&
           static_cast<int64_t>(row + 1) * width < to)
        ++row;
    return static_cast<int32_t>(std::min<int64_t>(to, static_cast<int64_t>(row + 1) * width));
}

void GprRaster::WriteAllRows() const {
    for (int32_t row = 0; row < Height() && fUnwrittenRows > 0; ++row) {
        if (fUnwritten[static_cast<size_t>(row)] != 0) WriteTransparentRow(row);
    }
}

// Appends planes without removing old ones, so Reset has to come first. Null components stand for
// no colour; coverage goes into both shape and ratio.
void GprRaster::FillPlanes(const GTable<double>* components, double coverage) {
    const int32_t n = RasterPixelCount(fRect);
    const int32_t spots = fContext.channels ? fContext.channels->GetSpotCount() : 0;
    const double empty = GprIsSubtractive(fContext.colorSpace.Get()) ? 0.0 : 1.0;
    fPlanes.Reserve(fProcessCount + spots);
    if (!components && coverage == 0 && n > 0) {
        // Transparent: each row is written when it is first wanted.
        for (int32_t k = 0; k < fProcessCount + spots; ++k) {
            // Appended empty and sized in place, so that no full plane passes through the table.
            fPlanes.Append(GprComponentVector());
            fPlanes[k].ResizeUnwritten(n);
        }
        fShape.ResizeUnwritten(n);
        fRatio.ResizeUnwritten(n);
        fUnwritten.assign(static_cast<size_t>(Height()), 1);
        fUnwrittenRows = Height();
        return;
    }
    for (int32_t k = 0; k < fProcessCount + spots; ++k) {
        double value = 0;
        // Components the colour lacks become 0: two values 0.2 and 0.3 for four planes give 0.2,
        // 0.3, 0 and 0. Spot planes start at 0 in either case.
        if (k < fProcessCount) value = components ? (k < components->Count() ? (*components)[k] : 0.0) : empty;
        fPlanes.Append(GprComponentVector());
        fPlanes[k].Fill(n, value);
    }
    fShape.Fill(n, coverage);
    fRatio.Fill(n, coverage);
}

void GprRaster::InitTransparent(const GprRect& rect, GOColorSpaceResource* colorSpace, GprChannelSet* channels) {
    GprRasterContext context;
    context.colorSpace = colorSpace;
    context.channels = channels;
    Reset(rect, context);
    FillPlanes(nullptr, 0);
}

void GprRaster::InitFilled(const GprRect& rect, const GOColorSpec& color, GprChannelSet* channels) {
    GprRasterContext context;
    context.colorSpace = color.GetColorSpace();
    context.channels = channels;
    Reset(rect, context);
    GTable<double> components;
    // A colour without a value leaves the list empty, which fills the process planes with 0, not
    // with the empty colour.
    if (color.GetValue()) color.GetValue()->AppendComponents(components);
    FillPlanes(&components, 1);
}

void GprRaster::InitGroup(const GprRect& rect, const GprRasterContext& setup) {
    Reset(rect, setup);
    FillPlanes(nullptr, 0);
    // Without a backdrop the rows stay unwritten.
    if (!setup.backdrop) return;
    GprPaintParameters defaults;
    CompositeRaster(*setup.backdrop, GprSourceObjectContext::Default(), defaults, GprBlendKernels::kNormal, nullptr);
    // The backdrop leaves its colour and ratio, but the group itself has painted nothing yet: with
    // shape 0, alpha reads as 0.
    std::fill(fShape.Data(), fShape.Data() + fShape.Count(), 0.0);
}

// Appends to `out` pixel by pixel, process components before spots. The range is cut to the
// raster, and nothing is added if none of it remains.
void GprRaster::ReadComponents(int32_t from, int32_t to, GTable<double>& out) const {
    from = std::max(from, 0);
    to = std::min(to, PixelCount());
    if (to <= from) return;
    // Has to precede the reads, as a flagged row holds whatever its block held before.
    WriteUnwrittenRows();
    const int32_t planes = fPlanes.Count();
    const int64_t total = static_cast<int64_t>(out.Count()) + static_cast<int64_t>(to - from) * planes;
    // Thrown before anything is appended, so `out` keeps its values.
    if (total > kRasterIntMax) throw GprSimpleException(kGprRasterTooLarge);
    out.Reserve(static_cast<int32_t>(total));
    if (planes == 0) return;
    // With more planes than the buffer has values, perRun would be 0 and the loop below would not
    // advance.
    if (planes > kRasterReadRun) {
        for (int32_t i = from; i < to; ++i) {
            for (int32_t k = 0; k < planes; ++k) out.Append(fPlanes[k][i]);
        }
        return;
    }
    // Interleaved through a small buffer: one bulk append per run of pixels.
    double run[kRasterReadRun];
    // Whole pixels only: 5 planes give 204 pixels, 1020 of the 1024 values.
    const int32_t perRun = kRasterReadRun / planes;
    for (int32_t i = from; i < to; i += perRun) {
        const int32_t n = std::min(perRun, to - i);
        for (int32_t k = 0; k < planes; ++k) {
            const double* plane = fPlanes[k].Data() + i;
            for (int32_t j = 0; j < n; ++j) run[j * planes + k] = plane[j];
        }
        out.AppendRange(run, n * planes);
    }
}

void GprRaster::ReadShapeAndOpacity(int32_t from, int32_t to, GTable<double>& out) const {
    from = std::max(from, 0);
    to = std::min(to, PixelCount());
    if (to <= from) return;
    WriteUnwrittenRows();
    const int64_t total = static_cast<int64_t>(out.Count()) + 2 * static_cast<int64_t>(to - from);
    if (total > kRasterIntMax) throw GprSimpleException(kGprRasterTooLarge);
    out.Reserve(static_cast<int32_t>(total));
    double run[kRasterReadRun];
    // Two values a pixel, so the buffer holds 512 pixels.
    for (int32_t i = from; i < to; i += kRasterReadRun / 2) {
        const int32_t n = std::min(kRasterReadRun / 2, to - i);
        for (int32_t j = 0; j < n; ++j) {
            run[2 * j] = fShape[i + j];
            // The ratio, not alpha: a reader multiplies it by the shape.
            run[2 * j + 1] = fRatio[i + j];
        }
        out.AppendRange(run, 2 * n);
    }
}

// Clears from xFrom up to but not including xTo, cut to the raster. Colour and ratio stay, yet the
// pixels turn transparent because alpha is shape times ratio.
void GprRaster::ClearShapeSpan(int32_t xFrom, int32_t xTo, int32_t y) {
    if (y < fRect.y0 || y >= fRect.y1) return;
    xFrom = std::max(xFrom, fRect.x0);
    xTo = std::min(xTo, fRect.x1);
    // An unwritten row has no shape already.
    if (xTo <= xFrom || RowUnwritten(y)) return;
    const int32_t k = PixelIndex(fRect, xFrom, y);
    std::fill(fShape.Data() + k, fShape.Data() + k + (xTo - xFrom), 0.0);
}

// The index is not checked. The vectors of `pixel` are resized, not replaced, so one pixel reused
// over a loop keeps its blocks.
void GprRaster::ReadPixel(int32_t k, GprPixel& pixel) const {
    WriteRowOf(k);
    pixel.process.Resize(fProcessCount);
    pixel.spots.Resize(SpotCount());
    for (int32_t c = 0; c < fProcessCount; ++c) pixel.process[c] = fPlanes[c][k];
    for (int32_t c = fProcessCount; c < fPlanes.Count(); ++c) pixel.spots[c - fProcessCount] = fPlanes[c][k];
    pixel.shape = fShape[k];
    // Shape 0.5 and ratio 0.8 give alpha 0.4; StorePixel divides 0.4 by 0.5 to get the ratio back.
    pixel.alpha = fShape[k] * fRatio[k];
}

void GprRaster::StorePixel(int32_t k, const GprPixel& pixel) {
    // The rest of the row must be filled before one pixel is stored: were the row still flagged,
    // its first reading would overwrite the pixel with transparency.
    WriteRowOf(k);
    // Components that the pixel lacks are stored as 0, and those beyond the planes are dropped.
    for (int32_t c = 0; c < fProcessCount; ++c) fPlanes[c][k] = c < pixel.process.Count() ? pixel.process[c] : 0.0;
    for (int32_t c = fProcessCount; c < fPlanes.Count(); ++c) {
        const int32_t s = c - fProcessCount;
        fPlanes[c][k] = s < pixel.spots.Count() ? pixel.spots[s] : 0.0;
    }
    fShape[k] = pixel.shape;
    // A pixel without shape has no ratio: 0 keeps it transparent, as every
    // reader takes alpha as shape × ratio.
    fRatio[k] = pixel.shape != 0 ? pixel.alpha / pixel.shape : 0.0;
}

// Gives the values WriteTransparentRow would store, without touching the planes.
void GprRaster::TransparentPixel(GprPixel& pixel) const {
    pixel.process.Fill(fProcessCount, GprIsSubtractive(fContext.colorSpace.Get()) ? 0.0 : 1.0);
    pixel.spots.Fill(SpotCount(), 0.0);
    pixel.shape = 0;
    pixel.alpha = 0;
}

// Image samples splatted into a raster: every sample is visited at sub-steps
// no more than 0.71 pixels apart along its row and its column, and each
// sub-step gives the pixel it falls into the sample's colour. Only the
// samples, and the sub-steps of a sample, that can land inside the raster
// are visited: a small image stretched over a large page costs what the
// raster's pixels cost, not what the sample's footprint does.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "GOImageFilterSource.h"
#include "GOImageInterface.h"
#include "GOObjectFactory.h"
#include "GprChannelSet.h"
#include "GprImageSampleStore.h"
#include "GprColorConversion.h"
#include "GprRaster.h"

namespace {

// The steps t in [0, count) for which base + t × slope can lie in [lo, hi]:
// [first, last], false when there are none. Inclusive at both ends; the
// caller tests each position it visits.
bool GprStepRange(double base, double slope, double lo, double hi, int64_t count, int64_t& first, int64_t& last) {
    if (count <= 0 || !(lo <= hi)) return false;
    const double end = static_cast<double>(count - 1);
    double from = 0, to = end;
    if (slope == 0) {
        if (!(base >= lo && base <= hi)) return false;
    } else {
        from = (lo - base) / slope;
        to = (hi - base) / slope;
        if (slope < 0) std::swap(from, to);
        if (!(to >= 0) || !(from <= end)) return false;
        from = std::max(0.0, std::floor(from));
        to = std::min(end, std::ceil(to));
    }
    first = static_cast<int64_t>(from);
    last = static_cast<int64_t>(to);
    return first <= last;
}

// As above on both axes at once.
bool GprStepRange2(double bx, double by, double sx, double sy, const double box[4], int64_t count, int64_t& first,
                   int64_t& last) {
    int64_t f1, l1, f2, l2;
    if (!GprStepRange(bx, sx, box[0], box[2], count, f1, l1)) return false;
    if (!GprStepRange(by, sy, box[1], box[3], count, f2, l2)) return false;
    first = std::max(f1, f2);
    last = std::min(l1, l2);
    return first <= last;
}

// The least and the greatest of 0 and v.
double Low(double v) { return std::min(0.0, v); }
double High(double v) { return std::max(0.0, v); }

int64_t GprSteps(double length) {
    const double r = 0.70710678;
    const double steps = std::ceil(length / r);
    // A collapsed image still visits each sample once; a sample wider than
    // any raster needs no more steps than fit in 64 bits.
    if (!(steps >= 1)) return 1;
    if (steps > 4e18) return int64_t(4e18);
    return static_cast<int64_t>(steps);
}

}  // namespace

void GprRaster::ImageSampleSteps(const GMatrixBase<double>& m, int64_t& alongRow, int64_t& alongColumn) {
    alongRow = GprSteps(std::sqrt(m.a * m.a + m.b * m.b));
    alongColumn = GprSteps(std::sqrt(m.c * m.c + m.d * m.d));
}

void GprRaster::InitFromImage(const GprRect& rect, const GMatrixBase<double>& matrix, GOImageInterface& image,
                              const GTable<int32_t>* colorKey, GprChannelSet* channels) {
    // A copy of its own: the stores into the planes below cannot touch it,
    // so its values stay in registers over the samples.
    const GMatrixBase<double> m = matrix;
    GOColorSpaceResource* space = nullptr;
    if (image.IsImageMask())
        space = GOObjectFactory::GetInstance()->GetDeviceGraySpace();
    else
        // An Indexed image delivers the colours of its base space.
        space = GprEffectiveColorSpace(image.GetColorSpace());
    InitTransparent(rect, space, channels);
    // The page's other bands may have decoded the samples already.
    GprImageSampleStore* store = GprImageSampleStore::Current();
    GprStoredImageSamples* stored = store ? store->Find(image, colorKey) : nullptr;
    std::unique_ptr<GOImageFilterSource> source;
    if (!stored) {
        source.reset(new GOImageFilterSource(image, false));
        if (colorKey) source->SetColorKeyMask(*colorKey);
    }
    int32_t width = 0, height = 0;
    if (source) source->GetSize(width, height);
    else image.GetSize(width, height);
    const int32_t delivered = source ? source->GetNumberOfComponents() : stored->Delivered();
    const bool keyed = colorKey && colorKey->Count() >= 2;
    const int32_t colours = std::max(0, keyed ? delivered - 1 : delivered);
    const int32_t kept = std::min(colours, fProcessCount);
    if (width <= 0 || height <= 0 || delivered <= 0 || PixelCount() == 0) return;

    int64_t su = 1, sv = 1;
    ImageSampleSteps(matrix, su, sv);
    const double ax = m.a / su, ay = m.b / su;  // one sub-step along the row
    const double cx = m.c / sv, cy = m.d / sv;  // one sub-step along the column
    // Positions that truncate into the raster lie within a pixel of it.
    const double box[4] = {fRect.x0 - 1.0, fRect.y0 - 1.0, fRect.x1 + 1.0, fRect.y1 + 1.0};
    // The reach of one sample's sub-steps from its position.
    const double sampleLowX = Low(ax * (su - 1)) + Low(cx * (sv - 1)), sampleHighX = High(ax * (su - 1)) + High(cx * (sv - 1));
    const double sampleLowY = Low(ay * (su - 1)) + Low(cy * (sv - 1)), sampleHighY = High(ay * (su - 1)) + High(cy * (sv - 1));
    // The reach of a row of samples.
    const double rowLowX = sampleLowX + Low(m.a * (width - 1)), rowHighX = sampleHighX + High(m.a * (width - 1));
    const double rowLowY = sampleLowY + Low(m.b * (width - 1)), rowHighY = sampleHighY + High(m.b * (width - 1));
    int64_t firstRow = 0, lastRow = -1;
    {
        int64_t f1, l1, f2, l2;
        if (!GprStepRange(m.e + 0.5, m.c, box[0] - rowHighX, box[2] - rowLowX, height, f1, l1)) return;
        if (!GprStepRange(m.f + 0.5, m.d, box[1] - rowHighY, box[3] - rowLowY, height, f2, l2)) return;
        firstRow = std::max(f1, f2);
        lastRow = std::min(l1, l2);
        if (firstRow > lastRow) return;
    }
    const double sampleBox[4] = {box[0] - sampleHighX, box[1] - sampleHighY, box[2] - sampleLowX,
                                 box[3] - sampleLowY};

    // The sub-steps along a sample's column whose row of sub-steps can land inside.
    const double columnBox[4] = {box[0] - High(ax * (su - 1)), box[1] - High(ay * (su - 1)),
                                 box[2] - Low(ax * (su - 1)), box[3] - Low(ay * (su - 1))};
    GTable<double> values;
    const int32_t keyIndex = keyed ? delivered - 1 : -1;
    // The planes the samples go into, and the stores of one pixel.
    std::vector<double*> planes(static_cast<size_t>(kept));
    for (int32_t c = 0; c < kept; ++c) planes[static_cast<size_t>(c)] = fPlanes[c].Data();
    double* const shapes = fShape.Data();
    double* const ratios = fRatio.Data();
    const int64_t rasterWidth = Width();
    const auto put = [&](int32_t x, int32_t y, const double* sample, double shape) {
        WriteRow(y);
        const int64_t at = (y - fRect.y0) * rasterWidth + (x - fRect.x0);
        for (int32_t c = 0; c < kept; ++c) planes[static_cast<size_t>(c)][at] = sample[c];
        shapes[at] = shape;
        ratios[at] = 1;
    };
    // Samples no larger than a sub-step: one position each.
    const bool single = su == 1 && sv == 1;
    // The offset of that position from the sample's, the first sub-step's
    // as the loop over sub-steps below sums it: worked out once, not once
    // per sample.
    const double singleStartX = 0.5 + 0 * m.c / sv + 0 * m.a / su;
    const double singleStartY = 0.5 + 0 * m.d / sv + 0 * m.b / su;
    if (stored) stored->DecodeThrough(lastRow);
    // The next run of pixels of the row, at most `wanted`; false at the
    // data's end.
    const double* run = nullptr;
    auto readRun = [&](int64_t row, int64_t column, int32_t wanted, int32_t& got) {
        if (source) {
            if (!source->ReadPixels(values, wanted)) return false;
            got = values.Count() / delivered;
            run = values.Data();
            return got > 0;
        }
        const int64_t n = row * width + column;
        if (n >= stored->PixelCount()) return false;
        got = static_cast<int32_t>(std::min<int64_t>(wanted, stored->PixelCount() - n));
        run = stored->Pixel(n);
        return true;
    };
    for (int64_t i = 0; i <= lastRow; ++i) {
        int64_t firstColumn = 0, lastColumn = -1;
        const bool meets = i >= firstRow && GprStepRange2(m.e + i * m.c + 0.5, m.f + i * m.d + 0.5, m.a, m.b,
                                                          sampleBox, width, firstColumn, lastColumn);
        if (stored) {
            // Decoded already: only the samples that can land are visited.
            if (!meets) continue;
            if (i * width + firstColumn >= stored->PixelCount()) return;
        }
        for (int64_t j = stored && meets ? firstColumn : 0; j < width;) {
            // The data end before the header's promise: the rest stays
            // transparent.
            if (stored && j > lastColumn) break;
            int32_t got = 0;
            if (!readRun(i, j, static_cast<int32_t>(stored ? lastColumn + 1 - j : width - j), got)) return;
            for (int32_t p = 0; p < got; ++p, ++j) {
                if (!meets || j < firstColumn || j > lastColumn) continue;
                const double* sample = run + static_cast<int64_t>(p) * delivered;
                const double shape = keyed ? sample[keyIndex] : 1.0;
                const double px = m.e + j * m.a + i * m.c, py = m.f + j * m.b + i * m.d;
                if (single) {
                    // The one sub-step: the range tests below pass for every
                    // position the pixel test takes.
                    const double fx = singleStartX + px;
                    const double fy = singleStartY + py;
                    if (!(fx > box[0] && fx < box[2] && fy > box[1] && fy < box[3])) continue;
                    const int32_t x = static_cast<int32_t>(fx), y = static_cast<int32_t>(fy);
                    if (!Contains(x, y)) continue;
                    put(x, y, sample, shape);
                    continue;
                }
                int64_t firstL, lastL;
                if (!GprStepRange2(0.5 + px, 0.5 + py, cx, cy, columnBox, sv, firstL, lastL)) continue;
                for (int64_t l = firstL; l <= lastL; ++l) {
                    const double baseX = 0.5 + l * m.c / sv, baseY = 0.5 + l * m.d / sv;
                    int64_t firstK, lastK;
                    if (!GprStepRange2(baseX + px, baseY + py, ax, ay, box, su, firstK, lastK)) continue;
                    for (int64_t k = firstK; k <= lastK; ++k) {
                        const double fx = baseX + k * m.a / su + px;
                        const double fy = baseY + k * m.b / su + py;
                        if (!(fx > box[0] && fx < box[2] && fy > box[1] && fy < box[3])) continue;
                        const int32_t x = static_cast<int32_t>(fx), y = static_cast<int32_t>(fy);
                        if (!Contains(x, y)) continue;
                        put(x, y, sample, shape);
                    }
                }
            }
        }
    }
}

// Rasters turned into mask values, and masks applied to rasters: the soft
// masks of graphics states and of images, and stencil masks.
#include <algorithm>

#include "GOFunction.h"
#include "GprRaster.h"

namespace {

// A transfer function of one input; its first output counts.
class GprTransfer {
public:
    explicit GprTransfer(GOFunction* function) : fFunction(function) {}
    double operator()(double v) {
        if (!fFunction) return v;
        fIn.RemoveAll();
        fIn.Append(v);
        fOut.RemoveAll();
        fFunction->Evaluate(fIn, fOut);
        return fOut.Count() > 0 ? fOut[0] : 0.0;
    }

private:
    GOFunction* fFunction;
    GTable<double> fIn;
    GTable<double> fOut;
};

// Calls `visit` (index in a, index in b) for every pixel both rectangles
// hold: masks of other rectangles meet the raster only where they overlap.
template <class Visit>
void GprForCommonPixels(const GprRect& a, const GprRect& b, Visit visit) {
    const int32_t x0 = std::max(a.x0, b.x0), x1 = std::min(a.x1, b.x1);
    const int32_t y0 = std::max(a.y0, b.y0), y1 = std::min(a.y1, b.y1);
    if (x1 <= x0 || y1 <= y0) return;
    for (int32_t y = y0; y < y1; ++y) {
        int32_t ka = GprRaster::PixelIndex(a, x0, y);
        int32_t kb = GprRaster::PixelIndex(b, x0, y);
        for (int32_t x = x0; x < x1; ++x, ++ka, ++kb) visit(ka, kb);
    }
}

}  // namespace

double GprLuminosity(const GTable<double>& c) {
    switch (c.Count()) {
        case 1:
            return c[0];
        case 3:
            return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
        case 4: {
            const double k = 1 - c[3];
            return 0.3 * (1 - c[0]) * k + 0.59 * (1 - c[1]) * k + 0.11 * (1 - c[2]) * k;
        }
        default:
            return 0;
    }
}

void GprRaster::ToLuminositySoftMask(GOFunction* transfer, const GTable<double>& backdrop, bool alphaIsShape) {
    WriteUnwrittenRows();
    GprTransfer function(transfer);
    GTable<double> components;
    const int32_t n = PixelCount();
    const bool over = fContext.backdrop == nullptr;
    for (int32_t k = 0; k < n; ++k) {
        const double alpha = fShape[k] * fRatio[k];
        components.RemoveAll();
        for (int32_t c = 0; c < fProcessCount; ++c) {
            double v = fPlanes[c][k];
            if (over) v = (1 - alpha) * (c < backdrop.Count() ? backdrop[c] : 0.0) + alpha * v;
            components.Append(v);
        }
        const double value = function(GprLuminosity(components));
        fShape[k] = alphaIsShape ? value : 1.0;
        fRatio[k] = alphaIsShape ? 1.0 : value;
    }
}

void GprRaster::ToAlphaSoftMask(GOFunction* transfer, bool alphaIsShape) {
    WriteUnwrittenRows();
    GprTransfer function(transfer);
    const int32_t n = PixelCount();
    for (int32_t k = 0; k < n; ++k) {
        const double value = function(fShape[k] * fRatio[k]);
        fShape[k] = alphaIsShape ? value : 1.0;
        fRatio[k] = alphaIsShape ? 1.0 : value;
    }
}

void GprRaster::ApplyMaskRaster(const GprRaster& mask, bool alphaIsShape, const GTable<double>* matte) {
    if (mask.PlaneCount() < 1) return;
    WriteUnwrittenRows();
    mask.WriteUnwrittenRows();
    const GprComponentVector& gray = mask.fPlanes[0];
    // A matte of fewer components than planes un-premultiplies only those.
    const int32_t matted = matte ? std::min(matte->Count(), fPlanes.Count()) : 0;
    GprForCommonPixels(fRect, mask.fRect, [&](int32_t k, int32_t m) {
        const double v = gray[m];
        if (alphaIsShape)
            fShape[k] *= v;
        else
            fRatio[k] *= v;
        const double factor = v != 0 ? 1 / v : 1.0;
        for (int32_t j = 0; j < matted; ++j) {
            const double mj = (*matte)[j];
            // Damaged pre-blending leaves the range: the value stays a colour.
            fPlanes[j][k] = std::min(1.0, std::max(0.0, mj + factor * (fPlanes[j][k] - mj)));
        }
    });
}

void GprRaster::MaskShapeByGrayRaster(const GprRaster& g) {
    if (g.PlaneCount() < 1) return;
    WriteUnwrittenRows();
    g.WriteUnwrittenRows();
    const GprComponentVector& gray = g.fPlanes[0];
    GprForCommonPixels(fRect, g.fRect, [&](int32_t k, int32_t m) {
        if (g.fShape[m] == 0)
            fShape[k] = 0;
        else
            fShape[k] *= 1 - gray[m];
    });
}

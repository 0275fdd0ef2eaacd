// Painting spans and compositing rasters onto a raster.
#include <algorithm>
#include <limits>
#include <type_traits>
#include <vector>

#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GprColorConversion.h"
#include "GprRaster.h"
#include "GprRowBuffer.h"
#include "GprSimpleException.h"

namespace {

// The part of a row that lies inside a raster: [x0, x1) on a row inside
// it, empty otherwise. Found once per row so that a group raster that
// strays outside its backdrop (boxes round) reads no memory beyond it.
struct PaintRowWindow {
    int32_t x0 = 0;
    int32_t x1 = 0;
    int32_t base = 0;  // the plane index of (0, y) relative to x0
    bool Holds(int32_t x) const { return x >= x0 && x < x1; }
    int32_t Index(int32_t x) const { return base + (x - x0); }
};

PaintRowWindow PaintWindowOf(const GprRaster* raster, int32_t y) {
    PaintRowWindow w;
    if (!raster) return w;
    const GprRect& r = raster->GetRect();
    if (y < r.y0 || y >= r.y1 || r.x1 <= r.x0) return w;
    w.x0 = r.x0;
    w.x1 = r.x1;
    w.base = GprRaster::PixelIndex(r, r.x0, y);
    return w;
}

// The scaling of a source pixel by the paint's factors and mask.
class PaintSourceScale {
public:
    PaintSourceScale(const GprPaintParameters& p, int32_t y)
        : fParams(p),
          fMask(PaintWindowOf(p.mask, y)),
          fMaskShape(p.mask ? p.mask->ShapePlane().Data() : nullptr),
          fMaskRatio(p.mask ? p.mask->OpacityRatioPlane().Data() : nullptr) {}

    void Apply(int32_t x, GprPixel& s) const { Apply(x, s.shape, s.alpha); }
    void Apply(int32_t x, double& shape, double& alpha) const {
        const GprPaintParameters& p = fParams;
        if (!p.mask) {
            shape *= p.shapeFactor;
            alpha *= p.shapeFactor * p.opacityFactor;
        } else if (!fMask.Holds(x)) {
            shape *= p.shapeFactor * p.outsideShape;
            alpha *= p.shapeFactor * p.opacityFactor * p.outsideShape * p.outsideOpacity;
        } else {
            const int32_t k = fMask.Index(x);
            const double i = fMaskShape[k] * p.shapeFactor;
            shape *= i;
            alpha *= i * fMaskRatio[k] * p.opacityFactor;
        }
    }

private:
    const GprPaintParameters& fParams;
    PaintRowWindow fMask;
    // The mask's planes, taken once: as stored, every row written.
    const double* fMaskShape;
    const double* fMaskRatio;
};

// The compositing operation of a destination raster's context, with the
// destination's backdrop read at the same device position (transparent
// where the destination strays outside it).
class PaintCompositor {
public:
    PaintCompositor(const GprRaster& destination, int32_t y, int32_t blendMode, const GprOverprintInfo* overprint)
        : fBackdrop(destination.GetContext().backdrop),
          fKnockout(destination.GetContext().knockout != 0),
          fWindow(PaintWindowOf(fBackdrop, y)) {
        fKernels.Select(blendMode, overprint, GprColorModelKind(destination.GetColorSpace().Get()),
                        destination.ProcessCount());
        if (fBackdrop) fBackdrop->TransparentPixel(fInitial);
    }

    void Composite(int32_t x, const GprPixel& b, const GprPixel& s, GprPixel& r) {
        if (!fBackdrop) {
            if (fKnockout) {
                fKernels.CompositeKnockoutIsolated(b, s, r);
            } else {
                fKernels.CompositeIsolated(b, s, r);
            }
            return;
        }
        const bool inside = fWindow.Holds(x);
        if (!fKnockout) {
            double alpha0 = 0;
            if (inside) {
                const int32_t k = fWindow.Index(x);
                alpha0 = fBackdrop->ShapePlane()[k] * fBackdrop->OpacityRatioPlane()[k];
            }
            fKernels.CompositeNonIsolated(alpha0, b, s, r);
            return;
        }
        if (inside) {
            fBackdrop->ReadPixel(fWindow.Index(x), fInitialAt);
            Fit(fInitialAt, b);
            fKernels.CompositeKnockoutNonIsolated(fInitialAt, b, s, r);
        } else {
            Fit(fInitial, b);
            fKernels.CompositeKnockoutNonIsolated(fInitial, b, s, r);
        }
    }

    // A pixel whose counts differ from the destination's gets them (a
    // backdrop of other channels contributes what it has, 0 for the rest).
    static void Fit(GprPixel& p, const GprPixel& like) {
        if (p.process.Count() != like.process.Count()) p.process.Resize(like.process.Count());
        if (p.spots.Count() != like.spots.Count()) p.spots.Resize(like.spots.Count());
    }

private:
    const GprRaster* fBackdrop;
    bool fKnockout;
    PaintRowWindow fWindow;
    GprBlendKernels fKernels;
    GprPixel fInitial;
    GprPixel fInitialAt;
};

// Whether each pixel of a paint or composite onto `destination` is a
// non-knockout Normal composite without overprint: then the painting loops
// work straight on the planes, with the kernels' arithmetic, and need no
// compositor.
bool PaintIsPlain(const GprRaster& destination, int32_t blendMode, const GprOverprintInfo* overprint) {
    if (destination.GetContext().knockout != 0) return false;
    GprBlendKernels kernels;
    kernels.Select(blendMode, overprint, GprColorModelKind(destination.GetColorSpace().Get()),
                   destination.ProcessCount());
    return kernels.IsPlainNormal();
}

// The weights of a plain composite: those of an isolated one, or of a
// non-isolated group's with the alpha α0 of its backdrop at the pixel (0
// where the group strays outside it).
class PlainGroupBackdrop {
public:
    PlainGroupBackdrop(const GprRaster& destination, int32_t y)
        : fBackdrop(destination.GetContext().backdrop),
          fWindow(PaintWindowOf(fBackdrop, y)),
          fShape(fBackdrop ? fBackdrop->ShapePlane().Data() : nullptr),
          fRatio(fBackdrop ? fBackdrop->OpacityRatioPlane().Data() : nullptr) {}

    void Weights(int32_t x, double bAlpha, double sAlpha, double rAlpha, double& t, double& alphaB) const {
        if (!fBackdrop) {
            // Over an opaque result the weight is the source's alpha
            // exactly: no division for it.
            t = rAlpha == 1 ? sAlpha : sAlpha / rAlpha;
            alphaB = bAlpha;
            return;
        }
        double alpha0 = 0;
        if (fWindow.Holds(x)) {
            const int32_t k = fWindow.Index(x);
            alpha0 = fShape[k] * fRatio[k];
        }
        t = sAlpha / GprBlendKernels::Union(rAlpha, alpha0);
        alphaB = GprBlendKernels::Union(bAlpha, alpha0);
    }

private:
    const GprRaster* fBackdrop;
    PaintRowWindow fWindow;
    const double* fShape;
    const double* fRatio;
};

// Calls `run` with the plane count as a constant for the usual counts
// (gray, RGB, CMYK), 0 for the others: the per-pixel loops over planes are
// made for each.
template <class Run>
void WithKnownPlaneCount(int32_t count, Run run) {
    switch (count) {
        case 1: run(std::integral_constant<int32_t, 1>()); break;
        case 3: run(std::integral_constant<int32_t, 3>()); break;
        case 4: run(std::integral_constant<int32_t, 4>()); break;
        default: run(std::integral_constant<int32_t, 0>()); break;
    }
}

// The plane pointers of a raster, held without allocating for the usual
// counts.
template <class Value>
class PlanePointers {
public:
    explicit PlanePointers(int32_t count) : fCount(count) {
        if (count > kInline) fHeap.resize(static_cast<size_t>(count));
    }
    Value*& operator[](int32_t c) { return fCount > kInline ? fHeap[c] : fInline[c]; }
    Value** Data() { return fCount > kInline ? fHeap.data() : fInline; }

private:
    static constexpr int32_t kInline = 16;
    int32_t fCount;
    Value* fInline[kInline] = {};
    std::vector<Value*> fHeap;
};

// The stored values of a composited pixel: the ratio of a pixel without
// shape is 0, as every reader takes alpha as shape × ratio.
inline void PlainStoreCoverage(double* shape, double* ratio, int32_t k, double rShape, double rAlpha) {
    shape[k] = rShape;
    ratio[k] = rShape == 0 ? 0.0 : rShape == 1 ? rAlpha : rAlpha / rShape;
}

// One colour, Normal, onto the `count` planes of a row from plane index
// `base`: the arithmetic of GprBlendKernels::CompositeIsolated and
// CompositeNonIsolated.
template <int32_t Count>
void PlainPaintSpan(double** planes, int32_t count, double* shape, double* ratio, int32_t base, int32_t xFrom,
                    int32_t xTo, const double* color, const PaintSourceScale& scale, const PlainGroupBackdrop& group) {
    if (Count > 0) count = Count;
    for (int32_t x = xFrom; x < xTo; ++x) {
        const int32_t k = base + (x - xFrom);
        double sShape = 1, sAlpha = 1;
        scale.Apply(x, sShape, sAlpha);
        const double bShape = shape[k], bAlpha = bShape * ratio[k];
        const double rShape = GprBlendKernels::Union(bShape, sShape), rAlpha = GprBlendKernels::Union(bAlpha, sAlpha);
        if (sAlpha != 0) {
            double t, alphaB;
            group.Weights(x, bAlpha, sAlpha, rAlpha, t, alphaB);
            for (int32_t c = 0; c < count; ++c) {
                double r = color[c];
                GprBlendKernels::Mix(&planes[c][k], &color[c], &r, 1, t, alphaB);
                planes[c][k] = r;
            }
        }
        PlainStoreCoverage(shape, ratio, k, rShape, rAlpha);
    }
}

// A source raster's planes from a plane index: the destination's first
// `count` planes have planes there, the others read as 0.
struct PlainPlaneSource {
    const double* const* planes;
    int32_t count;
    const double* shape;
    const double* ratio;
    int32_t base;
    double Shape(int32_t o) const { return shape[base + o]; }
    double Alpha(int32_t o) const { return shape[base + o] * ratio[base + o]; }
    double Value(int32_t c, int32_t o) const { return c < count ? planes[c][base + o] : 0.0; }
};

// A row buffer's pixels fitted to a destination of `process` process
// planes: what the buffer lacks reads as 0.
struct PlainRowSource {
    const GprRowBuffer& row;
    int32_t process;
    double Shape(int32_t o) const { return row.Shape()[o]; }
    double Alpha(int32_t o) const { return row.Alpha()[o]; }
    double Value(int32_t c, int32_t o) const {
        const int32_t n = row.ProcessCount(), m = row.SpotCount();
        if (c < process) return c < n ? row.Process()[n * o + c] : 0.0;
        return c - process < m ? row.Spots()[m * o + (c - process)] : 0.0;
    }
};

// A source row composited Normal onto the `count` planes of a destination
// row from plane index `base`, with the arithmetic of PlainPaintSpan;
// pixels without source shape are left alone.
template <int32_t Count, class Source>
void PlainCompositeSpan(double** planes, int32_t count, double* shape, double* ratio, int32_t base,
                        const Source& source, int32_t xFrom, int32_t xTo, const PaintSourceScale& scale,
                        const PlainGroupBackdrop& group) {
    if (Count > 0) count = Count;
    for (int32_t x = xFrom; x < xTo; ++x) {
        const int32_t o = x - xFrom;
        double sShape = source.Shape(o);
        if (sShape == 0) continue;
        double sAlpha = source.Alpha(o);
        scale.Apply(x, sShape, sAlpha);
        const int32_t k = base + o;
        const double bShape = shape[k], bAlpha = bShape * ratio[k];
        const double rShape = GprBlendKernels::Union(bShape, sShape), rAlpha = GprBlendKernels::Union(bAlpha, sAlpha);
        if (sAlpha != 0) {
            double t, alphaB;
            group.Weights(x, bAlpha, sAlpha, rAlpha, t, alphaB);
            for (int32_t c = 0; c < count; ++c) {
                const double sv = source.Value(c, o);
                double r = sv;
                GprBlendKernels::Mix(&planes[c][k], &sv, &r, 1, t, alphaB);
                planes[c][k] = r;
            }
        }
        PlainStoreCoverage(shape, ratio, k, rShape, rAlpha);
    }
}

}  // namespace

void GprRaster::PaintSpan(int32_t xFrom, int32_t xTo, int32_t y, const GprChannelValues& color,
                          const GprPaintParameters& params, int32_t blendMode, const GprOverprintInfo* overprint) {
    GprSpanPainter(*this, color, params, blendMode, overprint).Paint(xFrom, xTo, y);
}

GprSpanPainter::GprSpanPainter(GprRaster& raster, const GprChannelValues& color, const GprPaintParameters& params,
                               int32_t blendMode, const GprOverprintInfo* overprint)
    : fRaster(raster),
      fColor(color),
      fParams(params),
      fBlendMode(blendMode),
      fOverprint(overprint),
      fPlain(PaintIsPlain(raster, blendMode, overprint)) {
    if (!fPlain) return;
    // The colour in the raster's planes: a missing value is 0.
    const int32_t count = raster.fPlanes.Count();
    fPlanes.resize(static_cast<size_t>(count));
    fValues.resize(static_cast<size_t>(count));
    for (int32_t c = 0; c < count; ++c) {
        fPlanes[static_cast<size_t>(c)] = raster.fPlanes[c].Data();
        const int32_t spot = c - raster.fProcessCount;
        fValues[static_cast<size_t>(c)] = spot < 0 ? (c < color.process.Count() ? color.process[c] : 0.0)
                                                   : (spot < color.spots.Count() ? color.spots[spot] : 0.0);
    }
}

void GprSpanPainter::Paint(int32_t xFrom, int32_t xTo, int32_t y) {
    GprRaster& raster = fRaster;
    const GprRect& rect = raster.fRect;
    if (y < rect.y0 || y >= rect.y1) return;
    xFrom = std::max(xFrom, rect.x0);
    xTo = std::min(xTo, rect.x1);
    if (xTo <= xFrom) return;
    raster.WriteRow(y);
    const PaintSourceScale scale(fParams, y);
    const int32_t base = GprRaster::PixelIndex(rect, xFrom, y);
    if (fPlain) {
        const int32_t count = static_cast<int32_t>(fPlanes.size());
        WithKnownPlaneCount(count, [&](auto known) {
            PlainPaintSpan<decltype(known)::value>(fPlanes.data(), count, raster.fShape.Data(), raster.fRatio.Data(),
                                                   base, xFrom, xTo, fValues.data(), scale,
                                                   PlainGroupBackdrop(raster, y));
        });
        return;
    }
    const GprChannelValues& color = fColor;
    const int32_t blendMode = fBlendMode;
    const GprOverprintInfo* overprint = fOverprint;
    // The colour in this raster's counts: a missing value is 0.
    GprPixel source;
    source.process.Assign(color.process);
    source.process.Resize(raster.ProcessCount());
    source.spots.Assign(color.spots);
    source.spots.Resize(raster.SpotCount());
    PaintCompositor compositor(raster, y, blendMode, overprint);
    GprPixel b, s, r;
    s.process.Assign(source.process);
    s.spots.Assign(source.spots);
    for (int32_t x = xFrom; x < xTo; ++x) {
        const int32_t k = base + (x - xFrom);
        raster.ReadPixel(k, b);
        s.shape = 1;
        s.alpha = 1;
        scale.Apply(x, s);
        compositor.Composite(x, b, s, r);
        raster.StorePixel(k, r);
    }
}

void GprRaster::ReadRowSpan(int32_t xFrom, int32_t xTo, int32_t y, GprRowBuffer& out) const {
    GprColorSetup setup;
    setup.colorSpace = fContext.colorSpace;
    setup.channels = fContext.channels;
    out.Prepare(xFrom, xTo, setup);
    // The channel set may have taken colorants since the raster was made:
    // the buffer holds its channels, 0 in those the raster has no plane for.
    const int32_t n = fProcessCount, m = out.SpotCount(), planes = std::min(m, SpotCount());
    const double empty = GprIsSubtractive(fContext.colorSpace.Get()) ? 0.0 : 1.0;
    // An unwritten row reads as the transparent pixels it stands for.
    const bool unwritten = y >= fRect.y0 && y < fRect.y1 && RowUnwritten(y);
    const PaintRowWindow window = unwritten ? PaintRowWindow() : PaintWindowOf(this, y);
    double* process = out.Process().Data();
    double* spots = out.Spots().Data();
    for (int32_t x = out.X0(); x < out.X1(); ++x) {
        const int32_t i = x - out.X0();
        double* pp = process + static_cast<size_t>(n) * i;
        double* ps = spots + static_cast<size_t>(m) * i;
        if (!window.Holds(x)) {
            std::fill(pp, pp + n, empty);
            std::fill(ps, ps + m, 0.0);
            out.Shape()[i] = 0;
            out.Alpha()[i] = 0;
            continue;
        }
        const int32_t k = window.Index(x);
        for (int32_t c = 0; c < n; ++c) pp[c] = fPlanes[c][k];
        for (int32_t c = 0; c < planes; ++c) ps[c] = fPlanes[n + c][k];
        std::fill(ps + planes, ps + m, 0.0);
        out.Shape()[i] = fShape[k];
        out.Alpha()[i] = fShape[k] * fRatio[k];
    }
}

void GprRaster::CompositeRowSpan(int32_t xFrom, int32_t xTo, int32_t y, const GprRaster& source,
                                 const GprSourceObjectContext& context, const GprColorConverter* converter,
                                 const GprPaintParameters& params, int32_t blendMode,
                                 const GprOverprintInfo* overprint) {
    const GprRect& sr = source.GetRect();
    if (y < fRect.y0 || y >= fRect.y1 || y < sr.y0 || y >= sr.y1) return;
    xFrom = std::max({xFrom, fRect.x0, sr.x0});
    xTo = std::min({xTo, fRect.x1, sr.x1});
    // A source row never written has no shape: it leaves every pixel as
    // it is.
    if (xTo <= xFrom || source.RowUnwritten(y)) return;
    WriteRow(y);
    const PaintSourceScale scale(params, y);
    const int32_t base = PixelIndex(fRect, xFrom, y);
    // Normal composites outside knockout groups go straight onto the
    // planes; a source in this raster's space and channels, on no backdrop
    // of its own, gives its planes' values as they are.
    const bool plain = PaintIsPlain(*this, blendMode, overprint) &&
                       SpotCount() <= (fContext.channels ? fContext.channels->GetSpotCount() : 0);
    const int32_t count = fPlanes.Count();
    PlanePointers<double> planes(plain ? count : 0);
    if (plain) {
        for (int32_t c = 0; c < count; ++c) planes[c] = fPlanes[c].Data();
    }
    GOColorSpaceResource* sourceSpace = source.fContext.colorSpace.Get();
    const int32_t sourceType = sourceSpace ? sourceSpace->GetColorSpaceType() : 0;
    if (plain && !converter && !source.fContext.backdrop && source.fContext.channels.Get() == fContext.channels.Get() &&
        source.fProcessCount == fProcessCount && sourceType != GOColorSpaceResource::kSeparation &&
        sourceType != GOColorSpaceResource::kDeviceN) {
        const int32_t sourceCount = source.fPlanes.Count();
        PlanePointers<const double> sourcePlanes(sourceCount);
        for (int32_t c = 0; c < sourceCount; ++c) sourcePlanes[c] = source.fPlanes[c].Data();
        const PlainPlaneSource from{sourcePlanes.Data(), std::min(count, sourceCount), source.fShape.Data(),
                                    source.fRatio.Data(), PixelIndex(sr, xFrom, y)};
        WithKnownPlaneCount(count, [&](auto known) {
            PlainCompositeSpan<decltype(known)::value>(planes.Data(), count, fShape.Data(), fRatio.Data(), base,
                                                       from, xFrom, xTo, scale, PlainGroupBackdrop(*this, y));
        });
        return;
    }
    GprColorSetup mine;
    mine.colorSpace = fContext.colorSpace;
    mine.channels = fContext.channels;
    GprColorSetup theirs;
    theirs.colorSpace = source.fContext.colorSpace;
    theirs.channels = source.fContext.channels;
    GprRowBuffer row(theirs);
    source.ReadRowSpan(xFrom, xTo, y, row);
    if (const GprRaster* g = source.fContext.backdrop) {
        GprColorSetup groups;
        groups.colorSpace = g->fContext.colorSpace;
        groups.channels = g->fContext.channels;
        GprRowBuffer initial(groups);
        g->ReadRowSpan(xFrom, xTo, y, initial);
        row.RemoveBackdrop(initial);
    }
    row.ConvertTo(context, converter, mine);
    if (plain) {
        WithKnownPlaneCount(count, [&](auto known) {
            PlainCompositeSpan<decltype(known)::value>(planes.Data(), count, fShape.Data(), fRatio.Data(), base,
                                                       PlainRowSource{row, fProcessCount}, xFrom, xTo, scale,
                                                       PlainGroupBackdrop(*this, y));
        });
        return;
    }
    GprRowBuffer destination(mine);
    ReadRowSpan(xFrom, xTo, y, destination);
    PaintCompositor compositor(*this, y, blendMode, overprint);
    GprPixel b, s, r;
    for (int32_t x = xFrom; x < xTo; ++x) {
        if (row.Shape()[x - xFrom] == 0) continue;
        destination.ReadPixel(x, b);
        row.ReadPixel(x, s);
        PaintCompositor::Fit(s, b);
        scale.Apply(x, s);
        compositor.Composite(x, b, s, r);
        StorePixel(base + (x - xFrom), r);
    }
}

void GprRaster::CompositeRaster(const GprRaster& source, const GprSourceObjectContext& context,
                                const GprPaintParameters& params, int32_t blendMode,
                                const GprOverprintInfo* overprint) {
    std::shared_ptr<GprColorConverter> converter;
    if (fContext.channels) {
        converter = GprMakeRasterConverter(source.fContext.colorSpace.Get(), context, fContext.colorSpace.Get(),
                                           *fContext.channels);
    }
    const GprRect& sr = source.GetRect();
    const int32_t from = std::max(sr.y0, fRect.y0), to = std::min(sr.y1, fRect.y1);
    for (int32_t y = from; y < to; ++y) {
        CompositeRowSpan(sr.x0, sr.x1, y, source, context, converter.get(), params, blendMode, overprint);
    }
}

namespace {

// What CompositeOntoColor gives for pixel k (Normal, full shape and alpha
// behind it): the `count` values into `values`, the shape and the opacity
// ratio stored. Shared by the composite in place and the readings that put
// the pixels on the colour as they read them, so both give the same bits.
// `Count` is the plane count when it is known when compiled (0 when not).
template <int32_t Count>
inline void OntoColorPixel(const double* const* planes, int32_t count, const double* shape, const double* ratio,
                           int32_t k, const double* background, double* values, double& rShapeOut,
                           double& rRatioOut) {
    if (Count > 0) count = Count;
    const double bShape = 1, bAlpha = 1 * 1;
    const double sShape = shape[k];
    if (sShape == 0) {
        for (int32_t c = 0; c < count; ++c) values[c] = background[c];
        rShapeOut = bShape;
        rRatioOut = 1;
        return;
    }
    // The composite's factors are 1 and it has no mask: the source's shape
    // and alpha go in as they are.
    const double sAlpha = sShape * ratio[k];
    const double rShape = GprBlendKernels::Union(bShape, sShape);
    const double rAlpha = GprBlendKernels::Union(bAlpha, sAlpha);
    if (sAlpha != 0) {
        // Over an opaque result the weight is the source's alpha exactly.
        const double t = rAlpha == 1 ? sAlpha : sAlpha / rAlpha;
        for (int32_t c = 0; c < count; ++c) {
            double r = planes[c][k];
            GprBlendKernels::Mix(&background[c], &planes[c][k], &r, 1, t, bAlpha);
            values[c] = r;
        }
    } else {
        for (int32_t c = 0; c < count; ++c) values[c] = background[c];
    }
    rShapeOut = rShape;
    rRatioOut = rShape == 0 ? 0.0 : rShape == 1 ? rAlpha : rAlpha / rShape;
}

// The values of a reading's buffer, as ReadComponents takes them.
constexpr int32_t kOntoColorReadRun = 4096;

}  // namespace

bool GprRaster::OntoColorBackground(const GOColorSpec& color, GprChannelSet* channels,
                                    const GprSourceObjectContext& context, GprComponentVector& background) const {
    GOColorSpaceResource* space = color.GetColorSpace();
    const int32_t type = fContext.colorSpace ? fContext.colorSpace->GetColorSpaceType() : 0;
    const int32_t spots = channels ? channels->GetSpotCount() : 0;
    if (fContext.backdrop || fContext.channels.Get() != channels || fProcessCount != GprComponentCount(space) ||
        SpotCount() != spots || type == GOColorSpaceResource::kSeparation || type == GOColorSpaceResource::kDeviceN)
        return false;
    if (channels && GprMakeRasterConverter(fContext.colorSpace.Get(), context, space, *channels)) return false;
    // The filled raster's values: the colour's components (a missing one is
    // 0), spots 0, shape and alpha 1.
    GTable<double> components;
    if (color.GetValue()) color.GetValue()->AppendComponents(components);
    background.Resize(0);
    background.Resize(fPlanes.Count());
    for (int32_t c = 0; c < fProcessCount && c < components.Count(); ++c) background[c] = components[c];
    return true;
}

bool GprRaster::CompositeOntoColor(const GOColorSpec& color, GprChannelSet* channels,
                                   const GprSourceObjectContext& context) {
    GprComponentVector background;
    if (!OntoColorBackground(color, channels, context, background)) return false;
    WriteUnwrittenRows();
    const int32_t count = fPlanes.Count();
    PlanePointers<double> planes(count);
    for (int32_t c = 0; c < count; ++c) planes[c] = fPlanes[c].Data();
    GprComponentVector values;
    values.Resize(count);
    double* shape = fShape.Data();
    double* ratio = fRatio.Data();
    const int32_t n = PixelCount();
    WithKnownPlaneCount(count, [&](auto known) {
        for (int32_t k = 0; k < n; ++k) {
            OntoColorPixel<decltype(known)::value>(planes.Data(), count, shape, ratio, k, background.Data(), values.Data(), shape[k], ratio[k]);
            for (int32_t c = 0; c < count; ++c) planes[c][k] = values[c];
        }
    });
    GprRasterContext filled;
    filled.colorSpace = color.GetColorSpace();
    filled.channels = channels;
    fContext = filled;
    return true;
}

void GprRaster::ReadComponentsOntoColor(int32_t from, int32_t to, const GprComponentVector& background,
                                        GTable<double>& out) const {
    from = std::max(from, 0);
    to = std::min(to, PixelCount());
    if (to <= from) return;
    const int32_t count = fPlanes.Count();
    const int64_t total = static_cast<int64_t>(out.Count()) + static_cast<int64_t>(to - from) * count;
    if (total > std::numeric_limits<int32_t>::max()) throw GprSimpleException(kGprRasterTooLarge);
    out.Reserve(static_cast<int32_t>(total));
    if (count == 0) return;
    PlanePointers<const double> planes(count);
    for (int32_t c = 0; c < count; ++c) planes[c] = fPlanes[c].Data();
    const double* shape = fShape.Data();
    const double* ratio = fRatio.Data();
    // Interleaved through a buffer of at least one pixel: one bulk append
    // per run of pixels.
    std::vector<double> run(static_cast<size_t>(std::max(kOntoColorReadRun, count)));
    const int32_t perRun = std::max(1, kOntoColorReadRun / count);
    double rShape = 0, rRatio = 0;
    // A pixel of an unwritten row has no shape: it reads as the colour.
    std::vector<double> blank;
    for (int32_t segment = from; segment < to;) {
        bool unwritten = false;
        const int32_t end = AlikeRowsEnd(segment, to, unwritten);
        if (unwritten) {
            if (blank.empty()) {
                for (int32_t j = 0; j < perRun; ++j) blank.insert(blank.end(), background.Data(), background.Data() + count);
            }
            for (int32_t i = segment; i < end; i += perRun)
                out.AppendRange(blank.data(), std::min(perRun, end - i) * count);
            segment = end;
            continue;
        }
        WithKnownPlaneCount(count, [&](auto known) {
            for (int32_t i = segment; i < end; i += perRun) {
                const int32_t n = std::min(perRun, end - i);
                for (int32_t j = 0; j < n; ++j) {
                    OntoColorPixel<decltype(known)::value>(planes.Data(), count, shape, ratio, i + j,
                                                           background.Data(), run.data() + j * count, rShape, rRatio);
                }
                out.AppendRange(run.data(), n * count);
            }
        });
        segment = end;
    }
}

void GprRaster::ReadShapeAndOpacityOntoColor(int32_t from, int32_t to, GTable<double>& out) const {
    from = std::max(from, 0);
    to = std::min(to, PixelCount());
    if (to <= from) return;
    const int64_t total = static_cast<int64_t>(out.Count()) + 2 * static_cast<int64_t>(to - from);
    if (total > std::numeric_limits<int32_t>::max()) throw GprSimpleException(kGprRasterTooLarge);
    out.Reserve(static_cast<int32_t>(total));
    const double* shape = fShape.Data();
    const double* ratio = fRatio.Data();
    double run[kOntoColorReadRun];
    for (int32_t segment = from; segment < to;) {
        bool unwritten = false;
        const int32_t end = AlikeRowsEnd(segment, to, unwritten);
        for (int32_t i = segment; i < end; i += kOntoColorReadRun / 2) {
            const int32_t n = std::min(kOntoColorReadRun / 2, end - i);
            for (int32_t j = 0; j < n; ++j) {
                if (unwritten) {
                    // Opaque on the colour, as a pixel without shape is.
                    run[2 * j] = 1;
                    run[2 * j + 1] = 1;
                    continue;
                }
                // No planes: only the coverage is wanted.
                OntoColorPixel<0>(nullptr, 0, shape, ratio, i + j, nullptr, nullptr, run[2 * j], run[2 * j + 1]);
            }
            out.AppendRange(run, 2 * n);
        }
        segment = end;
    }
}

#pragma once
// The blender's floating-point raster over a rectangle of device pixels: one
// plane per colour channel of its blending colour space, one per spot
// channel, the pixels' shape and the ratio of their alpha to their shape
// (alpha = shape × ratio). Values are doubles in [0, 1], not premultiplied;
// for additive spaces 1 is full intensity, for subtractive spaces and spot
// channels 1 is full ink.
//
// Rectangles are half open, x to the right and y downward. A raster is
// bounded: a rectangle with an unbounded edge (the smallest int as x0 or
// y0, the largest as x1 or y1), a reversed one, or one of more than 2^31 − 1
// pixels is refused with kGprRasterTooLarge before anything is allocated.
#include <cstdint>
#include <vector>

#include "GMatrixBase.h"
#include "GOColorSpaceResource.h"
#include "GRectBase.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "GprBlendKernels.h"
#include "GprChannelSet.h"
#include "GprComponentVector.h"
#include "GprPixel.h"
#include "RessImpl.h"

class GOColorSpec;
class GOFunction;
class GOImageInterface;
class GprColorConverter;
class GprRaster;
class GprRowBuffer;
class GprSourceObjectContext;

using GprRect = VOZOrivu::Private::RessRect;

// The blending context of a raster; also what a group raster is made from.
struct GprRasterContext {
    // The raster of the group's backdrop for a non-isolated group (not owned).
    GprRaster* backdrop = nullptr;
    uint8_t knockout = 0;
    GSharedObject<GOColorSpaceResource> colorSpace;
    GSharedObject<GprChannelSet> channels;
};

// The constant factors and the mask of one paint or composite.
struct GprPaintParameters {
    double shapeFactor = 1;
    double opacityFactor = 1;
    // Its shape and opacity ratio give a per-pixel mask (not owned).
    const GprRaster* mask = nullptr;
    // The mask's values outside its rectangle.
    double outsideShape = 1;
    double outsideOpacity = 1;
};

class GprRaster {
    friend class GprSpanPainter;

public:
    GprRaster();
    ~GprRaster();
    GprRaster(const GprRaster&) = delete;
    GprRaster& operator=(const GprRaster&) = delete;

    // The index of (x, y) in the planes: width × (y − y0) + (x − x0). With
    // an unbounded edge the width is the largest int. Worked in 64 bits;
    // an index beyond the int range saturates.
    static int32_t PixelIndex(const GprRect& bounds, int32_t x, int32_t y);
    // The position of a plane index (width rule as above; a width below 1
    // counts as 1).
    static void PixelPosition(int32_t index, const GprRect& bounds, int32_t& x, int32_t& y);
    // The rectangle moved by (dx, dy); edges that would leave the int range
    // stop at its ends.
    static GprRect Translate(const GprRect& rect, int32_t dx, int32_t dy);
    // The device rectangle of a user box mapped through `matrix`: the left
    // and upper edges truncated toward zero, width and height truncated and
    // at least 1; an infinite edge gives width (height) 1. Finite edges
    // beyond the int range are clamped inside it, so the answer is always a
    // bounded rectangle; a NaN edge raises kGprRasterTooLarge.
    static GprRect DeviceBoundsOf(const GRectBase<double>& box, const GMatrixBase<double>& matrix);
    // Whether a rectangle has an unbounded edge.
    static bool IsUnbounded(const GprRect& rect);

    // Every pixel transparent: process planes 1 for an additive space and 0
    // for a subtractive one, spots, shape and ratio 0.
    void InitTransparent(const GprRect& rect, GOColorSpaceResource* colorSpace, GprChannelSet* channels);
    // Opaque, of one colour: the colour's space is the blending space, its
    // components fill the process planes (a missing one is 0), spots 0,
    // shape and ratio 1.
    void InitFilled(const GprRect& rect, const GOColorSpec& color, GprChannelSet* channels);
    // A group's raster in the context `setup`. A non-isolated group starts
    // with its backdrop's colours and opacity ratios and shape 0 everywhere.
    void InitGroup(const GprRect& rect, const GprRasterContext& setup);

    const GprRect& GetRect() const { return fRect; }
    // Moves the raster by (dx, dy) in place; its pixels keep their values.
    // The caller keeps the edges inside the int range.
    void TranslateBy(int32_t dx, int32_t dy) { fRect = Translate(fRect, dx, dy); }
    const GprRasterContext& GetContext() const { return fContext; }
    GSharedObject<GOColorSpaceResource> GetColorSpace() const { return fContext.colorSpace; }
    GSharedObject<GprChannelSet> GetChannelSet() const { return fContext.channels; }
    int32_t Width() const { return fRect.x1 - fRect.x0; }
    int32_t Height() const { return fRect.y1 - fRect.y0; }
    int32_t PixelCount() const { return fShape.Count(); }
    int32_t PlaneCount() const { return fPlanes.Count(); }
    int32_t ProcessCount() const { return fProcessCount; }
    int32_t SpotCount() const { return fPlanes.Count() - fProcessCount; }
    // The planes as stored: rows not yet written are written first.
    const GprComponentVector& Plane(int32_t k) const {
        WriteUnwrittenRows();
        return fPlanes[k];
    }
    const GprComponentVector& ShapePlane() const {
        WriteUnwrittenRows();
        return fShape;
    }
    const GprComponentVector& OpacityRatioPlane() const {
        WriteUnwrittenRows();
        return fRatio;
    }
    bool Contains(int32_t x, int32_t y) const { return x >= fRect.x0 && x < fRect.x1 && y >= fRect.y0 && y < fRect.y1; }

    // Appends, for each index in [from, to), the values of all planes in
    // plane order; indexes outside the raster are left out.
    void ReadComponents(int32_t from, int32_t to, GTable<double>& out) const;
    // Appends the pair (shape, opacity ratio) of each index in [from, to).
    void ReadShapeAndOpacity(int32_t from, int32_t to, GTable<double>& out) const;
    // Shape 0 on row y from xFrom up to xTo, clipped to the raster.
    void ClearShapeSpan(int32_t xFrom, int32_t xTo, int32_t y);

    // Paints one colour over [xFrom, xTo) of row y (clipped to the raster):
    // `color` holds process values in this raster's space and spot values
    // in channel-set order. `overprint` may be null.
    void PaintSpan(int32_t xFrom, int32_t xTo, int32_t y, const GprChannelValues& color,
                   const GprPaintParameters& params, int32_t blendMode, const GprOverprintInfo* overprint);
    // Composites [xFrom, xTo) of row y of `source` onto this raster.
    // `converter` brings the source's values into this raster's space; none
    // when the spaces are equal.
    void CompositeRowSpan(int32_t xFrom, int32_t xTo, int32_t y, const GprRaster& source,
                          const GprSourceObjectContext& context, const GprColorConverter* converter,
                          const GprPaintParameters& params, int32_t blendMode, const GprOverprintInfo* overprint);
    // Composites the whole of `source` onto this raster.
    void CompositeRaster(const GprRaster& source, const GprSourceObjectContext& context,
                         const GprPaintParameters& params, int32_t blendMode, const GprOverprintInfo* overprint);
    // In place, what CompositeRaster gives for this raster (Normal, with
    // `context`) onto an opaque raster of its rectangle filled with `color`
    // and `channels`, when this raster's values go there as they are (no
    // conversion, its channel set, no backdrop of its own); false, and
    // nothing changed, otherwise.
    bool CompositeOntoColor(const GOColorSpec& color, GprChannelSet* channels, const GprSourceObjectContext& context);
    // Whether CompositeOntoColor would put this raster on `color` (and
    // `channels`, under `context`); if so, `background` gets the filled
    // raster's value of each plane.
    bool OntoColorBackground(const GOColorSpec& color, GprChannelSet* channels, const GprSourceObjectContext& context,
                             GprComponentVector& background) const;
    // What ReadComponents and ReadShapeAndOpacity would read after
    // CompositeOntoColor onto a colour whose plane values are `background`
    // (as OntoColorBackground gives them), leaving this raster as it is: a
    // rendering that is only read takes no pass of its own to put it on
    // its paper.
    void ReadComponentsOntoColor(int32_t from, int32_t to, const GprComponentVector& background,
                                 GTable<double>& out) const;
    void ReadShapeAndOpacityOntoColor(int32_t from, int32_t to, GTable<double>& out) const;
    // The pixels of [xFrom, xTo) of row y in this raster's space and channel
    // set; positions outside the raster read as transparent pixels.
    void ReadRowSpan(int32_t xFrom, int32_t xTo, int32_t y, GprRowBuffer& out) const;

    // One pixel by plane index.
    void ReadPixel(int32_t k, GprPixel& pixel) const;
    // Stores the pixel's values; the ratio of a pixel of shape 0 is 0.
    void StorePixel(int32_t k, const GprPixel& pixel);
    // A transparent pixel of this raster's channels.
    void TransparentPixel(GprPixel& pixel) const;

    // --- mask rasters and image rasters (GprRasterMasks.cpp, GprRasterImages.cpp) ---
    // Soft-mask values from a rendered soft-mask group: the luminosity of
    // each pixel's colour (over `backdrop`, the process components of the
    // backdrop colour, when the raster has no backdrop raster), or its
    // alpha; passed through `transfer` when given. The value goes into the
    // shape (alpha-is-shape) or the opacity ratio, 1 into the other.
    void ToLuminositySoftMask(GOFunction* transfer, const GTable<double>& backdrop, bool alphaIsShape);
    void ToAlphaSoftMask(GOFunction* transfer, bool alphaIsShape);
    // Scales the shape (alpha-is-shape) or the ratio by the gray values of
    // `mask`, un-premultiplying the colours against `matte` when given.
    // Only the pixels both rasters cover change.
    void ApplyMaskRaster(const GprRaster& mask, bool alphaIsShape, const GTable<double>* matte);
    // Shape 0 where `gray` has none, else scaled by 1 − its gray value; only
    // the pixels both rasters cover change.
    void MaskShapeByGrayRaster(const GprRaster& gray);
    // The image's samples splatted over `rect` through `matrix` (sample
    // column and row to device pixels); `colorKey` ranges mask samples out.
    // Image masks become DeviceGray rasters.
    void InitFromImage(const GprRect& rect, const GMatrixBase<double>& matrix, GOImageInterface& image,
                       const GTable<int32_t>* colorKey, GprChannelSet* channels);
    // Sub-steps per sample along a sample row and a sample column (at least 1).
    static void ImageSampleSteps(const GMatrixBase<double>& matrix, int64_t& alongRow, int64_t& alongColumn);

private:
    void Reset(const GprRect& rect, const GprRasterContext& context);
    void FillPlanes(const GTable<double>* components, double coverage);

    // A transparent raster is made without a pass over its planes: each
    // row is written with the transparent values when it is first painted
    // or read as stored, and a row never painted is read as transparent
    // where it lies. A page's raster at print resolutions is tens of
    // megabytes: writing it once more than its painting needs costs as
    // much as painting a page-sized fill. The rows are written from const
    // readers too, so a raster is not read from two threads at once.
    bool RowUnwritten(int32_t y) const { return fUnwrittenRows > 0 && fUnwritten[y - fRect.y0] != 0; }
    // Writes row y (inside the raster) when it is still unwritten.
    void WriteRow(int32_t y) const {
        if (RowUnwritten(y)) WriteTransparentRow(y - fRect.y0);
    }
    // The row of plane index k written.
    void WriteRowOf(int32_t k) const {
        if (fUnwrittenRows > 0) WriteRow(fRect.y0 + k / Width());
    }
    void WriteUnwrittenRows() const {
        if (fUnwrittenRows > 0) WriteAllRows();
    }
    void WriteTransparentRow(int32_t row) const;
    void WriteAllRows() const;
    // The end of the indexes from i (up to `to`) that are alike, all in
    // unwritten rows (`unwritten`) or all in written ones.
    int32_t AlikeRowsEnd(int32_t i, int32_t to, bool& unwritten) const;

    GprRect fRect{0, 0, 0, 0};
    GprRasterContext fContext;
    int32_t fProcessCount = 0;
    // Process planes, then spot planes.
    GTable<GprComponentVector> fPlanes;
    GprComponentVector fShape;
    GprComponentVector fRatio;
    // Per row from y0: 1 while the row's values are not written yet.
    mutable std::vector<uint8_t> fUnwritten;
    mutable int32_t fUnwrittenRows = 0;
};

// Paints one colour over spans of a raster (as GprRaster::PaintSpan does
// each), working out once what every span of the colour needs: a glyph or
// a small shape is many short spans. The colour, parameters and overprint
// outlive the painter, and the raster's planes stay as they are while it
// paints.
class GprSpanPainter {
public:
    GprSpanPainter(GprRaster& raster, const GprChannelValues& color, const GprPaintParameters& params,
                   int32_t blendMode, const GprOverprintInfo* overprint);
    void Paint(int32_t xFrom, int32_t xTo, int32_t y);

private:
    GprRaster& fRaster;
    const GprChannelValues& fColor;
    const GprPaintParameters& fParams;
    int32_t fBlendMode;
    const GprOverprintInfo* fOverprint;
    // Normal without knockout or overprint: straight onto the planes.
    bool fPlain;
    std::vector<double*> fPlanes;
    std::vector<double> fValues;
};

// The luminosity of process components: gray as it is, RGB and CMYK by
// their weights, 0 for other counts.
double GprLuminosity(const GTable<double>& components);

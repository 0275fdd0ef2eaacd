// Paths and text in outline fonts: the outline becomes a fill region and a
// stroke region of device pixels, which are painted with the element's
// fill and stroke paints.
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "GOColorSpec.h"
#include "GOFontResource.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOTextIterator.h"
#include "GPathBuffer.h"
#include "GprBlenderPainting.h"
#include "GprClipManager.h"
#include "GprDeviceOutlines.h"
#include "GprGlyphRegions.h"
#include "GprObjectBlender.h"
#include "GprSoftMasks.h"
#include "Outline.h"
#include "ScanConverter.h"
#include "ScanParams.h"
#include "StrokePipeline.h"

using VOZOrivu::Private::Outline;
using VOZOrivu::Private::OutlineBuilder;
using VOZOrivu::Private::RessHandle;

namespace {

// What the painting operator of a path or text asks for, and its pen.
struct GprElementPaint {
    bool fills = false;
    bool evenOdd = false;
    bool strokes = false;
    double lineWidth = 1;
    int32_t lineCap = 0;
    int32_t lineJoin = 0;
    double miterLimit = 10;
    double dashPhase = 0;
    const GTable<double>* dashArray = nullptr;
    const GOColorSpec* fillColor = nullptr;
    const GOColorSpec* strokeColor = nullptr;
    // Glyph outlines take the pixels whose centres they cover (non-zero
    // rule), a thin stem keeping a pixel: taking every pixel an edge
    // touches makes small text a pixel heavier than print shows it.
    bool glyphs = false;
};

GprElementPaint GprPaintOf(const GOPath& path) {
    GprElementPaint paint;
    paint.fills = path.IsFilled();
    paint.evenOdd = path.GetFillRule() == 1;
    paint.strokes = path.IsStroked();
    paint.lineWidth = path.GetLineWidth();
    paint.lineCap = path.GetLineCap();
    paint.lineJoin = path.GetLineJoin();
    paint.miterLimit = path.GetMiterLimit();
    paint.dashPhase = path.GetDashPhase();
    paint.dashArray = &path.GetDashArray();
    paint.fillColor = &path.GetFillColor();
    paint.strokeColor = &path.GetStrokeColor();
    return paint;
}

GprElementPaint GprPaintOf(const GOText& text) {
    GprElementPaint paint;
    paint.fills = text.IsFilled();
    paint.glyphs = true;
    paint.strokes = text.IsStroked();
    paint.lineWidth = text.GetLineWidth();
    paint.lineCap = text.GetLineCap();
    paint.lineJoin = text.GetLineJoin();
    paint.miterLimit = text.GetMiterLimit();
    paint.dashPhase = text.GetDashPhase();
    paint.dashArray = &text.GetDashArray();
    paint.fillColor = &text.GetFillColor();
    paint.strokeColor = &text.GetStrokeColor();
    return paint;
}

VOZOrivu::ScanParams GprFillParameters(const GprElementPaint& paint) {
    if (paint.glyphs) return VOZOrivu::ScanParams(VOZOrivu::Private::kScanCentresKeepThin, 0.2f);
    return VOZOrivu::ScanParams(paint.evenOdd ? VOZOrivu::ScanParams::kEvenOdd : VOZOrivu::ScanParams::kNonZero,
                                0.2f);
}

VOZOrivu::ScanParams GprStrokeParameters(const GprElementPaint& paint, const GMatrixBase<double>& m) {
    VOZOrivu::ScanParams params;
    static const GTable<double> kSolid;
    const GTable<double>& dashes = paint.dashArray ? *paint.dashArray : kSolid;
    // A pen under about a pixel wide in device space draws a one-pixel line
    // (a polygon that narrow would cover the two pixels beside a pixel edge
    // it lies on); wider pens are stroked as they are, unsnapped.
    params.SetStroke(0.2f, paint.lineWidth, paint.lineCap, paint.lineJoin, paint.miterLimit, true, paint.dashPhase,
                     dashes, {{m.a, m.b, m.c, m.d, m.e, m.f}});
    if (!VOZOrivu::Private::IsThinStroke(*params.strokeParams))
        params.SetStroke(0.2f, paint.lineWidth, paint.lineCap, paint.lineJoin, paint.miterLimit, false,
                         paint.dashPhase, dashes, {{m.a, m.b, m.c, m.d, m.e, m.f}});
    return params;
}

// The fill and stroke regions of a device outline, within `bounds`; the
// fill from `glyphs` when given.
void GprElementRegions(const GprElementPaint& paint, const Outline& outline, const GMatrixBase<double>& strokeMatrix,
                       const GprRect& bounds, RessHandle& fill, RessHandle& stroke,
                       GprGlyphRegions* glyphs = nullptr) {
    fill.reset();
    stroke.reset();
    if (outline.IsEmpty()) return;
    const RessHandle inside = GprRectRegionOf(bounds);
    if (paint.fills)
        fill = VOZOrivu::IntersectRegions(
            glyphs ? glyphs->FillRegion(outline, bounds, GprFillParameters(paint))
                   : VOZOrivu::Private::ScanConvertOutline(outline, bounds, GprFillParameters(paint)),
            inside);
    if (paint.strokes)
        stroke = VOZOrivu::IntersectRegions(
            VOZOrivu::Private::ScanConvertOutline(outline, bounds, GprStrokeParameters(paint, strokeMatrix)), inside);
}

}  // namespace

void GprObjectBlender::VisitPath(GOPath* path) {
    if (!path || !Paints(*path)) return;
    const GprElementPaint paint = GprPaintOf(*path);
    if (!paint.fills && !paint.strokes) return;
    GMatrixBase<double> m;
    path->GetMatrix(m);
    m.Concat(ContentToDevice());
    OutlineBuilder outline;
    GTable<const GBuffer*> data;
    path->GetPathData(data);
    for (int32_t i = 0; i < data.Count(); ++i)
        if (data[i]) GprAppendDevicePath(*data[i], m, outline);
    RessHandle fill, stroke;
    GprElementRegions(paint, outline.GetOutline(), m, fRaster->GetRect(), fill, stroke);
    PaintFillAndStroke(*path, fill, stroke);
}

void GprObjectBlender::VisitText(GOText* text) {
    if (!text || !Paints(*text)) return;
    // Glyphs share the text's soft mask.
    const SharedSoftMask softMask(*this, *text);
    if (const GOFontResource* font = text->GetFont())
        if (font->IsType3()) return PaintType3Text(*text);
    const GprElementPaint paint = GprPaintOf(*text);
    if (!paint.fills && !paint.strokes) return;
    const GMatrixBase<double> device = ContentToDevice();
    GMatrixBase<double> strokeMatrix;
    text->GetMatrix(strokeMatrix);
    strokeMatrix.Concat(device);
    std::vector<RessHandle> fills;
    std::vector<RessHandle> strokes;
    GOTextIterator glyph(*text);
    GPathBuffer standIn;
    // Filled glyphs stand on whole pixels and are grid-fitted for their
    // size; a stroked glyph keeps its place and design, its pen drawn as
    // any path's.
    const bool fitted = paint.fills && !paint.strokes;
    while (glyph.Next()) {
        const double pixelsPerEm = fitted ? GprGlyphPixelsPerEm(*text, glyph, device) : 0;
        const GPathBuffer* shape = glyph.GetGlyphOutline(pixelsPerEm);
        // A glyph the font has but that draws nothing (a space) has no
        // outline either.
        if (!shape && !glyph.IsGlyphMissing()) continue;
        if (!shape && text->GetFont()) {
            // A code the embedded program lacks shows its .notdef glyph; an
            // unembedded font is drawn with the font that stands in for it.
            GBuffer code;
            glyph.GetCodeBytes(code);
            if (GprSubstituteFonts::GetNotdefOutline(*text->GetFont(), standIn, pixelsPerEm) ||
                (code.Length() == 1 &&
                 fSubstitutes->GetGlyphOutline(*text->GetFont(), code[0], standIn, pixelsPerEm)) ||
                fSubstitutes->GetCompositeGlyphOutline(*text->GetFont(), code, standIn, pixelsPerEm))
                shape = &standIn;
        }
        // A glyph that neither the font nor a stand-in has draws nothing,
        // and the text goes on after it.
        if (!shape || shape->IsEmpty()) continue;
        OutlineBuilder outline;
        GprAppendGlyphPath(*text, glyph, shape, device, outline, fitted);
        RessHandle fill, stroke;
        // Filled glyphs on whole pixels: each copy of a glyph takes the
        // pixels of the first, moved.
        GprElementRegions(paint, outline.GetOutline(), strokeMatrix, fRaster->GetRect(), fill, stroke,
                          fitted ? &GprGlyphRegions::OfThisThread() : nullptr);
        fills.push_back(fill);
        strokes.push_back(stroke);
    }
    if (text->GetTextKnockout()) {
        // Each pixel is painted by the last glyph that covers it only.
        RessHandle covered;
        for (size_t i = fills.size(); i-- > 0;) {
            fills[i] = VOZOrivu::SubtractRegions(fills[i], covered, false);
            strokes[i] = VOZOrivu::SubtractRegions(strokes[i], covered, false);
            covered = VOZOrivu::UniteRegions(covered, fills[i]);
            covered = VOZOrivu::UniteRegions(covered, strokes[i]);
        }
    }
    // The glyphs paint the text's colours, converted once, with the paints
    // the text sets up at its first glyph that paints.
    GprConvertedColors colors;
    std::unique_ptr<ElementPaints> paints;
    for (size_t i = 0; i < fills.size(); ++i) {
        if (!fRaster || !fClipManager || (!fills[i] && !strokes[i])) continue;
        if (!paints) paints = std::make_unique<ElementPaints>(*this, *text, paint);
        PaintFillAndStroke(*paints, fills[i], strokes[i], &colors);
    }
}

// What every paint of a path or text shares: its paints, contexts, blend
// mode, opacities, soft mask and clip.
struct GprObjectBlender::ElementPaints {
    ElementPaints(GprObjectBlender& blender, GOElement& element, const GprElementPaint& paint_)
        : paint(paint_), fillContext(&element, 1), strokeContext(&element, 0) {
        GTable<GBuffer> modes;
        element.GetBlendModes(modes);
        blendMode = GprBlendModeIndex(modes);
        fillAlpha = element.GetFillAlpha();
        strokeAlpha = element.GetStrokeAlpha();
        softMask = blender.MakeElementSoftMask(element);
        fillParams = softMask.Applied(GprElementPaintParameters(element, fillAlpha));
        strokeParams = softMask.Applied(GprElementPaintParameters(element, strokeAlpha));
        strokeOverprint = element.GetStrokeOverprint();
        fillOverprint = element.GetFillOverprint();
        overprintMode = element.GetOverprintMode() != 0;
        smoothness = element.GetSmoothness();
        clip = blender.fClipManager->GetClipRegion(element.GetClip());
    }

    GprElementPaint paint;
    GprSourceObjectContext fillContext;
    GprSourceObjectContext strokeContext;
    int32_t blendMode = 0;
    double fillAlpha = 1;
    double strokeAlpha = 1;
    // Holds the mask raster the parameters point to.
    GprSoftMaskResult softMask;
    GprPaintParameters fillParams;
    GprPaintParameters strokeParams;
    bool strokeOverprint = false;
    bool fillOverprint = false;
    bool overprintMode = false;
    double smoothness = 0;
    RessHandle clip;
};

void GprObjectBlender::PaintFillAndStroke(GOElement& element, RessHandle fill, RessHandle stroke,
                                          GprConvertedColors* colors) {
    if (!fRaster || !fClipManager || (!fill && !stroke)) return;
    GprElementPaint paint;
    if (auto* path = dynamic_cast<GOPath*>(&element))
        paint = GprPaintOf(*path);
    else if (auto* text = dynamic_cast<GOText*>(&element))
        paint = GprPaintOf(*text);
    else
        return;
    const ElementPaints paints(*this, element, paint);
    PaintFillAndStroke(paints, fill, stroke, colors);
}

void GprObjectBlender::PaintFillAndStroke(const ElementPaints& paints, RessHandle fill, RessHandle stroke,
                                          GprConvertedColors* colors) {
    const GprElementPaint& paint = paints.paint;
    fill = VOZOrivu::IntersectRegions(fill, paints.clip);
    stroke = VOZOrivu::IntersectRegions(stroke, paints.clip);
    if (fill && stroke && paints.strokeOverprint && paints.fillAlpha == paints.strokeAlpha) {
        // The overprinting stroke goes over the fill, both blended as one.
        const GprRect a = fill->Box();
        const GprRect b = stroke->Box();
        const GprRect both{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
        GprOverprintLayer layer(both, paints.blendMode, paints.strokeOverprint, *fRaster, fBudget);
        PaintRegion(fill, *paint.fillColor, paints.fillContext, paints.smoothness, paints.fillParams,
                    layer.PaintBlendMode(), paints.fillOverprint, paints.overprintMode, layer.Destination(), colors);
        PaintRegion(stroke, *paint.strokeColor, paints.strokeContext, paints.smoothness, paints.strokeParams,
                    layer.PaintBlendMode(), paints.strokeOverprint, paints.overprintMode, layer.Destination(), colors);
        layer.Close();
        return;
    }
    // A fill is never painted under its own stroke.
    fill = VOZOrivu::SubtractRegions(fill, stroke, false);
    PaintRegion(fill, *paint.fillColor, paints.fillContext, paints.smoothness, paints.fillParams, paints.blendMode,
                paints.fillOverprint, paints.overprintMode, *fRaster, colors);
    PaintRegion(stroke, *paint.strokeColor, paints.strokeContext, paints.smoothness, paints.strokeParams,
                paints.blendMode, paints.strokeOverprint, paints.overprintMode, *fRaster, colors);
}

/*
 * Paints device regions into a raster with a flat colour, a shading, a tiling cell or another
 * raster, under given alpha, blend mode and overprint. PaintRegion chooses the path from the
 * colour space's type, while VisitShading enters PaintShading directly with the element's clip as
 * the region. Regions are walked as row spans whose right and bottom ends are excluded, and a null
 * region means there is nothing to paint. When overprint meets a blend mode other than 0, paint
 * gathers in a GprOverprintLayer and reaches the target at Close, so Close must follow the last
 * paint. Shadings and tiling cells are first rendered into rasters of their own, then composited
 * through the region.
 */
#include "GprBlenderPainting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "GADict.h"
#include "GAStream.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContentEntryGuard.h"
#include "GOContextScope.h"
#include "GOElement.h"
#include "GOIndexedSpace.h"
#include "GOShading.h"
#include "GOShadingColorSpace.h"
#include "GOShadingResource.h"
#include "GOTilingColorSpace.h"
#include "GOUncoloredTilingColorSpace.h"
#include "GprClipManager.h"
#include "GprPatternCellIterator.h"
#include "GprSimpleException.h"
#include "GprSoftMasks.h"
#include "MakeShading.h"
#include "Outline.h"
#include "ScanConverter.h"
#include "ScanParams.h"
#include "Function.h"
#include "FunctionFactory.h"
#include "Shading.h"

using VOZOrivu::Private::OutlineBuilder;
using VOZOrivu::Private::Point2D;
using VOZOrivu::Private::RessHandle;
using VOZOrivu::Private::RessSpan;

namespace {

// Calls `paint` (x0, x1, y) for every run of the region, row by row.
template <class Paint>
void GprForEachSpan(const RessHandle& region, Paint paint) {
    if (!region) return;
    const GprRect& box = region->Box();
    std::vector<RessSpan> spans;
    for (int32_t y = box.y0; y < box.y1; ++y) {
        // AppendRowSpans adds to the vector, so without this clear a row would paint the spans of
        // the rows above it again. The vector lives outside the loop to keep its storage from row
        // to row.
        spans.clear();
        region->AppendRowSpans(y, spans);
        for (const RessSpan& span : spans) paint(span.x0, span.x1, y);
    }
}

bool GprRectHasPixels(const GprRect& r) { return r.x1 > r.x0 && r.y1 > r.y0; }

bool GprIsSpecialFamily(GOColorSpaceResource* space) {
    const int32_t type = space ? space->GetColorSpaceType() : 0;
    return type == GOColorSpaceResource::kSeparation || type == GOColorSpaceResource::kDeviceN;
}

// The index an Indexed shading's functions give, as a share of the
// highest index: the rasteriser's shading keeps components within [0, 1],
// which would cut every index above 1 off. Without functions (a mesh whose
// vertices carry indexes) the index is the shading's own value.
class GprIndexShareFunction : public VOZOrivu::Function {
public:
    // An hival of 0 or less is taken as 1, which keeps the division in Evaluate defined. Whoever
    // multiplies the share back must use this same number.
    GprIndexShareFunction(std::vector<std::shared_ptr<VOZOrivu::Function>> functions, double hival)
        : fFunctions(std::move(functions)), fHival(hival > 0 ? hival : 1) {
        n = 1;
        // With no functions the object passes its input through: one input, ranging over the
        // indexes 0 to fHival.
        if (fFunctions.empty()) {
            m = 1;
            domain = {0, fHival};
            fOutputs.resize(1);
            return;
        }
        m = fFunctions[0]->InputCount();
        domain = fFunctions[0]->domain;
        // At least one slot is kept, because Evaluate reads fOutputs[0] whatever the output count
        // of the function.
        fOutputs.resize(static_cast<size_t>(std::max(1, fFunctions[0]->OutputCount())));
    }
    void SetUp() override {}
    // Gives index / fHival held within 0 and 1, with NaN ending as 0. With fHival 15, index 3
    // gives 0.2, and GprShadingSampleToChannels later multiplies by 15 to get 3 back. The first
    // function alone is evaluated, since an index is a single number.
    void Evaluate(const double* inputs, double* outputs) const override {
        if (fFunctions.empty())
            fOutputs[0] = inputs[0];
        else
            fFunctions[0]->Evaluate(inputs, fOutputs.data());
        outputs[0] = std::min(1.0, std::max(0.0, fOutputs[0] / fHival));
        if (!(outputs[0] >= 0)) outputs[0] = 0;
    }
    void EvaluateOne(double x, double* outputs) const override { Evaluate(&x, outputs); }
    bool IsLinear() const override { return false; }

private:
    std::vector<std::shared_ptr<VOZOrivu::Function>> fFunctions;
    double fHival;
    // Scratch space written by the const Evaluate, so two threads must not evaluate the same
    // object at once.
    mutable std::vector<double> fOutputs;
};

}  // namespace

// An empty rectangle becomes a null handle rather than a region without spans, which is the form
// the painters here test for.
RessHandle GprRectRegionOf(const GprRect& r) {
    return GprRectHasPixels(r) ? VOZOrivu::Private::MakeRectRegion(r) : RessHandle();
}

// ---------------------------------------------------------------------------
// Overprint

GprOverprintInfo GprBuildOverprintInfo(bool overprint, bool overprintMode, bool flat, GOColorSpaceResource* space,
                                       const GprRasterContext& target) {
    // This untouched info is the answer when overprint is off, or when the space is missing, not
    // uniform or without an effective space. Callers treat the mode kNone as plain painting.
    GprOverprintInfo info;
    if (!space || !space->IsUniform()) return info;
    GOColorSpaceResource* effective = GprEffectiveColorSpace(space);
    if (!overprint || !effective) return info;
    GOColorSpaceResource* targetSpace = target.colorSpace.Get();
    const int32_t targetType = targetSpace ? targetSpace->GetColorSpaceType() : 0;
    // Nonzero overprint, where a zero component leaves the backdrop's ink alone, needs a flat
    // colour with both source and target in DeviceCMYK. No channel flags are filled in for it.
    // Shadings pass flat as false and so go on to the flags below.
    if (overprintMode && flat && effective->GetColorSpaceType() == GOColorSpaceResource::kDeviceCMYK &&
        targetType == GOColorSpaceResource::kDeviceCMYK) {
        info.mode = GprOverprintInfo::kNonZero;
        return info;
    }
    info.mode = GprOverprintInfo::kPaintedFlags;
    const int32_t components = GprComponentCount(targetSpace);
    GprChannelSet* channels = target.channels.Get();
    const int32_t spots = channels ? channels->GetSpotCount() : 0;
    // A colour outside Separation and DeviceN paints all process components and no spots. On a
    // CMYK target with two spots the flags are 1, 1, 1, 1 and 0, 0, so the spot inks underneath
    // survive.
    if (!GprIsSpecialFamily(effective) || !channels) {
        for (int32_t i = 0; i < components; ++i) info.processPainted.Append(1);
        for (int32_t i = 0; i < spots; ++i) info.spotPainted.Append(0);
        return info;
    }
    const GprOverprintFlags flags = channels->OverprintFlags(effective, targetSpace);
    bool someProcess = false;
    for (int32_t i = 0; i < flags.process.Count(); ++i) someProcess = someProcess || flags.process[i] != 0;
    // A colour that touches spots alone must leave all process components of the backdrop as they
    // are.
    if (!someProcess) {
        for (int32_t i = 0; i < components; ++i) info.processPainted.Append(0);
    } else if (flags.processSpace && GprSameColorSpace(flags.processSpace, targetSpace)) {
        // The flags are matched to components by position, so they can be used as they stand only
        // when they were counted in the target's own space. In another space, flags for C, M, Y, K
        // say nothing about R, G, B, and the branch below marks all components painted.
        info.processPainted = flags.process;
    } else {
        for (int32_t i = 0; i < components; ++i) info.processPainted.Append(1);
    }
    info.spotPainted = flags.spots;
    return info;
}

GprOverprintLayer::GprOverprintLayer(const GprRect& rect, int32_t blendMode, bool overprint, GprRaster& target,
                                     const std::shared_ptr<GprRasterBudget>& budget)
    : fTarget(target), fBlendMode(blendMode) {
    // Without overprint, or with blend mode 0, fLayer stays null and Close has nothing to do.
    if (!overprint || blendMode == 0) return;
    GprRasterContext context;
    // The group has the target as its backdrop and shares its colour space and channels, so colour
    // values and overprint flags prepared for the target fit the layer too.
    context.backdrop = &target;
    context.knockout = 0;
    context.colorSpace = target.GetColorSpace();
    context.channels = target.GetChannelSet();
    fLayer = GprMakeGroupRaster(budget, GprIntersectRects(rect, target.GetRect()), context);
}

GprOverprintLayer::~GprOverprintLayer() = default;

// The destructor does not composite, so paint in a layer that is never closed is lost. Moving
// fLayer out makes a second call do nothing. Default paint parameters are used because the
// caller's shape and opacity already went into the layer; giving them again would turn an alpha of
// 0.5 into 0.25.
void GprOverprintLayer::Close() {
    if (!fLayer) return;
    GprOwnedRaster layer = std::move(fLayer);
    fTarget.CompositeRaster(*layer, GprSourceObjectContext::Default(), GprPaintParameters(), fBlendMode, nullptr);
}

// ---------------------------------------------------------------------------
// Regions and paints

GprPaintParameters GprElementPaintParameters(const GOElement& element, double alpha) {
    GprPaintParameters params;
    // Alpha goes to exactly one of the two factors. An alpha of 0.5 gives shape 0.5 with opacity 1
    // when alpha is shape, and shape 1 with opacity 0.5 otherwise.
    if (element.GetAlphaIsShape()) {
        params.shapeFactor = alpha;
        params.opacityFactor = 1;
    } else {
        params.shapeFactor = 1;
        params.opacityFactor = alpha;
    }
    return params;
}

RessHandle GprBoxRegion(const GRectBase<double>& box, const GMatrixBase<double>& m, const GprRect& bounds) {
    OutlineBuilder outline;
    // The corners run round the box, from bottom left to bottom right, top right and top left. An
    // order that crossed over would outline a bow tie. Each corner is mapped separately, so a
    // rotated or skewed box keeps its true outline instead of growing to its bounding rectangle.
    const double xs[4] = {box.left, box.right, box.right, box.left};
    const double ys[4] = {box.bottom, box.bottom, box.top, box.top};
    for (int i = 0; i < 4; ++i) {
        const Point2D p(m.a * xs[i] + m.c * ys[i] + m.e, m.b * xs[i] + m.d * ys[i] + m.f);
        if (i == 0)
            outline.MoveTo(p);
        else
            outline.LineTo(p);
    }
    outline.ClosePath();
    const RessHandle region = VOZOrivu::Private::ScanConvertOutline(
        outline.GetOutline(), bounds, VOZOrivu::ScanParams(VOZOrivu::ScanParams::kNonZero, 1.0f));
    // The converter clips rows only.
    return VOZOrivu::IntersectRegions(region, GprRectRegionOf(bounds));
}

void GprPaintFlatColor(const RessHandle& region, const GOColorSpec& color, const GprSourceObjectContext& context,
                       const GprPaintParameters& params, int32_t blendMode, const GprOverprintInfo* overprint,
                       GprRaster& target, const std::shared_ptr<GprRasterBudget>& budget, GprConvertedColors* colors) {
    if (!region || !color.GetValue() || !color.GetColorSpace()) return;
    // The colour is converted once, before any span is painted. When the caller passes a
    // GprConvertedColors the conversion goes through it, otherwise it is done directly.
    const GprChannelValues values =
        colors ? colors->Convert(*color.GetValue(), color.GetColorSpace(), context, target.GetColorSpace().Get(),
                                 *target.GetChannelSet())
               : GprConvertColor(*color.GetValue(), color.GetColorSpace(), context, target.GetColorSpace().Get(),
                                 *target.GetChannelSet());
    const bool overprints = overprint && overprint->mode != GprOverprintInfo::kNone;
    GprOverprintLayer layer(region->Box(), blendMode, overprints, target, budget);
    GprRaster& destination = layer.Destination();
    const int32_t mode = layer.PaintBlendMode();
    GprSpanPainter painter(destination, values, params, mode, overprint);
    GprForEachSpan(region, [&](int32_t x0, int32_t x1, int32_t y) { painter.Paint(x0, x1, y); });
    layer.Close();
}

void GprCompositeRasterInRegion(const RessHandle& region, const GprRaster& source,
                                const GprSourceObjectContext& context, const GprPaintParameters& params,
                                int32_t blendMode, const GprOverprintInfo* overprint, GprRaster& target,
                                const std::shared_ptr<GprRasterBudget>& budget) {
    if (!region) return;
    const bool overprints = overprint && overprint->mode != GprOverprintInfo::kNone;
    GprOverprintLayer layer(region->Box(), blendMode, overprints, target, budget);
    GprRaster& destination = layer.Destination();
    const std::shared_ptr<GprColorConverter> converter = GprMakeRasterConverter(
        source.GetColorSpace().Get(), context, destination.GetColorSpace().Get(), *destination.GetChannelSet());
    const int32_t mode = layer.PaintBlendMode();
    // The destination may be the overprint layer, which is cut to the target, so the spans are
    // limited to its rectangle before any row is composited.
    const RessHandle inside = VOZOrivu::IntersectRegions(region, GprRectRegionOf(destination.GetRect()));
    GprForEachSpan(inside, [&](int32_t x0, int32_t x1, int32_t y) {
        destination.CompositeRowSpan(x0, x1, y, source, context, converter.get(), params, mode, overprint);
    });
    layer.Close();
}

void GprShadingSampleToChannels(const float* components, GOColorSpaceResource* space, GprComponentVector& out,
                                double indexScale) {
    if (space && space->GetColorSpaceType() == GOColorSpaceResource::kIndexed) {
        auto* indexed = static_cast<GOIndexedSpace*>(space);
        const double hival = std::max(0, indexed->GetHival());
        // Rounding is needed because the share went through a float: 0.2 times 15 may come out
        // slightly off 3, and truncation could then pick the neighbouring entry.
        double index = std::nearbyint(static_cast<double>(components[0]) * indexScale);
        // Written as a negated comparison so that NaN also becomes 0. Together with the upper
        // limit this keeps the index between 0 and hival before the cast to an integer.
        if (!(index >= 0)) index = 0;
        if (index > hival) index = hival;
        const GOColorNValue* base = indexed->GetColorForIndex(static_cast<int32_t>(index));
        GTable<double> values;
        if (base) base->AppendComponents(values);
        out.Fill(values.Count(), 0);
        for (int32_t i = 0; i < values.Count(); ++i) out[i] = values[i];
        return;
    }
    const int32_t n = GprComponentCount(space);
    out.Fill(n, 0);
    for (int32_t i = 0; i < n; ++i) out[i] = static_cast<double>(components[i]);
}

void GprPaintShadingRuns(const RessHandle& region, VOZOrivu::Shading& shading, GOColorSpaceResource* space,
                         const GprSourceObjectContext& context, const GprPaintParameters& params, int32_t blendMode,
                         const GprOverprintInfo* overprint, GprRaster& target,
                         const std::shared_ptr<GprRasterBudget>& budget, double indexScale) {
    if (!region) return;
    GOColorSpaceResource* effective = GprEffectiveColorSpace(space);
    // The runs are first painted plainly into a transparent raster in the shading's effective
    // space. Colour conversion, alpha, blend mode and overprint are then applied in one composite
    // at the end.
    GprOwnedRaster runs = GprMakeTransparentRaster(budget, region->Box(), effective, target.GetChannelSet().Get());
    // The target's default channel values are the starting point; the loop replaces the process
    // part for each run and leaves the spot values alone.
    GprChannelValues values = target.GetChannelSet()->GetDefaultValues();
    const int32_t n = GprComponentCount(space);
    VOZOrivu::ColourValue colours;
    GprForEachSpan(region, [&](int32_t x0, int32_t x1, int32_t y) {
        colours.values.clear();
        colours.runLengths.clear();
        colours.size = 0;
        shading.getColours(colours, y, x0, x1);
        if (n <= 0 || colours.size == 0) return;
        const size_t size = colours.size;
        int32_t x = x0;
        // The runs lie end to end from x0. With x0 10, x1 15 and lengths 3 and 4, the spans are 10
        // to 13 and 13 to 15, the second one cut at x1. Pixels beyond the last run stay
        // transparent.
        for (size_t j = 0; j < colours.runLengths.size() && x < x1; ++j) {
            // Run j needs the values from j * size up to (j + 1) * size, so the row ends early if
            // the colour list is shorter than the run list.
            if ((j + 1) * size > colours.values.size()) break;
            const int32_t length = colours.runLengths[j];
            if (length <= 0) continue;
            GprShadingSampleToChannels(&colours.values[j * size], space, values.process, indexScale);
            // The sum is made in 64 bits so that a very large run length cannot overflow before it
            // is cut to x1.
            const int32_t end = static_cast<int32_t>(std::min<int64_t>(x1, static_cast<int64_t>(x) + length));
            runs->PaintSpan(x, end, y, values, GprPaintParameters(), 0, nullptr);
            x = end;
        }
    });
    const bool overprints = overprint && overprint->mode != GprOverprintInfo::kNone;
    GprOverprintLayer layer(runs->GetRect(), blendMode, overprints, target, budget);
    layer.Destination().CompositeRaster(*runs, context, params, layer.PaintBlendMode(), overprint);
    layer.Close();
}

// ---------------------------------------------------------------------------
// The blender's region painting

void GprObjectBlender::PaintRegion(const RessHandle& region, const GOColorSpec& color,
                                   const GprSourceObjectContext& context, double smoothness,
                                   const GprPaintParameters& params, int32_t blendMode, bool overprint,
                                   bool overprintMode, GprRaster& target, GprConvertedColors* colors) {
    if (!region) return;
    GOColorSpaceResource* space = color.GetColorSpace();
    if (!space) return;
    const int32_t type = space->GetColorSpaceType();
    // Patterns are handled before fForced is looked at, so a forced colour does not replace them
    // here. PaintTiling passes the forced colour on to its cell instead.
    if (type == GOColorSpaceResource::kTilingPattern || type == GOColorSpaceResource::kUncoloredTilingPattern) {
        PaintTiling(region, color, context, params, blendMode, target);
        return;
    }
    if (type == GOColorSpaceResource::kShadingPattern) {
        auto* pattern = static_cast<GOShadingColorSpace*>(space);
        GOShadingResource* shading = pattern->GetShading();
        if (!shading) return;
        GMatrixBase<double> m;
        // The pattern's own matrix is applied first and the content's second. Concat in the other
        // order would shift or scale the shading wrongly whenever either matrix is more than the
        // identity.
        pattern->GetMatrix(m);
        m.Concat(ContentToDevice());
        const GprOverprintInfo none = GprBuildOverprintInfo(overprint, overprintMode, false, space, fContext);
        PaintShading(region, *shading, context, true, m, smoothness, params, blendMode, none, target);
        return;
    }
    // A [/Pattern base] colour that names no pattern has nothing to paint.
    if (!space->IsUniform()) return;
    // Inside an uncoloured tiling cell the forced colour replaces whatever colour the content
    // sets, together with its source context. The overprint info is built from the colour that is
    // really painted.
    const GOColorSpec& paint = fForced ? fForced->color : color;
    const GprSourceObjectContext& paintContext = fForced ? fForced->context : context;
    const GprOverprintInfo info =
        GprBuildOverprintInfo(overprint, overprintMode, true, paint.GetColorSpace(), fContext);
    GprPaintFlatColor(region, paint, paintContext, params, blendMode, &info, target, fBudget, colors);
}

void GprObjectBlender::PaintShading(const RessHandle& region, GOShadingResource& shading,
                                    const GprSourceObjectContext& context, bool background,
                                    const GMatrixBase<double>& matrix, double smoothness,
                                    const GprPaintParameters& params, int32_t blendMode,
                                    const GprOverprintInfo& overprint, GprRaster& target) {
    // The shading may paint within its bounding box, the target and the region. What it does not
    // cover in the region is left to the background, if that is wanted.
    if (!region) return;
    const GprRect targetRect = target.GetRect();
    GRectBase<double> box;
    shading.GetBBox(box);
    RessHandle area;
    const bool bounded = std::isfinite(box.left) && std::isfinite(box.bottom) && std::isfinite(box.right) &&
                         std::isfinite(box.top);
    // A box that is infinite or has no area counts as no box at all, and the whole target is then
    // the limit.
    if (bounded && (box.right - box.left) * (box.top - box.bottom) != 0)
        area = GprBoxRegion(box, matrix, targetRect);
    else
        area = GprRectRegionOf(targetRect);
    GOColorSpaceResource* space = shading.GetColorSpace();
    const GTable<double>& backgroundValues = shading.GetBackground();
    const bool paintsBackground = background && backgroundValues.Count() > 0 && space;
    auto paintBackground = [&](const RessHandle& where) {
        if (!paintsBackground || !where) return;
        const GOColorSpec color(space, new GOColorNValue(backgroundValues));
        GprPaintFlatColor(where, color, context, params, blendMode, &overprint, target, fBudget);
    };
    // The bounding box misses the target, so no shading is made, but a pattern's background still
    // fills the whole region.
    if (!area || !GprRectHasPixels(area->Box())) {
        paintBackground(region);
        return;
    }
    const bool indexed = space && space->GetColorSpaceType() == GOColorSpaceResource::kIndexed;
    // An Indexed shading's runs must tell every index apart.
    const float tolerance = indexed ? 0.0f : static_cast<float>(std::min(std::max(smoothness, 0.0), 0.005));
    const double m[6] = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f};
    const GprRect& box2 = area->Box();
    const int32_t rect[4] = {box2.x0, box2.y0, box2.x1, box2.y1};
    // The tolerance is the smoothness held between 0 and 0.005, so 0.02 becomes 0.005. The result
    // pairs the shading, which may be null, with the region it can paint; the rectangle passed is
    // the box of the area found above.
    VOZOrivu::ShadingWithRegion made = VOZOrivu::makeShading(shading, *fFunctions, m, rect, 1, tolerance);
    double indexScale = 1;
    // The space of the runs' components.
    GOColorSpaceResource* runSpace = space;
    if (indexed && made.first) {
        // The functions' indexes reach the runs as shares of the highest
        // index and are looked up in the table there.
        const GAObject& object = shading.GetObject();
        GADict dict;
        // A shading that carries mesh data is a stream, and its functions then sit in the stream's
        // dictionary.
        if (object.GetType() == kGAStream)
            GAStream(object).GetDict(dict);
        else
            dict = GADict(object);
        std::vector<std::shared_ptr<VOZOrivu::Function>> functions;
        VOZOrivu::readFunctions(dict, functions, "Function", *fFunctions);
        auto* indexedSpace = static_cast<GOIndexedSpace*>(space);
        // The scale must be the same number that GprIndexShareFunction divides by. With 255, index
        // 51 becomes 0.2 on the way into the runs and 51 again at the lookup.
        const double hival = std::max(1, indexedSpace->GetHival());
        if (!functions.empty()) {
            made.first->setFunctions({std::make_shared<GprIndexShareFunction>(functions, hival)});
            indexScale = hival;
        } else if (GOColorSpaceResource* base = indexedSpace->GetBaseSpace()) {
            // The vertices of a mesh without functions carry indexes: each
            // is looked up, and the mesh is shaded between the colours of
            // the base space.
            const int32_t n = GprComponentCount(base);
            // The vertex values are raw indexes, so they are looked up with a scale of 1. Five
            // vertices over a base of three components turn 5 numbers into 15, and a component the
            // table does not supply becomes 0, which keeps n numbers per vertex.
            const bool converted = n > 0 && made.first->convertVertexColours(
                                                [&](std::vector<float>& colours, int32_t, int32_t) {
                                                    std::vector<float> out;
                                                    out.reserve(colours.size() * static_cast<size_t>(n));
                                                    GprComponentVector values;
                                                    for (float index : colours) {
                                                        GprShadingSampleToChannels(&index, space, values, 1);
                                                        for (int32_t i = 0; i < n; ++i)
                                                            out.push_back(static_cast<float>(
                                                                i < values.Count() ? values[i] : 0));
                                                    }
                                                    colours.swap(out);
                                                },
                                                n);
            // The vertices now hold colours of the base space, so the runs must be read in that
            // space. Left as Indexed, they would be looked up a second time.
            if (converted) runSpace = base;
        }
    }
    // Emptying this region when there is no shading holds nothing back from the background.
    RessHandle covered = VOZOrivu::IntersectRegions(VOZOrivu::IntersectRegions(made.second, area), region);
    if (covered && made.first)
        GprPaintShadingRuns(covered, *made.first, runSpace, context, params, blendMode, &overprint, target, fBudget,
                            indexScale);
    else
        covered.reset();
    // The background takes only the pixels the shading left, not the area beneath it. Both use the
    // same alpha and blend mode, so painting them over each other would composite those pixels
    // twice.
    paintBackground(VOZOrivu::SubtractRegions(region, covered, false));
}

void GprObjectBlender::PaintTiling(const RessHandle& region, const GOColorSpec& color,
                                   const GprSourceObjectContext& context, const GprPaintParameters& params,
                                   int32_t blendMode, GprRaster& target) {
    GOColorSpaceResource* space = color.GetColorSpace();
    GOTilingColorSpace* pattern = nullptr;
    std::unique_ptr<GprForcedColor> patternColor;
    // An uncoloured pattern takes its colour from the fill, and without a base space or a value it
    // paints nothing. The value is cloned into a forced colour that reaches the cell through
    // RenderGroup.
    if (space->GetColorSpaceType() == GOColorSpaceResource::kUncoloredTilingPattern) {
        auto* uncolored = static_cast<GOUncoloredTilingColorSpace*>(space);
        pattern = uncolored->GetPattern();
        // The underlying space may come as [/Pattern base]: its base counts.
        GOColorSpaceResource* base = GprEffectiveColorSpace(uncolored);
        if (!base || !color.GetValue()) return;
        patternColor.reset(new GprForcedColor{GOColorSpec(base, color.GetValue()->Clone()), context});
    } else {
        pattern = dynamic_cast<GOTilingColorSpace*>(space);
    }
    if (!pattern) return;
    // A pattern whose cell paints with itself is not entered again.
    GOContentEntryGuard entry(pattern->GetObject());
    if (!entry.Entered()) return;
    GOContent* content = pattern->GetContent();
    if (!content) return;
    const GMatrixBase<double> ctm = ContentToDevice();
    // The lowest device x and y of the cell's box, as the content renders it. All four corners are
    // compared because a flip or rotation can make any of them the lowest.
    double hx = 0, hy = 0;
    {
        GMatrixBase<double> m;
        {
            // The scope is held just long enough to read the matrix that applies inside the cell's
            // content. The ctm above was read outside it and serves for placing the cells.
            GOContextScope scope(content);
            m = ContentToDevice();
        }
        GRectBase<double> box;
        pattern->GetBBox(box);
        const double xs[4] = {box.left, box.right, box.left, box.right};
        const double ys[4] = {box.bottom, box.bottom, box.top, box.top};
        for (int i = 0; i < 4; ++i) {
            const double x = m.a * xs[i] + m.c * ys[i] + m.e;
            const double y = m.b * xs[i] + m.d * ys[i] + m.f;
            if (i == 0 || x < hx) hx = x;
            if (i == 0 || y < hy) hy = y;
        }
    }
    // A colour already forced from outside wins over the pattern's own, so an uncoloured cell
    // nested in another one still paints in the outermost colour.
    const GprForcedColor* forced = fForced ? fForced.get() : patternColor.get();
    const GprRect targetRect = target.GetRect();
    // A step of zero places no cell: the fill paints nothing and the page
    // goes on, as other readers have it.
    if (pattern->GetXStep() == 0 || pattern->GetYStep() == 0) return;
    GprPatternCellIterator cells(*pattern, region, ctm);
    while (cells.Next()) {
        const RessHandle cell = cells.CellRegion();
        const RessHandle painted = VOZOrivu::IntersectRegions(cell, region);
        if (!painted) continue;
        // The backdrop copy covers only what of the cell lies on the target:
        // a cell may be far larger than the raster.
        const GprRect cellBox = cell->Box();
        const GprRect backdropRect = GprIntersectRects(cellBox, targetRect);
        if (!GprRectHasPixels(backdropRect)) continue;
        GprOwnedRaster backdrop =
            GprMakeTransparentRaster(fBudget, backdropRect, fContext.colorSpace.Get(), fContext.channels.Get());
        // The target's present pixels are copied with blend mode 0 and no overprint, so that
        // blending inside the cell sees the page beneath this cell, earlier cells included.
        GprCompositeRasterInRegion(VOZOrivu::IntersectRegions(cell, GprRectRegionOf(backdropRect)), target,
                                   GprSourceObjectContext::Default(), GprPaintParameters(), 0, nullptr, *backdrop,
                                   fBudget);
        // Move the copy to where the first cell renders: the cell's own
        // corner, not the clipped copy's, fixes the offset.
        const double fx = std::trunc(hx - cellBox.x0);
        const double fy = std::trunc(hy - cellBox.y0);
        const double limit = static_cast<double>(std::numeric_limits<int32_t>::max() / 2);
        // Both the offsets and the moved edges are checked before the casts, so neither the
        // conversion nor the translation can overflow an int32_t. The negated test refuses NaN as
        // well.
        for (double v : {fx, fy, fx + backdropRect.x0, fx + backdropRect.x1, fy + backdropRect.y0,
                         fy + backdropRect.y1})
            if (!(std::fabs(v) < limit)) throw GprSimpleException(kGprRasterTooLarge);
        const int32_t dx = static_cast<int32_t>(fx);
        const int32_t dy = static_cast<int32_t>(fy);
        backdrop->TranslateBy(dx, dy);
        GprRasterContext cellContext;
        cellContext.backdrop = backdrop.get();
        cellContext.knockout = 0;
        cellContext.colorSpace = fContext.colorSpace;
        cellContext.channels = fContext.channels;
        GprBlendResult result = RenderGroup(content, true, cellContext, forced);
        // The backdrop and the rendered cell must both go back by the same offset: the cell was
        // drawn at the first cell's place, but the painted region lies at this cell's.
        backdrop->TranslateBy(-dx, -dy);
        if (!result.raster) continue;
        result.raster->TranslateBy(-dx, -dy);
        // Alpha and blend mode of the fill are applied here, to the finished cell as a whole.
        // Objects that overlap within the cell therefore do not show through each other because of
        // the fill's alpha.
        GprCompositeRasterInRegion(painted, *result.raster, GprSourceObjectContext::Default(), params, blendMode,
                                   nullptr, target, fBudget);
    }
}

void GprObjectBlender::VisitShading(GOShading* element) {
    if (!element || !Paints(*element)) return;
    GOShadingResource* shading = element->GetShadingResource();
    if (!shading) return;
    // A shading element has no path of its own, so its clip region is the area it fills.
    const RessHandle region = fClipManager->GetClipRegion(element->GetClip());
    if (!region) return;
    GTable<GBuffer> modes;
    element->GetBlendModes(modes);
    const GprSoftMaskResult softMask = MakeElementSoftMask(*element);
    // The soft mask is applied on top of the element's fill alpha, after that alpha has been
    // assigned to shape or opacity.
    const GprPaintParameters params = softMask.Applied(GprElementPaintParameters(*element, element->GetFillAlpha()));
    const GprOverprintInfo overprint = GprBuildOverprintInfo(
        element->GetFillOverprint(), element->GetOverprintMode() != 0, false, shading->GetColorSpace(), fContext);
    GMatrixBase<double> m;
    element->GetMatrix(m);
    m.Concat(ContentToDevice());
    // The background is turned off because PDF applies a shading's Background entry only when the
    // shading is used as a pattern, not when it is painted directly.
    PaintShading(region, *shading, GprSourceObjectContext(element, 1), false, m, element->GetSmoothness(), params,
                 GprBlendModeIndex(modes), overprint, *fRaster);
}

#include "GprObjectBlender.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "FunctionFactory.h"
#include "GABool.h"
#include "GADict.h"
#include "GAException.h"
#include "GAName.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOAnnotationAppearance.h"
#include "GOAppearanceContent.h"
#include "GOContent.h"
#include "GOContentEntryGuard.h"
#include "GOContext.h"
#include "GOContextScope.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOFormResource.h"
#include "GOMarkedContainerContent.h"
#include "GOColorRetouchLayer.h"
#include "GOPageContent.h"
#include "GOTilingColorSpace.h"
#include "GOTilingPatternContent.h"
#include "GOTypeSet.h"
#include "GprBlenderPainting.h"
#include "GprClipManager.h"
#include "GprMadeAppearance.h"
#include "GprSimpleException.h"
#include "GprSoftMasks.h"
#include "Outline.h"
#include "ScanConverter.h"
#include "ScanParams.h"

using VOZOrivu::Private::OutlineBuilder;
using VOZOrivu::Private::Point2D;
using VOZOrivu::Private::RessHandle;
using VOZOrivu::Private::RessRect;

namespace {

int64_t& GprDefaultBudgetLimit() {
    static int64_t limit = GprRasterBudget::kDefaultLimit;
    return limit;
}

bool GprRectIsUsable(const GprRect& r) {
    return !GprRaster::IsUnbounded(r) && r.x1 >= r.x0 && r.y1 >= r.y0;
}

int64_t GprRectPixels(const GprRect& r) {
    if (!GprRectIsUsable(r)) return 0;
    return (static_cast<int64_t>(r.x1) - r.x0) * (static_cast<int64_t>(r.y1) - r.y0);
}

int32_t GprPlanesOf(GOColorSpaceResource* space, GprChannelSet* channels) {
    return GprComponentCount(space) + (channels ? channels->GetSpotCount() : 0);
}

GprOwnedRaster GprChargedRaster(const std::shared_ptr<GprRasterBudget>& budget, const GprRect& rect,
                                int32_t planes) {
    // Counted in 64 bits: a raster of more pixels than its 32-bit indexes
    // reach is refused before anything is charged or allocated.
    const int64_t pixels = GprRectPixels(rect);
    if (pixels > std::numeric_limits<int32_t>::max()) throw GprSimpleException(kGprRasterTooLarge);
    const int64_t bytes = GprRasterBudget::RasterBytes(pixels, planes);
    if (budget) budget->Charge(bytes);
    GprRasterRelease release{budget, bytes};
    GprRaster* raster = nullptr;
    try {
        raster = new GprRaster();
    } catch (...) {
        if (budget) budget->Release(bytes);
        throw;
    }
    return GprOwnedRaster(raster, release);
}

}  // namespace

// ---------------------------------------------------------------------------
// Raster budget

int64_t GprRasterBudget::SetDefaultLimit(int64_t bytes) {
    const int64_t old = GprDefaultBudgetLimit();
    GprDefaultBudgetLimit() = bytes;
    return old;
}

int64_t GprRasterBudget::DefaultLimit() { return GprDefaultBudgetLimit(); }

void GprRasterBudget::Charge(int64_t bytes) {
    if (bytes < 0 || bytes > fLimit - fInUse) throw GprSimpleException(kGprRasterMemoryExceeded);
    fInUse += bytes;
    fPeak = std::max(fPeak, fInUse);
}

void GprRasterBudget::Release(int64_t bytes) { fInUse = std::max<int64_t>(0, fInUse - bytes); }

int64_t GprRasterBudget::RasterBytes(int64_t pixels, int32_t planes) {
    const int64_t perPixel = (static_cast<int64_t>(std::max(planes, 0)) + 2) * static_cast<int64_t>(sizeof(double));
    // A count no budget can hold saturates instead of wrapping.
    if (pixels > std::numeric_limits<int64_t>::max() / perPixel) return std::numeric_limits<int64_t>::max();
    return std::max<int64_t>(pixels, 0) * perPixel;
}

void GprRasterRelease::operator()(GprRaster* raster) const {
    delete raster;
    if (budget) budget->Release(bytes);
}

GprOwnedRaster GprMakeGroupRaster(const std::shared_ptr<GprRasterBudget>& budget, const GprRect& rect,
                                  const GprRasterContext& context) {
    GprOwnedRaster raster = GprChargedRaster(budget, rect, GprPlanesOf(context.colorSpace.Get(), context.channels.Get()));
    raster->InitGroup(rect, context);
    return raster;
}

GprOwnedRaster GprMakeTransparentRaster(const std::shared_ptr<GprRasterBudget>& budget, const GprRect& rect,
                                        GOColorSpaceResource* colorSpace, GprChannelSet* channels) {
    GprOwnedRaster raster = GprChargedRaster(budget, rect, GprPlanesOf(colorSpace, channels));
    raster->InitTransparent(rect, colorSpace, channels);
    return raster;
}

// ---------------------------------------------------------------------------
// Shared operations

int32_t GprBlendModeIndex(const GTable<GBuffer>& names) {
    // Built on first use and only read afterwards.
    static const std::map<std::string, int32_t> table = {
        {"Compatible", 0}, {"Normal", 0},      {"Multiply", 1},   {"Screen", 2},      {"Overlay", 3},
        {"Darken", 4},     {"Lighten", 5},     {"ColorDodge", 6}, {"ColorBurn", 7},   {"HardLight", 8},
        {"SoftLight", 9},  {"Difference", 10}, {"Exclusion", 11}, {"Hue", 12},        {"Saturation", 13},
        {"Color", 14},     {"Luminosity", 15}};
    for (int32_t i = 0; i < names.Count(); ++i) {
        const GBuffer& name = names[i];
        const auto found = table.find(std::string(reinterpret_cast<const char*>(name.Data()),
                                                  static_cast<size_t>(name.Length())));
        if (found != table.end()) return found->second;
    }
    return 0;
}

GMatrixBase<double> GprDeviceMatrixOfBox(double x, double y, uint32_t dpi) {
    const double s = static_cast<double>(dpi) / 72.0;
    return GMatrixBase<double>(s, 0, 0, -s, -x * s, y * s);
}

namespace {

// The mapped box's edges: x0, y0, x1, y1.
void GprMappedEdges(const GRectBase<double>& box, const GMatrixBase<double>& m, double edges[4]) {
    const double xs[4] = {box.left, box.right, box.left, box.right};
    const double ys[4] = {box.bottom, box.bottom, box.top, box.top};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Edges beyond the int range stop at its ends (whatever uses the box
    // intersects it with a raster's); an edge that is no number has no place.
    const double limit = static_cast<double>(std::numeric_limits<int32_t>::max() - 1);
    for (int i = 0; i < 4; ++i) {
        double x = m.a * xs[i] + m.c * ys[i] + m.e;
        double y = m.b * xs[i] + m.d * ys[i] + m.f;
        if (std::isnan(x) || std::isnan(y)) throw GprSimpleException(kGprRasterTooLarge);
        x = std::min(limit, std::max(-limit, x));
        y = std::min(limit, std::max(-limit, y));
        if (i == 0 || x < x0) x0 = x;
        if (i == 0 || x > x1) x1 = x;
        if (i == 0 || y < y0) y0 = y;
        if (i == 0 || y > y1) y1 = y;
    }
    edges[0] = x0;
    edges[1] = y0;
    edges[2] = x1;
    edges[3] = y1;
}

}  // namespace

GprRect GprDeviceBoxOf(const GRectBase<double>& box, const GMatrixBase<double>& m) {
    double e[4];
    GprMappedEdges(box, m, e);
    return GprRect{static_cast<int32_t>(e[0]), static_cast<int32_t>(e[1]), static_cast<int32_t>(e[2]),
                   static_cast<int32_t>(e[3])};
}

GprRect GprCoveringDeviceBoxOf(const GRectBase<double>& box, const GMatrixBase<double>& m) {
    double e[4];
    GprMappedEdges(box, m, e);
    return GprRect{static_cast<int32_t>(std::floor(e[0])), static_cast<int32_t>(std::floor(e[1])),
                   static_cast<int32_t>(std::ceil(e[2])), static_cast<int32_t>(std::ceil(e[3]))};
}

GprRect GprIntersectRects(const GprRect& a, const GprRect& b) {
    GprRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    if (r.x1 < r.x0 || r.y1 < r.y0) return GprRect{0, 0, 0, 0};
    return r;
}

namespace VOZOrivu {
Private::RessHandle SubtractRegions(const Private::RessHandle& a, const Private::RessHandle& b, bool flag) {
    if (!a) return Private::RessHandle();
    if (!b) return a;
    return a->Subtract(*b, flag);
}
}  // namespace VOZOrivu

// ---------------------------------------------------------------------------
// The blender

GprObjectBlender::GprObjectBlender(const GMatrixBase<double>& deviceMatrix, const GprRect& area,
                                   const GprRasterContext& context)
    : fArea(area),
      fDeviceMatrix(deviceMatrix),
      fContext(context),
      fFunctions(std::make_shared<VOZOrivu::FunctionFactory>()),
      fBudget(std::make_shared<GprRasterBudget>(GprRasterBudget::DefaultLimit())),
      fSubstitutes(std::make_shared<GprSubstituteFonts>()) {
    // The walk enters page content, marked-content sequences and retouch
    // layers by itself; forms, cells and groups only where painting says so.
    fStrategy.AddTypes(GOTypeSet(GOPageContent::kKind));
    fStrategy.AddTypes(GOTypeSet(GOMarkedContainerContent::kKind));
    fStrategy.AddTypes(GOTypeSet(GOColorRetouchLayer::kKind));
}

GprObjectBlender::~GprObjectBlender() {
    // The clip manager goes before the raster it was made for.
    fClipManager.reset();
    fOwnedRaster.reset();
}

GprBlendResult GprObjectBlender::TakeResult() {
    GprBlendResult result;
    result.raster = fRaster;
    result.owned = std::move(fOwnedRaster);
    return result;
}

GMatrixBase<double> GprObjectBlender::ContentToDevice() const {
    GMatrixBase<double> m;
    GOContext::GetCurrentMatrix(m, 0, false);
    m.Concat(fDeviceMatrix);
    return m;
}

bool GprObjectBlender::Paints(const GOElement& element) const {
    if (!fRaster || !fClipManager) return false;
    return fRenderAll || element.IsSelected();
}

void GprObjectBlender::StartRaster(const GprRect& area) {
    fClipManager.reset();
    fOwnedRaster.reset();
    fRaster = nullptr;
    fOwnedRaster = GprMakeGroupRaster(fBudget, area, fContext);
    fRaster = fOwnedRaster.get();
    fClipManager.reset(new GprClipManager(fDeviceMatrix, fRaster->GetRect()));
}

void GprObjectBlender::DropClipManager() { fClipManager.reset(); }

void GprObjectBlender::BeginPageContent(GOPageContent*) { StartRaster(fArea); }

void GprObjectBlender::EndPageContent(GOPageContent*) { DropClipManager(); }

namespace {

GOForm* GprTopForm() {
    const GTable<GOForm*>& forms = GOContext::FormStack();
    return forms.Count() > 0 ? forms[forms.Count() - 1] : nullptr;
}

}  // namespace

void GprObjectBlender::BeginFormContent(GOFormContent*) {
    GOForm* form = GprTopForm();
    if (!form || !form->IsTransparencyGroup()) return;
    GRectBase<double> box;
    form->GetBBox(box);
    fArea = GprIntersectRects(fArea, GprCoveringDeviceBoxOf(box, ContentToDevice()));
    if (fContext.backdrop) fArea = GprIntersectRects(fArea, fContext.backdrop->GetRect());
    StartRaster(fArea);
}

void GprObjectBlender::EndFormContent(GOFormContent*) {
    GOForm* form = GprTopForm();
    if (form && form->IsTransparencyGroup()) DropClipManager();
}

void GprObjectBlender::BeginTilingPatternContent(GOTilingPatternContent* content) {
    auto* pattern = content ? dynamic_cast<GOTilingColorSpace*>(content->GetOwner()) : nullptr;
    if (!pattern) return;
    GRectBase<double> box;
    pattern->GetBBox(box);
    fArea = GprCoveringDeviceBoxOf(box, ContentToDevice());
    if (fContext.backdrop) fArea = GprIntersectRects(fArea, fContext.backdrop->GetRect());
    StartRaster(fArea);
}

void GprObjectBlender::EndTilingPatternContent(GOTilingPatternContent*) { DropClipManager(); }

GprBlendResult GprObjectBlender::RenderGroup(GOContent* content, bool renderAll, const GprRasterContext& context,
                                             const GprForcedColor* forced, const GprRect* area) {
    GprObjectBlender sub(fDeviceMatrix, area ? *area : fArea, context);
    sub.fFunctions = fFunctions;
    sub.fBudget = fBudget;
    sub.fSubstitutes = fSubstitutes;
    if (forced) sub.fForced.reset(new GprForcedColor(*forced));
    sub.fRenderAll = renderAll;
    if (area) sub.StartRaster(*area);
    if (content) content->Accept(sub);
    return sub.TakeResult();
}

namespace {

// A pushed clip popped when the form ends, also on an exception.
class GprClipPush {
public:
    GprClipPush(GprClipManager& manager, const RessHandle& region) : fManager(manager) { fManager.PushClip(region); }
    ~GprClipPush() { fManager.PopClip(); }
    GprClipPush(const GprClipPush&) = delete;
    GprClipPush& operator=(const GprClipPush&) = delete;

private:
    GprClipManager& fManager;
};

}  // namespace

void GprObjectBlender::BeginForm(GOForm* form) {
    if (!form || !fRaster || !fClipManager || !form->GetResource()) return;
    // A form that paints itself is not entered again; nesting and the walk's
    // budget are bounded with every other entered content.
    GOContentEntryGuard entry(form->GetResource()->GetObject());
    if (!entry.Entered()) return;
    GOContent* content = form->GetContent();
    if (!content) return;
    RessHandle region;
    {
        GMatrixBase<double> m;
        {
            GOContextScope scope(content);
            m = ContentToDevice();
        }
        GRectBase<double> box;
        form->GetBBox(box);
        region = GprBoxRegion(box, m, fRaster->GetRect());
    }
    region = VOZOrivu::IntersectRegions(region, fClipManager->GetClipRegion(form->GetClip()));
    if (!region) return;
    GprClipPush push(*fClipManager, region);
    if (!form->IsTransparencyGroup()) {
        const InheritedSoftMask softMask(*this, *form);
        content->Accept(*this);
        return;
    }
    const bool isolated = form->IsIsolated();
    GprRasterContext group;
    if (!isolated) group.backdrop = fContext.knockout ? fContext.backdrop : fRaster;
    GOColorSpaceResource* space = isolated ? form->GetGroupColorSpace() : nullptr;
    group.colorSpace = space ? GSharedObject<GOColorSpaceResource>(space) : fContext.colorSpace;
    group.knockout = form->IsKnockout() ? 1 : 0;
    group.channels = fContext.channels;
    // The group paints what this blender paints: with render-all (a pattern
    // cell, a page rendered whole) every element of the group as well.
    GprBlendResult result = RenderGroup(content, fRenderAll, group, fForced.get());
    if (!result.raster) return;
    GTable<GBuffer> modes;
    form->GetBlendModes(modes);
    const GprSoftMaskResult softMask = MakeElementSoftMask(*form);
    const GprPaintParameters params = softMask.Applied(GprElementPaintParameters(*form, form->GetFillAlpha()));
    GprCompositeRasterInRegion(region, *result.raster, GprSourceObjectContext(form, 1), params,
                               GprBlendModeIndex(modes), nullptr, *fRaster, fBudget);
}


// ---------------------------------------------------------------------------
// Annotations

bool GprObjectBlender::Prints(const GOAnnotation& annotation) {
    constexpr int32_t kPrintFlag = 4;
    const int32_t flags = annotation.GetAnnotFlags();
    return (flags & kPrintFlag) != 0 && (flags & GOAnnotation::kHiddenFlag) == 0;
}

namespace {

// The normal appearance an annotation shows: the stream under /N, or the
// one of /N's states that /AS names; none without.
GOAnnotationAppearance* GprNormalAppearance(GOAnnotation& annotation) {
    GBuffer state;
    GTable<GBuffer> states;
    annotation.GetAppearanceStateNames(states, 'N');
    if (states.Count() > 0 && !annotation.GetAppearanceState(state)) return nullptr;
    const GTable<GOAnnotationAppearance*>& appearances = annotation.GetAppearances();
    for (int32_t i = 0; i < appearances.Count(); ++i) {
        GOAnnotationAppearance* appearance = appearances[i];
        if (appearance && appearance->GetKind() == 'N' && appearance->GetState() == state) return appearance;
    }
    return nullptr;
}

// The render-all setting of a blender put back when a scope ends, also on
// an exception.
class GprRenderAllScope {
public:
    GprRenderAllScope(GprObjectBlender& blender, bool all) : fBlender(blender), fOuter(blender.GetRenderAll()) {
        fBlender.SetRenderAll(all);
    }
    ~GprRenderAllScope() { fBlender.SetRenderAll(fOuter); }
    GprRenderAllScope(const GprRenderAllScope&) = delete;
    GprRenderAllScope& operator=(const GprRenderAllScope&) = delete;

private:
    GprObjectBlender& fBlender;
    bool fOuter;
};

// The transparency group of an annotation's appearance stream, if it has
// one. The annotation's own constant opacity (/CA) is left aside, as the
// reference renderers leave it: the appearances that applications write
// carry that opacity inside already, and would print twice as light.
struct GprAnnotationTransparency {
    bool group = false;
    bool isolated = false;
    bool knockout = false;
};

GprAnnotationTransparency GprTransparencyOf(const GAStream& appearance) {
    GprAnnotationTransparency out;
    const auto flag = [](const GADict& dict, const char* key) {
        GAObject value;
        dict.Get(value, GName(key));
        if (value.GetType() != kGABool) return false;
        GABool b;
        dict.GetBool(b, GName(key));
        return b.GetValue();
    };
    try {
        GADict stream;
        appearance.GetDict(stream);
        GAObject group;
        stream.Get(group, GName("Group"));
        if (group.GetType() == kGADict) {
            GADict groupDict;
            stream.GetDict(groupDict, GName("Group"));
            GAObject kind;
            groupDict.Get(kind, GName("S"));
            if (kind.GetType() == kGAName) {
                GAName name;
                groupDict.GetName(name, GName("S"));
                out.group = name.Equals("Transparency");
            }
            out.isolated = out.group && flag(groupDict, "I");
            out.knockout = out.group && flag(groupDict, "K");
        }
    } catch (const GAException&) {
        // A damaged entry leaves the appearance painted as a plain form.
    }
    return out;
}

}  // namespace

// A printing annotation's normal appearance is painted as the form it is,
// placed at the annotation's Rect as its content's walk places it and
// clipped to its BBox, over the page's content; all of it, as the
// annotation is selected as a whole.
void GprObjectBlender::VisitAnnotation(GOAnnotation* annotation) {
    if (!fPaintsAnnotations || !annotation || !(fRenderAll || annotation->IsSelected()) || !Prints(*annotation))
        return;
    // The page's walk has loaded the appearances before this visit. One
    // without a normal appearance prints the one viewers make for it.
    GOAnnotationAppearance* appearance = GprNormalAppearance(*annotation);
    std::unique_ptr<GprMadeAppearance> made;
    if (!appearance && !annotation->GetDict().Has(GName("AP"))) {
        made = GprMadeAppearance::Make(*annotation);
        if (made) appearance = made->Get();
    }
    if (!appearance || !appearance->GetStream().IsValid()) return;
    GOContentEntryGuard entry(appearance->GetStream());
    if (!entry.Entered()) return;
    GOContent* content = appearance->GetContent();
    if (!content) return;
    // After the page's content the page raster stays and its clips are gone.
    if (!fRaster) StartRaster(fArea);
    if (!fClipManager) fClipManager.reset(new GprClipManager(fDeviceMatrix, fRaster->GetRect()));
    // Placed where the walk of its content places it.
    GMatrixBase<double> m;
    {
        GOContextScope scope(content);
        m = ContentToDevice();
    }
    GRectBase<double> box;
    appearance->GetBBox(box);
    RessHandle region = GprBoxRegion(box, m, fRaster->GetRect());
    if (!region) return;
    GprClipPush push(*fClipManager, region);
    const GprAnnotationTransparency transparency = GprTransparencyOf(appearance->GetStream());
    if (!transparency.group) {
        const GprRenderAllScope all(*this, true);
        content->Accept(*this);
        return;
    }
    // An appearance that is a transparency group is painted as one: its
    // elements blend (and knock each other out) among themselves first.
    GprRasterContext group;
    if (!transparency.isolated) group.backdrop = fContext.knockout ? fContext.backdrop : fRaster;
    group.colorSpace = fContext.colorSpace;
    group.knockout = transparency.knockout ? 1 : 0;
    group.channels = fContext.channels;
    const GprRect area = GprIntersectRects(fRaster->GetRect(), GprCoveringDeviceBoxOf(box, m));
    GprBlendResult result = RenderGroup(content, true, group, fForced.get(), &area);
    if (!result.raster) return;
    GprCompositeRasterInRegion(region, *result.raster, GprSourceObjectContext(annotation, 1), GprPaintParameters(),
                               GprBlendModeIndex(GTable<GBuffer>()), nullptr, *fRaster, fBudget);
}

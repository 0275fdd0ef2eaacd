/*
 * Turns a document's object tree into the tree of infos that gets painted. ObjectCollectorImpl
 * drops what is hidden or outside its rectangle and appends fills, strokes and groups to fRoot in
 * document order, each with the clip on top of the clip stack. A group that needs compositing is
 * collected by a nested collector, whose root becomes the group's children; other groups are
 * flattened into the current level. FillBatch joins neighbouring fills of equal look into one info
 * and has to be flushed before anything else is appended or the clip changes. The visitors at the
 * end feed objects in, and MakeClipGroup gathers the outlines of a clipping group.
 */
#include "ObjectCollector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Document.h"
#include "ErrorAggregator.h"
#include "PatternPaint.h"
#include "SoftMaskGetter.h"
#include "Uni16Conversions.h"

namespace KvelSc {

namespace {

constexpr uint32_t kFillCompound = 0x4000000;
constexpr uint32_t kStrokeCompound = 0x200000;

bool IsHiddenObject(KvelDoc::ContentObject& object) {
    auto* selectable = dynamic_cast<KvelDoc::Selectable*>(&object);
    return selectable != nullptr && selectable->IsHidden();
}

bool IsClippingObject(KvelDoc::ContentObject& object) {
    auto* clippable = dynamic_cast<KvelDoc::Clippable*>(&object);
    return clippable != nullptr && clippable->IsClippingPath();
}

// Plain, Normal, opaque and not isolated: painting it needs no group.
bool IsPlain(const KvelBlend::Transparency& t) {
    // Neither the stroke opacity nor the knockout flag is looked at; the callers compare knockout
    // with that of their own level.
    return t.GetKind() == KvelBlend::Transparency::Plain && t.GetBlendMode() == KvelBlend::Normal &&
           t.GetFillOpacity() > 0.99999f && !t.IsIsolated();
}

std::shared_ptr<KvelBlend::Transparency> TransparencyOf(KvelDoc::ContentObject& object) {
    auto* blendable = dynamic_cast<KvelDoc::Blendable*>(&object);
    if (blendable != nullptr && blendable->HasTransparency()) return blendable->GetTransparency();
    return DefaultTransparency();
}

bool SameTransparency(const std::shared_ptr<KvelBlend::Transparency>& a,
                      const std::shared_ptr<KvelBlend::Transparency>& b) {
    // Objects without transparency share the one default value, so this pointer test settles the
    // common case, and two nulls count as equal.
    if (a == b) return true;
    if (!a || !b) return false;
    return *a == *b;
}

bool IsPattern(const std::shared_ptr<const KvelPaint::Paint>& paint) {
    return KvelPaint::GetType(paint) == KvelPaint::Paint::Pattern;
}

// The overprint flag of the paint's colours.
bool HasSparseColour(const std::shared_ptr<const KvelPaint::Paint>& paint) {
    return paint && paint->GetColorSpace().IsSparse();
}

std::vector<KvelObj::Compound*> CompoundsOf(KvelDoc::ContentObject& object, double flatness) {
    // The pointers are borrowed from the object, so the list must not outlive its compounds.
    std::vector<KvelObj::Compound*> out;
    for (auto at = object.CompoundsBegin(12, flatness), end = object.CompoundsEnd(12, flatness); at != end; ++at)
        out.push_back(*at);
    return out;
}

// A copy keeping the value's class, and with it its mask.
std::shared_ptr<KvelBlend::Transparency> CopyOf(const KvelBlend::Transparency& t) {
    if (auto* soft = dynamic_cast<const KvelBlend::SoftMask*>(&t)) return std::make_shared<KvelBlend::SoftMask>(*soft);
    if (auto* stencil = dynamic_cast<const KvelBlend::StencilMask*>(&t))
        return std::make_shared<KvelBlend::StencilMask>(*stencil);
    return std::make_shared<KvelBlend::Transparency>(t);
}

// Rounds outward in spite of the name, so no partly covered sample is lost: 10.2 to 20.1 becomes
// 10 to 21. The clamp to 2.0e9 keeps the conversion inside the range of int32_t, where a larger
// double would be undefined.
DeviceRectangle Truncated(const ObjectInfo::Box& box) {
    auto clamp = [](double v) {
        return static_cast<int32_t>(std::max(-2.0e9, std::min(2.0e9, v)));
    };
    return {clamp(std::floor(box.x0)), clamp(std::floor(box.y0)), clamp(std::ceil(box.x1)), clamp(std::ceil(box.y1))};
}

// Written as a negation so that a box with a NaN edge counts as empty.
bool IsEmptyBox(const ObjectInfo::Box& box) { return !(box.x1 > box.x0 && box.y1 > box.y0); }

}  // namespace

// One instance is shared by all callers, so it must not be modified; CollectFillAndStroke sets
// flags on a copy for that reason.
const std::shared_ptr<KvelBlend::Transparency>& DefaultTransparency() {
    static const std::shared_ptr<KvelBlend::Transparency> value =
        std::make_shared<KvelBlend::Transparency>(KvelBlend::Normal, 1.0f, 1.0f, false, false, false);
    return value;
}

const KvelSys::Core::uni16string& TrapPropertyKey() {
    static const KvelSys::Core::uni16string key = ::AnsiStringToUni16("ThisIsATrapAllright");
    return key;
}

bool IsTrapObject(const KvelDoc::ContentObject& object) {
    // An object without the property is no trap, just like one that holds false.
    const bool* value = object.Find<bool>(TrapPropertyKey());
    return value != nullptr && *value;
}

DocumentRectangle DocumentRectangle::Intersect(const DocumentRectangle& o) const {
    const int64_t x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int64_t x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    // Rectangles that merely touch do not intersect: 0 to 10 and 10 to 20 give x0 = x1 = 10, hence
    // an empty result.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

DocumentRectangle DocumentRectangle::Unite(const DocumentRectangle& o) const {
    // An empty side is left out, since its position would otherwise stretch the union. Two filled
    // sides give the bounding box, gap included: 0 to 10 and 20 to 30 become 0 to 30.
    if (IsEmpty()) return o;
    if (o.IsEmpty()) return *this;
    const int64_t x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int64_t x1 = std::max(x + width, o.x + o.width), y1 = std::max(y + height, o.y + o.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

DocumentRectangle ToDocumentRectangle(const KvelObj::Rectangle& r) {
    return {r.x.value, r.y.value, r.width.value, r.height.value};
}

// ---------------------------------------------------------------------------

ObjectCollectorImpl::ObjectCollectorImpl(const ConverterGeometry& geometry, const std::shared_ptr<Clip>& parentClip,
                                         const DeviceRectangle& samples, bool isolated, bool knockout)
    : fGeometry(geometry), fRoot(std::make_shared<ObjectInfoContainer>()) {
    // One sample of margin, kept on the grid, then outward to whole units.
    const double x0 = std::max(0.0, static_cast<double>(samples.x0) - 1.0);
    const double y0 = std::max(0.0, static_cast<double>(samples.y0) - 1.0);
    const double x1 = std::min(geometry.sw, static_cast<double>(samples.x1) + 1.0);
    const double y1 = std::min(geometry.sh, static_cast<double>(samples.y1) + 1.0);
    const double left = std::floor(x0 / geometry.xScale + geometry.left);
    const double right = std::ceil(x1 / geometry.xScale + geometry.left);
    // Device y grows downwards and document y upwards, so the upper sample edge y0 gives the top.
    // With bottom 0, dh 1000, yScale 2 and samples 10 to 20, the margin makes 9 and 21, which map
    // to 995.5 and 989.5 and round outward to 996 and 989, a height of 7.
    const double top = std::ceil(geometry.bottom + geometry.dh - y0 / geometry.yScale);
    const double bottom = std::floor(geometry.bottom + geometry.dh - y1 / geometry.yScale);
    fRectangle = {static_cast<int64_t>(left), static_cast<int64_t>(bottom), static_cast<int64_t>(right - left),
                  static_cast<int64_t>(top - bottom)};
    fRoot->isolated = isolated ? 1 : 0;
    fRoot->knockout = knockout ? 1 : 0;
    // The collector gets a clip of its own below the parent's, so paths added at this level do not
    // reach the parent's clip.
    fClipStack.push_back(std::make_shared<Clip>(parentClip));
}

// Used for nested groups: the rectangle is already in document units and is taken as it is,
// without the margin the other constructor adds.
ObjectCollectorImpl::ObjectCollectorImpl(const ConverterGeometry& geometry, const std::shared_ptr<Clip>& parentClip,
                                         const DocumentRectangle& rectangle, bool isolated, bool knockout,
                                         int32_t depth)
    : fGeometry(geometry), fRectangle(rectangle), fRoot(std::make_shared<ObjectInfoContainer>()), fDepth(depth) {
    fRoot->isolated = isolated ? 1 : 0;
    fRoot->knockout = knockout ? 1 : 0;
    fClipStack.push_back(std::make_shared<Clip>(parentClip));
}

ObjectCollectorImpl::~ObjectCollectorImpl() = default;

// The new clip is a child of the current one, so outer clips stay in force while paths added from
// here on go away again with PopClip.
void ObjectCollectorImpl::PushClip() { fClipStack.push_back(std::make_shared<Clip>(fClipStack.back())); }

void ObjectCollectorImpl::PopClip() {
    // The bottom entry belongs to the collector and stays, so CurrentClip has an entry even after
    // one pop too many.
    if (fClipStack.size() > 1) fClipStack.pop_back();
}

ObjectInfo::Box ObjectCollectorImpl::ToSampleBox(const DocumentRectangle& r) const {
    // The y axis flips here, so the document's upper edge, y + height, becomes the box's y0.
    // Nothing is rounded; Truncated does that where whole samples are needed.
    return {fGeometry.DeviceX(static_cast<double>(r.x)), fGeometry.DeviceY(static_cast<double>(r.y + r.height)),
            fGeometry.DeviceX(static_cast<double>(r.x + r.width)), fGeometry.DeviceY(static_cast<double>(r.y))};
}

DocumentRectangle ObjectCollectorImpl::Bounds(KvelDoc::ContentObject& object, int32_t kinds) const {
    return ToDocumentRectangle(object.GetBoundingBox(kinds, fGeometry.flatness));
}

void ObjectCollectorImpl::Collect(KvelDoc::ContentObject& object) {
    if (IsHiddenObject(object)) return;
    const bool clipping = IsClippingObject(object);
    // A clipping path skips the overlap test: one that lies wholly outside the rectangle still has
    // to clip its neighbours away, and dropping it would leave them visible.
    if (!clipping && !Bounds(object, 16).Overlaps(fRectangle)) return;
    if (auto* fillable = dynamic_cast<KvelDoc::Fillable*>(&object)) {
        if (clipping) {
            CollectClipPath(object);
            return;
        }
        const DocumentRectangle painted = Bounds(object, 12).Intersect(fRectangle);
        if (painted.IsEmpty()) return;
        const ObjectInfo::Box box = ToSampleBox(painted);
        if (!IsEmptyBox(box)) CollectPaints(*fillable, box);
    } else if (auto* group = dynamic_cast<KvelDoc::Group*>(&object)) {
        if (clipping)
            CurrentClip()->AddMember(MakeClipGroup(fGeometry, *group));
        else
            CollectGroup(*group, group->GetTransparency(), nullptr);
    }
}

void ObjectCollectorImpl::CollectClipPath(KvelDoc::ContentObject& object) {
    if (dynamic_cast<KvelDoc::Group*>(&object) != nullptr) {
        // A clipping group clips by the union of its paths.
        CurrentClip()->AddMember(MakeClipGroup(fGeometry, object));
        return;
    }
    auto* fillable = dynamic_cast<KvelDoc::Fillable*>(&object);
    // The object's own rule applies to fill outlines; stroke outlines below take rule 1 whatever
    // the object says.
    const int32_t rule = fillable != nullptr ? fillable->GetFillRule() : 1;
    for (KvelObj::Compound* compound : CompoundsOf(object, fGeometry.flatness)) {
        if ((compound->flags & kFillCompound) != 0)
            CurrentClip()->AddMember(std::make_shared<ClipObject>(fGeometry, *compound, rule));
        else if ((compound->flags & kStrokeCompound) != 0)
            CurrentClip()->AddMember(std::make_shared<ClipObject>(fGeometry, *compound, 1));
    }
}

// Walks the compounds in order and pairs a fill with the stroke that directly follows it. The
// sequence fill, stroke, fill gives one pair and one single fill; stroke, fill gives two singles.
// A compound whose paint is missing or switched off is still consumed, so its partner is then
// painted alone.
void ObjectCollectorImpl::CollectPaints(KvelDoc::Fillable& object, const ObjectInfo::Box& box) {
    const bool filled = object.IsFilled();
    auto* strokable = dynamic_cast<KvelDoc::Strokable*>(&object);
    const bool stroked = strokable != nullptr && strokable->IsStroked();
    const bool trap = IsTrapObject(object);
    const std::shared_ptr<KvelBlend::Transparency> transparency = TransparencyOf(object);
    const std::vector<KvelObj::Compound*> compounds = CompoundsOf(object, fGeometry.flatness);
    for (size_t i = 0; i < compounds.size();) {
        const size_t start = i;
        KvelObj::Compound* fill = nullptr;
        KvelObj::Compound* stroke = nullptr;
        if ((compounds[i]->flags & kFillCompound) != 0) {
            if (filled && compounds[i]->GetPaint()) fill = compounds[i];
            ++i;
        }
        if (i < compounds.size() && (compounds[i]->flags & kStrokeCompound) != 0) {
            if (stroked && compounds[i]->GetPaint()) stroke = compounds[i];
            ++i;
        }
        // A compound with neither flag moved i nowhere; without this step the loop would not end.
        if (i == start) ++i;
        if (fill != nullptr && stroke != nullptr)
            CollectFillAndStroke(object, box, *fill, *stroke, object.GetFillRule(), trap);
        else if (fill != nullptr)
            CollectPaint(object, transparency, box, *fill, false, object.GetFillRule(), trap);
        else if (stroke != nullptr)
            CollectPaint(object, transparency, box, *stroke, true, 1, trap);
    }
}

void ObjectCollectorImpl::AppendFill(KvelDoc::ContentObject& object, const ObjectInfo::Box& box,
                                     const std::shared_ptr<KvelBlend::Transparency>& transparency,
                                     bool usesSecondOpacity, int32_t fillRule,
                                     const std::shared_ptr<const KvelPaint::Paint>& paint, bool isTrap,
                                     const std::vector<const KvelObj::Compound*>& outlines) {
    KvelSys::Core::ErrorHandler handler;
    KvelDoc::Content* content = object.GetContent();
    if (content != nullptr && content->GetDocument() != nullptr) {
        KvelDoc::Document* document = content->GetDocument();
        // The handler keeps a bare document pointer, so the document must outlive the info that
        // holds it. The error is cloned because the list needs an owned object and only a
        // reference comes in. Without a document the handler stays empty.
        handler = [document](const KvelSys::Core::Error& error) {
            const KvelSys::Core::ErrorLogger::ErrorList list{KvelSys::Core::ErrorPtr(error.Clone())};
            document->GetErrorAggregator().LogErrors(list.begin(), list.end());
        };
    }
    // A refused mask drops the object altogether instead of painting it unmasked.
    if (IsMaskRefused(transparency.get(), fDepth)) return;
    const std::shared_ptr<Collector> mask = CreateMaskCollector(fGeometry, Truncated(box), transparency, fDepth);
    // The document's own output space is not known to the model yet: every
    // object paints in the default context.
    fRoot->children.push_back(std::make_shared<FillableObjectInfo>(&object, CurrentClip(), box, transparency, mask,
                                                                   usesSecondOpacity, fillRule, paint, PaintContext(),
                                                                   handler, isTrap, outlines));
}

void ObjectCollectorImpl::CollectPaint(KvelDoc::Fillable& object,
                                       const std::shared_ptr<KvelBlend::Transparency>& transparency,
                                       const ObjectInfo::Box& box, KvelObj::Compound& compound,
                                       bool usesSecondOpacity, int32_t fillRule, bool isTrap) {
    const std::shared_ptr<const KvelPaint::Paint>& paint = compound.GetPaint();
    if (IsPattern(paint)) {
        const auto& pattern = static_cast<const KvelPaint::PatternPaint&>(*paint);
        // A pattern is not painted as a fill: its tiles are collected as a group, and the
        // compound's outline becomes that group's coverage. Without tiles nothing is painted.
        KvelDoc::Blendable* tiles = pattern.GetTiles(object.GetBoundingBox(12, fGeometry.flatness));
        if (tiles != nullptr) CollectGroup(*tiles, transparency, &compound, fillRule, usesSecondOpacity);
        return;
    }
    AppendFill(object, box, transparency, usesSecondOpacity, fillRule, paint, isTrap, {&compound});
}

// Decides how a fill and its stroke combine. Normally they form a knockout group, in which each
// keeps its own opacity and the stroke replaces the fill below it. If either colour is sparse and
// the opacities agree, say both 0.5, the two are painted opaque into a group without knockout, and
// the 0.5 is applied once to the result.
void ObjectCollectorImpl::CollectFillAndStroke(KvelDoc::Fillable& object, const ObjectInfo::Box& box,
                                               KvelObj::Compound& fill, KvelObj::Compound& stroke, int32_t fillRule,
                                               bool isTrap) {
    const std::shared_ptr<KvelBlend::Transparency> transparency = TransparencyOf(object);
    bool knockout = true;
    if ((HasSparseColour(fill.GetPaint()) || HasSparseColour(stroke.GetPaint())) &&
        std::fabs(transparency->GetFillOpacity() - transparency->GetStrokeOpacity()) < 0.00001f)
        knockout = false;
    // Past the nesting limit the two paint straight into this level.
    if ((knockout == (fRoot->knockout != 0) && IsPlain(*transparency)) || fDepth >= kMaxGroupDepth) {
        // A plain object whose level already has the wanted knockout setting gets the same result
        // without a group of its own.
        CollectPaint(object, transparency, box, fill, false, fillRule, isTrap);
        CollectPaint(object, transparency, box, stroke, true, 1, isTrap);
        return;
    }
    ObjectCollectorImpl nested(fGeometry, CurrentClip(), Truncated(box), false, knockout);
    // This constructor takes no depth, so it is set by hand, and it must be set before painting
    // because the nesting limit and the masks depend on it.
    nested.fDepth = fDepth + 1;
    std::shared_ptr<KvelBlend::Transparency> groupTransparency;
    if (knockout) {
        // The two paints carry the object's transparency themselves, so the group around them is
        // Normal at full opacity.
        nested.CollectPaint(object, transparency, box, fill, false, fillRule, isTrap);
        nested.CollectPaint(object, transparency, box, stroke, true, 1, isTrap);
        groupTransparency = std::make_shared<KvelBlend::Transparency>(KvelBlend::Normal, 1.0f, 1.0f, false, true, false);
    } else {
        nested.CollectPaint(object, DefaultTransparency(), box, fill, false, fillRule, isTrap);
        nested.CollectPaint(object, DefaultTransparency(), box, stroke, true, 1, isTrap);
        // The object's transparency moves from the paints to the group. It is copied first, since
        // the original is shared with the object and the flags change below.
        groupTransparency = CopyOf(*transparency);
        groupTransparency->SetIsolated(false);
        groupTransparency->SetKnockout(false);
    }
    // The group spans the collection of its two paints, the object's box:
    // outside it the group paints nothing, and a group per object spanning
    // the whole page would be active on every line.
    AppendGroup(object, nested.ToSampleBox(nested.fRectangle), groupTransparency, nested.fRoot, nullptr, 1, false);
}

void ObjectCollectorImpl::AppendGroup(KvelDoc::ContentObject& object, const ObjectInfo::Box& box,
                                      const std::shared_ptr<KvelBlend::Transparency>& transparency,
                                      const std::shared_ptr<ObjectInfoContainer>& children,
                                      const KvelObj::Compound* coverage, int32_t coverageRule,
                                      bool usesSecondOpacity) {
    // A group that collected nothing is left out, and so is one whose mask is refused, children
    // included.
    if (children->children.empty() || IsMaskRefused(transparency.get(), fDepth)) return;
    const std::shared_ptr<Collector> mask = CreateMaskCollector(fGeometry, Truncated(box), transparency, fDepth);
    fRoot->children.push_back(std::make_shared<GroupObjectInfo>(&object, CurrentClip(), box, transparency, mask,
                                                                usesSecondOpacity, coverageRule, children, coverage));
}

// Tells whether a group's children can be painted straight into this level. At the nesting limit
// that holds for every group, whatever its transparency, which bounds the recursion. A plain group
// with a different knockout setting keeps its own level, because its children would combine
// differently in this one.
bool ObjectCollectorImpl::Flattens(KvelDoc::ContentObject& group) const {
    if (fDepth >= kMaxGroupDepth) return true;
    auto* blendable = dynamic_cast<KvelDoc::Blendable*>(&group);
    if (blendable == nullptr || !blendable->HasTransparency()) return true;
    const KvelBlend::Transparency& t = *blendable->GetTransparency();
    return IsPlain(t) && t.IsKnockout() == (fRoot->knockout != 0);
}

void ObjectCollectorImpl::CollectGroup(KvelDoc::ContentObject& group,
                                       const std::shared_ptr<KvelBlend::Transparency>& transparency,
                                       const KvelObj::Compound* coverage, int32_t coverageRule,
                                       bool usesSecondOpacity) {
    if (coverage == nullptr) {
        // The same test as in Flattens, but on the transparency passed in, which may be null and
        // then flattens too.
        if (fDepth >= kMaxGroupDepth || !transparency ||
            (IsPlain(*transparency) && transparency->IsKnockout() == (fRoot->knockout != 0))) {
            CollectFlattened(group, nullptr, 1);
            return;
        }
    } else if (fDepth >= kMaxGroupDepth) {
        // The tiles seen through the outline as a clip of this level.
        CollectFlattened(group, coverage, coverageRule);
        return;
    }
    // A group with coverage is kept even when it is plain, because the outline has to be applied
    // to the finished tiles.
    const std::shared_ptr<KvelBlend::Transparency> t =
        transparency ? transparency : std::make_shared<KvelBlend::Transparency>();
    const DocumentRectangle rectangle = Bounds(group, 16).Intersect(fRectangle);
    if (rectangle.IsEmpty()) return;
    // The nested collector starts from the current clip, so clips around the group also hold for
    // its children, and its depth is one higher, which ends the nesting at kMaxGroupDepth.
    ObjectCollectorImpl nested(fGeometry, CurrentClip(), rectangle, t->IsIsolated(), t->IsKnockout(), fDepth + 1);
    for (auto at = group.ChildrenBegin(), end = group.ChildrenEnd(); at != end; ++at) nested.Collect(**at);
    AppendGroup(group, ToSampleBox(fRectangle), t, nested.fRoot, coverage, coverageRule, usesSecondOpacity);
}

void ObjectCollectorImpl::CollectFlattened(KvelDoc::ContentObject& group, const KvelObj::Compound* coverage,
                                           int32_t coverageRule) {
    // Plain groups inside plain groups are walked in this one loop, so
    // nesting costs no stack.
    struct Level {
        KvelDoc::ObjectIterator at, end;
    };
    PushClip();
    if (coverage != nullptr) CurrentClip()->AddMember(std::make_shared<ClipObject>(fGeometry, *coverage, coverageRule));
    // One batch serves all levels of the walk, so fills from a flattened group obey the same flush
    // rules as those around it.
    FillBatch batch(*this);
    std::vector<Level> levels;
    levels.push_back({group.ChildrenBegin(), group.ChildrenEnd()});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.at == level.end) {
            // The flush has to come before the pop: AppendFill reads the current clip, and the
            // waiting fills belong to the level that ends here.
            batch.Flush();
            levels.pop_back();
            PopClip();
            continue;
        }
        KvelDoc::ContentObject& child = **level.at;
        // Advance before the child is handled: pushing a level further down may reallocate the
        // vector and leave the level reference dangling.
        ++level.at;
        if (IsHiddenObject(child)) continue;
        const bool clipping = IsClippingObject(child);
        if (!clipping && !Bounds(child, 16).Overlaps(fRectangle)) continue;
        if (clipping) {
            if (dynamic_cast<KvelDoc::Blendable*>(&child) != nullptr) CollectClipPath(child);
            continue;
        }
        auto* fillable = dynamic_cast<KvelDoc::Fillable*>(&child);
        // Add returns false without taking the object, which is then collected below on its own.
        if (fillable != nullptr && batch.Add(*fillable)) continue;
        // Waiting fills must be appended before this child, or they would be painted above it;
        // they also need the clip as it is before PushClip.
        batch.Flush();
        auto* inner = dynamic_cast<KvelDoc::Group*>(&child);
        if (inner != nullptr && Flattens(*inner)) {
            PushClip();
            levels.push_back({inner->ChildrenBegin(), inner->ChildrenEnd()});
            continue;
        }
        Collect(child);
    }
}

// Collects a single object without its transparency: fills and strokes get the default one, and a
// fill with a stroke forms no group. A pattern paint is handed on as it is, not expanded into
// tiles.
void ObjectCollectorImpl::CollectFlat(KvelDoc::ContentObject& object) {
    if (IsHiddenObject(object)) return;
    if (IsClippingObject(object)) {
        CollectClipPath(object);
        return;
    }
    auto* fillable = dynamic_cast<KvelDoc::Fillable*>(&object);
    if (fillable == nullptr || !Bounds(object, 16).Overlaps(fRectangle)) return;
    const DocumentRectangle painted = Bounds(object, 12).Intersect(fRectangle);
    if (painted.IsEmpty()) return;
    const ObjectInfo::Box box = ToSampleBox(painted);
    if (IsEmptyBox(box)) return;
    const bool filled = fillable->IsFilled();
    auto* strokable = dynamic_cast<KvelDoc::Strokable*>(&object);
    const bool stroked = strokable != nullptr && strokable->IsStroked();
    const bool trap = IsTrapObject(object);
    for (KvelObj::Compound* compound : CompoundsOf(object, fGeometry.flatness)) {
        if (!compound->GetPaint()) continue;
        if ((compound->flags & kFillCompound) != 0 && filled)
            AppendFill(object, box, DefaultTransparency(), false, fillable->GetFillRule(), compound->GetPaint(), trap,
                       {compound});
        else if ((compound->flags & kStrokeCompound) != 0 && stroked)
            AppendFill(object, box, DefaultTransparency(), true, 1, compound->GetPaint(), trap, {compound});
    }
}

// ---------------------------------------------------------------------------

bool FillBatch::Add(KvelDoc::Fillable& object) {
    // Patterns and stroked objects are turned away before the batch is touched, since they need
    // the group handling of CollectPaints.
    if (!object.IsFilled() || IsPattern(object.FillPaint())) return false;
    auto* strokable = dynamic_cast<KvelDoc::Strokable*>(&object);
    if (strokable != nullptr && strokable->IsStroked()) return false;
    const bool trap = IsTrapObject(object);
    const std::shared_ptr<KvelBlend::Transparency> transparency = TransparencyOf(object);
    for (KvelObj::Compound* compound : CompoundsOf(object, fImpl.fGeometry.flatness)) {
        // Skipped compounds do not change the answer: the object counts as taken even if none of
        // its compounds is painted.
        if ((compound->flags & kFillCompound) == 0 || !compound->GetPaint()) continue;
        const DocumentRectangle r =
            ToDocumentRectangle(KvelObj::GetBoundingRectangle(compound)).Intersect(fImpl.fRectangle);
        if (fCount == 0) {
            Start(object, *compound, r);
            continue;
        }
        // A joined fill is composited once, so its outlines must not overlap, or a translucent
        // overlap would lose its second coat. Separate columns ensure that, and shared rows keep
        // the union free of empty rows. With a batch at x 0 to 10 and y 0 to 10, a rectangle at x
        // 12 to 20 and y 2 to 8 joins, while one starting at x 9 begins a new batch.
        const bool rows = fRectangle.y < r.y + r.height && r.y < fRectangle.y + fRectangle.height;
        const bool apart = r.x >= fRectangle.x + fRectangle.width || fRectangle.x >= r.x + r.width;
        if (rows && apart && !r.IsEmpty() && SameTransparency(transparency, fTransparency) &&
            *compound->GetPaint() == *fPaint && object.GetFillRule() == fFillRule && !fUsesSecondOpacity &&
            trap == fIsTrap) {
            fRectangle = fRectangle.Unite(r);
            fOutlineLists.push_back(compound);
            ++fCount;
            continue;
        }
        // Also reached for an empty rectangle: it ends the batch, and Start then leaves the count
        // at 0.
        Flush();
        Start(object, *compound, r);
    }
    return true;
}

void FillBatch::Start(KvelDoc::Fillable& object, KvelObj::Compound& compound, const DocumentRectangle& r) {
    if (r.IsEmpty()) return;
    // The info made later carries this first object for the whole batch, so errors in joined fills
    // are logged through its document.
    fObject = &object;
    fRectangle = r;
    fTransparency = TransparencyOf(object);
    fPaint = compound.GetPaint();
    fFillRule = object.GetFillRule();
    fUsesSecondOpacity = false;
    fIsTrap = IsTrapObject(object);
    fOutlineLists.push_back(&compound);
    fCount = 1;
}

void FillBatch::Flush() {
    if (fCount > 0) {
        const ObjectInfo::Box box = fImpl.ToSampleBox(fRectangle);
        if (!IsEmptyBox(box))
            fImpl.AppendFill(*fObject, box, fTransparency, fUsesSecondOpacity, fFillRule, fPaint, fIsTrap,
                             fOutlineLists);
    }
    // Cleared even when nothing was appended, so a second Flush does nothing and the next Add
    // starts afresh.
    fObject = nullptr;
    fRectangle = DocumentRectangle();
    fTransparency.reset();
    fPaint.reset();
    fOutlineLists.clear();
    fCount = 0;
}

// ---------------------------------------------------------------------------

ObjectCollector::ObjectCollector(const ConverterGeometry& geometry, const DeviceRectangle& pixels)
    : fImpl(new ObjectCollectorImpl(geometry, nullptr, ToSamples(geometry, pixels), true, false)) {}

ObjectCollector::ObjectCollector(const ConverterGeometry& geometry, const DeviceRectangle& pixels,
                                 KvelDoc::FormContent& content)
    : ObjectCollector(geometry, pixels) {
    BlendableObjectCollectorVisitor visitor(*fImpl);
    content.AcceptChildren(visitor);
}

// Goes through the fillable visitor, so objects are collected flat: group and object transparency
// play no part here, unlike in the constructor for form content.
ObjectCollector::ObjectCollector(const ConverterGeometry& geometry, const DeviceRectangle& pixels,
                                 KvelDoc::Visitable& visitable)
    : ObjectCollector(geometry, pixels) {
    FillableObjectCollectorVisitor visitor(*fImpl);
    visitable.Accept(visitor);
}

// The tag selects the overload whose rectangle is already in samples, so no ToSamples conversion
// takes place.
ObjectCollector::ObjectCollector(const ConverterGeometry& geometry, InSamples, const DeviceRectangle& samples)
    : fImpl(new ObjectCollectorImpl(geometry, nullptr, samples, true, false)) {}

ObjectCollector::ObjectCollector(const ConverterGeometry& geometry, InSamples tag, const DeviceRectangle& samples,
                                 KvelDoc::Visitable& visitable)
    : ObjectCollector(geometry, tag, samples) {
    BlendableObjectCollectorVisitor visitor(*fImpl);
    visitable.Accept(visitor);
}

ObjectCollector::~ObjectCollector() = default;

// ---------------------------------------------------------------------------

bool BlendableObjectCollectorVisitor::VisitBlendable(KvelDoc::Blendable& object) {
    fImpl.Collect(object);
    // Collect walks the children of a group itself; false keeps the visitor from visiting them a
    // second time.
    return false;
}

bool FillableObjectCollectorVisitor::VisitGroup(KvelDoc::Group& object) {
    if (IsHiddenObject(object)) return false;
    if (object.IsClippingPath()) {
        fImpl.CurrentClip()->AddMember(MakeClipGroup(fImpl.Geometry(), object));
        return false;
    }
    // Clip paths among the children then end with the group; LeaveGroup does the matching pop.
    fImpl.PushClip();
    return true;
}

void FillableObjectCollectorVisitor::LeaveGroup(KvelDoc::Group& object) {
    // The same conditions as in VisitGroup, so a clip is popped just for the groups that pushed
    // one.
    if (!IsHiddenObject(object) && !object.IsClippingPath()) fImpl.PopClip();
}

bool FillableObjectCollectorVisitor::VisitFillable(KvelDoc::Fillable& object) {
    fImpl.CollectFlat(object);
    return false;
}

// Adds every fill or stroke outline to the group without asking for a paint, because clipping
// depends on the shape alone.
bool ClipGroupVisitor::VisitFillable(KvelDoc::Fillable& object) {
    for (KvelObj::Compound* compound : CompoundsOf(object, fGeometry.flatness)) {
        if ((compound->flags & kFillCompound) != 0)
            fGroup.AddPath(fGeometry, *compound, object.GetFillRule());
        else if ((compound->flags & kStrokeCompound) != 0)
            fGroup.AddPath(fGeometry, *compound, 1);
    }
    return true;
}

std::shared_ptr<ClipGroup> MakeClipGroup(const ConverterGeometry& geometry, KvelDoc::ContentObject& group) {
    auto clip = std::make_shared<ClipGroup>();
    ClipGroupVisitor visitor(geometry, *clip);
    // Groups inside the clipping group are walked here, not by recursion.
    std::vector<KvelDoc::ContentObject*> pending;
    for (auto at = group.ChildrenBegin(), end = group.ChildrenEnd(); at != end; ++at) pending.push_back(*at);
    // The stack is taken from the back, so children go on in reverse to come off in document
    // order. For A, G(B, C), D it holds D, G, A; A comes off, G is replaced by C, B, and then B, C
    // and D follow.
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        KvelDoc::ContentObject* object = pending.back();
        pending.pop_back();
        if (dynamic_cast<KvelDoc::Group*>(object) != nullptr) {
            std::vector<KvelDoc::ContentObject*> children;
            for (auto at = object->ChildrenBegin(), end = object->ChildrenEnd(); at != end; ++at)
                children.push_back(*at);
            pending.insert(pending.end(), children.rbegin(), children.rend());
            continue;
        }
        object->Accept(visitor);
    }
    return clip;
}

}  // namespace KvelSc

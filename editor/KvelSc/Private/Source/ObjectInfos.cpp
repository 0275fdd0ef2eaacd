/*
 * Paints single fills and groups into the converter's current line. Activate builds edges and the
 * paint source or nested converter, AddLineSpan turns one line's coverage into span records, and
 * Render composites the runs found visible, splitting them by the state of the pixels already in
 * the run map. A group does the same one level down: a nested converter paints its children into a
 * scan line of its own, which is then composited like a paint. Both kinds compute only the first
 * pixel of a piece whose colour and coverage are constant and repeat it over the rest.
 */
#include "ObjectInfos.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "SoftMaskGetter.h"
#include "Thresholds.h"
#include "Transparency.h"

namespace KvelSc {

// A null transparency yields the defaults of SourceTransparency.
SourceTransparency ToSourceTransparency(const KvelBlend::Transparency* t) {
    SourceTransparency s;
    if (t == nullptr) return s;
    s.blendMode = static_cast<int32_t>(t->GetBlendMode());
    s.firstOpacity = t->GetFillOpacity();
    s.secondOpacity = t->GetStrokeOpacity();
    s.knockoutShape = t->IsAlphaIsShape();
    return s;
}

// Returns 0 only for a null transparency, or for a plain one with blend mode 0 whose chosen
// opacity exceeds kOne. A group transparency or another blend mode counts as partly transparent
// even at full opacity, because its result depends on more than its own colour.
uint32_t OpaqueState(const KvelBlend::Transparency* t, bool second) {
    if (t == nullptr) return 0;
    const float opacity = second ? t->GetStrokeOpacity() : t->GetFillOpacity();
    const bool opaque = t->GetKind() == KvelBlend::Transparency::Plain && t->GetBlendMode() == 0 && opacity > kOne;
    return opaque ? 0u : static_cast<uint32_t>(kPartlyTransparent);
}

FillableObjectInfo::FillableObjectInfo(const KvelDoc::ContentObject* object, const std::shared_ptr<Clip>& clip,
                                       const Box& box, const std::shared_ptr<const KvelBlend::Transparency>& t,
                                       const std::shared_ptr<Collector>& maskContent, bool usesSecondOpacity,
                                       int32_t fillRule, const std::shared_ptr<const KvelPaint::Paint>& p,
                                       const PaintContext& context, const KvelSys::Core::ErrorHandler& handler,
                                       bool isTrap, const std::vector<const KvelObj::Compound*>& lists)
    : ObjectInfo(object, box, t, usesSecondOpacity, fillRule, clip, maskContent),
      paint(p),
      paintContext(context),
      errorHandler(handler),
      IsTrap(isTrap ? 1 : 0) {
    // Only the pointers are stored, so the compounds must live until Activate has read them. An
    // empty vector gives an info without coverage, unlike a null entry, which covers the box.
    for (const KvelObj::Compound* list : lists) outlineLists.push_back(list);
}

FillableObjectInfo::FillableObjectInfo(const KvelDoc::ContentObject* object, const std::shared_ptr<Clip>& clip,
                                       const Box& box, const std::shared_ptr<const KvelBlend::Transparency>& t,
                                       const std::shared_ptr<Collector>& maskContent, bool usesSecondOpacity,
                                       int32_t fillRule, const std::shared_ptr<const KvelPaint::Paint>& p,
                                       const PaintContext& context, const KvelSys::Core::ErrorHandler& handler,
                                       bool isTrap, const KvelObj::Compound* list)
    : ObjectInfo(object, box, t, usesSecondOpacity, fillRule, clip, maskContent),
      paint(p),
      paintContext(context),
      errorHandler(handler),
      IsTrap(isTrap ? 1 : 0) {
    // A null list is pushed as well: Activate takes it as the whole bounding box.
    outlineLists.push_back(list);
}

void FillableObjectInfo::Activate(ScanConverterImpl& owner) {
    CreateSoftMaskGetter(owner);
    const ConverterSettings& settings = owner.Settings();
    // All lists feed the same edge set, so batched fills are scanned as one shape under one fill
    // rule.
    for (const KvelObj::Compound* list : outlineLists) {
        if (list != nullptr)
            coverage.AddOutlines(*list, settings.geometry);
        else
            coverage.AddRectangle(boundingBox.x0, boundingBox.y0, boundingBox.x1, boundingBox.y1);
    }
    // With zeroPaint the object's own paint is never consulted; a flat getter with an empty tint
    // list takes its place.
    if (settings.options.zeroPaint)
        paintGetter = std::make_shared<FlatPaintGetter>(settings.colourants, KvelColor::TintList(),
                                                        settings.options.rgbMode);
    else
        paintGetter = CreatePaintGetter(settings, paint, boundingBox, paintContext, errorHandler);
}

// The mask line must be prepared before AddSpan, since span emission reads maskLine through the
// info.
void FillableObjectInfo::AddLineSpan(const ConverterSettings& settings, SpanSweep& sweep, double y, const Span& span) {
    uint32_t state = OpaqueState(transparency.get(), UsesSecondOpacity != 0);
    PrepareSoftMaskLine(y);
    if (IsTrap) state |= kTrap;
    paintGetter->AddSpan(settings, sweep.Spans(), this, y, span, state, paintGetter.get());
}

void FillableObjectInfo::Render(RenderTarget& target, const SpanEntry& entry, RunMap& runMap) {
    // The tag has lost its type, so this cast is valid only if it was stored as a PaintGetter
    // pointer, not as one to a derived class.
    PaintGetter& getter = *static_cast<PaintGetter*>(const_cast<void*>(entry.first.tag));
    // The runs come left to right.
    RunMap::iterator cursor = runMap.Runs().end();
    // Each run may fall into several pieces with different states below. A run at 10 of width 20
    // over a map with a key at 18 is composited as 10 to 17 and 18 to 29. A piece ends at the next
    // key, so the map needs a key after the last piece.
    for (const Run& run : entry.second) {
        const uint32_t s = run.span->state;
        const auto range = runMap.InsertSpanFrom(cursor, run.x, run.width, s);
        cursor = range.second;
        for (auto it = range.first; it != range.second; ++it) {
            const int32_t rx = it->first;
            const int32_t length = std::next(it)->first - rx;
            CompositeRun(target, getter, {rx, length}, s, it->second);
        }
    }
}

// Here s is the state of the run itself and m the state of the piece after merging with what the
// map held. There are three routes: opaque paint is written straight into the line, opaque paint
// that spares separations is merged by channel, and the rest goes through CompositeSpan.
void FillableObjectInfo::CompositeRun(RenderTarget& target, PaintGetter& getter, const Span& span, uint32_t s,
                                      uint32_t m) {
    ScanLine& line = *target.line;
    const float* maskValues = HasSoftMask() ? softMaskGetter->MaskValues(span.x) : target.sourceShape;
    const bool varies = (m & (kColourVaries | kCoverageVaries)) != 0;
    // The decision uses m, not s, because a flat paint over a varying backdrop still varies. A
    // constant piece of 50 pixels is worked out for one pixel and repeated 50 wide at the end.
    const Span work{span.x, varies ? span.count : std::min<int32_t>(span.count, 1)};
    if (work.count < 1) return;
    const size_t stride = static_cast<size_t>(target.stride);
    const bool isolated = (target.settings->flags & ConverterSettings::kIsolated) != 0;
    const bool knockout = (target.settings->flags & ConverterSettings::kKnockout) != 0;
    if (!(s & (kSeparationsUntouched | kPartlyTransparent)) && !(m & kCoverageVaries)) {
        getter.GetSpanValues(target, work, line.lineColour + static_cast<size_t>(work.x) * stride, target.sourceAlpha);
        line.FillRunCoverage(work.x, work.count);
    } else if ((s & kSeparationsUntouched) && !(s & kPartlyTransparent) && !(m & kCoverageVaries) && isolated &&
               !knockout) {
        getter.GetSpanValues(target, work, target.sourceColour, target.sourceAlpha);
        // One alpha serves the whole run, as this branch requires coverage that does not vary.
        const float a0 = line.lineAlpha[work.x];
        const std::vector<int32_t>& mask = getter.SeparationMask;
        for (int32_t i = 0; i < work.count; ++i) {
            float* d = line.lineColour + static_cast<size_t>(work.x + i) * stride;
            const float* c = target.sourceColour + static_cast<size_t>(i) * stride;
            // A channel marked -1 keeps the line's value weighted by its alpha; the others,
            // including those past the end of the mask, take the source. With mask {-1, 0}, alpha
            // 0.5, line {0.8, 0.3} and source {0.1, 0.6} the result is {0.4, 0.6}.
            for (size_t k = 0; k < stride; ++k) d[k] = (k < mask.size() && mask[k] == -1) ? d[k] * a0 : c[k];
        }
        line.FillRunCoverage(work.x, work.count);
    } else {
        getter.GetSpanValues(target, work, target.sourceColour, target.sourceAlpha);
        // A paint with its own alpha replaces maskValues as the alpha below, so the mask has to be
        // multiplied in here: 0.5 under a mask of 0.4 gives 0.2.
        if (getter.HasAlpha() && HasSoftMask())
            for (int32_t i = 0; i < work.count; ++i) target.sourceAlpha[i] *= maskValues[i];
        const float* alpha = getter.HasAlpha() ? target.sourceAlpha : maskValues;
        // Shape follows alpha only where the transparency says alpha is shape; otherwise the mask
        // lowers opacity and leaves the shape whole.
        const float* shape = transparency && transparency->IsAlphaIsShape() ? alpha : target.sourceShape;
        const SourceTransparency st = ToSourceTransparency(transparency.get());
        CompositeSpan(target, work, target.sourceColour, alpha, shape, st, UsesSecondOpacity != 0,
                      !(m & kCoverageVaries), (s & kSeparationsUntouched) ? getter.SeparationMask.data() : nullptr);
    }
    if (work.count < span.count) line.RepeatFirstPixel(span.x, span.count);
}

// Nothing is rendered yet. The coverage outlines are borrowed and must live until Activate; null
// means the group's rectangle is its coverage.
GroupObjectInfo::GroupObjectInfo(const KvelDoc::ContentObject* object, const std::shared_ptr<Clip>& clip,
                                 const Box& box, const std::shared_ptr<const KvelBlend::Transparency>& t,
                                 const std::shared_ptr<Collector>& maskContent, bool usesSecondOpacity,
                                 int32_t fillRule, const std::shared_ptr<ObjectInfoContainer>& c,
                                 const KvelObj::Compound* coverage)
    : ObjectInfo(object, box, t, usesSecondOpacity, fillRule, clip, maskContent),
      children(c),
      coverageOutlines(coverage) {}

namespace {

// Rounds toward zero on both sides: 3.7 gives 3 and -3.7 gives -3.
double TowardZeroDown(double v) { return v >= 0 ? std::floor(v) : std::ceil(v); }

// Clamps instead of casting an out-of-range value, which would be undefined. The negated
// comparisons also catch NaN, which ends up as the minimum.
int32_t Truncate(double v) {
    if (!(v > -2147483648.0)) return std::numeric_limits<int32_t>::min();
    if (!(v < 2147483647.0)) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

}  // namespace

// Far edges round up, so partly covered pixels stay in: 2.3 to 7.1 within 0 to 5 becomes 2 to 5. A
// box outside the area comes out reversed, such as 10 to 5 for a box from 10 to 12.
DeviceRectangle GroupRectangleOf(const ObjectInfo::Box& box, const ConverterSettings& settings) {
    const double x0 = std::max(TowardZeroDown(box.x0), settings.left);
    const double y0 = std::max(TowardZeroDown(box.y0), settings.top);
    const double x1 = std::min(std::ceil(box.x1), settings.right);
    const double y1 = std::min(std::ceil(box.y1), settings.bottom);
    return {Truncate(x0), Truncate(y0), Truncate(x1), Truncate(y1)};
}

void GroupObjectInfo::Activate(ScanConverterImpl& owner) {
    CreateSoftMaskGetter(owner);
    const ConverterSettings& settings = owner.Settings();
    groupRectangle = GroupRectangleOf(boundingBox, settings);
    if (coverageOutlines != nullptr)
        coverage.AddOutlines(*coverageOutlines, settings.geometry);
    else
        coverage.AddRectangle(groupRectangle.x0, groupRectangle.y0, groupRectangle.x1, groupRectangle.y1);
    // Cleared before the early return, so an empty group has no nested converter; AddLineSpan and
    // Render test for that.
    nested.reset();
    scanLine.reset();
    backdrop.reset();
    if (IsEmptyRectangle()) return;
    // The group's first column within the parent's line: parent column = group column + xOffset.
    xOffset = Truncate(groupRectangle.x0 - settings.left);
    const int32_t width = groupRectangle.Width();
    const int32_t values = ValuesPerPixel(settings);
    if (children && children->isolated) {
        backdrop.reset(new ConstBackdrop(width, values));
    } else {
        ScanLineAllocator& parent = owner.Line();
        // In a knockout parent the group sees what lies below the parent's line, not the siblings
        // already painted into it. The pointer is not owned, so the parent's line must outlive
        // this backdrop.
        Backdrop* inner = settings.IsKnockout() ? static_cast<Backdrop*>(parent.below.get()) : &parent;
        backdrop.reset(new BackdropClipper(inner, {xOffset, width}));
    }
    scanLine.reset(new ScanLineAllocator(backdrop));
    nested = std::make_shared<ScanConverterImpl>(settings.geometry, groupRectangle, settings.options,
                                                 HighlightOptions(), children, scanLine);
}

void GroupObjectInfo::AddLineSpan(const ConverterSettings&, SpanSweep& sweep, double y, const Span& span) {
    if (IsEmptyRectangle() || !nested) return;
    PrepareSoftMaskLine(y);
    // The nested converter only moves forward, so lines must be asked for in increasing y. Further
    // spans on the same line find it already there.
    while (nested->CurrentY() < y)
        if (!nested->Advance()) break;
    uint32_t state = OpaqueState(transparency.get(), UsesSecondOpacity != 0);
    // Keeps a knockout group off the plain copy in CompositeGroupRun.
    if (transparency && transparency->IsKnockout()) state |= kPartlyTransparent;
    // Computed in 64 bits so that start plus count cannot overflow. With xOffset 30, width 50 and
    // a span at 10 of 40 pixels, 30 to 50 remains.
    const int64_t lo = std::max<int64_t>(xOffset, span.x);
    const int64_t hi = std::min<int64_t>(int64_t(xOffset) + groupRectangle.Width(), int64_t(span.x) + span.count);
    if (hi - lo < 1) return;
    EmitGroupSpans(sweep.Spans(), this, {static_cast<int32_t>(lo), static_cast<int32_t>(hi - lo)}, nested->Sweep(),
                   xOffset, state);
}

namespace {

// The run holding x (the first one for x before it), looked for a few runs
// on from a run at or before x, else by a search: runs of a line are visited
// left to right.
RunMap::const_iterator RunHolding(const RunMap::Map& runs, RunMap::const_iterator from, int32_t x) {
    constexpr int32_t kWalk = 8;
    if (from != runs.end() && from->first <= x) {
        for (int32_t step = 0; step < kWalk; ++step) {
            const auto next = std::next(from);
            if (next == runs.end() || next->first > x) return from;
            from = next;
        }
    }
    // An empty map yields end(), which the callers' loops check for.
    auto it = runs.upper_bound(x);
    if (it != runs.begin()) --it;
    return it;
}

}  // namespace

// Limits the nested converter to the pixels where the group is visible; all else stays locked.
// With xOffset 30, a parent run from 40 to 60 and a visible run at 45 of width 10, the group's map
// opens at 15 with the parent's state and locks again at 25. Added kUntouched bits let Render tell
// later where no child has painted.
void GroupObjectInfo::RebuildGroupRuns(const SpanEntry& entry, const RunMap& parent) {
    RunMap::Map& map = nested->GetRunMap().Runs();
    map.clear();
    // This first entry also keeps the map from being empty, which put relies on when it steps back
    // from end().
    map.emplace(0, kLocked | kUntouched);
    // The keys arrive in increasing order: each goes in at the end, or
    // replaces the last one where a run starts at the end of the one before.
    const auto put = [&map](int32_t key, uint32_t state) {
        const auto last = std::prev(map.end());
        if (last->first == key)
            last->second = state;
        else if (last->first < key)
            map.emplace_hint(map.end(), key, state);
        else
            map[key] = state;
    };
    const RunMap::Map& runs = parent.Runs();
    RunMap::const_iterator cursor = runs.end();
    for (const Run& run : entry.second) {
        const int32_t x = run.x, end = run.x + run.width;
        for (auto it = RunHolding(runs, cursor, x); it != runs.end() && it->first < end; ++it) {
            cursor = it;
            const auto next = std::next(it);
            if (next == runs.end()) break;
            const int32_t t = std::max(it->first, x), u = std::min(next->first, end) - t;
            if (u <= 0) continue;
            put(t - xOffset, it->second | kUntouched);
            put(t + u - xOffset, kLocked | kUntouched);
        }
    }
    // Closes the last run, since a run's width is read from the key after it.
    put(groupRectangle.Width(), 0);
}

void GroupObjectInfo::Render(RenderTarget& target, const SpanEntry& entry, RunMap& runMap) {
    if (!nested) return;
    RebuildGroupRuns(entry, runMap);
    nested->PaintLine();
    // The backdrop has to come out before the group is composited onto the parent's line, or it
    // would count twice.
    scanLine->RemoveBackdropContribution();
    ApplySoftMask();
    const RunMap::Map& inner = nested->GetRunMap().Runs();
    // The pieces come left to right, each mostly where the last one ended.
    RunMap::iterator cursor = runMap.Runs().end();
    RunMap::const_iterator innerCursor = inner.end();
    for (const Run& run : entry.second) {
        const int32_t from = run.x - xOffset, to = run.x + run.width - xOffset;
        for (auto it = RunHolding(inner, innerCursor, from); it != inner.end() && it->first < to; ++it) {
            innerCursor = it;
            const auto next = std::next(it);
            if (next == inner.end()) break;
            const int32_t a = std::max(it->first, from), b = std::min(next->first, to);
            if (b <= a) continue;
            const uint32_t s = MergeSpanState(it->second, run.span->state);
            // No child painted here, so the parent's line and run map stay as they are.
            if (s & kUntouched) continue;
            const auto range = runMap.InsertSpanFrom(cursor, a + xOffset, b - a, s);
            cursor = range.second;
            for (auto p = range.first; p != range.second; ++p)
                CompositeGroupRun(target, {p->first, std::next(p)->first - p->first}, s, p->second);
        }
    }
}

// Scales the finished group line once, after the children are painted, so overlapping children are
// not masked twice. Colours stay unchanged: alpha 0.8 under a mask of 0.5 becomes 0.4.
void GroupObjectInfo::ApplySoftMask() {
    if (!HasSoftMask()) return;
    const float* mask = softMaskGetter->MaskValues(xOffset);
    const int32_t width = groupRectangle.Width();
    for (int32_t i = 0; i < width; ++i) scanLine->lineAlpha[i] *= mask[i];
    if (transparency && transparency->IsAlphaIsShape())
        for (int32_t i = 0; i < width; ++i) scanLine->lineShape[i] *= mask[i];
}

void GroupObjectInfo::CompositeGroupRun(RenderTarget& target, const Span& span, uint32_t s, uint32_t m) {
    ScanLine& line = *target.line;
    const bool varies = (m & (kColourVaries | kCoverageVaries)) != 0;
    const Span work{span.x, varies ? span.count : std::min<int32_t>(span.count, 1)};
    if (work.count < 1) return;
    // The span is in the parent's columns, while the group's buffers start at xOffset.
    const size_t i = static_cast<size_t>(span.x - xOffset);
    const size_t stride = static_cast<size_t>(target.stride);
    if (s & kPartlyTransparent) {
        const SourceTransparency st = ToSourceTransparency(transparency.get());
        CompositeSpan(target, work, scanLine->lineColour + i * stride, scanLine->lineAlpha + i, scanLine->lineShape + i,
                      st, UsesSecondOpacity != 0, !(m & kCoverageVaries), nullptr);
    } else {
        // An opaque group simply replaces the line's colours; for a constant piece only the first
        // pixel is copied and then repeated below.
        std::copy(scanLine->lineColour + i * stride, scanLine->lineColour + (i + static_cast<size_t>(work.count)) * stride,
                  line.lineColour + static_cast<size_t>(work.x) * stride);
        line.FillRunCoverage(work.x, work.count);
    }
    if (work.count < span.count) line.RepeatFirstPixel(span.x, span.count);
}

}  // namespace KvelSc

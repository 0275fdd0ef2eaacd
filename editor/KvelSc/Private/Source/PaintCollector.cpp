/*
 * Turns a paint stack into a tree of object infos and renders one pixel of it to read its ink
 * values. A page point becomes a one-pixel square, then a geometry, then a collector whose
 * constructor walks the stack, and a scan converter finally renders that collector. Plain paints
 * become fillable infos, stacks that cannot be flattened become groups with a nested collector,
 * and masks get a collector of their own. The list of masks in progress and their count are
 * static, so nested collectors share them and can stop cycles and runaway growth.
 */
#include "PaintCollector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Clip.h"
#include "Document.h"
#include "ErrorAggregator.h"
#include "FrontEnd.h"
#include "ObjectInfos.h"
#include "SoftMaskGetter.h"
#include "Thresholds.h"
#include "Transparency.h"

namespace KvelSc {

namespace {

// The handler keeps the bare document pointer, so the document must outlive the infos that hold
// it. Without a document the handler is empty. The error is cloned because the list needs a
// pointer it can own, while the argument is only a reference.
KvelSys::Core::ErrorHandler PaintStackErrorHandler(KvelDoc::Document* document) {
    if (document == nullptr) return {};
    return [document](const KvelSys::Core::Error& error) {
        const KvelSys::Core::ErrorLogger::ErrorList list{KvelSys::Core::ErrorPtr(error.Clone())};
        document->GetErrorAggregator().LogErrors(list.begin(), list.end());
    };
}

bool CarriesMask(const KvelBlend::Transparency* t) { return t != nullptr && t->GetKind() != KvelBlend::Transparency::Plain; }

// Half away from zero, kept within 32 bits.
int64_t RoundHalfAwayToInt32(double v) {
    // Both tests are negated so that NaN, which fails each comparison, leaves through the first
    // one and never reaches the cast.
    const double r = std::round(v);
    if (!(r > -2147483647.0)) return -2147483647;
    if (!(r < 2147483647.0)) return 2147483647;
    return static_cast<int64_t>(r);
}

bool IsUsableResolution(double r) { return std::isfinite(r) && r > 0; }

// The mask stacks being collected, innermost last: a stack met again inside
// its own mask is left out.
std::vector<const KvelDoc::PaintStack*>& MaskStacksInCollection() {
    static std::vector<const KvelDoc::PaintStack*> stacks;
    return stacks;
}

// Mask stacks collected since the outermost mask's collection began.
int32_t& MaskStacksCollected() {
    static int32_t count = 0;
    return count;
}

// An item whose mask is collected already would be rendered inside itself;
// past the budget of one outermost mask no further mask is collected.
bool MaskInCollection(const KvelDoc::BaseItem& item) {
    const std::shared_ptr<const KvelDoc::PaintStack> mask = item.GetSoftMaskStack();
    const std::vector<const KvelDoc::PaintStack*>& active = MaskStacksInCollection();
    // The budget applies only while a mask is being collected, so an outermost mask is never
    // refused for it.
    if (!active.empty() && MaskStacksCollected() >= kMaxMasksPerCollection) return true;
    return mask && std::find(active.begin(), active.end(), mask.get()) != active.end();
}

}  // namespace

PaintCollector::PaintCollector(KvelDoc::Document* document, const ConverterGeometry& geometry,
                               const DeviceRectangle& pixels, const KvelDoc::PaintStack& stack)
    : fDocument(document),
      fGeometry(geometry),
      fContainer(std::make_shared<ObjectInfoContainer>()),
      fClip(std::make_shared<Clip>(nullptr)),
      fDepth(0) {
    const DeviceRectangle samples = ToSamples(geometry, pixels);
    fArea = {static_cast<double>(samples.x0), static_cast<double>(samples.y0), static_cast<double>(samples.x1),
             static_cast<double>(samples.y1)};
    fContainer->isolated = 1;
    // Both flags must be set before the first AddItem, since Flattens compares a stack's knockout
    // flag with the container's. The items are added directly, so the transparency of the outer
    // stack itself is not consulted.
    fContainer->knockout = 0;
    for (const auto& item : stack) AddItem(*item);
}

PaintCollector::PaintCollector(KvelDoc::Document* document, const ConverterGeometry& geometry,
                               const ObjectInfo::Box& area, bool isolated, bool knockout, int32_t depth)
    : fDocument(document),
      fGeometry(geometry),
      fArea(area),
      fContainer(std::make_shared<ObjectInfoContainer>()),
      fClip(std::make_shared<Clip>(nullptr)),
      fDepth(depth) {
    fContainer->isolated = isolated ? 1 : 0;
    fContainer->knockout = knockout ? 1 : 0;
}

PaintCollector::~PaintCollector() = default;

// A stack may dissolve into its parent only if that leaves compositing unchanged. The knockout
// flags must agree: an opaque Normal knockout stack inside a container without knockout stays a
// group, because its items must not composite with each other. A stack without transparency
// dissolves in either kind of container.
bool PaintCollector::Flattens(const KvelBlend::Transparency* t) const {
    if (t == nullptr) return true;
    return t->GetKind() == KvelBlend::Transparency::Plain && t->GetBlendMode() == KvelBlend::Normal &&
           t->GetFillOpacity() > kOne && !t->IsIsolated() && t->IsKnockout() == (fContainer->knockout != 0);
}

void PaintCollector::AddItem(const KvelDoc::BaseItem& root) {
    // Stacks flattened into this level are walked in one loop, so nesting
    // costs no stack; a stack met again inside itself is walked once.
    struct Level {
        const KvelDoc::PaintStack* stack;
        KvelDoc::PaintStack::Items::const_iterator at;
    };
    std::vector<Level> levels;
    const KvelDoc::BaseItem* item = &root;
    // Each pass handles one item, drops the finished levels and fetches the next item, which gives
    // depth-first painting order: a stack of A, a flattened stack of B and C, then D yields A, B,
    // C, D.
    for (;;) {
        if (item != nullptr) {
            if (auto* paint = dynamic_cast<const KvelDoc::PaintItem*>(item)) {
                AddPaint(*paint);
            } else if (auto* stack = dynamic_cast<const KvelDoc::PaintStack*>(item)) {
                // Only the stacks still open are compared, so one stack used in two separate
                // places is walked both times.
                const bool again = std::any_of(levels.begin(), levels.end(),
                                               [&](const Level& l) { return l.stack == stack; });
                if (!again) {
                    // At the depth limit a stack is flattened whatever its transparency, which
                    // loses its blending and mask but bounds the recursion through AddGroup, even
                    // for stacks that contain each other in a cycle.
                    if (Flattens(stack->transparency.get()) || fDepth >= kMaxGroupDepth)
                        levels.push_back({stack, stack->items.begin()});
                    else
                        AddGroup(*stack);
                }
            }
        }
        item = nullptr;
        while (!levels.empty() && levels.back().at == levels.back().stack->items.end()) levels.pop_back();
        if (levels.empty()) break;
        // The iterator moves on before the item is handled, so after a nested stack is finished
        // the walk resumes behind it.
        item = (levels.back().at++)->get();
    }
}

void PaintCollector::AddPaint(const KvelDoc::PaintItem& item) {
    const KvelBlend::Transparency* t = item.transparency.get();
    // A masked item that is too deep or would re-enter its mask is dropped whole, not painted
    // unmasked. The test must come before CollectSoftMask, which does not check for itself.
    if (CarriesMask(t) && (fDepth >= kMaxMaskDepth || MaskInCollection(item))) return;
    const std::shared_ptr<Collector> mask = CollectSoftMask(item);
    // The null outline list makes the paint cover the whole of fArea.
    fContainer->children.push_back(std::make_shared<FillableObjectInfo>(
        nullptr, fClip, fArea, item.transparency, mask, item.flags != 0, 0, item.paint, PaintContext(),
        PaintStackErrorHandler(fDocument), false, static_cast<const KvelObj::Compound*>(nullptr)));
}

void PaintCollector::AddGroup(const KvelDoc::PaintStack& stack) {
    // Never null here: AddItem calls this only when Flattens is false, and Flattens accepts a null
    // transparency.
    const KvelBlend::Transparency* t = stack.transparency.get();
    if (CarriesMask(t) && (fDepth >= kMaxMaskDepth || MaskInCollection(stack))) return;
    PaintCollector nested(fDocument, fGeometry, fArea, t->IsIsolated(), t->IsKnockout(), fDepth + 1);
    for (const auto& child : stack) {
        // A stack listed directly inside itself would otherwise open group after group down to the
        // depth limit.
        if (child.get() == &stack) continue;
        nested.AddItem(*child);
    }
    // An empty group is left out before its mask is collected, so it uses none of the mask budget.
    if (nested.fContainer->children.empty()) return;
    const std::shared_ptr<Collector> mask = CollectSoftMask(stack);
    fContainer->children.push_back(std::make_shared<GroupObjectInfo>(nullptr, fClip, fArea, stack.transparency, mask,
                                                                     false, 1, nested.fContainer, nullptr));
}

// Returns null for a plain transparency, but an empty collector when the transparency carries a
// mask and the item has no mask stack. Collecting can re-enter this method through AddItem when
// the mask's own items are masked.
std::shared_ptr<PaintCollector> PaintCollector::CollectSoftMask(const KvelDoc::BaseItem& item) {
    if (!CarriesMask(item.transparency.get())) return nullptr;
    auto collector = std::make_shared<PaintCollector>(fDocument, fGeometry, fArea, true, false, fDepth + 1);
    const std::shared_ptr<const KvelDoc::PaintStack> mask = item.GetSoftMaskStack();
    std::vector<const KvelDoc::PaintStack*>& active = MaskStacksInCollection();
    if (mask) {
        // The count restarts only for an outermost mask and does not fall when a mask is done: an
        // outer mask with two masked items inside counts 1, 2, 3, even though at most two are
        // active together.
        if (active.empty()) MaskStacksCollected() = 0;
        ++MaskStacksCollected();
        active.push_back(mask.get());
        try {
            collector->AddItem(*mask);
        } catch (...) {
            // A pointer left behind would keep the list from ever being empty again, so the count
            // would never restart and later items with this mask would be dropped.
            active.pop_back();
            throw;
        }
        active.pop_back();
    }
    return collector;
}

KvelColor::TintList MakeColorList(const KvelColor::SeparationSet& separations) {
    KvelColor::TintList list;
    for (const auto& entry : separations) list.GetEntries().emplace_back(0.0f, &entry.GetSeparation());
    list.SetAllValue(0.0f);
    list.SetSparse(separations.IsSparse());
    if (separations.IsAll()) {
        // The all flag would take the entries away.
        KvelColor::TintList::Entries entries = list.GetEntries();
        list.SetAll(true);
        list.GetEntries() = entries;
    }
    return list;
}

KvelColor::TintList GetPaintStackColor(const ConverterGeometry& geometry, KvelDoc::Document* document,
                                       const KvelDoc::PaintStack& stack, int32_t x, int32_t y) {
    const KvelColor::SeparationSet separations = KvelDoc::GetPaintStackSeparations(stack);
    const Options options = MakeOptions(separations, false);
    const DeviceRectangle pixel{x, y, x + 1, y + 1};
    PaintCollector collector(document, geometry, pixel, stack);
    if (separations.empty()) return KvelColor::TintList();
    ScanConverter converter(geometry, pixel, collector, options);
    const float* line = converter.GetLine();
    if (line == nullptr) return KvelColor::TintList();
    KvelColor::TintList result = MakeColorList(separations);
    size_t i = 0;
    // Values are matched by position: the converter's options and the result are both built from
    // the same separations, so the first float belongs to the first entry.
    for (auto& entry : result) entry.value = line[i++];
    return result;
}

KvelObj::Rectangle PointSquare(const KvelObj::Point& point, double resolution) {
    if (!IsUsableResolution(resolution)) return KvelObj::Rectangle(point.x, point.y, 0, 0);
    // Half the pixel's side in document units, 72,000 to the inch. At 300 pixels per inch it is
    // 72000 / 600 = 120, a square of 240 units. At 72,000 it is 0.5, which rounds up to 1.
    const int64_t h = RoundHalfAwayToInt32(72000.0 / (2.0 * resolution));
    // Past 72,000 pixels per inch a pixel is smaller than a document unit.
    if (2 * h <= 0) return KvelObj::Rectangle(point.x, point.y, 0, 0);
    // Subtracting in 64 bits avoids overflow near the lowest coordinate; there the square is
    // shifted, not shrunk.
    const int64_t x = std::max<int64_t>(static_cast<int64_t>(point.x) - h, std::numeric_limits<int32_t>::min());
    const int64_t y = std::max<int64_t>(static_cast<int64_t>(point.y) - h, std::numeric_limits<int32_t>::min());
    return KvelObj::Rectangle(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(2 * h),
                              static_cast<int32_t>(2 * h));
}

ConverterGeometry GeometryForResolution(const KvelObj::Rectangle& rectangle, double resolution) {
    ConverterGeometry geometry;
    if (rectangle.IsEmpty() || !IsUsableResolution(resolution)) return geometry;
    // At least one pixel each way, however small the rectangle. A width of 240 units at 300 pixels
    // per inch gives 240 * 300 / 72000 = 1. The width is converted to double first so that the
    // product cannot overflow an integer.
    const int64_t w = std::max<int64_t>(1, RoundHalfAwayToInt32(static_cast<double>(rectangle.width) * resolution / 72000.0));
    const int64_t h = std::max<int64_t>(1, RoundHalfAwayToInt32(static_cast<double>(rectangle.height) * resolution / 72000.0));
    geometry.Set(rectangle, static_cast<double>(w), static_cast<double>(h), false);
    return geometry;
}

KvelColor::TintList GetPaintStackColorAt(KvelDoc::Document* document, const KvelDoc::PaintStack& stack,
                                         const KvelObj::Point& point, double resolution) {
    const KvelObj::Rectangle square = PointSquare(point, resolution);
    if (square.IsEmpty()) return KvelColor::TintList();
    const ConverterGeometry geometry = GeometryForResolution(square, resolution);
    if (!(geometry.pw >= 1 && geometry.ph >= 1)) return KvelColor::TintList();
    // Reads the first pixel, normally the only one; at 72,000 pixels per inch the square is 2
    // units wide and so covers two pixels each way.
    return GetPaintStackColor(geometry, document, stack, 0, 0);
}

}  // namespace KvelSc

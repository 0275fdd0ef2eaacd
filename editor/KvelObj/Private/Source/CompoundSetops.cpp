#include "CompoundSetops.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "OffsetEngine.h"
#include "TBoundaryRun.h"
#include "TContourEngine.h"
#include "TFill.h"
#include "TGraph.h"
#include "TInputStack.h"
#include "TRegionSelector.h"

namespace GeoMapper {

bool TNumericalAttribute::Equals(const TElementAttribute* other) const {
    const auto* numerical = dynamic_cast<const TNumericalAttribute*>(other);
    return numerical != nullptr && numerical->number == number;
}

}  // namespace GeoMapper

namespace KvelObj {

namespace {

using Attributes = std::vector<std::unique_ptr<GeoMapper::TNumericalAttribute>>;

// Fill rule of every input path: odd winding numbers are inside.
constexpr int32_t kEvenOdd = 10;

// The attribute of the element behind a fill's only component.
const GeoMapper::TElementAttribute* SoleAttribute(const GeoMapper::TFill& fill) {
    const GeoMapper::TFill::TElement* element = fill.elements[0];
    if (element == nullptr || element->object == nullptr || element->object->kind != GeoMapper::Input::TObject::kElement)
        return nullptr;
    return static_cast<const GeoMapper::Input::TElement*>(element->object)->attribute;
}

// k: 0 unite, 1 intersect, 2 exclude, 3 last minus the others, 4 first
// minus the others. The tests read only how many inputs cover a region and
// which one when it is one, so the order of the elements does not matter.
template <int K>
class SetopFillSelector : public GeoMapper::TFillSelector {
public:
    explicit SetopFillSelector(const Attributes* attributes) : fAttributes(attributes) {}

    bool SelectFill(const GeoMapper::TFill* fill) const override {
        if (fill == nullptr) return false;
        const int32_t count = fill->elementCount;
        const uint32_t n = static_cast<uint32_t>(fAttributes->size());
        switch (K) {
            case 0: return count > 0;
            case 1: return count > 0 && static_cast<uint32_t>(count) == n;
            case 2: return count > 0 && static_cast<uint32_t>(count) < n;
            case 3: return count == 1 && SoleAttribute(*fill) == fAttributes->back().get();
            default: return count == 1 && SoleAttribute(*fill) == fAttributes->front().get();
        }
    }

private:
    const Attributes* fAttributes;
};

// Sends the outline of the selected area to the sink: each contour of the
// border between selected and unselected regions once, the selected side
// on the left, so neighbouring selected regions come out as one outline
// without the edges they share.
void EmitSelectedRegions(const GeoMapper::TGraph& graph, const GeoMapper::TGraph::TRegionSelector& selector,
                         ADT::TVectorContourEngine& sink) {
    GeoMapper::TGraph::TEnvelope(graph, selector).Draw(sink);
}

void Feed(const Compound& compound, GeoMapper::Input::TPath& path) { compound.DrawTo(path, true); }

// Each compound one element of a map with its attribute, filled by the
// rule; the outline of the regions the selector keeps.
Compound* MapAndSelect(const std::vector<const Compound*>& compounds, const Attributes& attributes, int32_t fillRule,
                       const GeoMapper::TGraph::TRegionSelector& selector) {
    GeoMapper::Input::TStack stack;
    for (size_t i = 0; i < compounds.size(); ++i) {
        GeoMapper::Input::TPath* path = stack.NewPath();
        stack.GetRoot()->AddElement(path, attributes[i].get(), true);
        Feed(*compounds[i], *path);
        path->fillRule = fillRule;
    }
    const GeoMapper::TGraphOptions options;
    const GeoMapper::TGraph graph(stack, &options);
    CompoundEngine engine;
    EmitSelectedRegions(graph, selector, engine);
    return engine.TakeCompound();
}

template <int K>
Compound* ApplySetopSelector(const std::vector<Compound*>& compounds) {
    if (compounds.empty()) return nullptr;
    for (const Compound* c : compounds)
        if (c == nullptr) throw std::invalid_argument("A set operation was given a missing compound");
    Attributes attributes;
    attributes.reserve(compounds.size());
    for (size_t i = 0; i < compounds.size(); ++i)
        attributes.emplace_back(new GeoMapper::TNumericalAttribute(static_cast<int32_t>(i)));
    const SetopFillSelector<K> selector(&attributes);
    return MapAndSelect(std::vector<const Compound*>(compounds.begin(), compounds.end()), attributes, kEvenOdd, selector);
}

}  // namespace

Compound* UniteCompounds(const std::vector<Compound*>& compounds) {
    if (compounds.size() == 1 && compounds.front() != nullptr) return compounds.front()->Clone();
    return ApplySetopSelector<0>(compounds);
}

Compound* IntersectCompounds(const std::vector<Compound*>& compounds) { return ApplySetopSelector<1>(compounds); }

Compound* ExcludeCompounds(const std::vector<Compound*>& compounds) { return ApplySetopSelector<2>(compounds); }

Compound* LastMinusOthers(const std::vector<Compound*>& compounds) { return ApplySetopSelector<3>(compounds); }

Compound* FirstMinusOthers(const std::vector<Compound*>& compounds) { return ApplySetopSelector<4>(compounds); }

}  // namespace KvelObj

namespace KvelSetop {

KvelObj::Compound* ResolveOverlaps(const KvelObj::Compound& compound, int32_t rule) {
    if (rule != 0 && rule != 1) throw std::invalid_argument("Overlaps are resolved by the even-odd (0) or non-zero (1) rule");
    KvelObj::Attributes attributes;
    attributes.emplace_back(new GeoMapper::TNumericalAttribute(0));
    const GeoMapper::TNonEmptyFillSelector selector;
    std::unique_ptr<KvelObj::Compound> result(KvelObj::MapAndSelect({&compound},
                                                                    attributes, rule == 1 ? 11 : KvelObj::kEvenOdd,
                                                                    selector));
    if (result->IsEmpty()) return nullptr;
    return result.release();
}

}  // namespace KvelSetop

namespace KvelObj {

// Offsets.

int32_t OffsetJoinKind(int32_t joinType) {
    switch (joinType) {
        case 1: return Offset::TEngine::kBevel;
        case 2: return Offset::TEngine::kMiter;
        default: return Offset::TEngine::kRound;
    }
}

uint32_t OffsetSideMode(double distance) { return distance >= 0 ? 4 : 3; }

// The offset engine winds the grown area positively and the shrunk area
// negatively; when the first map's outside was covered the complementary
// rules keep the unbounded side.
int32_t OffsetFillRule(double distance, bool outsideCovered) {
    return (outsideCovered ? 90 : 0) + (distance >= 0 ? 12 : 13);
}

Compound* OffsetCompound(const Compound& compound, CoordinateBase<PelmoraCoordinateSystem> distance,
                         int32_t joinType, const double* joinLimit) {
    const double d = static_cast<double>(distance.value);
    if (!std::isfinite(d)) throw std::invalid_argument("An offset distance must be finite");
    if (d < 0 && !compound.IsEmpty()) {
        // No point lies deeper inside than half the box's smaller side:
        // shrinking by that much leaves nothing, and the raw offset lines
        // of a far larger shrink would leave the map's frame.
        const Rectangle box = GetBoundingRectangle(&compound);
        if (-2 * d >= double(std::min(box.width.value, box.height.value))) return new Compound();
    }
    const GeoMapper::TOpaqueElementAttribute attribute;
    const GeoMapper::TNonEmptyFillSelector selector;
    const GeoMapper::TGraphOptions options;

    GeoMapper::Input::TStack first;
    GeoMapper::Input::TPath* source = first.NewPath();
    first.GetRoot()->AddElement(source, &attribute, true);
    Feed(compound, *source);
    source->fillRule = kEvenOdd;
    const GeoMapper::TGraph firstMap(first, &options);

    GeoMapper::Input::TStack second;
    GeoMapper::Input::TPath* offsets = second.NewPath();
    second.GetRoot()->AddElement(offsets, &attribute, true);
    {
        // The engine draws doubles; the map takes integer points, no curves.
        ADT::TCurveStripper toPath(offsets);
        Offset::TEngine engine(&toPath);
        engine.SetDistance(std::fabs(d));
        engine.SetMode(OffsetSideMode(d));
        engine.SetCaps(0, &Offset::NoDirection, -1.0);
        engine.postPass = 1;
        // A null limit keeps the engine's; SetJoin keeps it for 0 too.
        engine.SetJoin(OffsetJoinKind(joinType), joinLimit != nullptr ? *joinLimit : 0.0);
        EmitSelectedRegions(firstMap, selector, engine);
    }
    const bool outsideCovered = selector.SelectRegion(GeoMapper::TGraph::TRegion(firstMap.UnboundedRegion()));
    offsets->fillRule = OffsetFillRule(d, outsideCovered);

    const GeoMapper::TGraph secondMap(second, &options);
    CompoundEngine engine;
    EmitSelectedRegions(secondMap, selector, engine);
    return engine.TakeCompound();
}

}  // namespace KvelObj

/*
 * Decides whether a region belongs to a selection, comparing regions by their contour node rather
 * than by handle, or by testing the fill that node leads to; a handle that is invalid or has no
 * node is never selected.
 */
#include "TRegionSelector.h"

#include "TFill.h"

namespace GeoMapper {

TGraph::TRegionSelector::~TRegionSelector() = default;

bool TGraph::TOneRegionSelector::SelectRegion(const TRegion& region) const {
    return region.IsValid() && region.node && fRegion.IsValid() && region.node == fRegion.node;
}

bool TRegionSet::Insert(const TGraph::TRegion& region) {
    if (!region.IsValid() || !region.node) return false;
    // A second handle to a node already present is refused here, before fOrder grows, so no node
    // is listed twice.
    if (!fMembers.insert(region.node).second) return false;
    fOrder.push_back(region);
    return true;
}

bool TRegionSet::Contains(const TGraph::TRegion& region) const {
    return region.IsValid() && region.node && fMembers.count(region.node) != 0;
}

bool TFillSelector::SelectRegion(const TGraph::TRegion& region) const {
    if (!region.IsValid() || !region.node) return false;
    // A hole stands for its region; a hole without one has no fill.
    const TContourNode& node = *region.node;
    if (IsHole(node) && !node.parent) return false;
    return SelectFill(RegionFill(node));
}

bool TNonEmptyFillSelector::SelectFill(const TFill* fill) const { return fill && fill->elementCount > 0; }

}  // namespace GeoMapper

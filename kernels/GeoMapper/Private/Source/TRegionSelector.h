#pragma once
// Region selectors: which regions of a finished map belong to a chosen
// area (one region, a set, or every region whose fill passes a test), and
// how a reader may enumerate them: by one region's boundary, by a set's, or
// by scanning the whole map. Selectors own nothing.
#include <unordered_set>
#include <vector>

#include "TGraph.h"

namespace GeoMapper {

class TGraph::TRegionSelector {
public:
    virtual ~TRegionSelector();
    virtual bool SelectRegion(const TRegion& region) const = 0;
    // The single selected region, or null.
    virtual const TRegion* OneRegion() const { return nullptr; }
    // The selected set in its order, or null.
    virtual const std::vector<TRegion>* RegionSet() const { return nullptr; }
};

// Follows the caller's handle: a change of the region it names shows at
// the next use.
class TGraph::TOneRegionSelector : public TGraph::TRegionSelector {
public:
    explicit TOneRegionSelector(const TRegion& region) : fRegion(region) {}
    bool SelectRegion(const TRegion& region) const override;
    const TRegion* OneRegion() const override { return &fRegion; }

private:
    const TRegion& fRegion;
};

// An ordered set of regions: the order of insertion, each region once.
class TRegionSet {
public:
    // False when the region was in the set already or names no region.
    bool Insert(const TGraph::TRegion& region);
    bool Contains(const TGraph::TRegion& region) const;
    const std::vector<TGraph::TRegion>& Regions() const { return fOrder; }
    size_t Size() const { return fOrder.size(); }

private:
    std::vector<TGraph::TRegion> fOrder;
    std::unordered_set<const TContourNode*> fMembers;
};

class TGraph::TRegionSetSelector : public TGraph::TRegionSelector {
public:
    explicit TRegionSetSelector(const TRegionSet& set) : fSet(set) {}
    bool SelectRegion(const TRegion& region) const override { return fSet.Contains(region); }
    const std::vector<TRegion>* RegionSet() const override { return &fSet.Regions(); }

private:
    const TRegionSet& fSet;
};

// Selects by the region's fill; callers scan the whole map.
class TFillSelector : public TGraph::TRegionSelector {
public:
    TFillSelector() = default;
    bool SelectRegion(const TGraph::TRegion& region) const override;
    virtual bool SelectFill(const TFill* fill) const = 0;
};

// Regions whose fill holds at least one element.
class TNonEmptyFillSelector : public TFillSelector {
public:
    bool SelectFill(const TFill* fill) const override;
};

}  // namespace GeoMapper

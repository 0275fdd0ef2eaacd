#pragma once
// The narrow-region treatment of the exact map: strip pieces cut off by
// the strip walk, the fill weights of a region's neighbours, and the
// neighbour fills that may take a narrow region over.
#include <cstdint>

#include "TArray.h"
#include "TGraphOptions.h"
#include "TIntMap.h"

namespace GeoMapper {

// A neighbouring fill with the length of boundary it shares and the box of
// the shared chains (empty as (0, -1, 0, -1)).
struct TFillWeight {
    TFill* fill = nullptr;
    double weight = 0;
    ADT::TIntBox box{0, -1, 0, -1};
};

// A piece cut off by the strip walk: its region (found again through the
// anchor side, as merges replace nodes), the neighbour fills along its two
// sides and the boundary walked on each.
struct TStripPiece {
    TContourNode* region = nullptr;
    TFill* fillA = nullptr;
    TFill* fillB = nullptr;
    double lengthA = 0;
    double lengthB = 0;
    TRegionRef anchor;
};

// The region a chain side faces (a hole's region; none without a contour
// or for the root's hole).
TContourNode* RegionOfSide(const TChainSide& side);
TContourNode* ResolveRegion(const TRegionRef& ref);
// The fill of the region across side s of c; none without a contour there.
TFill* NeighbourFill(const TCutChain& c, int32_t s);

// The neighbouring fill (other than its own) sharing most of a closed
// region's boundary, when its chains surround the region up to the
// rounded-up width; null otherwise.
TFill* FindEnclosingFill(const TRatContour* region, const TGraphOptions& options);
TFill* FindEnclosingFill(const TRatContour* region, double width);
// The fill across the dominant side of a sliver without holes, from the
// runs of its boundary along input outlines; null with more than four
// runs, with no chain, or when the chosen run holds a chain of code 1.
TFill* FindDominantFill(const TRatContour* region);

}  // namespace GeoMapper

#pragma once
// The result graph's small operations: areas into and out of the result's
// list, the end points of graph segments, and the walk that draws the
// areas of one owner into a contour engine.
#include <cstdint>
#include <memory>

#include "RQVEngineData.h"
#include "THashTable.h"
#include "TContourEngine.h"
#include "TIntSegment.h"

namespace RQV {

// The owner table's value: the largest distance reached for the owner and
// whether its zone reached the full distance.
struct TAreaOwnerMaxDistance {
    double distance = 0.0;
    uint8_t flag = 0;
};

using TOwnerTable = ADT::THashTable<uint32_t, TAreaOwnerMaxDistance>;

// Asks for a result that runs nothing: the assembly's own parts alone.
struct TEmptyResult {};

// The result of a run over its context: the areas, newest first, and the
// owner table, made on the first recording. Construction runs the whole
// engine over the context's input; a distance or tolerance that is not a
// positive finite number is refused with TAccessException first.
struct TOffsetResult {
    explicit TOffsetResult(TEngineData& data);
    TOffsetResult(TEngineData& data, TEmptyResult) : data(data) {}
    TOffsetResult(const TOffsetResult&) = delete;
    TOffsetResult& operator=(const TOffsetResult&) = delete;

    TEngineData& data;
    TArea* areas = nullptr;
    std::unique_ptr<TOwnerTable> owners;
};

// A new area with first segment g on side s, at the head of the list and
// the area of g's half s; null when the pool is full.
TArea* AddArea(TOffsetResult& result, TGraphSegment& g, int32_t side, uint32_t owner);
// Out of the list, its own links cleared; the record stays in the pool.
void RemoveArea(TOffsetResult& result, TArea& area);
// The point of g's half s: the cached grid point, or p rounded to the grid
// (ties to even) and pushed once into the point pool and the cache. A point
// that is no finite point within 32 bits is refused with TAccessException.
void SetEndPoint(TEngineData& data, TGraphSegment& g, int32_t side, const ADT::TDoublePoint& p,
                 ADT::TIntPoint*& cache);
// The outline of every area of the owner (nothing for owner 0): closed when
// its walk comes back, open when it runs out of segments or has taken as
// many steps as there are graph segments without coming back.
void DrawOwner(const TOffsetResult& result, ADT::TVectorContourEngine& out, uint32_t owner);

}  // namespace RQV

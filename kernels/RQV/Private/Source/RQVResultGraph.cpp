/*
 * Keeps the doubly linked list of areas, gives the halves of graph segments their grid points and
 * traces outlines along those halves. A half names its point, the next segment and, in the lowest
 * bit of its flags, which half of that segment follows. DrawOwner only reads these links, so they
 * must be in place before it runs.
 */
#include "RQVResultGraph.h"

namespace RQV {

TArea* AddArea(TOffsetResult& result, TGraphSegment& g, int32_t side, uint32_t owner) {
    TArea* area = result.data.NewArea();
    if (!area) return nullptr;
    area->first = &g;
    area->side = side;
    area->owner = owner;
    area->next = result.areas;
    if (result.areas) result.areas->previous = area;
    result.areas = area;
    g.half[side & 1].area = area;
    return area;
}

void RemoveArea(TOffsetResult& result, TArea& area) {
    if (area.previous) area.previous->next = area.next;
    if (area.next) area.next->previous = area.previous;
    // The head is moved while area.next still holds its old value, since the links are cleared
    // afterwards.
    if (result.areas == &area) result.areas = area.next;
    area.previous = area.next = nullptr;
}

void SetEndPoint(TEngineData& data, TGraphSegment& g, int32_t side, const ADT::TDoublePoint& p,
                 ADT::TIntPoint*& cache) {
    if (!cache) {
        // Both coordinates are checked before anything is pushed.
        int32_t x = ADT::RoundToGridEven(p.x);
        int32_t y = ADT::RoundToGridEven(p.y);
        cache = data.NewPoint(x, y);
    }
    g.half[side & 1].point = cache;
}

void DrawOwner(const TOffsetResult& result, ADT::TVectorContourEngine& out, uint32_t owner) {
    if (owner == 0) return;
    const uint32_t bound = result.data.graphSegments.NextIndex();
    for (const TArea* area = result.areas; area; area = area->next) {
        if (area->owner != owner || !area->first) continue;
        const TGraphSegment* g = area->first;
        const int32_t s = area->side & 1;
        const ADT::TIntPoint* start = g->half[1 - s].point;
        if (!start) continue;
        out.MoveTo(*start);
        const TGraphSegment* current = g;
        int32_t side = s;
        bool closed = false;
        // The bound ends a walk caught in a loop that never returns to the first half.
        for (uint32_t steps = 0; steps <= bound; ++steps) {
            const TGraphSegment::THalf& half = current->half[side];
            if (half.point) out.LineTo(*half.point);
            if (!half.next) break;
            side = half.flags & 1;
            current = half.next;
            // Segment and side must both match, because an outline may also pass along the other
            // half of g.
            if (current == g && side == s) {
                closed = true;
                break;
            }
        }
        if (closed)
            out.Close();
        else
            out.EndOpen();
    }
}

}  // namespace RQV

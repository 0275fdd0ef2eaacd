#pragma once
// Finding where a closed ring of straight edges crosses itself, by a sweep
// over the ring's vertices that keeps the edges it passes in order across
// the sweep and tests only edges that become neighbours there: any ring
// size is searched to the end in O(n log n).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace KvelSetop {

struct RingPoint {
    int32_t row = 0;
    int32_t column = 0;
    bool operator==(const RingPoint& o) const { return row == o.row && column == o.column; }
    bool operator!=(const RingPoint& o) const { return !(*this == o); }
};

// Sign of the turn a → b → c (row, column axes): 1, −1 or 0, exactly.
int RingTurn(const RingPoint& a, const RingPoint& b, const RingPoint& c);

// Edges i and j of the ring (edge k runs from ring[k] to ring[k + 1],
// the last one back to ring[0]) cross: each lies strictly on both sides of
// the other. Touching at a vertex and running along each other are not
// crossings.
bool RingEdgesCross(const std::vector<RingPoint>& ring, size_t i, size_t j);

// Two edges of the ring that cross (*first < *second), or false when no
// two do. Which crossing pair is given, when there are several, is the
// sweep's choice.
bool SweepRingCrossing(const std::vector<RingPoint>& ring, size_t* first, size_t* second);

}  // namespace KvelSetop

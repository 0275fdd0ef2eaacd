#pragma once
// Finding where a closed ring of straight edges crosses itself, by a sweep
// over the ring's vertices and crossings that keeps the edges it passes in
// order across the sweep, swaps two edges where they cross and tests only
// edges that become neighbours: every crossing of a ring of n edges with k
// crossings is found in O((n + k) log n).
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

// Sign of the turn a → b → c (row, column axes): 1, −1 or 0, exactly, for
// coordinates within ±10^9.
int RingTurn(const RingPoint& a, const RingPoint& b, const RingPoint& c);

// Edges i and j of the ring (edge k runs from ring[k] to ring[k + 1],
// the last one back to ring[0]) cross: each lies strictly on both sides of
// the other. Touching at a vertex and running along each other are not
// crossings.
bool RingEdgesCross(const std::vector<RingPoint>& ring, size_t i, size_t j);

// Two edges of the ring that cross, first < second.
struct RingCrossingPair {
    size_t first = 0;
    size_t second = 0;
};

// Every pair of edges of the ring that cross, each once, in the order the
// sweep passes their crossings. The sweep stops as soon as it has found
// more than `limit` pairs, and then answers false (`pairs` holds the
// limit + 1 found); true when `pairs` holds them all.
bool RingCrossings(const std::vector<RingPoint>& ring, size_t limit, std::vector<RingCrossingPair>* pairs);

// Two edges of the ring that cross (*first < *second), or false when no
// two do. Which crossing pair is given, when there are several, is the
// sweep's choice.
bool SweepRingCrossing(const std::vector<RingPoint>& ring, size_t* first, size_t* second);

}  // namespace KvelSetop

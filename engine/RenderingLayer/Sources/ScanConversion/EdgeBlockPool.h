#pragma once
// Edge records of one conversion, taken from blocks of 100 on the C heap
// instead of one allocation each, and freed all at once when the scan ends.
#include <cstddef>
#include <cstdint>

namespace VOZOrivu {
namespace Private {

// An edge of the scan. Its position on a row is worked out from its top
// end and its slope for each row afresh, so that rounding does not pile up
// down a tall edge; unit values are 64-bit, since a slope reaches 4096 x
// 500000 units per row.
struct Edge {
    Edge* next;        // the bucket's chain
    int64_t lo;        // x on this row, or the lower x bound of a wide edge
    int64_t hi;        // the upper x bound of a wide edge
    int64_t slope;     // units of x per row, rounded: the sort order's second key
    double d;          // units of x per unit of y
    int32_t xt;        // the top end, where the edge enters the table
    int32_t yt;
    int32_t xe;        // the bottom end
    int32_t ye;
    uint32_t order;    // order of making, newest largest
    int32_t counter;   // rows still to visit
    int8_t direction;  // +1 or -1
    uint8_t kind;      // EdgeKind
};

// Wide edges cross more than a pixel per row; steep ones at most a pixel,
// vertical ones (nearly) none. Centre edges are held as steep ones.
enum EdgeKind : uint8_t { kEdgeWide = 0, kEdgeSteep = 2, kEdgeVertical = 3 };

class EdgeBlockPool {
public:
    static constexpr int kEntriesPerBlock = 100;

    EdgeBlockPool() = default;
    EdgeBlockPool(const EdgeBlockPool&) = delete;
    EdgeBlockPool& operator=(const EdgeBlockPool&) = delete;
    ~EdgeBlockPool() { FreeAll(); }

    // The first entry of a new block linked at the head of the list, the
    // rest of the block left free; null when the heap is exhausted.
    Edge* NewBlock();
    // The next free entry, from a new block when the newest is used up;
    // null when the heap is exhausted.
    Edge* Allocate();
    void FreeAll();

    size_t BlockCount() const;
    int EntriesLeft() const { return fLeft; }

private:
    struct Block {
        Block* next;
        Edge entries[kEntriesPerBlock];
    };

    Block* fHead = nullptr;
    Edge* fNextFree = nullptr;
    int fLeft = 0;
};

}  // namespace Private
}  // namespace VOZOrivu

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include <boost/pool/pool_alloc.hpp>

namespace KvelSc {

enum RunState : uint32_t {
    kColourVaries = 0x01,
    kCoverageVaries = 0x02,
    kSeparationsUntouched = 0x04,
    kPartlyTransparent = 0x08,
    kUntouched = 0x10,
    kLocked = 0x20,
    kTrap = 0x40,
};

uint32_t CombineRunState(uint32_t a, uint32_t b);
inline uint32_t MergeSpanState(uint32_t r, uint32_t s) { return r | (s & 0x5Au); }
// 0 background, 1 uniform, 2 per pixel.
int32_t ClassifyRun(uint32_t state);

// The line's partition into runs sharing one state word; the entry at x
// starts the run up to the next key, the entry at the width closes the line.
class RunMap {
public:
    // One node per chunk from one process-wide locked pool.
    using Allocator = boost::fast_pool_allocator<std::pair<const int32_t, uint32_t>,
                                                 boost::default_user_allocator_new_delete, boost::details::pool::default_mutex,
                                                 32>;
    using Map = std::map<int32_t, uint32_t, std::less<int32_t>, Allocator>;
    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;

    explicit RunMap(int32_t width = 0) : fWidth(width) { ResetRunMap(); }

    void ResetRunMap();
    std::pair<iterator, iterator> InsertSpan(int32_t x, int32_t length, uint32_t state);
    // The same, looking for x from a run at or before it first: pieces
    // inserted left to right pass the end of the one before.
    std::pair<iterator, iterator> InsertSpanFrom(iterator from, int32_t x, int32_t length, uint32_t state);

    int32_t Width() const { return fWidth; }
    // Exchanges contents and widths.
    void Swap(RunMap& other) {
        std::swap(fWidth, other.fWidth);
        fRuns.swap(other.fRuns);
    }
    const Map& Runs() const { return fRuns; }
    Map& Runs() { return fRuns; }
    const_iterator begin() const { return fRuns.begin(); }
    const_iterator end() const { return fRuns.end(); }

private:
    iterator SplitAt(int32_t x);
    // The key x made, walking right from a run at or before it; gives up
    // (the end) after the given number of steps.
    iterator SplitAfter(iterator at, int32_t x, int32_t steps);
    std::pair<iterator, iterator> Combine(iterator first, int32_t x, int32_t length, uint32_t state);

    int32_t fWidth;
    Map fRuns;
};

}  // namespace KvelSc

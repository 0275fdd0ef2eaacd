#include "RunMap.h"

#include <iterator>
#include <limits>

namespace KvelSc {

uint32_t CombineRunState(uint32_t a, uint32_t b) {
    uint32_t result;
    if (b & kLocked) {
        result = kLocked | kUntouched;
    } else if (a & kUntouched) {
        result = b;
    } else {
        result = a & ~uint32_t(kUntouched | kSeparationsUntouched);
        // A span that lets the run show through inherits its variation; a run
        // that was fully opaque below makes the combination partly
        // transparent. Both belong to see-through spans only: an opaque span
        // keeps its own state whatever lay below.
        if (a & (kSeparationsUntouched | kPartlyTransparent)) {
            result |= b & (kColourVaries | kCoverageVaries);
            if (!(b & (kSeparationsUntouched | kPartlyTransparent))) result |= kPartlyTransparent;
        }
    }
    if ((a | b) & kTrap) result |= kTrap;
    return result;
}

int32_t ClassifyRun(uint32_t state) {
    if (state & kUntouched) return 0;
    if (state & (kColourVaries | kCoverageVaries)) return 2;
    return 1;
}

void RunMap::ResetRunMap() {
    fRuns.clear();
    fRuns[0] = kUntouched;
    fRuns[fWidth] = 0;
}

RunMap::iterator RunMap::SplitAt(int32_t x) {
    iterator after = fRuns.upper_bound(x);
    iterator at = std::prev(after);
    if (at->first == x) return at;
    return fRuns.emplace_hint(after, x, at->second);
}

RunMap::iterator RunMap::SplitAfter(iterator at, int32_t x, int32_t steps) {
    for (iterator next = std::next(at); next != fRuns.end() && next->first <= x; next = std::next(at)) {
        if (steps-- <= 0) return fRuns.end();
        at = next;
    }
    if (at->first == x) return at;
    return fRuns.emplace_hint(std::next(at), x, at->second);
}

std::pair<RunMap::iterator, RunMap::iterator> RunMap::Combine(iterator first, int32_t x, int32_t length,
                                                              uint32_t state) {
    // Every key passed on the way to the end is one the loop below visits.
    iterator last = length > 0 ? SplitAfter(first, x + length, std::numeric_limits<int32_t>::max()) : first;
    for (iterator it = first; it != last; ++it) it->second = CombineRunState(state, it->second);
    return {first, last};
}

std::pair<RunMap::iterator, RunMap::iterator> RunMap::InsertSpan(int32_t x, int32_t length, uint32_t state) {
    return Combine(SplitAt(x), x, length, state);
}

std::pair<RunMap::iterator, RunMap::iterator> RunMap::InsertSpanFrom(iterator from, int32_t x, int32_t length,
                                                                     uint32_t state) {
    // A short walk, else the search: a far x must not cost the keys between.
    constexpr int32_t kWalk = 8;
    iterator first = from != fRuns.end() && from->first <= x ? SplitAfter(from, x, kWalk) : fRuns.end();
    if (first == fRuns.end()) first = SplitAt(x);
    return Combine(first, x, length, state);
}

}  // namespace KvelSc

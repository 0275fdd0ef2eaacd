#include "GOPageIndexMap.h"

#include <cstdint>
#include <limits>

namespace {
// Indices are kept in 64 bits while they move, so that a run of inserted
// pages cannot wrap one round; what leaves the range has no page.
int32_t GOPageIndexMapNarrow(int64_t index) {
    return index < 0 || index > std::numeric_limits<int32_t>::max() ? -1 : static_cast<int32_t>(index);
}
}  // namespace

GOPageIndexMap::~GOPageIndexMap() = default;

int32_t GOPageIndexMap::MapForward(int32_t index) const {
    if (index < 0) return -1;
    int64_t a = index;
    for (int32_t l = 0; l < fLists.Count(); ++l) {
        const GOPageEventList& list = *fLists[l];
        for (int32_t e = 0; e < list.Count(); ++e) {
            const int64_t b = list[e].index;
            const int64_t d = list[e].delta;
            if (a < b) continue;
            if (d < 0 && a <= b - d - 1) return -1;
            a += d;
        }
    }
    return GOPageIndexMapNarrow(a);
}

int32_t GOPageIndexMap::MapBack(int32_t index) const {
    if (index < 0) return -1;
    int64_t a = index;
    for (int32_t l = fLists.Count() - 1; l >= 0; --l) {
        const GOPageEventList& list = *fLists[l];
        for (int32_t e = list.Count() - 1; e >= 0; --e) {
            const int64_t b = list[e].index;
            const int64_t d = list[e].delta;
            if (a < b) continue;
            if (d > 0 && a <= b + d - 1) return -1;
            a -= d;
        }
    }
    return GOPageIndexMapNarrow(a);
}

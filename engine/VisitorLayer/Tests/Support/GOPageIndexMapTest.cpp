// The page-index map: insertions and removals forwards and back, groups of
// changes in order, and indices that would leave the range.
#include "GOPageIndexMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Case {
    std::vector<std::vector<GOPageEvent>> groups;
    std::vector<std::pair<int32_t, int32_t>> forward;
    std::vector<std::pair<int32_t, int32_t>> back;
};

}  // namespace

TEST(GOPageIndexMapTest, MapsThroughGroupsOfChangesInOrder) {
    const Case cases[] = {
        // Three pages inserted at 2.
        {{{{2, 3}}}, {{1, 1}, {2, 5}, {0, 0}}, {{3, -1}, {5, 2}, {2, -1}, {4, -1}, {1, 1}}},
        // Two pages removed at 4.
        {{{{4, -2}}}, {{4, -1}, {5, -1}, {6, 4}, {3, 3}}, {{4, 6}, {3, 3}}},
        // No changes at all.
        {{}, {{0, 0}, {7, 7}}, {{0, 0}, {7, 7}}},
        // One group: a removal, then an insertion in the new numbering.
        {{{{0, -1}, {2, 2}}}, {{0, -1}, {1, 0}, {2, 1}, {3, 4}}, {{0, 1}, {1, 2}, {2, -1}, {3, -1}, {4, 3}}},
        // Two groups: the second group's positions are in the numbering the
        // first one left.
        {{{{1, 1}}, {{0, -2}}}, {{0, -1}, {1, 0}, {2, 1}}, {{0, 1}, {1, 2}}},
        // Positions and deltas that would leave the range give no page.
        {{{{-5, -1}}}, {{0, -1}}, {}},
        {{{{0, 2147483647}}}, {{5, -1}, {0, 2147483647}}, {{2147483647, 0}}},
    };
    for (size_t c = 0; c < sizeof cases / sizeof cases[0]; ++c) {
        SCOPED_TRACE(c);
        std::vector<GOPageEventList> lists(cases[c].groups.size());
        GTable<const GOPageEventList*> pointers;
        for (size_t g = 0; g < lists.size(); ++g) {
            for (const GOPageEvent& event : cases[c].groups[g]) lists[g].Append(event);
            pointers.Append(&lists[g]);
        }
        const GOPageIndexMap map(pointers);
        for (const auto& f : cases[c].forward) EXPECT_EQ(map.MapForward(f.first), f.second) << f.first;
        for (const auto& b : cases[c].back) EXPECT_EQ(map.MapBack(b.first), b.second) << b.first;
        // A page that was neither inserted nor removed comes back.
        for (int32_t page = 0; page < 12; ++page) {
            const int32_t after = map.MapForward(page);
            if (after >= 0) {
                EXPECT_EQ(map.MapBack(after), page) << page;
            }
        }
        EXPECT_EQ(map.MapForward(-1), -1);
        EXPECT_EQ(map.MapBack(-1), -1);
    }
}

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "RunMap.h"

namespace {

using namespace KvelSc;

std::vector<uint32_t> Columns(const RunMap& map) {
    std::vector<uint32_t> out;
    for (auto it = map.begin(); std::next(it) != map.end(); ++it)
        for (int32_t x = it->first; x < std::next(it)->first; ++x) out.push_back(it->second);
    return out;
}

TEST(RunMapTest, CombineRunStateTable) {
    struct Case {
        uint32_t a, b, expected;
    };
    const Case cases[] = {
        {0x00, 0x20, 0x30},  // a locked run stays locked and untouched
        {0x43, 0x20, 0x70},  // ... but a trap still marks it
        {0x10, 0x0B, 0x0B},  // an untouched span keeps the run
        {0x00, 0x10, 0x00},  // an opaque span over the background takes its own state
        {0x01, 0x13, 0x01},  // ... and does not inherit the run's variation
        {0x00, 0x03, 0x00},  // an opaque span over an opaque run
        {0x08, 0x03, 0x0B},  // see-through over opaque: inherits variation, stays transparent
        {0x04, 0x02, 0x0A},  // untouched separations over opaque: becomes partly transparent
        {0x08, 0x0C, 0x08},  // see-through over see-through: no new bit
        {0x0C, 0x11, 0x09},  // 0x04 and 0x10 of the span never reach the run
        {0x00, 0x40, 0x40},  // the trap bit survives any painting
        {0x40, 0x00, 0x40},
        {0x18, 0x41, 0x41},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombineRunState(c.a, c.b), c.expected) << std::hex << c.a << " over " << c.b;
    EXPECT_EQ(MergeSpanState(0x01, 0xFF), 0x5Bu);
    EXPECT_EQ(ClassifyRun(0x13), 0);
    EXPECT_EQ(ClassifyRun(0x02), 2);
    EXPECT_EQ(ClassifyRun(0x01), 2);
    EXPECT_EQ(ClassifyRun(0x4C), 1);
}

TEST(RunMapTest, ResetAndEmptyWidth) {
    RunMap empty(0);
    ASSERT_EQ(empty.Runs().size(), 1u);
    EXPECT_EQ(empty.Runs().begin()->first, 0);
    EXPECT_EQ(empty.Runs().begin()->second, 0u);
    RunMap map(10);
    map.InsertSpan(2, 3, 0x01);
    map.ResetRunMap();
    ASSERT_EQ(map.Runs().size(), 2u);
    EXPECT_EQ(map.Runs().at(0), 0x10u);
    EXPECT_EQ(map.Runs().at(10), 0u);
    // An opaque uniform span over the background loses only 0x10.
    const auto range = map.InsertSpan(3, 4, 0x00);
    EXPECT_EQ(range.first->first, 3);
    EXPECT_EQ(range.second->first, 7);
    EXPECT_EQ(Columns(map), (std::vector<uint32_t>{0x10, 0x10, 0x10, 0, 0, 0, 0, 0x10, 0x10, 0x10}));
}

TEST(RunMapTest, LockedAndTrapRunsSurvivePainting) {
    RunMap map(8);
    map.InsertSpan(2, 4, 0x20 | 0x40);  // over the background: takes the span's state
    map.InsertSpan(3, 1, 0x20);         // a locked run
    for (uint32_t s : {0x00u, 0x08u, 0x03u, 0x10u, 0x4Cu}) map.InsertSpan(0, 8, s);
    const std::vector<uint32_t> columns = Columns(map);
    EXPECT_EQ(columns[3], 0x70u);  // locked: 0x30, plus the trap once painted
    EXPECT_EQ(columns[2], 0x70u);
    EXPECT_EQ(columns[0] & 0x40u, 0x40u);
}

// The map against one state per column under random spans.
TEST(RunMapTest, AgreesWithPerColumnModel) {
    std::mt19937 random(41115);
    const uint32_t states[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x08, 0x0C, 0x09, 0x10, 0x20, 0x40, 0x4A, 0x16, 0x07};
    auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); };
    for (int32_t width : {1, 7, 64, 301}) {
        RunMap map(width);
        std::vector<uint32_t> model(static_cast<size_t>(width), 0x10);
        for (int32_t call = 0; call < 2500; ++call) {
            if (pick(0, 400) == 0) {
                map.ResetRunMap();
                model.assign(model.size(), 0x10);
            }
            const int32_t x = pick(0, width);
            const int32_t length = pick(0, width - x);
            const uint32_t state = states[pick(0, 13)] | (pick(0, 20) == 0 ? 0x40u : 0u);
            const auto range = map.InsertSpan(x, length, state);
            ASSERT_EQ(range.first->first, x);
            ASSERT_EQ(range.second->first, x + length);
            for (int32_t i = x; i < x + length; ++i) model[i] = CombineRunState(state, model[i]);
            ASSERT_EQ(map.Runs().begin()->first, 0);
            ASSERT_EQ(map.Runs().rbegin()->first, width);
            ASSERT_EQ(Columns(map), model) << "call " << call << " width " << width;
        }
    }
}

// Pieces inserted left to right from the end of the one before, near or far
// from it, make the same map as the search from the root.
TEST(RunMapTest, InsertingFromACursorAgreesWithTheSearch) {
    std::mt19937 random(31);
    const uint32_t states[] = {0x00, 0x01, 0x02, 0x08, 0x0B, 0x10, 0x20, 0x40, 0x0C};
    auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); };
    for (int32_t round = 0; round < 200; ++round) {
        const int32_t width = pick(1, 300);
        RunMap searched(width), walked(width);
        for (int32_t i = 0; i < 30; ++i) {
            const int32_t x = pick(0, width), length = pick(0, width - x);
            const uint32_t state = states[pick(0, 8)];
            searched.InsertSpan(x, length, state);
            walked.InsertSpan(x, length, state);
        }
        RunMap::iterator cursor = walked.Runs().end();
        for (int32_t x = pick(0, 4); x < width;) {
            const int32_t length = std::min(pick(0, 12), width - x);
            const uint32_t state = states[pick(0, 8)];
            const auto expected = searched.InsertSpan(x, length, state);
            const auto range = walked.InsertSpanFrom(cursor, x, length, state);
            ASSERT_EQ(range.first->first, expected.first->first);
            ASSERT_EQ(range.second->first, expected.second->first);
            cursor = range.second;
            x += length + (pick(0, 3) == 0 ? pick(0, 60) : 0);
        }
        ASSERT_EQ(walked.Runs(), searched.Runs()) << "round " << round;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "RingCrossing.h"

namespace {

using KvelSetop::RingEdgesCross;
using KvelSetop::RingPoint;
using KvelSetop::SweepRingCrossing;

bool AnyPairCrosses(const std::vector<RingPoint>& ring) {
    for (size_t i = 0; i < ring.size(); ++i)
        for (size_t j = i + 1; j < ring.size(); ++j)
            if (RingEdgesCross(ring, i, j)) return true;
    return false;
}

std::vector<std::pair<size_t, size_t>> EveryCrossingPair(const std::vector<RingPoint>& ring) {
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t i = 0; i < ring.size(); ++i)
        for (size_t j = i + 1; j < ring.size(); ++j)
            if (RingEdgesCross(ring, i, j)) pairs.emplace_back(i, j);
    return pairs;
}

std::vector<std::pair<size_t, size_t>> SweptPairs(const std::vector<RingPoint>& ring, size_t limit, bool* complete) {
    std::vector<KvelSetop::RingCrossingPair> found;
    *complete = KvelSetop::RingCrossings(ring, limit, &found);
    std::vector<std::pair<size_t, size_t>> pairs;
    for (const auto& p : found) pairs.emplace_back(p.first, p.second);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Random rings on grids from a few units (shared vertices, collinear and
// overlapping edges, vertices on other edges, edges along a row or a
// column) to the coordinate limits: the sweep finds a crossing exactly
// when some pair of edges crosses, and the pair it gives crosses.
TEST(RingCrossing, SeededRingsAgreeWithEveryPairTried) {
    std::mt19937_64 random(20261);
    const int32_t spans[] = {2, 3, 5, 9, 40, 1000, 80000000};
    int found = 0, clean = 0;
    for (int round = 0; round < 30000; ++round) {
        const int32_t span = spans[round % 7];
        std::uniform_int_distribution<int64_t> coordinate(0, span);
        const size_t n = 3 + random() % (round % 3 == 0 ? 30 : 9);
        std::vector<RingPoint> ring;
        while (ring.size() < n) {
            RingPoint p{static_cast<int32_t>(coordinate(random) - span / 2), static_cast<int32_t>(coordinate(random) - span / 2)};
            // Runs along one row or column, as outlines have.
            if (!ring.empty() && random() % 3 == 0) (random() % 2 ? p.row : p.column) = random() % 2 ? ring.back().row : ring.back().column;
            if (!ring.empty() && ring.back() == p) continue;
            ring.push_back(p);
        }
        if (ring.back() == ring.front()) ring.pop_back();
        const bool expected = AnyPairCrosses(ring);
        size_t i = 0, j = 0;
        const bool got = SweepRingCrossing(ring, &i, &j);
        ASSERT_EQ(got, expected) << "round " << round;
        // Every crossing pair, each once.
        bool complete = false;
        ASSERT_EQ(SweptPairs(ring, ring.size() * ring.size(), &complete), EveryCrossingPair(ring)) << "round " << round;
        EXPECT_TRUE(complete);
        if (got) {
            EXPECT_LT(i, j);
            EXPECT_TRUE(RingEdgesCross(ring, i, j)) << "round " << round;
            ++found;
        } else {
            ++clean;
        }
    }
    // Both outcomes are well represented.
    EXPECT_GT(found, 5000);
    EXPECT_GT(clean, 5000);
}

// Rings that touch themselves everywhere but never cross: teeth meeting
// at their tips, a contour led twice through one vertex, a ring running
// back along itself.
TEST(RingCrossing, TouchingRingsHaveNoCrossing) {
    const std::vector<std::vector<RingPoint>> rings = {
        {{0, 0}, {10, 5}, {0, 10}, {10, 15}, {0, 20}, {-5, 20}, {-5, 0}},
        {{0, 0}, {0, 10}, {5, 5}, {10, 10}, {10, 0}, {5, 5}},
        {{0, 0}, {0, 10}, {0, 20}, {0, 10}},
        {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}},
    };
    for (const auto& ring : rings) {
        size_t i = 0, j = 0;
        EXPECT_EQ(SweepRingCrossing(ring, &i, &j), AnyPairCrosses(ring));
    }
    size_t i = 0, j = 0;
    EXPECT_FALSE(SweepRingCrossing(rings[0], &i, &j));
    EXPECT_TRUE(SweepRingCrossing({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, &i, &j));
    EXPECT_EQ(i, 0u);
    EXPECT_EQ(j, 2u);
}

// A star of 101 points on a circle, each edge crossing 98 others, and a fan
// of edges all crossing at one point: every pair is found, and a limit
// ends the sweep with one pair more than it.
TEST(RingCrossing, StarsAndFansGiveEveryPairUpToTheLimit) {
    std::vector<RingPoint> star;
    for (int k = 0; k < 101; ++k) {
        const double a = 2 * M_PI * ((k * 50) % 101) / 101;
        star.push_back({int32_t(std::lround(1e6 * std::sin(a))), int32_t(std::lround(1e6 * std::cos(a)))});
    }
    bool complete = false;
    const auto pairs = SweptPairs(star, 1u << 20, &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(pairs.size(), 101u * 49u);
    EXPECT_EQ(pairs, EveryCrossingPair(star));
    EXPECT_EQ(SweptPairs(star, 100, &complete).size(), 101u);
    EXPECT_FALSE(complete);

    // Spokes through (0, 0), joined at their ends round a square.
    std::vector<RingPoint> fan;
    for (int32_t k = -20; k <= 20; k += 2) {
        fan.push_back({-100, k});
        fan.push_back({100, -k});
        fan.push_back({100, -k - 1});
        fan.push_back({-100, k + 1});
    }
    EXPECT_EQ(SweptPairs(fan, 1u << 20, &complete), EveryCrossingPair(fan));
    EXPECT_TRUE(complete);
}

}  // namespace

// Walking database paths: straight and curved segments in both directions,
// segment walks with their joint points, seeking, counts, elements and
// tangents, and tolerances that give no step count.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "DBPathCursor.h"
#include "DBPaths.h"

using namespace KvelDB;

namespace {

using Walked = std::vector<std::tuple<int32_t, int32_t, int32_t>>;  // row, column, code

// Collects every point with its code until the cursor reports the end. A start of -1 walks the
// whole object; otherwise start is a point's number counted from the front, for backward walks
// too.
Walked WalkOf(const Object* object, bool backward, double tolerance = 1.0, int32_t start = -1) {
    PathCursor cursor;
    pcstart(cursor, object, backward, start, tolerance);
    Walked out;
    int32_t row = 0, column = 0;
    for (int32_t code; (code = pcnext(cursor, &row, &column)) != kPointEnded;) out.emplace_back(row, column, code);
    return out;
}

Path* Straight(int points) {
    Path* path = patnew(0, 0);
    for (int i = 1; i < points; ++i) patlin(path, i, 10 * i);
    patend(path);
    return path;
}

// A curve from (0, 0) over (0, d) and (d, d) to (d, 0).
Path* Curve(int32_t d) {
    Path* path = patnew(0, 0);
    patcur(path, 0, d, d, d, d, 0);
    patend(path);
    return path;
}

// Lines and curves at random, some curves right at segment starts.
Path* RandomPath(std::mt19937& random, int pieces) {
    // The order in which the arguments of one call draw their numbers is unspecified in C++, so
    // the seed does not fix the coordinates across compilers. Compare walks with each other and
    // not with stored points.
    std::uniform_int_distribution<int32_t> place(-100000, 100000);
    Path* path = patnew(place(random), place(random));
    for (int i = 0; i < pieces; ++i) {
        if (random() % 3 == 0)
            patcur(path, place(random), place(random), place(random), place(random), place(random), place(random));
        else
            patlin(path, place(random), place(random));
    }
    // About half of the paths carry this flag, so seeking and counting are checked with and
    // without it.
    if (random() % 2) path->flags |= kReversed;
    patend(path);
    return path;
}

}  // namespace

TEST(DBPathCursorTest, StraightSegmentForwardAndBackward) {
    Path* path = Straight(5);
    const Walked forward = WalkOf(path, false);
    ASSERT_EQ(forward.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(forward[i], std::make_tuple(i, 10 * i, 0));
    // Codes are compared along with the points; this works because a straight path has code 0
    // throughout.
    Walked backward = WalkOf(path, true);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
    objdel(path);
}

TEST(DBPathCursorTest, CurvesAreCutByTheirStepCount) {
    // Step count 2: one cut point (code 2), then the end point.
    Path* two = Curve(2);
    DBPoint stored[4];
    for (int k = 0; k < 4; ++k) stored[k] = static_cast<PathSegment*>(two->head)->points->points[k];
    // Makes sure that the example is the case wanted. Two steps have one joint between them, so
    // the walk has three points: start, cut and end.
    ASSERT_EQ(cubsteps(stored, 0.75), 2);
    Walked walk = WalkOf(two, false);
    ASSERT_EQ(walk.size(), 3u);
    EXPECT_EQ(std::get<2>(walk[1]), 2);
    EXPECT_EQ(walk[2], std::make_tuple(2, 0, 0));
    // Step count 1: the end point only.
    Path* one = patnew(0, 0);
    patcur(one, 0, 1, 0, 1, 0, 2);
    patend(one);
    EXPECT_EQ(WalkOf(one, false), (Walked{{0, 0, 0}, {0, 2, 0}}));
    // A longer curve: codes 2, 1 ..., 3, then the end; backward the mirror.
    Path* long_ = Curve(4000);
    walk = WalkOf(long_, false);
    // With more than five points there are at least four cut points, so the first and the last
    // differ and codes 2 and 3 can be checked apart. A single cut, as above, has code 2.
    ASSERT_GT(walk.size(), 5u);
    EXPECT_EQ(std::get<2>(walk[1]), 2);
    EXPECT_EQ(std::get<2>(walk[walk.size() - 2]), 3);
    EXPECT_EQ(static_cast<int64_t>(walk.size()), patcount(long_, 1.0));
    Walked back = WalkOf(long_, true);
    ASSERT_EQ(back.size(), walk.size());
    for (size_t i = 0; i < walk.size(); ++i) {
        // The curve is cut from its other end here, so a rounded coordinate may differ by one.
        EXPECT_NEAR(std::get<0>(back[walk.size() - 1 - i]), std::get<0>(walk[i]), 1) << i;
        EXPECT_NEAR(std::get<1>(back[walk.size() - 1 - i]), std::get<1>(walk[i]), 1) << i;
    }
    for (Path* p : {two, one, long_}) objdel(p);
}

TEST(DBPathCursorTest, CurveAtASegmentStartRepeatsItsStart) {
    Path* path = patnew(0, 0);
    // Together with the start this makes 1022 points. A segment holds 1024, so the three points of
    // the next curve no longer fit, and the curve begins a new segment.
    for (int i = 1; i < 1022; ++i) patlin(path, i, 0);
    patcur(path, 1521, 0, 1521, 3000, 1021, 3000);
    patcur(path, 1021, 3000, 1021, 6000, 1021, 9000);  // a line: controls on its ends
    patend(path);
    const Walked walk = WalkOf(path, false);
    int repeats = 0;
    for (size_t i = 1; i < walk.size(); ++i)
        if (std::get<0>(walk[i]) == std::get<0>(walk[i - 1]) && std::get<1>(walk[i]) == std::get<1>(walk[i - 1]))
            ++repeats;
    // The repeated start is a real point of the walk, and patcount includes it, so indices taken
    // from either agree.
    EXPECT_EQ(repeats, 1);
    EXPECT_EQ(static_cast<int64_t>(walk.size()), patcount(path, 1.0));
    objdel(path);
}

TEST(DBPathCursorTest, SegmentWalksHandOutTheirJointPoints) {
    Path* path = patnew(0, 0);
    // 1030 points in all: 1024 fill the first segment and six go into the second.
    for (int i = 1; i < 1030; ++i) patlin(path, i, 0);
    patend(path);
    const auto* first = static_cast<const PathSegment*>(path->head);
    const auto* second = static_cast<const PathSegment*>(path->tail);
    const Walked forward = WalkOf(first, false);
    // Its own 1024 points and then the first point of the following segment, so that the line
    // across the joint is not lost.
    ASSERT_EQ(forward.size(), 1025u);
    EXPECT_EQ(forward.back(), std::make_tuple(1024, 0, 0));
    const Walked backward = WalkOf(second, true);
    // No following segment: its own six points, then the preceding one's
    // last point.
    ASSERT_EQ(backward.size(), 7u);
    EXPECT_EQ(backward.front(), std::make_tuple(1029, 0, 0));
    EXPECT_EQ(backward.back(), std::make_tuple(1023, 0, 0));
    const Walked firstBack = WalkOf(first, true);
    // Backward, the joint point comes first, and the count is the same as forward.
    EXPECT_EQ(firstBack.front(), std::make_tuple(1024, 0, 0));
    EXPECT_EQ(firstBack.size(), 1025u);
    objdel(path);
}

TEST(DBPathCursorTest, SeekingAndCountingAgreeWithTheWalk) {
    std::mt19937 random(253);
    for (int round = 0; round < 60; ++round) {
        Path* path = RandomPath(random, 1 + static_cast<int>(random() % 40));
        // The larger tolerance cuts curves into fewer pieces, so point numbers depend on it.
        // Count, walk and seek must use the same one.
        const double tolerance = round % 3 == 0 ? 1.0 : 25.0;
        const Walked walk = WalkOf(path, false, tolerance);
        ASSERT_EQ(static_cast<int64_t>(walk.size()), patcount(path, tolerance));
        for (int probe = 0; probe < 5; ++probe) {
            const int32_t n = static_cast<int32_t>(random() % walk.size());
            // Starting at point n has to hand out the rest of the full walk: with 10 points and n
            // = 3, seven remain, the first being point 3.
            const Walked from = WalkOf(path, false, tolerance, n);
            ASSERT_FALSE(from.empty());
            EXPECT_EQ(std::get<0>(from[0]), std::get<0>(walk[n]));
            EXPECT_EQ(std::get<1>(from[0]), std::get<1>(walk[n]));
            EXPECT_EQ(from.size(), walk.size() - n);
        }
        // The variant cursor's count, and backward seeks.
        RecCursor rec;
        rcstart(rec, path, round % 2 == 1, -1, tolerance);
        int64_t recPoints = 0;
        int32_t row = 0, column = 0;
        while (rcnext(rec, &row, &column) != kPointEnded) ++recPoints;
        // This cursor has a count of its own, patcountrc. Odd rounds walk backward and must reach
        // the same number.
        EXPECT_EQ(recPoints, patcountrc(path, tolerance));
        const int32_t n = static_cast<int32_t>(random() % walk.size());
        const Walked back = WalkOf(path, true, tolerance, n);
        // The number still counts from the front, so a backward walk from n gives the points n
        // down to 0, which is n + 1 of them.
        ASSERT_EQ(back.size(), static_cast<size_t>(n) + 1);
        EXPECT_EQ(std::get<0>(back[0]), std::get<0>(walk[n]));
        EXPECT_EQ(std::get<1>(back[0]), std::get<1>(walk[n]));
        // At or past the count, and on a path without segments: ended.
        EXPECT_TRUE(WalkOf(path, false, tolerance, static_cast<int32_t>(walk.size())).empty());
        EXPECT_TRUE(WalkOf(path, true, tolerance, static_cast<int32_t>(walk.size()) + 7).empty());
        objdel(path);
    }
    Path* empty = pathnew();
    // A path without segments ends at the first call, with or without a seek.
    EXPECT_TRUE(WalkOf(empty, false).empty());
    EXPECT_TRUE(WalkOf(empty, true, 1.0, 0).empty());
    objdel(empty);
}

TEST(DBPathCursorTest, ElementsAndTangents) {
    Path* path = patnew(0, 0);
    patlin(path, 0, 10);
    patcur(path, 0, 10, 50, 60, 100, 60);
    patend(path);
    PathCursor cursor;
    pcstart(cursor, path, false, -1, 1.0);
    int32_t flag = -1, r1 = 0, c1 = 0, r2 = 0, c2 = 0, r3 = 0, c3 = 0;
    std::vector<int32_t> flags;
    while (pcelem(cursor, &flag, &r1, &c1, &r2, &c2, &r3, &c3) == 0) flags.push_back(flag);
    // The start point and the line have flag 0, the curve has 1.
    EXPECT_EQ(flags, (std::vector<int32_t>{0, 0, 1}));
    // The six values are read after the call that ended the loop, so that call must leave the last
    // element's controls and end point in place.
    EXPECT_EQ(std::vector<int32_t>({r1, c1, r2, c2, r3, c3}), std::vector<int32_t>({0, 10, 50, 60, 100, 60}));
    // While cut: the start tangent past the control equal to the start.
    pcstart(cursor, path, false, -1, 1.0);
    int32_t row = 0, column = 0;
    // These two calls pass the start and the end of the line, so the third one stops at the first
    // cut point inside the curve. The tangent is asked for in that state.
    pcnext(cursor, &row, &column);
    pcnext(cursor, &row, &column);
    ASSERT_EQ(pcnext(cursor, &row, &column), kPointCutFirst);
    pctangent(cursor, &row, &column);
    // The first control equals the curve's start (0, 10), so the second one gives the direction:
    // (50, 60) - (0, 10) = (50, 50). The result is a difference and no longer a position.
    EXPECT_EQ(std::vector<int32_t>({row, column}), std::vector<int32_t>({50, 50}));
    objdel(path);
}

TEST(DBPathCursorTest, TolerancesWithoutAStepCountPassCurvesAsLines) {
    Path* path = Curve(40000000);
    for (double tolerance : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        const Walked walk = WalkOf(path, false, tolerance);
        EXPECT_EQ(walk, (Walked{{0, 0, 0}, {40000000, 0, 0}})) << tolerance;
        // Without a step count there are no cut points, and the count must agree with the walk:
        // start and end.
        EXPECT_EQ(patcount(path, tolerance), 2);
    }
    // The tiny tolerance runs into the limit on steps. kMaxCurveSteps steps have one cut point
    // fewer than that between them, and the two ends come on top.
    EXPECT_EQ(patcount(path, 1e-300), 2 + kMaxCurveSteps - 1);
    EXPECT_EQ(static_cast<int64_t>(WalkOf(path, true, 1e-300).size()), 2 + kMaxCurveSteps - 1);
    // Rows of ±2^31 never enter a path.
    Path* refused = patnew(INT32_MIN, 0);
    patlin(refused, INT32_MAX, 0);
    patend(refused);
    // After the refused start the later calls are still allowed, and the path stays without points
    // but must be deleted like any other.
    EXPECT_TRUE(WalkOf(refused, false).empty());
    objdel(refused);
    objdel(path);
}

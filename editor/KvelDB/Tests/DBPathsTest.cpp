// Database paths: points into segments of 1024, curve boxes at their
// extremes, finishing, closing, joining end to end, copies sharing their
// points, and what is reported.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DBPaths.h"
#include "Diagnostics.h"

using namespace KvelDB;

namespace {

using Points = std::vector<std::pair<int32_t, int32_t>>;

// The stored points of a path in logical order (control points included).
Points PointsOf(const Path* path) {
    Points out;
    for (const Object* o = path->head; o != nullptr; o = o->next) {
        const auto* segment = static_cast<const PathSegment*>(o);
        // A copy, since reversing the array in place would change points that other paths may
        // share.
        std::vector<DBPoint> points = segment->points->points;
        if (segment->flags & kReversed) std::reverse(points.begin(), points.end());
        // Row() drops the control mark kept in the word, so control points and line points look
        // alike in the result.
        for (const DBPoint& p : points) out.emplace_back(p.Row(), p.column);
    }
    return out;
}

// Keeps the reports in the order they come, so a test can check their texts by index as well as
// their number.
struct Reports {
    Reports() { KvelSys::SetDiagnosticHandler(&Collect, &texts); }
    ~Reports() { KvelSys::SetDiagnosticHandler(nullptr, nullptr); }
    static void Collect(void* data, const char* text) { static_cast<std::vector<std::string>*>(data)->push_back(text); }
    std::vector<std::string> texts;
};

}  // namespace

// The start and rows 1 to 1024 make 1025 points, one more than a segment holds. The line between
// the last two runs from one segment to the other, so both boxes have to cover it.
TEST(DBPathsTest, LinePointsFillSegmentsOf1024WithTheJointInBothBoxes) {
    Path* path = patnew(0, 0);
    patlin(path, 0, 0);  // the same point again adds nothing
    for (int i = 1; i < 1025; ++i) patlin(path, i, 2 * i);
    patend(path);
    ASSERT_NE(path->head, path->tail);
    auto* first = static_cast<PathSegment*>(path->head);
    auto* second = static_cast<PathSegment*>(path->tail);
    EXPECT_EQ(first->points->points.size(), 1024u);
    EXPECT_EQ(second->points->points.size(), 1u);
    // Row 1024 is stored only in the second segment, yet it bounds the first.
    EXPECT_EQ(first->bottom, 1024);  // the 1025th point
    EXPECT_EQ(second->top, 1023);    // the 1024th point
    EXPECT_EQ(second->bottom, 1024);
    EXPECT_EQ(path->top, 0);
    EXPECT_EQ(path->right, 2048);
    objdel(path);
}

TEST(DBPathsTest, CurveBoxesReachTheExtremesNotTheControlPoints) {
    Path* path = patnew(0, 0);
    patcur(path, 100, 0, 100, 100, 0, 100);
    patend(path);
    auto* segment = static_cast<PathSegment*>(path->head);
    EXPECT_TRUE(segment->flags & kCurved);
    // The rows 0, 100, 100, 0 peak at t = 0.5 with 0.375 * 100 + 0.375 * 100 = 75, while the
    // control points reach 100.
    EXPECT_EQ(segment->bottom, 75);
    EXPECT_EQ(segment->right, 100);
    EXPECT_EQ(segment->top, 0);
    // The word holds twice the row, with the lowest bit marking a control point.
    EXPECT_EQ(segment->points->points[1].word, 2 * 100 + 1);
    // A curve whose controls lie on its ends is a line point.
    Path* line = patnew(5, 5);
    patcur(line, 5, 5, 9, 9, 9, 9);
    patend(line);
    EXPECT_EQ(PointsOf(line), (Points{{5, 5}, {9, 9}}));
    EXPECT_FALSE(line->head->flags & kCurved);
    objdel(path);
    objdel(line);
}

TEST(DBPathsTest, CurveAtAFullSegmentStartsTheNextWithItsStart) {
    Path* path = patnew(0, 0);
    // This leaves 1022 points in the segment and room for two, but a curve adds three. It moves on
    // whole, and the next segment repeats the start (1021, 0) so that the curve can be read from
    // one segment.
    for (int i = 1; i < 1022; ++i) patlin(path, i, 0);
    patcur(path, 2000, 10, 2000, 20, 1021, 30);
    patend(path);
    ASSERT_NE(path->head, path->tail);
    auto* second = static_cast<PathSegment*>(path->tail);
    EXPECT_EQ(second->points->points.size(), 4u);
    EXPECT_EQ(second->points->points[0].Row(), 1021);
    EXPECT_FALSE(second->points->points[0].IsControl());
    objdel(path);
}

TEST(DBPathsTest, CloseAddsTheFirstPointOnce) {
    Path* open = patnew(0, 0);
    patlin(open, 0, 10);
    patlin(open, 10, 10);
    // The last point differs from the first, so (0, 0) is added; the second path already ends
    // there and stays as it is.
    patclose(open);
    EXPECT_EQ(PointsOf(open), (Points{{0, 0}, {0, 10}, {10, 10}, {0, 0}}));
    Path* closed = patnew(0, 0);
    patlin(closed, 0, 10);
    patlin(closed, 0, 0);
    patclose(closed);
    EXPECT_EQ(PointsOf(closed), (Points{{0, 0}, {0, 10}, {0, 0}}));
    objdel(open);
    objdel(closed);
}

TEST(DBPathsTest, JoiningEndToEndAndPartners) {
    // A from a1 to a2, B from b1 to b2: b1 .. b2, a2 .. a1.
    Path* a = patnew(1, 1);
    patlin(a, 2, 2);
    patlin(a, 3, 3);
    Path* b = patnew(10, 10);
    patlin(b, 20, 20);
    Path* joined = patlinee(a, b);
    // The result is the first argument, so a and joined are one object and are deleted once. b is
    // still an object of its own and is deleted separately.
    ASSERT_EQ(joined, a);
    patend(joined);
    EXPECT_EQ(PointsOf(joined), (Points{{10, 10}, {20, 20}, {3, 3}, {2, 2}, {1, 1}}));
    EXPECT_EQ(joined->top, 1);
    EXPECT_EQ(joined->bottom, 20);
    objdel(b);
    objdel(joined);

    // Two halves traced from one start: the first finished goes reversed in
    // front of the other.
    Path* left = patnew(0, 0);
    patlin(left, 5, -5);
    Path* right = patnew(0, 0);
    patlin(right, 5, 5);
    // Pairing comes before either half is finished, because it is the patend of the first half
    // that does the joining.
    patpair(left, right);
    patend(left);
    // The points have moved to the other half, leaving an empty path that still has to be deleted.
    EXPECT_EQ(left->head, nullptr);
    EXPECT_FALSE(right->flags & kJoined);
    // The half that took the points over can still grow at its end.
    patlin(right, 9, 0);
    patend(right);
    // Both halves began at (0, 0), and joining keeps both copies.
    EXPECT_EQ(PointsOf(right), (Points{{5, -5}, {0, 0}, {0, 0}, {5, 5}, {9, 0}}));
    // This left is the box edge, not the path named left: it took in column -5 from the joined
    // half.
    EXPECT_EQ(right->left, -5);
    objdel(left);
    objdel(right);
}

TEST(DBPathsTest, CopiesShareTheirPointsAndSurviveTheSource) {
    Path* source = patnew(0, 0);
    patlin(source, 0, 10);
    patlin(source, 10, 10);
    source->flags |= kOpen;
    patend(source);
    Path* copy = patcopy(source, false);
    Path* closed = patcopy(source, true);
    // The segments are separate objects with their own serial numbers; only the array of points is
    // shared.
    EXPECT_EQ(static_cast<PathSegment*>(copy->head)->points, static_cast<PathSegment*>(source->head)->points);
    EXPECT_NE(copy->head->serial, source->head->serial);
    EXPECT_TRUE(copy->flags & kOpen);
    // Deleting the source first shows that the shared points live on while a copy uses them.
    objdel(source);
    EXPECT_EQ(PointsOf(copy), (Points{{0, 0}, {0, 10}, {10, 10}}));
    // Closing adds a point to this copy alone; the plain copy, checked just above, still has
    // three.
    EXPECT_EQ(PointsOf(closed), (Points{{0, 0}, {0, 10}, {10, 10}, {0, 0}}));
    EXPECT_FALSE(closed->flags & kOpen);
    EXPECT_TRUE(closed->flags & 0x4000);
    EXPECT_EQ(copy->bottom, 10);
    objdel(copy);
    objdel(closed);
}

TEST(DBPathsTest, MisuseIsReportedAndAddsNothing) {
    Reports reports;
    patlin(nullptr, 1, 1);
    // Reports under the name patlin, which is why the first two texts are equal.
    patlinend(nullptr, 1, 1);
    EXPECT_EQ(patlinee(nullptr, nullptr), nullptr);
    Path* path = patbeg();
    // No start point for a curve; rows whose doubled word would overflow.
    patcur(path, 1, 1, 2, 2, 3, 3);
    // Doubled, 1 << 30 is 2147483648, one more than an int32_t holds. The largest accepted row, (1
    // << 30) - 1, doubles to 2147483646 and leaves room for the control bit. The negative limit is
    // the same distance from zero.
    patlin(path, 1 << 30, 0);
    patlin(path, -(1 << 30), 0);
    patlin(path, INT32_MIN, 0);
    patlin(path, (1 << 30) - 1, 0);
    patlin(path, -((1 << 30) - 1), 0);
    // One control row out of range refuses the whole curve, so its end (5, 5) is not added either.
    patcur(path, INT32_MAX, 0, 0, 0, 5, 5);
    patend(path);
    EXPECT_EQ(PointsOf(path), (Points{{(1 << 30) - 1, 0}, {-((1 << 30) - 1), 0}}));
    ASSERT_GE(reports.texts.size(), 3u);
    EXPECT_EQ(reports.texts[0], "patlin: no path");
    EXPECT_EQ(reports.texts[1], "patlin: no path");
    EXPECT_EQ(reports.texts[2], "patlinee: no path");
    // Three calls without a path, one curve without a start, three rows out of range and one curve
    // with a bad control make eight.
    EXPECT_EQ(reports.texts.size(), 8u);
    objdel(path);
}

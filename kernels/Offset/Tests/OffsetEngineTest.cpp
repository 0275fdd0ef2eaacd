// The offset contour engine: its settings and curve tangents, miter, bevel,
// round and clipped joins, the reversal, changing distances, caps, dots,
// the loop clean-up and the refusal of values that are no finite geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "OffsetEngine.h"
#include "TException.h"

namespace {

using ADT::TDoublePoint;
using Offset::TEngine;

// One output contour as the recorder receives it. The value in ended tells which call finished it;
// 0 means that neither arrived, so a test can tell an unfinished contour from a closed one.
struct OEContour {
    std::vector<TDoublePoint> points;
    bool open = false;
    int ended = 0;  // 0 none, 1 close, 2 end open
};

// Stands in as the engine's output and keeps what it is sent. The using lines bring back the base
// class overloads that the overrides of the same name would otherwise hide.
class OERecorder : public ADT::TDoublePointContourEngine {
public:
    using ADT::TDoublePointContourEngine::CurveTo;
    using ADT::TDoublePointContourEngine::LineTo;
    using ADT::TDoublePointContourEngine::MoveTo;

    // The flag is copied into a contour at MoveTo, so it counts only for contours begun after this
    // call.
    void SetOpen(bool flag) override { openFlag = flag; }
    void MoveTo(const TDoublePoint& p) override {
        contours.push_back(OEContour());
        contours.back().open = openFlag;
        contours.back().points.push_back(p);
    }
    // Needs an earlier MoveTo, as do Close and EndOpen: back() on an empty list is undefined.
    void LineTo(const TDoublePoint& p) override { contours.back().points.push_back(p); }
    // Keeps the curve's end point and drops both control points, so a recorded contour is a plain
    // polygon and OEArea would take a curve as its chord.
    void CurveTo(const TDoublePoint&, const TDoublePoint&, const TDoublePoint& p) override { LineTo(p); }
    void Close() override { contours.back().ended = 1; }
    void EndOpen() override { contours.back().ended = 2; }
    bool openFlag = false;
    std::vector<OEContour> contours;
};

// Shoelace sum over the points, with the last one joined to the first by the modulo. Positive
// means counter-clockwise with y upwards, and an empty list gives 0. kClockwise sums to -200 and
// so returns -100.
double OEArea(const std::vector<TDoublePoint>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const TDoublePoint& u = p[i];
        const TDoublePoint& v = p[(i + 1) % p.size()];
        a += u.x * v.y - u.y * v.x;
    }
    return a / 2;
}

// The tolerance applies to each axis on its own, so a match lies in a square around (x, y), not in
// a circle. Extra points in the list don't matter, which is why several tests check the size as
// well.
bool OEHas(const std::vector<TDoublePoint>& pts, double x, double y, double eps = 1e-9) {
    for (const TDoublePoint& p : pts)
        if (std::fabs(p.x - x) <= eps && std::fabs(p.y - y) <= eps) return true;
    return false;
}

// Sends the points as one contour. The list must not be empty, and a closed polygon does not
// repeat its first point, since Close supplies the last edge.
void OEPolygon(TEngine& e, const std::vector<TDoublePoint>& pts, bool closed = true) {
    e.MoveTo(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i) e.LineTo(pts[i]);
    if (closed)
        e.Close();
    else
        e.EndOpen();
}

// The engine's left side is outside this square and inside the next one: the first edge runs up
// from (0, 0), so its left is negative x. The same mode therefore grows one square and shrinks the
// other.
const std::vector<TDoublePoint> kClockwise = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
const std::vector<TDoublePoint> kCounterClockwise = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(OffsetSettingsTest, SettersKeepWhatTheyAreNotGiven) {
    OERecorder r;
    TEngine e(&r);
    // A limit of zero or less leaves the stored limit alone while the style still changes, so 4
    // here is the value the engine starts with.
    e.SetJoin(TEngine::kMiter, 0);
    EXPECT_EQ(e.joinStyle, TEngine::kMiter);
    EXPECT_EQ(e.miterLimit, 4.0);
    e.SetJoin(TEngine::kBevel, -2);
    EXPECT_EQ(e.miterLimit, 4.0);
    e.SetJoin(TEngine::kBevel, 2.5);
    EXPECT_EQ(e.miterLimit, 2.5);
    // The direction is stored as a unit vector: (3, 4) has length 5 and becomes (0.6, 0.8).
    const TDoublePoint d{3, 4}, zero{0, 0};
    e.SetStartCap(TEngine::kCutCap, &d, 7);
    EXPECT_DOUBLE_EQ(e.startCapDirection.x, 0.6);
    EXPECT_DOUBLE_EQ(e.startCapDirection.y, 0.8);
    EXPECT_EQ(e.startCapLimit, 7);
    // NoDirection, a zero vector and a negative limit each mean "keep the old value"; only the cap
    // style is replaced by these two calls.
    e.SetStartCap(TEngine::kButtCap, &Offset::NoDirection, -1.0);
    e.SetStartCap(TEngine::kButtCap, &zero, -1.0);
    EXPECT_DOUBLE_EQ(e.startCapDirection.x, 0.6);
    EXPECT_EQ(e.startCapLimit, 7);
    EXPECT_EQ(e.startCapStyle, TEngine::kButtCap);
    e.SetCaps(TEngine::kSquareCap, &d, 3);
    EXPECT_EQ(e.endCapStyle, TEngine::kSquareCap);
    EXPECT_DOUBLE_EQ(e.endCapDirection.y, 0.8);
    // A record built from a single distance is constant along its segment: start and end equal the
    // nominal value and no function is attached.
    const Offset::TDistanceRecord record(2.5);
    EXPECT_EQ(record.nominal, 2.5);
    EXPECT_EQ(record.start, 2.5);
    EXPECT_EQ(record.end, 2.5);
    EXPECT_EQ(record.function, nullptr);
    EXPECT_TRUE(Offset::DoublePointsEqual({1, 2}, {1, 2}));
    // The comparison has no tolerance as wide as 1e-7, so nearly equal points still count as
    // different.
    EXPECT_FALSE(Offset::DoublePointsEqual({1, 2}, {1, 2.0000001}));
}

TEST(OffsetSettingsTest, CurveTangents) {
    // The first control point coincides with the start, so the tangent has to come from the next
    // distinct point, (0, 5), which gives (0, 1).
    const Offset::TCubic first({0, 0}, {0, 0}, {0, 5}, {9, 9});
    EXPECT_DOUBLE_EQ(first.StartTangent().x, 0);
    EXPECT_DOUBLE_EQ(first.StartTangent().y, 1);
    // The mirrored case: the last control point lies on the end, so the tangent runs from (1, 1)
    // to (4, 0). That is (3, -1) with length sqrt(10).
    const Offset::TCubic end({0, 0}, {1, 1}, {4, 0}, {4, 0});
    EXPECT_DOUBLE_EQ(end.EndTangent().x, 3 / std::sqrt(10.0));
    // A curve shrunk to one point has no direction at all; (1, 0) is the agreed fallback, which
    // avoids a division by zero length.
    const Offset::TCubic point({2, 2}, {2, 2}, {2, 2}, {2, 2});
    EXPECT_EQ(point.StartTangent().x, 1);
    EXPECT_EQ(point.StartTangent().y, 0);
    EXPECT_EQ(point.EndTangent().x, 1);
}

// No distance is set, so the expected corners also fix the engine's starting distance at 1.
TEST(OffsetEngineTest, ClockwiseSquareMiterOutside) {
    OERecorder r;
    TEngine e(&r);
    e.SetMode(3);
    e.SetJoin(TEngine::kMiter, 4);
    OEPolygon(e, kClockwise);
    ASSERT_EQ(r.contours.size(), 1u);
    const OEContour& c = r.contours[0];
    EXPECT_EQ(c.ended, 1);
    // Exactly one point per corner shows that each miter is a single point and that the start is
    // not repeated at the end.
    EXPECT_EQ(c.points.size(), 4u);
    for (const TDoublePoint& p : std::vector<TDoublePoint>{{-1, -1}, {-1, 11}, {11, 11}, {11, -1}})
        EXPECT_TRUE(OEHas(c.points, p.x, p.y)) << p.x << "," << p.y;
    EXPECT_GT(OEArea(c.points), 0);  // counter-clockwise
    // The square grows by 1 on each side, so 12 times 12 gives 144. The sign is the reverse of the
    // input's, whose area is -100.
    EXPECT_NEAR(OEArea(c.points), 144, 1e-9);
}

TEST(OffsetEngineTest, CounterClockwiseSquareInnerJoinsPassThroughVertices) {
    OERecorder r;
    TEngine e(&r);
    e.SetMode(3);
    e.SetJoin(TEngine::kMiter, 4);
    OEPolygon(e, kCounterClockwise);
    ASSERT_EQ(r.contours.size(), 1u);
    // In the raw output an inner join goes from the end of one offset edge to the vertex and on to
    // the start of the next edge, so the input's corners show up as points and small loops remain.
    for (const TDoublePoint& p : kCounterClockwise) EXPECT_TRUE(OEHas(r.contours[0].points, p.x, p.y));
    OERecorder s;
    TEngine cleaned(&s);
    cleaned.SetMode(3);
    cleaned.SetJoin(TEngine::kMiter, 4);
    // Turns on the loop clean-up; everything else matches the first engine, so any difference in
    // the result comes from this step.
    cleaned.postPass = 1;
    OEPolygon(cleaned, kCounterClockwise);
    ASSERT_EQ(s.contours.size(), 1u);
    // The crossings replace the loops of the corners between the list's
    // ends; the loop at the start vertex spans the ends and stays.
    for (const TDoublePoint& p : std::vector<TDoublePoint>{{1, 9}, {9, 9}, {9, 1}})
        EXPECT_TRUE(OEHas(s.contours[0].points, p.x, p.y)) << p.x << "," << p.y;
    for (const TDoublePoint& p : std::vector<TDoublePoint>{{10, 10}, {10, 0}, {0, 10}})
        EXPECT_FALSE(OEHas(s.contours[0].points, p.x, p.y)) << p.x << "," << p.y;
    // Three crossings plus the three points of the loop left at the start vertex: (1, 0), (0, 0)
    // and (0, 1).
    EXPECT_EQ(s.contours[0].points.size(), 6u);
}

// An open right-angle turn to the right seen on the left list: the outer
// side. Returns the points of the left side only.
std::vector<TDoublePoint> OETurn(int32_t join, double distance, double tolerance, TDoublePoint second) {
    // The path runs 100 units up the y axis and then to second, so the join under test sits at (0,
    // 100). Its incoming side is offset to negative x.
    OERecorder r;
    TEngine e(&r);
    e.SetMode(3);
    e.SetJoin(join, 4);
    e.SetTolerance(tolerance);
    e.SetDistance(distance);
    e.SetCaps(TEngine::kButtCap, &Offset::NoDirection, -1);
    OEPolygon(e, {{0, 0}, {0, 100}, second}, false);
    // An empty list stands for no output, so the caller's expectations fail instead of the access
    // to contours[0].
    return r.contours.empty() ? std::vector<TDoublePoint>() : r.contours[0].points;
}

TEST(OffsetEngineTest, RoundJoinSettles) {
    const std::vector<TDoublePoint> arc = OETurn(TEngine::kRound, 10, 1, {100, 100});
    EXPECT_GT(arc.size(), 6u);
    // The filter picks the quadrant strictly outside the corner, where only arc points can lie.
    // Each must be exactly 10 from the vertex, since the arc's points are on the circle and only
    // its chords cut inside.
    for (const TDoublePoint& p : arc)
        if (p.x < 0 && p.y > 100) {
            EXPECT_NEAR(std::hypot(p.x, p.y - 100), 10, 1e-9);
        }
    // With a tolerance of 100 against a radius of 10 the chord across the whole corner is good
    // enough, so the round join settles for a bevel.
    const std::vector<TDoublePoint> bevel = OETurn(TEngine::kRound, 10, 100, {100, 100});
    // The butt ends put the contour's end points on the open outline.
    EXPECT_EQ(bevel.size(), 6u);
    EXPECT_TRUE(OEHas(bevel, -10, 100));
    EXPECT_TRUE(OEHas(bevel, 0, 110));
    // cos = 0.95 between the two directions.
    const double s = std::sqrt(1 - 0.95 * 0.95);
    // The second direction is (s, 0.95), a turn of only about 18 degrees. The round join then
    // becomes one miter point in place of the bevel's two, so the count falls from 6 to 5.
    const std::vector<TDoublePoint> miter = OETurn(TEngine::kRound, 10, 1, {100 * s, 100 + 100 * 0.95});
    EXPECT_EQ(miter.size(), 5u);
}

TEST(OffsetEngineTest, ReversalMiterBevelsClippedSquaresOff) {
    // The path doubles back on itself, so the two offset lines are parallel and have no miter
    // point. The join runs straight across from (-1, 100) to (1, 100) instead.
    const std::vector<TDoublePoint> bevel = OETurn(TEngine::kMiter, 1, 1, {0, 50});
    EXPECT_TRUE(OEHas(bevel, -1, 100));
    EXPECT_TRUE(OEHas(bevel, 1, 100));
    EXPECT_EQ(bevel.size(), 6u);
    // The clipped miter has a limit to stop at even here: 4 times the distance of 1 puts the flat
    // end at y = 100 + 4.
    const std::vector<TDoublePoint> clipped = OETurn(TEngine::kClippedMiter, 1, 1, {0, 50});
    EXPECT_TRUE(OEHas(clipped, -1, 104));
    EXPECT_TRUE(OEHas(clipped, 1, 104));
}

TEST(OffsetEngineTest, DistanceChangesAlongTheSegment) {
    OERecorder r;
    TEngine e(&r);
    e.SetMode(3);
    e.SetCaps(TEngine::kButtCap, &Offset::NoDirection, -1);
    e.SetJoin(TEngine::kBevel, 4);
    e.SetDistance(5);
    e.MoveTo(0.0, 0.0);
    e.LineTo(100.0, 0.0);
    // A distance set between two segments is reached gradually. The second segment starts at the
    // old distance, 5, and arrives at the new one, 10, at its end.
    e.SetDistance(10);
    e.LineTo(100.0, -100.0);
    e.EndOpen();
    ASSERT_EQ(r.contours.size(), 1u);
    EXPECT_TRUE(OEHas(r.contours[0].points, 0, 5));
    EXPECT_TRUE(OEHas(r.contours[0].points, 100, 5));
    // The second segment runs downwards, so its left is positive x: 100 + 5 at the start and 100 +
    // 10 at the end.
    EXPECT_TRUE(OEHas(r.contours[0].points, 105, 0));
    EXPECT_TRUE(OEHas(r.contours[0].points, 110, -100));
}

TEST(OffsetEngineTest, DotOfTheDistance) {
    // Two ways to give a contour without length: a MoveTo closed at once, and a LineTo to the same
    // point followed by EndOpen. Both must give a full circle around the point.
    for (int ending = 0; ending < 2; ++ending) {
        OERecorder r;
        TEngine e(&r);
        e.SetDistance(7);
        e.MoveTo(3.0, 4.0);
        if (ending == 0) {
            e.Close();
        } else {
            e.LineTo(3.0, 4.0);
            e.EndOpen();
        }
        ASSERT_EQ(r.contours.size(), 1u);
        EXPECT_GT(r.contours[0].points.size(), 8u);
        for (const TDoublePoint& p : r.contours[0].points) EXPECT_NEAR(std::hypot(p.x - 3, p.y - 4), 7, 1e-9);
        // The next contour holds no point of the dot.
        e.SetCaps(TEngine::kButtCap, &Offset::NoDirection, -1);
        // Reuses the same engine to show that the dot leaves nothing behind. The dot reaches at
        // most x = 10, while this butt-ended line starts at x = 100, so a bound of 99 separates
        // them.
        OEPolygon(e, {{100, 100}, {200, 100}}, false);
        ASSERT_EQ(r.contours.size(), 2u);
        for (const TDoublePoint& p : r.contours[1].points) EXPECT_GT(p.x, 99);
    }
    OERecorder r;
    TEngine e(&r);
    // The cases that draw nothing: a closed single point with square caps, and a lone MoveTo ended
    // as open, which stays empty even with round caps because no LineTo came.
    e.SetCaps(TEngine::kSquareCap, &Offset::NoDirection, -1);
    e.MoveTo(0.0, 0.0);
    e.Close();
    e.SetCaps(TEngine::kRoundCap, &Offset::NoDirection, -1);
    e.MoveTo(0.0, 0.0);
    e.EndOpen();
    EXPECT_TRUE(r.contours.empty());
}

TEST(OffsetEngineTest, ButtAndSquareOpenOutlines) {
    OERecorder r;
    TEngine e(&r);
    e.SetDistance(2);
    e.SetCaps(TEngine::kButtCap, &Offset::NoDirection, -1);
    OEPolygon(e, {{0, 0}, {10, 0}}, false);
    ASSERT_EQ(r.contours.size(), 1u);
    // An open input still yields a closed outline around the line.
    EXPECT_EQ(r.contours[0].ended, 1);
    // Length 10 times a width of 2 + 2. The absolute value keeps the check independent of the
    // outline's direction.
    EXPECT_NEAR(std::fabs(OEArea(r.contours[0].points)), 40, 1e-9);
    e.SetCaps(TEngine::kSquareCap, &Offset::NoDirection, -1);
    OEPolygon(e, {{0, 0}, {10, 0}}, false);
    ASSERT_EQ(r.contours.size(), 2u);
    const std::vector<TDoublePoint>& sq = r.contours[1].points;
    // Square caps add the distance at both ends: (10 + 2 + 2) times 4 is 56.
    EXPECT_NEAR(std::fabs(OEArea(sq)), 56, 1e-9);
    for (const TDoublePoint& p : std::vector<TDoublePoint>{{-2, -2}, {12, -2}, {12, 2}, {-2, 2}})
        EXPECT_TRUE(OEHas(sq, p.x, p.y));
    // Unlike butt caps, square caps must not route the outline through the contour's own end
    // points, which lie on y = 0.
    for (const TDoublePoint& p : sq) EXPECT_NE(p.y, 0);
}

// Sides modes 1 and 2: the band between the contour and one offset.
TEST(OffsetEngineTest, BandsWithTheInputContour) {
    for (uint32_t mode : {1u, 2u}) {
        OERecorder r;
        TEngine e(&r);
        e.SetMode(mode);
        e.SetDistance(2);
        e.SetCaps(TEngine::kButtCap, &Offset::NoDirection, -1);
        OEPolygon(e, {{0, 0}, {10, 0}}, false);
        ASSERT_EQ(r.contours.size(), 1u) << mode;
        // Half of the full stroke: 10 long and 2 wide on one side only.
        EXPECT_NEAR(std::fabs(OEArea(r.contours[0].points)), 20, 1e-9) << mode;
        // Written as an equality so that one line serves both modes: y must be at least 0 for mode
        // 1 and at most 0 for mode 2. Points on the contour itself, at y = 0, pass in both.
        for (const TDoublePoint& p : r.contours[0].points) EXPECT_EQ(p.y, mode == 1 ? std::fabs(p.y) : -std::fabs(p.y));
        e.SetJoin(TEngine::kMiter, 4);
        OEPolygon(e, kClockwise);
        // The recorder still holds the open band from above, so the closed square adds two
        // contours: its input and one offset.
        ASSERT_EQ(r.contours.size(), 3u) << mode;
        // Mode 1: the input square, then the outer square; mode 2: the
        // inner side (raw, with its inner-join loops), then the input.
        if (mode == 1) {
            EXPECT_NEAR(std::fabs(OEArea(r.contours[1].points)), 100, 1e-9);
            // The outer square has sides of 10 + 2 + 2, so its area is 14 times 14.
            EXPECT_NEAR(std::fabs(OEArea(r.contours[2].points)), 196, 1e-9);
        } else {
            for (const TDoublePoint& p : std::vector<TDoublePoint>{{0, 10}, {10, 10}, {10, 0}, {2, 10}, {0, 8}})
                EXPECT_TRUE(OEHas(r.contours[1].points, p.x, p.y)) << p.x << "," << p.y;
            EXPECT_NEAR(std::fabs(OEArea(r.contours[2].points)), 100, 1e-9);
        }
    }
}

TEST(OffsetEngineTest, CutCapsFallBackToButt) {
    // Three directions that can't give a slanted cut on a horizontal line: square to it, which is
    // the butt cap already, parallel to it, and so flat that at distance 1 the cut would run 100
    // units along the line, far past the limit of 4.
    const TDoublePoint directions[] = {{0, 1}, {1, 0}, {100, 1}};
    for (const TDoublePoint& d : directions) {
        OERecorder r;
        TEngine e(&r);
        e.SetCaps(TEngine::kCutCap, &d, 4);
        OEPolygon(e, {{0, 0}, {10, 0}}, false);
        for (const Offset::TEndRecord& end : e.ends) EXPECT_EQ(end.cap, TEngine::kButtCap) << d.x << "," << d.y;
    }
    OERecorder r;
    TEngine e(&r);
    // At 45 degrees the cut moves only 1 unit along the line for a distance of 1, well within the
    // limit, so the cut style has to survive.
    const TDoublePoint slanted{1, 1};
    e.SetCaps(TEngine::kCutCap, &slanted, 4);
    e.SetMode(4);
    OEPolygon(e, {{0, 0}, {10, 0}}, false);
    EXPECT_EQ(e.ends[3].cap, TEngine::kCutCap);
    // Both sides cut along 45 degrees: the outline ends on the cut lines
    // through the contour ends.
    OERecorder both;
    TEngine f(&both);
    f.SetCaps(TEngine::kCutCap, &slanted, 4);
    OEPolygon(f, {{0, 0}, {10, 0}, {20, 0}}, false);
    for (const Offset::TEndRecord& end : f.ends) EXPECT_EQ(end.cap, TEngine::kCutCap);
    ASSERT_EQ(both.contours.size(), 1u);
    for (const TDoublePoint& p : both.contours[0].points) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        // A cut line of direction (1, 1) keeps x - y constant: 0 through the start and 20 through
        // the end (20, 0). All points of the outline must lie between the two.
        EXPECT_GE(p.x - p.y, -1e-9);
        EXPECT_LE(p.x - p.y, 20 + 1e-9);
    }
}

TEST(OffsetEngineTest, CurvesFollowTheArcAtTheDistance) {
    OERecorder r;
    TEngine e(&r);
    e.SetMode(4);
    e.SetDistance(5);
    e.SetTolerance(0.01);
    // The usual control arm for a quarter circle of radius 100 as a cubic, running
    // counter-clockwise from (100, 0) to (0, 100). Its right side is the outside, hence the radius
    // of 105 expected below.
    const double k = 0.5522847498 * 100;
    e.MoveTo(100.0, 0.0);
    e.CurveTo(100.0, k, k, 100.0, 0.0, 100.0);
    // Set only after the curve has been sent; the two butt ends counted below show that this is
    // still early enough for both caps.
    e.SetCaps(TEngine::kButtCap, &Offset::NoDirection, -1);
    e.EndOpen();
    ASSERT_EQ(r.contours.size(), 1u);
    // Every point but the two butt ends (on the curve) lies at the distance.
    int32_t ends = 0;
    for (const TDoublePoint& p : r.contours[0].points) {
        // Singles out the butt ends by their radius of 100, so that they don't fail the distance
        // check.
        if (std::fabs(std::hypot(p.x, p.y) - 100) < 1e-9) {
            ++ends;
            continue;
        }
        // The slack is wider than the engine's tolerance of 0.01 because the cubic itself strays
        // from the true circle by up to about 0.027 at this radius.
        EXPECT_NEAR(std::hypot(p.x, p.y), 105, 0.1);
    }
    EXPECT_EQ(ends, 2);
    EXPECT_GT(r.contours[0].points.size(), 20u);
}

TEST(OffsetEngineTest, HostileValuesAreRefused) {
    OERecorder r;
    TEngine e(&r);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(e.SetDistance(nan), ADT::TAccessException);
    // A finite number, but so large that products of it overflow to infinity, so it is refused
    // like infinity itself.
    EXPECT_THROW(e.SetDistance(1e308), ADT::TAccessException);
    EXPECT_THROW(e.SetDistance(std::numeric_limits<double>::infinity()), ADT::TAccessException);
    EXPECT_THROW(e.SetTolerance(0), ADT::TAccessException);
    EXPECT_THROW(e.SetTolerance(nan), ADT::TAccessException);
    EXPECT_THROW(e.MoveTo(nan, 0.0), ADT::TAccessException);
    // A valid MoveTo has to work after the refusals above; it also opens the contour that the next
    // two calls need.
    e.MoveTo(0.0, 0.0);
    EXPECT_THROW(e.LineTo(TDoublePoint{1, nan}), ADT::TAccessException);
    EXPECT_THROW(e.CurveTo(1.0, 1.0, nan, 2.0, 3.0, 3.0), ADT::TAccessException);
    EXPECT_THROW(e.SetMode(5), ADT::TAccessException);
    EXPECT_THROW(TEngine(nullptr), ADT::TAccessException);
    // A radius huge against the tolerance: the arc's steps stay bounded.
    OERecorder big;
    TEngine f(&big);
    // Keeping chords within 1e-3 of a circle of radius 1e12 would take steps of about 9e-8
    // radians, some 70 million points. kMaxArcSteps has to cap that count.
    f.SetDistance(1e12);
    f.SetTolerance(1e-3);
    f.MoveTo(0.0, 0.0);
    f.Close();
    ASSERT_EQ(big.contours.size(), 1u);
    EXPECT_LE(big.contours[0].points.size(), size_t(TEngine::kMaxArcSteps) + 2);
}

}  // namespace

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "OvTestSupport.h"

namespace {

// The settings, input and recorded output of one run, kept so that all cases can go to the Python
// script in a single call.
struct OECase {
    uint32_t mode;
    double distance;
    double tolerance;
    std::vector<TDoublePoint> input;
    std::vector<OEContour> output;
};

// Seeded convex, concave and star polygons, clockwise, offset with round
// joins and the loop clean-up in sides modes 3 (outwards), 4 (inwards) and 0 (the band between),
// against Shapely's buffer: the raw outlines under the non-zero rule differ
// from the buffer by at most perimeter times tolerance (plus the grid's
// sampling error).
TEST(OffsetOracleTest, RoundJoinsAgainstBuffer) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty()) GTEST_SKIP() << "needs python3";
    // The fixed seed makes the cases repeat from run to run. The draws share one sequence, so
    // adding or moving a draw changes every later case.
    std::mt19937 rng(256);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<OECase> cases;
    for (int32_t k = 0; k < 18; ++k) {
        OECase c;
        // The mode changes with each case and the shape with every third one, so 18 cases run
        // through the nine combinations twice.
        c.mode = std::vector<uint32_t>{3, 4, 0}[k % 3];
        c.distance = 2 + 6 * unit(rng);
        c.tolerance = 0.1 + 0.3 * unit(rng);
        // Gives 5 to 14 corners, because the draw stays below 1.
        const int32_t n = 5 + int32_t(10 * unit(rng));
        const int32_t shape = (k / 3) % 3;
        for (int32_t i = 0; i < n; ++i) {
            // Clockwise: decreasing angle.
            const double angle = -2 * M_PI * i / n;
            // Shape 0 keeps this radius and is a regular convex polygon, shape 1 draws each radius
            // between 30 and 50, and shape 2 alternates between 50 and 25 as a star.
            double r = 50;
            if (shape == 1) r = 30 + 20 * unit(rng);
            if (shape == 2) r = (i % 2) ? 25 : 50;
            c.input.push_back({r * std::cos(angle), r * std::sin(angle)});
        }
        OERecorder rec;
        TEngine e(&rec);
        e.SetMode(c.mode);
        e.SetDistance(c.distance);
        e.SetTolerance(c.tolerance);
        // As every caller does: inner-corner loops would stay in the
        // non-zero area of an inward offset.
        e.postPass = 1;
        OEPolygon(e, c.input);
        c.output = rec.contours;
        cases.push_back(c);
    }
    ovtest::ScratchDir dir;
    {
        std::ofstream in(dir.File("cases.txt"));
        // 17 significant digits carry a double through text without loss, so the script sees the
        // very same points.
        in.precision(17);
        // Each case is three parts: the settings, the input points after their count, and the
        // number of output contours followed by one counted line for each. The enclosing block
        // closes the file before the script reads it.
        for (const OECase& c : cases) {
            in << "case " << c.mode << " " << c.distance << " " << c.tolerance << "\nin " << c.input.size();
            for (const TDoublePoint& p : c.input) in << " " << p.x << " " << p.y;
            in << "\nout " << c.output.size() << "\n";
            for (const OEContour& o : c.output) {
                in << "c " << o.points.size();
                for (const TDoublePoint& p : o.points) in << " " << p.x << " " << p.y;
                in << "\n";
            }
        }
    }
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({python, ovtest::SourceFile("kernels/Offset/Tests/offset_oracle.py"),
                                      dir.File("cases.txt")},
                                     output),
              0)
        << output;
    std::istringstream lines(output);
    for (size_t k = 0; k < cases.size(); ++k) {
        double difference = 0, cell = 0;
        // The script answers with two numbers per case, in the order in which the cases were
        // written; a missing one stops the test at that case.
        ASSERT_TRUE(lines >> difference >> cell) << k;
        double perimeter = 0;
        const std::vector<TDoublePoint>& in = cases[k].input;
        for (size_t i = 0; i < in.size(); ++i)
            perimeter += std::hypot(in[(i + 1) % in.size()].x - in[i].x, in[(i + 1) % in.size()].y - in[i].y);
        // An outward offset adds the arcs of its corners, which for a convex polygon make up one
        // full turn at the distance.
        perimeter += 2 * M_PI * cases[k].distance;
        // Both sides of a band have their own boundary.
        const double sides = cases[k].mode == 0 ? 2 : 1;
        // The square root turns the grid cell's area into a length, which can then be added to the
        // tolerance as the width of the strip allowed along the boundary.
        const double allowed = sides * perimeter * (cases[k].tolerance + std::sqrt(cell));
        EXPECT_LE(difference, allowed) << "case " << k << " mode " << cases[k].mode;
    }
}

}  // namespace

#include <clipper.hpp>

namespace {

// Clipper works on integers: points are scaled by a power of two that
// brings the largest coordinate near 2^40, far inside its range and far
// finer than any tolerance used here.
struct OEClipperScale {
    double factor = 1;
    ClipperLib::Path Path(const std::vector<TDoublePoint>& points) const {
        ClipperLib::Path path;
        for (const TDoublePoint& p : points)
            path.push_back(ClipperLib::IntPoint(ClipperLib::cInt(std::llround(p.x * factor)),
                                                ClipperLib::cInt(std::llround(p.y * factor))));
        return path;
    }
    // Clipper's areas are signed and holes count negative, so the plain sum is the net area.
    // Dividing by the factor squared returns it to the input's units.
    double Area(const ClipperLib::Paths& paths) const {
        double a = 0;
        for (const ClipperLib::Path& p : paths) a += ClipperLib::Area(p);
        return a / (factor * factor);
    }
};

// Takes all paths as closed and fills both operands by the non-zero rule. A union with an empty
// second operand merges the overlaps within the first.
ClipperLib::Paths OEClipperOp(ClipperLib::ClipType op, const ClipperLib::Paths& a, const ClipperLib::Paths& b) {
    ClipperLib::Clipper c;
    c.AddPaths(a, ClipperLib::ptSubject, true);
    c.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    c.Execute(op, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return result;
}

// The delta and the arc tolerance have to be in the scaled integer units of the path; the miter
// limit is a multiple of delta and needs no scaling. A negative delta shrinks a closed polygon.
ClipperLib::Paths OEClipperOffset(const ClipperLib::Path& in, ClipperLib::JoinType join, ClipperLib::EndType end,
                                  double delta, double miterLimit, double arcTolerance) {
    ClipperLib::ClipperOffset o(miterLimit, arcTolerance);
    o.AddPath(in, join, end);
    ClipperLib::Paths result;
    o.Execute(result, delta);
    return result;
}

// Seeded convex and star polygons, clockwise, and open polylines at 1-unit,
// 50-unit and 2^28-unit scales, offset by our engine and by Clipper's
// ClipperOffset with the same join, end, distance and arc tolerance. Our
// raw outlines are resolved by a non-zero union. Both approximate the same
// exact offset, differing only where arcs are replaced by chords: each
// chord lies within the tolerance of its arc, so the symmetric difference
// is at most the length of the offset boundary times the tolerance. That
// length is bounded by the input's perimeter (twice for an open line or a
// band) plus one full turn of the distance per side.
TEST(OffsetOracleTest, AgainstClipperOffset) {
    // Clipper squares a corner off at the distance: our miter clipped at
    // a limit of 1. Miter limits are in the same unit (the distance).
    struct Join {
        int32_t ours;
        double limit;
        ClipperLib::JoinType theirs;
    };
    struct End {
        int32_t cap;  // -1 for a closed contour
        ClipperLib::EndType theirs;
    };
    const Join joins[] = {{TEngine::kRound, 10, ClipperLib::jtRound},
                          {TEngine::kMiter, 10, ClipperLib::jtMiter},
                          {TEngine::kClippedMiter, 1, ClipperLib::jtSquare}};
    const End ends[] = {{-1, ClipperLib::etClosedPolygon},
                        {TEngine::kButtCap, ClipperLib::etOpenButt},
                        {TEngine::kSquareCap, ClipperLib::etOpenSquare},
                        {TEngine::kRoundCap, ClipperLib::etOpenRound}};
    // Applied to the base radius of 50, these give polygons of radius 3.125, 50 and 2^28. The
    // distance and tolerance are scaled along, so the shapes keep their proportions.
    const double scales[] = {1.0 / 16, 1, double(1 << 28) / 50};
    std::mt19937 rng(2561);
    std::uniform_real_distribution<double> unit(0, 1);
    int32_t compared = 0;
    for (const double scale : scales) {
        for (const Join& join : joins) {
            for (const End& end : ends) {
                const bool closed = end.cap < 0;
                // Clipper's open end types always offset both sides of a line, so only mode 0 can
                // be compared there.
                for (const uint32_t mode : closed ? std::vector<uint32_t>{3, 4, 0} : std::vector<uint32_t>{0}) {
                    for (int32_t shape = 0; shape < 2; ++shape) {
                        std::vector<TDoublePoint> input;
                        const int32_t n = 5 + int32_t(8 * unit(rng));
                        for (int32_t i = 0; i < n; ++i) {
                            const double angle = -2 * M_PI * i / n;
                            const double r = (shape == 1 && i % 2) ? 35 : 50;
                            input.push_back({scale * r * std::cos(angle), scale * r * std::sin(angle)});
                        }
                        // Dropping the last corner leaves a polyline of at least four points with
                        // a wide gap between its ends, so the two caps stay clear of being a
                        // closed shape.
                        if (!closed) input.pop_back();
                        const double distance = scale * (2 + 6 * unit(rng));
                        const double tolerance = scale * (0.1 + 0.3 * unit(rng));
                        OERecorder rec;
                        TEngine e(&rec);
                        e.SetMode(mode);
                        e.SetDistance(distance);
                        e.SetTolerance(tolerance);
                        e.SetJoin(join.ours, join.limit);
                        if (!closed) e.SetCaps(end.cap, &Offset::NoDirection, -1);
                        e.postPass = 1;
                        OEPolygon(e, input, closed);

                        double largest = 0;
                        for (const TDoublePoint& p : input)
                            largest = std::max(largest, std::max(std::fabs(p.x), std::fabs(p.y)));
                        OEClipperScale s;
                        // For a largest value of 58, ilogb gives 5 and the factor is 2^35, which
                        // takes 58 to just under 2^41. The distance is included because the offset
                        // reaches further out than the input.
                        s.factor = std::ldexp(1.0, 40 - std::ilogb(largest + distance));
                        ClipperLib::Paths raw;
                        for (const OEContour& o : rec.contours) raw.push_back(s.Path(o.points));
                        const ClipperLib::Paths ours = OEClipperOp(ClipperLib::ctUnion, raw, {});
                        const ClipperLib::Path in = s.Path(input);
                        const double delta = distance * s.factor, arc = tolerance * s.factor;
                        ClipperLib::Paths theirs;
                        // Clipper has no band around a closed polygon as a single offset, so it is
                        // built as the grown polygon minus the shrunk one.
                        if (mode == 0 && closed)
                            theirs = OEClipperOp(ClipperLib::ctDifference,
                                                 OEClipperOffset(in, join.theirs, end.theirs, delta, join.limit, arc),
                                                 OEClipperOffset(in, join.theirs, end.theirs, -delta, join.limit, arc));
                        else
                            theirs = OEClipperOffset(in, join.theirs, end.theirs, mode == 4 ? -delta : delta, join.limit,
                                                     arc);
                        // The exclusive-or keeps what only one of the two results covers, so
                        // missing and surplus areas both count and can't cancel out.
                        const double difference = s.Area(OEClipperOp(ClipperLib::ctXor, ours, theirs));
                        double perimeter = 0;
                        // A closed polygon has as many edges as points; an open line has one
                        // fewer, so the closing edge is left out.
                        for (size_t i = 0; i + (closed ? 0 : 1) < input.size(); ++i)
                            perimeter += std::hypot(input[(i + 1) % input.size()].x - input[i].x,
                                                    input[(i + 1) % input.size()].y - input[i].y);
                        const double sides = (mode == 0) ? 2 : 1;
                        const double allowed = sides * (perimeter + 2 * M_PI * distance) * tolerance;
                        EXPECT_LE(difference, allowed)
                            << "scale " << scale << " join " << join.ours << " cap " << end.cap << " mode " << mode
                            << " shape " << shape << " area " << s.Area(theirs);
                        ++compared;
                    }
                }
            }
        }
    }
    // Guards against loops that silently skip work: 3 scales, 3 joins, 3 closed modes plus 3 open
    // caps, and 2 shapes make 108 comparisons.
    EXPECT_EQ(compared, 3 * 3 * (3 + 3) * 2);
}

}  // namespace

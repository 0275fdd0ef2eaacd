// The cut of the input to the working box: contours kept, dropped and cut,
// the box pieces, equal crossings, attached segments, refused margins, and
// Clipper's intersection of input and box as the oracle of the areas on
// seeded random and degenerate contours.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "RQVEngineData.h"
#include "RQVInputEngine.h"
#include "TException.h"
#include "TRatPoint.h"

namespace RQVClipTest {

using ADT::TIntPoint;
using RQV::TEngineData;
using RQV::TInputContour;
using RQV::TInputEngine;
using RQV::TInputSegment;

using Polygon = std::vector<TIntPoint>;

// Follows next from the first segment until the ring comes back to it. The walk also ends at a
// null link, and past 100000 segments, so that a ring whose links never return to the first cannot
// hang a test. A returned list is therefore no proof that the ring is closed.
std::vector<TInputSegment*> Cycle(TInputContour* c) {
    std::vector<TInputSegment*> out;
    for (TInputSegment* s = c->first; s; s = s->next) {
        out.push_back(s);
        if (s->next == c->first || out.size() > 100000) break;
    }
    return out;
}

std::vector<TInputContour*> Contours(const TEngineData& d) {
    std::vector<TInputContour*> out;
    for (TInputContour* c = d.contourList; c; c = c->next) out.push_back(c);
    return out;
}

// Distance 3 and tolerance 2 around the owned segment (0, 0)-(10, 0), fed
// as a contour of no area: the working box is (-9, 19, -9, 9).
void FeedOwned(TInputEngine& e) {
    e.SetOwner(1);
    e.MoveTo(TIntPoint{0, 0});
    e.LineTo(TIntPoint{10, 0});
    // The owner goes back to 0 before Close, so the closing step and every contour fed afterwards
    // carry no owner, and only (0, 0)-(10, 0) spans the working box.
    e.SetOwner(0);
    e.Close();
}

// Needs at least one point. The split list may be shorter than the polygon or empty, and missing
// entries mean no split point.
void Feed(TInputEngine& e, const Polygon& p, const std::vector<bool>& split = {}) {
    e.MoveTo(p[0]);
    // split[i]: the segment from p[i] starts at a split point.
    for (size_t i = 1; i < p.size(); ++i) {
        if (i - 1 < split.size() && split[i - 1]) e.SetSplitFlag(1);
        e.LineTo(p[i]);
    }
    // The segment that Close makes starts at the last point, so its flag is the last entry. It is
    // read only when there is one entry per point; a shorter list says nothing about the closing
    // segment.
    if (split.size() == p.size() && split.back()) e.SetSplitFlag(1);
    e.Close();
}

// The product is zero only for a horizontal or vertical segment. 28 and 18 are the full sides of
// the box (-9, 19, -9, 9), so a side that a contour has cut shorter does not match.
bool IsBoxPiece(const TInputSegment* s, const TEngineData& d) {
    return s->owner == 0 && s->segment->dx * s->segment->dy == 0 && (std::abs(s->segment->dx) == 28 ||
                                                                    std::abs(s->segment->dy) == 18);
}

// The area of the contours, their corners the exact crossings of the
// lines of consecutive segments (one line: no corner).
double Area(const TEngineData& d) {
    // Signed shoelace sum over all contours: counter-clockwise counts positive and clockwise
    // negative, so a hole takes its area away from the contour around it. The owned contour of
    // FeedOwned runs along one line, gets no corners and adds nothing.
    long double area = 0;
    for (TInputContour* c : Contours(d)) {
        auto cycle = Cycle(c);
        std::vector<std::pair<double, double>> corners;
        for (size_t i = 0; i < cycle.size(); ++i) {
            // Corner i lies between the previous segment and segment i. Adding the size before
            // subtracting 1 keeps the unsigned index from wrapping at i = 0, where the previous
            // segment is the last one.
            RQV::TIntSegment a = RQV::RunSegment(*cycle[(i + cycle.size() - 1) % cycle.size()]);
            RQV::TIntSegment b = RQV::RunSegment(*cycle[i]);
            ADT::TRational t;
            if (ADT::LineParameter(a, b, t) != 1) continue;
            ADT::TRatPoint p = ADT::PointAt(a, t);
            corners.emplace_back(p.XDouble(), p.YDouble());
        }
        for (size_t i = 0; i < corners.size(); ++i) {
            const auto& p = corners[i];
            const auto& q = corners[(i + 1) % corners.size()];
            area += (static_cast<long double>(p.first) * q.second - static_cast<long double>(q.first) * p.second) / 2;
        }
    }
    return static_cast<double>(area);
}

// The corner (19, 0) lies exactly on the right side x = 19 and nothing crosses it. Such a contour
// must be rebuilt, not kept as strictly inside, while its shape stays the same: base 10 times
// height 19 over 2 is 95.
TEST(RQVClipTest, ContourTouchingASideFromInsideIsCut) {
    TEngineData d;
    d.tolerance = 2;
    TInputEngine e(d);
    FeedOwned(e);
    Feed(e, {{0, -5}, {19, 0}, {0, 5}});
    TInputContour* original = d.contourList;
    e.ClipToWorkingBox(3);
    auto contours = Contours(d);
    ASSERT_EQ(contours.size(), 2u);
    // Stays null while the original head is still in the list. The loop then picks a contour of
    // three segments that is not the original, so a triangle that was merely kept is not taken for
    // the cut one.
    TInputContour* cut = contours[0] == original || contours[1] == original ? nullptr : contours[0];
    for (TInputContour* c : contours)
        if (c != original && Cycle(c).size() == 3) cut = c;
    ASSERT_NE(cut, nullptr) << "the touching contour was kept unchanged";
    auto cycle = Cycle(cut);
    ASSERT_EQ(cycle.size(), 3u);
    for (TInputSegment* s : cycle) {
        EXPECT_EQ(s->contour, cut);
        EXPECT_EQ(s->next->previous, s);
    }
    EXPECT_NEAR(Area(d), 95.0, 1e-9);
}

// No edge of the square meets the box, so there are no crossings to build from and the result is
// the whole box. Both senses must give the same counter-clockwise pieces with the positive area 28
// * 18 = 504.
TEST(RQVClipTest, SurroundingContourBecomesTheFourBoxPieces) {
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        TEngineData d;
        TInputEngine e(d);
        FeedOwned(e);
        Polygon square = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
        if (clockwise) square = {{-100, -100}, {-100, 100}, {100, 100}, {100, -100}};
        Feed(e, square);
        e.ClipToWorkingBox(3);
        auto contours = Contours(d);
        ASSERT_EQ(contours.size(), 2u);
        // The owned contour has fewer than four segments, so the count tells the box from it
        // whatever their order in the list.
        TInputContour* box = Cycle(contours[0]).size() == 4 ? contours[0] : contours[1];
        auto cycle = Cycle(box);
        ASSERT_EQ(cycle.size(), 4u);
        // Cycle also ends at a null link, so the closing link needs its own check.
        ASSERT_EQ(cycle.back()->next, cycle.front());
        // Bottom, right, top, left, counter-clockwise.
        const TIntPoint origins[4] = {{-9, -9}, {19, -9}, {19, 9}, {-9, 9}};
        // The ring may start at any side, so the test looks for the piece from (-9, -9) and
        // compares the others relative to it.
        size_t start = 0;
        while (start < 4 && !(cycle[start]->segment->x == -9 && cycle[start]->segment->y == -9)) ++start;
        ASSERT_LT(start, 4u);
        for (size_t i = 0; i < 4; ++i) {
            const TInputSegment* s = cycle[(start + i) % 4];
            EXPECT_EQ(s->segment->x, origins[i].x);
            EXPECT_EQ(s->segment->y, origins[i].y);
            EXPECT_EQ(s->owner, 0u);
            EXPECT_TRUE(IsBoxPiece(s, d));
        }
        EXPECT_NEAR(Area(d), 28.0 * 18.0, 1e-9);
    }
}

// The first three segments all cross the side at (5, 0), so their parameters tie and only the
// direction can order them. The last argument of Offer is 1 for entering and 0 for leaving.
TEST(RQVClipTest, EqualCrossingsOrderByTurnReversedAcrossSenses) {
    TEngineData d;
    RQV::TIntSegment side = RQV::TIntSegment::FromPoints(TIntPoint{0, 0}, TIntPoint{10, 0});
    RQV::TSegmentSeq seq(side);
    auto make = [&](TIntPoint a, TIntPoint b) {
        TInputSegment value;
        value.segment = d.NewSegment(a, b);
        return d.inputSegments.PushRecord(value);
    };
    TInputSegment* up = make({5, -5}, {5, 5});         // enters
    TInputSegment* upRight = make({0, -5}, {10, 5});   // enters
    TInputSegment* downLeft = make({10, 5}, {0, -5});  // leaves
    seq.Offer(up, *up->segment, 1);
    seq.Offer(upRight, *upRight->segment, 1);
    seq.Offer(downLeft, *downLeft->segment, 0);
    // The same sense: by the turn from the first to the second.
    EXPECT_EQ(seq.Compare(up, upRight), -1);
    EXPECT_EQ(seq.Compare(upRight, up), 1);
    // Opposite senses: the turn (+1) reversed.
    EXPECT_EQ(ADT::Turn(*up->segment, *downLeft->segment), 1);
    // downLeft lies on the line of upRight but runs the other way, which flips the sign of its
    // turn from up. Reversing the turn across senses puts both on the same side of up.
    EXPECT_EQ(seq.Compare(up, downLeft), -1);
    EXPECT_EQ(seq.Compare(downLeft, up), 1);
    // Different crossings by their parameter along the side.
    TInputSegment* early = make({2, 5}, {2, -5});
    seq.Offer(early, *early->segment, 0);
    // early crosses at x = 2, parameter 0.2, ahead of 0.5 for the others, so it sorts first
    // although it was offered last.
    EXPECT_EQ(seq.Compare(early, up), -1);
    EXPECT_EQ(seq.Count(), 4);
    EXPECT_EQ(seq.First()->key, early);
}

// SetDirection hangs a segment on the current point, where that segment ends. (19, 0) lies on the
// right side and (0, 5) strictly inside, so just the second may stay in a contour.
TEST(RQVClipTest, AttachedSegmentEndingOnTheBoundaryIsDropped) {
    TEngineData d;
    TInputEngine e(d);
    FeedOwned(e);
    e.MoveTo(TIntPoint{0, -5});
    e.LineTo(TIntPoint{19, 0});
    e.SetDirection(TIntPoint{5, 5});  // ends on the right side
    e.LineTo(TIntPoint{0, 5});
    e.SetDirection(TIntPoint{1, 1});  // ends strictly inside
    e.Close();
    e.ClipToWorkingBox(3);
    int attached = 0;
    for (TInputContour* c : Contours(d))
        for (TInputSegment* s : Cycle(c)) {
            if (s->attached) {
                ++attached;
                EXPECT_EQ(s->segment->EndX(), 0);
                EXPECT_EQ(s->segment->EndY(), 5);
            }
        }
    EXPECT_EQ(attached, 1);
    // The index follows from the order of feeding, so another segment fed earlier would move it;
    // the assertion on attached confirms the right record. Dropping clears the links but leaves
    // the record in inputSegments, where it can still be read.
    TInputSegment* dropped = &d.inputSegments.At(3);
    ASSERT_EQ(dropped->attached, 1);
    EXPECT_EQ(dropped->next, nullptr);
    EXPECT_EQ(dropped->previous, nullptr);
    EXPECT_EQ(dropped->contour, nullptr);
}

TEST(RQVClipTest, KeptDroppedAndEmptyWorkingBox) {
    TEngineData d;
    TInputEngine e(d);
    FeedOwned(e);
    Feed(e, {{1, 1}, {5, 1}, {5, 5}});        // strictly inside
    Feed(e, {{100, 100}, {105, 100}, {105, 105}});  // outside
    // The middle one of three contours, whichever end of the list new ones are added to. The check
    // after the cut compares pointers: a contour strictly inside is kept as the same object, not
    // copied.
    TInputContour* inside = d.contourList->next;
    e.ClipToWorkingBox(3);
    auto contours = Contours(d);
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_TRUE(contours[0] == inside || contours[1] == inside);
    // Nothing owned: no working box, every contour dropped.
    TEngineData none;
    TInputEngine f(none);
    Feed(f, {{1, 1}, {5, 1}, {5, 5}});
    f.ClipToWorkingBox(3);
    EXPECT_EQ(none.contourList, nullptr);
}

// The margin is ceil(tolerance + 2 * distance) + 1. For 1e308 the doubling overflows to infinity,
// and for 2^29 it gives 2^30 before the tolerance is added. A refusal must come before the contour
// list is touched.
TEST(RQVClipTest, RefusedDistancesAndMargins) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct TCase {
        double distance;
        double tolerance;
    } cases[] = {{nan, 2}, {inf, 2}, {-1, 2}, {3, nan}, {3, -0.5}, {1e308, 2}, {double(1 << 29), 2}};
    for (const TCase& c : cases) {
        TEngineData d;
        d.tolerance = c.tolerance;
        TInputEngine e(d);
        FeedOwned(e);
        TInputContour* before = d.contourList;
        EXPECT_THROW(e.ClipToWorkingBox(c.distance), ADT::TAccessException) << c.distance << " " << c.tolerance;
        EXPECT_EQ(d.contourList, before);
    }
    // A margin that fits but pushes the box beyond 2^30.
    TEngineData d;
    TInputEngine e(d);
    e.SetOwner(1);
    // With tolerance 2, distance 10 gives a margin of 23 and a right side at 2^30 + 18, while
    // distance 0 gives 3 and 2^30 - 2, which fits. The second call uses the same engine, so the
    // refused one must leave it usable.
    Feed(e, {{(1 << 30) - 10, 0}, {(1 << 30) - 5, 0}});
    EXPECT_THROW(e.ClipToWorkingBox(10), ADT::TAccessException);
    EXPECT_NO_THROW(e.ClipToWorkingBox(0));
}

// A million unit segments along one edge through the box, as one split run
// and as plain segments: the run stays linear and the cut is the box's.
TEST(RQVClipTest, AMillionTinySegmentsRunBounded) {
    for (bool split : {true, false}) {
        SCOPED_TRACE(split ? "one split run" : "plain segments");
        TEngineData d;
        TInputEngine e(d);
        FeedOwned(e);
        e.MoveTo(TIntPoint{-500000, 0});
        for (int32_t x = -499999; x <= 500000; ++x) {
            // The first segment starts at a real corner and gets no flag; the other 999999
            // continue its run.
            if (split && x > -499999) e.SetSplitFlag(1);
            e.LineTo(TIntPoint{x, 0});
        }
        e.LineTo(TIntPoint{500000, 5});
        e.LineTo(TIntPoint{-500000, 5});
        e.Close();
        e.ClipToWorkingBox(3);
        // The contour is a strip 5 high and far wider than the box, so the cut is 28 * 5 = 140.
        EXPECT_NEAR(Area(d), 28.0 * 5.0, 1e-9);
    }
}

// ---------------------------------------------------------------------------
// Clipper's intersection as the oracle.

// Clipper rounds its crossing points to its grid: a fine one keeps that
// rounding far below a unit.
constexpr int64_t kScale = int64_t(1) << 20;

ClipperLib::Path ToPath(const Polygon& p) {
    ClipperLib::Path out;
    for (const TIntPoint& v : p) out.emplace_back(ClipperLib::cInt(v.x) * kScale, ClipperLib::cInt(v.y) * kScale);
    return out;
}

// Clipper gives outer paths a positive and holes a negative area, so the sum is the net area,
// scaled back by kScale squared. The vertex count goes out for the caller's rounding bound.
double ClipperArea(const std::vector<Polygon>& input, const ADT::TIntBox& box, size_t& vertices) {
    ClipperLib::Clipper c;
    for (const Polygon& p : input) c.AddPath(ToPath(p), ClipperLib::ptSubject, true);
    c.AddPath(ToPath({{box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}}),
              ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0;
    vertices = 0;
    for (const auto& path : out) {
        area += ClipperLib::Area(path);
        vertices += path.size();
    }
    return area / (double(kScale) * kScale);
}

// Accepts a polygon with no zero-length edge, no contact between edges that are not neighbours,
// and a positive, that is counter-clockwise, area. Neighbours, the last and first edge included,
// share an end point and are skipped.
bool Simple(const Polygon& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        if (p[i].x == p[(i + 1) % n].x && p[i].y == p[(i + 1) % n].y) return false;
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            ADT::TRatPoint x;
            ADT::TIntSegment a = ADT::TIntSegment::FromPoints(p[i], p[(i + 1) % n]);
            ADT::TIntSegment b = ADT::TIntSegment::FromPoints(p[j], p[(j + 1) % n]);
            if (ADT::Intersect(a, b, x) != 0) return false;
        }
    }
    long double area = 0;
    for (size_t i = 0; i < n; ++i)
        area += (long double)p[i].x * p[(i + 1) % n].y - (long double)p[(i + 1) % n].x * p[i].y;
    return area > 0;
}

// The working box of FeedOwned with distance 20: m = ceil(2 + 40) = 42.
const ADT::TIntBox kBox{-43, 53, -43, 43};

// One draw in six gives a and one in six gives b. With both coordinates snapped independently,
// about one vertex in nine lands on a corner of the box and many more on the lines of its sides.
int32_t Snap(std::mt19937& rng, int32_t v, int32_t a, int32_t b) {
    std::uniform_int_distribution<int32_t> pick(0, 5);
    int32_t k = pick(rng);
    if (k == 0) return a;
    if (k == 1) return b;
    return v;
}

Polygon Star(std::mt19937& rng, bool degenerate) {
    std::uniform_real_distribution<double> cx(-90, 100), cy(-90, 90), radius(8, 110), angle(0, 2 * M_PI);
    std::uniform_int_distribution<int32_t> count(3, 10);
    double x0 = cx(rng), y0 = cy(rng), r0 = radius(rng);
    std::vector<double> angles(count(rng));
    for (double& a : angles) a = angle(rng);
    // Sorted angles take the vertices once around the centre, which makes most stars simple.
    // Rounding, snapping or a wide gap between angles can still spoil one, so callers filter with
    // Simple.
    std::sort(angles.begin(), angles.end());
    Polygon p;
    for (double a : angles) {
        double r = r0 * (0.4 + 0.6 * std::fabs(std::sin(a * 3 + r0)));
        TIntPoint v{int32_t(std::lround(x0 + r * std::cos(a))), int32_t(std::lround(y0 + r * std::sin(a)))};
        if (degenerate) {
            v.x = Snap(rng, v.x, kBox.xMin, kBox.xMax);
            v.y = Snap(rng, v.y, kBox.yMin, kBox.yMax);
        }
        p.push_back(v);
    }
    return p;
}

Polygon Rectangle(std::mt19937& rng) {
    // -43 and 53 here, and -43 and 43 below, are the sides of kBox, so many rectangles share a
    // side with the box or only touch it.
    const int32_t xs[] = {-70, -43, -20, 0, 30, 53, 80};
    const int32_t ys[] = {-70, -43, -10, 10, 43, 70};
    std::uniform_int_distribution<int32_t> px(0, 6), py(0, 5);
    int32_t a = xs[px(rng)], b = xs[px(rng)], c = ys[py(rng)], e = ys[py(rng)];
    if (a > b) std::swap(a, b);
    if (c > e) std::swap(c, e);
    // Equal picks are widened to keep an area: 53 twice gives 53 to 60, which touches the box from
    // outside. The points are returned counter-clockwise from the lower left, an order the hole
    // cases rely on.
    if (a == b) b = a + 7;
    if (c == e) e = c + 5;
    return {{a, c}, {b, c}, {b, e}, {a, e}};
}

struct TRun {
    int cases = 0;
    int failures = 0;
};

// Clipper gets input and the engine gets fed. They differ only when split points were added.
// splits needs one entry, possibly empty, for each fed contour.
void CheckCase(const std::vector<Polygon>& input, const std::vector<std::vector<bool>>& splits, TRun& run,
               const std::vector<std::vector<TIntPoint>>& fed) {
    TEngineData d;
    TInputEngine e(d);
    FeedOwned(e);
    for (size_t i = 0; i < fed.size(); ++i) Feed(e, fed[i], splits[i]);
    // The distance must stay in step with kBox, since Clipper cuts with kBox and the engine works
    // out its own box.
    e.ClipToWorkingBox(20);
    double ours = Area(d);
    size_t vertices = 0;
    double theirs = ClipperArea(input, kBox, vertices);
    ++run.cases;
    // Each rounded corner moves the area by at most half a Clipper unit
    // times the box's diagonal.
    double rounding = double(vertices) * 140.0 / double(kScale);
    if (std::fabs(ours - theirs) > rounding + 1e-9 * std::max(1.0, std::fabs(theirs))) {
        ++run.failures;
        // Prints the first four failures; the rest are only counted.
        if (run.failures < 5) {
            std::string text;
            for (const Polygon& p : fed) {
                for (const TIntPoint& v : p) text += "(" + std::to_string(v.x) + "," + std::to_string(v.y) + ") ";
                text += "| ";
            }
            ADD_FAILURE() << "area " << ours << " against " << theirs << " for " << text;
        }
    }
}

TEST(RQVClipOracleTest, AreasMatchClippersIntersection) {
    // The fixed seed repeats the same draws, so adding or removing a draw changes every later
    // case.
    std::mt19937 rng(264);
    TRun run;
    std::uniform_int_distribution<int32_t> coin(0, 1);
    int stars = 0, degenerate = 0, rectangles = 0, holes = 0, runs = 0;
    while (stars < 400) {
        Polygon p = Star(rng, false);
        if (!Simple(p)) continue;
        CheckCase({p}, {{}}, run, {p});
        ++stars;
    }
    while (degenerate < 400) {
        Polygon p = Star(rng, true);
        if (!Simple(p)) continue;
        CheckCase({p}, {{}}, run, {p});
        ++degenerate;
    }
    for (; rectangles < 300; ++rectangles) {
        Polygon p = Rectangle(rng);
        CheckCase({p}, {{}}, run, {p});
    }
    // A clockwise hole inside a rectangle.
    for (; holes < 200; ++holes) {
        Polygon outer = Rectangle(rng);
        int32_t w = outer[1].x - outer[0].x, h = outer[2].y - outer[1].y;
        if (w < 6 || h < 4) continue;
        // The smallest rectangle is 7 by 5, where ix draws 1 to 2 and iy draws 1. Each inset stays
        // below half the side, so the hole lies strictly inside the outer contour and keeps a
        // width and height of at least 2.
        std::uniform_int_distribution<int32_t> ix(1, w / 2 - 1), iy(1, h / 2 - 1);
        int32_t a = outer[0].x + ix(rng), b = outer[1].x - ix(rng), c = outer[0].y + iy(rng), e = outer[2].y - iy(rng);
        if (a >= b || c >= e) continue;
        Polygon hole = {{a, c}, {a, e}, {b, e}, {b, c}};
        CheckCase({outer, hole}, {{}, {}}, run, {outer, hole});
    }
    // Edges cut by split points rounded to the grid: the chord counts.
    while (runs < 300) {
        Polygon p = Star(rng, coin(rng) == 1);
        if (!Simple(p)) continue;
        Polygon fed;
        std::vector<bool> split;
        for (size_t i = 0; i < p.size(); ++i) {
            fed.push_back(p[i]);
            split.push_back(false);
            const TIntPoint& a = p[i];
            const TIntPoint& b = p[(i + 1) % p.size()];
            // From a length sum of 12 the longer component is at least 6, and 0.31 of it is 1.86,
            // so neighbouring split points round to different grid points.
            if (coin(rng) == 0 || (std::abs(b.x - a.x) + std::abs(b.y - a.y)) < 12) continue;
            for (double t : {0.31, 0.62}) {
                // For (0, 0)-(20, 7) the split points are (6, 2) and (12, 4), slightly off the
                // line. Both are flagged and the corner is not, so three segments form one run
                // whose chord is the edge Clipper gets.
                fed.push_back(TIntPoint{int32_t(std::lround(a.x + t * (b.x - a.x))),
                                        int32_t(std::lround(a.y + t * (b.y - a.y)))});
                split.push_back(true);
            }
        }
        CheckCase({p}, {split}, run, {fed});
        ++runs;
    }
    EXPECT_EQ(run.failures, 0) << " of " << run.cases;
    // The groups add up to 1600 cases, so losing any whole group falls below the limit.
    EXPECT_GE(run.cases, 1500);
}

}  // namespace RQVClipTest

/*
 * Checks path offsetting on shapes whose results can be worked out by hand. Some tests call
 * CSpread::OffsetPath, which gives the raw contours of one path, with the join style and miter
 * limit last given to SetJoin. Others go through CSpread::Spread or the free Spread, which return
 * finished outlines, and compare boxes, areas, child counts and flags. Spread and RemoveThinPath
 * take the object pointer by reference and may change it, so the tests check that pointer too.
 * Each returned sequence belongs to the test and is released with objdel, apart from the input
 * paths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "DBMeasures.h"
#include "DBPathCursor.h"
#include "DBPaths.h"
#include "KvelDB.h"
#include "SpreadTestSupport.h"
#include "RecombineTestSupport.h"
#include "SetopOperations.h"
#include "Spread.h"

namespace spreadtest {

using namespace KvelSetop;
using setoptest::Children;
using setoptest::Polygon;
using setoptest::Square;
using spreadsupport::Points;
using spreadsupport::PointsOf;


// Null stands for no result, an empty one and one with several children alike, so callers assert
// on the return value before reading it. The cast does not check the object's kind; it relies on
// offset results holding paths.
KvelDB::Path* OnlyPath(const KvelDB::Sequence* result) {
    if (result == nullptr || result->head == nullptr || result->head->next != nullptr) return nullptr;
    return static_cast<KvelDB::Path*>(result->head);
}

// A positive distance moves the edges inwards: 100 less 10 on either side leaves 80 by 80, an area
// of 6400. The area is compared without its sign, so the winding of the result does not matter.
TEST(SpreadTest, SquareShrinksByTheDistance) {
    KvelDB::Object* square = Square(0, 0, 100);
    KvelDB::Sequence* result = Spread(square, 10);
    ASSERT_NE(result, nullptr);
    const KvelDB::Path* path = OnlyPath(result);
    ASSERT_NE(path, nullptr) << Children(result);
    EXPECT_EQ(path->top, 10);
    EXPECT_EQ(path->left, 10);
    EXPECT_EQ(path->bottom, 90);
    EXPECT_EQ(path->right, 90);
    EXPECT_DOUBLE_EQ(std::fabs(KvelDB::patarea(path)), 6400.0);
    KvelDB::objdel(result);
    KvelDB::objdel(square);
}


// Taking 10 from both sides of a width of 15 leaves nothing. That outcome is an empty plain
// sequence that still has to be deleted, whereas a null input gives a null result; callers must
// tell the two apart.
TEST(SpreadTest, SmallSquareVanishes) {
    KvelDB::Object* square = Square(0, 0, 15);
    KvelDB::Sequence* result = Spread(square, 10);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->flags & KvelDB::kPlain);
    EXPECT_EQ(result->head, nullptr);
    KvelDB::objdel(result);
    EXPECT_EQ(Spread(nullptr, 10), nullptr);
    KvelDB::objdel(square);
}

// The strip is 8 wide against a limit of 10 and goes, although it is 200 long; the 100 square
// stays. RemoveThinPath sets the caller's pointer to null when it deletes the path, and accepts a
// pointer that is already null.
TEST(SpreadTest, RemoveThinPathDeletesOnlyNarrowPaths) {
    KvelDB::Object* thin = Polygon({{0, 0}, {0, 200}, {8, 200}, {8, 0}});
    RemoveThinPath(thin, 10);
    EXPECT_EQ(thin, nullptr);
    KvelDB::Object* square = Square(0, 0, 100);
    // A second pointer is passed so that square keeps the original address, both for the
    // comparison and for the objdel at the end.
    KvelDB::Object* kept = square;
    RemoveThinPath(kept, 10);
    EXPECT_EQ(kept, square);
    KvelDB::Object* none = nullptr;
    RemoveThinPath(none, 10);
    EXPECT_EQ(none, nullptr);
    // A thin path inside a sequence is unlinked as it is deleted.
    KvelDB::Sequence* holder = KvelDB::seqnew();
    KvelDB::Object* linked = Polygon({{0, 0}, {0, 200}, {8, 200}, {8, 0}});
    KvelDB::objapp(holder, linked);
    RemoveThinPath(linked, 10);
    EXPECT_EQ(linked, nullptr);
    // The holder must be empty before it is deleted; a link left behind would make objdel walk
    // into the path already freed.
    EXPECT_EQ(holder->head, nullptr);
    KvelDB::objdel(holder);
    KvelDB::objdel(square);
}

KvelDB::Path* OpenPath(const Points& points) { return Polygon(points, false); }

// The flag is set separately from building the path without closing it, and the offsetting tests
// here do both for a path that is to be stroked.
void MarkOpen(KvelDB::Path* path) { path->flags |= KvelDB::kOpen; }

TEST(SpreadTest, TinyPathBecomesASegmentThreeTimesItsExtent) {
    // Open, all within 2 units of the first point: stroked as (0,0)-(3,3).
    KvelDB::Path* tiny = OpenPath({{0, 0}, {1, 1}, {2, 1}});
    MarkOpen(tiny);
    CSpread spread;
    KvelDB::Sequence* raw = spread.OffsetPath(tiny, 10, 10, kSideBoth, 0, 1, kCapButt);
    ASSERT_NE(raw, nullptr);
    const KvelDB::Path* contour = OnlyPath(raw);
    ASSERT_NE(contour, nullptr);
    // The butt-capped stroke of (0,0)-(3,3): the segment's ends moved by
    // 10 units either way across it.
    const double h = 10 / std::sqrt(2.0);
    // The stroke runs at 45 degrees, so 10 units across it are 10 / sqrt(2), about 7.07, in rows
    // and in columns: the box runs from about -7.07 to 10.07 both ways.
    EXPECT_NEAR(contour->top, -h, 1.0);
    EXPECT_NEAR(contour->bottom, 3 + h, 1.0);
    EXPECT_NEAR(contour->left, -h, 1.0);
    EXPECT_NEAR(contour->right, 3 + h, 1.0);
    // Width 20 times length 3 * sqrt(2) is about 84.9. The allowance of 6 covers corners rounded
    // to whole units, which weigh heavily on so small a shape.
    EXPECT_NEAR(std::fabs(KvelDB::patarea(contour)), 20 * 3 * std::sqrt(2.0), 6.0);
    KvelDB::objdel(raw);
    KvelDB::objdel(tiny);
}

// A lone point has no direction, so butt and square caps yield null rather than an empty sequence;
// round caps alone produce a dot.
TEST(SpreadTest, SinglePointOnlyWithRoundCaps) {
    KvelDB::Path* point = KvelDB::patnew(50, 50);
    KvelDB::patend(point);
    MarkOpen(point);
    CSpread spread;
    EXPECT_EQ(spread.OffsetPath(point, 10, 10, kSideBoth, 0, 1, kCapButt), nullptr);
    EXPECT_EQ(spread.OffsetPath(point, 10, 10, kSideBoth, 0, 1, kCapSquare), nullptr);
    KvelDB::Sequence* raw = spread.OffsetPath(point, 10, 10, kSideBoth, 0, 1, kCapRound);
    ASSERT_NE(raw, nullptr);
    const KvelDB::Path* dot = OnlyPath(raw);
    ASSERT_NE(dot, nullptr);
    // A stub from (50,50) to (50,53) with round caps of radius 10.
    EXPECT_NEAR(dot->top, 40, 1);
    EXPECT_NEAR(dot->bottom, 60, 1);
    EXPECT_NEAR(dot->left, 40, 1);
    EXPECT_NEAR(dot->right, 63, 1);
    KvelDB::objdel(raw);
    KvelDB::objdel(point);
}

// Accepts a difference of one unit in row and in column, since contour points are whole numbers
// and the expected positions are computed in floating point and rounded.
bool HasPoint(const KvelDB::Sequence* contours, int32_t row, int32_t column) {
    for (const KvelDB::Object* o = contours->head; o != nullptr; o = o->next)
        for (auto p : PointsOf(static_cast<const KvelDB::Path*>(o)))
            if (std::abs(p.first - row) <= 1 && std::abs(p.second - column) <= 1) return true;
    return false;
}

// The square join cuts off the sharp tip but must leave right angles whole. SetJoin stays in force
// for later OffsetPath calls, so the spike and the square are offset with the same setting.
TEST(SpreadTest, SquareJoinsSquareSpikesAndMiterRightAngles) {
    CSpread spread;
    spread.SetJoin(kJoinSquare, 4.0);
    // A 45 degree spike at (0,0) opening towards growing rows.
    KvelDB::Path* spike = Polygon({{0, 0}, {10000, 4142}, {10000, -4142}});
    KvelDB::Sequence* raw = spread.OffsetPath(spike, 10, 10, kSideSecond, 0, -1, 0);
    ASSERT_NE(raw, nullptr);
    // Square corners: the vertex moved by d along each edge's normal and
    // back along its direction.
    const double a = std::atan2(4142.0, 10000.0);
    const double nr = -std::sin(a), nc = std::cos(a);  // outward normal of the upper edge
    const double tr = -std::cos(a), tc = -std::sin(a);  // travel towards the tip along it
    // With a near 22.5 degrees, nr + tr is about -1.307 and nc + tc about 0.541, so the corners
    // fall near (-13, 5) and (-13, -5). The spike is symmetric about column 0, hence the second
    // check only flips the column.
    EXPECT_TRUE(HasPoint(raw, int32_t(std::lround(10 * (nr + tr))), int32_t(std::lround(10 * (nc + tc)))));
    EXPECT_TRUE(HasPoint(raw, int32_t(std::lround(10 * (nr + tr))), int32_t(std::lround(-10 * (nc + tc)))));
    // No miter point 10 / sin(22.5 degrees) beyond the tip.
    EXPECT_FALSE(HasPoint(raw, -26, 0));
    KvelDB::objdel(raw);
    KvelDB::objdel(spike);
    KvelDB::Path* square = Square(0, 0, 100);
    raw = spread.OffsetPath(square, 10, 10, kSideSecond, 0, -1, 0);
    ASSERT_NE(raw, nullptr);
    // At a right angle, going d out along the normal and d on along the edge lands on the same
    // point from both edges, which is the miter point itself. At (0,0) with d = 10 that is
    // (-10,-10).
    for (auto corner : Points{{-10, -10}, {-10, 110}, {110, 110}, {110, -10}})
        EXPECT_TRUE(HasPoint(raw, corner.first, corner.second)) << corner.first << "," << corner.second;
    KvelDB::objdel(raw);
    KvelDB::objdel(square);
}

// The step from (0,0) to (1,1) is sqrt(2), about 1.41, long and so below sqrt(3), about 1.73.
// Skipping it must leave the very contour of the plain square, point for point, on either side.
TEST(SpreadTest, SegmentsShorterThanRootThreeAddNoVertex) {
    CSpread spread;
    KvelDB::Path* square = Square(0, 0, 100);
    KvelDB::Path* nicked = Polygon({{0, 0}, {1, 1}, {0, 100}, {100, 100}, {100, 0}});
    for (int32_t side : {kSideFirst, kSideSecond}) {
        // Walked forwards, the short step comes right after the first point.
        KvelDB::Sequence* plain = spread.OffsetPath(square, 10, 10, side, 0, 1, 0);
        KvelDB::Sequence* other = spread.OffsetPath(nicked, 10, 10, side, 0, 1, 0);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(other, nullptr);
        ASSERT_EQ(Children(plain), Children(other));
        EXPECT_EQ(PointsOf(OnlyPath(plain)), PointsOf(OnlyPath(other))) << side;
        KvelDB::objdel(plain);
        KvelDB::objdel(other);
    }
    KvelDB::objdel(square);
    KvelDB::objdel(nicked);
}

// The half angle is 5 degrees, so a full miter would reach 100 / sin(5 degrees), about 1147 units,
// past the tip. The limit of 4 cuts it at 400.
TEST(SpreadTest, TenDegreeSpikeClippedAtFourTimesTheDistance) {
    CSpread spread;
    spread.SetJoin(0, 4.0);
    const double half = 5.0 * M_PI / 180;
    const int32_t w = int32_t(std::lround(10000 * std::tan(half)));
    KvelDB::Path* spike = Polygon({{0, 0}, {10000, w}, {10000, -w}});
    KvelDB::Sequence* raw = spread.OffsetPath(spike, 100, 100, kSideSecond, 0, -1, 0);
    ASSERT_NE(raw, nullptr);
    // The tip's join reaches 4 * 100 beyond the vertex, no further.
    int32_t reach = 0;
    // The spike points towards negative rows with its tip at row 0, so the negated row is the
    // distance beyond the vertex.
    for (auto p : PointsOf(OnlyPath(raw))) reach = std::max(reach, -p.first);
    EXPECT_NEAR(reach, 400, 1.5);
    KvelDB::objdel(raw);
    // A negative or unusable miter limit with join style 0 gives none and
    // tells the listener 2.
    struct Codes : Operations::Listener {
        std::vector<int32_t> codes;
        void Notify(int32_t code) override { codes.push_back(code); }
    } listener;
    Operations::Instance().SetListener(&listener);
    for (double limit : {-1.0, std::nan("")}) {
        spread.SetJoin(0, limit);
        EXPECT_EQ(spread.OffsetPath(spike, 100, 100, kSideSecond, 0, -1, 0), nullptr);
    }
    // The listener is a local object, so it has to be detached from the shared Operations instance
    // before the test ends, or later notifications would reach a dead object.
    Operations::Instance().SetListener(nullptr);
    // One code for each of the two limits tried, -1 and NaN: a refused call notifies once and
    // returns null.
    EXPECT_EQ(listener.codes, (std::vector<int32_t>{2, 2}));
    KvelDB::objdel(spike);
}


// The inner square is a hole, so the same side that shrinks the outer contour enlarges it: 100 -
// 20 = 80 gives 6400, and 40 + 20 = 60 gives 3600.
TEST(SpreadTest, NestedSquaresSpreadIntoARing) {
    KvelDB::Sequence* shape = KvelDB::seqnew();
    KvelDB::objapp(shape, Square(0, 0, 100));
    KvelDB::objapp(shape, Square(30, 30, 40));
    KvelDB::Object* input = shape;
    CSpread spread;
    const double tolerance = 1.0;
    KvelDB::Sequence* result =
        spread.Spread(input, 0, 0, kSideFirst, 10, 0, kJoinSquare, 0, 4.0, -1, false, false, nullptr, &tolerance);
    ASSERT_NE(result, nullptr);
    // With 0 as the new attribute the input is not replaced, so the pointer passed by reference
    // comes back unchanged.
    EXPECT_EQ(input, shape);
    // Outer 80 x 80 less the hole grown to 60 x 60.
    ASSERT_EQ(Children(result), 2u);
    double outer = 0, inner = 1e300;
    for (const KvelDB::Object* o = result->head; o != nullptr; o = o->next) {
        const double a = std::fabs(KvelDB::patarea(static_cast<const KvelDB::Path*>(o)));
        outer = std::max(outer, a);
        inner = std::min(inner, a);
    }
    EXPECT_DOUBLE_EQ(outer, 6400.0);
    EXPECT_DOUBLE_EQ(inner, 3600.0);
    // The source contours stay in their sequence and are only flagged as touched.
    for (const KvelDB::Object* o = shape->head; o != nullptr; o = o->next) EXPECT_TRUE(o->flags & KvelDB::kTouched);
    KvelDB::objdel(result);
    KvelDB::objdel(shape);
}

TEST(SpreadTest, TransformationsApplyToTheirPathsOnly) {
    KvelDB::Path* square = Square(0, 0, 100);
    SpreadTransformations moves;
    // Looking up the path creates its entry, and only the two offsets are changed. The shrunken
    // box of 10 to 90 then becomes rows 1010 to 1090 and columns -40 to 40.
    moves[square].m[4] = 1000;  // rows
    moves[square].m[5] = -50;   // columns
    KvelDB::Object* input = square;
    CSpread spread;
    const double tolerance = 1.0;
    KvelDB::Sequence* result =
        spread.Spread(input, 0, 0, kSideFirst, 10, 0, kJoinSquare, 0, 4.0, -1, false, false, &moves, &tolerance);
    const KvelDB::Path* path = OnlyPath(result);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(KvelDB::boxof(path).top, 1010);
    EXPECT_EQ(KvelDB::boxof(path).left, -40);
    EXPECT_EQ(KvelDB::boxof(path).bottom, 1090);
    EXPECT_EQ(KvelDB::boxof(path).right, 40);
    KvelDB::objdel(result);
    // Transformed points beyond 32 bits are clamped, and a contour the
    // database cannot store is left out.
    for (double scale : {1e12, -1e300, std::nan("")}) {
        // The same entry is overwritten on each pass while the offsets remain. Whatever contours
        // survive must lie within the storable rows, and the result must be a sequence, even if an
        // empty one.
        moves[square].m[0] = scale;
        result = spread.Spread(input, 0, 0, kSideFirst, 10, 0, kJoinSquare, 0, 4.0, -1, false, false, &moves, &tolerance);
        ASSERT_NE(result, nullptr);
        for (const KvelDB::Object* o = result->head; o != nullptr; o = o->next) {
            EXPECT_GE(o->top, -KvelDB::kMaxPointRow);
            EXPECT_LE(o->bottom, KvelDB::kMaxPointRow);
        }
        KvelDB::objdel(result);
    }
    KvelDB::objdel(square);
}

// A nonzero attribute makes Spread put a new object into the tree and point input at it. The old
// square stays as its previous sibling, flagged excluded, so both belong to holder and deleting
// holder frees them.
TEST(SpreadTest, NewAttributeReplacesTheInput) {
    KvelDB::Sequence* holder = KvelDB::seqnew();
    KvelDB::Path* square = Square(0, 0, 100);
    KvelDB::objapp(holder, square);
    KvelDB::Object* input = square;
    CSpread spread;
    const double tolerance = 1.0;
    KvelDB::Sequence* result =
        spread.Spread(input, 7, 0, kSideFirst, 10, 0, kJoinSquare, 0, 4.0, -1, false, false, nullptr, &tolerance);
    ASSERT_NE(result, nullptr);
    ASSERT_NE(input, square);
    EXPECT_EQ(KvelDB::attr(input), 7);
    EXPECT_EQ(input->parent, holder);
    EXPECT_EQ(square->next, input);
    EXPECT_TRUE(square->flags & KvelDB::kExcluded);
    EXPECT_FALSE(input->flags & KvelDB::kSelected);
    EXPECT_EQ(Children(result), 1u);
    KvelDB::objdel(result);
    KvelDB::objdel(holder);
}

// With d = 5 the square gives one contour on each side of its edge, and the open line gives a
// single outline around it.
TEST(SpreadTest, OffsetOutlinesAreTheRawTwoSidedContours) {
    KvelDB::Sequence* shape = KvelDB::seqnew();
    KvelDB::objapp(shape, Square(0, 0, 100));
    KvelDB::Path* line = Polygon({{0, 200}, {100, 200}}, false);
    line->flags |= KvelDB::kOpen;
    KvelDB::objapp(shape, line);
    // Placed at row 500 so that an outline made from it by mistake would start near row 495 and
    // fail the check against row 400 below.
    KvelDB::Path* excluded = Square(500, 500, 10);
    excluded->flags |= KvelDB::kExcluded;
    KvelDB::objapp(shape, excluded);
    KvelDB::Sequence* raw = OffsetOutlines(shape, 5, kJoinRound, kCapButt, 4.0, 1.0);
    ASSERT_NE(raw, nullptr);
    // Two rings for the square, one outline for the line, none for the
    // excluded square.
    EXPECT_EQ(Children(raw), 3u);
    for (const KvelDB::Object* o = raw->head; o != nullptr; o = o->next) EXPECT_LT(o->top, 400);
    KvelDB::objdel(raw);
    KvelDB::objdel(shape);
}

// Records every cubic handed out, to see that none is degenerate.
class RecordingSpread : public CSpread {
public:
    // Looks at each record before passing it to the base class, so the contours are built just as
    // they would be without the recording. One value that is not finite turns the flag off for
    // good.
    void AddCurve(const double record[8]) override {
        for (int i = 0; i < 8; ++i) finite = finite && std::isfinite(record[i]);
        ++curves;
        CSpread::AddCurve(record);
    }
    bool finite = true;
    int curves = 0;
};

// The path runs out to (100,0) and straight back, so the join there turns by 180 degrees, where
// the two edge directions cancel out. For distances 1 and 2 drawing no cubic at all is accepted;
// at 40 there must be some.
TEST(SpreadTest, RoundArcsStayFiniteOnReversalsAndTinyRadii) {
    const double tolerance = 1.0;
    for (int32_t d : {1, 2, 40}) {
        KvelDB::Path* back = Polygon({{0, 0}, {100, 0}, {0, 0}, {0, 100}}, false);
        back->flags |= KvelDB::kOpen;
        KvelDB::Object* input = back;
        RecordingSpread spread;
        KvelDB::Sequence* result =
            spread.Spread(input, 0, 0, kSideBoth, d, d, kJoinRound, kCapRound, 4.0, -1, false, false, nullptr, &tolerance);
        ASSERT_NE(result, nullptr) << d;
        EXPECT_TRUE(spread.finite) << d;
        if (d == 40) {
            EXPECT_GT(spread.curves, 0);
        }
        for (const KvelDB::Object* o = result->head; o != nullptr; o = o->next) {
            // Round joins and caps reach no further than d from the path, whose rows span 0 to
            // 100; the extra unit allows for rounding.
            EXPECT_GE(o->top, -d - 1);
            EXPECT_LE(o->bottom, 100 + d + 1);
        }
        KvelDB::objdel(result);
        KvelDB::objdel(back);
    }
}

// Runs 144 combinations of extreme settings, where returning at all is the requirement and a null
// result is accepted. The smallest 32-bit value is among the distances because its negation does
// not fit in 32 bits.
TEST(SpreadTest, HostileDistancesLimitsAndSizes) {
    const double tolerance = 1.0;
    KvelDB::Path* square = Square(0, 0, 100);
    for (int32_t side : {kSideFirst, kSideSecond, kSideBoth})
        for (int32_t d : {2147483647, -2147483647, -2147483647 - 1})
            for (double limit : {4.0, std::nan(""), -1.0, 1e308})
                for (int32_t join : {0, int32_t(kJoinRound), int32_t(kJoinSquare), int32_t(kJoinMiterBevel)}) {
                    // Each run gets its own copy of the pointer, since Spread may change the one
                    // it is given and square is used again.
                    KvelDB::Object* input = square;
                    CSpread spread;
                    KvelDB::Sequence* result =
                        spread.Spread(input, 0, 0, side, d, d, join, kCapRound, limit, -1, false, true, nullptr, &tolerance);
                    if (result != nullptr) KvelDB::objdel(result);
                }
    KvelDB::Object* input = square;
    KvelDB::Sequence* gone = Spread(input, 2147483647);
    ASSERT_NE(gone, nullptr);
    // Shrinking by the largest distance leaves an empty sequence, not null, as with the small
    // square earlier.
    EXPECT_EQ(gone->head, nullptr);
    KvelDB::objdel(gone);
    KvelDB::objdel(square);
    // A contour of 10^6 vertices offset raw; one of 10^5 through the
    // clean-up (the sweep's 10^6 are timed in the bench).
    const auto ring = [](int n) {
        // The start point is the vertex for i = 0, so the loop begins at 1. Odd vertices lie 3000
        // further out, which makes each vertex a real corner; n should be even so that the
        // alternation also holds across the closing edge. With 10^6 vertices they are about 63
        // units apart along the circle, well above the length at which steps are skipped.
        KvelDB::Path* path = KvelDB::patnew(0, 10000000);
        for (int i = 1; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            const double r = 10000000 + (i % 2 ? 3000 : 0);
            KvelDB::patlin(path, int32_t(std::lround(r * std::sin(a))), int32_t(std::lround(r * std::cos(a))));
        }
        KvelDB::patclose(path);
        return path;
    };
    KvelDB::Path* many = ring(1000000);
    CSpread spread;
    spread.SetJoin(kJoinRound, 4.0);
    KvelDB::Sequence* raw = spread.OffsetPath(many, 100, 100, kSideBoth, 0, -1, 0);
    ASSERT_NE(raw, nullptr);
    // Both sides of one closed path: an outer and an inner ring, each a single contour despite the
    // million corners.
    EXPECT_EQ(Children(raw), 2u);
    KvelDB::objdel(raw);
    KvelDB::objdel(many);
    KvelDB::Object* big = ring(100000);
    KvelDB::Sequence* spread1 = Spread(big, 1000);
    ASSERT_NE(spread1, nullptr);
    EXPECT_EQ(Children(spread1), 1u);
    KvelDB::objdel(spread1);
    KvelDB::objdel(big);
}

}  // namespace spreadtest

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "DBMeasures.h"
#include "DBPathCursor.h"
#include "DBPaths.h"
#include "KvelDB.h"
#include "RecombineTestSupport.h"
#include "SetopOperations.h"
#include "Spread.h"

namespace spreadtest {

using namespace KvelSetop;
using setoptest::Children;
using setoptest::Polygon;
using setoptest::Square;
using Points = std::vector<std::pair<int32_t, int32_t>>;

Points PointsOf(const KvelDB::Path* path) {
    Points out;
    KvelDB::PathCursor cursor;
    KvelDB::pcstart(cursor, path, false, -1, 1.0);
    int32_t r = 0, c = 0;
    while (KvelDB::pcnext(cursor, &r, &c) >= 0) out.push_back({r, c});
    if (out.size() > 1 && out.front() == out.back()) out.pop_back();
    return out;
}

KvelDB::Path* OnlyPath(const KvelDB::Sequence* result) {
    if (result == nullptr || result->head == nullptr || result->head->next != nullptr) return nullptr;
    return static_cast<KvelDB::Path*>(result->head);
}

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

TEST(SpreadTest, RemoveThinPathDeletesOnlyNarrowPaths) {
    KvelDB::Object* thin = Polygon({{0, 0}, {0, 200}, {8, 200}, {8, 0}});
    RemoveThinPath(thin, 10);
    EXPECT_EQ(thin, nullptr);
    KvelDB::Object* square = Square(0, 0, 100);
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
    EXPECT_EQ(holder->head, nullptr);
    KvelDB::objdel(holder);
    KvelDB::objdel(square);
}

KvelDB::Path* OpenPath(const Points& points) { return Polygon(points, false); }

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
    EXPECT_NEAR(contour->top, -h, 1.0);
    EXPECT_NEAR(contour->bottom, 3 + h, 1.0);
    EXPECT_NEAR(contour->left, -h, 1.0);
    EXPECT_NEAR(contour->right, 3 + h, 1.0);
    EXPECT_NEAR(std::fabs(KvelDB::patarea(contour)), 20 * 3 * std::sqrt(2.0), 6.0);
    KvelDB::objdel(raw);
    KvelDB::objdel(tiny);
}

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

bool HasPoint(const KvelDB::Sequence* contours, int32_t row, int32_t column) {
    for (const KvelDB::Object* o = contours->head; o != nullptr; o = o->next)
        for (auto p : PointsOf(static_cast<const KvelDB::Path*>(o)))
            if (std::abs(p.first - row) <= 1 && std::abs(p.second - column) <= 1) return true;
    return false;
}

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
    EXPECT_TRUE(HasPoint(raw, int32_t(std::lround(10 * (nr + tr))), int32_t(std::lround(10 * (nc + tc)))));
    EXPECT_TRUE(HasPoint(raw, int32_t(std::lround(10 * (nr + tr))), int32_t(std::lround(-10 * (nc + tc)))));
    // No miter point 10 / sin(22.5 degrees) beyond the tip.
    EXPECT_FALSE(HasPoint(raw, -26, 0));
    KvelDB::objdel(raw);
    KvelDB::objdel(spike);
    KvelDB::Path* square = Square(0, 0, 100);
    raw = spread.OffsetPath(square, 10, 10, kSideSecond, 0, -1, 0);
    ASSERT_NE(raw, nullptr);
    for (auto corner : Points{{-10, -10}, {-10, 110}, {110, 110}, {110, -10}})
        EXPECT_TRUE(HasPoint(raw, corner.first, corner.second)) << corner.first << "," << corner.second;
    KvelDB::objdel(raw);
    KvelDB::objdel(square);
}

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
    for (auto p : PointsOf(OnlyPath(raw))) reach = std::max(reach, -p.first);
    EXPECT_NEAR(reach, 400, 1.5);
    KvelDB::objdel(raw);
    // A negative or unusable miter limit with join style 0 gives none.
    for (double limit : {-1.0, std::nan("")}) {
        spread.SetJoin(0, limit);
        EXPECT_EQ(spread.OffsetPath(spike, 100, 100, kSideSecond, 0, -1, 0), nullptr);
    }
    KvelDB::objdel(spike);
}

}  // namespace spreadtest

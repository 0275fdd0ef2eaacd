#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "EventQueue.h"
#include "RecombinePredicates.h"
#include "RecombineTestSupport.h"

namespace {

using namespace KvelSetop;
using setoptest::Piece;

TEST(RecombinePredicates, SideOutsideTheRowsUsesTheCrossProduct) {
    const CSegment s = Piece(0, 0, 10, 10);
    // Both ends lie more than a unit right of the point's column, but the
    // point's row is past the segment, where the line has crossed it.
    EXPECT_EQ(Side(s, 30, 25), -1);
    EXPECT_EQ(Side(s, 30, 31), 1);
    EXPECT_EQ(Side(s, 30, 30), 0);
    // Inside the rows the quick tests decide.
    EXPECT_EQ(Side(s, 5, 2), -1);
    EXPECT_EQ(Side(s, 5, 8), 1);
    // On an end row only the end's column counts.
    EXPECT_EQ(Side(s, 10, 11), 1);
    EXPECT_EQ(Side(s, 0, -1), -1);
}

TEST(RecombinePredicates, SideSignIsExactFarOutside) {
    // A short segment and a point far past its rows, just right of its
    // line: the products are near 1e18 and differ by 150, which the
    // floating-point cross product loses (it gives 0).
    const CSegment s = Piece(-349367418, 472455439, -349367136, 472455778);
    EXPECT_EQ(Side(s, 737694392, 1779242509), 1);
    // The sentinels' own extent.
    const CSegment left = Piece(-kSentinelCoordinate, -kSentinelCoordinate, kSentinelCoordinate, -kSentinelCoordinate);
    EXPECT_EQ(Side(left, 0, -kSentinelCoordinate + 1), 1);
    EXPECT_EQ(Side(left, 2000000000, -kSentinelCoordinate - 1), -1);
}

TEST(RecombinePredicates, ColumnAtRoundsHalvesUpwards) {
    const CSegment s = Piece(0, 0, 2, 1);
    EXPECT_EQ(ColumnAt(s, 1), 1);
    const CSegment t = Piece(0, 0, 2, -1);
    EXPECT_EQ(ColumnAt(t, 1), 0);
    EXPECT_EQ(ColumnAt(Piece(5, 3, 5, 9), 5), 9);
    EXPECT_EQ(ColumnAt(Piece(0, 7, 10, 7), 100), 7);
    CSegment cached = Piece(0, 0, 10, 10);
    cached.cachedColumn = 99;
    cached.cachedRow = 4;
    EXPECT_EQ(CachedColumnAt(cached, 4), 99);
    EXPECT_EQ(CachedColumnAt(cached, 5), 5);
}

TEST(RecombinePredicates, SharedStartGivesAZeroAtTheStart) {
    const CSegment q = Piece(0, 0, 10, -5);
    const CSegment p = Piece(0, 0, 10, 5);
    const RelationSigns r = Relation(q, p);
    EXPECT_EQ(r.a, 0);
    EXPECT_EQ(r.b, -1);
    const RelationSigns back = Relation(p, q);
    EXPECT_EQ(back.a, 0);
    EXPECT_EQ(back.b, 1);
}

TEST(RecombinePredicates, CrossingColumnOfParallelLinesAndItsCache) {
    EXPECT_EQ(CrossingColumn(Piece(0, 0, 10, 0), Piece(0, 5, 10, 5)), kParallelColumn);
    EXPECT_EQ(CrossingColumn(Piece(0, 0, 10, 10), Piece(0, 10, 10, 0)), 5);
    // Differences of tens of millions: the 64-bit product of three would
    // overflow.
    EXPECT_EQ(CrossingColumn(Piece(-40000000, -40000000, 40000000, 40000000), Piece(-40000000, 40000000, 40000000, -40000000)), 0);
    CSegment q = Piece(0, 0, 10, 10);
    CSegment p = Piece(0, 10, 10, 0);
    q.cachedColumn = 3;
    q.cachedRow = 3;
    EXPECT_EQ(CachedCrossingColumn(q, p), 5);
    q.partnerAtClassification = &p;
    EXPECT_EQ(CachedCrossingColumn(q, p), 3);
}

TEST(RecombinePredicates, IntersectRoundsHalvesAwayFromZero) {
    // Halves go away from zero as seen from (5,000,000, 5,000,000): a
    // crossing at (0.5, 0.5) rounds down, one at 5,000,000.5 up.
    const IntersectResult r = Intersect(Piece(0, 0, 1, 1), Piece(0, 1, 1, 0));
    EXPECT_EQ(r.found, 1);
    EXPECT_EQ(r.row, 0);
    EXPECT_EQ(r.column, 0);
    const IntersectResult up = Intersect(Piece(5000000, 5000000, 5000001, 5000001), Piece(5000000, 5000001, 5000001, 5000000));
    EXPECT_EQ(up.row, 5000001);
    EXPECT_EQ(up.column, 5000001);
    EXPECT_EQ(Intersect(Piece(0, 0, 10, 10), Piece(0, 20, 10, 30)).found, 0);
    EXPECT_EQ(Intersect(Piece(0, 0, 10, 10), Piece(5, 5, 20, 20)).found, 2);
    // At +/-40,000,000 the cross terms pass 40 bits: the quotient and the
    // clamping stay in 32 bits and the point within a unit.
    const IntersectResult far = Intersect(Piece(-40000000, -40000000, 40000000, 40000000), Piece(-40000000, 40000000, 40000000, -40000000));
    EXPECT_EQ(far.found, 1);
    EXPECT_EQ(far.row, 0);
    EXPECT_EQ(far.column, 0);
    const IntersectResult edge = Intersect(Piece(-40000000, -40000000, 40000000, -39999999), Piece(-40000000, -39999999, 40000000, -40000000));
    EXPECT_EQ(edge.found, 1);
    EXPECT_LE(std::abs(edge.row - 0), 1);
    EXPECT_GE(edge.column, -40000000);
    EXPECT_LE(edge.column, -39999999);
    // Nearly parallel pieces meeting at a shared end, far out: dividing
    // the cross terms by 8 would move the point by millions of units (then
    // clamped to the far end of the ranges); it stays at the shared end.
    const IntersectResult shared = Intersect(Piece(40000000, 40000000, 0, 39999999), Piece(0, 39999999, 39999999, 40000000));
    EXPECT_EQ(shared.found, 1);
    EXPECT_EQ(shared.row, 0);
    EXPECT_EQ(shared.column, 39999999);
}

// A right neighbour that is queued (not a sentinel).
CSegment Queued(CSegment s, int32_t kind = kEventStep, int32_t eventRow = 0) {
    s.queuePosition = -1;
    s.kind = kind;
    s.eventRow = eventRow;
    return s;
}

struct Expected {
    int32_t kind;
    int32_t row;
    int32_t column;
    int32_t cacheRow;
};

void ExpectClass(CSegment q, CSegment p, int32_t sweepRow, Expected e, const char* what) {
    Classify(q, p, sweepRow);
    EXPECT_EQ(q.kind, e.kind) << what;
    EXPECT_EQ(q.eventRow, e.row) << what;
    EXPECT_EQ(q.cachedColumn, e.column) << what;
    EXPECT_EQ(q.cachedRow, e.cacheRow) << what;
    EXPECT_EQ(q.partnerAtClassification, &p) << what;
}

TEST(RecombineClassification, EveryRowOfTheTable) {
    // A = B = 0, touching: P ends at or after Q (touch end of piece) ...
    CSegment q = Queued(Piece(0, 0, 10, 10), kEventCollinear);
    q.remaining = 3;
    ExpectClass(q, Queued(Piece(2, 2, 12, 12)), 5, {kEventTouchStep, 10, 10, 10}, "collinear touch, P longer");
    q.remaining = 0;
    ExpectClass(q, Queued(Piece(2, 2, 12, 12)), 5, {kEventTouch, 10, 10, 10}, "collinear touch, last piece");
    // ... or before it (a touch where P ends).
    ExpectClass(Queued(Piece(0, 0, 10, 10), kEventCollinear), Queued(Piece(2, 2, 6, 6)), 5, {kEventTouch, 6, 6, 6},
                "collinear touch, P shorter");
    // A = B = 0, not touching: the collinear touch, except on an end row.
    CSegment plain = Queued(Piece(0, 0, 10, 10), kEventStep);
    plain.remaining = 2;
    ExpectClass(plain, Queued(Piece(2, 2, 12, 12)), 5, {kEventCollinear, 5, 5, 5}, "collinear from here");
    ExpectClass(plain, Queued(Piece(2, 2, 12, 12)), 10, {kEventStep, 10, 10, 10}, "collinear on Q's end row");
    ExpectClass(plain, Queued(Piece(-2, -2, 5, 5)), 5, {kEventStep, 10, 10, 10}, "collinear on P's end row");
    plain.remaining = 0;
    ExpectClass(plain, Queued(Piece(2, 2, 12, 12)), 10, {kEventEnd, 10, 10, 10}, "collinear ending on the end row");
    // Touching, B = 1 (or kind 42) and the row past Q's event row.
    CSegment touch = Queued(Piece(0, 10, 10, 20), kEventTouchStep, 3);
    touch.remaining = 2;
    const CSegment left = Queued(Piece(0, 10, 10, 0), kEventStep, 7);
    ExpectClass(touch, left, 5, {kEventTouchStep, 10, 20, 10}, "touch, more to come");
    touch.remaining = 0;
    CSegment farLeft = Queued(Piece(0, 10, 10, 0), kEventStep, 12);
    ExpectClass(touch, farLeft, 5, {kEventTouch, 10, 0, 10}, "touch, Q ends before P's event");
    CSegment earlyLeft = Queued(Piece(0, 10, 10, 0), kEventStep, 7);
    earlyLeft.cachedColumn = 3;
    earlyLeft.cachedRow = 7;
    ExpectClass(touch, earlyLeft, 5, {kEventTouch, 7, 3, 7}, "touch, at P's event with P's cache");
    // Touching, other cases: a touch now at the crossing column ...
    ExpectClass(Queued(Piece(0, 0, 10, 10), kEventCollinear, 5), Queued(Piece(0, 10, 10, 0)), 3, {kEventTouch, 3, 5, 3},
                "touch at the crossing column");
    // ... or, for parallel lines, at Q's own column.
    ExpectClass(Queued(Piece(0, 0, 10, 0), kEventTouchStep, 5), Queued(Piece(0, 5, 10, 5)), 3, {kEventTouch, 3, 0, 3},
                "parallel touch falls back to Q's column");
    // A = B = 1: out of order already, swap now.
    ExpectClass(Queued(Piece(0, 10, 10, 20)), Queued(Piece(0, 0, 10, 5)), 4, {kEventCrossNow, 4, 14, 4}, "swap now");
    // B = 1, A != 1: a later crossing, one already passed, or none.
    ExpectClass(Queued(Piece(0, 0, 10, 10)), Queued(Piece(0, 10, 10, 0)), 2, {kEventCrossLater, 5, 5, 5}, "crossing ahead");
    ExpectClass(Queued(Piece(0, 0, 10, 10)), Queued(Piece(0, 10, 10, 0)), 7, {kEventCrossNow, 7, 7, 7}, "crossing passed");
    CSegment apart = Queued(Piece(0, 0, 5, 5));
    apart.remaining = 1;
    ExpectClass(apart, Queued(Piece(6, 20, 10, 9)), 2, {kEventStep, 5, 5, 5}, "B = 1 without a crossing");
    // A = 1, B != 1: a crossing still ahead swaps now, else the piece ends.
    CSegment crossing = Queued(Piece(0, 10, 10, 0));
    crossing.remaining = 1;
    ExpectClass(crossing, Queued(Piece(0, 0, 10, 10)), 2, {kEventCrossNow, 2, 8, 2}, "A = 1, crossing ahead");
    ExpectClass(crossing, Queued(Piece(0, 0, 10, 10)), 5, {kEventStep, 10, 0, 10}, "A = 1, crossing at the row");
    // Other relations end the piece; so does a sentinel on the right.
    ExpectClass(crossing, Queued(Piece(0, 20, 10, 30)), 5, {kEventStep, 10, 0, 10}, "left of P");
    CSegment sentinel = Piece(-kSentinelCoordinate, kSentinelCoordinate, kSentinelCoordinate, kSentinelCoordinate);
    ExpectClass(Queued(Piece(0, 0, 10, 10), kEventCollinear), sentinel, 5, {kEventEnd, 10, 10, 10}, "sentinel on the right");
}

TEST(RecombineClassification, ScheduleSkipsSentinelsAndTakenEventsAndOnlyReschedulesLeavingPairs) {
    EventQueue queue;
    queue.Reset();
    CSegment q = Piece(0, 0, 10, 10);
    CSegment p = Piece(0, 10, 10, 0);
    CSegment taken = Piece(0, 0, 10, 0);
    for (CSegment* s : {&taken, &q, &p}) {
        s->eventRow = 2;
        s->kind = kEventStep;
    }
    taken.activePosition = 0;
    q.activePosition = 1;
    p.activePosition = 2;
    for (CSegment* s : {&taken, &q, &p}) queue.Push(s);
    queue.Pop();
    queue.Schedule(&q, &p, 2);
    EXPECT_EQ(q.kind, kEventCrossLater);
    EXPECT_EQ(q.eventRow, 5);
    EXPECT_EQ(queue.Current(), &p);
    EXPECT_EQ(q.queuePosition, -1);
    // The event taken at this row is left alone.
    queue.Schedule(&taken, &q, 2);
    EXPECT_EQ(taken.kind, kEventStep);
    EXPECT_EQ(taken.partnerAtClassification, nullptr);
    // A leaving segment keeps its kind and is only moved.
    q.kind = kEventLeaving;
    q.eventRow = 9;
    queue.Schedule(&q, &p, 5);
    EXPECT_EQ(q.kind, kEventLeaving);
    EXPECT_LT(q.queuePosition, 0);
    queue.Pop();
    EXPECT_EQ(queue.Current(), &q);
    EXPECT_EQ(queue.BandRow(), 9);
    // A sentinel (never queued) is not classified.
    CSegment sentinel = Piece(-kSentinelCoordinate, -kSentinelCoordinate, kSentinelCoordinate, -kSentinelCoordinate);
    queue.Schedule(&sentinel, &q, 5);
    EXPECT_EQ(sentinel.kind, kEventInput);
}

}  // namespace

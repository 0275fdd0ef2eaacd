// The run's context and its block pools, the input engine with its
// attributes and the clean-up of split points, and the refusal of
// coordinates that would make a direction wrap.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "RQVEngineData.h"
#include "RQVInputEngine.h"
#include "TException.h"

namespace RQVInputTest {

using ADT::TIntPoint;
using RQV::TEngineData;
using RQV::TInputContour;
using RQV::TInputEngine;
using RQV::TInputSegment;

// Checks the storage behind a run and the input engine that fills it. The pools hand out records
// by running index, block after block, and TInputEngine turns MoveTo, LineTo and Close into rings
// of input segments that hang off the context's contour list. Attributes set between these calls
// reach the segments, and bad coordinates are refused with an exception. Cycle flattens one ring
// into a vector for the checks and gives up after 100000 segments, so a ring that fails to close
// cannot hang a test.
std::vector<TInputSegment*> Cycle(TInputContour* c) {
    std::vector<TInputSegment*> out;
    for (TInputSegment* s = c->first; s; s = s->next) {
        out.push_back(s);
        if (s->next == c->first || out.size() > 100000) break;
    }
    return out;
}

// Contours form a list that ends in null, unlike the segments of a contour, which form a ring.
int ContourCount(const TEngineData& d) {
    int n = 0;
    for (TInputContour* c = d.contourList; c; c = c->next) ++n;
    return n;
}

TEST(RQVEngineDataTest, NewContextDefaults) {
    TEngineData d;
    EXPECT_EQ(d.ownedBox.xMin, 0);
    // A maximum below the minimum marks the box as empty, so a box holding only the point (0, 0)
    // stays distinct from it.
    EXPECT_EQ(d.ownedBox.xMax, -1);
    EXPECT_EQ(d.ownedBox.yMin, 0);
    EXPECT_EQ(d.ownedBox.yMax, -1);
    EXPECT_EQ(d.contourList, nullptr);
    EXPECT_EQ(d.distance, 1000.0);
    EXPECT_EQ(d.tolerance, 2.0);
    EXPECT_EQ(d.wedgeFactor, 4.0);
    EXPECT_EQ(d.secondWedgeFactor, 0.25);
    EXPECT_EQ(d.angle, 90.0);
    EXPECT_EQ(d.cosineThreshold, 0.0);
    EXPECT_EQ(d.mode, 0);
    EXPECT_EQ(d.points.BlockCount(), 0u);
    // With no block yet, the pool reports a full one. The first Push therefore meets the same
    // condition as a Push after a full block and gets a new block.
    EXPECT_EQ(d.points.UsedInBlock(), 2048u);
    EXPECT_EQ(d.contours.UsedInBlock(), 256u);
}

TEST(RQVEngineDataTest, SecondBlockStartsAtPush2049) {
    TEngineData d;
    for (int32_t i = 0; i < 2048; ++i) EXPECT_EQ(d.points.Push(TIntPoint{i, -i}), uint32_t(i));
    EXPECT_EQ(d.points.BlockCount(), 1u);
    uint32_t index = d.points.Push(TIntPoint{7, 8});
    // Index 2048 splits into block 2048 / 2048 = 1 and position 0, and the next line's counts
    // follow from that.
    EXPECT_EQ(index, 2048u);
    EXPECT_EQ(d.points.BlockCount(), 2u);
    EXPECT_EQ(d.points.BlockOf(index), 1u);
    EXPECT_EQ(d.points.PositionOf(index), 0u);
    EXPECT_EQ(&d.points.At(index), d.points.RecordIn(1, 0));
    EXPECT_EQ(d.points.At(index).x, 7);
    // The last record of the first block must still be readable after the second block is added.
    EXPECT_EQ(d.points.At(2047).y, -2047);
    // 256 a block: index 256 is block 1, position 0.
    for (int32_t i = 0; i < 257; ++i) d.contours.Push(RQV::TInputContour());
    EXPECT_EQ(d.contours.BlockCount(), 2u);
    EXPECT_EQ(&d.contours.At(256), d.contours.RecordIn(1, 0));
}

TEST(RQVEngineDataTest, SegmentFromTwoPoints) {
    TEngineData d;
    RQV::TIntSegment* s = d.NewSegment(TIntPoint{0, 0}, TIntPoint{3, 4});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->dx, 3);
    EXPECT_EQ(s->dy, 4);
    // Length is derived from the two points: sqrt(3 * 3 + 4 * 4) = 5.
    EXPECT_EQ(s->length, 5.0);
    // A fresh block holds default records: direction (1, 1), length 0.
    EXPECT_EQ(d.segments.RecordIn(0, 1)->dx, 1);
    EXPECT_EQ(d.segments.RecordIn(0, 1)->length, 0.0);
    {
        RQV::TGraphSegment* g = d.NewGraphSegment();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->half[0].area, nullptr);
        EXPECT_EQ(g->half[1].point, nullptr);
        RQV::TArea* a = d.NewArea();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->owner, 0u);
        EXPECT_EQ(a->first, nullptr);
    }
}

TEST(RQVEngineDataTest, UnusedContextDestroys) {
    auto* d = new TEngineData();
    EXPECT_NO_THROW(delete d);
}

TEST(RQVEngineDataTest, FullPoolMakesNoRecord) {
    TEngineData d;
    // Leaves room for indices 0 and 1 only. Push then returns the limit itself as its sign of
    // failure, so callers must compare against it before using the index, and NewPoint turns that
    // case into a null pointer.
    d.points.indexLimit = 2;
    EXPECT_EQ(d.points.Push(TIntPoint{1, 1}), 0u);
    EXPECT_EQ(d.points.Push(TIntPoint{1, 1}), 1u);
    EXPECT_EQ(d.points.Push(TIntPoint{1, 1}), 2u);  // the limit: none
    EXPECT_EQ(d.NewPoint(3, 3), nullptr);
    EXPECT_EQ(d.points.NextIndex(), 2u);
    // With a limit of 0 even the first record is refused.
    d.segments.indexLimit = 0;
    EXPECT_EQ(d.NewSegment(TIntPoint{0, 0}, TIntPoint{1, 0}), nullptr);
}

// Stands in for a pool's allocate function, so that a test can make the next block fail on demand.
void* FailingAllocate(size_t) { throw std::bad_alloc(); }

TEST(RQVEngineDataTest, BlockThatCannotBeHadRaisesBadAllocAndChangesNothing) {
    TEngineData d;
    // Fills the block exactly. One record fewer and the next Push would fit without calling
    // allocate at all.
    for (int32_t i = 0; i < 2048; ++i) d.points.Push(TIntPoint{i, i});
    d.points.allocate = &FailingAllocate;
    EXPECT_THROW(d.points.Push(TIntPoint{1, 2}), std::bad_alloc);
    EXPECT_EQ(d.points.BlockCount(), 1u);
    EXPECT_EQ(d.points.NextIndex(), 2048u);
    EXPECT_EQ(d.points.LiveCount(), 2048u);
    // Still full, so the next Push asks for a block again and fails the same way instead of
    // writing past the records.
    EXPECT_EQ(d.points.UsedInBlock(), 2048u);
    // Not an ADT exception.
    try {
        d.points.Push(TIntPoint{1, 2});
    } catch (const ADT::TException&) {
        ADD_FAILURE() << "an ADT exception";
    } catch (const std::bad_alloc&) {
    }
    TEngineData fresh;
    fresh.segments.allocate = &FailingAllocate;
    TInputEngine e(fresh);
    e.MoveTo(TIntPoint{0, 0});
    // The first segment needs the pool's first block, so the failure comes in the middle of
    // LineTo. The contour list must stay empty, with no half-built contour in it.
    EXPECT_THROW(e.LineTo(TIntPoint{5, 0}), std::bad_alloc);
    EXPECT_EQ(fresh.contourList, nullptr);
}

// ---------------------------------------------------------------------------

TEST(RQVInputEngineTest, OneLineToBackToStartTakesPendingAttributes) {
    TEngineData d;
    TInputEngine e(d);
    e.SetOwner(3);
    // The owner set before MoveTo stays in force, while a split flag or a direction value set
    // there is dropped, as the next test shows.
    e.MoveTo(TIntPoint{0, 0});
    e.LineTo(TIntPoint{0, 0});
    // Set after the LineTo, yet found on the single segment that Close leaves. That segment is its
    // own successor and predecessor.
    e.SetSplitFlag(1);
    e.SetDirectionValue(TIntPoint{5, 6});
    e.Close();
    ASSERT_EQ(ContourCount(d), 1);
    auto cycle = Cycle(d.contourList);
    ASSERT_EQ(cycle.size(), 1u);
    EXPECT_EQ(cycle[0]->next, cycle[0]);
    EXPECT_EQ(cycle[0]->previous, cycle[0]);
    ASSERT_NE(cycle[0]->directionValue, nullptr);
    EXPECT_EQ(cycle[0]->directionValue->x, 5);
    EXPECT_EQ(cycle[0]->split, 1);
    EXPECT_EQ(cycle[0]->owner, 3u);
    EXPECT_EQ(d.inputSegments.NextIndex(), 1u);
}

TEST(RQVInputEngineTest, AttributesBeforeMoveToAreLost) {
    TEngineData d;
    TInputEngine e(d);
    e.SetSplitFlag(1);
    e.SetDirectionValue(TIntPoint{1, 2});
    e.MoveTo(TIntPoint{0, 0});
    e.LineTo(TIntPoint{10, 0});
    e.LineTo(TIntPoint{10, 10});
    e.Close();
    auto cycle = Cycle(d.contourList);
    // Two LineTo calls give three segments, because Close adds the one from (10, 10) back to (0,
    // 0).
    ASSERT_EQ(cycle.size(), 3u);
    for (TInputSegment* s : cycle) {
        EXPECT_EQ(s->split, 0);
        EXPECT_EQ(s->directionValue, nullptr);
    }
    // The closing segment closes the cycle and the box holds every origin.
    EXPECT_EQ(cycle[2]->segment->x, 10);
    EXPECT_EQ(cycle[2]->segment->dy, -10);
    EXPECT_EQ(cycle[2]->next, cycle[0]);
    EXPECT_EQ(d.contourList->box.xMax, 10);
    EXPECT_EQ(d.contourList->box.yMax, 10);
}

TEST(RQVInputEngineTest, OwnerZeroLeavesOwnedBoxEmpty) {
    TEngineData d;
    TInputEngine e(d);
    e.MoveTo(TIntPoint{0, 0});
    e.LineTo(TIntPoint{10, 0});
    e.LineTo(TIntPoint{10, 10});
    e.Close();
    EXPECT_LT(d.ownedBox.xMax, d.ownedBox.xMin);
    // An owned segment extends it by both ends; a direction segment by the
    // current point only; the closing segment not at all.
    e.MoveTo(TIntPoint{20, 20});
    e.SetOwner(1);
    e.LineTo(TIntPoint{30, 20});
    // The direction replaces the line from the previous point: the segment ends at the LineTo
    // point and starts at x = 30 - (-100) = 130. That start would stretch the box to 130, so only
    // the end at (30, 25) counts, which raises yMax to 25.
    e.SetDirection(TIntPoint{-100, -100});
    e.LineTo(TIntPoint{30, 25});
    e.SetOwner(0);
    e.Close();
    EXPECT_EQ(d.ownedBox.xMin, 20);
    EXPECT_EQ(d.ownedBox.xMax, 30);
    EXPECT_EQ(d.ownedBox.yMin, 20);
    EXPECT_EQ(d.ownedBox.yMax, 25);
    // New contours go to the head of the list, so this is the second outline, not the unowned one.
    auto cycle = Cycle(d.contourList);
    ASSERT_EQ(cycle.size(), 4u);
    EXPECT_EQ(cycle[1]->attached, 1);
    EXPECT_EQ(cycle[1]->segment->x, 130);
    EXPECT_EQ(cycle[1]->segment->EndX(), 30);
    EXPECT_EQ(cycle[3]->owner, 0u);
}

// Nothing may be taken from the pools either, so a MoveTo without lines leaves no trace.
TEST(RQVInputEngineTest, CloseAfterOnlyMoveToDoesNothing) {
    TEngineData d;
    TInputEngine e(d);
    e.MoveTo(TIntPoint{4, 4});
    e.Close();
    EXPECT_EQ(d.contourList, nullptr);
    EXPECT_EQ(d.segments.NextIndex(), 0u);
    EXPECT_EQ(d.inputSegments.NextIndex(), 0u);
    EXPECT_EQ(d.contours.NextIndex(), 0u);
}

// One straight edge (0, 0) to (100, 0) cut into pieces at the given split
// points, with owners 1, 2, 3, ...; the outline closes through (50, 50).
struct TSplitCase {
    const char* name;
    std::vector<int32_t> splits;  // x of each split point (y 0)
    std::vector<int32_t> keptX;   // origins of the pieces that remain
    std::vector<uint32_t> owners; // their owners
};

// Owner k belongs to the piece that starts at the split point before it. With splits 60 and 40 the
// pieces are 0 to 60 (owner 1), 60 to 40 (owner 2) and 40 to 100 (owner 3). The point 40 does not
// advance beyond 60, so owner 2's piece goes and owner 3's now starts at 60.
TEST(RQVInputEngineTest, CleanSplitRunRemovesDegenerateSplitPoints) {
    const TSplitCase cases[] = {
        {"all advance", {30, 60}, {0, 30, 60}, {1, 2, 3}},
        {"at the chord end", {30, 100}, {0, 30}, {1, 2}},
        {"does not advance", {60, 40}, {0, 60}, {1, 3}},
        {"repeats the start", {0, 50}, {0, 50}, {2, 3}},
    };
    for (const TSplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TEngineData d;
        TInputEngine e(d);
        // Owner 9 marks the sides that are not part of the edge, so the loops below can pick out
        // the run by owner alone.
        e.SetOwner(9);
        e.MoveTo(TIntPoint{50, 50});
        e.LineTo(TIntPoint{0, 0});
        uint32_t owner = 1;
        e.SetOwner(owner);
        for (int32_t x : c.splits) {
            // Ends the piece of the current owner. The owner and split flag that follow describe
            // the piece starting at x, so they have to come after this call.
            e.LineTo(TIntPoint{x, 0});
            e.SetOwner(++owner);
            e.SetSplitFlag(1);
        }
        e.LineTo(TIntPoint{100, 0});
        e.SetOwner(9);
        e.Close();
        auto cycle = Cycle(d.contourList);
        std::vector<int32_t> xs;
        std::vector<uint32_t> owners;
        for (TInputSegment* s : cycle)
            if (s->owner != 9) {
                xs.push_back(s->segment->x);
                owners.push_back(s->owner);
            }
        EXPECT_EQ(xs, c.keptX);
        EXPECT_EQ(owners, c.owners);
        // Pieces still join end to end and the cycle is whole.
        for (TInputSegment* s : cycle) {
            EXPECT_EQ(s->next->previous, s);
            // Dropping a piece moves the start of its successor or the end of its predecessor; a
            // removal that only relinked the ring would leave a gap here.
            EXPECT_EQ(s->next->segment->x, s->segment->EndX());
            EXPECT_EQ(s->contour, d.contourList);
        }
        // Every piece of the run gives the whole edge as its geometry.
        for (TInputSegment* s : cycle)
            if (s->owner != 9) {
                // Whichever piece is asked, the answer is the chord of the run from 0 to 100, not
                // the piece's own extent.
                RQV::TIntSegment g = RQV::RunSegment(*s);
                if (c.keptX.size() > 1) {
                    EXPECT_EQ(g.x, 0);
                    EXPECT_EQ(g.dx, 100);
                }
            }
    }
}

TEST(RQVInputEngineTest, PointsBeyondTwoToThe30AreRefused) {
    const int32_t limit = 1 << 30;
    TEngineData d;
    TInputEngine e(d);
    EXPECT_THROW(e.MoveTo(TIntPoint{limit + 1, 0}), ADT::TAccessException);
    EXPECT_THROW(e.MoveTo(TIntPoint{0, -limit - 1}), ADT::TAccessException);
    // The limit itself is allowed, and this point also sets up the cases below, where one more
    // unit is too far.
    e.MoveTo(TIntPoint{limit, limit});
    EXPECT_THROW(e.LineTo(TIntPoint{limit + 1, 0}), ADT::TAccessException);
    // NaN is neither above nor below any limit, so it needs a case of its own beside infinity.
    EXPECT_THROW(e.LineTo(std::numeric_limits<double>::quiet_NaN(), 0.0), ADT::TAccessException);
    EXPECT_THROW(e.LineTo(std::numeric_limits<double>::infinity(), 0.0), ADT::TAccessException);
    // A direction places the segment's start at the point minus the direction, here at x = 2^30 +
    // 1, one past the limit.
    EXPECT_THROW(e.SetDirection(TIntPoint{-1, 0}), ADT::TAccessException);
    // A span of 2^31 does not fit a direction: refused, never wrapped.
    EXPECT_THROW(e.LineTo(TIntPoint{-limit, limit}), ADT::TAccessException);
    // Refused calls make no segment and leave the current point where it was, so the next LineTo
    // still starts at (2^30, 2^30) and gets dx = -2^30.
    EXPECT_EQ(d.inputSegments.NextIndex(), 0u);
    e.LineTo(TIntPoint{0, 0});
    e.LineTo(1.0e6, -2.5);  // doubles round to the grid, ties to even
    e.Close();
    auto cycle = Cycle(d.contourList);
    ASSERT_EQ(cycle.size(), 3u);
    EXPECT_EQ(cycle[0]->segment->dx, -limit);
    // -2.5 lies halfway between -3 and -2 and goes to the even one.
    EXPECT_EQ(cycle[1]->segment->EndY(), -2);
}

}  // namespace RQVInputTest

namespace RQVInputTest {

// A run of split segments whose chord spans 2^31: every piece fits, the
// chord would wrap, so the outline is refused when it closes.
TEST(RQVInputEngineTest, SplitRunWhoseChordWouldWrapIsRefused) {
    const int32_t limit = 1 << 30;
    TEngineData d;
    TInputEngine e(d);
    e.MoveTo(TIntPoint{-limit, 0});
    e.LineTo(TIntPoint{0, 0});
    // Ties the next piece to the previous one, so the two form a run with the chord from -2^30 to
    // 2^30. Each piece spans 2^30, but the chord spans 2^31 = 2147483648, one more than a signed
    // 32-bit value can hold.
    e.SetSplitFlag(1);
    e.LineTo(TIntPoint{limit, 0});
    // Carries no split flag, so it ends the run and keeps the chord to the two pieces before it.
    e.LineTo(TIntPoint{0, 5});
    EXPECT_THROW(e.Close(), ADT::TAccessException);
}

}  // namespace RQVInputTest

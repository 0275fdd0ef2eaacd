// The first sweep's orders and queues: segments compared just below, at
// and just above the sweep point (crossings, horizontal segments,
// coincident segments), event points in (y, x) order with crossings taken
// in the same step as an equal vertex, and the state-cache generator.
#include <gtest/gtest.h>

#include "TPointMeasure.h"
#include "TSweepLists.h"

namespace {

using namespace GeoMapper;
using ADT::TIntPoint;

// Input chains of two points each, made by hand (no stack needed).
struct SLChains {
    Input::TInputChain* Make(TIntPoint a, TIntPoint b) {
        points.push_back(std::unique_ptr<TIntPoint[]>(new TIntPoint[2]{a, b}));
        chains.push_back(std::unique_ptr<Input::TInputChain>(new Input::TInputChain()));
        Input::TInputChain* c = chains.back().get();
        c->points = points.back().get();
        c->count = 2;
        c->flags = Input::TInputChain::kAscending;
        c->serial = uint32_t(chains.size() + 2);
        return c;
    }
    std::vector<std::unique_ptr<TIntPoint[]>> points;
    std::vector<std::unique_ptr<Input::TInputChain>> chains;
};

TSweepPoint SLAt(int32_t x, int32_t y) {
    TSweepPoint p;
    p.SetInteger(TIntPoint{x, y});
    return p;
}

TEST(GMSweepLists, CrossingsOrderAboveOnTheLeftAndBelowOnTheRight) {
    SLChains c;
    const TSegment a{c.Make({-10, -10}, {10, 10}), 0};
    const TSegment b{c.Make({10, -10}, {-10, 10}), 0};
    TSegmentComparator cmp;
    // The crossing (0, 0) lies right of the sweep point: the order below it.
    cmp.Set(SLAt(-5, 0), 0);
    EXPECT_EQ(cmp.Compare(a, b), -1);
    // Left of the sweep point: the order above it.
    cmp.Set(SLAt(5, 0), 0);
    EXPECT_EQ(cmp.Compare(a, b), 1);
    cmp.Set(SLAt(0, 0), 0);
    EXPECT_EQ(cmp.Compare(a, b), 0);
    cmp.Set(SLAt(0, 0), 1);
    EXPECT_EQ(cmp.Compare(a, b), 1);
    cmp.Set(SLAt(0, 0), -1);
    EXPECT_EQ(cmp.Compare(a, b), -1);
    // Away from the crossing the x order decides.
    cmp.Set(SLAt(0, -5), 0);
    EXPECT_EQ(cmp.Compare(a, b), -1);
    EXPECT_EQ(cmp.Compare(b, a), 1);
}

TEST(GMSweepLists, HorizontalSegmentsAreLastAboveAndFirstBelow) {
    SLChains c;
    const TSegment h{c.Make({0, 0}, {10, 0}), 0};
    const TSegment s{c.Make({-5, -5}, {5, 5}), 0};
    const TSegment t{c.Make({5, -5}, {-5, 5}), 0};
    TSegmentComparator cmp;
    cmp.Set(SLAt(0, 0), 1);
    EXPECT_EQ(cmp.Compare(h, s), 1);
    EXPECT_EQ(cmp.Compare(h, t), 1);
    cmp.Set(SLAt(0, 0), -1);
    EXPECT_EQ(cmp.Compare(h, s), -1);
    EXPECT_EQ(cmp.Compare(t, h), 1);
    cmp.Set(SLAt(0, 0), 0);
    EXPECT_EQ(cmp.Compare(h, s), 0);
    // A horizontal segment lies at the sweep point's x.
    EXPECT_EQ(cmp.SideOfPoint(h), 0);
    cmp.Set(SLAt(3, 0), 0);
    EXPECT_EQ(cmp.Compare(s, h), -1);
}

TEST(GMSweepLists, CoincidentSegmentsCompareEqualAndExactPointsDecide) {
    SLChains c;
    const TSegment a{c.Make({0, 0}, {10, 10}), 0};
    const TSegment b{c.Make({5, 5}, {20, 20}), 0};
    const TSegment d{c.Make({0, 1}, {10, 11}), 0};
    TSegmentComparator cmp;
    for (int32_t mode : {-1, 0, 1}) {
        cmp.Set(SLAt(6, 6), mode);
        EXPECT_EQ(cmp.Compare(a, b), 0);
    }
    // At an exact height y = 13/2 the parallel segment lies 1 left.
    TSweepPoint p;
    p.SetExact(ADT::TRatPoint(ADT::TBigInt(13), ADT::TBigInt(13), ADT::TBigInt(2)));
    EXPECT_TRUE(p.exact);
    cmp.Set(p, 0);
    EXPECT_EQ(cmp.Compare(d, a), -1);
    EXPECT_EQ(cmp.SideOfPoint(a), 0);
    EXPECT_EQ(cmp.SideOfPoint(d), -1);
    // An exact point with integer value becomes an integer point.
    p.SetExact(ADT::TRatPoint(ADT::TBigInt(-10), ADT::TBigInt(4), ADT::TBigInt(-2)));
    EXPECT_FALSE(p.exact);
    EXPECT_EQ(p.integer.x, 5);
    EXPECT_EQ(p.integer.y, -2);
}

TEST(GMSweepLists, EventsComeInYThenXOrderAndEqualOnesInOneStep) {
    SLChains c;
    TSweepContext context;
    TSegmentComparator cmp;
    TActiveList list(cmp);
    TActiveEntry* owner = context.NewEntry(TSegment{c.Make({0, 0}, {5, 5}), 0});
    cmp.Set(SLAt(0, 0), 0);
    owner->node = list.Insert(owner, 0);
    {
        TEventSource source(context, list, 4);
        source.AddFirstVertex(c.Make({5, 5}, {9, 9}));
        source.AddFirstVertex(c.Make({5, 5}, {1, 9}));
        source.AddFirstVertex(c.Make({-3, 5}, {1, 9}));
        source.AddFirstVertex(c.Make({0, -1}, {1, 9}));
        source.AddFollowUp(owner->key.chain, 1, owner);
        // A crossing on the vertex (5, 5), given exactly as (10/2, 10/2).
        owner->info.pending =
            source.AddCrossing(ADT::TRatPoint(ADT::TBigInt(10), ADT::TBigInt(10), ADT::TBigInt(2)), owner);
        // One below every other event, at y = -5/2.
        TEventPoint* low =
            source.AddCrossing(ADT::TRatPoint(ADT::TBigInt(1), ADT::TBigInt(-5), ADT::TBigInt(2)), nullptr);
        EXPECT_EQ(low->key, -3);
        TSweepPoint p;
        ADT::TDynArray<TActiveEntry*> entries;
        ADT::TDynArray<TSegment> starts;
        ASSERT_TRUE(source.NextEvent(p, entries, starts));
        EXPECT_TRUE(p.exact);
        EXPECT_EQ(entries.Count() + starts.Count(), 0);
        ASSERT_TRUE(source.NextEvent(p, entries, starts));
        EXPECT_EQ(p.integer.y, -1);
        EXPECT_EQ(starts.Count(), 1);
        ASSERT_TRUE(source.NextEvent(p, entries, starts));
        EXPECT_EQ(p.integer.x, -3);
        ASSERT_TRUE(source.NextEvent(p, entries, starts));
        EXPECT_EQ(p.integer.x, 5);
        EXPECT_EQ(p.integer.y, 5);
        EXPECT_EQ(entries.Count(), 1);
        EXPECT_EQ(starts.Count(), 2);
        EXPECT_EQ(owner->info.pending, nullptr);
        EXPECT_FALSE(source.NextEvent(p, entries, starts));
        // A withdrawn event never comes.
        TEventPoint* e = source.AddFollowUp(owner->key.chain, 1, owner);
        source.Withdraw(e);
        EXPECT_FALSE(source.NextEvent(p, entries, starts));
        source.AddFollowUp(owner->key.chain, 1, owner);
    }
    EXPECT_EQ(context.LiveEvents(), 0);
    list.Remove(owner->node);
    context.FreeEntry(owner);
    EXPECT_EQ(context.LiveEntries(), 0);
}

TEST(GMSweepLists, TheGeneratorIsTheMinimalStandardOneAndCachingFadesOut) {
    TSweepContext context;
    EXPECT_EQ(context.NextRandom(), 16807);
    EXPECT_EQ(context.NextRandom(), 282475249);
    EXPECT_EQ(context.NextRandom(), 1622650073);
    TSweepContext other;
    EXPECT_EQ(other.NextRandom(), 16807);
    int stored = 0;
    for (int i = 0; i < 1000; ++i) stored += context.DrawCaching(0) ? 1 : 0;
    EXPECT_EQ(stored, 1000);
    stored = 0;
    for (int i = 0; i < 1000; ++i) stored += context.DrawCaching(500000) ? 1 : 0;
    EXPECT_EQ(stored, 0);
    stored = 0;
    for (int i = 0; i < 1000; ++i) stored += context.DrawCaching(250000) ? 1 : 0;
    EXPECT_GT(stored, 650);
    EXPECT_LT(stored, 850);
}

TEST(GMSweepLists, HalvesRoundTowardPlusInfinity) {
    const ADT::TRatPoint minus(ADT::TBigInt(-5), ADT::TBigInt(5), ADT::TBigInt(2));
    const ADT::TIntPoint q = RoundToIntPoint(TPointRef{nullptr, &minus});
    EXPECT_EQ(q.x, -2);
    EXPECT_EQ(q.y, 3);
}

}  // namespace

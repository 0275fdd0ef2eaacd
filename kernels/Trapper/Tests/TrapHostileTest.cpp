// Hostile sizes and values: many fills and large pair tables, points
// outside every region, empty maps and limits far beyond 32 bits end in a
// result or a kernel exception.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "TException.h"
#include "TP2PFunctor.h"
#include "TRule.h"
#include "TrapperTestSupport.h"

namespace {

using namespace Trapper;
using traptest::RecordingDataBase;
using traptest::RectMap;

// A fill with nothing in it but its number.
struct NumberedFill : GeoMapper::TFill {
    // The number is a member of the base, which an initializer list here cannot name, so it is
    // assigned in the body.
    explicit NumberedFill(uint32_t n) { number = n; }
};

// Fills a table with a million pairs over 100000 fills, where many numbers agree in their low 16
// bits, and checks that keys are still told apart by the whole pair.
TEST(TrapHostile, FillPairsBeyondSixteenBitsStayDistinct) {
    const int32_t fills = 100000, entries = 1000000;
    std::vector<std::unique_ptr<NumberedFill>> pool;
    pool.reserve(fills);
    // Numbers start at 1, so pool[65536] carries 65537. The keys hold plain pointers into this
    // pool, which is declared before the table and therefore outlives it.
    for (int32_t i = 0; i < fills; ++i) pool.emplace_back(new NumberedFill(uint32_t(i + 1)));
    using THash = ADT::THashFunctor<TFillPair>;
    // 1 and 65537 share their low 16 bits: one start slot, two keys.
    const TFillPair low{pool[0].get(), pool[1].get()}, high{pool[65536].get(), pool[1].get()};
    EXPECT_EQ(THash::Hash(low, 0), THash::Hash(high, 0));
    EXPECT_FALSE(THash::Equal(low, high));
    // Ten partners for every fill, in a seeded order: distinct pairs.
    std::vector<int32_t> order(fills);
    // Starts as the identity, so the shuffle yields a permutation and different indices keep
    // giving different partners. The checks do not depend on the order the seed produces.
    for (int32_t i = 0; i < fills; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    auto key = [&](int32_t k) {
        // Splits k into a fill and a round from 0 to 9: k = 200003 gives a = 3 and j = 2, so the
        // partner is order[19949]. For one fill the offsets reach at most 9 * 9973 = 89757, less
        // than the 100000 fills, so the modulus cannot make two of them meet.
        const int32_t a = k % fills, j = k / fills;
        return TFillPair{pool[a].get(), pool[order[(a + j * 9973) % fills]].get()};
    };
    ADT::THashTable<TFillPair, int32_t> table(entries, TFillPair{}, -1);
    // An assertion instead of an expectation, so a failing insert ends the test at once and does
    // not report up to a million times.
    for (int32_t k = 0; k < entries; ++k) ASSERT_TRUE(table.Insert(key(k), k));
    EXPECT_EQ(table.Count(), entries);
    // This key went in during the loop above, so a second insert must return false.
    EXPECT_FALSE(table.Insert(key(12345), 0));
    // A stride of 997 samples 1004 entries spread over all ten rounds, which keeps the lookups
    // cheap.
    for (int32_t k = 0; k < entries; k += 997) {
        const TFillPair key2 = key(k);
        // Stored values are never negative, so a lookup that reports success without writing the
        // value would show.
        int32_t value = -1;
        ASSERT_TRUE(table.Lookup(key2, value));
        EXPECT_EQ(value, k);
    }
    // The empty key is refused.
    EXPECT_THROW(table.Insert(TFillPair{}, 1), ADT::TAccessException);
}

TEST(TrapHostile, EmptyMapsAndPlaces) {
    // A list without boxes still yields a graph, with an unbounded fill and no boundaries, so the
    // calls below get a real map and not null.
    RectMap empty({});
    EXPECT_TRUE(empty.Boundaries().empty());
    RecordingDataBase database(empty.graph.get());
    TP2PFunctor f(&database, 1, 1);
    f.AddPointPair({0, 0}, {1, 1});
    f.Prepare(*empty.graph);
    TAction out;
    TCollapsionList none;
    // Null fills and an empty list are legal input: the action is simply left undecided.
    f.Evaluate(out, nullptr, nullptr, &none);
    EXPECT_FALSE(out.IsValid());
    TP2PFunctor boxes(&database, ADT::TIntBox{0, 10, 0, 10}, TP2PFunctor::kAnyCode);
    boxes.Prepare(*empty.graph);
    EXPECT_EQ(boxes.Decide(empty.graph->UnboundedFill(), nullptr, nullptr), 0);
    TPointArray points;
    none.SampleEvenly(5, points);
    EXPECT_EQ(points.Count(), 0);
    const double fractions[] = {0.5};
    // One array serves as all three outputs, so a single count shows that none of them received a
    // point.
    none.SampleAt(1, fractions, &points, 1.0, &points, &points);
    EXPECT_EQ(points.Count(), 0);
    EXPECT_EQ(none.GetWeightedLength(), 0.0);
    // Invalid boundaries measure nothing and meet nothing.
    const TBoundary invalid;
    ADT::TIntPoint p;
    EXPECT_FALSE(CornerOffset(invalid, 0, 5.0, p));
    // The limit of 1e12 leaves the walker no reason to stop by distance, so the invalid start
    // alone must end it on the first call.
    TForwardWalker walker(invalid, 1, 1e12);
    TCollapsion c;
    EXPECT_FALSE(walker.Next(c));
    EXPECT_EQ(TCollapsion::Boundary(invalid, 1).GetFirstFill(), nullptr);
    // Queries on an invalid boundary answer false or null, but changing its state throws.
    EXPECT_THROW(SetNotExamined(invalid, true), ADT::TAccessException);
}

TEST(TrapHostile, PointsOutsideEveryRegionAndFarLimits) {
    // The third box overlaps the first two across their shared edge x = 100 and sticks out above
    // them, so the boundaries include crossings and outer edges.
    RectMap map({{0, 0, 100, 100}, {100, 0, 200, 100}, {50, 50, 150, 150}});
    RecordingDataBase database(map.graph.get());
    const int32_t big = std::numeric_limits<int32_t>::max(), small = std::numeric_limits<int32_t>::min();
    TP2PFunctor f(&database, 1, 1);
    // The first pair has both points at the ends of the 32 bit range; the second has one point
    // outside and one at the corner of the third box. Neither may decide any edge.
    f.AddPointPair({big, big}, {small, small});
    f.AddPointPair({-5, -5}, {50, 50});
    f.Prepare(*map.graph);
    for (const TBoundary& b : map.Boundaries()) {
        TCollapsionList edge(TCollapsion::Boundary(b, 1));
        TAction out;
        f.Evaluate(out, edge.Head()->value.GetFirstFill(), edge.Head()->value.GetSecondFill(), &edge);
        EXPECT_FALSE(out.IsValid());
        // Walkers with a limit of 10^12 reach every short neighbour once.
        for (bool backward : {false, true}) {
            std::unique_ptr<TBoundaryWalker> w;
            if (backward)
                w.reset(new TBackwardWalker(b, 0, 1e12));
            else
                w.reset(new TForwardWalker(b, 0, 1e12));
            TCollapsion c;
            // Bounds the loop: a map this small has far fewer than 1000 neighbours, so a walker
            // that keeps going round fails here instead of hanging.
            int n = 0;
            while (w->Next(c)) ASSERT_LT(++n, 1000);
        }
        // Offsets of 10^12 leave 32 bits: a kernel exception.
        const double fractions[] = {0.5};
        TPointArray chain, first;
        EXPECT_THROW(edge.SampleAt(1, fractions, &chain, 1e12, &first, nullptr), ADT::TAccessException);
        ADT::TIntPoint p;
        // Two outcomes are accepted, a return of false or the exception. Only true is wrong, since
        // the point could not hold such an offset.
        try {
            if (CornerOffset(b, 0, 1e12, p)) ADD_FAILURE() << "an offset beyond 32 bits";
        } catch (const ADT::TAccessException&) {
        }
    }
    TEngineParameters p;
    p.trapDistance = 1000000;
    p.miterLimit = 1e12;
    EXPECT_THROW(p.GetReach(), ADT::TAccessException);
    TAction a;
    // The action carries a miter limit of its own, a float, and its reach must be refused like
    // that of the parameters.
    a.SetCode(TAction::kCornersShift, 2);
    a.miterLimit = 1e12f;
    EXPECT_THROW(a.GetReach(p), ADT::TAccessException);
    TUIInterface ui(1e12);
    EXPECT_THROW(ui.ConvertLength(1.0), ADT::TAccessException);
    RecordingDataBase db;
    TRuleTemplate t;
    // Apply has to convert this length through the interface, whose scale of 1e12 takes even 5 out
    // of range.
    t.trapDistance = 5;
    TAction b;
    EXPECT_THROW(t.Apply(b, nullptr, nullptr, db, ui), ADT::TAccessException);
}

TEST(TrapHostile, DatabaseDefaults) {
    RectMap map({{0, 0, 100, 100}});
    RecordingDataBase database(map.graph.get());
    const TFillRef f = map.FillAt(50, 50);
    // Calls through the base still dispatch to RecordingDataBase, so the methods it overrides,
    // BlocksPairTrap and IsFlat, are named with TDataBase:: below to reach the defaults.
    TDataBase& base = database;
    EXPECT_FALSE(base.IsImage(f));
    EXPECT_FALSE(base.IsDark(f));
    EXPECT_TRUE(base.SameFill(f, f));
    EXPECT_FALSE(base.SameFill(f, nullptr));
    EXPECT_TRUE(base.EachHasOwnInk(f, nullptr, 5));
    EXPECT_TRUE(base.HasInkAbove(f, nullptr, 5));
    EXPECT_TRUE(base.MayCompete(f, f, f, 0, true));
    EXPECT_FALSE(base.TDataBase::BlocksPairTrap(f));
    EXPECT_TRUE(base.TDataBase::IsFlat(f));
    EXPECT_TRUE(base.MatchesSelector(f, TFillSelector()));
    EXPECT_EQ(base.CompareKeys(1, 2), -1);
    EXPECT_EQ(base.CompareKeys(2, 2), 0);
    // Keys compare as unsigned: read as signed, 0xffffffff would be -1 and sort below 1.
    EXPECT_EQ(base.CompareKeys(0xffffffffu, 1), 1);
    EXPECT_EQ(base.MixPaints(7, 1, 9, 1), 7u);
    EXPECT_EQ(base.AdjustIntensity(0.5, nullptr, nullptr), 0.5);
    EXPECT_EQ(base.LightnessOfFirst(f), 0.0);
    EXPECT_TRUE(base.ReportNoAction(f, f, nullptr));
    EXPECT_EQ(base.ReservedH(0), 2);
    EXPECT_EQ(base.ReservedI(0), 999);
    EXPECT_EQ(base.ReservedL(0), 4);
    EXPECT_TRUE(base.ReservedG());
    EXPECT_TRUE(base.ForwardToReservedB(1) == base.ReservedB(1));
    // Nonzero at the start, so the zeros checked afterwards prove that both outputs were written.
    int32_t a = 9, n = 9;
    EXPECT_EQ(base.CountPossiblyStrongerInks(f, f, &a, 5, &n), 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(n, 0);
    uint8_t flag = 1;
    EXPECT_FALSE(base.ClearFlagA(0, &flag));
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(base.ClearFlagB(0, nullptr));
    // Extents of 2 and 3 cover exactly these six entries.
    uint32_t white[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(base.FillWhiteA(0, 2, 3, white));
    for (uint32_t w : white) EXPECT_EQ(w, 16777215u);
    uint32_t untouched[2] = {1, 2};
    // An extent of zero or less writes nothing, although the other extent is 5.
    base.FillWhiteB(0, 0, 5, untouched);
    base.FillWhiteB(0, -3, 5, untouched);
    EXPECT_EQ(untouched[0], 1u);
    const int32_t record[3] = {4, 5, 6};
    EXPECT_EQ(base.FieldOf(record), 6);
    // Element lists stop at the first entry that is no element.
    EXPECT_EQ(base.CountElements(nullptr), 0);
    EXPECT_EQ(base.ElementAt(nullptr, 1), nullptr);
    GeoMapper::TOpaqueElementAttribute e1, e2;
    // The chain runs first, second, stop, third. The entry without an attribute ends it, so the
    // count is 2 and the valid third entry is not reached; positions count from 1, hence null for
    // 0 and 3.
    TElementEntry third{nullptr, &e2}, stop{&third, nullptr}, second{&stop, &e2}, first{&second, &e1};
    EXPECT_EQ(base.CountElements(&first), 2);
    EXPECT_EQ(base.ElementAt(&first, 0), nullptr);
    EXPECT_EQ(base.ElementAt(&first, 2), &second);
    EXPECT_EQ(base.ElementAt(&first, 3), nullptr);
    EXPECT_TRUE(base.EqualElementAttributes(&e1, &e1));
    EXPECT_FALSE(base.EqualElementAttributes(&e1, nullptr));
    // The cached map is never freed; null is ignored.
    base.ReleaseGraph(map.graph.get());
    base.ReleaseGraph(nullptr);
    // Comparing the whole log also shows that none of the earlier queries left an entry, and the
    // lookup after it that the map is still usable.
    EXPECT_EQ(database.log, (std::vector<std::string>{"ReleaseGraph map", "ReleaseGraph null"}));
    EXPECT_EQ(map.FillAt(50, 50), f);
}

}  // namespace

// The rounding sweep's queue and active list: event keys by half rows, the
// order of hot points, vertices, crossings and closings, crossings told
// apart by their perturbations, the held-back crossing, withdrawals, the
// entries and chains each step reports, one hot point per vertex queued
// row by row, and seeded runs whose steps come out in order with every
// pushed event taken once.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "TPointMeasure.h"
#include "TSecondSweep.h"

namespace {

using namespace GeoMapper;
using ADT::TBigInt;
using ADT::TRatPoint;

TOpaqueElementAttribute gSSOpaque;

TRatPoint SSPoint(long long x, long long y, long long w = 1) {
    return TRatPoint(TBigInt{TBigInt::Value(x)}, TBigInt{TBigInt::Value(y)}, TBigInt{TBigInt::Value(w)});
}

// Exact chains over input chains of ascending points, or between two
// exact points.
class SSChains {
public:
    TRatCutChain* Through(const std::vector<std::pair<int, int>>& points) {
        Input::TPath* p = stack.GetRoot()->AddElement(&gSSOpaque);
        for (size_t i = 0; i < points.size(); ++i) {
            if (i == 0)
                p->MoveTo(points[i].first, points[i].second);
            else
                p->LineTo(points[i].first, points[i].second);
        }
        stack.body->Finish();
        const Input::TInputChain* array = p->firstChain;
        EXPECT_EQ(size_t(array->count), points.size());
        TRatCutChain* c = list.NewWholeRatChain(array, 0);
        c->SetStart(nullptr, 0);
        c->SetEnd(nullptr, array->count - 1);
        return c;
    }
    TRatCutChain* Between(const TRatPoint& a, const TRatPoint& b) {
        TRatCutChain* c = list.NewWholeRatChain(nullptr, 0);
        c->SetStart(&a, 0);
        c->SetEnd(&b, 0);
        return c;
    }
    Input::TStack stack;
    TChainList list;
};

// A queue over an empty list.
struct SSQueue {
    SSQueue() : list(position), queue(list, 16) {}
    TSweep2Position position;
    TActive2List list;
    TEvent2Queue queue;
    ADT::TDynArray<TActive2Entry*> entries{4};
    ADT::TDynArray<TRatCutChain*> chains{4};
};

TEST(GMSecondSweep, KeysFollowHalfRows) {
    SSChains s;
    TRatCutChain* c = s.Between(SSPoint(1, 1, 4), SSPoint(-5, 5, 2));  // y = 1/4, then 5/2
    SSQueue q;
    q.queue.QueueChainStart(c);
    ASSERT_TRUE(q.queue.NextEvent(q.entries, q.chains));
    // The hot point of the first row opens on the half line below y = 0.
    EXPECT_EQ(q.queue.Current()->type, TEvent2Point::kHotPoint);
    EXPECT_EQ(q.queue.Current()->key, -2);
    ASSERT_TRUE(q.queue.NextEvent(q.entries, q.chains));
    EXPECT_EQ(q.queue.Current()->type, TEvent2Point::kVertex);
    EXPECT_EQ(q.queue.Current()->key, 1);  // the open band above y = 0
    ASSERT_EQ(q.chains.Count(), 1);
    EXPECT_EQ(q.chains[0], c);
    EXPECT_EQ(q.entries.Count(), 0);
    TActive2Entry entry;
    entry.key = TSegment2::Segment(c, 0);
    q.queue.QueueNextVertex(&entry);
    // y = 5/2 rounds up to 3: its hot point opens at 4 * 3 - 2, before the
    // vertex on the half line 5/2 (the same key, a lower type).
    ASSERT_TRUE(q.queue.NextEvent(q.entries, q.chains));
    EXPECT_EQ(q.queue.Current()->type, TEvent2Point::kHotPoint);
    EXPECT_EQ(q.queue.Current()->key, 10);
    EXPECT_EQ(RoundX(q.queue.Current()->Point()), -2);  // -5/2 rounds to -2
    ASSERT_TRUE(q.queue.NextEvent(q.entries, q.chains));
    EXPECT_EQ(q.queue.Current()->type, TEvent2Point::kVertex);
    EXPECT_EQ(q.queue.Current()->key, 10);
    ASSERT_EQ(q.entries.Count(), 1);
    EXPECT_EQ(q.entries[0], &entry);
    EXPECT_EQ(q.chains.Count(), 0);
    // Closing after the row: 4y + 1, after every vertex and crossing in the
    // band above y.
    const TEvent2Point hot = *q.queue.Current();
    q.queue.PushResume(hot, &entry);
    q.queue.PushCrossing(TEvent2Point::kCrossingRight, SSPoint(7, 25, 2), SSPoint(-1, 2), nullptr);  // y = 12.5
    q.queue.PushCrossing(TEvent2Point::kCrossingLeft, SSPoint(7, 13, 1), SSPoint(-1, 2), nullptr);
    ASSERT_TRUE(q.queue.NextEvent(q.entries, q.chains));
    EXPECT_EQ(q.queue.Current()->key, 4 * 3 + 1);
    EXPECT_EQ(q.queue.Current()->type, TEvent2Point::kHotPointCloses);
    ASSERT_EQ(q.entries.Count(), 1);
    ASSERT_TRUE(q.queue.NextEvent(q.entries, q.chains));
    EXPECT_EQ(q.queue.Current()->key, 50);
    ASSERT_TRUE(q.queue.NextEvent(q.entries, q.chains));
    EXPECT_EQ(q.queue.Current()->key, 52);
    EXPECT_FALSE(q.queue.NextEvent(q.entries, q.chains));
    EXPECT_EQ(q.queue.LiveEvents(), 0);
}

TEST(GMSecondSweep, CrossingsAtOnePointDifferByTheirPerturbations) {
    SSQueue q;
    TEvent2Point a, b;
    a.type = b.type = TEvent2Point::kCrossingLeft;
    a.point = b.point = SSPoint(1, 3, 2);
    a.key = b.key = a.point.HalfRowCode();
    a.perturbation = SSPoint(-1, 2);
    b.perturbation = SSPoint(-1, -3);
    EXPECT_EQ(CompareEvent2Points(a, b), 1);  // by the perturbations' y
    EXPECT_EQ(CompareEvent2Points(b, a), -1);
    b.perturbation = SSPoint(-1, 2, 1);
    EXPECT_EQ(CompareEvent2Points(a, b), 0);
    b.perturbation = SSPoint(1, 2, -1);  // the same y, x of the other sign
    EXPECT_EQ(CompareEvent2Points(a, b), 1);
    b.perturbation = a.perturbation;
    b.type = TEvent2Point::kCrossingRight;
    EXPECT_EQ(CompareEvent2Points(a, b), -1);  // last by type
    // A vertex at the crossing point counts its perturbation as 0.
    SSChains s;
    TRatCutChain* c = s.Between(SSPoint(1, 3, 2), SSPoint(1, 9, 2));
    TEvent2Point v;
    v.type = TEvent2Point::kVertex;
    v.chain = c;
    v.index = 0;
    v.key = a.key;
    EXPECT_EQ(CompareEvent2Points(v, a), -1);  // a's perturbation goes up
    a.perturbation = SSPoint(-1, -2);
    EXPECT_EQ(CompareEvent2Points(v, a), 1);
    a.perturbation = SSPoint(-1, 0);
    EXPECT_EQ(CompareEvent2Points(v, a), 1);  // then by x: a's goes left
    // Pushed, the two crossings are two steps.
    q.queue.PushCrossing(TEvent2Point::kCrossingLeft, a.point, SSPoint(-1, 2), nullptr);
    q.queue.PushCrossing(TEvent2Point::kCrossingLeft, a.point, SSPoint(-1, -3), nullptr);
    q.queue.PushCrossing(TEvent2Point::kCrossingLeft, a.point, SSPoint(-2, -6, 2), nullptr);
    int steps = 0;
    while (q.queue.NextEvent(q.entries, q.chains)) ++steps;
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(q.queue.LiveEvents(), 0);
}

TEST(GMSecondSweep, HotPointsOfARowAreOneStepPerGridPoint) {
    SSChains s;
    // Both chains' first vertices round to (1, 1); the second's next one to
    // (2, 1), in the same row.
    TRatCutChain* a = s.Between(SSPoint(5, 5, 4), SSPoint(1, 9));
    TRatCutChain* b = s.Between(SSPoint(6, 5, 5), SSPoint(9, 5, 4));
    SSQueue q;
    q.queue.QueueChainStart(a);
    q.queue.QueueChainStart(b);
    std::vector<std::pair<int, ADT::TIntPoint>> steps;
    while (q.queue.NextEvent(q.entries, q.chains))
        steps.emplace_back(q.queue.Current()->type, RoundToIntPoint(q.queue.Current()->Point()));
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].first, TEvent2Point::kHotPoint);
    EXPECT_EQ(steps[0].second.x, 1);
    EXPECT_EQ(steps[1].first, TEvent2Point::kHotPoint);
    EXPECT_EQ(steps[1].second.x, 2);
    EXPECT_EQ(steps[2].first, TEvent2Point::kVertex);  // b's at y = 6/5
    EXPECT_EQ(steps[3].first, TEvent2Point::kVertex);  // a's at y = 5/4
}

TEST(GMSecondSweep, TheHeldBackCrossingIsTakenFirstAndFlushedBySmallerEvents) {
    SSChains s;
    TRatCutChain* c = s.Through({{0, 0}, {0, 10}});
    SSQueue q;
    q.queue.PushVertex(TEvent2Point::kVertex, c, 1);  // (0, 0), key 0
    TActive2Entry e1, e2, e3;
    // Below everything queued: held back.
    TEvent2Point* low = q.queue.PushCrossing(TEvent2Point::kCrossingLeft, SSPoint(1, -4), SSPoint(-1, 1), &e1);
    EXPECT_EQ(e1.pending, low);
    EXPECT_EQ(low->item, nullptr);
    // Lower still: takes the slot, the first goes to the second heap.
    TEvent2Point* lower = q.queue.PushCrossing(TEvent2Point::kCrossingLeft, SSPoint(1, -8), SSPoint(-1, 1), &e2);
    EXPECT_EQ(lower->item, nullptr);
    EXPECT_NE(low->item, nullptr);
    // A vertex below the held crossing flushes it.
    TRatCutChain* d = s.Between(SSPoint(5, -10), SSPoint(5, 20));
    q.queue.PushVertex(TEvent2Point::kVertex, d, 0, &e3);
    EXPECT_NE(lower->item, nullptr);
    // Withdrawn crossings, queued or held, leave their entries without a
    // handle.
    TActive2Entry e4;
    TEvent2Point* queued = q.queue.PushCrossing(TEvent2Point::kCrossingRight, SSPoint(2, -6), SSPoint(-1, 1), &e4);
    EXPECT_NE(queued->item, nullptr);  // not below the second heap's top
    q.queue.Withdraw(queued);
    EXPECT_EQ(e4.pending, nullptr);
    TEvent2Point* held = q.queue.PushCrossing(TEvent2Point::kCrossingRight, SSPoint(2, -60), SSPoint(-1, 1), &e4);
    EXPECT_EQ(held->item, nullptr);
    q.queue.Withdraw(held);
    EXPECT_EQ(e4.pending, nullptr);
    std::vector<int> keys;
    while (q.queue.NextEvent(q.entries, q.chains)) keys.push_back(q.queue.Current()->key);
    EXPECT_EQ(keys, (std::vector<int>{-40, -32, -16, 0}));
    EXPECT_EQ(e1.pending, nullptr);
    EXPECT_EQ(e2.pending, nullptr);
    EXPECT_EQ(q.queue.LiveEvents(), 0);
}

TEST(GMSecondSweep, StepsReportTheirEntriesAndChains) {
    SSChains s;
    TRatCutChain* a = s.Through({{0, 0}, {0, 10}});
    TRatCutChain* b = s.Through({{4, 0}, {4, 10}});
    SSQueue q;
    ADT::TIntPoint origin{0, 0};
    q.position.Set(TPointRef{&origin, nullptr}, nullptr, 1);
    TActive2Entry ea, eb, probe;
    ea.key = TSegment2::Segment(a, 1);
    eb.key = TSegment2::Segment(b, 1);
    probe.key = TSegment2::Probe(2, 0);
    EXPECT_EQ(q.list.Add(&eb), &eb);
    EXPECT_EQ(q.list.Add(&ea), &ea);
    EXPECT_EQ(q.list.Add(&probe), &probe);
    TActive2Entry same;
    same.key = TSegment2::Probe(2, 5);
    EXPECT_EQ(q.list.Add(&same), &probe);  // an equal key: the entry there
    EXPECT_EQ(same.node, nullptr);
    EXPECT_EQ(q.list.Next(&ea), &probe);
    EXPECT_EQ(q.list.Next(&probe), &eb);
    EXPECT_EQ(q.list.Previous(&ea), nullptr);
    std::ostringstream trace;
    q.list.PrintKey(trace, &probe);
    EXPECT_EQ(trace.str(), "1.5 : probe (2,0)\n");
    // A crossing reports its entry and the right neighbour; a closing its
    // entry; a vertex with an entry the entry; one without its chain.
    q.queue.PushCrossing(TEvent2Point::kCrossingLeft, SSPoint(3, 5, 2), SSPoint(-1, 1), &ea);
    ASSERT_TRUE(q.queue.NextEvent(q.entries, q.chains));
    ASSERT_EQ(q.entries.Count(), 2);
    EXPECT_EQ(q.entries[0], &ea);
    EXPECT_EQ(q.entries[1], &probe);
    EXPECT_EQ(ea.pending, nullptr);
    q.queue.PushVertex(TEvent2Point::kVertex, a, 2, &ea);
    q.queue.PushVertex(TEvent2Point::kVertex, b, 2);
    q.queue.PushVertex(TEvent2Point::kHotPointCloses, a, 1, &probe);
    ASSERT_TRUE(q.queue.NextEvent(q.entries, q.chains));
    EXPECT_EQ(q.queue.Current()->type, TEvent2Point::kHotPointCloses);
    ASSERT_EQ(q.entries.Count(), 1);
    EXPECT_EQ(q.entries[0], &probe);
    ASSERT_TRUE(q.queue.NextEvent(q.entries, q.chains));
    EXPECT_EQ(q.entries.Count(), 1);
    EXPECT_EQ(q.chains.Count(), 0);
    ASSERT_TRUE(q.queue.NextEvent(q.entries, q.chains));
    EXPECT_EQ(q.entries.Count(), 0);
    ASSERT_EQ(q.chains.Count(), 1);
    EXPECT_EQ(q.chains[0], b);
    EXPECT_FALSE(q.queue.NextEvent(q.entries, q.chains));
    // Removing a range hands the entries back.
    ADT::TDynArray<TActive2Entry*> removed{4};
    q.list.RemoveEntries(&ea, nullptr, removed);
    ASSERT_EQ(removed.Count(), 2);
    EXPECT_EQ(removed[0], &probe);
    EXPECT_EQ(removed[1], &eb);
    EXPECT_EQ(q.list.Count(), 1);
    EXPECT_EQ(probe.node, nullptr);
}

// Seeded chains walked as the sweep walks them: each vertex reached queues
// the next; the hot points taken are the grid points of the vertices, each
// taken before the vertices that round to it, and the steps come out in
// order.
TEST(GMSecondSweep, SeededChainsGetOneHotPointPerVertexInOrder) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        SSChains s;
        std::vector<TRatCutChain*> chains;
        std::uniform_int_distribution<int> coordinate(-20, 20), step(0, 3), count(2, 7);
        for (int i = 0; i < 6; ++i) {
            std::vector<std::pair<int, int>> points;
            int x = coordinate(rng), y = coordinate(rng);
            for (int k = count(rng); k-- > 0;) {
                points.emplace_back(x, y);
                const int dy = step(rng);
                x += dy == 0 ? 1 + step(rng) : coordinate(rng) / 4;
                y += dy;
            }
            TRatCutChain* c = s.Through(points);
            if (seed % 2) {
                // Exact ends on the first and last segments.
                const ADT::TIntPoint p0 = c->vertices->points[0], p1 = c->vertices->points[1];
                const TRatPoint start = SSPoint(3LL * p0.x + p1.x, 3LL * p0.y + p1.y, 4);
                c->SetStart(&start, 1);
            }
            chains.push_back(c);
        }
        SSQueue q;
        for (TRatCutChain* c : chains) q.queue.QueueChainStart(c);
        std::set<std::pair<int, int>> hot, want;
        std::vector<std::unique_ptr<TActive2Entry>> entries;
        std::unique_ptr<TEvent2Point> previous;
        int crossings = 0;
        while (q.queue.NextEvent(q.entries, q.chains)) {
            const TEvent2Point& e = *q.queue.Current();
            if (previous) ASSERT_LE(CompareEvent2Points(*previous, e), 0) << "seed " << seed;
            previous.reset(new TEvent2Point(e));
            const ADT::TIntPoint g = RoundToIntPoint(e.Point());
            if (e.type == TEvent2Point::kHotPoint) hot.insert({g.x, g.y});
            if (e.type != TEvent2Point::kVertex) continue;
            EXPECT_TRUE(hot.count({g.x, g.y})) << "seed " << seed;
            // Every chain at this vertex (equal vertices are one step).
            std::vector<std::pair<TRatCutChain*, int>> at;
            for (int32_t i = 0; i < q.chains.Count(); ++i) at.emplace_back(q.chains[i], q.chains[i]->FirstValidIndex());
            for (int32_t i = 0; i < q.entries.Count(); ++i) at.emplace_back(q.entries[i]->key.chain, q.entries[i]->key.k + 1);
            for (const auto& v : at) {
                if (v.second >= v.first->LastVertexIndex()) continue;
                entries.emplace_back(new TActive2Entry());
                entries.back()->key = TSegment2::Segment(v.first, v.second);
                q.queue.QueueNextVertex(entries.back().get());
                // Crossings below everything go through the held slot.
                if (crossings < 30 && v.second % 2) {
                    const TPointRef p = v.first->Vertex(v.second);
                    q.queue.PushCrossing(TEvent2Point::kCrossingRight, TRatPoint::FromRationals(XOf(p), YOf(p)),
                                         SSPoint(-1, 1 + int(rng() % 3)), entries.back().get());
                    ++crossings;
                }
            }
        }
        for (TRatCutChain* c : chains)
            for (int32_t k = c->FirstValidIndex(); k <= c->LastVertexIndex(); ++k) {
                const ADT::TIntPoint g = RoundToIntPoint(c->Vertex(k));
                want.insert({g.x, g.y});
            }
        EXPECT_EQ(hot, want) << "seed " << seed;
        EXPECT_EQ(q.queue.LiveEvents(), 0);
    }
}

}  // namespace

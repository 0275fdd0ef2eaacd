// The rounding sweep's queue and active list: event keys by half rows, the
// order of hot points, vertices, crossings and closings, crossings told
// apart by their perturbations, the held-back crossing, withdrawals, the
// entries and chains each step reports, one hot point per vertex queued
// row by row, and seeded runs whose steps come out in order with every
// pushed event taken once; the sweep's routes of exact maps' chains
// against the squares each exact segment meets, found square by square in
// exact rationals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "GMMapOracle.h"
#include "TGraph.h"
#include "TIntMap.h"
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
    a.Exact().point = b.Exact().point = SSPoint(1, 3, 2);
    a.key = b.key = a.Exact().point.HalfRowCode();
    a.Exact().perturbation = SSPoint(-1, 2);
    b.Exact().perturbation = SSPoint(-1, -3);
    EXPECT_EQ(CompareEvent2Points(a, b), 1);  // by the perturbations' y
    EXPECT_EQ(CompareEvent2Points(b, a), -1);
    b.Exact().perturbation = SSPoint(-1, 2, 1);
    EXPECT_EQ(CompareEvent2Points(a, b), 0);
    b.Exact().perturbation = SSPoint(1, 2, -1);  // the same y, x of the other sign
    EXPECT_EQ(CompareEvent2Points(a, b), 1);
    b.Exact().perturbation = a.Exact().perturbation;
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
    a.Exact().perturbation = SSPoint(-1, -2);
    EXPECT_EQ(CompareEvent2Points(v, a), 1);
    a.Exact().perturbation = SSPoint(-1, 0);
    EXPECT_EQ(CompareEvent2Points(v, a), 1);  // then by x: a's goes left
    // Pushed, the two crossings are two steps.
    q.queue.PushCrossing(TEvent2Point::kCrossingLeft, a.Exact().point, SSPoint(-1, 2), nullptr);
    q.queue.PushCrossing(TEvent2Point::kCrossingLeft, a.Exact().point, SSPoint(-1, -3), nullptr);
    q.queue.PushCrossing(TEvent2Point::kCrossingLeft, a.Exact().point, SSPoint(-2, -6, 2), nullptr);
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
            if (previous) {
                ASSERT_LE(CompareEvent2Points(*previous, e), 0) << "seed " << seed;
            }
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

// Where the segment a-b meets the half-open unit square centred on h
// (h - 1/2 <= coordinate < h + 1/2): false when it does not, else the
// parameter where it starts meeting it and whether that end is open.
bool SSMeetsSquare(const mpq_class& ax, const mpq_class& ay, const mpq_class& bx, const mpq_class& by, long long hx,
                   long long hy, mpq_class& at, bool& openAt) {
    mpq_class lo = 0, hi = 1;
    bool openLo = false, openHi = false;
    const mpq_class p[2] = {ax, ay}, d[2] = {bx - ax, by - ay};
    const long long h[2] = {hx, hy};
    for (int k = 0; k < 2; ++k) {
        const mpq_class c0 = mpq_class(static_cast<long>(h[k])) - mpq_class(1, 2), c1 = mpq_class(static_cast<long>(h[k])) + mpq_class(1, 2);
        if (d[k] == 0) {
            if (p[k] < c0 || p[k] >= c1) return false;
            continue;
        }
        mpq_class t0 = (c0 - p[k]) / d[k], t1 = (c1 - p[k]) / d[k];
        bool open0 = false, open1 = true;
        if (d[k] < 0) {
            std::swap(t0, t1);
            std::swap(open0, open1);
        }
        if (t0 > lo) {
            lo = t0;
            openLo = open0;
        } else if (t0 == lo) {
            openLo = openLo || open0;
        }
        if (t1 < hi) {
            hi = t1;
            openHi = open1;
        } else if (t1 == hi) {
            openHi = openHi || open1;
        }
    }
    if (!(lo < hi || (lo == hi && !openLo && !openHi))) return false;
    at = lo;
    openAt = openLo;
    return true;
}

// The hot squares each segment of the chain meets, in the order along it,
// consecutive repeats dropped.
std::vector<std::pair<long long, long long>> SSExpectedRoute(const TCutChain* c,
                                                             const std::set<std::pair<long long, long long>>& hot) {
    std::vector<std::pair<long long, long long>> route;
    for (int32_t k = c->FirstValidIndex(); k < c->LastVertexIndex(); ++k) {
        mpq_class ax, ay, bx, by;
        gmtest::PointOf(c->Vertex(k), ax, ay);
        gmtest::PointOf(c->Vertex(k + 1), bx, by);
        struct Meet {
            mpq_class at;
            bool open;
            std::pair<long long, long long> square;
        };
        std::vector<Meet> meets;
        const auto lowest = [](const mpq_class& a, const mpq_class& b) {
            mpz_class f;
            mpz_fdiv_q(f.get_mpz_t(), mpq_class(std::min(a, b)).get_num_mpz_t(), mpq_class(std::min(a, b)).get_den_mpz_t());
            return f.get_si() - 1;
        };
        const long long x0 = lowest(ax, bx), y0 = lowest(ay, by);
        const long long x1 = -lowest(-ax, -bx), y1 = -lowest(-ay, -by);
        for (long long y = y0; y <= y1; ++y)
            for (long long x = x0; x <= x1; ++x) {
                if (!hot.count({x, y})) continue;
                Meet m;
                m.square = {x, y};
                if (SSMeetsSquare(ax, ay, bx, by, x, y, m.at, m.open)) meets.push_back(m);
            }
        std::sort(meets.begin(), meets.end(), [](const Meet& a, const Meet& b) {
            return a.at != b.at ? a.at < b.at : (!a.open && b.open);
        });
        for (const Meet& m : meets)
            if (route.empty() || route.back() != m.square) route.push_back(m.square);
    }
    return route;
}

// Seeded exact maps (the exact map kept) of random polygons at small
// scales, where crossings lie off the grid and squares crowd: every chain
// is routed through exactly the hot squares it meets, in order.
TEST(GMSecondSweep, RoutesOfExactMapsAreTheSquaresTheirSegmentsMeet) {
    int chainsChecked = 0, longRoutes = 0;
    for (uint32_t seed = 1; seed <= 80; ++seed) {
        std::mt19937 rng(seed * 101);
        const int scale = seed % 4 == 0 ? 3 : (seed % 4 == 1 ? 8 : (seed % 4 == 2 ? 20 : 60));
        std::uniform_int_distribution<int> coordinate(-scale, scale), count(3, 7);
        Input::TStack stack;
        std::vector<std::unique_ptr<TTransparentElementAttribute>> own;
        for (int i = 0; i < 1 + int(seed % 4); ++i) {
            own.emplace_back(new TTransparentElementAttribute());
            Input::TPath* path = stack.GetRoot()->AddElement(own.back().get());
            path->fillRule = 10 + int(seed % 4);
            const int n = count(rng);
            for (int k = 0; k < n; ++k) {
                const int x = coordinate(rng), y = coordinate(rng);
                if (k == 0)
                    path->MoveTo(x, y);
                else
                    path->LineTo(x, y);
            }
        }
        TGraphOptions exact;
        exact.secondStage = 0;
        exact.noChainMerge = 1;
        const TGraph graph(stack, &exact);
        const TIntMap* map = graph.GetRatMap();
        ASSERT_NE(map, nullptr);
        std::vector<TRatCutChain*> chains;
        std::set<std::pair<long long, long long>> hot;
        for (TCutChain* c = map->chains->firstChain; c; c = c->next) {
            if (c == map->frame1 || c == map->frame2) continue;
            chains.push_back(static_cast<TRatCutChain*>(c));
            for (int32_t k = c->FirstValidIndex(); k <= c->LastVertexIndex(); ++k) {
                const ADT::TIntPoint g = RoundToIntPoint(c->Vertex(k));
                hot.insert({g.x, g.y});
            }
        }
        TSecondSweep sweep(chains);
        sweep.Run();
        EXPECT_EQ(size_t(sweep.HotPointCount()), hot.size()) << "seed " << seed;
        for (TRatCutChain* c : chains) {
            if (c->IsDegenerate()) continue;
            std::vector<std::pair<long long, long long>> got;
            for (const ADT::TIntPoint& p : sweep.Route(c)) got.emplace_back(p.x, p.y);
            const auto want = SSExpectedRoute(c, hot);
            ++chainsChecked;
            if (want.size() > 2) ++longRoutes;
            EXPECT_EQ(got, want) << "seed " << seed << " chain " << c->serial;
        }
        if (HasFailure()) break;
    }
    std::printf("chains %d, routes through more than two squares %d\n", chainsChecked, longRoutes);
    EXPECT_GT(chainsChecked, 300);
    EXPECT_GT(longRoutes, 50);
}

// Counts the steps a sink is given.
struct SSProgress : TProgress {
    void Begin(int32_t) override {}
    void Step() override { ++steps; }
    void End() override {}
    int steps = 0;
};

// The exact map's chains, frames left out.
std::vector<TRatCutChain*> SSMapChains(const TIntMap& map) {
    std::vector<TRatCutChain*> chains;
    for (TCutChain* c = map.chains->firstChain; c; c = c->next)
        if (c != map.frame1 && c != map.frame2) chains.push_back(static_cast<TRatCutChain*>(c));
    return chains;
}

// The second stage's half of the steps comes from the rounding sweep's
// chain ends: one item a chain.
TEST(GMSecondSweep, EveryChainEndIsASecondStageStep) {
    Input::TStack stack;
    TTransparentElementAttribute a, b;
    Input::TPath* p = stack.GetRoot()->AddElement(&a);
    p->fillRule = 10;
    p->MoveTo(0, 0), p->LineTo(400, 0), p->LineTo(400, 300), p->LineTo(0, 300);
    Input::TPath* q = stack.GetRoot()->AddElement(&b);
    q->fillRule = 10;
    q->MoveTo(100, -50), q->LineTo(700, 150), q->LineTo(150, 420);
    TGraphOptions exact;
    exact.secondStage = 0;
    exact.noChainMerge = 1;
    const TGraph graph(stack, &exact);
    const std::vector<TRatCutChain*> chains = SSMapChains(*graph.GetRatMap());
    ASSERT_GT(chains.size(), 4u);
    for (TRatCutChain* c : chains) ASSERT_FALSE(c->IsDegenerate());
    SSProgress progress;
    TGraphOptions o;
    o.progress = &progress;
    ReportStart(o, 1);
    ReportFirstStageItem(o);
    EXPECT_EQ(progress.steps, 500);
    ReportSecondStage(o, int32_t(chains.size()));
    TSecondSweep sweep(chains, {}, &o);
    sweep.Run();
    EXPECT_EQ(progress.steps, 1000);
}

// Chains through one vertex from every direction: each step reports
// every entry at the point once, and each chain is routed through the
// centre and its far end.
TEST(GMSecondSweep, AStarOfChainsMeetsInOneStep) {
    SSChains s;
    std::vector<TRatCutChain*> chains;
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        // Ends on a square's boundary, round the centre (0, 0).
        const int t = i * 8 * 1000 / n - 4000;
        int x, y;
        if (t < -2000) x = -1000, y = t + 3000;
        else if (t < 0) x = t + 1000, y = 1000;
        else if (t < 2000) x = 1000, y = 1000 - t;
        else x = 3000 - t, y = -1000;
        if (y < 0 || (y == 0 && x < 0))
            chains.push_back(s.Through({{x, y}, {0, 0}}));
        else
            chains.push_back(s.Through({{0, 0}, {x, y}}));
    }
    TSecondSweep sweep(chains);
    sweep.Run();
    for (TRatCutChain* c : chains) {
        const std::vector<ADT::TIntPoint>& route = sweep.Route(c);
        ASSERT_EQ(route.size(), 2u);
        const TPointRef v0 = c->Vertex(c->FirstValidIndex()), v1 = c->Vertex(c->LastVertexIndex());
        EXPECT_EQ(route[0].x, v0.integer->x);
        EXPECT_EQ(route[0].y, v0.integer->y);
        EXPECT_EQ(route[1].x, v1.integer->x);
        EXPECT_EQ(route[1].y, v1.integer->y);
    }
}

// Per fill of the bounded regions: twice the area (every chain side adds
// its edges, forward on side 1 and backward on side 0, to its contour; a
// region's holes add theirs) and the boundary length.
struct SSFillArea {
    mpq_class area2 = 0;
    double length = 0;
};

std::map<const TFill*, SSFillArea> SSAreasByFill(const TIntMap& map) {
    std::map<const TContourNode*, SSFillArea> perNode;
    for (const TCutChain* c = map.chains->firstChain; c; c = c->next) {
        mpq_class forward = 0;
        double length = 0;
        for (int32_t k = c->FirstValidIndex(); k < c->LastVertexIndex(); ++k) {
            mpq_class x0, y0, x1, y1;
            gmtest::PointOf(c->Vertex(k), x0, y0);
            gmtest::PointOf(c->Vertex(k + 1), x1, y1);
            forward += x0 * y1 - x1 * y0;
            length += std::hypot(mpq_class(x1 - x0).get_d(), mpq_class(y1 - y0).get_d());
        }
        for (int s = 0; s < 2; ++s)
            if (c->side[s].flags & TChainSide::kContourValid) {
                SSFillArea& a = perNode[c->side[s].contour];
                a.area2 += s == 1 ? forward : mpq_class(-forward);
                a.length += length;
            }
    }
    std::map<const TFill*, SSFillArea> out;
    for (const TContourNode* n : gmtest::NodesOf(map.root)) {
        if (n == map.root || !IsRegion(*n)) continue;
        SSFillArea& a = out[n->fill];
        a.area2 += perNode[n].area2;
        a.length += perNode[n].length;
        for (const TContourNode* h = n->firstChild; h; h = h->nextSibling) {
            a.area2 += perNode[h].area2;
            a.length += perNode[h].length;
        }
    }
    return out;
}

// Seeded exact maps rounded by the sweep into an integer map of its own:
// every chain ascends on the grid, both its sides lie on closed contours
// of different fills with consistent links, and per fill the area is the
// exact map's within its boundary length (one unit of snapping each way).
// The default build takes the same map unless a rounded edge passes a
// further hot square; at a coarse scale it does.
TEST(GMSecondSweep, TheRoundingSweepBuildsASoundIntegerMap) {
    int chainsChecked = 0, fillsChecked = 0, built = 0;
    for (uint32_t seed = 1; seed <= 48; ++seed) {
        std::mt19937 rng(seed * 7919);
        const int scale = seed % 4 == 0 ? 8 : (seed % 4 == 1 ? 20 : (seed % 4 == 2 ? 60 : 100000));
        std::uniform_int_distribution<int> coordinate(-scale, scale), count(3, 8);
        Input::TStack stack;
        std::vector<std::unique_ptr<TTransparentElementAttribute>> own;
        for (int i = 0; i < 2 + int(seed % 3); ++i) {
            own.emplace_back(new TTransparentElementAttribute());
            Input::TPath* path = stack.GetRoot()->AddElement(own.back().get());
            path->fillRule = 10 + int(seed % 4);
            const int n = count(rng);
            for (int k = 0; k < n; ++k) {
                const int x = coordinate(rng), y = coordinate(rng);
                if (k == 0)
                    path->MoveTo(x, y);
                else
                    path->LineTo(x, y);
            }
        }
        TGraphOptions exact;
        exact.secondStage = 0;
        exact.noChainMerge = 1;
        const TGraph graph(stack, &exact);
        const TIntMap* source = graph.GetRatMap();
        ASSERT_NE(source, nullptr);
        TIntMap rounded(stack, source->root->fill, 2);
        {
            TSecondSweep sweep(SSMapChains(*source));
            sweep.BuildInto(&rounded);
            sweep.Run();
        }
        rounded.Finish();
        for (int pass = 0; pass < 2; ++pass) MergeEqualFillRegions(rounded.nodes, *rounded.chains);
        for (const TCutChain* c = rounded.chains->firstChain; c; c = c->next) {
            if (c == rounded.frame1 || c == rounded.frame2) continue;
            ++chainsChecked;
            for (int32_t k = c->FirstValidIndex(); k < c->LastVertexIndex(); ++k) {
                ASSERT_NE(c->Vertex(k).integer, nullptr);
                ASSERT_LT(CompareYX(c->Vertex(k), c->Vertex(k + 1)), 0) << "seed " << seed;
            }
            for (int s = 0; s < 2; ++s) {
                ASSERT_TRUE(c->side[s].flags & TChainSide::kContourValid) << "seed " << seed;
                EXPECT_TRUE(IsClosed(*c->side[s].contour)) << "seed " << seed;
                const TCutChain* n = c->side[s].next;
                ASSERT_NE(n, nullptr);
                EXPECT_EQ(n->side[c->side[s].NextSide()].previous, c);
            }
            EXPECT_NE(RegionFill(*c->side[0].contour), RegionFill(*c->side[1].contour)) << "seed " << seed;
        }
        const auto want = SSAreasByFill(*source), got = SSAreasByFill(rounded);
        for (const auto& kv : want) {
            auto it = got.find(kv.first);
            const mpq_class have = it == got.end() ? mpq_class(0) : it->second.area2;
            // Twice the area against twice the bound.
            const double error = std::fabs(mpq_class(have - kv.second.area2).get_d()) / 2;
            EXPECT_LE(error, kv.second.length + 2) << "seed " << seed;
            ++fillsChecked;
        }
        for (const auto& kv : got)
            if (!want.count(kv.first)) {
                EXPECT_EQ(kv.second.area2, 0) << "seed " << seed;
            }
        if (HasFailure()) break;
        if (scale == 100000) {
            const TGraph snapped(stack);
            if (snapped.GetIntMap() && snapped.GetIntMap()->mode == 2) ++built;
        }
    }
    std::printf("chains %d, fills %d, default maps from the rounding sweep %d of 12\n", chainsChecked, fillsChecked,
                built);
    EXPECT_GT(chainsChecked, 500);
    EXPECT_GT(fillsChecked, 100);
    EXPECT_GE(built, 10);
}

}  // namespace

// Cut chains over n chains of one long input chain: splitting every chain
// at an exact point, cutting at a vertex, windowed walks over a band
// beside a scan of every vertex, and box queries over windows beside a
// scan of every chain's box. Splits and walks should grow linearly with n;
// queries with the chains they find.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "TChainWalk.h"
#include "TCutChain.h"

namespace {

using namespace GeoMapper;

// Builds one zigzag input chain that rises 10 in y per vertex, then lays n random stretches of it
// into a chain list, and times work over those stretches. The fixed seed gives the same stretches
// for the same n, so the walk and the scan, and the box query and the box test, see equal data.
// The split and cut benchmarks build fresh chains for each iteration, while the reading ones build
// once. Each benchmark reports n for a linear fit. The input must be finished before its first
// chain is taken, since the stretches are laid over that chain.
struct BenchChains {
    explicit BenchChains(int64_t n) {
        Input::TPath* p = stack.GetRoot()->AddElement(&attribute);
        p->MoveTo(0, 0);
        for (int i = 1; i < 2048; ++i) p->LineTo((i * 37) % 1000, 10 * i);
        stack.body->Finish();
        array = p->firstChain;
        std::mt19937 rng(1);
        for (int64_t i = 0; i < n; ++i) {
            // The input has vertices 0 to 2047. A stretch starts at 1999 at the latest and ends 2
            // to 41 vertices further on, so its end is at most 2040 and stays within the array.
            const int first = int(rng() % 2000);
            TRatCutChain* c = list.NewWholeRatChain(array, 0);
            c->SetStart(nullptr, first);
            c->SetEnd(nullptr, first + 2 + int(rng() % 40));
            chains.push_back(c);
        }
    }
    TOpaqueElementAttribute attribute;
    Input::TStack stack;
    const Input::TInputChain* array;
    TChainList list;
    std::vector<TRatCutChain*> chains;
};

void BM_CutChainSplits(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BenchChains b(state.range(0));
        state.ResumeTiming();
        for (TRatCutChain* c : b.chains) {
            // The split point is the middle of the stretch's first edge, given as two sums over
            // the common denominator 2 so that no rounding enters. For the edge from (0, 0) to
            // (37, 10) that is 37/2 and 10/2. The end points are read through c->first before the
            // split is made.
            const ADT::TIntPoint& v = b.array->points[c->first];
            const ADT::TIntPoint& w = b.array->points[c->first + 1];
            const ADT::TRatPoint q(ADT::TBigInt(v.x) + ADT::TBigInt(w.x), ADT::TBigInt(v.y) + ADT::TBigInt(w.y),
                                   ADT::TBigInt(2));
            benchmark::DoNotOptimize(c->Split(1, &q));
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CutChainSplits)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

void BM_CutChainCuts(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Chains are built anew with the clock stopped, so no cut meets a chain that an earlier
        // iteration has already cut.
        BenchChains b(state.range(0));
        state.ResumeTiming();
        TRatCutChain* out;
        int32_t side;
        for (TRatCutChain* c : b.chains) benchmark::DoNotOptimize(c->CutAt(true, 2, nullptr, out, side));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CutChainCuts)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

void BM_CutChainWindowedWalks(benchmark::State& state) {
    BenchChains b(state.range(0));
    for (auto _ : state) {
        int64_t vertices = 0;
        TChainVertexIterator it;
        TPointRef p;
        int32_t k;
        for (TRatCutChain* c : b.chains) {
            // One iterator serves all chains and is set up again for each. With y = 10 * i the
            // band holds just input vertices 1000 to 1005, so most stretches have nothing in it:
            // one starting at vertex 1010 begins at y = 10100.
            it.SetUpWindow(c, true, 10000, 10050);
            while (it.Next(p, k)) ++vertices;
        }
        benchmark::DoNotOptimize(vertices);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CutChainWindowedWalks)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

// The peer: every vertex of every chain tested against the band.
void BM_CutChainWindowedScan(benchmark::State& state) {
    BenchChains b(state.range(0));
    for (auto _ : state) {
        int64_t vertices = 0;
        for (TRatCutChain* c : b.chains)
            for (int32_t k = c->FirstValidIndex(); k <= c->LastVertexIndex(); ++k) {
                const int32_t y = c->Vertex(k).integer->y;
                // The comparison adds 0 or 1. Both bounds belong to the band, so y = 10000 and y =
                // 10050 count. The integer coordinates can be read directly because these chains
                // are never split or cut.
                vertices += y >= 10000 && y <= 10050;
            }
        benchmark::DoNotOptimize(vertices);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CutChainWindowedScan)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

// Gives the same window for the same i, so the tree query and the plain scan answer the same 100
// questions. The remainders scatter the windows over the input's extent: i = 21 gives x from 51 to
// 101 and, as 20517 wraps at 20000, y from 517 to 717.
ADT::TIntBox BenchWindow(int i) {
    ADT::TIntBox w;
    w.xMin = (i * 131) % 900;
    w.xMax = w.xMin + 50;
    w.yMin = (i * 977) % 20000;
    w.yMax = w.yMin + 200;
    return w;
}

void BM_CutChainBoxQueries(benchmark::State& state) {
    BenchChains b(state.range(0));
    int64_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            // Each query is opened, drained until NextHit gives false, and then ended with the
            // same pointer before the next window starts.
            ADT::TBoxTree* q = b.list.BeginQuery(BenchWindow(i));
            while (b.list.NextHit(q)) ++hits;
            b.list.EndQuery(q);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CutChainBoxQueries)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

// The peer: every chain's box against every window.
void BM_CutChainBoxScan(benchmark::State& state) {
    BenchChains b(state.range(0));
    // The boxes are copied into one array before the clock starts, so the loop below measures
    // comparisons alone and not the fetching of boxes.
    std::vector<ADT::TIntBox> boxes;
    for (TRatCutChain* c : b.chains) {
        ADT::TIntBox box;
        c->GetBox(box);
        boxes.push_back(box);
    }
    int64_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            const ADT::TIntBox w = BenchWindow(i);
            // Two boxes meet when neither lies wholly beyond the other on either axis. Edges
            // count: a box starting at x = 101 meets a window ending at x = 101.
            for (const ADT::TIntBox& x : boxes)
                hits += x.xMin <= w.xMax && w.xMin <= x.xMax && x.yMin <= w.yMax && w.yMin <= x.yMax;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CutChainBoxScan)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

}  // namespace

// Reading a planar map: the point locator (linear in the chains) and the
// nearest boundary beside brute-force scans, and drawing the envelope of
// every covered region beside Clipper's non-zero union of their outlines.
#include <benchmark/benchmark.h>

#include <clipper.hpp>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "TAttribute.h"
#include "TPointLocator.h"

namespace {

using namespace GeoMapper;

// Times point location, nearest-boundary search and envelope drawing on a cut planar map, each
// against a brute-force or Clipper peer fed from the same map. BGMap cuts a grid of squares into a
// graph, then copies out the region outlines through the sink and one run per boundary chain,
// which are the peers' input. BGMapOf keeps one map per grid size, so building it falls outside
// the timed loops. The sink stores integer points and drops the double overloads; LineTo needs an
// earlier MoveTo, since it appends to the last ring.
class BGRingSink : public ADT::TVectorContourEngine {
public:
    void MoveTo(double, double) override {}
    void MoveTo(int32_t x, int32_t y) override { MoveTo(ADT::TIntPoint{x, y}); }
    void MoveTo(const ADT::TDoublePoint&) override {}
    void MoveTo(const ADT::TIntPoint& p) override { rings.push_back({ClipperLib::IntPoint(p.x, p.y)}); }
    void LineTo(double, double) override {}
    void LineTo(int32_t x, int32_t y) override { LineTo(ADT::TIntPoint{x, y}); }
    void LineTo(const ADT::TDoublePoint&) override {}
    void LineTo(const ADT::TIntPoint& p) override { rings.back().push_back(ClipperLib::IntPoint(p.x, p.y)); }
    ClipperLib::Paths rings;
};

// A k by k grid of overlapping squares (each overlaps its right and upper
// neighbours), about 16 k^2 edges after the cuts.
struct BGMap {
    // The steps depend on each other: the path must be complete before the graph is made from the
    // stack, and the graph must exist before the walk, the boundary iteration and the edge count
    // read it.
    explicit BGMap(int k) {
        Input::TPath* path = stack.GetRoot()->AddElement(&attribute);
        path->fillRule = 10;
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j) {
                // Squares are 14 wide at a pitch of 10, so neighbours share a strip 4 wide: the
                // first spans 0 to 14 and the second 10 to 24.
                const int32_t x = i * 10, y = j * 10;
                path->MoveTo(x, y);
                path->LineTo(x + 14, y);
                path->LineTo(x + 14, y + 14);
                path->LineTo(x, y + 14);
            }
        graph.reset(new TGraph(stack));
        TGraph::TRegionWalk walk(*graph, false);
        TGraph::TRegion r;
        while (walk.Next(r)) {
            BGRingSink sink;
            TGraph::TRegion::ExportOutline(r.node, sink, false);
            for (auto& ring : sink.rings) regionRings.push_back(ring);
            // Keeps ringOwner parallel to regionRings: a region that exports three rings adds its
            // node three times, so one index serves both vectors.
            ringOwner.insert(ringOwner.end(), sink.rings.size(), r.node);
        }
        TGraph::TBoundaryIterator runs(*graph);
        while (runs.Next()) allRuns.push_back(MakeRun(runs.currentChain));
        edges = 0;
        // Counts segments, not vertices: a chain whose valid vertices run from 0 to 4 adds 4.
        for (const TCutChain* c = graph->GetMap()->chains->firstChain; c; c = c->next)
            edges += c->LastVertexIndex() - c->FirstValidIndex();
        // The last square ends at k * 10 + 4, so the extent reaches 10 past it: 514 against 504
        // for k = 50.
        extent = k * 10 + 14;
    }
    // Members are destroyed in reverse order, so the graph goes before the stack it was built
    // from, and the stack before the attribute its element was given.
    TTransparentElementAttribute attribute;
    Input::TStack stack;
    std::unique_ptr<TGraph> graph;
    ClipperLib::Paths regionRings;
    std::vector<const TContourNode*> ringOwner;
    std::vector<TGraph::TRun> allRuns;
    int64_t edges;
    int32_t extent;
};

BGMap& BGMapOf(int k) {
    static std::map<int, std::unique_ptr<BGMap>> maps;
    auto& slot = maps[k];
    if (!slot) slot.reset(new BGMap(k));
    return *slot;
}

std::vector<ADT::TIntPoint> BGPoints(const BGMap& m) {
    // The fixed seed gives a map's benchmarks the same 64 points, so a method and its peer answer
    // equal queries. The range starts below zero and ends past the extent, so some points can fall
    // outside the map.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int32_t> coord(-5, m.extent + 5);
    std::vector<ADT::TIntPoint> out;
    for (int i = 0; i < 64; ++i) out.push_back(ADT::TIntPoint{coord(rng), coord(rng)});
    return out;
}

void BM_GeoMapperLocate(benchmark::State& state) {
    BGMap& m = BGMapOf(int(state.range(0)));
    const auto points = BGPoints(m);
    // Built ahead of the loop, so its construction is not part of the time per query.
    TGraph::TPointLocator locator(*m.graph);
    size_t i = 0;
    for (auto _ : state) {
        TGraph::TRegion r;
        locator.Locate(points[i++ % points.size()], r);
        benchmark::DoNotOptimize(r.node);
    }
    state.counters["edges"] = double(m.edges);
}

// Peer: the even-odd test of the point against every region's outline.
void BM_GeoMapperLocateBrute(benchmark::State& state) {
    BGMap& m = BGMapOf(int(state.range(0)));
    const auto points = BGPoints(m);
    size_t i = 0;
    for (auto _ : state) {
        const ADT::TIntPoint q = points[i++ % points.size()];
        const TContourNode* holder = nullptr;
        std::map<const TContourNode*, int> parity;
        // PointInPolygon returns 0 outside, 1 inside and -1 on an edge, so a point on an outline
        // counts as within that ring. The scan has no early exit and visits every ring.
        for (size_t k = 0; k < m.regionRings.size(); ++k)
            if (ClipperLib::PointInPolygon(ClipperLib::IntPoint(q.x, q.y), m.regionRings[k]) != 0) {
                if (++parity[m.ringOwner[k]] % 2) holder = m.ringOwner[k];
            }
        benchmark::DoNotOptimize(holder);
    }
    state.counters["edges"] = double(m.edges);
}

void BM_GeoMapperNearestBoundary(benchmark::State& state) {
    BGMap& m = BGMapOf(int(state.range(0)));
    const auto points = BGPoints(m);
    TGraph::TPointLocator locator(*m.graph);
    size_t i = 0;
    for (auto _ : state) {
        TGraph::TRun run;
        double d2;
        benchmark::DoNotOptimize(locator.LocateNearestBoundary(points[i++ % points.size()], run, d2));
    }
    state.counters["edges"] = double(m.edges);
}

// Peer: the distance to every run of the map.
void BM_GeoMapperNearestBoundaryBrute(benchmark::State& state) {
    BGMap& m = BGMapOf(int(state.range(0)));
    const auto points = BGPoints(m);
    size_t i = 0;
    for (auto _ : state) {
        const ADT::TIntPoint q = points[i++ % points.size()];
        // Starting from HUGE_VAL lets the first run replace it. Squared distances order the runs
        // as true distances would, without a square root.
        double best = HUGE_VAL;
        for (const TGraph::TRun& run : m.allRuns) best = std::min(best, SquaredDistanceToRun(q, run));
        benchmark::DoNotOptimize(best);
    }
    state.counters["edges"] = double(m.edges);
}

void BM_GeoMapperEnvelopeDraw(benchmark::State& state) {
    BGMap& m = BGMapOf(int(state.range(0)));
    TNonEmptyFillSelector selector;
    for (auto _ : state) {
        BGRingSink sink;
        // The envelope is constructed inside the loop, so its setup is timed along with the
        // drawing, as loading the paths is for Clipper.
        TGraph::TEnvelope(*m.graph, selector).Draw(sink);
        benchmark::DoNotOptimize(sink.rings.size());
    }
    state.counters["edges"] = double(m.edges);
}

void BM_GeoMapperEnvelopeClipperUnion(benchmark::State& state) {
    BGMap& m = BGMapOf(int(state.range(0)));
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(m.regionRings, ClipperLib::ptSubject, true);
        ClipperLib::Paths out;
        clipper.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        benchmark::DoNotOptimize(out.size());
    }
    state.counters["edges"] = double(m.edges);
}

// k = 25, 80, 250: about 10^4, 10^5 and 10^6 edges.
BENCHMARK(BM_GeoMapperLocate)->Arg(50)->Arg(158)->Arg(500);
BENCHMARK(BM_GeoMapperLocateBrute)->Arg(50)->Arg(158)->Arg(500);
BENCHMARK(BM_GeoMapperNearestBoundary)->Arg(50)->Arg(158)->Arg(500);
BENCHMARK(BM_GeoMapperNearestBoundaryBrute)->Arg(50)->Arg(158)->Arg(500);
BENCHMARK(BM_GeoMapperEnvelopeDraw)->Arg(50)->Arg(158)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeoMapperEnvelopeClipperUnion)->Arg(50)->Arg(158)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

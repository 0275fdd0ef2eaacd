// Planar map builds of 10^4 to 10^6 input edges (square grids, random
// polygons, segment soups with about k crossings) beside CGAL's exact
// arrangement sweep and Clipper's non-zero union of the same input: time
// and peak memory. The build should grow about as (n + k) log n.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <clipper.hpp>

#include <random>
#include <vector>

#include "TGraph.h"

namespace {

using namespace GeoMapper;

// Generates contours from a kind and an edge count and times three libraries on them. BPMArgs
// supplies the edge count as range(0) and the kind as range(1); the benchmarks pass both to
// BPMMake before their timed loop, so equal arguments give equal input. BPMPoint is the neutral
// form that each benchmark converts to its library's own types. The two TGraph benchmarks share
// BPMBuild and differ only in the options they pass.
struct BPMPoint {
    int32_t x, y;
};
using BPMInput = std::vector<std::vector<BPMPoint>>;

// Kinds: 0 a grid of overlapping squares, 1 random quadrilaterals, 2 a soup
// of short random segments (two-point contours).
BPMInput BPMMake(int kind, int64_t edges) {
    BPMInput out;
    // The seed depends on the arguments alone, so separate benchmarks rebuild the same contours:
    // kind 1 with 10,000 edges seeds with 11,000.
    std::mt19937 rng(uint32_t(kind * 1000 + edges));
    if (kind == 0) {
        const int64_t squares = edges / 4;
        // The added 1 keeps the divisor above zero and the grid roughly square: 10,000 edges make
        // 2,500 squares in rows of 51.
        const int32_t side = int32_t(std::sqrt(double(squares))) + 1;
        for (int64_t i = 0; i < squares; ++i) {
            const int32_t x = int32_t(i % side) * 700, y = int32_t(i / side) * 700;
            // Squares 1000 wide start 700 apart, so neighbours overlap by 300 in both directions
            // and the crossings grow in step with the squares.
            out.push_back({{x, y}, {x + 1000, y}, {x + 1000, y + 1000}, {x, y + 1000}});
        }
    } else {
        const int32_t range = 10000000;
        std::uniform_int_distribution<int32_t> c(-range, range), d(-20000, 20000);
        // A quadrilateral uses up four edges of the requested count and a segment one, though the
        // soup takes edges / 2 contours because its two points are counted.
        const int64_t contours = kind == 1 ? edges / 4 : edges / 2;
        for (int64_t i = 0; i < contours; ++i) {
            const int32_t x = c(rng), y = c(rng);
            if (kind == 1)
                out.push_back({{x, y}, {x + 30000 + d(rng), y + d(rng)}, {x + 30000 + d(rng), y + 30000 + d(rng)},
                               {x + d(rng), y + 30000 + d(rng)}});
            else
                out.push_back({{x, y}, {x + 3 * d(rng), y + 3 * d(rng)}});
        }
    }
    return out;
}

// On Linux ru_maxrss is in KiB and is the high-water mark of the whole process. It doesn't fall
// when memory is freed, so the figure covers the input and whatever ran earlier in the same
// process.
int64_t BPMPeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The default build snaps the input onto the grid through the hot points
// of its arrangement; the one-pass build rounds crossings as it meets them.
void BPMBuild(benchmark::State& state, const TGraphOptions* options) {
    const BPMInput input = BPMMake(int(state.range(1)), state.range(0));
    static TOpaqueElementAttribute attribute;
    int64_t chains = 0;
    for (auto _ : state) {
        // Filling the stack is kept out of the measured time.
        state.PauseTiming();
        auto* stack = new Input::TStack();
        for (const auto& contour : input) {
            Input::TPath* p = stack->GetRoot()->AddElement(&attribute);
            p->fillRule = 11;
            for (size_t i = 0; i < contour.size(); ++i) {
                if (i == 0)
                    p->MoveTo(contour[i].x, contour[i].y);
                else
                    p->LineTo(contour[i].x, contour[i].y);
            }
        }
        state.ResumeTiming();
        {
            // The inner block ends the graph's life while the clock runs, so teardown is timed
            // too, and the graph is gone before the stack it was built from is deleted.
            TGraph graph(*stack, options);
            chains = graph.GetMap()->chains->chainCount;
        }
        state.PauseTiming();
        delete stack;
        state.ResumeTiming();
    }
    state.counters["chains"] = double(chains);
    state.counters["peakKiB"] = double(BPMPeakKiB());
    state.SetComplexityN(state.range(0));
}

void BM_PlanarMapBuild(benchmark::State& state) { BPMBuild(state, nullptr); }

void BM_PlanarMapBuildOnePass(benchmark::State& state) {
    TGraphOptions onePass;
    onePass.secondStage = 0;
    BPMBuild(state, &onePass);
}

void BM_PlanarMapCgalArrangement(benchmark::State& state) {
    using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
    using Traits = CGAL::Arr_segment_traits_2<Kernel>;
    using Arrangement = CGAL::Arrangement_2<Traits>;
    const BPMInput input = BPMMake(int(state.range(1)), state.range(0));
    std::vector<Traits::X_monotone_curve_2> segments;
    for (const auto& contour : input)
        for (size_t i = 0; i < contour.size(); ++i) {
            // The modulo adds the closing edge from the last point back to the first.
            const BPMPoint a = contour[i], b = contour[(i + 1) % contour.size()];
            // For a two-point contour that closing edge would be the same segment reversed, so it
            // is left out.
            if (contour.size() == 2 && i == 1) break;
            // CGAL's segment traits don't accept segments of zero length.
            if (a.x == b.x && a.y == b.y) continue;
            segments.emplace_back(Kernel::Point_2(a.x, a.y), Kernel::Point_2(b.x, b.y));
        }
    int64_t faces = 0;
    for (auto _ : state) {
        Arrangement arrangement;
        CGAL::insert(arrangement, segments.begin(), segments.end());
        // The count includes the unbounded face, so an empty arrangement would give 1.
        faces = int64_t(arrangement.number_of_faces());
    }
    state.counters["faces"] = double(faces);
    state.counters["peakKiB"] = double(BPMPeakKiB());
    state.SetComplexityN(state.range(0));
}

void BM_PlanarMapClipperUnion(benchmark::State& state) {
    const BPMInput input = BPMMake(int(state.range(1)), state.range(0));
    ClipperLib::Paths subject;
    for (const auto& contour : input) {
        ClipperLib::Path p;
        for (const BPMPoint& q : contour) p.emplace_back(q.x, q.y);
        subject.push_back(p);
    }
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        // The last argument marks the paths as closed. Adding them is part of the timed work,
        // while converting the contours above is not.
        clipper.AddPaths(subject, ClipperLib::ptSubject, true);
        ClipperLib::Paths solution;
        clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        benchmark::DoNotOptimize(solution.size());
    }
    state.counters["peakKiB"] = double(BPMPeakKiB());
    state.SetComplexityN(state.range(0));
}

void BPMArgs(benchmark::internal::Benchmark* b) {
    for (int kind = 0; kind < 3; ++kind)
        for (int64_t n : {10000, 100000, 1000000}) b->Args({n, kind});
    // A fixed single iteration means that each reported time comes from one run, not an average.
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_PlanarMapBuild)->Apply(BPMArgs);
BENCHMARK(BM_PlanarMapBuildOnePass)->Apply(BPMArgs);
BENCHMARK(BM_PlanarMapCgalArrangement)->Apply(BPMArgs);
BENCHMARK(BM_PlanarMapClipperUnion)->Apply(BPMArgs);

}  // namespace

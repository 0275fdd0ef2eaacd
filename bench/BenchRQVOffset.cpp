// Whole runs of the region offset engine over a grid of clockwise star
// outlines, n segments in all, close enough that neighbouring fronts meet,
// beside Clipper's round offset of the same outlines. Growth should be
// about n log n. The pools counter is the context's record storage.
#include <benchmark/benchmark.h>

#include <clipper.hpp>
#include <cmath>
#include <vector>

#include "RQVInputEngine.h"
#include "RQVMeetingSweep.h"

namespace {

// Each star has ten corners at radii 120 and 60 in turn, on a pitch of 300. Tips of stars above
// one another reach 114 from their centres, which leaves a gap of 300 - 228 = 72, less than the
// two offsets of 40 together, so the fronts meet.
std::vector<std::vector<ADT::TIntPoint>> Stars(int64_t segments) {
    const int32_t perStar = 10;
    // Whole stars only: a remainder below ten segments is dropped. 10000 segments give 1000 stars
    // on a grid 32 wide, its last row partly filled.
    const int64_t stars = segments / perStar;
    const int32_t side = static_cast<int32_t>(std::ceil(std::sqrt(double(stars))));
    std::vector<std::vector<ADT::TIntPoint>> out;
    for (int64_t s = 0; s < stars; ++s) {
        const int32_t cx = int32_t(s % side) * 300, cy = int32_t(s / side) * 300;
        std::vector<ADT::TIntPoint> p;
        for (int32_t i = 0; i < perStar; ++i) {
            const double a = -2 * M_PI * i / perStar;  // clockwise
            const double r = i % 2 ? 60 : 120;
            p.push_back(ADT::TIntPoint{cx + int32_t(std::lround(r * std::cos(a))), cy + int32_t(std::lround(r * std::sin(a)))});
        }
        out.push_back(p);
    }
    return out;
}

void BM_RQVOffsetRun(benchmark::State& state) {
    const auto stars = Stars(state.range(0));
    double poolBytes = 0;
    for (auto _ : state) {
        // The data is made anew in each iteration, so feeding the outlines counts towards the
        // time.
        RQV::TEngineData data;
        data.distance = 40;
        data.tolerance = 2;
        data.roundedDistance = 40;
        {
            RQV::TInputEngine input(data);
            input.SetOwner(1);
            for (const auto& p : stars) {
                input.MoveTo(p[0]);
                for (size_t i = 1; i < p.size(); ++i) input.LineTo(p[i]);
                input.Close();
            }
            input.SetOwner(0);
            // The unowned frame runs the opposite way to the stars. Its size is fixed; the largest
            // grid, 100 stars a side, ends below 30000 and lies well inside it.
            input.MoveTo(ADT::TIntPoint{-1000, -1000});
            input.LineTo(ADT::TIntPoint{1000000, -1000});
            input.LineTo(ADT::TIntPoint{1000000, 1000000});
            input.LineTo(ADT::TIntPoint{-1000, 1000000});
            input.Close();
            // The cut comes last, when the stars and the frame have all been fed.
            input.ClipToWorkingBox(data.distance);
        }
        RQV::TOffsetResult result(data);
        benchmark::DoNotOptimize(result.areas);
        // Assigned, not summed, so the counter shows the last run alone. The factor 2048 has to
        // agree with the records per block of the pools.
        poolBytes = double(data.points.BlockCount()) * 2048 * sizeof(ADT::TIntPoint) +
                    double(data.segments.BlockCount()) * 2048 * sizeof(RQV::TIntSegment) +
                    double(data.graphSegments.BlockCount()) * 2048 * sizeof(RQV::TGraphSegment);
    }
    state.counters["pools"] = benchmark::Counter(poolBytes, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RQVOffsetRun)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oNLogN);

void BM_RQVClipperPeer(benchmark::State& state) {
    const auto stars = Stars(state.range(0));
    ClipperLib::Paths paths;
    for (const auto& p : stars) {
        ClipperLib::Path path;
        for (const auto& v : p) path.emplace_back(v.x, v.y);
        paths.push_back(path);
    }
    for (auto _ : state) {
        // The miter limit of 2 has no effect on round joins; 1.0 is the arc tolerance. Clipper
        // turns clockwise outlines round before offsetting, so the positive 40 below grows them as
        // the engine's distance does.
        ClipperLib::ClipperOffset offset(2, 1.0);
        offset.AddPaths(paths, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths grown;
        offset.Execute(grown, 40);
        benchmark::DoNotOptimize(grown.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RQVClipperPeer)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oNLogN);

}  // namespace

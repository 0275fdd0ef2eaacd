// Hit tests of a small region against long paths: the cost should follow the
// segments that meet the region's window, with a light pass over the rest,
// not the full work of flattening, dashing and stroking the whole path.
#include <benchmark/benchmark.h>

#include "GOPathGeometry.h"
#include "GPathBuffer.h"

namespace {

// A zigzag polyline (or a chain of curves) of `segments` pieces of length 1
// running back and forth in rows 10 units apart across a 1000-unit square.
GPathBuffer BenchZigzag(int segments, bool curves) {
    GPathBuffer path;
    path.AppendMoveTo(GPointBase<double>(0, 0));
    const int perRow = 1000;
    for (int i = 1; i <= segments; ++i) {
        const int row = (i - 1) / perRow;
        const int column = (i - 1) % perRow + 1;
        const double x = row % 2 == 0 ? column : perRow - column;
        const double y = row * 10.0 + (i % 2) * 5.0;
        const GPointBase<double> p(x, y);
        if (curves) {
            path.AppendCurveTo(GPointBase<double>(x - 0.5, y + 2), GPointBase<double>(x, y + 2), p);
        } else {
            path.AppendLineTo(p);
        }
    }
    return path;
}

enum BenchPaint { kBenchStroke = 0, kBenchFill = 1, kBenchDashedStroke = 2 };

// Arguments: segments, paint, whole window (0: a 2 x 2 region in the middle), curves.
void BM_PathHitTest(benchmark::State& state) {
    const int segments = static_cast<int>(state.range(0));
    const int paint = static_cast<int>(state.range(1));
    const bool whole = state.range(2) != 0;
    const bool curves = state.range(3) != 0;
    const GPathBuffer path = BenchZigzag(segments, curves);
    GTable<const GBuffer*> subPaths;
    subPaths.Append(&path);
    GOLineState line;
    if (paint == kBenchFill) {
        line.SetFillRule(GOLineState::kNonZero);
    } else {
        line.SetStroke(true);
        line.SetLineJoin(GOLineState::kRoundJoin);
        line.SetLineCap(GOLineState::kRoundCap);
        if (paint == kBenchDashedStroke) {
            GTable<double> dashes;
            dashes.Append(0.3);
            dashes.Append(0.2);
            line.SetDash(dashes, 0);
        }
    }
    const int rows = (segments + 999) / 1000;
    // The small region lies in the gap between two rows in the middle, close
    // to both (its window, grown by the stroke's reach, meets a few segments)
    // but hit by neither, so no early answer cuts the work short. The whole
    // window is the worst case: every segment meets it.
    const double gapY = (rows / 2) * 10.0 + 8.5;
    const GQuad region = whole ? GQuad(GRectBase<double>(-10, -10, 1010, rows * 10.0 + 10))
                               : GQuad(GRectBase<double>(499.5, gapY - 0.75, 501.5, gapY + 0.75));
    const GMatrixBase<double> m;
    bool hit = false;
    for (auto _ : state) {
        hit = GOPathGeometry::HitTest(region, subPaths, m, line, 0.01);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit"] = hit ? 1 : 0;
    state.counters["segments"] = segments;
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PathHitTest)
    ->ArgNames({"segments", "paint", "whole", "curves"})
    ->Args({1000, kBenchStroke, 0, 0})
    ->Args({10000, kBenchStroke, 0, 0})
    ->Args({100000, kBenchStroke, 0, 0})
    ->Args({100000, kBenchStroke, 1, 0})
    ->Args({100000, kBenchFill, 0, 0})
    ->Args({100000, kBenchFill, 1, 0})
    ->Args({100000, kBenchDashedStroke, 0, 0})
    ->Args({100000, kBenchDashedStroke, 1, 0})
    ->Args({1000, kBenchStroke, 0, 1})
    ->Args({100000, kBenchStroke, 0, 1})
    ->Args({100000, kBenchStroke, 1, 1})
    ->Args({100000, kBenchDashedStroke, 0, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The flattening alone, over the whole path.
void BM_PathFlatten(benchmark::State& state) {
    const GPathBuffer path = BenchZigzag(static_cast<int>(state.range(0)), state.range(1) != 0);
    GTable<const GBuffer*> subPaths;
    subPaths.Append(&path);
    GOLineState line;
    line.SetStroke(true);
    GOPathContourSet out;
    for (auto _ : state) {
        GOPathGeometry::Flatten(out, GRectBase<double>(-10, -10, 1010, 1010), subPaths, GMatrixBase<double>(), line, 0.01);
        benchmark::DoNotOptimize(out.Count());
    }
    state.counters["pieces"] = out.IsEmpty() ? 0 : out[0].Count();
}
BENCHMARK(BM_PathFlatten)->ArgNames({"segments", "curves"})->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

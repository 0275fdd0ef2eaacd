// Walking database paths of 10^4 to 10^7 points: flattening a path of
// curves with the path cursor, and the area of a polygon path beside
// Boost.Geometry's area over the same points. Both grow linearly.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>

#include <cmath>

#include "DBMeasures.h"
#include "DBPathCursor.h"
#include "DBPaths.h"

namespace {

namespace bg = boost::geometry;
using BenchCursorPoint = bg::model::d2::point_xy<double>;
using BenchCursorPolygon = bg::model::polygon<BenchCursorPoint, true, true>;

// A closed polygon of n points on a wavy circle.
KvelDB::Path* BenchCursorPolygonPath(int64_t n, BenchCursorPolygon* reference) {
    KvelDB::Path* path = KvelDB::patbeg();
    for (int64_t i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * static_cast<double>(i % n) / static_cast<double>(n);
        const double r = 10000000 + 100000 * std::sin(50 * a);
        const int32_t row = static_cast<int32_t>(r * std::sin(a));
        const int32_t column = static_cast<int32_t>(r * std::cos(a));
        KvelDB::patlin(path, row, column);
        if (reference) bg::append(reference->outer(), BenchCursorPoint(column, row));
    }
    KvelDB::patend(path);
    return path;
}

void BM_PathCursorArea(benchmark::State& state) {
    BenchCursorPolygon reference;
    KvelDB::Path* path = BenchCursorPolygonPath(state.range(0), &reference);
    for (auto _ : state) benchmark::DoNotOptimize(KvelDB::patarea(path));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    KvelDB::objdel(path);
}

void BM_PathCursorBoostArea(benchmark::State& state) {
    BenchCursorPolygon reference;
    KvelDB::Path* path = BenchCursorPolygonPath(state.range(0), &reference);
    KvelDB::objdel(path);
    for (auto _ : state) benchmark::DoNotOptimize(bg::area(reference));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Curves with about ten cut points each: range(0) flattened points in all.
void BM_PathCursorFlatten(benchmark::State& state) {
    const int64_t curves = state.range(0) / 10;
    KvelDB::Path* path = KvelDB::patnew(0, 0);
    for (int64_t i = 0; i < curves; ++i) {
        const int32_t c = static_cast<int32_t>((i % 1000000) * 40);
        KvelDB::patcur(path, 30, c + 10, 30, c + 30, 0, c + 40);
    }
    KvelDB::patend(path);
    int64_t points = 0;
    for (auto _ : state) {
        KvelDB::PathCursor cursor;
        KvelDB::pcstart(cursor, path, false, -1, 1.0);
        int32_t row = 0, column = 0;
        points = 0;
        while (KvelDB::pcnext(cursor, &row, &column) != KvelDB::kPointEnded) ++points;
    }
    state.counters["points"] = static_cast<double>(points);
    state.SetItemsProcessed(state.iterations() * points);
    KvelDB::objdel(path);
}

BENCHMARK(BM_PathCursorArea)->RangeMultiplier(10)->Range(10000, 10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathCursorBoostArea)->RangeMultiplier(10)->Range(10000, 10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathCursorFlatten)->RangeMultiplier(10)->Range(10000, 10000000)->Unit(benchmark::kMillisecond);

}  // namespace

// Spreads and stroke outlines of 10^3 to 10^6 segments beside Clipper's
// offsetting of the same input: kind 0 chokes a wavy ring by 1,000 units
// (the front end's Spread: square joins, miter limit 4; Clipper's miter
// joins with the same limit), kind 1 strokes the same points as an open
// path 2,000 units wide with round joins and caps. TraceRows traces
// rasters of 10^3 x 10^3 to 10^4 x 10^4 pixels: a grid of discs 40 pixels
// in radius every 100 pixels, without and with smoothing (n = 1).
#include <benchmark/benchmark.h>

#include <clipper.hpp>

#include <cmath>
#include <vector>

#include "DBPaths.h"
#include "KvelDB.h"
#include "Spread.h"
#include "Vectorizer.h"

namespace {

using SpreadRing = std::vector<std::pair<int32_t, int32_t>>;  // (row, column)

// A circle of radius 10,000,000 with 40 waves, so the radius stays between 9,800,000 and
// 10,200,000 and fits 32 bits. The first point is not repeated at the end; closing is left to the
// user of the ring.
SpreadRing SpreadWavyRing(int64_t n) {
    SpreadRing ring;
    for (int64_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        const double r = 10000000 + 200000 * std::sin(40 * a);
        ring.push_back({static_cast<int32_t>(r * std::sin(a)), static_cast<int32_t>(r * std::cos(a))});
    }
    return ring;
}

// Needs at least one point, as the path starts at ring[0]. The caller owns the result and releases
// it with objdel.
KvelDB::Path* SpreadPathOf(const SpreadRing& ring, bool closed) {
    KvelDB::Path* p = KvelDB::patnew(ring[0].first, ring[0].second);
    for (size_t i = 1; i < ring.size(); ++i) KvelDB::patlin(p, ring[i].first, ring[i].second);
    if (closed) {
        KvelDB::patclose(p);
    } else {
        KvelDB::patend(p);
        // Marks the path as open, so that kind 1 strokes a line with two ends.
        p->flags |= KvelDB::kOpen;
    }
    return p;
}

// For the stroke this is the distance to each side, hence half the width.
constexpr int32_t kSpreadDistance = 1000;

void BM_Spread(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int64_t n = state.range(1);
    KvelDB::Path* path = SpreadPathOf(SpreadWavyRing(n), kind == 0);
    const double tolerance = 1.0;
    for (auto _ : state) {
        KvelDB::Sequence* result = nullptr;
        if (kind == 0) {
            result = KvelSetop::Spread(path, kSpreadDistance);
        } else {
            KvelSetop::CSpread spread;
            // The call gets its own pointer variable, so path still names the input for the next
            // iteration and for the final objdel.
            KvelDB::Object* input = path;
            result = spread.Spread(input, 0, 0, KvelSetop::kSideBoth, kSpreadDistance, kSpreadDistance,
                                   KvelSetop::kJoinRound, KvelSetop::kCapRound, 4.0, -1, false, false, nullptr, &tolerance);
        }
        benchmark::DoNotOptimize(result);
        // Releasing the result is part of the measured time. A null result is let through.
        if (result != nullptr) KvelDB::objdel(result);
    }
    state.SetItemsProcessed(state.iterations() * n);
    KvelDB::objdel(path);
}

void BM_SpreadClipper(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int64_t n = state.range(1);
    ClipperLib::Path path;
    // The ring holds (row, column), while Clipper expects x before y, so the two are swapped.
    for (const auto& point : SpreadWavyRing(n)) path.push_back({point.second, point.first});
    for (auto _ : state) {
        // The miter limit 4 and the arc tolerance 1 equal the values BM_Spread passes for its
        // stroke.
        ClipperLib::ClipperOffset offset(4.0, 1.0);
        if (kind == 0)
            offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        else
            offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etOpenRound);
        ClipperLib::Paths solution;
        // A negative distance shrinks the closed ring; a positive one widens the open path to both
        // sides.
        offset.Execute(solution, kind == 0 ? -kSpreadDistance : kSpreadDistance);
        benchmark::DoNotOptimize(solution.size());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void SpreadArgs(benchmark::internal::Benchmark* b) {
    // Gives 1,000, 10,000, 100,000 and 1,000,000 points for each kind, eight runs in all.
    for (int kind = 0; kind < 2; ++kind)
        for (int64_t n = 1000; n <= 1000000; n *= 10) b->Args({kind, n});
}

BENCHMARK(BM_Spread)->Apply(SpreadArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpreadClipper)->Apply(SpreadArgs)->Unit(benchmark::kMillisecond);

// Rows of a grid of discs, computed row by row.
class SpreadDiscGrid : public KvelSetop::Vectorizer {
public:
    // The count passed to the base leaves room for two entries per disc and the end mark. For size
    // 1000 it is 24, and FetchRow writes at most 21.
    explicit SpreadDiscGrid(int32_t size) : Vectorizer(0, 2 * (size / 100 + 1) + 2), fSize(size) {}
    int32_t FetchRow(int32_t* row) override {
        // Each call delivers the next row and nothing sets the counter back, so a grid serves for
        // one trace only.
        const int32_t y = fNext++;
        // Distance of the row's middle from the disc centre, which lies between rows 49 and 50 of
        // each hundred.
        const double dy = (y % 100) + 0.5 - 50;
        int32_t n = 0;
        if (std::fabs(dy) < 40) {
            // Half the chord of a disc with radius 40. At dy = 0.5 it rounds to 40, so the first
            // disc covers 10 to 90; at dy = 39.5 it is 6.
            const int32_t half = static_cast<int32_t>(std::lround(std::sqrt(1600 - dy * dy)));
            // A run that would reach the right edge is left out rather than cut.
            for (int32_t x = 50; x + half < fSize && half > 0; x += 100) {
                row[n++] = x - half;
                row[n++] = x + half;
            }
        }
        // The mark ends the row; rows between the discs consist of it alone.
        row[n] = KvelSetop::kRowEnd;
        return 0;
    }
    // Counts the contour and releases it at once, so a large trace does not pile up paths.
    void EmitContour(KvelDB::Path* path) override {
        ++contours;
        KvelDB::objdel(path);
    }
    int64_t contours = 0;

private:
    int32_t fSize;
    int32_t fNext = 0;
};

void BM_SpreadTraceRows(benchmark::State& state) {
    const int32_t size = static_cast<int32_t>(state.range(0));
    const int32_t smoothing = static_cast<int32_t>(state.range(1));
    // A static setting, not one of the grid, so it has to be in place before the trace and is
    // reset after the loop.
    KvelSetop::Vectorizer::SetSmoothing(smoothing, smoothing, 2, 1);
    int64_t contours = 0;
    for (auto _ : state) {
        // A fresh grid for each pass, because its row counter and contour count only go up.
        SpreadDiscGrid grid(size);
        grid.TraceRows(size);
        contours = grid.contours;
    }
    KvelSetop::Vectorizer::SetSmoothing(0, 0, 1, 1);
    state.counters["contours"] = static_cast<double>(contours);
    // Items are pixels here, size times size per trace.
    state.SetItemsProcessed(state.iterations() * int64_t(size) * size);
}

// The arguments are the raster size and the smoothing n.
BENCHMARK(BM_SpreadTraceRows)
    ->Args({1000, 0})
    ->Args({3000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

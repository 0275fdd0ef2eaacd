// The scan converter's edges and crossings: one closed star contour of 10^4
// to 10^6 points (every other point pulled in, so that most points start a
// chain of their own) scanned over 1,000 lines, timed per line (items are
// lines; building the edges is not timed). Then 1,000 successive
// conversions of a 10^4-point contour, each with its own resource manager:
// the resident memory after the first, the 10th, the 100th and the 1,000th
// (counters in KiB) stays flat.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "Edges.h"

namespace {

class StarContour : public KvelSc::PointEnumerator {
public:
    explicit StarContour(int64_t points) : fPoints(points) {}
    bool Next(KvelSc::Point& p) override {
        if (fAt >= fPoints) return false;
        const double angle = 6.283185307179586 * static_cast<double>(fAt) / static_cast<double>(fPoints);
        const double radius = fAt % 2 == 0 ? 500.0 : 350.0;
        p.x = 500.0 + radius * std::cos(angle);
        p.y = 500.0 + radius * std::sin(angle);
        ++fAt;
        return true;
    }

private:
    int64_t fPoints;
    int64_t fAt = 0;
};

double ResidentKb() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return static_cast<double>(resident) * 4.0;
}

void BM_CrossingsPerLine(benchmark::State& state) {
    KvelSc::ResourceManager manager;
    const int64_t points = state.range(0);
    int64_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto shape = std::make_unique<KvelSc::Intersections>(1, false);
        StarContour contour(points);
        shape->AddContour(contour);
        state.counters["edges"] = static_cast<double>(shape->EdgeCount());
        state.ResumeTiming();
        for (int32_t k = 0; k < 1000; ++k) benchmark::DoNotOptimize(shape->CrossingsAt(k + 0.5).size());
        lines += 1000;
        state.PauseTiming();
        shape.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(lines);
}
BENCHMARK(BM_CrossingsPerLine)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_SuccessiveConversionsMemory(benchmark::State& state) {
    for (auto _ : state) {
        for (int32_t conversion = 1; conversion <= 1000; ++conversion) {
            KvelSc::ResourceManager manager;
            KvelSc::Intersections shape(0, false);
            StarContour contour(10000);
            shape.AddContour(contour);
            for (int32_t k = 0; k < 200; ++k) benchmark::DoNotOptimize(shape.CrossingsAt(k * 5 + 0.5).size());
            if (conversion == 1) state.counters["rss_1"] = ResidentKb();
            if (conversion == 10) state.counters["rss_10"] = ResidentKb();
            if (conversion == 100) state.counters["rss_100"] = ResidentKb();
            if (conversion == 1000) state.counters["rss_1000"] = ResidentKb();
        }
    }
}
BENCHMARK(BM_SuccessiveConversionsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

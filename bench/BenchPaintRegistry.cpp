// Registering paints with the paint manager: 10^3 to 10^6 flat paints over
// 10^4 ink entries, half of them equal to one registered before (the
// same entry and alpha), so that every registration searches its equals.
// Time per paint should stay flat as the count grows (the search is by
// hash, not over every paint of the kind); "bytes_per_paint" is the growth
// of resident memory per paint while the manager holds them (entries
// included; inflated by the sanitizers' red zones in an asan build).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>

#include <memory>
#include <vector>

#include "PDFColorManager.h"
#include "PDFPaintFlat.h"
#include "PDFPaintManager.h"

namespace {

constexpr int32_t kEntries = 10000;

// Resident bytes now (the sanitizers' allocator answers no heap statistics).
double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    return resident * double(sysconf(_SC_PAGESIZE));
}

void BM_PaintRegistry(benchmark::State& state) {
    const int32_t count = static_cast<int32_t>(state.range(0));
    double bytes = 0;
    int32_t distinct = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = ResidentBytes();
        auto manager = std::make_unique<PDFPaintManager>();
        PDFColorManager& inks = *manager->GetColorManager();
        std::vector<int32_t> entries(kEntries);
        for (int32_t e = 0; e < kEntries; ++e) {
            double values[PDFInkEntry::kValues] = {};
            values[0] = e / double(kEntries);
            values[3] = (e % 97) / 97.0;
            entries[e] = inks.InternValues(values);
        }
        state.ResumeTiming();
        for (int32_t i = 0; i < count; ++i) {
            const int32_t j = i % ((count + 1) / 2);
            PDFPaintFlat* paint = new PDFPaintFlat();
            paint->SetEntry(entries[j % kEntries]);
            paint->alpha.value = 1.0 - double(j) / count;
            manager->Register(paint);
        }
        state.PauseTiming();
        distinct = manager->GetPaintCount();
        bytes = (ResidentBytes() - before) / count;
        manager.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["distinct"] = distinct;
    state.counters["bytes_per_paint"] = bytes;
}

}  // namespace

BENCHMARK(BM_PaintRegistry)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

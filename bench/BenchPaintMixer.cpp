// The paint mixer over N overlapping shapes (10 to 10^4): rectangles and
// triangles of the page's planar space, half nonzero, half even-odd, each a
// transparent object of its own. Reports regions per second and the peak
// resident memory of a run in a child process ("peak_kb").
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "BenchPdfSupport.h"
#include "DBPaths.h"
#include "KvelDB.h"
#include "PaintMixer.h"

namespace {

class CountingMixer : public KvelTrapper::PaintMixer {
public:
    CountingMixer() : PaintMixer(nullptr, new KvelTrapper::BlendGroup) {}
    int32_t ObjectOfPath(const KvelDB::Path* path) override { return KvelDB::attr(path); }
    void EmitRegion(KvelDB::List* outline, KvelTrapper::PaintMixerPaintStack*) override {
        ++regions;
        KvelDB::objdel(outline);
    }
    int64_t regions = 0;
};

// A page of `count` shapes spread over the planar square of a page.
void Fill(KvelDB::SpatialTree* tree, CountingMixer& mixer, int32_t count) {
    std::mt19937 random(352);
    std::uniform_int_distribution<int32_t> place(500000, 39000000), size(20000, 3000000);
    for (int32_t k = 0; k < count; ++k) {
        auto* object = new KvelTrapper::PaintMixObject(KvelTrapper::PaintMixObject::kTransparent, 1, k % 2 ? 2 : 1, 0,
                                                       0, 0, 0);
        const int32_t index = mixer.AddObject(object);
        const int32_t x = place(random), y = place(random), w = size(random), h = size(random);
        KvelDB::Path* path = KvelDB::patnew(y, x);
        if (k % 3 == 0) {
            KvelDB::patlin(path, y, x + w);
            KvelDB::patlin(path, y + h, x + w / 2);
        } else {
            KvelDB::patlin(path, y, x + w);
            KvelDB::patlin(path, y + h, x + w);
            KvelDB::patlin(path, y + h, x);
        }
        KvelDB::patclose(path);
        KvelDB::setattr(path, index, false);
        object->ExtendEnd(path->bottom);
        KvelDB::objapp(tree, path);
    }
}

int64_t MixOnce(int32_t count) {
    CountingMixer mixer;
    KvelDB::SpatialTree* tree = KvelDB::treenew();
    Fill(tree, mixer, count);
    mixer.Mix(tree, 0, 0, nullptr);
    KvelDB::objdel(tree);
    return mixer.regions;
}

void BM_PaintMixer(benchmark::State& state) {
    const int32_t count = static_cast<int32_t>(state.range(0));
    int64_t regions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CountingMixer mixer;
        KvelDB::SpatialTree* tree = KvelDB::treenew();
        Fill(tree, mixer, count);
        state.ResumeTiming();
        mixer.Mix(tree, 0, 0, nullptr);
        state.PauseTiming();
        regions = mixer.regions;
        KvelDB::objdel(tree);
        state.ResumeTiming();
    }
    state.counters["regions"] = static_cast<double>(regions);
    state.counters["regions_per_second"] =
        benchmark::Counter(static_cast<double>(regions) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_kb"] = static_cast<double>(ovbench::PeakKbOfChild([count] { MixOnce(count); }));
}
BENCHMARK(BM_PaintMixer)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond);

}  // namespace

// Painting and compositing over one band of a rendering: A4 at 150 dpi in
// CMYK with one spot channel, 806 rows of 1240 pixels (5,000,000 channel
// values, the most a band holds). PaintSpan paints every row of the band
// with one colour at half opacity; CompositeRaster puts a half-transparent
// raster of the band's size onto it. Items are pixels. No peer: internal.
#include <benchmark/benchmark.h>

#include <memory>

#include "GAFileLayer.h"
#include "GBuffer.h"
#include "GOCMYKValue.h"
#include "GOColorSpec.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GSharedObject.h"
#include "GprChannelSet.h"
#include "GprColorConversion.h"
#include "GprRaster.h"

namespace {

constexpr int32_t kBenchBandWidth = 1240;
constexpr int32_t kBenchBandRows = 5000000 / (kBenchBandWidth * 5);

// The operations measured: a blend mode in an isolated band, or Normal in a
// knockout group (isolated, or non-isolated over the band).
enum BenchCompositeOp { kBenchNormal, kBenchMultiply, kBenchLuminosity, kBenchKnockout, kBenchKnockoutNonIsolated };

int32_t BenchBlendMode(int64_t op) {
    return op == kBenchMultiply     ? GprBlendKernels::kMultiply
           : op == kBenchLuminosity ? GprBlendKernels::kLuminosity
                                    : GprBlendKernels::kNormal;
}

bool BenchStartEngine() {
    static const bool started = [] {
        RegisterFileLayer();
        return GOInitialize();
    }();
    return started;
}

// The band, and the raster painted into: the band itself, or a knockout
// group raster over it.
struct BenchBand {
    GSharedObject<GprChannelSet> channels;
    GprRaster page;
    std::unique_ptr<GprRaster> group;
    GprRaster& Target() { return group ? *group : page; }
};

void BenchMakeBand(int64_t op, BenchBand& band) {
    GOColorSpaceResource* cmyk = GOObjectFactory::GetInstance()->GetDeviceCMYKSpace();
    band.channels = new GprChannelSet();
    band.channels->AddSpotColorant(GBuffer("Gold"), nullptr, 0);
    const GprRect rect{0, 0, kBenchBandWidth, kBenchBandRows};
    band.page.InitFilled(rect, GOColorSpec(cmyk, new GOCMYKValue(0.1, 0.2, 0.3, 0.4)), band.channels.Get());
    if (op == kBenchKnockout || op == kBenchKnockoutNonIsolated) {
        GprRasterContext setup;
        setup.backdrop = op == kBenchKnockoutNonIsolated ? &band.page : nullptr;
        setup.knockout = 1;
        setup.colorSpace = cmyk;
        setup.channels = band.channels;
        band.group.reset(new GprRaster());
        band.group->InitGroup(rect, setup);
    }
}

void BM_PaintSpan(benchmark::State& state) {
    if (!BenchStartEngine()) {
        state.SkipWithError("the engine does not start");
        return;
    }
    BenchBand band;
    BenchMakeBand(state.range(0), band);
    GprChannelValues colour;
    colour.process.Fill(4, 0.5);
    colour.spots.Fill(1, 0.7);
    GprPaintParameters params;
    params.opacityFactor = 0.5;
    const int32_t mode = BenchBlendMode(state.range(0));
    for (auto _ : state) {
        for (int32_t y = 0; y < kBenchBandRows; ++y) {
            band.Target().PaintSpan(0, kBenchBandWidth, y, colour, params, mode, nullptr);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBenchBandWidth * kBenchBandRows);
}

void BM_CompositeRaster(benchmark::State& state) {
    if (!BenchStartEngine()) {
        state.SkipWithError("the engine does not start");
        return;
    }
    BenchBand band;
    BenchMakeBand(state.range(0), band);
    GprRaster source;
    source.InitTransparent({0, 0, kBenchBandWidth, kBenchBandRows},
                           GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(), band.channels.Get());
    GprChannelValues colour;
    colour.process.Fill(4, 0.5);
    colour.spots.Fill(1, 0.7);
    GprPaintParameters half;
    half.opacityFactor = 0.5;
    for (int32_t y = 0; y < kBenchBandRows; ++y) source.PaintSpan(0, kBenchBandWidth, y, colour, half, 0, nullptr);
    const int32_t mode = BenchBlendMode(state.range(0));
    for (auto _ : state) {
        band.Target().CompositeRaster(source, GprSourceObjectContext::Default(), GprPaintParameters(), mode, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBenchBandWidth * kBenchBandRows);
}

BENCHMARK(BM_PaintSpan)
    ->ArgName("op")
    ->DenseRange(kBenchNormal, kBenchKnockoutNonIsolated)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeRaster)
    ->ArgName("op")
    ->DenseRange(kBenchNormal, kBenchKnockoutNonIsolated)
    ->Unit(benchmark::kMillisecond);

}  // namespace

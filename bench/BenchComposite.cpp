// The scan converter's span compositing: one span of 10^6 pixels, CMYK plus
// one spot colourant (stride 8), per blend mode and variant (knockout
// uniform, knockout per pixel, opaque uniform, translucent uniform, per
// pixel). Items are pixels. Peer: the engine rasteriser's pixel kernels on
// the same pixels (non-isolated, and knockout non-isolated), one call per
// pixel as its painters make them.
#include <benchmark/benchmark.h>

#include <vector>

#include "Composite.h"
#include "GOInitialize.h"
#include "GAFileLayer.h"
#include "GprBlendKernels.h"
#include "GprPixel.h"

namespace {

// Times blending of one long row of pixels two ways over identical input. BenchLine builds the row
// being painted, its backdrop and a source with varying colour and alpha. BM_CompositeSpan hands
// the whole row to a single call, while BM_CompositeSpanKernelPeer copies each pixel into kernel
// structures, blends it and copies it back. Only the peer needs the engine, which
// BenchKernelEngine starts on first use. Both build their data before the timed loop and don't
// reset it between iterations.
constexpr int32_t kBenchSpanPixels = 1000000;
constexpr int32_t kBenchStride = 8;
constexpr int32_t kBenchComponents = 5;

// The target keeps raw pointers to this object's settings, line and backdrop, so a copied
// BenchLine would still paint into the original. The page is declared before the two allocators
// because members are initialised in declaration order and both are built from it.
struct BenchLine {
    ConverterSettings settings;
    boost::shared_ptr<KvelSc::Backdrop> page;
    boost::shared_ptr<KvelSc::ScanLineAllocator> backdrop;
    boost::shared_ptr<KvelSc::ScanLineAllocator> line;
    KvelSc::RenderTarget target;
    std::vector<float> colour, alpha, shape;

    explicit BenchLine(bool knockout)
        : page(new KvelSc::ConstBackdrop(kBenchSpanPixels, kBenchStride)),
          backdrop(new KvelSc::ScanLineAllocator(page)),
          line(new KvelSc::ScanLineAllocator(page)),
          colour(static_cast<size_t>(kBenchSpanPixels) * kBenchStride),
          alpha(kBenchSpanPixels),
          shape(kBenchSpanPixels, 1.0f) {
        // The four process colourants take slots 0 to 3; the spot in slot 4 has no process index,
        // hence -1, like the three spare slots.
        settings.processIndex = {0, 1, 2, 3, -1, -1, -1, -1};
        settings.flags = knockout ? ConverterSettings::kKnockout : 0;
        target = {&settings, kBenchComponents, kBenchStride, line.get(), backdrop.get()};
        for (int32_t x = 0; x < kBenchSpanPixels; ++x) {
            for (int32_t j = 0; j < kBenchComponents; ++j) {
                line->lineColour[x * kBenchStride + j] = 0.1f * static_cast<float>(j + 1);
                backdrop->lineColour[x * kBenchStride + j] = 0.05f * static_cast<float>(j + 1);
                // Cycles through 97 steps from 0 to 1, offset by component: at x = 96 component 0
                // is 96/96 = 1 and component 1 wraps to 0.
                colour[x * kBenchStride + j] = static_cast<float>((x + j) % 97) / 96.0f;
            }
            line->lineAlpha[x] = 0.5f;
            backdrop->lineAlpha[x] = 0.25f;
            // Runs from 8/96 to 96/96, so no source pixel is fully transparent.
            alpha[x] = static_cast<float>(x % 89 + 8) / 96.0f;
        }
    }
};

void BM_CompositeSpan(benchmark::State& state) {
    const int32_t mode = static_cast<int32_t>(state.range(0));
    const int64_t variant = state.range(1);
    const bool knockout = variant < 2;
    const bool uniform = variant == 0 || variant == 2 || variant == 3;
    BenchLine line(knockout);
    KvelSc::SourceTransparency transparency;
    transparency.blendMode = mode;
    transparency.firstOpacity = variant == 2 ? 1.0f : 0.6f;
    // Opaque needs both factors at 1: the opacity set above and each pixel's alpha, which the
    // constructor left varying.
    if (variant == 2) std::fill(line.alpha.begin(), line.alpha.end(), 1.0f);
    const KvelSc::Span span{0, kBenchSpanPixels};
    for (auto _ : state) {
        KvelSc::CompositeSpan(line.target, span, line.colour.data(), line.alpha.data(), line.shape.data(),
                              transparency, false, uniform, nullptr);
        benchmark::DoNotOptimize(line.line->lineColour);
    }
    state.SetItemsProcessed(state.iterations() * kBenchSpanPixels);
}
// The product gives 25 runs. Pair them with the peer's by the position of the mode in the list,
// not by its number.
BENCHMARK(BM_CompositeSpan)
    ->ArgNames({"mode", "variant"})
    ->ArgsProduct({{0, 1, 4, 10, 15}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond);

bool BenchKernelEngine() {
    // The static runs the start once, on the first call; a failed start is remembered and not
    // tried again.
    static const bool started = [] {
        RegisterFileLayer();
        return GOInitialize();
    }();
    return started;
}

// The rasteriser's kernels on the same pixels and modes.
void BM_CompositeSpanKernelPeer(benchmark::State& state) {
    if (!BenchKernelEngine()) {
        state.SkipWithError("the engine does not start");
        return;
    }
    const int32_t mode = static_cast<int32_t>(state.range(0));
    const bool knockout = state.range(1) != 0;
    BenchLine line(knockout);
    GprBlendKernels kernels;
    // The mode is fixed for the run, so the kernel is selected once, outside the timed loop.
    kernels.Select(mode, nullptr, kGprCMYKModel);
    GprPixel b, s, r, i;
    b.process.Fill(4, 0.0);
    b.spots.Fill(1, 0.0);
    s.process.Fill(4, 0.0);
    s.spots.Fill(1, 0.0);
    i.process.Fill(4, 0.0);
    i.spots.Fill(1, 0.0);
    for (auto _ : state) {
        float* c = line.line->lineColour;
        const float* c0 = line.backdrop->lineColour;
        for (int32_t x = 0; x < kBenchSpanPixels; ++x) {
            float* p = c + static_cast<ptrdiff_t>(x) * kBenchStride;
            const float* q = line.colour.data() + static_cast<ptrdiff_t>(x) * kBenchStride;
            for (int32_t j = 0; j < 4; ++j) {
                b.process[j] = p[j];
                s.process[j] = q[j];
            }
            b.spots[0] = p[4];
            s.spots[0] = q[4];
            b.alpha = line.line->lineAlpha[x];
            b.shape = line.line->lineShape[x];
            // 0.6 repeats the opacity that the span benchmark uses for its variants other than the
            // opaque one; the lowest alpha, 8/96, becomes 0.05.
            s.alpha = 0.6 * line.alpha[x];
            s.shape = 1.0;
            // Knockout blends against the initial backdrop, so it needs that pixel's colours and
            // alpha; the other kernel takes only the backdrop's alpha.
            if (knockout) {
                for (int32_t j = 0; j < 4; ++j) i.process[j] = c0[x * kBenchStride + j];
                i.spots[0] = c0[x * kBenchStride + 4];
                i.alpha = line.backdrop->lineAlpha[x];
                kernels.CompositeKnockoutNonIsolated(i, b, s, r);
            } else {
                kernels.CompositeNonIsolated(line.backdrop->lineAlpha[x], b, s, r);
            }
            // Written back in place, so the next iteration blends over this result. Shape is read
            // from the line but not stored back.
            for (int32_t j = 0; j < 4; ++j) p[j] = static_cast<float>(r.process[j]);
            p[4] = static_cast<float>(r.spots[0]);
            line.line->lineAlpha[x] = static_cast<float>(r.alpha);
        }
        benchmark::DoNotOptimize(line.line->lineColour);
    }
    state.SetItemsProcessed(state.iterations() * kBenchSpanPixels);
}
// The rasteriser numbers its modes otherwise: Normal, Multiply, SoftLight,
// Difference and Luminosity are 0, 1, 9, 10 and 15 there.
BENCHMARK(BM_CompositeSpanKernelPeer)
    ->ArgNames({"mode", "knockout"})
    ->ArgsProduct({{GprBlendKernels::kNormal, GprBlendKernels::kMultiply, GprBlendKernels::kSoftLight,
                    GprBlendKernels::kDifference, GprBlendKernels::kLuminosity},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

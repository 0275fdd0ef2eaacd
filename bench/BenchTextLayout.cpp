// Editable texts of N glyphs on one line (words of five characters and a
// gap that becomes an empty space): made from their measurements, laid out
// fresh over where the glyphs stand, then reflowed after a spacing change
// (left) or after every spacing was cleared (justified), with the commands
// recorded. Reports the time per glyph and the peak memory of a child that
// does the same once; both must grow linearly with N.
// Run each size in a process of its own (--benchmark_filter=.../N/).
//
// Built only where the benchmarks are linked with the text layout.
#if __has_include("GtxEditText.h")

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchPdfSupport.h"
#include "GtxEditText.h"
#include "GtxEditTextLayout.h"
#include "GtxLayoutFactory.h"
#include "GtxTextInfoReport.h"

namespace {

void BenchTextLayoutRun(int64_t glyphs, int32_t alignment) {
    GtxTextInfoReport report;
    double x = 0.0;
    for (int64_t i = 0; i < glyphs; ++i) {
        std::unique_ptr<GtxTextInfo> info(new GtxTextInfo);
        info->start = GtxPoint(x, 100.0);
        info->end = GtxPoint(x + 6.0, 100.0);
        info->size = 12.0;
        info->mHeight = 8.6;
        info->ascent = 9.0;
        info->descent = -3.0;
        x += i % 6 == 5 ? 10.0 : 6.5;
        report.Add(std::move(info));
    }
    std::unique_ptr<GtxEditTextLayout> layoutTemplate(
        GtxLayoutFactory::Instance()->MakeTemplate(0, 0, 0, 0, 1000, 200, 100, 0, 0, 0, 0));
    GtxEditText text(report, layoutTemplate.get());
    text.SetLayout(GtxLayoutFactory::Instance()->Make(text, 0, alignment, 0.0), true);
    text.Layout().Layout(text, false);
    GtxReflowCommandMap commands;
    if (alignment == kGtxAlignJustified) {
        for (int32_t i = 1; i + 1 < text.GlyphCount(); ++i) text.GlyphAt(i)->SetSpacing(GtxVector());
        text.Layout().Reflow(text, &commands);
    } else {
        text.Layout().SetCharacterSpacing(text, 1.0, &commands);
    }
    benchmark::DoNotOptimize(commands.CommandCount());
}

void BM_TextLayoutLine(benchmark::State& state) {
    const int64_t glyphs = state.range(0);
    const int32_t alignment = static_cast<int32_t>(state.range(1));
    for (auto _ : state) BenchTextLayoutRun(glyphs, alignment);
    const long peakKb = ovbench::PeakKbOfChild([&] { BenchTextLayoutRun(glyphs, alignment); });
    state.counters["s_per_glyph"] = benchmark::Counter(static_cast<double>(glyphs),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
}

BENCHMARK(BM_TextLayoutLine)
    ->ArgNames({"glyphs", "alignment"})
    ->Args({10000, kGtxAlignLeft})
    ->Args({100000, kGtxAlignLeft})
    ->Args({10000, kGtxAlignJustified})
    ->Args({100000, kGtxAlignJustified})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

#endif

// Paragraphs of N words (three to eight characters, a gap after each word
// that becomes an empty space) on one baseline: made from their
// measurements with a paragraph layout of each alignment, broken into a
// frame 400 wide, then reflowed after the frame's right edge moved in by
// 60. The justified layout is made fresh over the line (no box templates)
// and tries several line ends per line. Reports the time per word and the
// peak memory of a child that does the same once; both must grow linearly
// with N. Run each size in a process of its own (--benchmark_filter=.../N/).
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

void BenchParagraphLayoutRun(int64_t words, int32_t alignment) {
    GtxTextInfoReport report;
    double x = 0.0;
    for (int64_t w = 0; w < words; ++w) {
        const int64_t length = 3 + w % 6;
        for (int64_t c = 0; c < length; ++c) {
            std::unique_ptr<GtxTextInfo> info(new GtxTextInfo);
            info->start = GtxPoint(x, 700.0);
            info->end = GtxPoint(x + 6.0, 700.0);
            info->size = 12.0;
            info->mHeight = 8.6;
            info->ascent = 9.0;
            info->descent = -3.0;
            x += c + 1 == length ? 10.0 : 6.5;
            report.Add(std::move(info));
        }
    }
    GtxLayoutFactory& factory = *GtxLayoutFactory::Instance();
    const bool justified = alignment == kGtxAlignJustified;
    std::unique_ptr<GtxEditTextLayout> layoutTemplate(
        justified ? factory.MakeTemplate(0, 0, 0, 0, 400, 712, 12, 0, 0, 0, 0)
                  : factory.MakeTemplate(1, alignment, 0, 0, 400, 712, 12, 0, 0, 13.2, 0));
    GtxEditText text(report, layoutTemplate.get());
    if (justified) {
        text.SetLayout(factory.Make(text, 1, alignment, 0.0), true);
        text.Layout().Layout(text, false);
        const double right = text.Layout().GetFrameQuad(0).corners[1].x;
        text.Layout().MoveFrameEdge(text, kGtxFrameRight, GtxVector(400.0 - right, 0.0));
    }
    GtxReflowCommandMap commands;
    text.Layout().Reflow(text, &commands);
    text.Layout().MoveFrameEdge(text, kGtxFrameRight, GtxVector(-60.0, 0.0));
    text.Layout().Reflow(text, &commands);
    benchmark::DoNotOptimize(commands.CommandCount());
}

void BM_TextLayoutParagraph(benchmark::State& state) {
    const int64_t words = state.range(0);
    const int32_t alignment = static_cast<int32_t>(state.range(1));
    for (auto _ : state) BenchParagraphLayoutRun(words, alignment);
    const long peakKb = ovbench::PeakKbOfChild([&] { BenchParagraphLayoutRun(words, alignment); });
    state.counters["s_per_word"] = benchmark::Counter(static_cast<double>(words),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
}

BENCHMARK(BM_TextLayoutParagraph)
    ->ArgNames({"words", "alignment"})
    ->ArgsProduct({{1000, 20000}, {kGtxAlignLeft, kGtxAlignCentred, kGtxAlignRight, kGtxAlignJustified}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

#endif

// Paragraphs of N characters (words of five letters) placed with the report
// text block into one tall box: split into characters, measured, broken into
// lines, moved, measured again and joined back into one text object per
// line. Reports the time per character and the peak memory of a child that
// places one paragraph; both should grow linearly with N.
// Run each size in a process of its own (--benchmark_filter=.../N/).
//
// Built only where the benchmarks are linked with the text layout.
#if __has_include("GtxTextBlock.h")

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchPdfSupport.h"
#include "GADict.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GAObjectLayer.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GName.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GtxTextBlock.h"
#include "GtxTextLayout.h"

namespace {

void BenchTextBlockStart() {
    static const bool started = [] {
        RegisterFileLayer();
        InitializeObjectLayer();
        return GOInitialize() && GtxTextLayout::Start();
    }();
    (void)started;
}

void BenchTextBlockRun(int64_t characters) {
    BenchTextBlockStart();
    GODocument document(true);
    document.InsertNewPage(0, GRectBase<double>(0, 0, 600, 800));
    const GADoc doc = document.GetGADoc();
    GADict dict(doc, kGAIndirect);
    dict.Put(GName("Type"), GAName(doc, GBuffer("Font"), kGADirect));
    dict.Put(GName("Subtype"), GAName(doc, GBuffer("Type1"), kGADirect));
    dict.Put(GName("BaseFont"), GAName(doc, GBuffer("Helvetica"), kGADirect));
    dict.Put(GName("Encoding"), GAName(doc, GBuffer("WinAnsiEncoding"), kGADirect));
    GSharedObject<GOFontResource> font(GOObjectFactory::GetInstance()->CreateFontResource(dict));
    const GOColorSpec black(GOObjectFactory::GetInstance()->GetDeviceRGBSpace(), new GORGBValue(0, 0, 0));
    std::string text;
    for (int64_t i = 0; i < characters; ++i) text += i % 6 == 5 ? ' ' : static_cast<char>('a' + i % 26);
    GtxTextBlock block(&document, 0, font.Get(), 10, black);
    double reached = 0;
    const bool fitted = block.PlaceInBox(GString(text.c_str()), GtxPlacementKind{1, 0},
                                         GtxTextBox{50, -1e7, 550, 780}, reached);
    benchmark::DoNotOptimize(fitted);
    benchmark::DoNotOptimize(reached);
}

void BM_TextBlockParagraph(benchmark::State& state) {
    const int64_t characters = state.range(0);
    for (auto _ : state) BenchTextBlockRun(characters);
    const long peakKb = ovbench::PeakKbOfChild([&] { BenchTextBlockRun(characters); });
    state.counters["s_per_character"] = benchmark::Counter(static_cast<double>(characters),
                                                           benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
    state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
}

BENCHMARK(BM_TextBlockParagraph)
    ->ArgNames({"characters"})
    ->Arg(1000)
    ->Arg(20000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

#endif

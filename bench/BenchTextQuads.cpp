// Bounding quadrilaterals of 100,000 glyphs (1,000 texts of 100 glyphs in a
// standard font), computed twice: the first pass walks every glyph, the
// second is answered from the texts' caches. Counters give the time of each
// pass per glyph.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GName.h"
#include "GOFontResource.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GOText.h"

namespace {

// Each iteration builds a fresh set of texts while the timer is paused, then asks every text for
// its quad in two consecutive loops, with a steady clock read between them to split the cost. All
// texts share one font resource made from a hand-filled Type1 dictionary. The document, dictionary
// and font pointer live in an inner block, which ends before GOTerminate runs.
void BM_TextQuadsTwice(benchmark::State& state) {
    constexpr int kTexts = 1000;
    constexpr int kGlyphs = 100;
    RegisterFileLayer();
    if (!GOInitialize()) {
        state.SkipWithError("the document model does not start");
        return;
    }
    {
        GADoc doc;
        doc.Open();
        GADict dict(doc, kGAIndirect);
        dict.Put(GName("Type"), GAName(doc, GBuffer("Font"), kGADirect));
        dict.Put(GName("Subtype"), GAName(doc, GBuffer("Type1"), kGADirect));
        dict.Put(GName("BaseFont"), GAName(doc, GBuffer("Helvetica"), kGADirect));
        dict.Put(GName("Encoding"), GAName(doc, GBuffer("WinAnsiEncoding"), kGADirect));
        GOFontResource* font = GOObjectFactory::GetInstance()->CreateFontResource(dict);
        std::string line;
        // The letters wrap after Z, so index 26 is A again and the last, index 99, is V.
        for (int i = 0; i < kGlyphs; ++i) line += static_cast<char>('A' + i % 26);
        double first = 0, second = 0;
        for (auto _ : state) {
            state.PauseTiming();
            // The texts must be new in each iteration: with texts kept from the previous one, the
            // first pass would find their caches already filled.
            std::vector<std::unique_ptr<GOText>> texts;
            for (int i = 0; i < kTexts; ++i) {
                texts.emplace_back(new GOText(GBuffer(line.c_str()), font));
                texts.back()->SetFontSize(10);
                texts.back()->SetTextMatrix(GMatrixBase<double>(1, 0, 0, 1, 0, i * 12.0));
            }
            state.ResumeTiming();
            GOTextBase::Point quad[4];
            double sum = 0;
            auto t0 = std::chrono::steady_clock::now();
            for (auto& text : texts) {
                text->ComputeBoundingQuad(quad);
                // Adding up one coordinate gives each result a use, so the compiler cannot drop
                // the calls.
                sum += quad[2].x;
            }
            auto t1 = std::chrono::steady_clock::now();
            for (auto& text : texts) {
                text->ComputeBoundingQuad(quad);
                sum += quad[2].x;
            }
            auto t2 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(sum);
            first += std::chrono::duration<double>(t1 - t0).count();
            second += std::chrono::duration<double>(t2 - t1).count();
            state.PauseTiming();
            // Clearing here keeps the destructors out of the timed part; left to the end of the
            // scope, they would run after ResumeTiming.
            texts.clear();
            state.ResumeTiming();
        }
        // With one iteration there are 100,000 glyphs, so a first pass of 0.002 s gives 20 ns per
        // glyph.
        const double glyphs = static_cast<double>(state.iterations()) * kTexts * kGlyphs;
        state.counters["first_ns_per_glyph"] = first / glyphs * 1e9;
        state.counters["second_ns_per_glyph"] = second / glyphs * 1e9;
        doc.Close();
    }
    GOTerminate();
}
BENCHMARK(BM_TextQuadsTwice)->Unit(benchmark::kMillisecond);

}  // namespace

// Texts of the document model laid out and outlined from their font: runs
// of 10^3 to 10^5 glyphs of a corpus file's TrueType font, timed per glyph
// beside mutool extracting the structured text (glyph positions) of the
// same file's page.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "BenchPdfSupport.h"
#include "ContentClasses.h"
#include "FontManager.h"
#include "GOContent.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOText.h"
#include "GOTextIterator.h"
#include "PdfBindings.h"

namespace {

constexpr char kBenchTextLayoutFile[] = "bug1883609.pdf";

// Seconds per glyph of `mutool draw -F stext` on the file's first page.
double BenchMutoolSecondsPerGlyph(const std::string& file, const std::string& scratch) {
    // The runs overwrite the same output file, so the glyphs counted below are those of one run
    // and match the mean time of one run.
    const std::string out = scratch + "/page.stext";
    const auto start = std::chrono::steady_clock::now();
    const int runs = 5;
    // A failed run gives 0, as does an output without glyphs, so a peer figure of 0 means that
    // there is nothing to compare with.
    for (int i = 0; i < runs; ++i)
        if (!ovbench::Run({"mutool", "draw", "-q", "-F", "stext", "-o", out, file, "1"})) return 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t glyphs = 0;
    // The space in "<char " ties the search to the opening tag of the element written once per
    // glyph. Searching on from at + 1 keeps a tag from being found twice.
    for (size_t at = text.find("<char "); at != std::string::npos; at = text.find("<char ", at + 1)) ++glyphs;
    return glyphs ? seconds / static_cast<double>(glyphs) : 0;
}

void BM_TextLayout(benchmark::State& state) {
    // The first argument is the number of glyphs; the second adds the outlines to the layout when
    // it is 1.
    const bool outlines = state.range(1) != 0;
    ovbench::StartedLayers layers;
    if (!layers.Started() || !GOInitialize()) {
        state.SkipWithError("the engine layers did not start");
        return;
    }
    const std::string file = ovbench::CorpusFolder() + "/" + kBenchTextLayoutFile;
    ovbench::ScratchFolder scratch("ovbench-textlayout");
    // Measured before the document is opened and outside the timed loop. It includes the start of
    // mutool and the opening of the file.
    const double peer = BenchMutoolSecondsPerGlyph(file, scratch.Path());
    {
        // The font manager, document and text live in this inner scope, so they are destroyed
        // before GOTerminate below. The manager is declared first and therefore goes last, after
        // the text that uses its font.
        KvelFont::FontManager fonts;
        KvelDoc::OpenOptions options;
        options.flags = KvelDoc::Document::kReadOnly;
        KvelDoc::Document document{KvelSys::FileSpec(file), options};
        KvelDoc::Page& page = **document.PagesBegin();
        page.EnsureLoaded();
        GOContent* content = page.GetPdfPage()->GetPage()->GetContent();
        // Takes the first text object among the page's own content objects; the loop stops as soon
        // as one is found and does not look inside nested content.
        GOText* engine = nullptr;
        for (int32_t i = 0; i < content->GetCount() && engine == nullptr; ++i)
            engine = dynamic_cast<GOText*>(content->GetAt(i));
        if (engine == nullptr) {
            state.SkipWithError("no text on the page");
            return;
        }
        KvelDoc::Text::Glyphs codes;
        GOTextIterator walk(*engine);
        while (walk.Next()) {
            // Codes are kept as raw bytes, so they keep their meaning under the font they are
            // shown in, which is handed to the new text below.
            GBuffer bytes;
            walk.GetCodeBytes(bytes);
            codes.emplace_back(KvelFont::CharacterCode::OfBytes(bytes.Data(), bytes.Length()));
        }
        KvelDoc::Text::Glyphs glyphs;
        // Repeats the page's codes in turn until the wanted length is reached: with 12 codes,
        // glyph 13 is code 1 again. Long runs thus use no more distinct glyphs than the page's
        // text has.
        for (int64_t i = 0; i < state.range(0); ++i) glyphs.push_back(codes[static_cast<size_t>(i) % codes.size()]);
        KvelDoc::Text text(glyphs, fonts.GetFontForResource(engine->GetFont()), 10);
        for (auto _ : state) {
            // Without the reset, passes after the first could reuse the finished layout instead of
            // timing a new one.
            text.ResetLayout();
            benchmark::DoNotOptimize(text.GetGlyphTransformations().data());
            if (outlines) text.PrepareOutlines(1, 1.0);
        }
    }
    GOTerminate();
    state.counters["glyphs"] = static_cast<double>(state.range(0));
    state.counters["mutool_stext_us_per_glyph"] = peer * 1e6;
    // Items are glyphs, so the reported rate is glyphs per second, while the peer's counter is in
    // microseconds per glyph.
    state.SetItemsProcessed(state.range(0) * state.iterations());
}
BENCHMARK(BM_TextLayout)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

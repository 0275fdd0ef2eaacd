// Text of the corpus set in the corpus's own fonts: for each page, the text
// that pdftotext extracts from it is split into runs of codes with the
// first font of the page (with fallback to fonts of the same name), timed
// per character, and every code of the runs is outlined by its run's font,
// timed per glyph; beside pdftotext extracting the same pages.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "BenchPdfText.h"
#include "Compound.h"
#include "FontManager.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GOContextScope.h"
#include "GPathName.h"
#include "GAObject.h"
#include "GException.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOFontResource.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GSharedObject.h"
#include "Uni16Conversions.h"

namespace {

// Limits a pass to the first 40 corpus files; with fewer, all of them are used.
constexpr size_t kBenchFontRunsFiles = 40;

struct BenchPageText {
    std::string file;
    int32_t index;
    KvelSys::Core::uni16string text;
};

// The first font resource of the page's resources; none without one.
GOFontResource* BenchFirstFont(GOPage& page) {
    GADict resources, fonts;
    if (!gofont::GetDictOf(page.GetDict(), "Resources", resources) || !gofont::GetDictOf(resources, "Font", fonts))
        return nullptr;
    GADictIterator entries(fonts);
    GAObject value;
    while (entries.NextValue(value))
        if (value.GetType() == kGADict) return GOObjectFactory::GetInstance()->CreateFontResource(GADict(value));
    return nullptr;
}

// Two clocks run over each page: one around splitting its text into runs, which becomes the
// benchmark's time, and one around outlining the codes of those runs, which appears only as a
// counter.
void BM_FontRunsOfCorpusText(benchmark::State& state) {
    // Corpus files open through the engine's file layer.
    ovbench::StartedLayers layers;
    KvelObj::Initialize();
    if (!layers.Started() || !GOInitialize()) {
        state.SkipWithError("the engine layers did not start");
        return;
    }
    std::vector<std::string> files = ovbench::CorpusFiles();
    if (files.size() > kBenchFontRunsFiles) files.resize(kBenchFontRunsFiles);
    ovbench::ScratchFolder scratch("ovbench-fontruns");
    double peerSeconds = 0;
    size_t characters = 0;
    size_t pages = 0;
    size_t glyphs = 0;
    double outlineSeconds = 0;
    double runSeconds = 0;
    for (auto _ : state) {
        // Everything is reset per pass, so the figures reported after the loop belong to the last
        // pass.
        characters = 0;
        pages = 0;
        glyphs = 0;
        peerSeconds = 0;
        outlineSeconds = 0;
        double ourSeconds = 0;
        for (const std::string& file : files) {
            const std::string out = scratch.Path() + "/text.txt";
            std::vector<KvelSys::Core::uni16string> texts;
            size_t peerUnits = 0;
            if (!ovbench::PdftotextPages(file, out, texts, peerSeconds, peerUnits)) continue;
            try {
                GODocument document{GPathName(file.c_str())};
                // The scope and the manager are declared after the document and are therefore
                // destroyed before it.
                GOContextScope documentScope(&document);
                KvelFont::FontManager manager;
                for (int32_t index = 0; index < static_cast<int32_t>(texts.size()); ++index) {
                    GSharedObject<GOPage> page = document.GetPage(index);
                    if (!page) break;
                    GOFontResource* resource = BenchFirstFont(*page);
                    // Pages without a usable font or without text are skipped before any counting,
                    // so they add to neither pages nor characters.
                    if (!resource || texts[index].empty()) continue;
                    KvelFont::FontRef font = manager.GetFontForResource(resource);
                    std::vector<KvelFont::FontRun> runs;
                    // Font lookup is already done here, so this interval holds the split alone.
                    const auto start = std::chrono::steady_clock::now();
                    manager.SplitIntoRuns(font, texts[index], runs, false);
                    ourSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    benchmark::DoNotOptimize(runs.data());
                    const auto outlineStart = std::chrono::steady_clock::now();
                    // Codes have meaning only in the font of their own run, and fallback can give
                    // runs of one page different fonts, so each run is outlined with run.font and
                    // not with the page's first font.
                    for (const KvelFont::FontRun& run : runs)
                        for (const KvelFont::CharacterCode& code : run.codes) {
                            // A string thrown for one glyph is caught right here, since the
                            // GException handler below would not match it and it would end the
                            // whole benchmark.
                            try {
                                benchmark::DoNotOptimize(run.font->GetGlyphOutline(code));
                            } catch (const KvelSys::Core::uni16string&) {
                            }
                            // Counts attempts: a code whose outline threw is included, as its time
                            // is too.
                            ++glyphs;
                        }
                    outlineSeconds +=
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - outlineStart).count();
                    characters += texts[index].size();
                    ++pages;
                }
            } catch (const GException&) {
                // The rest of this file is given up, but what its earlier pages added stays in the
                // totals.
                continue;
            }
        }
        runSeconds = ourSeconds;
        state.SetIterationTime(ourSeconds);
    }
    // One shared factor puts the runs and pdftotext on the same character count: 0.3 s over
    // 150,000 characters is 2 microseconds each. It is 0 when nothing was split.
    const double per = characters ? 1.0 / static_cast<double>(characters) : 0;
    GOTerminate();
    state.counters["chars"] = static_cast<double>(characters);
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["pdftotext_us_per_char"] = peerSeconds * 1e6 * per;
    state.counters["glyphs"] = static_cast<double>(glyphs);
    // Glyphs need their own zero check, because a page can have characters and still yield no
    // codes.
    state.counters["outline_us_per_glyph"] = glyphs ? outlineSeconds * 1e6 / static_cast<double>(glyphs) : 0;
    state.counters["runs_us_per_char"] = runSeconds * 1e6 * per;
    state.SetItemsProcessed(static_cast<int64_t>(characters) * state.iterations());
}
// The iteration time is set by hand, so pdftotext, document opening and outlining do not enter the
// reported time.
BENCHMARK(BM_FontRunsOfCorpusText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

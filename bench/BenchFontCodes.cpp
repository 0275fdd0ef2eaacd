// The codes of fonts: a 2000 x 2000 image mask traced into outlines, and
// the text of corpus pages converted to the codes of each font of the page
// and back, timed per character beside pdftotext extracting the same files.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "BenchPdfText.h"
#include "BitmapVectorizer.h"
#include "Compound.h"
#include "Font.h"
#include "FontManager.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GAObject.h"
#include "GBuffer.h"
#include "GException.h"
#include "GMemoryInStream.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "Uni16Conversions.h"

namespace {

// Files after the first 40 that CorpusFiles returns are dropped, which bounds the length of a
// pass; a smaller corpus is used whole.
constexpr size_t kBenchFontCodesFiles = 40;

// 2000 is a multiple of both 50 and 8, so the mask holds 40 x 40 whole grid cells and each row
// packs into exactly 250 bytes for the peer's input.
constexpr int32_t kTraceMaskSize = 2000;

// Discs of zero pixels on a grid, with holes: many contours that open,
// merge and close.
std::vector<uint8_t> TraceMaskPixels() {
    const int32_t size = kTraceMaskSize;
    std::vector<uint8_t> mask(static_cast<size_t>(size) * size, 1);
    for (int32_t r = 0; r < size; ++r)
        for (int32_t c = 0; c < size; ++c) {
            // Offsets from the centre of the pixel's 50 x 50 cell, running from -25 to 24; column
            // 60, for example, gives 60 % 50 - 25 = -15.
            const int32_t dx = c % 50 - 25, dy = r % 50 - 25;
            const int32_t d = dx * dx + dy * dy;
            // Squared distances spare a root: a pixel is cleared when it lies more than 6 and less
            // than 20 from the centre, which leaves a ring around a hole. Along a centre row the
            // ring covers columns 6 to 44 and the next one starts at 56, so neighbouring rings
            // never touch.
            if (d < 400 && d > 36) mask[static_cast<size_t>(r) * size + c] = 0;
        }
    return mask;
}

void BM_TraceMask2000(benchmark::State& state) {
    const int32_t size = kTraceMaskSize;
    const std::vector<uint8_t> mask = TraceMaskPixels();
    const GBuffer data(mask.data(), static_cast<int32_t>(mask.size()));
    size_t outlines = 0;
    for (auto _ : state) {
        // Reading uses a stream up, so each iteration needs a new one that starts at the first row
        // again.
        GMemoryInStream rows(data);
        std::unique_ptr<KvelObj::Compound> traced(KvelFont::TraceMaskRows(rows, size, size));
        outlines = 0;
        // A null result leaves the count at 0. The count is taken inside the timed loop, as is the
        // release of the outlines when traced goes out of scope.
        if (traced)
            for (auto it = traced->begin(); it != traced->end(); ++it) ++outlines;
        benchmark::DoNotOptimize(traced.get());
    }
    state.counters["outlines"] = static_cast<double>(outlines);
    state.counters["pixels"] = static_cast<double>(mask.size());
}
BENCHMARK(BM_TraceMask2000)->Unit(benchmark::kMillisecond);

// The same mask traced by potrace (black for the zero pixels, as a PBM),
// polygons only (-a 0, no curve fitting), start-up included.
void BM_TraceMask2000Peer(benchmark::State& state) {
    const int32_t size = kTraceMaskSize;
    const std::vector<uint8_t> mask = TraceMaskPixels();
    ovbench::ScratchFolder folder("ovbench-trace");
    const std::string input = folder.Path() + "/mask.pbm", output = folder.Path() + "/mask.svg";
    {
        // The enclosing block closes the stream, and so flushes the file, before potrace opens it.
        std::ofstream out(input, std::ios::binary);
        // P4 is the binary PBM form: one bit per pixel, 1 for black, each row padded to a whole
        // byte.
        out << "P4\n" << size << ' ' << size << '\n';
        std::vector<uint8_t> row(static_cast<size_t>((size + 7) / 8));
        for (int32_t r = 0; r < size; ++r) {
            // The row buffer is reused and the loop below only sets bits, so bits of the row
            // before would remain without this.
            std::fill(row.begin(), row.end(), 0);
            // The leftmost pixel goes into the highest bit: column 10 sets 0x80 >> 2 = 0x20 in
            // byte 1.
            for (int32_t c = 0; c < size; ++c)
                if (mask[static_cast<size_t>(r) * size + c] == 0) row[static_cast<size_t>(c / 8)] |= 0x80 >> (c % 8);
            out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
        }
    }
    long peakKb = 0;
    for (auto _ : state)
        if (!ovbench::Run({"potrace", "-b", "svg", "-a", "0", "-t", "0", "-o", output, input}, &peakKb))
            state.SkipWithError("potrace did not run");
    state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_TraceMask2000Peer)->Unit(benchmark::kMillisecond);

// Every font of the page's resources.
std::vector<GOFontResource*> BenchPageFonts(GOPage& page) {
    std::vector<GOFontResource*> out;
    GADict resources, fonts;
    if (!gofont::GetDictOf(page.GetDict(), "Resources", resources) || !gofont::GetDictOf(resources, "Font", fonts))
        return out;
    // Entries that are not dictionaries, and those for which the factory returns null, are left
    // out, so callers can use each pointer without a check.
    GADictIterator entries(fonts);
    GAObject value;
    while (entries.NextValue(value))
        if (value.GetType() == kGADict)
            if (GOFontResource* r = GOObjectFactory::GetInstance()->CreateFontResource(GADict(value))) out.push_back(r);
    return out;
}

// For each file, pdftotext supplies the text page by page; each page's text is then converted with
// every font of that page. Only the conversions count as the benchmark's time, while opening
// documents, finding fonts and running pdftotext stay outside it.
void BM_FontCodesOfCorpusText(benchmark::State& state) {
    ovbench::StartedLayers layers;
    if (!layers.Started() || !GOInitialize()) {
        state.SkipWithError("the engine layers did not start");
        return;
    }
    std::vector<std::string> files = ovbench::CorpusFiles();
    if (files.size() > kBenchFontCodesFiles) files.resize(kBenchFontCodesFiles);
    ovbench::ScratchFolder scratch("ovbench-fontcodes");
    double peerSeconds = 0, totalSeconds = 0;
    size_t characters = 0, peerCharacters = 0, roundTrips = 0;
    for (auto _ : state) {
        // Totals start again with each pass, so the counters describe the last pass and not a sum
        // over passes.
        characters = peerCharacters = roundTrips = 0;
        peerSeconds = 0;
        double ourSeconds = 0;
        for (const std::string& file : files) {
            const std::string out = scratch.Path() + "/text.txt";
            std::vector<KvelSys::Core::uni16string> texts;
            if (!ovbench::PdftotextPages(file, out, texts, peerSeconds, peerCharacters)) continue;
            try {
                // Destruction runs in reverse order: the font manager goes first, then the context
                // scope, and the document they depend on last.
                GODocument document{GPathName(file.c_str())};
                GOContextScope documentScope(&document);
                KvelFont::FontManager manager;
                for (int32_t index = 0; index < static_cast<int32_t>(texts.size()); ++index) {
                    GSharedObject<GOPage> page = document.GetPage(index);
                    // The texts are matched to pages by index, so the file is finished once the
                    // document has no page for an index.
                    if (!page) break;
                    if (texts[index].empty()) continue;
                    for (GOFontResource* resource : BenchPageFonts(*page)) {
                        KvelFont::FontRef font = manager.GetFontForResource(resource);
                        std::vector<KvelFont::CharacterCode> codes;
                        KvelSys::Core::uni16string back;
                        // The clock starts after the font has been looked up, so that cost is not
                        // charged to the characters.
                        const auto start = std::chrono::steady_clock::now();
                        // Character by character, as the editor's text
                        // modules ask while text is typed.
                        for (char16_t unit : texts[index]) {
                            codes.clear();
                            // Each UTF-16 unit is asked for alone, so the halves of a surrogate
                            // pair count as two requests. A round trip means that both calls
                            // reported success; the text in back is not compared with the unit.
                            if (font->UnicodeToCodes(KvelSys::Core::uni16string(1, unit), codes) &&
                                font->CodesToUnicode(codes, back))
                                ++roundTrips;
                        }
                        ourSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                        // A page counts once per font: 500 units on a page with 3 fonts add 1500.
                        characters += texts[index].size();
                        benchmark::DoNotOptimize(back.data());
                    }
                }
            } catch (const GException&) {
                // An exception ends this file only; pages finished before it keep their time and
                // counts.
                continue;
            }
        }
        state.SetIterationTime(ourSeconds);
        totalSeconds = ourSeconds;
    }
    // The documents and font managers were local to the try block, so none is left when the engine
    // stops.
    GOTerminate();
    state.counters["chars"] = static_cast<double>(characters);
    state.counters["round_trips"] = static_cast<double>(roundTrips);
    // Seconds become microseconds per character: 0.5 s over 250,000 characters gives 2. Without
    // characters the result is 0 instead of a division by zero.
    state.counters["us_per_char"] = characters ? totalSeconds * 1e6 / static_cast<double>(characters) : 0;
    // The peer has its own divisor, because it extracts a text once while the count above repeats
    // it for each font.
    state.counters["pdftotext_us_per_char"] = peerCharacters ? peerSeconds * 1e6 / static_cast<double>(peerCharacters) : 0;
    state.SetItemsProcessed(static_cast<int64_t>(characters) * state.iterations());
}
// Manual time makes the benchmark report the value given to SetIterationTime instead of the whole
// loop, which also includes the pdftotext runs.
BENCHMARK(BM_FontCodesOfCorpusText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The content writer over the 20 largest corpus pages (by the size of
// their decoded content streams) among the pages read completely: each
// iteration writes all 20 contents. Counters give the bytes written per
// second and the ExtGState resources the writing made per iteration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAStream.h"
#include "GException.h"
#include "GOContent.h"
#include "GOContentGenerator.h"
#include "GOContentParser.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOResourceManager.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

struct BenchGenPage {
    // Decoded bytes summed over the page's content streams, used only as the sort key.
    int64_t size = 0;
    std::string file;
    // Zero-based, as GetPage takes it.
    int32_t index = 0;
};

// The largest pages of the corpus that the writer may write.
std::vector<BenchGenPage> BenchGenLargestPages(size_t count) {
    std::vector<BenchGenPage> pages;
    for (const std::string& file : ovbench::CorpusFiles()) {
        try {
            // The document lives for one pass of the loop, so a candidate keeps just the path and
            // the index, and the benchmark opens the chosen files again.
            GODocument document{GPathName(GString(file.c_str(), GUTF8Encoding::Instance()))};
            const int32_t total = document.GetPageCount();
            for (int32_t index = 0; index < total; ++index) {
                GSharedObject<GOPage> page = document.GetPage(index);
                GTable<GAStream> streams;
                page->CollectContentStreams(streams);
                int64_t size = 0;
                for (int32_t i = 0; i < streams.Count(); ++i) {
                    GBuffer data;
                    streams[i].GetData(data);
                    size += data.Length();
                }
                GOContent* content = page->GetContent();
                // A page with no content, with content that did not load, or with an element the
                // parser skipped is left out: its output would lack part of the page, and its byte
                // count would not match its size.
                if (!content || !content->IsLoaded() ||
                    content->HasProblemCode(GOContentParser::kProblemElementSkipped))
                    continue;
                pages.push_back(BenchGenPage{size, file, index});
            }
        } catch (const GException&) {
            // An exception gives up the rest of this file, but the pages pushed before it stay
            // candidates.
            continue;
        }
    }
    // Largest first, so that cutting the list to count keeps the big pages. Pages of equal size
    // may come in any order.
    std::sort(pages.begin(), pages.end(), [](const BenchGenPage& a, const BenchGenPage& b) { return a.size > b.size; });
    if (pages.size() > count) pages.resize(count);
    return pages;
}

void BM_ContentGeneratorLargestCorpusPages(benchmark::State& state) {
    RegisterFileLayer();
    if (!GOInitialize()) {
        state.SkipWithError("the document model does not start");
        return;
    }
    {
        const std::vector<BenchGenPage> chosen = BenchGenLargestPages(20);
        if (chosen.empty()) {
            state.SkipWithError("no corpus");
        } else {
            // Declared before the pages, so that the pages are also destroyed first if an
            // exception leaves this block.
            std::vector<std::unique_ptr<GODocument>> documents;
            std::vector<GSharedObject<GOPage>> pages;
            for (const BenchGenPage& p : chosen) {
                documents.emplace_back(new GODocument(GPathName(GString(p.file.c_str(), GUTF8Encoding::Instance()))));
                pages.push_back(documents.back()->GetPage(p.index));
                // Asks for the content once before the timed loop, so that the work of a first
                // call is not counted as writing time.
                pages.back()->GetContent();
            }
            int64_t bytes = 0;
            int64_t extGStates = 0;
            for (auto _ : state) {
                for (const GSharedObject<GOPage>& page : pages) {
                    // Buffer and generator are new for each page, so Length and GetExtGStateCount
                    // cover that page alone and can simply be added up. The length is read after
                    // Commit.
                    GBuffer out;
                    GOContentGenerator generator(out, *page->GetResourceManager());
                    page->GetContent()->Accept(generator);
                    generator.Commit();
                    bytes += out.Length();
                    extGStates += generator.GetExtGStateCount();
                }
            }
            state.counters["bytes_per_s"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kIsRate);
            // An average: 30 states over 10 iterations give 3. The lower bound of 1 prevents a
            // division by zero.
            state.counters["extgstates_per_iteration"] =
                static_cast<double>(extGStates) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
            state.counters["pages"] = static_cast<double>(pages.size());
            // Pages go before the documents they came from, and both before GOTerminate below.
            pages.clear();
            documents.clear();
        }
    }
    GOTerminate();
}
BENCHMARK(BM_ContentGeneratorLargestCorpusPages)->Unit(benchmark::kMillisecond);

}  // namespace

// The content-stream lexer over the content of the corpus's largest pages:
// the decoded bytes of each page are held in a stream of a new document.
// Reports MB/s and tokens per second, and the engine allocator's releases
// per 64 KB block read: tokens allocate nothing (the unit tests check that
// within a block), so what counts there is the document's temporary store
// handing out the next block. A second run reads the same bytes through the
// lexer's byte reader alone: the difference is the cost of tokenising.
//
// Built only where the benchmarks are linked with the document model.
#if __has_include("GOSimpleContentLexer.h")

#include <benchmark/benchmark.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GAllocator.h"
#include "GName.h"
#include "GOSimpleContentLexer.h"
#include "GPathName.h"

namespace {

constexpr size_t kLargestPages = 8;

void BenchLexerPages(const GADict& node, std::set<const void*>& seen, std::vector<GADict>& out, int depth) {
    if (depth > 64 || !seen.insert(node.GetObjectImp()).second) return;
    GAObject kids;
    node.Get(kids, GName("Kids"));
    if (!kids.IsValid() || kids.GetType() != kGAArray) {
        out.push_back(node);
        return;
    }
    const GAArray array(kids);
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GAObject kid;
        array.Get(kid, i);
        if (kid.IsValid() && kid.GetType() == kGADict) BenchLexerPages(GADict(kid), seen, out, depth + 1);
    }
}

// The decoded content of a page, its streams joined by a space.
std::string BenchLexerContent(const GADict& page) {
    GAObject contents;
    page.Get(contents, GName("Contents"));
    std::vector<GAStream> streams;
    if (contents.IsValid() && contents.GetType() == kGAStream) streams.push_back(GAStream(contents));
    if (contents.IsValid() && contents.GetType() == kGAArray) {
        const GAArray array(contents);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GAObject item;
            array.Get(item, i);
            if (item.IsValid() && item.GetType() == kGAStream) streams.push_back(GAStream(item));
        }
    }
    std::string out;
    for (const GAStream& stream : streams) {
        GBuffer data;
        try {
            stream.GetData(data);
        } catch (const GException&) {
            continue;
        }
        if (!out.empty()) out += ' ';
        out.append(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(data.Length()));
    }
    return out;
}

// The layers, a document holding the largest pages' content, and the
// streams of each page.
struct BenchLexerCorpus {
    ovbench::StartedLayers layers;
    GADoc doc;
    std::vector<GTable<GAStream>> pages;
    std::vector<std::string> names;
    int64_t bytes = 0;

    ~BenchLexerCorpus() {
        pages.clear();
        if (doc.IsValid()) doc.Close();
    }

    BenchLexerCorpus() {
        if (!layers.Started()) return;
        struct Page {
            std::string name;
            std::string content;
        };
        std::vector<Page> all;
        for (const std::string& path : ovbench::CorpusFiles()) {
            try {
                GADoc file(GPathName(path.c_str()), GBuffer(), 0);
                GADict catalog;
                file.GetCatalog(catalog);
                GAObject root;
                catalog.Get(root, GName("Pages"));
                std::vector<GADict> found;
                std::set<const void*> seen;
                if (root.IsValid() && root.GetType() == kGADict) BenchLexerPages(GADict(root), seen, found, 0);
                for (size_t i = 0; i < found.size(); ++i) {
                    Page page{path.substr(path.find_last_of('/') + 1) + " page " + std::to_string(i + 1),
                              BenchLexerContent(found[i])};
                    all.push_back(std::move(page));
                    // Keep only the largest so far, so that memory stays small.
                    std::sort(all.begin(), all.end(),
                              [](const Page& a, const Page& b) { return a.content.size() > b.content.size(); });
                    if (all.size() > kLargestPages) all.resize(kLargestPages);
                }
                file.Close();
            } catch (const GException&) {
            }
        }
        doc.Open();
        const GTable<GAFilter> none;
        for (const Page& page : all) {
            GTable<GAStream> streams;
            streams.Append(GAStream(doc, GADict(doc, kGADirect),
                                    GBuffer(page.content.data(), static_cast<int32_t>(page.content.size())), none, 0));
            pages.push_back(streams);
            names.push_back(page.name + " (" + std::to_string(page.content.size() / 1024) + " KB)");
            bytes += static_cast<int64_t>(page.content.size());
        }
    }
};

BenchLexerCorpus& Corpus() {
    static BenchLexerCorpus corpus;
    return corpus;
}

void BM_ContentLexerLargestPages(benchmark::State& state) {
    BenchLexerCorpus& corpus = Corpus();
    if (corpus.pages.empty()) {
        state.SkipWithError("no corpus, or the layers did not start");
        return;
    }
    int64_t tokens = 0;
    int64_t releases = 0;
    for (auto _ : state) {
        for (const GTable<GAStream>& streams : corpus.pages) {
            GOSimpleContentLexer lexer(streams);
            const int32_t before = GAllocator::Instance()->ReleaseCounter();
            int64_t count = 0;
            while (lexer.NextToken() != kGOTokEnd) ++count;
            releases += GAllocator::Instance()->ReleaseCounter() - before;
            tokens += count;
        }
    }
    state.SetBytesProcessed(state.iterations() * corpus.bytes);
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations() * corpus.bytes) / 1e6,
                                                benchmark::Counter::kIsRate);
    state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
    const double blocks = static_cast<double>(state.iterations() * corpus.bytes) / GOContentLexer::kBlockSize;
    state.counters["releases/block"] = blocks > 0 ? static_cast<double>(releases) / blocks : 0;
    std::string label;
    for (const std::string& name : corpus.names) label += (label.empty() ? "" : ", ") + name;
    state.SetLabel(label);
}

void BM_ContentLexerBytesOnly(benchmark::State& state) {
    BenchLexerCorpus& corpus = Corpus();
    if (corpus.pages.empty()) {
        state.SkipWithError("no corpus, or the layers did not start");
        return;
    }
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const GTable<GAStream>& streams : corpus.pages) {
            GOSimpleContentLexer lexer(streams);
            for (;;) {
                const uint8_t c = lexer.NextByte();
                if (c == 0 && lexer.IsAtEnd()) break;
                sum += c;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * corpus.bytes);
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations() * corpus.bytes) / 1e6,
                                                benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ContentLexerLargestPages)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ContentLexerBytesOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

#endif

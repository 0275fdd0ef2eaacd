// The content parser over a stream of 1,000,000 path operators (moves,
// lines and curves, painted every 1,000), into a content tree. Counters give
// the operators per second and the peak resident memory of the process
// after the parse.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GOContentParser.h"
#include "GOInitialize.h"
#include "GOPageContent.h"
#include "GOResourceManager.h"

namespace {

class BenchParserPage : public GOPageContent {
public:
    BenchParserPage() : GOPageContent(nullptr) {}
    BenchParserPage(const BenchParserPage& other, GOCloneStrategy& strategy) : GOPageContent(other, strategy) {}
    GOObject* Clone(GOCloneStrategy& strategy) const override { return new BenchParserPage(*this, strategy); }
};

std::string BenchPathOperators(int count) {
    std::string out;
    out.reserve(static_cast<size_t>(count) * 24);
    char line[96];
    for (int i = 0; i < count; ++i) {
        const double x = (i % 1000) * 0.5, y = (i / 1000) * 0.75;
        switch (i % 4) {
        case 0:
            std::snprintf(line, sizeof(line), "%.2f %.2f m\n", x, y);
            break;
        case 1:
        case 2:
            std::snprintf(line, sizeof(line), "%.2f %.2f l\n", x + 1, y + 1);
            break;
        default:
            std::snprintf(line, sizeof(line), "%.2f %.2f %.2f %.2f %.2f %.2f c\n", x, y, x + 1, y, x + 1, y + 1);
        }
        out += line;
        if (i % 1000 == 999) out += "S\n";
    }
    return out;
}

void BM_ContentParserPathOperators(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RegisterFileLayer();
    if (!GOInitialize()) {
        state.SkipWithError("the document model does not start");
        return;
    }
    {
        GADoc doc;
        doc.Open();
        const std::string data = BenchPathOperators(count);
        const GTable<GAFilter> none;
        GTable<GAStream> streams;
        streams.Append(GAStream(doc, GADict(doc, kGADirect), GBuffer(data.data(), static_cast<int32_t>(data.size())),
                                none, 0));
        GADict resources(doc, kGADirect);
        for (auto _ : state) {
            GOResourceManager manager(resources);
            BenchParserPage content;
            GOContentParser parser;
            parser.Parse(streams, &manager, content);
            benchmark::DoNotOptimize(content.GetCount());
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["operators_per_s"] =
            benchmark::Counter(static_cast<double>(count) * state.iterations(), benchmark::Counter::kIsRate);
        state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        doc.Close();
    }
    GOTerminate();
}
BENCHMARK(BM_ContentParserPathOperators)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

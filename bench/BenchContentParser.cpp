// The content parser over a stream of 1,000,000 path operators (moves,
// lines and curves, painted every 1,000), into a content tree and in one
// pass (each path handed to a visitor and dropped). Counters give the
// operators per second and the peak resident memory while the benchmark ran
// (the peak is reset before it where the system allows).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <fstream>
#include <string>

#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GOContentParser.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOProcessOnceContent.h"
#include "GOProcessingStrategy.h"
#include "GODefaultExHandler.h"
#include "GOVDefault.h"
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

// A visitor that asks for nothing below the objects it is handed.
class BenchParserVisitor : public GOVDefault {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

private:
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

// The peak resident memory, in MiB, since it was last reset.
double BenchParserPeakMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    double kib = 0;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BenchParserResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// range(0): operators; range(1): 0 into a tree, 1 in one pass.
void BM_ContentParserPathOperators(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool onePass = state.range(1) != 0;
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
        BenchParserResetPeak();
        for (auto _ : state) {
            GOResourceManager manager(resources);
            GOContentParser parser;
            if (onePass) {
                GOPage owner;
                BenchParserVisitor visitor;
                GOProcessOnceContent content(&owner, visitor);
                parser.Parse(streams, &manager, content);
                benchmark::DoNotOptimize(content.GetCount());
            } else {
                BenchParserPage content;
                parser.Parse(streams, &manager, content);
                benchmark::DoNotOptimize(content.GetCount());
            }
        }
        state.counters["operators_per_s"] =
            benchmark::Counter(static_cast<double>(count) * state.iterations(), benchmark::Counter::kIsRate);
        state.counters["peak_rss_MiB"] = BenchParserPeakMiB();
        doc.Close();
    }
    GOTerminate();
}
BENCHMARK(BM_ContentParserPathOperators)
    ->ArgNames({"operators", "one_pass"})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

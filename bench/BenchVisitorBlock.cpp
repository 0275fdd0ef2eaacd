// A chain of select-and-check groups over 200 generated pages of 2,000
// paths each, run as one visitor program and member by member. The counter
// "grouped_speedup" is the time one by one divided by the time grouped.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GOContentParser.h"
#include "GOInitialize.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOProcessingStrategy.h"
#include "GOResourceManager.h"
#include "GOTypeSet.h"
#include "GOVDefaultSelect.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVisitorBlock.h"
#include "GOVisitorExHandler.h"

namespace {

// Builds one content stream as text, parses it into pages that stay in memory, and walks those
// pages with two equal chains of visitors. The first chain goes over each page visitor by visitor;
// the second is adopted by a table and reaches each page through a single block. The selecting
// visitors keep a running count, so each pass gets a newly made chain and meets the pages in the
// same order. The counters clock the walks alone, not the parsing or the building of chains.
class BenchBlockPage : public GOPageContent {
public:
    BenchBlockPage() : GOPageContent(nullptr) {}
    BenchBlockPage(const BenchBlockPage& other, GOCloneStrategy& strategy) : GOPageContent(other, strategy) {}
    GOObject* Clone(GOCloneStrategy& strategy) const override { return new BenchBlockPage(*this, strategy); }
};

// Selects every n-th path it meets.
class BenchBlockSelect : public GOVDefaultSelect {
public:
    // The interval divides the count in SelectPathBase, so it must not be zero; the chain passes 3
    // to 9.
    explicit BenchBlockSelect(int every) : fEvery(every) { SetGroupingClass(kGroupAnywhere); }
    GOVisitorBase* Clone() const override { return new BenchBlockSelect(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    // The count goes up before the test and is not reset between pages. With an interval of 3,
    // paths 3, 6 and 9 are selected, and after 2,000 offered paths the next hit is number 2,001.
    bool SelectPathBase(GOPathBase*) override { return ++fCount % fEvery == 0; }

private:
    int fEvery;
    long fCount = 0;
};

// Counts the selected paths it is given.
class BenchBlockCheck : public GOVisitorBase {
public:
    BenchBlockCheck() : fHandler(this) {
        SetGroupingClass(kGroupAnywhere);
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll));
    }
    // The handler is built on the new object instead of being copied, so that it refers to this
    // visitor and not to the other. The hits start again from 0.
    BenchBlockCheck(const BenchBlockCheck& other) : GOVisitorBase(other), fStrategy(other.fStrategy), fHandler(this) {}
    GOVisitorBase* Clone() const override { return new BenchBlockCheck(*this); }
    int32_t GetFamily() const override { return kFamilyCheck; }
    bool ChangesDocument() const override { return false; }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitPath(GOPath* path) override {
        if (path->IsSelected()) ++hits;
    }
    long hits = 0;

private:
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};

// Each line is a stroked path of its own, laid out 500 to a row: path 1,234 becomes "234 2 m 237 4
// l S".
std::string BenchBlockContent(int paths) {
    std::string out;
    char line[96];
    for (int i = 0; i < paths; ++i) {
        std::snprintf(line, sizeof(line), "%d %d m %d %d l S\n", i % 500, i / 500, i % 500 + 3, i / 500 + 2);
        out += line;
    }
    return out;
}

// Groups of S, S, OR, C, remove-top.
GTable<GOVisitorBase*> BenchBlockChain(int groups) {
    // The table holds bare pointers, which the caller must free with DeleteAll or hand to an
    // owner.
    GTable<GOVisitorBase*> chain;
    for (int g = 0; g < groups; ++g) {
        // Group 0 takes every 3rd and every 7th path, group 5 every 3rd and every 9th; a pair
        // first repeats at group 15.
        chain.Append(new BenchBlockSelect(3 + g % 5));
        chain.Append(new BenchBlockSelect(7 + g % 3));
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kOr));
        chain.Append(new BenchBlockCheck());
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kPop));
    }
    return chain;
}

void BM_VisitorBlockGroupedAgainstOneByOne(benchmark::State& state) {
    const int pageCount = 200, paths = 2000, groups = static_cast<int>(state.range(0));
    RegisterFileLayer();
    if (!GOInitialize()) {
        state.SkipWithError("the document model does not start");
        return;
    }
    {
        // This scope ends the lives of the pages, streams and document before GOTerminate runs.
        GADoc doc;
        doc.Open();
        const std::string data = BenchBlockContent(paths);
        const GTable<GAFilter> none;
        GTable<GAStream> streams;
        streams.Append(GAStream(doc, GADict(doc, kGADirect), GBuffer(data.data(), static_cast<int32_t>(data.size())),
                                none, 0));
        GADict resources(doc, kGADirect);
        std::vector<std::unique_ptr<BenchBlockPage>> pages;
        for (int p = 0; p < pageCount; ++p) {
            GOResourceManager manager(resources);
            pages.emplace_back(new BenchBlockPage());
            GOContentParser parser;
            parser.Parse(streams, &manager, *pages.back());
        }
        double grouped = 0, oneByOne = 0;
        // The library's own time covers both passes and their set-up, so the comparison rests on
        // the counters.
        for (auto _ : state) {
            GTable<GOVisitorBase*> chain = BenchBlockChain(groups);
            auto start = std::chrono::steady_clock::now();
            // With 10 groups this makes 50 Accept calls per page, against one per page for the
            // block.
            for (auto& page : pages)
                for (int32_t i = 0; i < chain.Count(); ++i) page->Accept(*chain[i]);
            oneByOne += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            chain.DeleteAll();

            GOVTable table;
            table.AdoptAll(BenchBlockChain(groups));
            // The block is made from the table's visitors, so the table is declared first and
            // outlives it.
            GOVisitorBlock block(table.GetCompanions(), table.GetVisitors(), 0, table.Count());
            start = std::chrono::steady_clock::now();
            for (auto& page : pages) page->Accept(block);
            grouped += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.counters["grouped_speedup"] = grouped > 0 ? oneByOne / grouped : 0;
        state.counters["one_by_one_s"] = oneByOne / static_cast<double>(state.iterations());
        state.counters["grouped_s"] = grouped / static_cast<double>(state.iterations());
        doc.Close();
    }
    GOTerminate();
}
BENCHMARK(BM_VisitorBlockGroupedAgainstOneByOne)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

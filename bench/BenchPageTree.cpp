// Visiting every page of a document by page index, in page order, over a
// flat page tree (one root with every page) and a balanced one (at most 10
// kids per node), from 1,000 to 10,000 pages. The time per page stays the
// same as the document grows: a walk in page order goes on from the page it
// found last instead of searching the root's kids again.
//
// Built only where the benchmarks are linked with the document model.
#if __has_include("GODocument.h")

#include <benchmark/benchmark.h>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"

namespace {

GADict BenchTreeNode(const GADoc& doc, const GADict& parent) {
    const GADict node(doc, kGAIndirect);
    node.Put(GName("Type"), GAName(doc, GBuffer("Pages"), kGADirect));
    node.Put(GName("Kids"), GAArray(doc, kGADirect));
    if (parent.IsValid()) node.Put(GName("Parent"), parent);
    return node;
}

GADict BenchTreePage(const GADoc& doc, const GADict& parent) {
    const GADict page(doc, kGAIndirect);
    page.Put(GName("Type"), GAName(doc, GBuffer("Page"), kGADirect));
    page.Put(GName("Parent"), parent);
    return page;
}

// Fills `node` with `count` pages: directly when flat or when they fit in
// 10 kids, else spread over at most 10 subtrees.
void BenchTreeFill(const GADoc& doc, const GADict& node, int32_t count, bool flat) {
    GAArray kids;
    node.GetArray(kids, GName("Kids"));
    if (flat || count <= 10) {
        for (int32_t i = 0; i < count; ++i) kids.Append(BenchTreePage(doc, node));
    } else {
        const int32_t per = (count + 9) / 10;
        for (int32_t left = count; left > 0; left -= per) {
            const GADict child = BenchTreeNode(doc, node);
            BenchTreeFill(doc, child, left < per ? left : per, flat);
            kids.Append(child);
        }
    }
    node.Put(GName("Count"), GANumber(doc, count, kGADirect));
}

void BM_VisitEveryPage(benchmark::State& state) {
    const int32_t pages = static_cast<int32_t>(state.range(0));
    const bool flat = state.range(1) == 0;
    RegisterFileLayer();
    if (!GOInitialize()) {
        state.SkipWithError("the document model does not start");
        return;
    }
    {
        GODocument document(true);
        const GADoc doc = document.GetGADoc();
        GADict catalog;
        doc.GetCatalog(catalog);
        const GADict root = BenchTreeNode(doc, GADict());
        BenchTreeFill(doc, root, pages, flat);
        catalog.Put(GName("Pages"), root);
        document.Reset(false);
        for (auto _ : state) {
            document.Reset(false);
            for (int32_t i = 0; i < pages; ++i) benchmark::DoNotOptimize(document.GetPage(i).Get());
        }
        state.SetItemsProcessed(state.iterations() * pages);
        state.counters["us_per_page"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * pages / 1e6,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    GOTerminate();
}

BENCHMARK(BM_VisitEveryPage)
    ->ArgNames({"pages", "balanced"})
    ->ArgsProduct({{1000, 2000, 5000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

#endif

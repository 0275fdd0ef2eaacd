// The structure type walk of the name encoding check over a structure tree
// of a million elements (a thousand sections of a thousand paragraphs, each
// with a marked-content kid), every type valid.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOInitialize.h"
#include "GOVCheckNameEncoding.h"

namespace {

void BenchStructureTypesStart() {
    // The static initializer runs once per process, so later calls cost nothing and the layers are
    // started a single time, the file layer first.
    static bool started = [] {
        RegisterFileLayer();
        InitializeObjectLayer();
        return GOInitialize();
    }();
    (void)started;
}

void BM_StructureTypeNames(benchmark::State& state) {
    BenchStructureTypesStart();
    const int32_t sections = static_cast<int32_t>(state.range(0));
    const int32_t paragraphs = static_cast<int32_t>(state.range(1));
    GADoc doc;
    doc.Open();
    {
        // The objects live in a scope of their own, so they are gone before the document is closed
        // below.
        GADict root(doc, kGADirect);
        GAArray top(doc, kGADirect);
        for (int32_t s = 0; s < sections; ++s) {
            GADict section(doc, kGAIndirect);
            section.Put(GName("S"), GAName(doc, GBuffer("Sect"), kGADirect));
            GAArray kids(doc, kGADirect);
            for (int32_t p = 0; p < paragraphs; ++p) {
                GADict paragraph(doc, kGAIndirect);
                paragraph.Put(GName("S"), GAName(doc, GBuffer("P"), kGADirect));
                // An integer kid is a marked-content identifier. The numbers start again at 0 in
                // each section.
                paragraph.Put(GName("K"), GANumber(doc, static_cast<double>(p), kGADirect));
                kids.Append(paragraph);
            }
            section.Put(GName("K"), kids);
            top.Append(section);
        }
        root.Put(GName("K"), top);
        bool invalid = false;
        // The tree is built once before this loop, so only the walk is timed.
        for (auto _ : state) {
            invalid = GOVCheckNameEncoding::HasInvalidStructureType(root);
            benchmark::DoNotOptimize(invalid);
        }
        // Each section counts with its paragraphs: 1000 * 1001 = 1,001,000 elements per pass. The
        // root has no type of its own and is left out.
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sections) * (paragraphs + 1));
        if (invalid) state.SkipWithError("a valid tree was reported");
    }
    doc.Close();
}

}  // namespace

BENCHMARK(BM_StructureTypeNames)->Args({1000, 1000})->Unit(benchmark::kMillisecond);

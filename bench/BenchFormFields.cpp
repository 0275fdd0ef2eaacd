// Listing the fields of a form of 1,000 to 10,000 root fields, each its own
// widget, with a new form manager each time (so every field object is made
// anew) and again with the fields already made. The time per field stays
// the same as the form grows: the manager finds root fields and its own
// field objects through sets, not by walking "Fields" for each field.
//
// Built only where the benchmarks are linked with the document model.
#if __has_include("GOInteractiveFormManager.h")

#include <benchmark/benchmark.h>

#include <memory>

#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOInitialize.h"
#include "GOInteractiveFormField.h"
#include "GOInteractiveFormManager.h"
#include "GString.h"

namespace {

void BenchFormFill(const GADoc& doc, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const GADict field(doc, kGAIndirect);
        field.Put(GName("FT"), GAName(doc, GBuffer("Tx"), kGADirect));
        field.Put(GName("T"), GAString(doc, GString(i), kGADirect));
        field.Put(GName("Subtype"), GAName(doc, GBuffer("Widget"), kGADirect));
        GOInteractiveFormManager::AddRootField(doc, field);
    }
}

void BenchListFormFields(benchmark::State& state, bool cached) {
    const int32_t count = static_cast<int32_t>(state.range(0));
    RegisterFileLayer();
    if (!GOInitialize()) {
        state.SkipWithError("the document model does not start");
        return;
    }
    {
        GADoc doc;
        doc.Open();
        BenchFormFill(doc, count);
        std::unique_ptr<GOInteractiveFormManager> kept(new GOInteractiveFormManager(doc));
        for (auto _ : state) {
            std::unique_ptr<GOInteractiveFormManager> fresh(cached ? nullptr : new GOInteractiveFormManager(doc));
            GOInteractiveFormManager& manager = cached ? *kept : *fresh;
            std::unique_ptr<GTable<GOInteractiveFormManager::FieldRef>> fields(manager.GetFields(GBuffer("Tx"), 2));
            if (fields->Count() != count) state.SkipWithError("fields missing");
            benchmark::DoNotOptimize(fields->Count());
        }
        state.SetItemsProcessed(state.iterations() * count);
        state.SetComplexityN(count);
        kept.reset();
        doc.Close();
    }
    GOTerminate();
}

// Every field object made anew.
void BM_ListNewFormFields(benchmark::State& state) { BenchListFormFields(state, false); }
// The field objects made by the first listing.
void BM_ListCachedFormFields(benchmark::State& state) { BenchListFormFields(state, true); }

BENCHMARK(BM_ListNewFormFields)
    ->ArgName("fields")
    ->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListCachedFormFields)
    ->ArgName("fields")
    ->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

#endif

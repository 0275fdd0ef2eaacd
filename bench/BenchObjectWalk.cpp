// The object-layer walk with the deep strategy over a graph of about a
// million objects (a thousand indirect dictionaries of a thousand numbers
// each, with a stream apiece), as the compression check walks a large file.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "GAArray.h"
#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GAVCheckModernCompression.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOInitialize.h"

namespace {

// Builds an object graph in memory and times a visitor's deep walk from its root. The layers are
// started through a function-local static, so repeated calls start them once, and they stay up
// afterwards. Building lies outside the timed loop, which holds only the walk.
void BenchObjectWalkStart() {
    static bool started = [] {
        RegisterFileLayer();
        InitializeObjectLayer();
        return GOInitialize();
    }();
    (void)started;
}

void BM_DeepObjectWalk(benchmark::State& state) {
    BenchObjectWalkStart();
    const int32_t dicts = static_cast<int32_t>(state.range(0));
    const int32_t numbers = static_cast<int32_t>(state.range(1));
    GADoc doc;
    doc.Open();
    {
        // The handles live in this block so that they are released before the document is closed.
        GADict root(doc, kGADirect);
        GAArray kids(doc, kGADirect);
        const GTable<GAFilter> none;
        for (int32_t i = 0; i < dicts; ++i) {
            GADict kid(doc, kGAIndirect);
            GAArray values(doc, kGADirect);
            for (int32_t n = 0; n < numbers; ++n) values.Append(GANumber(doc, n, kGADirect));
            kid.Put(GName("A"), values);
            GADict streamDict(doc, kGADirect);
            streamDict.Put(GName("Filter"), GAName(doc, GBuffer("FlateDecode"), kGADirect));
            kid.Put(GName("S"), GAStream(doc, streamDict, GBuffer("x"), none, kGAIndirect));
            kids.Append(kid);
        }
        root.Put(GName("Kids"), kids);
        int64_t objects = 0;
        for (auto _ : state) {
            // Visitor and strategy are made anew for each pass, so that no state of an earlier
            // walk shortens the next.
            GAVCheckModernCompression visitor(false, true);
            GADeepProcessingStrategy strategy;
            root.Accept(visitor, strategy);
            benchmark::DoNotOptimize(visitor.GetFound());
            // Worked out from the graph's shape, not counted by the walk: 1000 * (1000 + 4) =
            // 1,004,000, without the root and its Kids array. Changing what each dictionary holds
            // means changing the 4.
            objects = static_cast<int64_t>(dicts) * (numbers + 4);
        }
        state.counters["objects"] = static_cast<double>(objects);
    }
    doc.Close();
}
BENCHMARK(BM_DeepObjectWalk)->Args({1000, 1000})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

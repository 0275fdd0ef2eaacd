// The unused-destination walk over a name tree of a million destinations
// (a thousand kids of a thousand keys each), every key used once, as the
// check walks a large document's Dests tree.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOInitialize.h"
#include "GOVCheckUnusedDests.h"

namespace {

// A two-level name tree is built in an open document along with a set of all its keys, and the
// timed call looks for a key of the tree that is missing from the set. As every key is in the set,
// the walk cannot stop early at an unused one, and a true result is reported as an error.
void BenchUnusedDestsStart() {
    // The static initializer runs the three start calls once, in this order, however often the
    // benchmark function is entered.
    static bool started = [] {
        RegisterFileLayer();
        InitializeObjectLayer();
        return GOInitialize();
    }();
    (void)started;
}

void BM_UnusedDestsNameTree(benchmark::State& state) {
    BenchUnusedDestsStart();
    const int32_t kids = static_cast<int32_t>(state.range(0));
    const int32_t keys = static_cast<int32_t>(state.range(1));
    GADoc doc;
    doc.Open();
    {
        // The objects live in an inner block so that they are gone before the document is closed.
        GADict root(doc, kGADirect);
        GAArray array(doc, kGADirect);
        std::set<std::string> names;
        char key[32];
        for (int32_t k = 0; k < kids; ++k) {
            GADict kid(doc, kGAIndirect);
            GAArray pairs(doc, kGADirect);
            for (int32_t n = 0; n < keys; ++n) {
                // With 1,000 keys per kid, kid 2 and key 5 give d0002005. The zero padding keeps
                // the keys in ascending text order within and across the kids.
                std::snprintf(key, sizeof key, "d%07d", k * keys + n);
                names.insert(key);
                pairs.Append(GAString(doc, GBuffer(key), kGADirect));
                pairs.Append(GAName(doc, GBuffer("Fit"), kGADirect));
            }
            kid.Put(GName("Names"), pairs);
            array.Append(kid);
        }
        root.Put(GName("Kids"), array);
        bool unused = true;
        for (auto _ : state) {
            // Each iteration gets a full set of its own, and the copying is part of the measured
            // time.
            std::set<std::string> used = names;
            unused = GOVCheckUnusedDests::TreeHasUnused(root, used);
            benchmark::DoNotOptimize(unused);
        }
        if (unused) state.SkipWithError("a used key was reported unused");
        state.counters["destinations"] = static_cast<double>(names.size());
    }
    doc.Close();
}
BENCHMARK(BM_UnusedDestsNameTree)->Args({1000, 1000})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

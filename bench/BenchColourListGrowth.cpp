// Growth of the spot list and of the optional-content group collection with
// their input, at n, 10 n and 100 n: the spot list filing n spots of which
// every other one meets its name again under another definition, copying
// the list with its conflicts and finding every conflicting name's entries;
// a membership dictionary over n groups adding them to a table that holds
// half of them already. Counter "ns_per_item" stays flat when the growth is
// linear (or n log n).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "BenchPdfSupport.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAString.h"
#include "GName.h"
#include "GODocument.h"
#include "GOOCGroupBase.h"
#include "GOOCProperties.h"
#include "GOSpotColorCollection.h"
#include "GString.h"
#include "GTable.h"

namespace {

std::unique_ptr<GOSpotColorCollection::Entry> BenchSpotEntry(int32_t spot, double value) {
    std::unique_ptr<GOSpotColorCollection::Entry> entry(new GOSpotColorCollection::Entry);
    entry->keyName = GBuffer(("SPOT " + std::to_string(spot)).c_str());
    entry->writtenNames.Append(entry->keyName);
    entry->alternateType = 0x202;
    for (double v : {0.0, value, 1.0, 0.0}) entry->alternateValues.Append(v);
    return entry;
}

void BM_SpotListConflicts(benchmark::State& state) {
    const int32_t spots = static_cast<int32_t>(state.range(0));
    int64_t found = 0;
    for (auto _ : state) {
        GOSpotColorCollection list;
        for (int32_t i = 0; i < spots; ++i) list.Insert(BenchSpotEntry(i, 0.5));
        for (int32_t i = 0; i < spots; i += 2) list.Insert(BenchSpotEntry(i, 0.9));
        GOSpotColorCollection copy;
        copy = list;
        const GTable<GOSpotColorCollection::Entry*>& conflicts = copy.GetConflicts();
        for (int32_t c = 0; c < conflicts.Count(); ++c)
            found += static_cast<int64_t>(copy.GetEntriesOf(conflicts[c]->keyName).size());
        benchmark::DoNotOptimize(found);
    }
    state.counters["spots"] = spots;
    state.counters["ns_per_item"] =
        benchmark::Counter(static_cast<double>(spots) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CollectOptionalContentGroups(benchmark::State& state) {
    const int32_t count = static_cast<int32_t>(state.range(0));
    if (!ovbench::StartVisitorLayers()) {
        state.SkipWithError("the engine does not start");
        return;
    }
    {
        GODocument document(true);
        const GADoc doc = document.GetGADoc();
        const GAArray ocgs(doc, kGADirect), members(doc, kGADirect);
        for (int32_t i = 0; i < count; ++i) {
            GADict group(doc, kGAIndirect);
            group.Put(GName("Type"), GAName(doc, GBuffer("OCG"), kGADirect));
            group.Put(GName("Name"), GAString(doc, GString(("g" + std::to_string(i)).c_str()), kGADirect));
            ocgs.Append(group);
            members.Append(group);
        }
        GADict properties(doc, kGAIndirect);
        properties.Put(GName("OCGs"), ocgs);
        GADict member(doc, kGAIndirect);
        member.Put(GName("Type"), GAName(doc, GBuffer("OCMD"), kGADirect));
        member.Put(GName("OCGs"), members);
        GOOCProperties ocProperties(&document, properties);
        GOOCGroupBase* dict = ocProperties.GetGroupOrMemberDict(member);
        if (!dict) {
            state.SkipWithError("no membership dictionary");
        } else {
            GTable<GOOCGroup*> half;
            for (int32_t i = 0; i < count; i += 2) {
                GAObject group;
                ocgs.Get(group, i);
                ocProperties.GetGroupOrMemberDict(group)->CollectGroups(half);
            }
            for (auto _ : state) {
                GTable<GOOCGroup*> groups = half;
                dict->CollectGroups(groups);
                benchmark::DoNotOptimize(groups.Count());
            }
        }
    }
    state.counters["groups"] = count;
    state.counters["ns_per_item"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_SpotListConflicts)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectOptionalContentGroups)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

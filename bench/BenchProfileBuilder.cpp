// The run table of a profile with every category switch and every check on,
// its settings padded with further keys that no builder reads. The build
// looks up each setting it needs, so its time is at most linear in the
// profile's keys and does not grow with the padding (the complexity fit
// over the whole profile reports the factor).
#include <benchmark/benchmark.h>

#include "GAFileLayer.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOVLayer.h"
#include "GOVTable.h"
#include "GRangeSet.h"
#include "GString.h"
#include "GmInformationBuilder.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"

namespace {

bool BenchProfileBuilderStart() {
    static const bool started = [] {
        RegisterFileLayer();
        return GOInitialize() && GOVLayerStart();
    }();
    return started;
}

void BenchProfileBuilderFill(GmProfile& profile, int32_t padding) {
    for (int32_t key = 1000; key <= 1035; ++key) profile.SetSettingText(key, GString("1"));
    for (int32_t key = 2002; key <= 2005; ++key) profile.SetSettingText(key, GString("1"));
    const GTable<int32_t>& checks = GmProfileBuild::CheckKeys();
    for (int32_t i = 0; i < checks.Count(); ++i) {
        profile.SetSettingText(checks[i], GString("1"));
        profile.SetSettingText(GmProfileBuild::ReportLevelKeyOf(checks[i]), GString("1"));
        profile.SetSettingText(GmProfileBuild::SignOffKeyOf(checks[i]), GString("1"));
    }
    for (int32_t i = 0; i < padding; ++i) profile.SetSettingText(200000 + i, GString("0"));
}

void BM_ProfileBuilderAllCategories(benchmark::State& state) {
    if (!BenchProfileBuilderStart()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    GODocument holder(true);
    GmProfile profile(holder.GetGADoc());
    BenchProfileBuilderFill(profile, static_cast<int32_t>(state.range(0)));
    GRangeSet pages;
    pages.SetAll();
    for (auto _ : state) {
        GOVTable table;
        benchmark::DoNotOptimize(GmProfileVisitorBuilder(table, &profile));
        GmBuildInformationVisitors(table, &profile, pages);
        benchmark::DoNotOptimize(table.Count());
    }
    state.SetComplexityN(state.range(0) + 36 + 3 * GmProfileBuild::kCheckKeyCount);
}
BENCHMARK(BM_ProfileBuilderAllCategories)->RangeMultiplier(4)->Range(256, 16384)->Complexity(benchmark::oN);

}  // namespace

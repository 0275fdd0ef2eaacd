// The XML settings store over a folder of 20 collections of 100 settings of
// 50 items each: loading every setting through a fresh configurator, and
// saving a change to each of them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchPdfSupport.h"
#include "ConfiguratorXML.h"
#include "Uni16Conversions.h"

namespace {

using SettingsConfigurator::Collection;
using SettingsConfigurator::CollectionIterator;
using SettingsConfigurator::ConfiguratorXML;
using SettingsConfigurator::Group;
using SettingsConfigurator::RefPtr;
using SettingsConfigurator::Setting;
using SettingsConfigurator::SettingsInCollectionIterator;

// Together these give 2,000 settings and 100,000 items. kItems has to stay above 48, because the
// walk reads "Item 48" from each setting.
constexpr int kCollections = 20;
constexpr int kSettings = 100;
constexpr int kItems = 50;

// Each call builds its own configurator, so a walk reuses nothing that an earlier configurator
// object had loaded.
std::unique_ptr<ConfiguratorXML> BenchSettingsOpen(const std::string& folder, bool shared) {
    KvelSys::Core::uni16string path;
    KvelSys::Core::Utf8ToUni16String(folder + "/", path);
    auto configurator = std::make_unique<ConfiguratorXML>();
    configurator->SetRootFolder(KvelSys::FileSpec(path));
    configurator->SetShared(shared);
    return configurator;
}

// Writes the whole store through one configurator, with a single Save at the end. The benchmark
// calls it before its timed loop.
void BenchSettingsFill(const std::string& folder) {
    auto configurator = BenchSettingsOpen(folder, false);
    RefPtr<Collection> top = configurator->GetRootCollection();
    for (int c = 0; c < kCollections; ++c) {
        RefPtr<Collection> collection = top->CreateCollection(AnsiStringToUni16("Collection " + std::to_string(c)));
        for (int s = 0; s < kSettings; ++s) {
            RefPtr<Group> root = collection->CreateSetting("Setting " + std::to_string(s))->GetRootGroup();
            RefPtr<Group> group = root->CreateGroup("Values");
            for (int i = 0; i < kItems; ++i) {
                const std::string name = "Item " + std::to_string(i);
                // Even items hold numbers and odd ones text, so the file mixes both kinds. The
                // number encodes the position: collection 3, setting 7, item 10 gives 300710, and
                // since s * 100 + i stays below 100000 no two items share a value.
                if (i % 2 == 0)
                    group->SetUInt32(name, static_cast<uint32_t>(c * 100000 + s * 100 + i));
                else
                    group->SetText(name, "text of " + name);
            }
        }
    }
    configurator->Save();
}

// Every setting of every collection loaded (and one item read), then, when
// `change`, one item of each changed and the store saved.
uint64_t BenchSettingsWalk(const std::string& folder, bool change) {
    auto configurator = BenchSettingsOpen(folder, false);
    RefPtr<Collection> top = configurator->GetRootCollection();
    uint64_t sum = 0;
    for (CollectionIterator it = top->CollectionsBegin(); it != top->CollectionsEnd(); ++it) {
        RefPtr<Collection> collection = *it;
        for (SettingsInCollectionIterator s = collection->SettingsBegin(); s != collection->SettingsEnd(); ++s) {
            RefPtr<Setting> setting = *s;
            RefPtr<Group> values = setting->GetRootGroup()->GetGroup("Values");
            // A setting without the group is passed over and adds nothing to the sum.
            if (!values) continue;
            // Item 48 has an even index and so was stored as a number. Over the full store the sum
            // reaches 1,909,996,000, which still fits the 32-bit cast below.
            sum += values->GetUInt32("Item 48");
            if (change) values->SetUInt32("Item 0", static_cast<uint32_t>(sum));
        }
    }
    // One save after the loop covers the changes to all settings.
    if (change) configurator->Save();
    return sum;
}

void BM_SettingsStoreLoadAndSave(benchmark::State& state) {
    ovbench::ScratchFolder scratch("ovbench-settings");
    if (scratch.Path().empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    // The store's shared-folder fallback stays inside the scratch folder.
    setenv("XDG_CONFIG_DIRS", (scratch.Path() + "/shared").c_str(), 1);
    BenchSettingsFill(scratch.Path());
    double loadMs = 0, saveMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(BenchSettingsWalk(scratch.Path(), false));
        const auto loaded = std::chrono::steady_clock::now();
        // This walk loads everything again through a new configurator before it saves, so its time
        // holds a second load.
        benchmark::DoNotOptimize(BenchSettingsWalk(scratch.Path(), true));
        const auto saved = std::chrono::steady_clock::now();
        loadMs = std::chrono::duration<double, std::milli>(loaded - start).count();
        // Subtracting the first walk's time leaves the cost of changing and saving: 900 ms for the
        // second walk after a 300 ms load counts as 600 ms.
        saveMs = std::chrono::duration<double, std::milli>(saved - loaded).count() - loadMs;
    }
    state.counters["load_ms"] = loadMs;
    state.counters["save_ms"] = saveMs;
    std::fprintf(stderr, "%d collections of %d settings of %d items: loaded in %.1f ms, a change to each saved in %.1f ms\n",
                 kCollections, kSettings, kItems, loadMs, saveMs);
}
// The counters keep the last pass only, which with one iteration is the whole run.
BENCHMARK(BM_SettingsStoreLoadAndSave)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The localisation tables: the first lookup of a language, which reads its
// 30 tables of 20,000 keys, and a million lookups once they are read.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "FileSpec.h"
#include "LocalizationImpWin.h"
#include "ResourceLocations.h"

namespace {

constexpr int kTables = 30;
constexpr int kKeys = 20000;

// Writes the string tables into a temporary folder and offers that folder as a resource provider
// for as long as the object lives.
class BenchLocalizationResources : public KvelSys::ResourceProvider {
public:
    BenchLocalizationResources() {
        char pattern[] = "/tmp/ovbench-strings-XXXXXX";
        if (!::mkdtemp(pattern)) return;
        fPath = pattern;
        const std::string language = fPath + "/en.lproj";
        ::mkdir(language.c_str(), 0755);
        for (int t = 0; t < kTables; ++t) {
            std::FILE* out = std::fopen((language + "/Table" + std::to_string(t) + ".strings").c_str(), "wb");
            if (!out) continue;
            // Key 7 of table 3 becomes "KEY_7/OK" with the text "Text 7 of table 3" and a
            // backslash escape at its end, so the reader has comments to skip and an escape to
            // resolve in every entry.
            for (int k = 0; k < kKeys; ++k)
                std::fprintf(out, "/* entry %d */\n\"KEY_%d/OK\" = \"Text %d of table %d\\n\";\n", k, k, k, t);
            std::fclose(out);
        }
        // Registered only after the tables are written, so a lookup through this provider finds
        // them complete.
        KvelSys::ResourceLocations::Push(this);
    }
    ~BenchLocalizationResources() override {
        KvelSys::ResourceLocations::Pop(this);
        if (!fPath.empty()) std::system(("rm -rf '" + fPath + "'").c_str());
    }
    bool GetFolder(KvelSys::FileSpec& folder, bool) override {
        folder = KvelSys::FileSpec(fPath + "/");
        return !fPath.empty();
    }

private:
    std::string fPath;
};

// Both benchmarks share one set of files, written on the first call and removed when the program's
// statics are destroyed.
BenchLocalizationResources& Resources() {
    static BenchLocalizationResources resources;
    return resources;
}

void BM_LocalizationFirstLookup(benchmark::State& state) {
    Resources();
    for (auto _ : state) {
        // A new service in each iteration keeps this a first lookup rather than a repeat on the
        // same object.
        KvelSys::Localization::LocalizationImpWin service({"en"});
        KvelSys::Core::uni16string text;
        service.GetLocalizedString(text, "KEY_7/OK", "Table3", "en");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_LocalizationFirstLookup)->Unit(benchmark::kMillisecond);

void BM_LocalizationMillionLookups(benchmark::State& state) {
    Resources();
    KvelSys::Localization::LocalizationImpWin service({"en"});
    std::vector<std::string> keys, tables;
    // The keys lie 19 apart, from KEY_0 to KEY_18981, so they spread over nearly the whole table
    // without repeating.
    for (int k = 0; k < 1000; ++k) keys.push_back("KEY_" + std::to_string(k * 19 % kKeys) + "/OK");
    for (int t = 0; t < kTables; ++t) tables.push_back("Table" + std::to_string(t));
    KvelSys::Core::uni16string text;
    // This untimed lookup makes the service read its tables before the loop starts.
    service.GetLocalizedString(text, keys[0], tables[0], "en");
    for (auto _ : state) {
        for (int n = 0; n < 1000000; ++n) {
            // Key and table advance together, so the pairs repeat only after 3,000 lookups, the
            // least common multiple of 1,000 and 30.
            service.GetLocalizedString(text, keys[n % keys.size()], tables[n % kTables], "en");
            benchmark::DoNotOptimize(text);
        }
    }
}
BENCHMARK(BM_LocalizationMillionLookups)->Unit(benchmark::kMillisecond);

}  // namespace

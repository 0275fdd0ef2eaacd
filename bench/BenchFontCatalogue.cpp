// The catalogue of installed fonts started and stopped under a scratch
// home: cold (no font cache file, every font file opened) and warm (the
// cache of the previous run), beside listing the same fonts with fc-list.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "FontInfoManager.h"

namespace {

// A scratch home for the catalogue's files; fontconfig keeps its own cache.
struct BenchFontHome {
    BenchFontHome() {
        const char* home = std::getenv("HOME");
        if (!std::getenv("XDG_CACHE_HOME")) setenv("XDG_CACHE_HOME", (std::string(home ? home : "/tmp") + "/.cache").c_str(), 1);
        char pattern[] = "/tmp/ovbench-fonts-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~BenchFontHome() {
        const std::string command = "rm -rf '" + folder + "'";
        if (std::system(command.c_str()) != 0) std::cerr << "could not remove " << folder << "\n";
    }
    std::string folder;
};

// One start and stop with the log silenced; the number of catalogued fonts.
size_t BenchStartAndStop() {
    std::ostringstream quiet;
    std::streambuf* saved = std::cerr.rdbuf(quiet.rdbuf());
    KvelFont::FontInfoManager::Create();
    const size_t count = KvelFont::FontInfoManager::Get()->GetFonts().size();
    KvelFont::FontInfoManager::Destroy();
    std::cerr.rdbuf(saved);
    return count;
}

std::string BenchCacheFile(const BenchFontHome& home) {
    // The catalogue's folder is named after the program.
    std::ostringstream quiet;
    std::streambuf* saved = std::cerr.rdbuf(quiet.rdbuf());
    KvelFont::FontInfoManager::Create();
    KvelFont::FontInfoManager::Destroy();
    std::cerr.rdbuf(saved);
    const std::string command = "find '" + home.folder + "' -name '" + KvelFont::FontInfoManager::CacheFileName() + "'";
    std::string path;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[4096];
        if (fgets(line, sizeof line, pipe)) path = line;
        pclose(pipe);
    }
    while (!path.empty() && path.back() == '\n') path.pop_back();
    return path;
}

void BM_FontCatalogueCold(benchmark::State& state) {
    BenchFontHome home;
    const std::string cache = BenchCacheFile(home);
    size_t fonts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!cache.empty()) unlink(cache.c_str());
        state.ResumeTiming();
        fonts = BenchStartAndStop();
    }
    state.counters["fonts"] = static_cast<double>(fonts);
}
BENCHMARK(BM_FontCatalogueCold)->Unit(benchmark::kMillisecond);

void BM_FontCatalogueWarm(benchmark::State& state) {
    BenchFontHome home;
    BenchCacheFile(home);
    size_t fonts = 0;
    for (auto _ : state) fonts = BenchStartAndStop();
    state.counters["fonts"] = static_cast<double>(fonts);
}
BENCHMARK(BM_FontCatalogueWarm)->Unit(benchmark::kMillisecond);

// The peer: the system's own listing of the same fonts, through its cache.
void BM_FontCatalogueFcList(benchmark::State& state) {
    for (auto _ : state) {
        const int status = std::system("fc-list : postscriptname fontformat > /dev/null 2>&1");
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_FontCatalogueFcList)->Unit(benchmark::kMillisecond);

}  // namespace

#pragma once
// The font cache a start of the tool leaves, made once per test program by
// one start under a home of its own and copied into each test's fresh
// cache folder: tests about other things then start the tool as a user
// does after the first start, without cataloguing every installed font
// again. The cache's own behaviour is PreflightFontCacheTest's.
#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "OvTestSupport.h"

namespace ovtest {

// A one-page file without content: the least a start can check.
inline std::string PreflightBlankPagePdf() {
    return PdfOfBodies({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"},
                       "%PDF-1.4");
}

struct PreflightWarmCache {
    std::string name;
    std::string bytes;
};

inline const PreflightWarmCache& PreflightMadeWarmCache() {
    static const PreflightWarmCache made = [] {
        PreflightWarmCache cache;
        ScratchDir scratch;
        for (const char* name : {"home", "config", "cache", "tmp", "out"}) mkdir(scratch.File(name).c_str(), 0700);
        std::ofstream(scratch.File("blank.pdf"), std::ios::binary) << PreflightBlankPagePdf();
        RunTool({"env", "HOME=" + scratch.File("home"), "XDG_CONFIG_HOME=" + scratch.File("config"),
                 "XDG_CACHE_HOME=" + scratch.File("cache"), "TMPDIR=" + scratch.File("tmp"), OV_PREFLIGHT_TOOL,
                 "--quiet", "--out", scratch.File("out"), scratch.File("blank.pdf")});
        const std::string folder = scratch.File("cache/Palvenne");
        if (DIR* dir = opendir(folder.c_str())) {
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name.find("fontscache") == std::string::npos) continue;
                cache.name = name;
                cache.bytes = ReadFileBytes(folder + "/" + name);
            }
            closedir(dir);
        }
        return cache;
    }();
    return made;
}

// Puts the warm cache into the cache folder `cacheHome` (XDG_CACHE_HOME);
// nothing when none could be made.
inline void PreflightWarmFontCache(const std::string& cacheHome) {
    const PreflightWarmCache& cache = PreflightMadeWarmCache();
    if (cache.name.empty() || cache.bytes.empty()) return;
    mkdir(cacheHome.c_str(), 0700);
    mkdir((cacheHome + "/Palvenne").c_str(), 0700);
    std::ofstream(cacheHome + "/Palvenne/" + cache.name, std::ios::binary | std::ios::trunc) << cache.bytes;
}

// A home of the test's own in `scratch` for the starts of the tool it
// makes: home, configuration, data, a warm cache and temporary folders, set
// in the environment for as long as `env` holds them, and folders "in" and
// "out" for its files.
inline void PreflightScratchHome(const ScratchDir& scratch, std::vector<std::unique_ptr<ScopedEnv>>& env) {
    for (const char* name : {"home", "config", "data", "cache", "tmp", "in", "out"})
        mkdir(scratch.File(name).c_str(), 0700);
    env.emplace_back(new ScopedEnv("HOME", scratch.File("home")));
    env.emplace_back(new ScopedEnv("XDG_CONFIG_HOME", scratch.File("config")));
    env.emplace_back(new ScopedEnv("XDG_DATA_HOME", scratch.File("data")));
    env.emplace_back(new ScopedEnv("XDG_CACHE_HOME", scratch.File("cache")));
    PreflightWarmFontCache(scratch.File("cache"));
    env.emplace_back(new ScopedEnv("TMPDIR", scratch.File("tmp")));
}

}  // namespace ovtest

#pragma once
// A scratch home for one test of the font catalogue: the user's settings
// folders lie in a fresh folder, while fontconfig keeps its own cache where
// it always does.
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "OvTestSupport.h"

namespace kvelfonttest {

class FontScratchHome {
public:
    FontScratchHome() {
        const char* home = std::getenv("HOME");
        const char* cache = std::getenv("XDG_CACHE_HOME");
        const std::string fcCache = cache ? cache : std::string(home ? home : "/root") + "/.cache";
        mkdir(fScratch.File("home").c_str(), 0700);
        mkdir(fScratch.File("config").c_str(), 0700);
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CACHE_HOME", fcCache));
        fEnv.emplace_back(new ovtest::ScopedEnv("HOME", fScratch.File("home")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CONFIG_HOME", fScratch.File("config")));
    }
    std::string File(const std::string& name) const { return fScratch.File(name); }

private:
    ovtest::ScratchDir fScratch;
    std::vector<std::unique_ptr<ovtest::ScopedEnv>> fEnv;
};

}  // namespace kvelfonttest

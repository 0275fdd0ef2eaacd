#include "OvTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace ovtest {

std::string CorpusDir() {
    const char* env = std::getenv("OV_CORPUS_DIR");
    std::string dir = env ? env : OV_DEFAULT_CORPUS_DIR;
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return std::string();
    return dir;
}

ScratchDir::ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && *tmp) ? tmp : "/tmp";
    std::string templ = base + "/ovtest-XXXXXX";
    if (!mkdtemp(templ.data())) throw std::runtime_error("cannot create scratch folder");
    chmod(templ.c_str(), 0700);
    fPath = templ;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(fPath, ec);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : fName(name) {
    const char* old = std::getenv(name);
    fHad = old != nullptr;
    if (old) fOld = old;
    ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (fHad) {
        ::setenv(fName, fOld.c_str(), 1);
    } else {
        ::unsetenv(fName);
    }
}

}  // namespace ovtest

// Replays inputs through a fuzz target without libFuzzer: every file of the
// folders (or the files) named on the command line after the target's name
// goes once through the target's LLVMFuzzerTestOneInput, in name order. A
// test build links every target into this one program (each target's entry
// points renamed after it, see CMakeLists.txt), so the kept inputs run as
// ordinary tests with any compiler, at the cost of a single link.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <cstring>

#include "FuzzReplayTargets.h"
#include "FuzzSupport.h"

namespace {

void FuzzReplayCollect(const std::string& path, std::vector<std::string>& files) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        // A target without kept regressions has no folder for them.
        std::printf("skipped (absent): %s\n", path.c_str());
        return;
    }
    if (!S_ISDIR(info.st_mode)) {
        files.push_back(path);
        return;
    }
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;
        names.push_back(path + "/" + name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) files.push_back(name);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const FuzzReplayTarget* target = nullptr;
    if (argc >= 2) {
        for (const FuzzReplayTarget& t : kFuzzReplayTargets) {
            if (std::strcmp(t.name, argv[1]) == 0) target = &t;
        }
    }
    if (target == nullptr) {
        std::fprintf(stderr, "usage: %s TARGET [FILE|FOLDER ...]; targets:", argv[0]);
        for (const FuzzReplayTarget& t : kFuzzReplayTargets) std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The engine's per-user temporary folder, and whatever else the target
    // keeps in the temporary folder, is made in the scratch folder and goes
    // with it when the replay ends.
    setenv("TMPDIR", ovfuzz::ScratchFolder().c_str(), 1);
    // The target sees its own arguments only, as under libFuzzer.
    argv[1] = argv[0];
    ++argv;
    --argc;
    if (target->initialize != nullptr && target->initialize(&argc, &argv) != 0) {
        std::fprintf(stderr, "the target did not start\n");
        return 1;
    }
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) FuzzReplayCollect(argv[i], files);
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 1;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::printf("%s (%zu bytes)\n", file.c_str(), bytes.size());
        std::fflush(stdout);
        target->testOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs replayed\n", files.size());
    return 0;
}

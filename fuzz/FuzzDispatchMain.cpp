// The one libFuzzer program of every fuzz target. It is started by the name
// of a target, ov_fuzz_<name> (a link to it that the build makes for each
// target), and is then that target: libFuzzer's driver calls the target's
// entry points through these. One program instead of one per target saves
// the fuzz build a link of the engine per target.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzReplayTargets.h"

namespace {

const FuzzReplayTarget* gFuzzDispatchTarget = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const char* started = (*argv)[0];
    const char* slash = std::strrchr(started, '/');
    const char* name = slash != nullptr ? slash + 1 : started;
    const char prefix[] = "ov_fuzz_";
    if (std::strncmp(name, prefix, sizeof prefix - 1) == 0) {
        for (const FuzzReplayTarget& t : kFuzzReplayTargets) {
            if (std::strcmp(t.name, name + sizeof prefix - 1) == 0) gFuzzDispatchTarget = &t;
        }
    }
    if (gFuzzDispatchTarget == nullptr) {
        std::fprintf(stderr, "%s: start this program as ov_fuzz_TARGET, one of:", started);
        for (const FuzzReplayTarget& t : kFuzzReplayTargets) std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    return gFuzzDispatchTarget->initialize != nullptr ? gFuzzDispatchTarget->initialize(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return gFuzzDispatchTarget->testOneInput(data, size);
}

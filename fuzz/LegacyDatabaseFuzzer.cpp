// A single-file action-list or profile database of an earlier generation:
// the catalog path to its arrays, every entry's loading rules, the
// identifier search, and the conversion of the first entries into stored
// files of their own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "GPathName.h"
#include "GmLegacyDatabase.h"

namespace {

// Entries looked at and entries converted per input.
constexpr int32_t kLegacyFuzzEntries = 64;
constexpr int32_t kLegacyFuzzConverted = 2;

void LegacyFuzzWalk(GmLegacyMutatorDatabase& database, const std::string& target) {
    const int32_t count = database.GetCount();
    for (int32_t i = 0; i < count && i < kLegacyFuzzEntries; ++i) database.GetEntry(i);
    database.FindByID(0);
    for (int32_t i = 0; i < count && i < kLegacyFuzzConverted; ++i)
        database.ConvertEntry(i, GPathName(target.c_str()), true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartObjectModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = ovfuzz::WriteScratchFile("legacy.pdf", data, size);
    const std::string target = ovfuzz::ScratchFolder() + "/legacy-entry";
    ovfuzz::Guarded([&] {
        GmLegacyActionListDatabase lists{GPathName(path.c_str())};
        LegacyFuzzWalk(lists, target + ".kxl");
    });
    ovfuzz::Guarded([&] {
        GmLegacyProfileDatabase profiles{GPathName(path.c_str())};
        LegacyFuzzWalk(profiles, target + ".qvp");
    });
    return 0;
}

// The recovery scan: the input is written as a file whose last startxref
// points nowhere, so that opening it always rebuilds the cross-reference
// data from a scan of the whole file; the rebuilt document is then read
// object by object, its streams decoded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char kRepairBrokenEnd[] = "\nstartxref\n999999999999\n%%EOF\n";
    std::string bytes(reinterpret_cast<const char*>(data), size);
    bytes += kRepairBrokenEnd;
    const std::string path =
        ovfuzz::WriteScratchFile("repair.pdf", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ovfuzz::OpenWalkSave(path, false, std::string());
    return 0;
}

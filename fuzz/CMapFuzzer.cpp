// CMap programs as embedded CMap streams carry them: parsing, then decoding
// the bytes of the input itself into codes and CIDs, with the identity CMap
// as parent.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "GFCMapCID.h"
#include "GFException.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const GBuffer program(data, static_cast<int32_t>(size));
    try {
        GFCMapCID cmap = GFCMapCID::Parse(program);
        cmap.SetParent(GFCMapCID::Predefined("Identity-H"));
        std::vector<GFCMapCID::Code> codes;
        cmap.Decode(program.Mid(0, 256), codes);
        uint32_t cid = 0;
        for (const auto& code : codes) cmap.GetCID(code, cid);
    } catch (const GFException&) {
    }
    return 0;
}

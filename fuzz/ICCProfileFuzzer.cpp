// ICC profiles as documents embed them (output intents, ICC-based colour
// spaces): the input is read as a profile and every question the checks
// and fixes ask of it is asked; a valid profile's bytes are the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "GBuffer.h"
#include "GICCProfileReader.h"
#include "GMemoryInStream.h"
#include "GString.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const GBuffer bytes(data, static_cast<int32_t>(size));
    GICCProfileReader reader(new GMemoryInStream(bytes), true);
    reader.GetColorSpaceSignature();
    if (!reader.IsValid()) return 0;
    reader.GetColorSpaceKind();
    reader.GetDeviceClass();
    reader.GetMajorVersion();
    reader.HasTag(GICCProfileReader::Signature("A2B1"));
    GString description;
    reader.GetDescription(description);
    uint8_t digest[16];
    reader.GetProfileID(digest);
    reader.GetDigest(digest);
    if (reader.GetData().Length() != bytes.Length()) std::abort();
    return 0;
}

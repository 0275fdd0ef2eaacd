// The DCT (JPEG) decoder. Input: a byte of read patterns, ColorTransform
// (one signed byte: -1 for not given), then the JPEG data.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "GADocFactory.h"
#include "GInStream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::Params params(data, size);
    const uint8_t exercise = params.U8();
    const int32_t colorTransform = static_cast<int8_t>(params.U8());
    ovfuzz::DecodeRest(params, exercise, [&](GInStream* source) {
        return GetDocFactory()->MakeOwningDCTStream(source, false, colorTransform, 0, 0, 0, 0);
    });
    return 0;
}

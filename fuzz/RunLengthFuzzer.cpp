// The RunLength decoder. Input: a byte of read patterns, then the coded data.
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
    ovfuzz::DecodeRest(params, exercise,
                       [](GInStream* source) { return GetDocFactory()->MakeOwningRunLengthStream(source, false); });
    return 0;
}

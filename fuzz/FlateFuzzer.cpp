// The Flate decoder with the predictors of its parameters. Input: a byte of
// read patterns, Predictor (one byte), Colors, BitsPerComponent and Columns
// (32 bits each, little-endian), then the compressed data.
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
    int32_t predictor = params.U8();
    const int32_t colors = params.I32();
    const int32_t bitsPerComponent = params.I32();
    const int32_t columns = params.I32();
    ovfuzz::DecodeRest(params, exercise, [&](GInStream* source) {
        return GetDocFactory()->MakeOwningFlateStream(source, false, predictor, colors, bitsPerComponent, columns);
    });
    return 0;
}

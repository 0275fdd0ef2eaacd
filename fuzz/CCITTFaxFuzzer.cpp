// The CCITT fax decoder. Input: a byte of read patterns, K (one signed
// byte), EndOfLine, EncodedByteAlign, EndOfBlock and BlackIs1 (one byte
// each, lowest bit), Columns and Rows (32 bits each, little-endian),
// DamagedRowsBeforeError (one byte), then the coded data.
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
    const int32_t k = static_cast<int8_t>(params.U8());
    const bool endOfLine = params.Bool();
    const bool encodedByteAlign = params.Bool();
    const bool endOfBlock = params.Bool();
    const bool blackIs1 = params.Bool();
    const int32_t columns = params.I32();
    const int32_t rows = params.I32();
    const int32_t damagedRowsBeforeError = params.U8();
    ovfuzz::DecodeRest(params, exercise, [&](GInStream* source) {
        return GetDocFactory()->MakeOwningCCITTFaxStream(source, false, k, endOfLine, encodedByteAlign, columns, rows,
                                                         endOfBlock, blackIs1, damagedRowsBeforeError);
    });
    return 0;
}

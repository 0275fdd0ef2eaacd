// The JBIG2 decoder with a globals stream. Input: a byte of read patterns,
// the length of the globals (16 bits, little-endian), the globals, then the
// embedded JBIG2 data of one page.
#include "GBuffer.h"
#include "GMemoryInStream.h"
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
    const GBuffer globals = params.Take(params.U16());
    ovfuzz::DecodeRest(params, exercise, [&](GInStream* source) {
        return GetDocFactory()->MakeOwningJBIG2Stream(source, false, new GMemoryInStream(new GBuffer(globals)));
    });
    return 0;
}

// The JPX (JPEG 2000) decoder: the header's image description, then the
// samples. Input: a byte of read patterns, then the JP2 file or codestream.
#include "GAJPXDecodeStream.h"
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
    ovfuzz::DecodeRest(params, exercise, [](GInStream* source) -> GInStream* {
        GAJPXDecodeStream* decoder = GetDocFactory()->MakeOwningJPXDecodeStream(source);
        if (decoder != nullptr) {
            ovfuzz::Guarded([&] { decoder->GetImageInfo(); });
        }
        return decoder;
    });
    return 0;
}

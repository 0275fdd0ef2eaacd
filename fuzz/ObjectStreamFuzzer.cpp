// Object streams: the input is a stream object in PDF syntax (its
// dictionary with N, First and any filters, then its data), read as the
// document reads an object stream: the header of numbers and offsets, then
// the objects as one array.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "GAArray.h"
#include "GANativeComprObjStream.h"
#include "GAObject.h"
#include "GAObjectImp.h"
#include "GBuffer.h"
#include "GTable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF) return 0;
    const GBuffer bytes(data, static_cast<int32_t>(size));
    ovfuzz::Guarded([&] {
        GAObject object;
        object.Attach(ovfuzz::ParseObject(bytes));
        GTable<uint32_t> numbers;
        GAArray objects;
        GANativeComprObjStream::ReadObjectStream(object, numbers, objects);
    });
    return 0;
}

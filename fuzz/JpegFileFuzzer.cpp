// Jpeg files as the user opens or places them: the bytes are read by the
// Jpeg picture source, header, pixels and profile.
#include "ImageFileFuzz.h"
#include "JpegPictureSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::ReadImageFile<KvelImg::JpegPictureSource>("input.jpeg", data, size);
    return 0;
}

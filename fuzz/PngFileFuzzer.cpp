// Png files as the user opens or places them: the bytes are read by the
// Png picture source, header, pixels and profile.
#include "ImageFileFuzz.h"
#include "PngPictureSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::ReadImageFile<KvelImg::PngPictureSource>("input.png", data, size);
    return 0;
}

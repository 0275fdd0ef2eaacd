// Tiff files as the user opens or places them: the bytes are read by the
// Tiff picture source, header, pixels and profile.
#include "ImageFileFuzz.h"
#include "TiffPictureSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::ReadImageFile<KvelImg::TiffPictureSource>("input.tiff", data, size);
    return 0;
}

// Photoshop files as the user opens or places them: the bytes are read by
// the Photoshop picture source (header, resources, pixels, clipping path),
// and walked as the resource block that TIFF files carry.
#include <memory>

#include "Compound.h"
#include "ImageFileFuzz.h"
#include "PhotoshopResources.h"
#include "PsdPictureSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialized = (KvelObj::Initialize(), true);
    (void)initialized;
    ovfuzz::ReadImageFile<KvelImg::PsdPictureSource>("input.psd", data, size);
    KvelImg::ClipInformant clip;
    KvelImg::ChannelInformant channels;
    KvelImg::VisitPhotoshopResources(data, size, clip);
    KvelImg::VisitPhotoshopResources(data, size, channels);
    std::unique_ptr<KvelObj::Compound> path(clip.GetClipPath());
    for (int32_t i = 0; i < channels.GetChannelCount(); ++i) channels.GetChannelInfo(i);
    return 0;
}

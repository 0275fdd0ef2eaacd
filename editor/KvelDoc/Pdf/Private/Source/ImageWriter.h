#pragma once
// Pictures written back as image XObjects of the engine document: a colour
// space that states the paint's channel-to-separation mapping, a soft mask
// from an alpha channel, and a filter chosen from where the pixels came
// from. Images already written for the same picture and mapping are reused;
// a picture whose pixels changed is encoded again into the same resource.
#include <cstdint>
#include <memory>
#include <vector>

#include "GSharedObject.h"
#include "PicturePaint.h"

namespace KvelImg {
class PictureSource;
}

class GODocument;
class GOImage;
class GOImageResource;

namespace KvelDoc {

// The writer's images: by picture and channel mapping, and soft masks by
// picture, alpha channel and inversion. It keeps the resources alive.
class ImageCache {
public:
    GSharedObject<GOImageResource> FindImage(const KvelPaint::PicturePointer& picture,
                                             const KvelPaint::ChannelMapping& mapping) const;
    GSharedObject<GOImageResource> FindSoftMask(const KvelPaint::PicturePointer& picture, int32_t alpha,
                                                bool inverted) const;
    // In the place of an entry with the same key.
    void StoreImage(const KvelPaint::PicturePointer& picture, const KvelPaint::ChannelMapping& mapping,
                    GOImageResource* image);
    void StoreSoftMask(const KvelPaint::PicturePointer& picture, int32_t alpha, bool inverted, GOImageResource* mask);
    // Image masks by the mask's picture.
    GSharedObject<GOImageResource> FindStencil(const std::shared_ptr<KvelImg::PictureSource>& source) const;
    void StoreStencil(const std::shared_ptr<KvelImg::PictureSource>& source, GOImageResource* mask);
    size_t GetImageCount() const { return fImages.size(); }
    size_t GetSoftMaskCount() const { return fMasks.size(); }

private:
    struct ImageEntry {
        KvelPaint::PicturePointer picture;
        KvelPaint::ChannelMapping mapping;
        GSharedObject<GOImageResource> image;
    };
    struct MaskEntry {
        KvelPaint::PicturePointer picture;
        int32_t alpha;
        bool inverted;
        GSharedObject<GOImageResource> mask;
    };
    struct StencilEntry {
        std::shared_ptr<KvelImg::PictureSource> source;
        GSharedObject<GOImageResource> mask;
    };
    std::vector<ImageEntry> fImages;
    std::vector<StencilEntry> fStencils;
    std::vector<MaskEntry> fMasks;
};

// The colour space and channels a picture is written with.
struct ImageColorSpace {
    GAObject space;
    std::vector<int32_t> channels;
};

// The image of the picture under the mapping (see above), a new engine image
// object owned by the caller over a resource of `target`. A mapping that
// writes no channel, or a picture in a colour model with no PDF space (HSB),
// writes no image: SaveException. `separationMode` writes a single ink as a
// separation even when it is black.
GOImage* CreateImageXObject(const KvelPaint::PicturePointer& picture, const KvelPaint::ChannelMapping& mapping,
                            int32_t alpha, bool maskInverted, GODocument& target, ImageCache& cache,
                            bool separationMode = false);
// The image mask of a stencil mask's picture: its first channel's samples,
// one bit each, over a resource of `target`, written once per picture. A
// picture of more than one bit per sample holds no stencil: SaveException.
GOImage* CreateImageMaskXObject(const std::shared_ptr<KvelImg::PictureSource>& source, GODocument& target,
                                ImageCache& cache);
// Whether the image already holds what the paint would write: the picture
// read from that very image, pixels unchanged since, its own channels on
// their own separations and its own alpha. Writing it again would only
// re-encode the same samples (and lose what the encoder cannot repeat).
bool ImageHoldsPicturePaint(GOImage& image, const KvelPaint::PicturePaint& paint);
GOImage* WritePictureImage(const KvelPaint::PicturePaint& paint, GODocument& target, ImageCache& cache);

}  // namespace KvelDoc

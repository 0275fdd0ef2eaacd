#pragma once
// Pictures read from image XObjects and inline images: which separation
// each picture channel paints, which channel holds the alpha and whether it
// reads inverted, and the external file an OPI form names for its image.
#include <memory>
#include <vector>

#include "ColorList.h"
#include "FileSpec.h"
#include "PicturePaint.h"
#include "PictureSource.h"

class GOImage;
class GOImageInterface;

namespace KvelImg {
class OpiInfo;
}

namespace KvelDoc {

class ColorantMap;
class Document;

// One flag per picture channel, true where the image's Decode pair runs
// from high to low; an Indexed image gives one false flag per component of
// its base space, whatever its Decode.
std::vector<bool> ReadDecodeInversions(GOImageInterface& image);

// Fills `mapping` for a picture of the colour model made from the image and
// adds the separations it paints to `inks`. `inverted` holds a flag per
// picture channel (missing ones read false); `overprint` is the fill
// overprint of the image's state. An "All" colourant among a DeviceN
// image's colourants makes the mapping the registration colour and is
// reported as a warning. std::logic_error "Color space not implemented."
// for a model no image gives.
void MapPictureChannels(ColorantMap& colorants, GOImageInterface& image, KvelImg::PictureColorSpace model,
                        const std::vector<bool>& inverted, bool overprint, KvelPaint::ChannelMapping& mapping,
                        KvelColor::SeparationSet& inks);

// The file of the image's external high-resolution copy: the OPI file when
// it exists, else the absolute location of a "zrn-file:" text, else its
// relative part resolved against the document's folder; null without one.
std::shared_ptr<KvelSys::FileSpec> ResolveImageLink(const KvelImg::OpiInfo* info, const Document& document);

// The alpha of a picture made from an image XObject: its channel (the
// first after the colour channels; -1 without alpha) and whether the soft
// mask's Decode reads it inverted.
struct PictureAlpha {
    int32_t channel = -1;
    bool inverted = false;
};
PictureAlpha ReadPictureAlpha(GOImage& image, const KvelImg::PictureData& picture);

}  // namespace KvelDoc

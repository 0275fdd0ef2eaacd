#pragma once
// Picture paints: an image fills the object, drawn through its outline. The
// transformation maps the image's unit square into the object's space. The
// mask channel and the channel mapping are checked against the picture
// whenever they are read, and a value the picture cannot have is replaced
// in the paint.
#include <memory>

#include "Paint.h"

namespace KvelImg {
class PictureData;
}

namespace KvelPaint {

// A picture channel index (-1 for none) with a flag that the code drawing
// and editing pictures gives its meaning; new entries get false.
struct PictureChannel {
    int32_t channel = -1;
    bool flag = false;
    bool operator==(const PictureChannel& o) const { return channel == o.channel && flag == o.flag; }
    bool operator!=(const PictureChannel& o) const { return !(*this == o); }
};

struct PictureChannelPolicy {
    using Value = PictureChannel;
};

// Separations to picture channels; the sparse flag is the overprint.
using ChannelMapping = KvelColor::ColorList<PictureChannelPolicy>;

using PicturePointer = std::shared_ptr<KvelImg::PictureData>;

class PicturePaint : public Paint {
public:
    PicturePaint(const Transformation& transformation, const PicturePointer& picture, int32_t maskChannel,
                 const ChannelMapping& mapping, bool maskInverted);

    std::shared_ptr<PaintFactory> CreateFactory() const override;
    // The stored mapping's separations with its flags.
    KvelColor::SeparationSet GetColorSpace() const override;
    bool IsEqual(const Paint& other) const override;

    const PicturePointer& GetPicture() const { return fPicture; }
    // A stored index the picture has no channel for becomes its first alpha
    // channel, or -1 without one.
    int32_t GetMaskChannel() const;
    // A mapping that names a channel the picture lacks becomes the picture's
    // default mapping, with the old sparse flag.
    const ChannelMapping& GetChannelMapping() const;
    bool IsMaskInverted() const { return fMaskInverted; }

private:
    PicturePointer fPicture;
    // Corrected by the checking accessors, on the main thread.
    mutable int32_t fMaskChannel;
    mutable ChannelMapping fMapping;
    bool fMaskInverted;
};

class PicturePaintFactory : public PaintFactory {
public:
    // An empty mapping whose all value is -1, no picture, no mask.
    PicturePaintFactory();
    explicit PicturePaintFactory(const ChannelMapping& mapping);
    // The mask channel and mapping as the checking accessors give them.
    explicit PicturePaintFactory(const PicturePaint& paint);

    // Not inverted without a mask channel.
    std::shared_ptr<const Paint> CreatePaint() const override;

    ChannelMapping& GetChannelMapping() { return fMapping; }
    PicturePointer& GetPicture() { return fPicture; }
    int32_t& GetMaskChannel() { return fMaskChannel; }
    bool& GetMaskInverted() { return fMaskInverted; }

private:
    ChannelMapping fMapping;
    PicturePointer fPicture;
    int32_t fMaskChannel = -1;
    bool fMaskInverted = false;
};

// The paint with another mask channel.
std::shared_ptr<const Paint> WithMaskChannel(const PicturePaint& paint, int32_t channel);
// The mapping of a new picture paint, from the picture's channel names.
ChannelMapping MakeDefaultPictureMapping(const PicturePointer& picture);
// Channel mappings equal: all values, flags, separations and channels.
bool SameMapping(const ChannelMapping& a, const ChannelMapping& b);
KvelColor::SeparationSet MappingColorSpace(const ChannelMapping& mapping);

// Effective resolutions in pixels per inch of the picture placed by the
// transformation; 0 when the transformation collapses the image's width.
double GetHorizontalResolution(const std::shared_ptr<const PicturePaint>& paint);
double GetVerticalResolution(const std::shared_ptr<const PicturePaint>& paint);
double GetHorizontalResolution(const KvelImg::PictureData& picture, const Transformation& transformation);
double GetVerticalResolution(const KvelImg::PictureData& picture, const Transformation& transformation);

}  // namespace KvelPaint

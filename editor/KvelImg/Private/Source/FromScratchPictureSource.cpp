/*
 * Sizes and describes a blank picture of 8-bit samples. The measures are checked and turned into a
 * byte count while the arguments for the buffered base are evaluated, so bad measures throw before
 * that base is constructed. The constructor taking a colour space derives the channel count from
 * it, delegates to the ink constructor and then sets the kind.
 */
#include "FromScratchPictureSource.h"

#include <stdexcept>

namespace KvelImg {

namespace {

int32_t ScratchColorChannels(PictureColorSpace kind) {
    switch (kind) {
    case kPictureGray: return 1;
    case kPictureRgb:
    case kPictureHsb:
    case kPictureLab: return 3;
    default: throw std::logic_error("Using this ColorSpace, an other constructor should be used.");
    }
}

// In 64 bits: a size past 2^32 stays what it is.
int64_t ScratchStorageSize(int32_t width, int32_t height, int32_t colorChannels, int32_t alphaChannels) {
    if (width < 0 || height < 0 || colorChannels < 0 || alphaChannels < 0)
        throw std::logic_error("<KvelImg::FromScratchPictureSource> negative measures");
    const int64_t channels = static_cast<int64_t>(colorChannels) + alphaChannels;
    // Called for its exception alone, when a line is too long. The total may still pass 32 bits:
    // 50000 by 50000 pixels with 4 channels need 10,000,000,000 bytes.
    CheckedBytesPerLine(8, channels, width);
    return static_cast<int64_t>(width) * height * channels;
}

}  // namespace

FromScratchPictureSource::FromScratchPictureSource(int32_t width, int32_t height, int32_t colorChannels,
                                                   int32_t alphaChannels,
                                                   std::shared_ptr<KvelColor::ICCProfile> profile)
    : BufferedPictureSource(8, ScratchStorageSize(width, height, colorChannels, alphaChannels)),
      fWidth(width),
      fHeight(height),
      fColorChannels(colorChannels),
      fKind(kPictureInks),
      fAlphaChannels(alphaChannels),
      fProfile(std::move(profile)) {}

FromScratchPictureSource::FromScratchPictureSource(int32_t width, int32_t height, PictureColorSpace kind,
                                                   int32_t alphaChannels,
                                                   std::shared_ptr<KvelColor::ICCProfile> profile)
    : FromScratchPictureSource(width, height, ScratchColorChannels(kind), alphaChannels, std::move(profile)) {
    // The delegated constructor has just stored kPictureInks, so the real kind can only be set
    // afterwards.
    fKind = kind;
}

FromScratchPictureSource::~FromScratchPictureSource() = default;

uni16string FromScratchPictureSource::GetChannelName(int32_t index) const {
    // Names may be unset or fewer than the channels; the base then supplies the name.
    if (!fNames.empty() && index >= 0 && static_cast<size_t>(index) < fNames.size())
        return fNames[static_cast<size_t>(index)];
    return BufferedPictureSource::GetChannelName(index);
}

}  // namespace KvelImg

#pragma once
// A new, empty picture of a given size at 8 bits per sample that the
// program fills itself through the buffered base's data provider.
#include <cstdint>
#include <memory>
#include <vector>

#include "BufferedPictureSource.h"

namespace KvelImg {

class FromScratchPictureSource : public BufferedPictureSource {
public:
    // Named inks.
    FromScratchPictureSource(int32_t width, int32_t height, int32_t colorChannels, int32_t alphaChannels,
                             std::shared_ptr<KvelColor::ICCProfile> profile);
    // Gray, RGB, HSB or Lab; any other kind is refused with a std::logic_error
    // before storage is made.
    FromScratchPictureSource(int32_t width, int32_t height, PictureColorSpace kind, int32_t alphaChannels,
                             std::shared_ptr<KvelColor::ICCProfile> profile);
    ~FromScratchPictureSource() override;

    void SetChannelNames(const std::vector<uni16string>& names) { fNames = names; }

    PictureColorSpace GetColorSpace() const override { return fKind; }
    int32_t GetWidth() const override { return fWidth; }
    int32_t GetHeight() const override { return fHeight; }
    int32_t GetBitsPerComponent() const override { return 8; }
    int32_t GetColorChannelCount() const override { return fColorChannels; }
    int32_t GetAlphaChannelCount() const override { return fAlphaChannels; }
    uni16string GetChannelName(int32_t index) const override;
    int32_t GetCompression() const override { return 0; }
    KvelObj::Compound* GetClipPath() const override { return nullptr; }
    std::shared_ptr<ColorTable> GetColorTable() const override { return nullptr; }
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override { return fProfile; }

private:
    int32_t fWidth;
    int32_t fHeight;
    int32_t fColorChannels;
    PictureColorSpace fKind;
    int32_t fAlphaChannels;
    std::vector<uni16string> fNames;
    std::shared_ptr<KvelColor::ICCProfile> fProfile;
};

}  // namespace KvelImg

#pragma once
// The reader of a JPEG file: the header when made, the whole image and its
// ICC profile on the first request for either.
#include <cstdint>
#include <memory>
#include <vector>

#include "FilePictureSource.h"

namespace KvelImg {

class JpegPictureSource : public FilePictureSource {
public:
    // "UNABLE TO OPEN" when the file cannot be opened, "UNSUPPORTED JPG"
    // when libjpeg refuses it, for colour spaces other than gray, RGB and
    // CMYK, and for images whose pixels would not fit the picture budget.
    explicit JpegPictureSource(const KvelSys::FileSpec& spec);
    ~JpegPictureSource() override;

    // Decodes first when needed; the stream reads the decoded lines in place.
    std::shared_ptr<PictureStream> CreateStream() override;
    PictureColorSpace GetColorSpace() const override { return fKind; }
    int32_t GetWidth() const override { return static_cast<int32_t>(fWidth); }
    int32_t GetHeight() const override { return static_cast<int32_t>(fHeight); }
    double GetHorizontalResolution() const override { return fHorizontalResolution; }
    double GetVerticalResolution() const override { return fVerticalResolution; }
    int32_t GetBitsPerComponent() const override { return 8; }
    int32_t GetColorChannelCount() const override { return static_cast<int32_t>(fChannelNames.size()); }
    int32_t GetAlphaChannelCount() const override { return 0; }
    uni16string GetChannelName(int32_t index) const override;
    int32_t GetCompression() const override { return 1; }
    KvelObj::Compound* GetClipPath() const override { return nullptr; }
    std::shared_ptr<ColorTable> GetColorTable() const override { return nullptr; }
    // Decodes first when needed: the profile is read with the pixels.
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override;

private:
    // Fills the pixels and the profile; damaged data that libjpeg decodes
    // with warnings sets the unreadable flag. A failure clears the pixels
    // and throws "UNSUPPORTED JPG".
    void Decode() const;

    PictureColorSpace fKind = kPictureNone;
    std::vector<uni16string> fChannelNames;
    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    double fHorizontalResolution = 300.0;
    double fVerticalResolution = 300.0;
    mutable std::vector<uint8_t> fPixels;
    mutable std::shared_ptr<KvelColor::ICCProfile> fIccProfile;
};

}  // namespace KvelImg

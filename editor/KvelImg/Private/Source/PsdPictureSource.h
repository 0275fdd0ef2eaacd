#pragma once
// The picture source of a Photoshop document file: the file's description,
// read once, in the picture-source view (process channels first, then spot
// channels, then alpha channels), and streams over readers of their own.
#include <cstdint>
#include <memory>
#include <vector>

#include "FilePictureSource.h"

namespace KvelImg {

class PsdPictureSource : public FilePictureSource {
public:
    class Impl;

    // An ImageException of the reader's error ("PSD INCORRECT HEADER",
    // "UNEXPECTED END OF FILE", "UNSUPPORTED PSD", ...).
    explicit PsdPictureSource(const KvelSys::FileSpec& spec);
    ~PsdPictureSource() override;

    std::shared_ptr<PictureStream> CreateStream() override;
    PictureColorSpace GetColorSpace() const override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    double GetHorizontalResolution() const override;
    double GetVerticalResolution() const override;
    int32_t GetBitsPerComponent() const override;
    int32_t GetChannelCount() const override;
    int32_t GetColorChannelCount() const override;
    int32_t GetAlphaChannelCount() const override;
    uni16string GetChannelName(int32_t index) const override;
    ChannelInfo GetChannelInfo(int32_t index) const override;
    int32_t GetCompression() const override { return 0; }
    KvelObj::Compound* GetClipPath() const override;
    std::shared_ptr<ColorTable> GetColorTable() const override;
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override;

private:
    std::shared_ptr<Impl> fImpl;
};

// The ImageException of a reader's error code.
[[noreturn]] void RefusePhotoshopFile(int32_t code);

}  // namespace KvelImg

#pragma once
// The reader of a TIFF file: the first image's description when made, its
// pixels strip by strip or tile by tile as streams read them (YCbCr images
// through libtiff's RGBA interface, decoded whole once), and its ICC profile
// on the first request.
#include <cstdint>
#include <memory>
#include <vector>

#include "FilePictureSource.h"

namespace KvelImg {

class TiffPictureSource : public FilePictureSource {
public:
    // "UNABLE TO OPEN" when libtiff cannot open the file; "UNSUPPORTED TIFF"
    // for a missing tag, an unsupported bit depth, planar configuration or
    // photometric interpretation, YCbCr with old-style JPEG compression,
    // CIE Lab of other than 3 samples of 8 or 16 bits, a palette of more
    // than 16 bits or without its ColorMap, and fewer samples than the
    // photometric interpretation needs.
    explicit TiffPictureSource(const KvelSys::FileSpec& spec);
    ~TiffPictureSource() override;

    // Empty when the file can no longer be opened, libtiff's RGBA interface
    // refuses the image, a tiled image lacks its tile size, or a strip, tile
    // or the RGBA raster is not positive or would not fit the picture
    // budget; "UNSUPPORTED TIFF" when the tile size is not positive.
    std::shared_ptr<PictureStream> CreateStream() override;
    PictureColorSpace GetColorSpace() const override { return fKind; }
    int32_t GetWidth() const override { return static_cast<int32_t>(fWidth); }
    int32_t GetHeight() const override { return static_cast<int32_t>(fHeight); }
    double GetHorizontalResolution() const override { return fHorizontalResolution; }
    double GetVerticalResolution() const override { return fVerticalResolution; }
    int32_t GetBitsPerComponent() const override { return fColorTable ? 8 : fBitsPerSample; }
    int32_t GetColorChannelCount() const override { return fColorChannels; }
    int32_t GetAlphaChannelCount() const override { return fAlphaChannels; }
    uni16string GetChannelName(int32_t index) const override;
    ChannelInfo GetChannelInfo(int32_t index) const override;
    int32_t GetCompression() const override { return fJpegCompressed ? 1 : 0; }
    KvelObj::Compound* GetClipPath() const override;
    std::shared_ptr<ColorTable> GetColorTable() const override { return fColorTable; }
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override;

    // For the streams: the file's own layout.
    int32_t GetBitsPerSample() const { return fBitsPerSample; }
    int32_t GetSamplesPerPixel() const { return fSamplesPerPixel; }
    const std::vector<uint32_t>& GetRaster() const { return fRaster; }

private:
    // The clipping path, and the names, kinds and order of the extra
    // channels from the file's Photoshop resources.
    void DescribePhotoshopChannels(const uint8_t* block, uint32_t size, int32_t extra);

    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    double fHorizontalResolution = 300.0;
    double fVerticalResolution = 300.0;
    int32_t fBitsPerSample = 0;
    int32_t fSamplesPerPixel = 0;
    int32_t fColorChannels = 0;
    int32_t fAlphaChannels = 0;
    PictureColorSpace fKind = kPictureNone;
    std::vector<uni16string> fChannelNames;
    std::vector<ChannelInfo> fChannelInfos;
    std::shared_ptr<ColorTable> fColorTable;
    bool fJpegCompressed = false;
    std::vector<uint32_t> fRaster;
    mutable bool fIccProfileRead = false;
    bool fRgba = false;
    mutable std::shared_ptr<KvelColor::ICCProfile> fIccProfile;
    std::vector<int32_t> fChannelOrder;
    std::vector<uint8_t> fInvertedChannels;
    std::unique_ptr<KvelObj::Compound> fClipPath;
};

}  // namespace KvelImg

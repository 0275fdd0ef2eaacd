#pragma once
// Streams that wrap another picture stream and change, line by line, its
// bit depth, its colour space or the polarity of its leading channels.
#include <cstdint>
#include <memory>
#include <vector>

#include "PictureSource.h"

namespace KvelColor {
class ColorConverter;
class ICCProfile;
}  // namespace KvelColor

namespace KvelImg {

// Any depth to one byte per sample; 8-bit lines pass through.
class BitToOneByteStreamConverter : public PictureStream {
public:
    explicit BitToOneByteStreamConverter(std::shared_ptr<PictureStream> stream);

    int32_t GetWidth() const override { return fStream->GetWidth(); }
    int32_t GetHeight() const override { return fStream->GetHeight(); }
    int32_t GetChannelCount() const override { return fStream->GetChannelCount(); }
    int32_t GetBitsPerComponent() const override { return 8; }
    bool ReadLine(uint8_t* first, uint8_t* last) override;

private:
    std::shared_ptr<PictureStream> fStream;
    int32_t fBits;
    size_t fSamples;
    bool fConvert;
    std::vector<uint8_t> fBuffer;
};

// Any depth to any other, through 8 bits when neither side is 8.
class BitToBitStreamConverter : public PictureStream {
public:
    BitToBitStreamConverter(std::shared_ptr<PictureStream> stream, int32_t bits);

    int32_t GetWidth() const override { return fStream->GetWidth(); }
    int32_t GetHeight() const override { return fStream->GetHeight(); }
    int32_t GetChannelCount() const override { return fStream->GetChannelCount(); }
    int32_t GetBitsPerComponent() const override { return fBits; }
    bool ReadLine(uint8_t* first, uint8_t* last) override;

private:
    int32_t fBits;
    size_t fSamples = 0;
    bool fPack = false;
    std::vector<uint8_t> fBuffer;
    std::shared_ptr<PictureStream> fStream;
};

// The leading colour channels of every pixel through a converter between
// two profiles; the channels after them are carried along. The depth stays.
class ColorSpaceConverter : public PictureStream {
public:
    // The profiles are kept for the converter, which refers to them.
    ColorSpaceConverter(std::shared_ptr<PictureStream> stream, std::shared_ptr<KvelColor::ICCProfile> source,
                        std::shared_ptr<KvelColor::ICCProfile> target, int32_t setting);
    ~ColorSpaceConverter() override;

    int32_t GetWidth() const override { return fStream->GetWidth(); }
    int32_t GetHeight() const override { return fStream->GetHeight(); }
    int32_t GetChannelCount() const override;
    int32_t GetBitsPerComponent() const override { return fStream->GetBitsPerComponent(); }
    bool ReadLine(uint8_t* first, uint8_t* last) override;

    int32_t GetTargetColorChannelCount() const;
    int32_t GetExtraChannelCount() const;
    PictureColorSpace GetTargetColorSpace() const;

private:
    int32_t SourceColorChannelCount() const;

    std::shared_ptr<PictureStream> fStream;
    std::shared_ptr<KvelColor::ICCProfile> fSource;
    std::shared_ptr<KvelColor::ICCProfile> fTarget;
    int32_t fSetting;
    std::vector<uint8_t> fInput;
    std::vector<float> fInputFractions;
    std::vector<float> fOutputFractions;
    std::shared_ptr<KvelColor::ColorConverter> fConverter;
};

// Complements the first n channels of every pixel (v becomes 2^bits - 1 - v).
class InvertColorChannelsStream : public PictureStream {
public:
    InvertColorChannelsStream(std::shared_ptr<PictureStream> stream, int32_t n);

    int32_t GetWidth() const override { return fStream->GetWidth(); }
    int32_t GetHeight() const override { return fStream->GetHeight(); }
    int32_t GetChannelCount() const override { return fStream->GetChannelCount(); }
    int32_t GetBitsPerComponent() const override { return fStream->GetBitsPerComponent(); }
    bool ReadLine(uint8_t* first, uint8_t* last) override;

private:
    std::shared_ptr<PictureStream> fStream;
    int32_t fCount;
};

}  // namespace KvelImg

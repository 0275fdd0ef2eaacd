/*
 * Adapts picture streams by wrapping one in another: each ReadLine pulls one line from the wrapped
 * stream, changes its samples and leaves the result in the caller's range. The depth and colour
 * converters read into a buffer of their own, since the line changes size, while the channel
 * inverter works directly in the caller's range. A false from the wrapped stream is passed on.
 * Wrappers can be stacked, as the depth converter does to go through 8 bits.
 */
#include "StreamConverters.h"

#include <algorithm>
#include <stdexcept>

#include "ChannelRoutines.h"
#include "ColorConverter.h"
#include "ICCProfile.h"
#include "SampleConverters.h"

namespace KvelImg {

namespace {

// Used in the constructors before the stream is first queried, so a null pointer throws instead of
// being dereferenced.
std::shared_ptr<PictureStream> RequireStream(std::shared_ptr<PictureStream> stream) {
    if (!stream)
        throw std::logic_error("<KvelImg::PictureStream> no stream to convert");
    return stream;
}

// A negative width or channel count is taken as zero, which keeps the product from wrapping to a
// huge size.
size_t SamplesPerLine(const PictureStream& stream) {
    return static_cast<size_t>(std::max(stream.GetChannelCount(), 0)) *
           static_cast<size_t>(std::max(stream.GetWidth(), 0));
}

}  // namespace

// The initialisers after fStream read from it, which works because it is declared first. Depth and
// line size are taken once here, so the wrapped stream must not change them later.
BitToOneByteStreamConverter::BitToOneByteStreamConverter(std::shared_ptr<PictureStream> stream)
    : fStream(RequireStream(std::move(stream))),
      fBits(fStream->GetBitsPerComponent()),
      fSamples(SamplesPerLine(*fStream)),
      fConvert(fBits != 8) {
    // Sized by the wrapped stream's line, not by this stream's 8-bit line.
    if (fConvert)
        fBuffer.resize(static_cast<size_t>(fStream->GetBytesPerLine()));
}

bool BitToOneByteStreamConverter::ReadLine(uint8_t* first, uint8_t* last) {
    if (!fConvert)
        return fStream->ReadLine(first, last);
    CheckLineRange(first, last);
    // The read goes to the private buffer, so a failed read leaves the caller's range unwritten.
    if (!fStream->ReadLine(fBuffer.data(), fBuffer.data() + fBuffer.size()))
        return false;
    BitToOneByteConverter(fBits).Convert(first, fBuffer.data(), fSamples);
    return true;
}

BitToBitStreamConverter::BitToBitStreamConverter(std::shared_ptr<PictureStream> stream, int32_t bits) : fBits(bits) {
    stream = RequireStream(std::move(stream));
    // Equal depths use the wrapped stream directly, which avoids the loss of passing through 8
    // bits.
    if (bits == stream->GetBitsPerComponent()) {
        fStream = std::move(stream);
        return;
    }
    // Every other case goes to 8 bits first: a 16-bit 0x1234 going to 4 bits becomes 0x12 and then
    // 18 / 17 = 1. When the wanted depth is 8 this stage is the whole job, and when the source is
    // 8 it passes lines through.
    fStream = std::make_shared<BitToOneByteStreamConverter>(std::move(stream));
    if (bits != 8) {
        fPack = true;
        fSamples = SamplesPerLine(*fStream);
        fBuffer.resize(static_cast<size_t>(fStream->GetBytesPerLine()));
    }
}

bool BitToBitStreamConverter::ReadLine(uint8_t* first, uint8_t* last) {
    if (!fPack)
        return fStream->ReadLine(first, last);
    CheckLineRange(first, last);
    if (!fStream->ReadLine(fBuffer.data(), fBuffer.data() + fBuffer.size()))
        return false;
    OneByteToBitConverter(fBits).Convert(first, fBuffer.data(), fSamples);
    return true;
}

ColorSpaceConverter::ColorSpaceConverter(std::shared_ptr<PictureStream> stream,
                                         std::shared_ptr<KvelColor::ICCProfile> source,
                                         std::shared_ptr<KvelColor::ICCProfile> target, int32_t setting)
    : fStream(RequireStream(std::move(stream))),
      fSource(std::move(source)),
      fTarget(std::move(target)),
      fSetting(setting) {
    if (!fSource || !fTarget)
        throw std::logic_error("<KvelImg::ColorSpaceConverter> no colour space");
}

ColorSpaceConverter::~ColorSpaceConverter() = default;

int32_t ColorSpaceConverter::SourceColorChannelCount() const {
    return KvelColor::GetComponentCount(fSource->GetColorSpace());
}

int32_t ColorSpaceConverter::GetTargetColorChannelCount() const {
    return KvelColor::GetComponentCount(fTarget->GetColorSpace());
}

// Negative when the stream has fewer channels than the source profile needs; ReadLine refuses that
// case.
int32_t ColorSpaceConverter::GetExtraChannelCount() const {
    return fStream->GetChannelCount() - SourceColorChannelCount();
}

// Going from CMYK with one alpha channel to RGB gives 1 + 3 = 4 channels.
int32_t ColorSpaceConverter::GetChannelCount() const {
    return GetExtraChannelCount() + GetTargetColorChannelCount();
}

PictureColorSpace ColorSpaceConverter::GetTargetColorSpace() const {
    return MapFromKvelColorColorSpace(fTarget->GetColorSpace());
}

bool ColorSpaceConverter::ReadLine(uint8_t* first, uint8_t* last) {
    CheckLineRange(first, last);
    // Built on the first line and reused, so a failure to create it shows up here and not in the
    // constructor.
    if (!fConverter)
        fConverter = KvelColor::CreateConverter(*fSource, *fTarget, fSetting);
    const int32_t inChannels = fStream->GetChannelCount();
    const int32_t sourceColors = SourceColorChannelCount();
    if (GetExtraChannelCount() < 0)
        throw std::logic_error("<KvelImg::ColorSpaceConverter> fewer channels than the colour space has");
    // Resizing on each call costs little, because the vector keeps its storage between lines.
    fInput.resize(static_cast<size_t>(fStream->GetBytesPerLine()));
    if (!fStream->ReadLine(fInput.data(), fInput.data() + fInput.size()))
        return false;
    const int32_t bits = fStream->GetBitsPerComponent();
    const size_t width = static_cast<size_t>(std::max(fStream->GetWidth(), 0));
    const size_t inStride = static_cast<size_t>(inChannels);
    const int32_t outChannels = GetChannelCount();
    const size_t outStride = static_cast<size_t>(outChannels);
    fInputFractions.resize(width * inStride);
    fOutputFractions.resize(width * outStride);
    // Extra channels are turned into fractions too, as the converter is given whole pixels.
    BitToFloatConverter(bits).Convert(fInputFractions.data(), fInput.data(), width * inStride);
    const bool fromLab = fSource->GetColorSpace() == KvelColor::Lab;
    const bool toLab = fTarget->GetColorSpace() == KvelColor::Lab;
    // The profile converter takes and gives native Lab; picture samples hold
    // it normalised.
    if (fromLab && sourceColors >= 3) {
        for (size_t p = 0; p < width; ++p) {
            float* lab = fInputFractions.data() + p * inStride;
            lab[0] *= 100.0f;
            lab[1] = lab[1] * 255.0f - 128.0f;
            lab[2] = lab[2] * 255.0f - 128.0f;
        }
    }
    if (width > 0)
        fConverter->Convert(fInputFractions.data(), fOutputFractions.data(), inChannels, static_cast<int32_t>(width));
    // The inverse of the step above: L* 50 becomes 0.5 and a* 0 becomes 128 / 255. It must come
    // before the store, which clamps to the range 0 to 1.
    if (toLab && GetTargetColorChannelCount() >= 3) {
        for (size_t p = 0; p < width; ++p) {
            float* lab = fOutputFractions.data() + p * outStride;
            lab[0] /= 100.0f;
            lab[1] = (lab[1] + 128.0f) / 255.0f;
            lab[2] = (lab[2] + 128.0f) / 255.0f;
        }
    }
    // Colours that leave the range are clamped here, and the output keeps the input depth.
    FloatToBitConverter(bits).Convert(first, fOutputFractions.data(), width * outStride);
    return true;
}

InvertColorChannelsStream::InvertColorChannelsStream(std::shared_ptr<PictureStream> stream, int32_t n)
    : fStream(RequireStream(std::move(stream))), fCount(n) {}

bool InvertColorChannelsStream::ReadLine(uint8_t* first, uint8_t* last) {
    if (!fStream->ReadLine(first, last))
        return false;
    const int32_t channels = fStream->GetChannelCount();
    const int32_t bits = fStream->GetBitsPerComponent();
    // A negative count inverts nothing and one above the channel count inverts them all.
    const int32_t n = std::clamp(fCount, 0, std::max(channels, 0));
    const size_t width = static_cast<size_t>(std::max(fStream->GetWidth(), 0));
    if (n == 0 || width == 0)
        return true;
    if (n == channels) {
        // Pixel boundaries do not matter when every channel is inverted, so the line is done in
        // bulk, padding bits included.
        InvertBytes(first, static_cast<size_t>(PackedLineSize(bits, channels, fStream->GetWidth())));
        return true;
    }
    const int64_t invertedBits = static_cast<int64_t>(n) * bits;
    const int64_t pixelBits = static_cast<int64_t>(channels) * bits;
    // Whole bytes can be flipped when both the inverted part and the pixel end on byte boundaries,
    // for example 4 of 5 channels at 8 bits, or 2 of 4 at 4 bits.
    if (invertedBits % 8 == 0 && pixelBits % 8 == 0) {
        const size_t inverted = static_cast<size_t>(invertedBits / 8);
        const size_t pixel = static_cast<size_t>(pixelBits / 8);
        for (size_t p = 0; p < width; ++p)
            InvertBytes(first + p * pixel, inverted);
        return true;
    }
    // Depths that are multiples of 8 have already returned, so just the packed ones are left, such
    // as 3 of 4 channels at 1 bit.
    if (bits != 1 && bits != 2 && bits != 4)
        throw std::logic_error("<KvelImg::InvertColorChannelsStream> bps not implemented");
    const uint32_t maximum = (1u << bits) - 1u;
    for (size_t p = 0; p < width; ++p)
        for (int32_t c = 0; c < n; ++c) {
            const size_t i = p * static_cast<size_t>(channels) + static_cast<size_t>(c);
            WriteSample(first, i, bits, maximum - ReadSample(first, i, bits));
        }
    return true;
}

}  // namespace KvelImg

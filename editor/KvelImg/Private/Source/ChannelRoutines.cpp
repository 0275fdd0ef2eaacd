/*
 * Moves packed picture samples between layouts, and maps picture kinds to editor colour spaces
 * through one table searched in both directions. InterleaveChannels brings colour and alpha to a
 * common depth with RaiseBitDepth and then joins them with InterleaveSamples; InvertColorSamples
 * splits a line, complements the colour part and joins it again. Joining and splitting copy whole
 * bytes where both parts of a pixel fill bytes, and go through bit strings otherwise. The sample
 * routines get bare pointers, so the caller must size the buffers for the pixel count.
 */
#include "ChannelRoutines.h"

#include <cstring>
#include <stdexcept>

#include "SampleConverters.h"

namespace KvelImg {

namespace {

// Indexed by picture kind.
const KvelColor::ColorSpace kEditorSpaces[7] = {KvelColor::None, KvelColor::Cmyk, KvelColor::Inks, KvelColor::Gray,
                                                KvelColor::Rgb,  KvelColor::Hsb,  KvelColor::Lab};

// Scaling keeps full range at full range, zero extension keeps the number: a 4-bit 9 becomes 9 ×
// 17 = 153 in 8 bits when scaled, and stays 9 when zero extended.
void DoubleBitDepth(uint8_t* destination, const uint8_t* source, int32_t bits, size_t count, bool zeroExtended) {
    if (!(bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16))
        return;
    // v × (2^bits + 1) repeats the sample in both halves: b b, v × 5, v × 17.
    const uint32_t scale = zeroExtended ? 1u : (1u << bits) + 1u;
    // Sample i is written from bit 2 × i × bits on, while the samples still to be read end at bit
    // i × bits. Counting down therefore keeps an in-place call from overwriting unread input;
    // counting up would destroy it.
    for (size_t i = count; i-- > 0;)
        WriteSample(destination, i, bits * 2, ReadSample(source, i, bits) * scale);
}

}  // namespace

KvelColor::ColorSpace MapToKvelColorColorSpace(int32_t kind) {
    if (kind < 0 || kind > 6)
        throw std::logic_error("<KvelImg::MapToKvelColorColorSpace> Unknown colorspace.");
    return kEditorSpaces[kind];
}

// Searches the table that MapToKvelColorColorSpace indexes, so a change to the table changes both
// directions together.
PictureColorSpace MapFromKvelColorColorSpace(int32_t space) {
    for (int32_t kind = 0; kind < 7; ++kind)
        if (kEditorSpaces[kind] == space)
            return static_cast<PictureColorSpace>(kind);
    throw std::logic_error("<KvelImg::MapFromKvelColorColorSpace> Unknown colorspace.");
}

bool IsThreeComponentColorSpace(int32_t kind) { return kind == kPictureRgb || kind == kPictureHsb || kind == kPictureLab; }

void DoubleBitDepthScaled(uint8_t* destination, const uint8_t* source, int32_t bits, size_t count) {
    DoubleBitDepth(destination, source, bits, count, false);
}

void DoubleBitDepthZeroExtended(uint8_t* destination, const uint8_t* source, int32_t bits, size_t count) {
    DoubleBitDepth(destination, source, bits, count, true);
}

// Doubles step by step, so a scaled 1-bit 1 goes through 3 and 15 to 255 on its way to 8 bits. The
// target must be the source depth times a power of two, because the loop stops only once it has
// reached or passed it.
void RaiseBitDepth(const uint8_t* source, int32_t bits, uint8_t* destination, int32_t targetBits, size_t count,
                   bool zeroExtended) {
    // Nothing is written here, not even a plain copy: when the depth is already high enough, the
    // destination must hold the samples beforehand, as it does in InterleaveChannels.
    if (bits >= targetBits || !(bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16))
        return;
    // The first step reads the source; later ones work in place, last to first.
    const uint8_t* from = source;
    for (int32_t at = bits; at < targetBits && at <= 16; at *= 2) {
        DoubleBitDepth(destination, from, at, count, zeroExtended);
        from = destination;
    }
}

void InterleaveSamples(const uint8_t* color, int32_t colorBitsPerPixel, const uint8_t* alpha, int32_t alphaBitsPerPixel,
                       size_t pixels, uint8_t* destination) {
    // With 24 colour bits and 8 alpha bits, c is 3 and a is 1, so pixel 2 puts its colour at bytes
    // 8 to 10 and its alpha at byte 11. The destination must not overlap either input.
    if (colorBitsPerPixel % 8 == 0 && alphaBitsPerPixel % 8 == 0) {
        const size_t c = static_cast<size_t>(colorBitsPerPixel / 8), a = static_cast<size_t>(alphaBitsPerPixel / 8);
        for (size_t p = 0; p < pixels; ++p) {
            std::memcpy(destination + p * (c + a), color + p * c, c);
            std::memcpy(destination + p * (c + a) + c, alpha + p * a, a);
        }
        return;
    }
    // Here a pixel may begin in the middle of a byte, so the parts are taken in turn, one pixel's
    // bits at a time, and appended without gaps.
    BitString colors, alphas, joined, colorPixel, alphaPixel;
    colors.Create(color, static_cast<int32_t>(pixels * static_cast<size_t>(colorBitsPerPixel)));
    alphas.Create(alpha, static_cast<int32_t>(pixels * static_cast<size_t>(alphaBitsPerPixel)));
    joined.Create(0);
    colorPixel.Create(colorBitsPerPixel);
    alphaPixel.Create(alphaBitsPerPixel);
    for (size_t p = 0; p < pixels; ++p) {
        joined.Append(colors.TakeFront(colorPixel));
        joined.Append(alphas.TakeFront(alphaPixel));
    }
    if (joined.GetByteLength() > 0)
        std::memcpy(destination, joined.GetBytes(), static_cast<size_t>(joined.GetByteLength()));
}

void SplitSamples(const uint8_t* source, int32_t colorBitsPerPixel, int32_t alphaBitsPerPixel, size_t pixels,
                  uint8_t* color, uint8_t* alpha) {
    // Mirrors InterleaveSamples, with the same test choosing the path, so that a split followed by
    // a join with equal sizes restores the pixel layout.
    if (colorBitsPerPixel % 8 == 0 && alphaBitsPerPixel % 8 == 0) {
        const size_t c = static_cast<size_t>(colorBitsPerPixel / 8), a = static_cast<size_t>(alphaBitsPerPixel / 8);
        for (size_t p = 0; p < pixels; ++p) {
            std::memcpy(color + p * c, source + p * (c + a), c);
            std::memcpy(alpha + p * a, source + p * (c + a) + c, a);
        }
        return;
    }
    BitString all, colors, alphas, colorPixel, alphaPixel;
    all.Create(source, static_cast<int32_t>(pixels * static_cast<size_t>(colorBitsPerPixel + alphaBitsPerPixel)));
    colors.Create(0);
    alphas.Create(0);
    colorPixel.Create(colorBitsPerPixel);
    alphaPixel.Create(alphaBitsPerPixel);
    for (size_t p = 0; p < pixels; ++p) {
        colors.Append(all.TakeFront(colorPixel));
        alphas.Append(all.TakeFront(alphaPixel));
    }
    if (colors.GetByteLength() > 0)
        std::memcpy(color, colors.GetBytes(), static_cast<size_t>(colors.GetByteLength()));
    if (alphas.GetByteLength() > 0)
        std::memcpy(alpha, alphas.GetBytes(), static_cast<size_t>(alphas.GetByteLength()));
}

// Colour and alpha may differ in depth; the shallower one is raised to the deeper before joining,
// so destination needs room for all channels at the larger depth.
void InterleaveChannels(const uint8_t* color, int32_t colorBits, int32_t colorChannels, const uint8_t* alpha,
                        int32_t alphaBits, int32_t alphaChannels, size_t pixels, uint8_t* destination,
                        bool zeroExtended) {
    const int32_t depth = colorBits > alphaBits ? colorBits : alphaBits;
    const size_t colorCount = pixels * static_cast<size_t>(colorChannels);
    const size_t alphaCount = pixels * static_cast<size_t>(alphaChannels);
    // Sized for the final depth because the raising happens in place. For 10 one-bit alpha samples
    // beside 8-bit colour, 2 bytes are copied in and the buffer has 10 + 1. The spare byte also
    // keeps the vector from being empty when there are no pixels.
    std::vector<uint8_t> colors((colorCount * static_cast<size_t>(depth) + 7) / 8 + 1);
    std::vector<uint8_t> alphas((alphaCount * static_cast<size_t>(depth) + 7) / 8 + 1);
    std::memcpy(colors.data(), color, (colorCount * static_cast<size_t>(colorBits) + 7) / 8);
    std::memcpy(alphas.data(), alpha, (alphaCount * static_cast<size_t>(alphaBits) + 7) / 8);
    RaiseBitDepth(colors.data(), colorBits, colors.data(), depth, colorCount, zeroExtended);
    // Alpha is scaled whatever zeroExtended says, so a set 1-bit sample becomes 255 beside 8-bit
    // colour and not 1.
    RaiseBitDepth(alphas.data(), alphaBits, alphas.data(), depth, alphaCount, false);
    InterleaveSamples(colors.data(), colorChannels * depth, alphas.data(), alphaChannels * depth, pixels, destination);
}

void InvertColorSamples(uint8_t* line, int32_t colorBitsPerPixel, int32_t alphaBitsPerPixel, size_t pixels) {
    std::vector<uint8_t> colors((pixels * static_cast<size_t>(colorBitsPerPixel) + 7) / 8 + 1);
    std::vector<uint8_t> alphas((pixels * static_cast<size_t>(alphaBitsPerPixel) + 7) / 8 + 1);
    SplitSamples(line, colorBitsPerPixel, alphaBitsPerPixel, pixels, colors.data(), alphas.data());
    // Complementing bits turns v into the maximum minus v at any depth, for example 3 into 12 at 4
    // bits. The spare byte and padding bits flip too, but the join below takes just the bits of
    // the pixels.
    InvertBytes(colors.data(), colors.size());
    InterleaveSamples(colors.data(), colorBitsPerPixel, alphas.data(), alphaBitsPerPixel, pixels, line);
}

InvertChannelStreamWrapper::InvertChannelStreamWrapper(std::shared_ptr<PictureStream> stream,
                                                       std::vector<int32_t> order, std::vector<uint8_t> inverted)
    : fStream(std::move(stream)), fOrder(std::move(order)), fInverted(std::move(inverted)), fActive(false) {
    if (!fStream)
        throw std::logic_error("channel wrapper without a stream");
    if (fOrder.size() != fInverted.size())
        return;
    const int32_t channels = fStream->GetChannelCount();
    bool changes = false;
    for (size_t i = 0; i < fOrder.size(); ++i) {
        // An entry naming no channel would read outside the pixel.
        if (fOrder[i] < 0 || fOrder[i] >= channels)
            return;
        changes = changes || fOrder[i] != static_cast<int32_t>(i) || fInverted[i] != 0;
    }
    // The length test still matters after the entry checks: 0, 0, 0, 0 names valid channels of a
    // three-channel stream, yet would write a fourth sample into the next pixel. A shorter list is
    // allowed and leaves the remaining channels as they are.
    fActive = changes && static_cast<int32_t>(fOrder.size()) <= channels;
}

bool InvertChannelStreamWrapper::ReadLine(uint8_t* first, uint8_t* last) {
    const bool read = fStream->ReadLine(first, last);
    if (!fActive || !read)
        return read;
    const size_t channels = static_cast<size_t>(fStream->GetChannelCount());
    const size_t width = static_cast<size_t>(fStream->GetWidth());
    const int32_t bits = fStream->GetBitsPerComponent();
    fSamples.resize(width * channels);
    fPixel.resize(channels);
    BitToOneByteConverter(bits).Convert(fSamples.data(), first, fSamples.size());
    for (size_t p = 0; p < width; ++p) {
        uint8_t* pixel = fSamples.data() + p * channels;
        // The pixel is copied first because outputs overwrite inputs. With order 2, 1, 0 the
        // samples 10, 20, 30 become 30, 20, 10; without the copy the last one would read the 30
        // just stored in the first place.
        std::memcpy(fPixel.data(), pixel, channels);
        for (size_t i = 0; i < fOrder.size(); ++i) {
            const uint8_t v = fPixel[static_cast<size_t>(fOrder[i])];
            pixel[i] = fInverted[i] ? static_cast<uint8_t>(~v) : v;
        }
    }
    OneByteToBitConverter(bits).Convert(first, fSamples.data(), fSamples.size());
    return read;
}

}  // namespace KvelImg

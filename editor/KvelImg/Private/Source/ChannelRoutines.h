#pragma once
// The translation between picture kinds and the editor's colour spaces, and
// the routines the readers share for moving samples: raising bit depths,
// joining and splitting colour and alpha samples, complementing colour
// samples, and a stream wrapper that reorders and complements channels.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ColorSpace.h"
#include "PictureSource.h"

namespace KvelImg {

KvelColor::ColorSpace MapToKvelColorColorSpace(int32_t kind);
PictureColorSpace MapFromKvelColorColorSpace(int32_t space);
bool IsThreeComponentColorSpace(int32_t kind);

// `count` samples of 2 × bits from samples of `bits` (1, 2, 4, 8 or 16),
// last to first so that the two may share storage; other depths do nothing.
void DoubleBitDepthScaled(uint8_t* destination, const uint8_t* source, int32_t bits, size_t count);
void DoubleBitDepthZeroExtended(uint8_t* destination, const uint8_t* source, int32_t bits, size_t count);
// Doubles until `targetBits`; `destination` holds count samples of the target.
void RaiseBitDepth(const uint8_t* source, int32_t bits, uint8_t* destination, int32_t targetBits, size_t count,
                   bool zeroExtended);

void InterleaveSamples(const uint8_t* color, int32_t colorBitsPerPixel, const uint8_t* alpha, int32_t alphaBitsPerPixel,
                       size_t pixels, uint8_t* destination);
void SplitSamples(const uint8_t* source, int32_t colorBitsPerPixel, int32_t alphaBitsPerPixel, size_t pixels,
                  uint8_t* color, uint8_t* alpha);
void InterleaveChannels(const uint8_t* color, int32_t colorBits, int32_t colorChannels, const uint8_t* alpha,
                        int32_t alphaBits, int32_t alphaChannels, size_t pixels, uint8_t* destination,
                        bool zeroExtended);
void InvertColorSamples(uint8_t* line, int32_t colorBitsPerPixel, int32_t alphaBitsPerPixel, size_t pixels);

class InvertChannelStreamWrapper : public PictureStream {
public:
    // Output channel i takes input channel order[i], complemented when
    // inverted[i] is set. Inactive (lines pass untouched) for the identity
    // without flags, when the two lists differ in length, or when an entry
    // names no channel of the stream.
    InvertChannelStreamWrapper(std::shared_ptr<PictureStream> stream, std::vector<int32_t> order,
                               std::vector<uint8_t> inverted);

    int32_t GetWidth() const override { return fStream->GetWidth(); }
    int32_t GetHeight() const override { return fStream->GetHeight(); }
    int32_t GetChannelCount() const override { return fStream->GetChannelCount(); }
    int32_t GetBitsPerComponent() const override { return fStream->GetBitsPerComponent(); }
    bool ReadLine(uint8_t* first, uint8_t* last) override;

    bool IsActive() const { return fActive; }

private:
    std::shared_ptr<PictureStream> fStream;
    std::vector<int32_t> fOrder;
    std::vector<uint8_t> fInverted;
    bool fActive;
    std::vector<uint8_t> fSamples;
    std::vector<uint8_t> fPixel;
};

}  // namespace KvelImg

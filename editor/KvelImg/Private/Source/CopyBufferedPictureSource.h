#pragma once
// A buffered copy, at a chosen depth, of a picture stream with the
// descriptions of the picture it came from; it can fill an on-screen picture
// buffer, at full size or box-reduced, in the same pass.
#include <cstdint>
#include <memory>
#include <vector>

#include "BufferedPictureSource.h"

namespace KvelImg {

class BoxReducer;
class PictureBuffer;

class CopyBufferedPictureSource : public BufferedPictureSource {
public:
    // Lines the stream does not deliver are stored as zeros and mark the
    // copy unreadable.
    CopyBufferedPictureSource(PictureSource& model, int32_t bits, PictureColorSpace kind, int32_t colorChannels,
                              int32_t alphaChannels, std::shared_ptr<PictureStream> stream,
                              std::shared_ptr<ColorTable> colorTable, std::shared_ptr<KvelColor::ICCProfile> profile);
    // Also fills the buffer, which covers picture pixels at one byte per
    // sample; a rectangle outside the picture, or another depth, is refused
    // with a std::logic_error.
    CopyBufferedPictureSource(PictureSource& model, int32_t bits, PictureColorSpace kind, int32_t colorChannels,
                              int32_t alphaChannels, std::shared_ptr<PictureStream> stream,
                              std::shared_ptr<ColorTable> colorTable, std::shared_ptr<KvelColor::ICCProfile> profile,
                              PictureBuffer& buffer);
    // Fills the buffer, which covers pixels of the picture reduced by the
    // factor (2, 4, 8 or 16), through the reducer, whose width is that of
    // the region the buffer reduces.
    CopyBufferedPictureSource(PictureSource& model, int32_t bits, PictureColorSpace kind, int32_t colorChannels,
                              int32_t alphaChannels, std::shared_ptr<PictureStream> stream,
                              std::shared_ptr<ColorTable> colorTable, std::shared_ptr<KvelColor::ICCProfile> profile,
                              PictureBuffer& buffer, BoxReducer& reducer, int32_t factor);
    ~CopyBufferedPictureSource() override;

    PictureColorSpace GetColorSpace() const override { return fKind; }
    int32_t GetWidth() const override { return fWidth; }
    int32_t GetHeight() const override { return fHeight; }
    double GetHorizontalResolution() const override { return fHorizontalResolution; }
    double GetVerticalResolution() const override { return fVerticalResolution; }
    int32_t GetBitsPerComponent() const override { return 8; }
    int32_t GetColorChannelCount() const override { return fColorChannels; }
    int32_t GetAlphaChannelCount() const override { return fAlphaChannels; }
    uni16string GetChannelName(int32_t index) const override;
    ChannelInfo GetChannelInfo(int32_t index) const override;
    int32_t GetCompression() const override { return fCompression; }
    KvelObj::Compound* GetClipPath() const override { return nullptr; }
    std::shared_ptr<ColorTable> GetColorTable() const override { return fColorTable; }
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override { return fProfile; }

private:
    // What the three constructors share: no buffer copies only, no reducer
    // fills at full size.
    CopyBufferedPictureSource(PictureSource& model, int32_t bits, PictureColorSpace kind, int32_t colorChannels,
                              int32_t alphaChannels, std::shared_ptr<PictureStream> stream,
                              std::shared_ptr<ColorTable> colorTable, std::shared_ptr<KvelColor::ICCProfile> profile,
                              PictureBuffer* buffer, BoxReducer* reducer, int32_t factor);
    void Copy(PictureSource& model, std::shared_ptr<PictureStream> stream, PictureBuffer* buffer, BoxReducer* reducer,
              int32_t factor);
    void TakeNames(PictureSource& model);

    int32_t fCompression;
    double fHorizontalResolution;
    double fVerticalResolution;
    PictureColorSpace fKind;
    int32_t fColorChannels;
    int32_t fAlphaChannels;
    int32_t fWidth;
    int32_t fHeight;
    std::shared_ptr<ColorTable> fColorTable;
    std::shared_ptr<KvelColor::ICCProfile> fProfile;
    std::vector<uni16string> fNames;
    std::vector<ChannelInfo> fInfos;
};

}  // namespace KvelImg

#pragma once
// The filter object of JPX (JPEG 2000) coded images. It keeps what an
// encoder needs: size, components, bit depth, colour space, quality and
// whether to encode losslessly. Decoding fills these from the image's
// header, so that an image written again keeps its geometry and colour.
#include <cstdint>

#include "GAFilterImp.h"
#include "GBuffer.h"
#include "GSizeBase.h"

class GAJPXDecodeStream;

class GAJPXFilterImp : public GAFilterImp {
public:
    // colors -1: not known yet. The colour-space method starts unset (-1).
    GAJPXFilterImp(const GSizeBase<int32_t>& size, int32_t colors, int32_t bitsPerComponent, double quality,
                   bool lossless);

    GInStream* MakeEncodeStream(GInStream& source) override;
    GInStream* MakeOwningEncodeStream(GInStream* source) override;
    // The decoder's image description replaces the filter's fields, with
    // quality 1 and lossless set.
    GInStream* MakeDecodeStream(GInStream& source) override;
    GInStream* MakeOwningDecodeStream(GInStream* source) override;
    int32_t GetType() const override { return kGAFilterJPX; }
    // Only empties the dictionary: JPX data describe themselves.
    void WriteDecodeParms(const GADict& dict) const override;
    void WriteEncodeParms(const GADict& dict) const override;
    void ReadDecodeParms(const GADict&) override {}
    GAJPXFilterImp* AsJPXFilter() override { return this; }

    int32_t GetWidth() const { return fWidth; }
    int32_t GetHeight() const { return fHeight; }
    void SetSize(int32_t width, int32_t height) {
        fWidth = width;
        fHeight = height;
    }
    int32_t GetColors() const { return fColors; }
    void SetColors(int32_t colors) { fColors = colors; }
    int32_t GetBitsPerComponent() const { return fBitsPerComponent; }
    void SetBitsPerComponent(int32_t bitsPerComponent) { fBitsPerComponent = bitsPerComponent; }
    // -1 unset; 0 the ICC profile; else an enumerated colour space of JPEG
    // 2000 (12 CMYK, 14 CIE Lab, 16 sRGB, 17 greyscale).
    int32_t GetColorSpaceMethod() const { return fColorSpaceMethod; }
    const GBuffer& GetICCProfile() const { return fICCProfile; }
    // The profile bytes are copied.
    void SetColorSpace(int32_t method, const GBuffer& profile);
    double GetQuality() const { return fQuality; }
    bool IsLossless() const { return fLossless; }

private:
    // Takes the image description of a new decoding stream; deletes the
    // stream when that fails.
    GInStream* Describe(GAJPXDecodeStream* stream);

    int32_t fWidth;
    int32_t fHeight;
    int32_t fColors;
    int32_t fBitsPerComponent;
    int32_t fColorSpaceMethod;
    GBuffer fICCProfile;
    double fQuality;
    bool fLossless;
};

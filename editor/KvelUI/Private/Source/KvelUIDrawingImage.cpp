/*
 * Converts colours between float components and a packed platform integer, and keeps each picture
 * twice: as a byte array here and as a platform bitmap behind fImp. Allocate drops the bitmap and
 * sizes the array, pixels then arrive through SetPixels or Row, and UpdatePlatformImage hands them
 * to the imp. Bytes written through Row reach the bitmap only after a further UpdatePlatformImage
 * call.
 */
#include "KvelUIDrawingImage.h"

#include <cstring>

#include "KvelUIDrawing.h"

namespace KvelUI {

// Components are expected between 0 and 1. The fraction is cut, not rounded: red 1, green 0.5 and
// blue 0 give 255, 127 and 0, packed as 0x007FFF.
uint32_t KvelUIRGBColor::ToPlatform() const {
    auto byte = [](float c) { return uint32_t(uint8_t(c * 255)); };
    return byte(red) | byte(green) << 8 | byte(blue) << 16;
}

KvelUIRGBColor KvelUIRGBColor::FromPlatform(uint32_t color) {
    return {float(color & 0xff) / 255, float((color >> 8) & 0xff) / 255, float((color >> 16) & 0xff) / 255};
}

KvelUIRGBColor KvelUIRGBColor::SelectionBackground() {
    return KvelUIDrawingImpFactory::Instance().GetSelectionBackgroundColor();
}

KvelUIRGBColor KvelUIRGBColor::SelectionText() { return KvelUIDrawingImpFactory::Instance().GetSelectionTextColor(); }

uint32_t KvelUIDrawingImage::BytesPerPixel(int32_t format) {
    switch (format) {
        case kRGB: return 3;
        case kARGB:
        case kFourBytes: return 4;
        default: return 0;
    }
}

KvelUIDrawingImage::KvelUIDrawingImage() : fImp(KvelUIDrawingImpFactory::Instance().CreateImageImp(this)) {}

KvelUIDrawingImage::KvelUIDrawingImage(int32_t format, uint32_t width, uint32_t height) : KvelUIDrawingImage() {
    Allocate(format, width, height);
}

KvelUIDrawingImage::~KvelUIDrawingImage() {
    if (fImp) fImp->Release();
}

bool KvelUIDrawingImage::Allocate(int32_t format, uint32_t width, uint32_t height) {
    if (fImp) fImp->Release();
    fPixels.clear();
    fPixels.shrink_to_fit();
    fFormat = format;
    fWidth = width;
    fHeight = height;
    fRowBytes = uint64_t(width) * BytesPerPixel(format);
    const uint64_t bytes = fRowBytes * height;  // both below 2^35: no overflow
    if (bytes > kMaxByteCount) {
        fRowBytes = 0;
        fWidth = fHeight = 0;
        return false;
    }
    fPixels.assign(size_t(bytes), 0);
    return true;
}

// The source must not point into this picture's own array, since Allocate empties it before the
// copy.
bool KvelUIDrawingImage::SetPixels(const uint8_t* source, uint64_t sourceByteCount, int32_t format, uint32_t width,
                                   uint32_t height) {
    if (!source) {
        if (fImp) fImp->Release();
        fPixels.clear();
        fPixels.shrink_to_fit();
        fRowBytes = 0;
        fWidth = fHeight = 0;
        fFormat = kNone;
        return true;
    }
    if (!Allocate(format, width, height)) return false;
    if (BytesPerPixel(format) == 0) return false;
    if (sourceByteCount != fPixels.size()) {
        // A short source would be read past its end, a long one is not
        // this picture.
        Allocate(kNone, 0, 0);
        return false;
    }
    std::memcpy(fPixels.data(), source, fPixels.size());
    return UpdatePlatformImage();
}

bool KvelUIDrawingImage::UpdatePlatformImage() {
    if (BytesPerPixel(fFormat) == 0 || !fImp) return false;
    return fImp->SetPixels(fPixels.data(), fPixels.size(), fWidth, fHeight, fFormat);
}

uint8_t* KvelUIDrawingImage::Row(uint32_t y) {
    // A picture of a format without pixels can still have a height, so the height test alone would
    // not keep y inside the array.
    if (y >= fHeight || fPixels.empty()) return nullptr;
    return fPixels.data() + uint64_t(y) * fRowBytes;
}

bool KvelUIDrawingImage::IsValid() const { return fImp && fImp->IsValid(); }

// The caller owns the returned picture. When the two arrays differ in size, as for a kNone image
// with a width and height, no blending runs and the result stays zero-filled.
KvelUIDrawingImage* KvelUIDrawingImage::FlattenOnColor(const KvelUIDrawingImage& image, const KvelUIRGBColor& color) {
    if (image.fFormat == kRGB) return nullptr;
    auto result = std::make_unique<KvelUIDrawingImage>(kARGB, image.fWidth, image.fHeight);
    const int32_t c[3] = {int32_t(color.red * 255), int32_t(color.green * 255), int32_t(color.blue * 255)};
    const bool hasPixels = image.fPixels.size() == result->fPixels.size();
    for (uint64_t i = 0; hasPixels && i + 3 < result->fPixels.size(); i += 4) {
        const int32_t a = image.fPixels[i];
        result->fPixels[i] = 255;
        for (int k = 0; k < 3; ++k) {
            const int32_t p = image.fPixels[i + 1 + k];
            // Alpha 0 yields the colour and 255 the pixel. With colour 200, pixel 100 and alpha
            // 128 the step is 12800 / 255 = 50, giving 150.
            result->fPixels[i + 1 + k] = uint8_t(c[k] - a * (c[k] - p) / 255);
        }
    }
    result->UpdatePlatformImage();
    return result.release();
}

KvelUIDrawingImage* KvelUIDrawingImage::EmptyImage() {
    // Built on the first call and shared by every caller, so it must not be deleted, unlike the
    // result of FlattenOnColor.
    static KvelUIDrawingImage empty;
    return &empty;
}

}  // namespace KvelUI

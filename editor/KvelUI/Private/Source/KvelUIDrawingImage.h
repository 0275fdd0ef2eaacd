#pragma once
// Colours and pictures of the UI. A picture keeps its pixels here and a
// platform bitmap in its imp; pixel formats: 0 RGB (3 bytes), 1 alpha, red,
// green, blue (4 bytes), 2 four bytes, 3 (or any other) no pixels.
#include <cstdint>
#include <memory>
#include <vector>

namespace KvelUI {

struct KvelUIRGBColor {
    float red = 0, green = 0, blue = 0;

    KvelUIRGBColor() = default;
    KvelUIRGBColor(float r, float g, float b) : red(r), green(g), blue(b) {}
    static KvelUIRGBColor Black() { return {0, 0, 0}; }
    static KvelUIRGBColor White() { return {1, 1, 1}; }
    // The platform's colours of selected text and its background.
    static KvelUIRGBColor SelectionBackground();
    static KvelUIRGBColor SelectionText();

    // Red in bits 0-7, green 8-15, blue 16-23, each component × 255
    // truncated; and back.
    uint32_t ToPlatform() const;
    static KvelUIRGBColor FromPlatform(uint32_t color);

    bool operator==(const KvelUIRGBColor& o) const { return red == o.red && green == o.green && blue == o.blue; }
    bool operator!=(const KvelUIRGBColor& o) const { return !(*this == o); }
};

class KvelUIDrawingImage;

// The platform bitmap of a picture.
class KvelUIDrawingImageImpBase {
public:
    explicit KvelUIDrawingImageImpBase(KvelUIDrawingImage* image) : fImage(image) {}
    virtual ~KvelUIDrawingImageImpBase() = default;
    virtual bool SetPixels(const uint8_t* pixels, uint64_t byteCount, uint32_t width, uint32_t height,
                           int32_t format) = 0;
    virtual void Release() = 0;
    virtual bool IsValid() = 0;

protected:
    KvelUIDrawingImage* fImage;
};

class KvelUIDrawingImage {
public:
    enum : int32_t { kRGB = 0, kARGB = 1, kFourBytes = 2, kNone = 3 };
    // The largest pixel array a picture may hold.
    static constexpr uint64_t kMaxByteCount = uint64_t(1) << 30;

    KvelUIDrawingImage();
    // Zero-filled.
    KvelUIDrawingImage(int32_t format, uint32_t width, uint32_t height);
    ~KvelUIDrawingImage();
    KvelUIDrawingImage(const KvelUIDrawingImage&) = delete;
    KvelUIDrawingImage& operator=(const KvelUIDrawingImage&) = delete;

    // Drops the platform bitmap and makes a zero-filled array of the size;
    // false (and no pixels) when the array would pass kMaxByteCount.
    bool Allocate(int32_t format, uint32_t width, uint32_t height);
    // Copies width × height × bytes per pixel from the source, which must
    // hold exactly that many bytes, and makes the platform bitmap. A null
    // source empties the picture (true).
    bool SetPixels(const uint8_t* source, uint64_t sourceByteCount, int32_t format, uint32_t width, uint32_t height);
    bool UpdatePlatformImage();
    uint8_t* Row(uint32_t y);
    const uint8_t* Pixels() const { return fPixels.data(); }
    bool IsValid() const;

    uint64_t GetByteCount() const { return fPixels.size(); }
    uint64_t GetRowBytes() const { return fRowBytes; }
    uint32_t GetWidth() const { return fWidth; }
    uint32_t GetHeight() const { return fHeight; }
    int32_t GetFormat() const { return fFormat; }
    KvelUIDrawingImageImpBase* GetImp() const { return fImp.get(); }

    // A new opaque format-1 picture of the image laid over the colour; null
    // for a format-0 image.
    static KvelUIDrawingImage* FlattenOnColor(const KvelUIDrawingImage& image, const KvelUIRGBColor& color);
    static KvelUIDrawingImage* EmptyImage();

    static uint32_t BytesPerPixel(int32_t format);

private:
    std::vector<uint8_t> fPixels;
    uint64_t fRowBytes = 0;
    uint32_t fWidth = 0, fHeight = 0;
    int32_t fFormat = kNone;
    std::unique_ptr<KvelUIDrawingImageImpBase> fImp;
};

}  // namespace KvelUI

/*
 * Builds new pictures of four-byte pixels, alpha in byte 0, by blending or altering existing ones.
 * Each public image function checks its sources, writes into a fresh picture so the sources stay
 * unchanged, and passes the result through Finished once the last pixel is written. The caller
 * owns the returned picture; null means that a source had no usable pixels or that the new picture
 * could not be allocated. CompositePixelOver is the blend the layering functions share.
 */
#include "KvelUIImageCompositing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "KvelUIResourceManager.h"

namespace KvelUI {

namespace {

// The guard for the pixel loops below, which do no bounds checks on their sources. The products
// are taken in 64 bits so that large sizes cannot wrap around and pass.
bool HasFourBytePixels(const KvelUIDrawingImage* image) {
    return image && (image->GetFormat() == KvelUIDrawingImage::kARGB ||
                     image->GetFormat() == KvelUIDrawingImage::kFourBytes) &&
           image->GetWidth() > 0 && image->GetHeight() > 0 &&
           image->GetByteCount() >= uint64_t(image->GetRowBytes()) * image->GetHeight() &&
           image->GetRowBytes() >= uint64_t(image->GetWidth()) * 4;
}

// Steps by the row bytes, which may be larger than width × 4.
const uint8_t* PixelAt(const KvelUIDrawingImage* image, uint32_t row, uint32_t column) {
    return image->Pixels() + uint64_t(row) * image->GetRowBytes() + uint64_t(column) * 4;
}

// A new format-1 picture of the size; null when it cannot be had.
KvelUIDrawingImage* NewPicture(uint32_t width, uint32_t height) {
    auto* image = new KvelUIDrawingImage;
    if (!image->Allocate(KvelUIDrawingImage::kARGB, width, height)) {
        delete image;
        return nullptr;
    }
    return image;
}

// Copies row by row because the two pictures may pad their rows differently. The image must have
// passed HasFourBytePixels.
KvelUIDrawingImage* CopyOf(const KvelUIDrawingImage* image) {
    KvelUIDrawingImage* copy = NewPicture(image->GetWidth(), image->GetHeight());
    if (!copy) return nullptr;
    for (uint32_t row = 0; row < image->GetHeight(); ++row)
        std::memcpy(copy->Row(row), PixelAt(image, row, 0), size_t(image->GetWidth()) * 4);
    return copy;
}

KvelUIDrawingImage* Finished(KvelUIDrawingImage* image) {
    if (image) image->UpdatePlatformImage();
    return image;
}

// The source column or row of an output one when a background of the
// extent is stretched to the output's extent by repeating its middle.
uint32_t StretchedIndex(uint32_t out, uint32_t outExtent, uint32_t sourceExtent) {
    // For an odd extent k is the middle and 2k the last index. A source of 5 stretched to 9 gives
    // k = 2 and the indexes 0 1 2 2 2 2 2 3 4: the ends keep their size and only the middle
    // repeats.
    const uint32_t k = (sourceExtent - 1) / 2;
    if (out < k) return out;
    const uint32_t fromEnd = outExtent - 1 - out;
    if (fromEnd <= k) {
        // The last k + 1 columns take k ... 2k (an output narrower than
        // the background keeps its first columns from the start).
        return 2 * k - fromEnd;
    }
    return k;
}

}  // namespace

// Colors are not premultiplied, so each is weighted by its alpha and divided by the combined one.
// Top alpha 128 over an opaque bottom gives u = 128 and a = 255; a channel of 200 over 100 becomes
// (200 × 128 + 100 × 127) / 255 = 150.
void CompositePixelOver(const uint8_t* top, uint8_t* bottom) {
    const uint32_t t = top[0], b = bottom[0];
    const uint32_t u = t * b / 255;
    const uint32_t a = t + b - u;
    // Both pixels are fully transparent; this also avoids dividing by 0.
    if (a == 0) {
        bottom[0] = bottom[1] = bottom[2] = bottom[3] = 0;
        return;
    }
    for (int channel = 1; channel < 4; ++channel)
        bottom[channel] = uint8_t((top[channel] * t + bottom[channel] * (a - t)) / a);
    bottom[0] = uint8_t(a);
}

// Row and column may be negative or reach past the bottom picture; what falls outside is clipped.
// At column -3 the first three columns of top are skipped, and with no overlap the result is a
// plain copy of bottom.
KvelUIDrawingImage* CompositeImageAt(const KvelUIDrawingImage* top, int32_t row, int32_t column,
                                     const KvelUIDrawingImage* bottom) {
    if (!HasFourBytePixels(top) || !HasFourBytePixels(bottom)) return nullptr;
    KvelUIDrawingImage* result = CopyOf(bottom);
    if (!result) return nullptr;
    const int64_t width = bottom->GetWidth(), height = bottom->GetHeight();
    if (row < height && column < width) {
        for (int64_t y = 0; y < int64_t(top->GetHeight()); ++y) {
            const int64_t outRow = row + y;
            if (outRow < 0) continue;
            if (outRow >= height) break;
            uint8_t* out = result->Row(uint32_t(outRow));
            for (int64_t x = 0; x < int64_t(top->GetWidth()); ++x) {
                const int64_t outColumn = column + x;
                if (outColumn < 0) continue;
                if (outColumn >= width) break;
                CompositePixelOver(PixelAt(top, uint32_t(y), uint32_t(x)), out + outColumn * 4);
            }
        }
    }
    return Finished(result);
}

// The result has the picture's size, and the background is fitted to it through StretchedIndex in
// both directions.
KvelUIDrawingImage* CompositeOnBackground(const KvelUIDrawingImage* background, const KvelUIDrawingImage* picture) {
    if (!HasFourBytePixels(background) || !HasFourBytePixels(picture)) return nullptr;
    const uint32_t width = picture->GetWidth(), height = picture->GetHeight();
    KvelUIDrawingImage* result = NewPicture(width, height);
    if (!result) return nullptr;
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t sourceRow = StretchedIndex(y, height, background->GetHeight());
        uint8_t* out = result->Row(y);
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t sourceColumn = StretchedIndex(x, width, background->GetWidth());
            std::memcpy(out + x * 4, PixelAt(background, sourceRow, sourceColumn), 4);
            CompositePixelOver(PixelAt(picture, y, x), out + x * 4);
        }
    }
    return Finished(result);
}

KvelUIDrawingImage* MakeDisabledImage(const KvelUIDrawingImage* picture) {
    if (!HasFourBytePixels(picture)) return nullptr;
    KvelUIDrawingImage* result = CopyOf(picture);
    if (!result) return nullptr;
    for (uint32_t y = 0; y < result->GetHeight(); ++y) {
        uint8_t* row = result->Row(y);
        // Halves only the alpha, 255 to 127, which is enough because the colors are not
        // premultiplied.
        for (uint32_t x = 0; x < result->GetWidth(); ++x) row[x * 4] = uint8_t(row[x * 4] >> 1);
    }
    return Finished(result);
}

// Splits the picture along the diagonal from top right to bottom left, with off above it and on
// below it. In each row the pixels from a to c lie on the diagonal and are averaged, and those
// after c come from on.
KvelUIDrawingImage* MakeMixedImage(const KvelUIDrawingImage* off, const KvelUIDrawingImage* on) {
    if (!HasFourBytePixels(off) || !HasFourBytePixels(on)) return nullptr;
    KvelUIDrawingImage* result = CopyOf(off);
    if (!result) return nullptr;
    const uint32_t width = off->GetWidth(), height = off->GetHeight();
    const float ratio = float(width) / float(height);
    const int64_t last = int64_t(width) - 1;
    for (uint32_t y = 0; y < height; ++y) {
        const float d = float(height - 1 - y);
        const int64_t a = std::clamp<int64_t>(int64_t(std::trunc(d * ratio)), 0, last);
        // c equals a or is one more, so one or two pixels are averaged. The clamp matters for tall
        // pictures: at 8 × 32 the top row gives 7.75 + 0.5, cut to 8, which is past the last
        // column 7.
        const int64_t c = std::clamp<int64_t>(int64_t(std::trunc(d * ratio + 0.5f)), 0, last);
        uint8_t* out = result->Row(y);
        // Outside on's pixels the off picture stays.
        if (y >= on->GetHeight()) continue;
        const int64_t onWidth = on->GetWidth();
        for (int64_t x = a; x <= last && x < onWidth; ++x) {
            const uint8_t* onPixel = PixelAt(on, y, uint32_t(x));
            uint8_t* pixel = out + x * 4;
            if (x <= c) {
                for (int channel = 0; channel < 4; ++channel)
                    pixel[channel] = uint8_t((uint32_t(pixel[channel]) + onPixel[channel]) / 2);
            } else {
                std::memcpy(pixel, onPixel, 4);
            }
        }
    }
    return Finished(result);
}

// Widens the picture by the indicator's width and puts the indicator at the bottom right. A 24 ×
// 20 picture with a 7 × 5 indicator gives 31 × 20, with the indicator at row 15, column 24. The
// two intermediate pictures are freed on return.
KvelUIDrawingImage* AddMenuIndicator(const KvelUIDrawingImage* picture, const KvelUIDrawingImage* indicator) {
    if (!HasFourBytePixels(picture) || !HasFourBytePixels(indicator)) return nullptr;
    const uint32_t width = picture->GetWidth(), height = picture->GetHeight();
    std::unique_ptr<KvelUIDrawingImage> canvas(NewPicture(width + indicator->GetWidth(), height));
    if (!canvas) return nullptr;
    std::unique_ptr<KvelUIDrawingImage> withPicture(CompositeImageAt(picture, 0, 0, canvas.get()));
    if (!withPicture) return nullptr;
    // The test keeps the unsigned subtraction from wrapping; a taller indicator starts at row 0
    // and loses its lower rows.
    const int32_t row = height > indicator->GetHeight() ? int32_t(height - indicator->GetHeight()) : 0;
    return CompositeImageAt(indicator, row, int32_t(width), withPicture.get());
}

KvelUIDrawingImage* AddMenuIndicator(const KvelUIDrawingImage* picture) {
    // If the resource manager has no usable image, the other overload returns null.
    return AddMenuIndicator(picture, KvelUIResourceManager::Instance().GetImage("ForegroundMenuButton", "KvelUI"));
}

}  // namespace KvelUI

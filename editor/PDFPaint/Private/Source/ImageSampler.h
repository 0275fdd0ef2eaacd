#pragma once
// Reading the pixels of one image at page positions: one pixel at a point,
// a row, points along a line (averaged over a small grid where the image is
// rotated or fine), and the lowest, highest and mean values over a region.
// Pixels arrive one byte per component; colour pictures (RGB, Lab) are
// converted to the default CMYK profile, grey, CMYK and ink pictures come as
// they are. A sampler reads only the rows around what it is asked for,
// keeping a bounded window of decoded rows.
//
// The colour manager keeps the samplers of a page in its ImageSamplerList.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "GMatrixBase.h"
#include "GRectBase.h"

class GOElement;

namespace KvelImg {
class PictureSource;
class PictureStream;
}  // namespace KvelImg

class ImageSamplerList;

// The pixels of a part of a picture: columns left to right and rows top to
// bottom, exclusive ends, one byte per component.
struct PictureRegion {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t components = 0;
    int64_t stride = 0;
    std::vector<uint8_t> bytes;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    const uint8_t* Row(int32_t y) const { return bytes.data() + (y - top) * stride; }
    const uint8_t* Pixel(int32_t x, int32_t y) const { return Row(y) + static_cast<int64_t>(x - left) * components; }
};

// A region reader over a picture source: rows are decoded in order and a
// window of them kept; a row before the window starts the picture anew.
class PictureRegionReader {
public:
    // The window holds at most this many bytes of rows (at least 4 rows).
    static constexpr int64_t kWindowBytes = 16 << 20;

    explicit PictureRegionReader(std::shared_ptr<KvelImg::PictureSource> source);
    ~PictureRegionReader();
    PictureRegionReader(const PictureRegionReader&) = delete;
    PictureRegionReader& operator=(const PictureRegionReader&) = delete;

    int32_t GetComponentCount() const { return fComponents; }
    int32_t GetWidth() const { return fWidth; }
    int32_t GetHeight() const { return fHeight; }
    // The part of the pixel rectangle inside the picture.
    PictureRegion ReadRegion(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

private:
    void Restart();
    const uint8_t* Row(int32_t y);

    std::shared_ptr<KvelImg::PictureSource> fSource;
    std::shared_ptr<KvelImg::PictureStream> fStream;
    int32_t fWidth = 0;
    int32_t fHeight = 0;
    int32_t fComponents = 0;
    int64_t fRowBytes = 0;
    size_t fWindowRows = 4;
    // Rows fFirst .. fFirst + size - 1 are held; fNext is the next to decode.
    int32_t fFirst = 0;
    int32_t fNext = 0;
    std::deque<std::vector<uint8_t>> fRows;
    std::vector<uint8_t> fLine;
};

class ImageSampler {
public:
    using Matrix = GMatrixBase<double>;
    using Rect = GRectBase<double>;

    // A sampler over an image element (an image XObject or an inline
    // image); std::invalid_argument for other elements.
    ImageSampler(GOElement& image, ImageSamplerList* owner);
    ImageSampler(std::shared_ptr<KvelImg::PictureSource> source, const Matrix& imageMatrix, ImageSamplerList* owner);
    ~ImageSampler();
    ImageSampler(const ImageSampler&) = delete;
    ImageSampler& operator=(const ImageSampler&) = delete;

    void SampleRow(int32_t row, int32_t first, int32_t last, uint8_t* out);
    void SampleAt(double x, double y, uint8_t* out);
    void SampleLine(double y0, double y1, double x0, double x1, uint8_t* out, int32_t count, double step);
    void RegionStatistics(const Rect& rectangle, uint8_t* lowest, uint8_t* highest, double* mean);

    uint32_t GetWidth() const { return fWidth; }
    uint32_t GetHeight() const { return fHeight; }
    int32_t GetComponents() const { return fComponents; }
    int32_t GetBitsPerComponent() const { return fBitsPerComponent; }
    int64_t GetBytesPerRow() const { return fBytesPerRow; }
    double GetHorizontalResolution() const { return fHorizontalResolution; }
    double GetVerticalResolution() const { return fVerticalResolution; }
    const Matrix& GetPageToPixel() const { return fPageToPixel; }
    const Matrix& GetImageMatrix() const { return fImageMatrix; }
    ImageSamplerList* GetOwner() const { return fOwner; }

private:
    void Setup(std::shared_ptr<KvelImg::PictureSource> source, int32_t width, int32_t height, int32_t bits);
    // One pixel of a loaded region at a pixel position, clamped into it.
    static const uint8_t* Nearest(const PictureRegion& region, double px, double py);

    std::unique_ptr<PictureRegionReader> fReader;
    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    double fWidthValue = 0;
    double fHeightValue = 0;
    int64_t fBytesPerRow = 0;
    double fHorizontalResolution = 0;
    double fVerticalResolution = 0;
    int32_t fComponents = 0;
    int32_t fBitsPerComponent = 0;
    Matrix fPageToPixel;
    Matrix fImageMatrix;
    ImageSamplerList* fOwner = nullptr;
};

class ImageSamplerList {
public:
    ImageSamplerList() = default;
    ~ImageSamplerList();
    ImageSamplerList(const ImageSamplerList&) = delete;
    ImageSamplerList& operator=(const ImageSamplerList&) = delete;

    ImageSampler* AddForImage(GOElement* image);
    ImageSampler* AddForPicture(std::shared_ptr<KvelImg::PictureSource> source, const GMatrixBase<double>& imageMatrix);
    void Remove(ImageSampler* sampler);
    void Clear();
    size_t Size() const { return fSamplers.size(); }

private:
    std::vector<ImageSampler*> fSamplers;
    int32_t fCounter = 0;
};

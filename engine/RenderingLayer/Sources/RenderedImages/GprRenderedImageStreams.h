#pragma once
// The input streams through which readers take the pixels of a rendered
// image: bytes row after row from the top, pixel after pixel from the left,
// no bytes between rows. A stream keeps only its position and the bytes of
// a pixel that did not fit into the last read, so several streams can read
// one image (each renders the bands it needs). The image must outlive its
// streams.
#include <cstdint>

#include "GBuffer.h"
#include "GInStream.h"
#include "GTable.h"

class GprRenderedImage;

class GprRenderedImageByteStream : public GInStream {
public:
    ~GprRenderedImageByteStream() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;
    virtual int32_t BytesPerPixel() const = 0;
    // The values of the pixels [first, end) into `out`.
    virtual void FetchValues(int64_t first, int64_t end, GTable<double>& out) = 0;
    // Appends the bytes of the pixels whose values `values` holds.
    virtual void ConvertValues(const GTable<double>& values, GBuffer& out) = 0;

    GprRenderedImage& GetImage() const { return fImage; }
    int32_t GetProcessCount() const { return fProcessCount; }
    int32_t GetSpotCount() const { return fSpotCount; }
    int64_t GetNextPixel() const { return fNextPixel; }

protected:
    explicit GprRenderedImageByteStream(GprRenderedImage& image);
    GprRenderedImageByteStream(const GprRenderedImageByteStream& other);

private:
    GprRenderedImage& fImage;
    int32_t fProcessCount = 0;
    int32_t fSpotCount = 0;
    int64_t fNextPixel = 0;
    GBuffer fLeftover;
    // The values of the last read, kept for the next one's (not copied).
    GTable<double> fValues;
};

// One byte per pixel: alpha (shape × opacity ratio), shape or opacity
// ratio, times 255 truncated toward zero.
class GprRenderedImageAlphaStream : public GprRenderedImageByteStream {
public:
    static constexpr int32_t kAlpha = 0;
    static constexpr int32_t kShape = 1;
    static constexpr int32_t kOpacity = 2;

    GprRenderedImageAlphaStream(GprRenderedImage& image, int32_t kind);
    GInStream* Clone() override;
    int32_t BytesPerPixel() const override { return 1; }
    void FetchValues(int64_t first, int64_t end, GTable<double>& out) override;
    void ConvertValues(const GTable<double>& values, GBuffer& out) override;
    int32_t GetKind() const { return fKind; }

private:
    int32_t fKind;
};

// The process colours of the image, one byte per component, with the spot
// colours simulated in them: an inked pixel's process colour is taken to
// DeviceRGB, multiplied by the DeviceRGB look of each colour space's spots
// (its alternate colour of the whole tuple of its inks) and brought back.
class GprRenderedImageOutputPreviewStream : public GprRenderedImageByteStream {
public:
    explicit GprRenderedImageOutputPreviewStream(GprRenderedImage& image);
    GInStream* Clone() override;
    int32_t BytesPerPixel() const override { return GetProcessCount(); }
    void FetchValues(int64_t first, int64_t end, GTable<double>& out) override;
    void ConvertValues(const GTable<double>& values, GBuffer& out) override;
};

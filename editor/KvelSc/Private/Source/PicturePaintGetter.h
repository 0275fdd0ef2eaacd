#pragma once
// Picture paints: device pixels are mapped back into the picture's pixel
// grid, nearest neighbour, with one incremental stepper per picture axis,
// and read from a subsampled region of the picture held for the object.
// Picture channels are routed to output channels, inverted where asked,
// and in RGB mode spot channels are mixed into process amounts; the
// picture's alpha channel gives per-pixel alpha.
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "PaintGetter.h"
#include "SampleStepper.h"

namespace KvelPaint {
class PicturePaint;
}
namespace KvelImg {
class PictureBuffer;
}

namespace KvelSc {

struct PictureChannelMapping {
    int32_t destination = 0;
    int32_t source = 0;
    bool inverted = false;
    float colourant[4] = {0, 0, 0, 0};
    bool opaque = false;
};

class PicturePaintGetter : public PaintGetter {
public:
    // The rectangle is the device box of the object; every span asked later
    // lies inside it.
    PicturePaintGetter(const ConverterSettings& converter, const std::shared_ptr<const KvelPaint::PicturePaint>& paint,
                       const ObjectInfo::Box& rectangle, const PaintContext& context,
                       const KvelSys::Core::ErrorHandler& errorHandler);
    ~PicturePaintGetter() override;

    void AddSpan(const ConverterSettings& line, SpanList& list, ObjectInfo* info, double y, const Span& span,
                 uint32_t state, const void* tag) override;
    bool HasAlpha() const override;
    // Colour values of the converter's values per pixel, alpha one a pixel.
    void GetSpanValues(const RenderTarget& target, const Span& span, float* colour, float* alpha) override;

    class Impl;
    const Impl& GetImpl() const { return *fImpl; }

private:
    boost::shared_ptr<Impl> fImpl;
};

class PicturePaintGetter::Impl {
public:
    Impl(PicturePaintGetter& owner, const ConverterSettings& converter,
         const std::shared_ptr<const KvelPaint::PicturePaint>& paint, const ObjectInfo::Box& rectangle,
         const PaintContext& context, const KvelSys::Core::ErrorHandler& errorHandler);
    void PrepareLine(const ConverterSettings& line, double y);
    void Values(const Span& span, float* colour, float* alpha);

    std::shared_ptr<const KvelPaint::PicturePaint> paint;
    std::shared_ptr<KvelImg::PictureBuffer> region;
    int32_t colourantCount = 0;
    int32_t channelsPerPixel = 0;
    int32_t pixelStride = 0;
    int32_t rowStride = 0;
    int32_t alphaChannel = -1;
    bool invertAlpha = false;
    std::vector<uint8_t> channelBytes;
    std::vector<uint8_t> alphaBytes;
    std::vector<float> mixingValues;
    double p0x = 0, p0y = 0;
    double ux = 0, uy = 0;
    double vx = 0, vy = 0;
    int32_t width = 0;
    int32_t height = 0;
    // The held rectangle of the region, in subsampled pixels.
    int32_t regionLeft = 0, regionTop = 0, regionWidth = 0, regionHeight = 0;
    int32_t factor = 1;
    std::vector<PictureChannelMapping> mappings;
    bool mixSpots = false;
    double lastY;
    SampleStepper columnStepper;
    SampleStepper rowStepper;
    int32_t lineStart = 0;
    int32_t lineWidth = 0;
    int32_t lineColumn = 0;
    int32_t lineRow = 0;
    const uint8_t* lineData = nullptr;
    const uint8_t* alphaData = nullptr;
    int32_t outputValuesPerPixel = 0;
    bool anyInvertedChannel = false;
    bool extendEdges = false;
    // 1 rows along device lines, 2 neither axis along them, 3 columns along
    // them; 0 a placement that covers no area.
    int32_t lineCase = 0;

private:
    int32_t ConstantIndex(double ay, int32_t first, int32_t n, int32_t count, double y) const;
    // The covered stretch of the line along one picture axis.
    void LineExtent(double ax, double ay, double bx, double by, int32_t first, int32_t count, int32_t n,
                    SampleStepper& stepper, const ConverterSettings& line, double y, int32_t& start,
                    int32_t& extent) const;
    void BuildMappings(const ConverterSettings& converter);
};

// The subsampling factor for a picture of wp x hp pixels whose axes span
// |U| and |V| device pixels: 1, or the largest power of two below the
// smaller ratio, never above 16.
int32_t PictureSubsampling(double wp, double hp, double lengthU, double lengthV);

}  // namespace KvelSc

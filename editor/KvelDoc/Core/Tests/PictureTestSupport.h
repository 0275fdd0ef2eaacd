#pragma once
// Pictures of given bytes as picture paints, and the outlines of compounds
// read back as polygons, for the tests of tracing and of the planar-map
// input.
#include <cstdint>
#include <memory>
#include <vector>

#include "Compound.h"
#include "FromScratchPictureSource.h"
#include "PictureData.h"
#include "PicturePaint.h"
#include "Separation.h"
#include "TContourEngine.h"

namespace picture_support {

inline const KvelColor::Separation& Process(int32_t index) {
    return *KvelColor::SeparationManager::Instance().FindByIndex(index)->second;
}

// A picture of `colors` ink channels and `alphas` alpha channels after
// them, given its bytes line by line.
inline std::shared_ptr<KvelImg::FromScratchPictureSource> MakeSource(int32_t width, int32_t height, int32_t colors,
                                                                     int32_t alphas, const std::vector<uint8_t>& bytes) {
    auto source = std::make_shared<KvelImg::FromScratchPictureSource>(width, height, colors, alphas, nullptr);
    if (!bytes.empty()) source->GetDataProvider()->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    return source;
}

// Its colour channels on the process separations in order, the first alpha
// channel (if any) its mask, placed by `placement`.
inline std::shared_ptr<const KvelPaint::PicturePaint> MakePaint(
    const std::shared_ptr<KvelImg::PictureSource>& source, int32_t colors, bool withAlpha, bool alphaInverted = false,
    const KvelPaint::Transformation& placement = KvelPaint::Transformation()) {
    KvelPaint::PicturePaintFactory factory;
    factory.GetPicture() = KvelImg::PictureData::Create(source);
    for (int32_t c = 0; c < colors; ++c)
        factory.GetChannelMapping().GetEntries().emplace_back(KvelPaint::PictureChannel{c, false}, &Process(c % 4));
    factory.GetMaskChannel() = withAlpha ? colors : -1;
    factory.GetMaskInverted() = alphaInverted;
    factory.GetTransformation() = placement;
    return std::static_pointer_cast<const KvelPaint::PicturePaint>(factory.CreatePaint());
}

struct TracedPolygon {
    std::vector<double> x;
    std::vector<double> y;
};

// The closed contours a compound draws, as integer points.
class PolygonRecorder : public ADT::TIntPointVectorContourEngine {
public:
    using ADT::TIntPointVectorContourEngine::LineTo;
    using ADT::TIntPointVectorContourEngine::MoveTo;
    void MoveTo(const ADT::TIntPoint& p) override {
        polygons.emplace_back();
        LineTo(p);
    }
    void LineTo(const ADT::TIntPoint& p) override {
        if (polygons.empty()) polygons.emplace_back();
        polygons.back().x.push_back(p.x);
        polygons.back().y.push_back(p.y);
    }
    void Close() override {}
    std::vector<TracedPolygon> polygons;
};

inline std::vector<TracedPolygon> PolygonsOf(const KvelObj::Compound& compound) {
    PolygonRecorder recorder;
    compound.DrawTo(recorder, true);
    return recorder.polygons;
}

// Even-odd inside test over every polygon.
inline bool Inside(const std::vector<TracedPolygon>& polygons, double px, double py) {
    bool inside = false;
    for (const TracedPolygon& polygon : polygons) {
        const size_t n = polygon.x.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const double xi = polygon.x[i], yi = polygon.y[i], xj = polygon.x[j], yj = polygon.y[j];
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
        }
    }
    return inside;
}

// Whether the pixel centre (x + 0.5, y + 0.5) of the picture grid lies
// inside a traced compound: a pixel (x, y) is the database square of
// columns x to x + 1 and rows y to y + 1.
inline bool PixelInside(const std::vector<TracedPolygon>& polygons, int32_t x, int32_t y) {
    return Inside(polygons, x + 0.5 - 10000000.0, 30000000.0 - (y + 0.5));
}

}  // namespace picture_support

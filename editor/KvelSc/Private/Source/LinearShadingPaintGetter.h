#pragma once
// Axial shadings: per line the pieces before the start, along the axis and
// after the end; colours come from a table sampled along the axis, so no
// colour function runs per pixel.
#include <memory>

#include <boost/shared_ptr.hpp>

#include "PaintGetter.h"
#include "SampleStepper.h"
#include "ShadingCommon.h"

namespace KvelPaint {
class LinearShadingPaint;
}

namespace KvelSc {

class LinearShadingPaintGetter : public PaintGetter {
public:
    LinearShadingPaintGetter(const ConverterSettings& converter,
                             const std::shared_ptr<const KvelPaint::LinearShadingPaint>& paint);
    ~LinearShadingPaintGetter() override;

    void AddSpan(const ConverterSettings& line, SpanList& list, ObjectInfo* info, double y, const Span& span,
                 uint32_t state, const void* tag) override;
    bool HasAlpha() const override { return false; }
    void GetSpanValues(const RenderTarget& target, const Span& span, float* colour, float* alpha) override;

    class Impl;
    const Impl& GetImpl() const { return *fImpl; }

private:
    boost::shared_ptr<Impl> fImpl;
};

class LinearShadingPaintGetter::Impl {
public:
    Impl(LinearShadingPaintGetter& owner, const ConverterSettings& converter,
         const std::shared_ptr<const KvelPaint::LinearShadingPaint>& paint);
    void UpdateLine(const ConverterSettings& line, double y);
    // The line's pieces, its y and the box's crossings.
    void NewLine(const ConverterSettings& line, double y);
    ShadingPieces Pieces() const;

    LinearShadingPaintGetter* owner;
    std::shared_ptr<const KvelPaint::LinearShadingPaint> paint;
    double d0x = 0, d0y = 0, d1x = 0, d1y = 0;
    double vx = 0, vy = 0;
    std::vector<float> table;
    int32_t samples = 0;
    int32_t colourants = 0;
    int32_t valuesPerPixel = 0;
    double lastY;
    SampleStepper stepper;
    std::vector<ShadingRegion> regions;
    int32_t runStart = 0;
    int32_t runLength = 0;
    bool decreasing = false;
    std::shared_ptr<FlatPaintGetter> startColour;
    std::shared_ptr<FlatPaintGetter> endColour;
    std::shared_ptr<FlatPaintGetter> lineColour;
    ShadingBoxClip box;
};

// Samples per colour segment from the on-screen length of the axis: the
// pixel distance of the iso-lines through the two ends, held in [32, 256].
int32_t AxialSampleCount(double d0x, double d0y, double d1x, double d1y, double vx, double vy);

}  // namespace KvelSc

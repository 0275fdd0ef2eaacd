#pragma once
// Radial shadings: the line is cut where it crosses the two circles and the
// outer tangents of the cone that holds them, worked out in a normalised
// space where the first circle sits at the origin, circles stay circles and
// one device pixel along a line is one unit along x. Along a piece the
// radial parameter follows the roots of a quadratic whose discriminant is
// kept by forward differences.
#include <memory>

#include <boost/shared_ptr.hpp>

#include "PaintGetter.h"
#include "ShadingCommon.h"

namespace KvelPaint {
class CircularShadingPaint;
}

namespace KvelSc {

// The radial parameter pixel by pixel along one line of normalised y.
struct RadialStepper {
    double x1 = 0, y1 = 0, R0 = 0, R1 = 0;
    double k = 0;
    double B = 0, dB = 0, D = 0, dD = 0, ddD = 0;
    double y = 0;
    int32_t N = 0;
    bool root = false;

    void Set(double cx, double cy, double r0, double r1, int32_t samples, double lineY);
    // Starts at normalised x.
    void Start(double x, bool largerRoot);
    // The table index of the current pixel, then on to the next one.
    int32_t Next();
};

// x^(1/2) by a reciprocal square root estimate and two Newton steps.
double FastSqrt(double x);

class CircularShadingPaintGetter : public PaintGetter {
public:
    // std::invalid_argument for a singular paint transformation.
    CircularShadingPaintGetter(const ConverterSettings& converter,
                               const std::shared_ptr<const KvelPaint::CircularShadingPaint>& paint);
    ~CircularShadingPaintGetter() override;

    void AddSpan(const ConverterSettings& line, SpanList& list, ObjectInfo* info, double y, const Span& span,
                 uint32_t state, const void* tag) override;
    bool HasAlpha() const override { return false; }
    void GetSpanValues(const RenderTarget& target, const Span& span, float* colour, float* alpha) override;

    class Impl;
    const Impl& GetImpl() const { return *fImpl; }

private:
    boost::shared_ptr<Impl> fImpl;
};

struct TangentLine {
    double slope = 0;
    double intercept = 0;
    double touch0 = 0;
    double touch1 = 0;
};

class CircularShadingPaintGetter::Impl {
public:
    Impl(CircularShadingPaintGetter& owner, const ConverterSettings& converter,
         const std::shared_ptr<const KvelPaint::CircularShadingPaint>& paint);
    void UpdateLine(const ConverterSettings& line, double y);
    // The line's pieces, its y and the box's crossings.
    void NewLine(const ConverterSettings& line, double y);
    ShadingPieces Pieces() const;

    CircularShadingPaintGetter* owner;
    std::shared_ptr<const KvelPaint::CircularShadingPaint> paint;
    int32_t colourants = 0;
    int32_t valuesPerPixel = 0;
    int32_t samples = 0;
    std::vector<float> table;
    double x1 = 0, y1 = 0, R0 = 0, R1 = 0;
    bool nested = false;
    std::shared_ptr<FlatPaintGetter> startColour;
    std::shared_ptr<FlatPaintGetter> endColour;
    KvelObj::Transformation toDevice;
    KvelObj::Transformation toNormalised;
    double lastY;
    double lineY;
    double lineLeft = 0;
    std::vector<ShadingRegion> regions;
    TangentLine tangent[2];
    RadialStepper stepper;
    ShadingBoxClip box;

private:
    // The line's column of a normalised x on the current line.
    int32_t Column(double x) const;
    void NestedRegions(int32_t w);
    void ConeRegions(const ConverterSettings& line, int32_t w);
};

}  // namespace KvelSc

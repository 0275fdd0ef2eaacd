#pragma once
// Paint getters turn the paint of one object into colour values on device
// pixels: which pixels of a coverage span the paint covers, with which run
// state, and the colours of the visible runs. The flat getter paints one
// constant colour; flat paints of equal colour share one getter.
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/noncopyable.hpp>

#include "ColorList.h"
#include "Composite.h"
#include "ConverterSettings.h"
#include "Error.h"
#include "SpanSweep.h"

namespace KvelPaint {
class Paint;
}
namespace KvelColor {
class ICCProfile;
}

namespace KvelSc {

class ObjectInfo;

// The colour space default shadings are converted to; may be empty.
using PaintContext = std::shared_ptr<const KvelColor::ICCProfile>;

class PaintGetter : private boost::noncopyable {
public:
    virtual ~PaintGetter();
    // Emits the part of the coverage span that the paint covers on line y;
    // span.x counts from the line's left end.
    virtual void AddSpan(const ConverterSettings& line, SpanList& list, ObjectInfo* info, double y, const Span& span,
                         uint32_t state, const void* tag) = 0;
    virtual bool HasAlpha() const = 0;
    // span.count pixels of the target's values per pixel each.
    virtual void GetSpanValues(const RenderTarget& target, const Span& span, float* colour, float* alpha) = 0;

    // Per output channel: 0 the paint sets it, -1 it leaves it untouched.
    std::vector<int32_t> SeparationMask;
    bool LeavesSeparationsUntouched = false;
};

class FlatPaintGetter : public PaintGetter {
public:
    // Zero colour, as many values as the list's separations rounded up to 4.
    FlatPaintGetter(const std::vector<Options::Colourant>& separations, const KvelColor::TintList& colour, bool rgb);
    FlatPaintGetter(const std::vector<float>& values, const std::vector<int32_t>& mask, bool leavesUntouched);
    FlatPaintGetter(const ConverterSettings& converter, const KvelColor::TintList& colour);

    void AddSpan(const ConverterSettings& line, SpanList& list, ObjectInfo* info, double y, const Span& span,
                 uint32_t state, const void* tag) override;
    bool HasAlpha() const override { return false; }
    void GetSpanValues(const RenderTarget& target, const Span& span, float* colour, float* alpha) override;

    std::vector<float> colour;
};

// 4 in RGB mode, else the colourant count rounded up to a multiple of 4.
int32_t ValuesPerPixel(const ConverterSettings& converter);
// 4 in RGB mode, else the number of output separations.
int32_t ColorantCount(const ConverterSettings& converter);

// Fills the mask and tells whether the colour leaves a separation untouched.
bool BuildSeparationMask(std::vector<int32_t>& mask, const std::vector<Options::Colourant>& separations,
                         const KvelColor::TintList& colour, bool rgb);

// Whether a separation counts as an opaque ink when tints are mixed.
using OpaqueInk = bool (*)(const KvelColor::Separation& separation);
// Takes one separation at tint v into the accumulator (1, 1, 1, 1 to start).
void MixInk(float acc[4], const KvelColor::Separation& separation, float v, bool opaque);
// The four process amounts of a colour's separations at their tints.
void MixToProcess(const KvelColor::TintList& colour, float out[4]);
// The flat colour of a colour list in the converter's colour model: values
// per pixel floats, the first colourant count meaningful.
void FlatColour(const ConverterSettings& converter, const KvelColor::TintList& colour, std::vector<float>& out);

std::shared_ptr<PaintGetter> CreatePaintGetter(const ConverterSettings& converter,
                                               const std::shared_ptr<const KvelPaint::Paint>& paint,
                                               const ObjectInfo::Box& box, const PaintContext& context,
                                               const KvelSys::Core::ErrorHandler& errorHandler);

}  // namespace KvelSc

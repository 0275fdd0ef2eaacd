#pragma once
// Function-based and mesh shadings: the engine's shading rasteriser says
// which pixels of a row the shading covers and with which colours; the
// colours are converted to the paint context's colour space where the
// shading's space needs it and routed to the converter's separations.
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "PaintGetter.h"
#include "ShadingCommon.h"

namespace KvelPaint {
class DefaultShadingPaint;
}

namespace KvelSc {

class DefaultShadingPaintGetter : public PaintGetter {
public:
    DefaultShadingPaintGetter(const ConverterSettings& converter,
                              const std::shared_ptr<const KvelPaint::DefaultShadingPaint>& paint,
                              const ObjectInfo::Box& box, const PaintContext& context);
    ~DefaultShadingPaintGetter() override;

    void AddSpan(const ConverterSettings& line, SpanList& list, ObjectInfo* info, double y, const Span& span,
                 uint32_t state, const void* tag) override;
    bool HasAlpha() const override { return false; }
    void GetSpanValues(const RenderTarget& target, const Span& span, float* colour, float* alpha) override;

    class Impl;

private:
    boost::shared_ptr<Impl> fImpl;
};

}  // namespace KvelSc

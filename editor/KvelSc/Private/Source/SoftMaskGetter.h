#pragma once
// Soft and stencil masks. The mask's content is collected with the masked
// object; when the object becomes active a getter renders that content
// with a converter of its own, line by line as the masked object needs
// them, and turns each pixel into one mask value from 0 to 1 that the
// object's alpha (and, with alpha as shape, its shape) is multiplied by.
#include <cstdint>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "ColorList.h"
#include "ObjectCollector.h"
#include "ObjectInfo.h"
#include "ScanConverterImpl.h"

namespace KvelDoc {
class Path;
}
namespace KvelBlend {
class Transparency;
class StencilMask;
}

namespace KvelSc {

// Options over the separations of a colour list, in the list's order.
Options MakeOptions(const KvelColor::SeparationSet& list, bool rgbMode);

// On four colourant amounts c0..c3, s = 0.3 c0 + 0.59 c1 + 0.11 c2 + c3:
// 1 - s (0 past 1, and 0 for full black), and s (1 past 1 and for full black).
float PixelLuminosity(const float* pixel);
float PixelDarkness(const float* pixel);

class SoftMaskGetter {
public:
    struct Impl;
    explicit SoftMaskGetter(std::unique_ptr<Impl> impl);
    ~SoftMaskGetter();
    SoftMaskGetter(const SoftMaskGetter&) = delete;
    SoftMaskGetter& operator=(const SoftMaskGetter&) = delete;

    // Makes the mask row hold line y; a second call for the same line does
    // nothing.
    void PrepareLine(double y);
    // The mask value of column x of the masked object's line.
    const float* MaskValues(int32_t x) const;
    // The current line as the span emission reads it.
    MaskLine Line() const;
    // How many lines of the mask's content were rendered.
    int32_t RenderedLines() const;

private:
    std::shared_ptr<Impl> fImpl;
};

// Masks nested deeper than this below the page, counted together with the
// groups they lie in, are refused: the object they mask is not painted.
constexpr int32_t kMaxMaskDepth = kMaxGroupDepth;
// Masks whose contents hold masks that share contents multiply: past this
// many mask contents collected for one outermost mask, further masked
// objects are refused as well.
constexpr int32_t kMaxMasksPerCollection = 1024;

// Whether an object with this transparency, collected at a nesting depth,
// must be left out: its mask is nested too deep, its mask's content is
// being collected already (the object would be rendered inside itself), or
// the outermost mask has collected too many masks.
bool IsMaskRefused(const KvelBlend::Transparency* transparency, int32_t depth);

// The collector of the mask's content over the object's rectangle (in
// samples): the soft mask's content, isolated and not knockout, or the
// stencil's rectangle; null without a mask.
std::shared_ptr<Collector> CreateMaskCollector(const ConverterGeometry& geometry, const DeviceRectangle& rectangle,
                                               const std::shared_ptr<const KvelBlend::Transparency>& transparency,
                                               int32_t depth = 0);

// The getter of a masked object that has just become active in the
// converter; null without a mask.
std::shared_ptr<SoftMaskGetter> MakeSoftMaskGetter(ScanConverterImpl& converter, const ObjectInfo& info,
                                                   const KvelBlend::Transparency* transparency,
                                                   const std::shared_ptr<Collector>& content);

// The stencil's placed unit square painted with the stencil picture in
// black, its only object.
class StencilMaskObjectCollector : public ObjectCollector {
public:
    StencilMaskObjectCollector(const ConverterGeometry& geometry, const DeviceRectangle& rectangle,
                               const KvelBlend::StencilMask& stencil);
    ~StencilMaskObjectCollector() override;

private:
    std::unique_ptr<KvelDoc::Path> fPath;
};

}  // namespace KvelSc

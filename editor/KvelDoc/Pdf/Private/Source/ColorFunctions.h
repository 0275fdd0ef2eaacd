#pragma once
// PDF functions of shadings as the editor's colour functions. How outputs
// are carried over depends on the colour-space family: RGB through an
// RGB-to-CMYK converter, Lab through a Lab-to-CMYK converter, gray inverted
// into black, anything else as it is.
#include <cstdint>
#include <memory>

#include "ColorFunction.h"

class GADict;
class GODocument;
class GOFunction;

namespace KvelDoc {

// Stitching functions nest no deeper than this.
constexpr int32_t kMaxStitchingDepth = 32;

// One engine function: exponential and stitching functions in the editor's
// own form, any other kept as the engine's. ContentParseException 1 for a
// stitching function without one of its parts (or nested past the limit),
// 3 for another function that cannot be evaluated.
std::shared_ptr<KvelPaint::ColorFunction> ConvertFunction(GOFunction& function, int32_t family);
// The shading's "Function": a single function copied into `document`, or an
// array of one function per output sampled at 1024 points into one table
// over [0 1]. Empty for an entry that is no function.
std::shared_ptr<KvelPaint::ColorFunction> ConvertShadingFunction(const GADict& shading, int32_t family,
                                                                 GODocument& document);

}  // namespace KvelDoc

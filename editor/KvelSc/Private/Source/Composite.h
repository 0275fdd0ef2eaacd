#pragma once

#include <cstdint>

#include "Backdrop.h"
#include "ConverterSettings.h"
#include "ScanLine.h"

namespace KvelSc {

// Where a span is composited: the running line of the group and the group's
// initial backdrop, both with stride floats per pixel.
struct RenderTarget {
    const ConverterSettings* settings = nullptr;
    int32_t components = 0;
    int32_t stride = 0;
    ScanLine* line = nullptr;
    Backdrop* backdrop = nullptr;
    // The converter's scratch rows for the object in hand, indexed from 0
    // for its span: colour (stride floats a pixel), alpha, and shape (all 1).
    float* sourceColour = nullptr;
    float* sourceAlpha = nullptr;
    const float* sourceShape = nullptr;
    // The current line and the rendered rectangle's left edge.
    double y = 0;
    double left = 0;
};

struct Span {
    int32_t x;
    int32_t count;
};

struct CompositeRequest {
    RenderTarget* target;
    const Span* span;
    const float* sourceColour;
    const float* sourceAlpha;
    const float* sourceShape;
    float opacity;
    float shapeFactor;
    int32_t blendMode;
    bool uniform;
    const int32_t* unpainted;
};

// The transparency's values the compositor reads, taken as plain numbers.
struct SourceTransparency {
    int32_t blendMode = 0;
    float firstOpacity = 1.0f;
    float secondOpacity = 1.0f;
    bool knockoutShape = false;
};

void CompositeSpan(RenderTarget& target, const Span& span, const float* sourceColour, const float* sourceAlpha,
                   const float* sourceShape, const SourceTransparency& transparency, bool second, bool uniform,
                   const int32_t* unpainted);
void CompositeWithUnpainted(const CompositeRequest& request);
void CompositeAllPainted(const CompositeRequest& request);

// The additive helpers of the non-separable modes, on (r, g, b).
float Lum(const float c[3]);
float Sat(const float c[3]);
void SetSat(float c[3], float s);
void ClipColor(float c[3]);
void SetLum(float c[3], float l);

}  // namespace KvelSc

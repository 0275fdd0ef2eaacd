#pragma once
// The soft mask of a graphics state as the paints of one element use it:
// the mask's group rendered into a raster of mask values, shared by every
// paint of the element (fill, stroke, each glyph), and the mask's value
// outside that raster.
#include <memory>

#include "GprRaster.h"

class GOFunction;

struct GprSoftMaskResult {
    // None without a soft mask, or when the mask's group covers no pixel.
    std::shared_ptr<GprRaster> mask;
    double outsideShape = 1;
    double outsideOpacity = 1;

    // The paint parameters with this mask in them.
    GprPaintParameters Applied(GprPaintParameters params) const {
        params.mask = mask.get();
        params.outsideShape = outsideShape;
        params.outsideOpacity = outsideOpacity;
        return params;
    }
};

// The outside values of a mask whose value there is `v` before the
// transfer function: into the shape with alpha-is-shape, else the opacity.
void GprSetMaskOutsideValues(double v, bool alphaIsShape, GOFunction* transfer, GprSoftMaskResult& result);

#pragma once
// Turns what the content converters meet into paints: a fill or stroke
// colour under a graphics state into a flat paint. The paints it returns
// are not registered. One process-wide instance, made on first use; asked
// for after its destruction at exit it throws std::logic_error "Dead
// Reference Detected".
//
// Shading patterns, shadings and images have no paint kind yet: they raise
// paint error 0x40, so that their objects stay on the page unflattened.
#include <cstdint>

#include "GMatrixBase.h"

class GOColorSpec;
class GOElement;
class GOGraphicsState;
class PDFColorManager;
class PDFPaint;
class PDFSoftMaskSpec;

class PaintFactory {
public:
    static PaintFactory& Instance();

    // The overprint a colour of the state meets its other inks with, as
    // the colour manager takes it: 0 off, 1 on, 2 on with overprint mode 1.
    static int32_t OverprintMode(const GOGraphicsState& state, bool stroke);

    // Paint errors 0x180 for a tiling pattern, 0x40 for a shading pattern
    // or another pattern family, 0x10 for a colour without a space.
    PDFPaint* MakeColourPaint(const GOColorSpec& colour, const GOGraphicsState& state, bool stroke,
                              PDFColorManager* inks, const PDFSoftMaskSpec& record, int32_t blendMode,
                              const GMatrixBase<double>* ctm) const;
    PDFPaint* MakeShadingPaint(GOElement* shading, PDFColorManager* inks, const PDFSoftMaskSpec& record,
                               int32_t blendMode, const GMatrixBase<double>* matrix) const;
    PDFPaint* MakeImagePaint(GOElement* image, const GOGraphicsState* state, PDFColorManager* inks,
                             const PDFSoftMaskSpec& record, int32_t blendMode) const;
};

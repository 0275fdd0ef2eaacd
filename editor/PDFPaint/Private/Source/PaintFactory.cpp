/*
 * Builds a flat paint from a colour and a graphics state. The colour space is checked before the
 * colour manager is asked for an entry, and the paint is then filled in from the state and the
 * caller's record. Refusals are thrown as PDFPaintError, so no method here reports failure by
 * returning null.
 */
#include "PaintFactory.h"

#include <loki/Singleton.h>

#include <memory>
#include <new>

#include "CodedError.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOGraphicsState.h"
#include "GOSoftMaskDict.h"
#include "PDFColorManager.h"
#include "PDFPaintFlat.h"

namespace {

using FactoryHolder = Loki::SingletonHolder<PaintFactory>;

}  // namespace

PaintFactory& PaintFactory::Instance() { return FactoryHolder::Instance(); }

// The state's overprint mode number counts only while overprint is on for the stroke or fill asked
// about: off with mode 1 still gives kKnockout.
int32_t PaintFactory::OverprintMode(const GOGraphicsState& state, bool stroke) {
    const bool on = stroke ? state.GetStrokeOverprint() : state.GetFillOverprint();
    if (!on) return PDFColorManager::kKnockout;
    return state.GetOverprintMode() == 1 ? PDFColorManager::kOverprintMode1 : PDFColorManager::kOverprint;
}

PDFPaint* PaintFactory::MakeColourPaint(const GOColorSpec& colour, const GOGraphicsState& state, bool stroke,
                                        PDFColorManager* inks, const PDFSoftMaskSpec& record, int32_t blendMode,
                                        const GMatrixBase<double>*) const {
    const int32_t mode = OverprintMode(state, stroke);
    const double objectAlpha = stroke ? state.GetStrokeAlpha() : state.GetFillAlpha();
    GOColorSpaceResource* space = colour.GetColorSpace();
    if (space == nullptr) throw PDFPaintError(PDFPaintError::kUnsupportedSpace);
    const int32_t family = space->GetColorSpaceType();
    // Tested ahead of the general limit below, so that tiling patterns keep their own error code
    // whatever their family number.
    if (family == GOColorSpaceResource::kTilingPattern || family == GOColorSpaceResource::kUncoloredTilingPattern)
        throw PDFPaintError(PDFPaintError::kTilingPattern);
    // Shading patterns included: shading paints are not built yet.
    if (family > 2047) throw PDFPaintError(PDFPaintError::kUnknownPaintType);

    const int32_t entry = inks->EntryForColor(space, colour.GetValue(), mode);
    // The holder frees the paint if a later setter throws; nothrow turns a failed allocation into
    // a paint error.
    std::unique_ptr<PDFPaintFlat> paint(new (std::nothrow) PDFPaintFlat());
    if (!paint) throw PDFPaintError(PDFPaintError::kOutOfMemory);
    paint->SetEntry(entry);
    paint->SetSoftMaskSpec(record);
    paint->ApplyObjectAlpha(objectAlpha, state.GetAlphaIsShape());
    paint->SetBlendMode(blendMode);
    paint->SetSMask(state.GetSoftMask());
    // Ownership passes to the caller here.
    return paint.release();
}

// Throws before touching its arguments.
PDFPaint* PaintFactory::MakeShadingPaint(GOElement*, PDFColorManager*, const PDFSoftMaskSpec&, int32_t,
                                         const GMatrixBase<double>*) const {
    throw PDFPaintError(PDFPaintError::kUnknownPaintType);
}

PDFPaint* PaintFactory::MakeImagePaint(GOElement*, const GOGraphicsState*, PDFColorManager*, const PDFSoftMaskSpec&,
                                       int32_t) const {
    throw PDFPaintError(PDFPaintError::kUnknownPaintType);
}

// Soft masks of graphics states: the mask's group rendered by a sub-blender
// (isolated for an alpha mask, over its backdrop colour for a luminosity
// mask) and turned into mask values for the paints of one element.
#include "GprSoftMasks.h"

#include <memory>

#include "GADict.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContentEntryGuard.h"
#include "GOContext.h"
#include "GOContextScope.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOFunction.h"
#include "GOSoftMaskDict.h"
#include "GOTransparencyState.h"
#include "GprChannelSet.h"
#include "GprObjectBlender.h"

void GprSetMaskOutsideValues(double v, bool alphaIsShape, GOFunction* transfer, GprSoftMaskResult& result) {
    double y = v;
    if (transfer) {
        GTable<double> in, out;
        in.Append(v);
        transfer->Evaluate(in, out);
        y = out.Count() > 0 ? out[0] : 0.0;
    }
    result.outsideShape = alphaIsShape ? y : 1.0;
    result.outsideOpacity = alphaIsShape ? 1.0 : y;
}

namespace {

// The form that paints the mask's group: the one child of its content.
GOForm* GprMaskGroupForm(GOContent* content) {
    if (!content) return nullptr;
    for (int32_t i = 0; i < content->GetCount(); ++i)
        if (auto* form = dynamic_cast<GOForm*>(content->GetAt(i))) return form;
    return nullptr;
}

std::shared_ptr<GprRaster> GprShared(GprBlendResult result) {
    if (!result.IsOwned()) return nullptr;
    GprRasterRelease release = result.owned.get_deleter();
    return std::shared_ptr<GprRaster>(result.owned.release(), release);
}

}  // namespace

GprSoftMaskResult GprObjectBlender::MakeSoftMask(GOSoftMaskDict* mask, bool alphaIsShape, GOElement& element) {
    GprSoftMaskResult result;
    if (!mask) return result;
    // A mask dictionary without its group stream masks nothing: other
    // readers paint as without a soft mask.
    if (mask->GetDict().IsValid()) {
        GAObject group;
        mask->GetDict().Get(group, GName("G"));
        if (!group.IsValid() || group.GetType() != kGAStream) return result;
    }
    GOFunction* transfer = mask->GetTransfer();
    const bool alpha = mask->IsAlpha();
    GOContent* content = mask->GetContent();
    GOForm* form = GprMaskGroupForm(content);
    GOContent* group = form ? form->GetContent() : nullptr;
    // A mask drawn under itself (its group painting with the same mask)
    // renders as a group that paints nothing.
    GOContentEntryGuard entry(mask->GetDict());
    // The soft-mask content takes its matrix from the element it masks;
    // only its scope needs the element, the group's own elements do not.
    std::unique_ptr<GOContextScope> elementScope(new GOContextScope(&element));
    GOContextScope maskScope(content);
    elementScope.reset();
    GOContextScope formScope(form);
    GOColorSpaceResource* groupSpace = form ? form->GetGroupColorSpace() : nullptr;
    const GSharedObject<GOColorSpaceResource> space =
        groupSpace ? GSharedObject<GOColorSpaceResource>(groupSpace) : fContext.colorSpace;
    const bool paints = entry.Entered() && group;
    GprRasterContext context;
    context.knockout = form && form->IsKnockout() ? 1 : 0;
    context.colorSpace = space;
    context.channels = fContext.channels;
    if (alpha) {
        if (paints) {
            result.mask = GprShared(RenderGroup(group, true, context, nullptr));
            if (result.mask) result.mask->ToAlphaSoftMask(transfer, alphaIsShape);
        }
        GprSetMaskOutsideValues(0, alphaIsShape, transfer, result);
        return WithMaskRaster(result, space.Get());
    }
    // The backdrop colour: BC when it fits the group's space, else the
    // space's initial colour.
    GTable<double> backdrop;
    mask->GetBackdrop(backdrop);
    GOColorSpec color(space.Get());
    if (space && backdrop.Count() == GprComponentCount(space.Get()))
        color.Set(space.Get(), new GOColorNValue(backdrop));
    else if (space)
        color.Set(space.Get(), space->CreateDefaultValue());
    backdrop.RemoveAll();
    if (color.GetValue()) color.GetValue()->AppendComponents(backdrop);
    if (paints) {
        GRectBase<double> box;
        form->GetBBox(box);
        GMatrixBase<double> m;
        {
            GOContextScope groupScope(group);
            m = ContentToDevice();
        }
        const GprRect area = GprIntersectRects(GprDeviceBoxOf(box, m), fArea);
        if (area.x1 > area.x0 && area.y1 > area.y0) {
            GprOwnedRaster filled = GprMakeTransparentRaster(fBudget, area, space.Get(), fContext.channels.Get());
            filled->InitFilled(area, color, fContext.channels.Get());
            context.backdrop = filled.get();
            result.mask = GprShared(RenderGroup(group, true, context, nullptr));
            if (result.mask) result.mask->ToLuminositySoftMask(transfer, backdrop, alphaIsShape);
        }
    }
    GprSetMaskOutsideValues(GprLuminosity(backdrop), alphaIsShape, transfer, result);
    return WithMaskRaster(result, space.Get());
}

GprSoftMaskResult GprObjectBlender::WithMaskRaster(GprSoftMaskResult result, GOColorSpaceResource* space) {
    // A mask whose group covers no pixel still masks: a raster without
    // pixels makes its outside values hold everywhere.
    if (!result.mask)
        result.mask = GprShared(
            GprBlendResult{GprMakeTransparentRaster(fBudget, GprRect{0, 0, 0, 0}, space, fContext.channels.Get())});
    return result;
}

GprSoftMaskResult GprObjectBlender::MakeElementSoftMask(GOElement& element) {
    GOSoftMaskDict* mask = element.GetSoftMask();
    if (!mask) {
        // A form's content keeps the mask of the form's use, unless the
        // element's own graphics state set the mask to None.
        const GOTransparencyState* state = element.GetTransparencyState();
        if (fInheritedMask && !(state && state->IsSoftMaskNone())) return *fInheritedMask;
        return GprSoftMaskResult();
    }
    if (fMaskedElement != &element) return MakeSoftMask(mask, element.GetAlphaIsShape(), element);
    if (!fElementMask)
        fElementMask = std::make_shared<GprSoftMaskResult>(MakeSoftMask(mask, element.GetAlphaIsShape(), element));
    return *fElementMask;
}

GprObjectBlender::SharedSoftMask::SharedSoftMask(GprObjectBlender& blender, GOElement& element)
    : fBlender(blender), fOuterElement(blender.fMaskedElement), fOuterMask(std::move(blender.fElementMask)) {
    blender.fMaskedElement = &element;
    blender.fElementMask.reset();
}

GprObjectBlender::SharedSoftMask::~SharedSoftMask() {
    fBlender.fMaskedElement = fOuterElement;
    fBlender.fElementMask = std::move(fOuterMask);
}

GprObjectBlender::InheritedSoftMask::InheritedSoftMask(GprObjectBlender& blender, GOElement& form)
    : fBlender(blender), fOuter(blender.fInheritedMask) {
    // Made once for the form's use: the mask holds the same device pixels
    // for every element the form paints.
    const GOTransparencyState* state = form.GetTransparencyState();
    if (form.GetSoftMask())
        blender.fInheritedMask = std::make_shared<GprSoftMaskResult>(blender.MakeElementSoftMask(form));
    else if (state && state->IsSoftMaskNone())
        blender.fInheritedMask.reset();
}

GprObjectBlender::InheritedSoftMask::~InheritedSoftMask() { fBlender.fInheritedMask = std::move(fOuter); }

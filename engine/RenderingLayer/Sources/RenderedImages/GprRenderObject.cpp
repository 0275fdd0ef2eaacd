/*
 * Renders an object into a raster for one device rectangle by sending a blender through it as a
 * visitor. Both public functions share that walk: one puts the result on a background if given,
 * the other leaves this to its caller. The band returned carries a raw raster pointer and a flag
 * that says whether the receiver must delete it.
 */
#include <memory>

#include "GOColorSpec.h"
#include "GOFunction.h"
#include "GOObject.h"
#include "GOTransparencyGroup.h"
#include "GprNullLogScope.h"
#include "GprObjectBlender.h"
#include "GprRenderedImage.h"

namespace {

// The walk of GprRenderObject; with `transparentWhenEmpty` a walk that
// reached no content gives a transparent raster of `rect`.
GprRenderedBand WalkObject(GOObject& object, const GMatrixBase<double>& deviceMatrix, const GprRect& rect,
                           GOColorSpaceResource* colorSpace, GprChannelSet* channels,
                           const std::shared_ptr<GprSubstituteFonts>& substitutes, GprAnnotations annotations,
                           bool transparentWhenEmpty) {
    GprNullLogScope quiet;
    auto* group = dynamic_cast<GOTransparencyGroup*>(&object);
    GprRasterContext context;
    context.knockout = group && group->IsKnockout() ? 1 : 0;
    GOColorSpaceResource* own = group ? group->GetGroupColorSpace() : nullptr;
    // A group's own colour space wins over the caller's, so the raster may not be in the space
    // that was asked for.
    context.colorSpace = own ? own : colorSpace;
    context.channels = channels;
    GprBlendResult result;
    {
        GprObjectBlender blender(deviceMatrix, rect, context);
        blender.ShareSubstitutes(substitutes);
        blender.SetPaintsAnnotations(annotations == GprAnnotations::kPrinted);
        object.Accept(blender);
        // Taken while the blender still exists, into a variable that outlives it.
        result = blender.TakeResult();
    }
    GprRenderedBand band;
    if (!result.raster) {
        // A walk that reached no content rendered nothing: on a background
        // that leaves the background alone.
        if (!transparentWhenEmpty) return band;
        auto made = std::make_unique<GprRaster>();
        // Uses the space the walk was given, so an empty group still yields a raster in its own
        // colour space.
        made->InitTransparent(rect, context.colorSpace.Get(), channels);
        band = GprRenderedBand{made.release(), true};
    } else if (result.IsOwned()) {
        band = GprRenderedBand{result.owned.release(), true};
    } else {
        // The raster belongs to another holder; the receiver may read it but must not delete it.
        band = GprRenderedBand{result.raster, false};
    }
    return band;
}

}  // namespace

GprRenderedBand GprRenderObject(GOObject& object, const GMatrixBase<double>& deviceMatrix, const GprRect& rect,
                                GOColorSpaceResource* colorSpace, const GOColorValue* background,
                                GprChannelSet* channels,
                                const std::shared_ptr<GprSubstituteFonts>& substitutes, GprAnnotations annotations) {
    // With a background, the walk must deliver a raster even for no content, because
    // GprPutOnBackground reads its rectangle unchecked. Without one, the band may come back with a
    // null raster.
    GprRenderedBand band =
        WalkObject(object, deviceMatrix, rect, colorSpace, channels, substitutes, annotations, background != nullptr);
    if (!background) return band;
    return GprPutOnBackground(band, colorSpace, *background, channels);
}

// The raster is never null here, which lets the caller inspect it without a test.
GprRenderedBand GprRenderObjectForBackground(GOObject& object, const GMatrixBase<double>& deviceMatrix,
                                             const GprRect& rect, GOColorSpaceResource* colorSpace,
                                             GprChannelSet* channels,
                                             const std::shared_ptr<GprSubstituteFonts>& substitutes,
                                             GprAnnotations annotations) {
    return WalkObject(object, deviceMatrix, rect, colorSpace, channels, substitutes, annotations, true);
}

#include <memory>

#include "GOColorSpec.h"
#include "GOFunction.h"
#include "GOObject.h"
#include "GOTransparencyGroup.h"
#include "GprNullLogScope.h"
#include "GprObjectBlender.h"
#include "GprRenderedImage.h"

GprRenderedBand GprRenderObject(GOObject& object, const GMatrixBase<double>& deviceMatrix, const GprRect& rect,
                                GOColorSpaceResource* colorSpace, const GOColorValue* background,
                                GprChannelSet* channels,
                                const std::shared_ptr<GprSubstituteFonts>& substitutes, GprAnnotations annotations) {
    GprNullLogScope quiet;
    auto* group = dynamic_cast<GOTransparencyGroup*>(&object);
    GprRasterContext context;
    context.knockout = group && group->IsKnockout() ? 1 : 0;
    GOColorSpaceResource* own = group ? group->GetGroupColorSpace() : nullptr;
    context.colorSpace = own ? own : colorSpace;
    context.channels = channels;
    GprBlendResult result;
    {
        GprObjectBlender blender(deviceMatrix, rect, context);
        blender.ShareSubstitutes(substitutes);
        blender.SetPaintsAnnotations(annotations == GprAnnotations::kPrinted);
        object.Accept(blender);
        result = blender.TakeResult();
    }
    GprRenderedBand band;
    if (!result.raster) {
        // A walk that reached no content rendered nothing: on a background
        // that leaves the background alone.
        if (!background) return band;
        auto made = std::make_unique<GprRaster>();
        made->InitTransparent(rect, context.colorSpace.Get(), channels);
        band = GprRenderedBand{made.release(), true};
    } else if (result.IsOwned()) {
        band = GprRenderedBand{result.owned.release(), true};
    } else {
        band = GprRenderedBand{result.raster, false};
    }
    if (!background) return band;
    return GprPutOnBackground(band, colorSpace, *background, channels);
}

// Images in the blender: each image is resampled into a raster of its own
// over the device pixels its box covers within its clip, its own masks
// (stencil, Mask image, SMask image with its Matte, colour-key ranges) are
// applied to that raster, and the raster is composited with the element's
// alpha, soft mask, blend mode and overprint settings.
#include <memory>

#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOGraphicsState.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOInlineImage.h"
#include "GOObjectFactory.h"
#include "GprBlenderPainting.h"
#include "GprClipManager.h"
#include "GprObjectBlender.h"
#include "GprSoftMasks.h"

using VOZOrivu::Private::RessHandle;

namespace {

// A GO image over one of an image's mask streams, placed and clipped as
// the image is, so that its raster lands on the same pixels.
std::unique_ptr<GOImage> GprMaskImage(GOImage& parent, GOImageResource* mask) {
    std::unique_ptr<GOImage> image(new GOImage(mask));
    GOGraphicsState state;
    parent.GetGraphicsState(state);
    // A stencil needs a colour to be placed with; it paints none here.
    GOColorSpaceResource* gray = GOObjectFactory::GetInstance()->GetDeviceGraySpace();
    state.SetFillColor(GOColorSpec(gray, gray->CreateDefaultValue()));
    image->SetGraphicsState(state);
    return image;
}

}  // namespace

GprBlendResult GprObjectBlender::RenderImageRaster(GOImageInterface& image, const GTable<int32_t>* colorKey) {
    GprBlendResult result;
    GOElement* element = image.GetElement();
    if (!element || !fRaster || !fClipManager) return result;
    GRectBase<double> box;
    image.GetBoundingBox(box);
    const GMatrixBase<double> device = ContentToDevice();
    RessHandle area = GprBoxRegion(box, device, fRaster->GetRect());
    area = VOZOrivu::IntersectRegions(area, fClipManager->GetClipRegion(element->GetClip()));
    if (!area) return result;
    int32_t width = 0, height = 0;
    image.GetSize(width, height);
    if (width <= 0 || height <= 0) return result;
    // Sample column and row to the unit square (row 0 at the top), then
    // the image's placement, then device pixels.
    GMatrixBase<double> samples(1.0 / width, 0, 0, -1.0 / height, 0, 1);
    GMatrixBase<double> placement;
    image.GetMatrix(placement);
    samples.Concat(placement);
    samples.Concat(device);
    // A collapsed image covers no area: it paints nothing.
    if (samples.a * samples.d - samples.b * samples.c == 0) return result;
    const GprRect rect = area->Box();
    GOColorSpaceResource* space = image.IsImageMask() ? GOObjectFactory::GetInstance()->GetDeviceGraySpace()
                                                      : GprEffectiveColorSpace(image.GetColorSpace());
    if (!space) return result;
    GprOwnedRaster raster = GprMakeTransparentRaster(fBudget, rect, space, fContext.channels.Get());
    raster->InitFromImage(rect, samples, image, colorKey, fContext.channels.Get());
    // The pixels of the box's rectangle outside the clipped box.
    const RessHandle outside = VOZOrivu::SubtractRegions(GprRectRegionOf(rect), area, false);
    if (outside) {
        std::vector<VOZOrivu::Private::RessSpan> spans;
        for (int32_t y = rect.y0; y < rect.y1; ++y) {
            spans.clear();
            outside->AppendRowSpans(y, spans);
            for (const auto& span : spans) raster->ClearShapeSpan(span.x0, span.x1, y);
        }
    }
    result.raster = raster.get();
    result.owned = std::move(raster);
    return result;
}

void GprObjectBlender::PaintImageRaster(GOImageInterface& image, GprBlendResult& r, bool stateMask,
                                        const std::function<void(GprRaster&)>& ownMasks) {
    GOElement& element = *image.GetElement();
    const GprSourceObjectContext fillContext(&element, 1);
    GOColorSpaceResource* overprintSpace = image.GetColorSpace();
    if (image.IsImageMask()) {
        // The stencil's samples keep the paint where they mark it.
        const GprRect rect = r.raster->GetRect();
        GprOwnedRaster painted =
            GprMakeTransparentRaster(fBudget, rect, fContext.colorSpace.Get(), fContext.channels.Get());
        const GOColorSpec& color = fForced ? fForced->color : image.GetMaskColor();
        const GprSourceObjectContext& context = fForced ? fForced->context : fillContext;
        PaintRegion(GprRectRegionOf(rect), color, context, element.GetSmoothness(), GprPaintParameters(), 0, false,
                    false, *painted);
        painted->MaskShapeByGrayRaster(*r.raster);
        overprintSpace = color.GetColorSpace();
        r.owned = std::move(painted);
        r.raster = r.owned.get();
    }
    ownMasks(*r.raster);
    GTable<GBuffer> modes;
    element.GetBlendModes(modes);
    const int32_t blendMode = GprBlendModeIndex(modes);
    GprPaintParameters params = GprElementPaintParameters(element, element.GetFillAlpha());
    const GprOverprintInfo overprint = GprBuildOverprintInfo(
        element.GetFillOverprint(), element.GetOverprintMode() != 0, image.IsImageMask(), overprintSpace, fContext);
    GprSoftMaskResult softMask;
    if (stateMask) softMask = MakeElementSoftMask(element);
    params = softMask.Applied(params);
    GprOverprintLayer layer(r.raster->GetRect(), blendMode, overprint.mode != GprOverprintInfo::kNone, *fRaster,
                            fBudget);
    layer.Destination().CompositeRaster(*r.raster, fillContext, params, layer.PaintBlendMode(), &overprint);
    layer.Close();
}

void GprObjectBlender::VisitImage(GOImage* image) {
    if (!image || !Paints(*image)) return;
    GTable<int32_t> key;
    const bool soft = image->HasSoftMask();
    const bool keyed = !soft && image->HasColorKeyMask() && image->GetColorKeyMask(key) && key.Count() >= 2;
    GprBlendResult r = RenderImageRaster(*image, keyed ? &key : nullptr);
    if (!r.raster) return;
    PaintImageRaster(*image, r, !keyed && !soft && !image->HasStencilMask(), [&](GprRaster& raster) {
        if (!soft && image->HasStencilMask()) {
            GSharedObject<GOImageResource> mask;
            image->GetStencilMask(mask);
            if (mask) {
                std::unique_ptr<GOImage> masking = GprMaskImage(*image, mask.Get());
                GprBlendResult g = RenderImageRaster(*masking, nullptr);
                if (g.raster) raster.MaskShapeByGrayRaster(*g.raster);
            }
        }
        if (soft) {
            GSharedObject<GOImageResource> mask;
            image->GetSoftMask(mask);
            if (mask) {
                std::unique_ptr<GOImage> masking = GprMaskImage(*image, mask.Get());
                GprBlendResult g = RenderImageRaster(*masking, nullptr);
                GOColorSpec matte;
                image->GetSoftMaskMatte(matte);
                GTable<double> matteValues;
                if (matte.GetValue()) matte.GetValue()->AppendComponents(matteValues);
                // Outside its own raster the image's soft mask is 0.
                if (g.raster)
                    raster.ApplyMaskRaster(*g.raster, image->GetAlphaIsShape(),
                                           matte.GetValue() ? &matteValues : nullptr);
                else
                    raster.InitTransparent(raster.GetRect(), raster.GetColorSpace().Get(),
                                           raster.GetChannelSet().Get());
            }
        }
    });
}

void GprObjectBlender::VisitInlineImage(GOInlineImage* image) {
    if (!image || !Paints(*image)) return;
    GprBlendResult r = RenderImageRaster(*image, nullptr);
    if (!r.raster) return;
    PaintImageRaster(*image, r, true, [](GprRaster&) {});
}

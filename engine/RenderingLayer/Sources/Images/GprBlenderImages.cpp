// Images in the blender: each image is resampled into a raster of its own
// over the device pixels its box covers within its clip (a box along the
// device axes widened to the whole pixels it touches), its own masks
// (stencil, Mask image, SMask image with its Matte, colour-key ranges) are
// applied to that raster, and the raster is composited with the element's
// alpha, soft mask, blend mode and overprint settings.
#include <algorithm>
#include <cmath>
#include <memory>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GJPXDecode.h"
#include "GName.h"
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

// The soft mask a JPEG 2000 image carries in its own data (SMaskInData 1
// or 2): its opacity channel as a gray image of the image's size, made in
// memory only; null when the image is no JPEG 2000 stream alone, holds no
// opacity channel that decodes, or the engine has no scratch document.
// Premultiplied colours are painted as they are.
GSharedObject<GOImageResource> GprOpacityInData(GOImage& image) {
    GOImageResource* resource = image.GetImageResource();
    if (!resource || resource->GetSoftMaskInData() == 0) return GSharedObject<GOImageResource>();
    try {
        const GAStream stream(resource->GetObject());
        GADict dict;
        stream.GetDict(dict);
        GAObject filter;
        dict.Get(filter, GName("Filter"));
        if (filter.GetType() == kGAArray) {
            const GAArray filters(filter);
            if (filters.GetCount() != 1) return GSharedObject<GOImageResource>();
            filters.Get(filter, 0);
        }
        if (filter.GetType() != kGAName || !GAName(filter).Equals("JPXDecode")) return GSharedObject<GOImageResource>();
        std::unique_ptr<GInStream> raw(stream.GetInStream(false));
        if (!raw) return GSharedObject<GOImageResource>();
        GJPXDecode decode(*raw);
        decode.DeliverOpacity();
        const GJPXImageInfoRef info = decode.GetImageInfo();
        if (!info || info->OpacityComponents().Count() == 0) return GSharedObject<GOImageResource>();
        GBuffer samples;
        for (GBuffer chunk; decode.Read(chunk, 1 << 20) > 0;) samples.Append(chunk.Data(), chunk.Length());
        const uint32_t width = info->GetWidth(), height = info->GetHeight();
        const int32_t bits = samples.Length() == static_cast<int64_t>(width) * height * 2 ? 16 : 8;
        if (samples.Length() != static_cast<int64_t>(width) * height * (bits / 8)) return GSharedObject<GOImageResource>();
        // Made in the engine's scratch document, so that the image's own is
        // left as it was read.
        const GADoc doc = GADoc::GetScratchDoc();
        if (!doc.GetDocImp()) return GSharedObject<GOImageResource>();
        const GADict maskDict(doc, kGAInline);
        maskDict.Put(GName("Type"), GAName(doc, GBuffer("XObject"), kGAInline));
        maskDict.Put(GName("Subtype"), GAName(doc, GBuffer("Image"), kGAInline));
        maskDict.Put(GName("Width"), GANumber(doc, width, kGAInline));
        maskDict.Put(GName("Height"), GANumber(doc, height, kGAInline));
        maskDict.Put(GName("BitsPerComponent"), GANumber(doc, bits, kGAInline));
        maskDict.Put(GName("ColorSpace"), GAName(doc, GBuffer("DeviceGray"), kGAInline));
        const GAStream mask(doc, maskDict, samples, GTable<GAFilter>(), kGAInline);
        return GSharedObject<GOImageResource>(new GOImageResource(mask));
    } catch (const GException&) {
        // The image paints opaque, as one without a mask.
        return GSharedObject<GOImageResource>();
    }
}

// One axis of an image's unit square on the device (offset, offset + scale)
// widened to the whole pixels it touches. Positions within a thousandth of
// a pixel of a pixel edge count as on it, so that computing noise does not
// widen an image placed on the pixel grid.
void GprFitAxisToPixels(double& scale, double& offset) {
    constexpr double kSlack = 1e-3;
    const double lo = std::min(offset, offset + scale), hi = std::max(offset, offset + scale);
    const double first = std::floor(lo + kSlack);
    const double last = std::max(first + 1, std::ceil(hi - kSlack));
    if (scale > 0) {
        offset = first;
        scale = last - first;
    } else {
        offset = last;
        scale = first - last;
    }
}

}  // namespace

void GprFitImageToPixels(GMatrixBase<double>& unit) {
    if (!std::isfinite(unit.a) || !std::isfinite(unit.b) || !std::isfinite(unit.c) || !std::isfinite(unit.d) ||
        !std::isfinite(unit.e) || !std::isfinite(unit.f))
        return;
    // Only an image whose sides lie along the device axes, upright or
    // turned by a quarter; a slanted one keeps its placement.
    if (unit.b == 0 && unit.c == 0 && unit.a != 0 && unit.d != 0) {
        GprFitAxisToPixels(unit.a, unit.e);
        GprFitAxisToPixels(unit.d, unit.f);
    } else if (unit.a == 0 && unit.d == 0 && unit.b != 0 && unit.c != 0) {
        GprFitAxisToPixels(unit.c, unit.e);
        GprFitAxisToPixels(unit.b, unit.f);
    }
}

void GprSplatAtPixelCentres(GMatrixBase<double>& samples) {
    // The splat leaves in each pixel the sample it visits last there: along
    // a device axis that the samples run forward on, the one under the
    // pixel's centre; along one they run backward on, the one a pixel
    // further back. The splat's placement moves back by that pixel.
    if (samples.c == 0 ? samples.a < 0 : samples.a == 0 && samples.c < 0) samples.e -= 1;
    if (samples.b == 0 ? samples.d < 0 : samples.d == 0 && samples.b < 0) samples.f -= 1;
}

GprBlendResult GprObjectBlender::RenderImageRaster(GOImageInterface& image, const GTable<int32_t>* colorKey) {
    GprBlendResult result;
    GOElement* element = image.GetElement();
    if (!element || !fRaster || !fClipManager) return result;
    int32_t width = 0, height = 0;
    image.GetSize(width, height);
    if (width <= 0 || height <= 0) return result;
    // The unit square on the device: the image's placement, then device
    // pixels. A collapsed image covers no area: it paints nothing.
    GMatrixBase<double> unit;
    image.GetMatrix(unit);
    unit.Concat(ContentToDevice());
    if (unit.a * unit.d - unit.b * unit.c == 0) return result;
    GprFitImageToPixels(unit);
    RessHandle area = GprBoxRegion(GRectBase<double>(0, 0, 1, 1), unit, fRaster->GetRect());
    area = VOZOrivu::IntersectRegions(area, fClipManager->GetClipRegion(element->GetClip()));
    if (!area) return result;
    // Sample column and row to the unit square (row 0 at the top).
    GMatrixBase<double> samples(1.0 / width, 0, 0, -1.0 / height, 0, 1);
    samples.Concat(unit);
    GprSplatAtPixelCentres(samples);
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
    bool soft = image->HasSoftMask();
    // An /SMask wins over the opacity in the data.
    const GSharedObject<GOImageResource> inData = soft ? GSharedObject<GOImageResource>() : GprOpacityInData(*image);
    soft = soft || inData;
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
            GSharedObject<GOImageResource> mask = inData;
            if (!mask) image->GetSoftMask(mask);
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

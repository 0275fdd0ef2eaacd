#include "GprRenderedImage.h"

#include <algorithm>
#include <cmath>

#include "GOColorInfoReport.h"
#include "GOColorRetouchLayer.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOFunction.h"
#include "GOObject.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOTransparencyGroup.h"
#include "GOVGatherColorInfo.h"
#include "GprColorConversion.h"
#include "GprImageSampleStore.h"
#include "GprObjectBlender.h"
#include "GprSimpleException.h"

namespace {

// The device rectangle of the image; a user rectangle that is not finite,
// or whose mapped corners leave the int range, cannot be rendered. Its
// sides are the mapped sizes rounded to the nearest pixel (a half up), at
// least one: an A4 height of 841.89 points is 842 pixels at 72 dpi, as
// the other renderers make it, where truncating would lose a row.
GprRect ImageRect(const GRectBase<double>& box, const GMatrixBase<double>& matrix) {
    const double limit = 2147483647.0;
    for (double x : {box.left, box.right}) {
        for (double y : {box.bottom, box.top}) {
            const double dx = matrix.a * x + matrix.c * y + matrix.e;
            const double dy = matrix.b * x + matrix.d * y + matrix.f;
            // Also false for NaN.
            if (!(std::fabs(dx) < limit) || !(std::fabs(dy) < limit)) throw GprSimpleException(kGprRasterTooLarge);
        }
    }
    GprRect rect = GprRaster::DeviceBoundsOf(box, matrix);
    GRectBase<double> mapped = box;
    mapped.Transform(matrix);
    const auto side = [limit](double low, double high, int32_t start) {
        const double size = std::floor(std::fabs(high - low) + 0.5);
        return static_cast<int32_t>(std::min(static_cast<double>(start) + std::max(1.0, size), limit - 1));
    };
    rect.x1 = side(mapped.left, mapped.right, rect.x0);
    rect.y1 = side(mapped.bottom, mapped.top, rect.y0);
    return rect;
}

// The page's /UserUnit when it is a usable factor (a positive finite
// number), else 1.
double UserUnitOf(GOObject& object) {
    auto* page = dynamic_cast<GOPage*>(&object);
    double unit = 1;
    if (!page || !page->GetUserUnit(unit) || !std::isfinite(unit) || unit <= 0) return 1;
    return unit;
}

// The box's device matrix at the resolution, a page's user unit scaling
// its user space.
GMatrixBase<double> ImageMatrix(GOObject& object, const GRectBase<double>& box, uint32_t resolution) {
    GMatrixBase<double> m = GprDeviceMatrixOfBox(box.left, box.top, resolution);
    const double unit = UserUnitOf(object);
    if (unit != 1) m = GMatrixBase<double>(m.a * unit, m.b * unit, m.c * unit, m.d * unit, m.e * unit, m.f * unit);
    return m;
}

bool IsEmptyBox(const GRectBase<double>& box) {
    // Also true for NaN edges.
    return !(std::fabs(box.right - box.left) > 0) || !(std::fabs(box.top - box.bottom) > 0);
}

}  // namespace

GRectBase<double> GprPageRenderBox(const GOPage& page, int32_t boxType) {
    GRectBase<double> box = page.GetBox(boxType, true);
    if (IsEmptyBox(box)) box = page.GetBox(GOPage::kMediaBox, false);
    if (IsEmptyBox(box)) box = GRectBase<double>(0, 0, 612, 792);
    return box;
}

GprRenderedBand GprPutOnBackground(GprRenderedBand rendered, GOColorSpaceResource* colorSpace,
                                   const GOColorValue& background, GprChannelSet* channels) {
    std::unique_ptr<GprRaster> owned(rendered.owned ? rendered.raster : nullptr);
    const GOColorSpec color(colorSpace, background.Clone());
    const GprSourceObjectContext context = GprSourceObjectContext::ForOtherObjects();
    // An owned rendering is put on the background where it lies, without a
    // second raster of the band.
    if (owned && owned->CompositeOntoColor(color, channels, context)) return GprRenderedBand{owned.release(), true};
    auto filled = std::make_unique<GprRaster>();
    filled->InitFilled(rendered.raster->GetRect(), color, channels);
    filled->CompositeRaster(*rendered.raster, context, GprPaintParameters(), 0, nullptr);
    return GprRenderedBand{filled.release(), true};
}

GprRenderedImage::GprRenderedImage(GOObject& object, const GRectBase<double>& userRect, uint32_t resolution,
                                   GprAnnotations annotations)
    : GprRenderedImage(object, userRect, resolution, nullptr, nullptr, annotations) {}

GprRenderedImage::GprRenderedImage(GOObject& object, const GRectBase<double>& userRect, uint32_t resolution,
                                   GOColorSpaceResource* colorSpace, const GOColorValue* background,
                                   GprAnnotations annotations)
    : fObject(object),
      fKeep(dynamic_cast<GRefCount*>(&object)),
      fGroup(dynamic_cast<GOTransparencyGroup*>(&object)),
      fAnnotations(annotations),
      fDeviceMatrix(ImageMatrix(object, userRect, resolution)) {
    fDeviceRect = ImageRect(userRect, fDeviceMatrix);
    if (colorSpace) {
        fColorSpace = colorSpace;
        if (background) fBackground.reset(background->Clone());
    } else {
        // The CMYK construction: white paper.
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        if (factory) fColorSpace = factory->GetDeviceCMYKSpace();
        fBackground = std::make_unique<GOColorNValue>(4);
    }
}

GprRenderedImage::~GprRenderedImage() { DropBand(); }

GOColorSpaceResource* GprRenderedImage::GetColorSpace() const {
    if (!fBackground && fGroup) {
        if (GOColorSpaceResource* own = fGroup->GetGroupColorSpace()) return own;
    }
    return fColorSpace.Get();
}

GprChannelSet& GprRenderedImage::GetChannelSet() {
    if (!fChannels) {
        GOColorInfoReport report(0);
        GOVGatherColorInfo gather(&report, 1, true, false);
        static_cast<GOProcessingStrategyDefault*>(gather.GetProcessingStrategy())
            ->AddTypes(GOTypeSet(GOColorRetouchLayer::kKind));
        fObject.Accept(gather);
        fChannels = new GprChannelSet(report);
    }
    return *fChannels;
}

GTable<GprSpotChannel> GprRenderedImage::GetSpotChannels() {
    GprChannelSet& channels = GetChannelSet();
    GTable<GprSpotChannel> spots;
    for (int32_t k = 0; k < channels.GetSpotCount(); ++k) spots.Append(channels.GetSpot(k));
    return spots;
}

int64_t GprRenderedImage::PixelCount() const {
    return static_cast<int64_t>(fDeviceRect.x1 - fDeviceRect.x0) * (fDeviceRect.y1 - fDeviceRect.y0);
}

GMatrixBase<double> GprRenderedImage::GetDeviceToPageMatrix() const {
    GMatrixBase<double> inverse = fDeviceMatrix;
    inverse.Invert();
    return inverse;
}

GprRect GprRenderedImage::BandRectOf(int64_t p) {
    const int64_t width = fDeviceRect.x1 - fDeviceRect.x0;
    const int32_t x = fDeviceRect.x0 + static_cast<int32_t>(p % width);
    const int32_t y = fDeviceRect.y0 + static_cast<int32_t>(p / width);
    const int64_t n = std::max<int64_t>(1, GprComponentCount(GetColorSpace()) + GetChannelSet().GetSpotCount());
    // An image that fits renders whole: its band runs from the pixel's row
    // to the last. Divided rather than multiplied: the product of the sides
    // may not fit.
    const int64_t height = fDeviceRect.y1 - fDeviceRect.y0;
    if (n * width <= kGprWholeImageValueBudget / height) return GprRect{fDeviceRect.x0, y, fDeviceRect.x1, fDeviceRect.y1};
    if (n * width <= kGprBandValueBudget) {
        const int64_t rows = kGprBandValueBudget / (n * width);
        const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(y + rows, fDeviceRect.y1));
        return GprRect{fDeviceRect.x0, y, fDeviceRect.x1, y1};
    }
    const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(x + kGprBandValueBudget / n, fDeviceRect.x1));
    return GprRect{x, y, x1, y + 1};
}

GprRenderedBand GprRenderedImage::RenderBand(const GprRect& rect) {
    if (!fSubstitutes) fSubstitutes = std::make_shared<GprSubstituteFonts>();
    if (!fBackground) {
        return GprRenderObject(fObject, fDeviceMatrix, rect, fColorSpace.Get(), nullptr, &GetChannelSet(),
                               fSubstitutes, fAnnotations);
    }
    GprRenderedBand band = GprRenderObjectForBackground(fObject, fDeviceMatrix, rect, fColorSpace.Get(),
                                                        &GetChannelSet(), fSubstitutes, fAnnotations);
    // A band of its own that would go onto the paper where it lies is put
    // there as it is read: one pass over the band fewer.
    const GprRect& r = band.raster->GetRect();
    const GOColorSpec color(fColorSpace.Get(), fBackground->Clone());
    if (band.owned && r.x0 == rect.x0 && r.y0 == rect.y0 && r.x1 == rect.x1 && r.y1 == rect.y1 &&
        band.raster->OntoColorBackground(color, &GetChannelSet(), GprSourceObjectContext::ForOtherObjects(),
                                         fBackgroundValues)) {
        band.backgroundPending = true;
        return band;
    }
    return GprPutOnBackground(band, fColorSpace.Get(), *fBackground, &GetChannelSet());
}

void GprRenderedImage::DropBand() {
    if (fBand.owned) delete fBand.raster;
    fBand = GprRenderedBand();
}

void GprRenderedImage::EnsureBand(int64_t p) {
    const int64_t width = fDeviceRect.x1 - fDeviceRect.x0;
    const int32_t x = fDeviceRect.x0 + static_cast<int32_t>(p % width);
    const int32_t y = fDeviceRect.y0 + static_cast<int32_t>(p / width);
    if (fBand.raster && fBand.raster->Contains(x, y)) return;
    DropBand();
    const GprRect rect = BandRectOf(p);
    // A band short of the whole image is one of several that walk the same
    // images: they share the decoded samples.
    const bool banded = rect.x0 != fDeviceRect.x0 || rect.y0 != fDeviceRect.y0 || rect.x1 != fDeviceRect.x1 ||
                        rect.y1 != fDeviceRect.y1;
    if (banded && !fImageSamples) fImageSamples = std::make_unique<GprImageSampleStore>();
    GprRenderedBand band;
    {
        GprImageSampleScope samples(banded ? fImageSamples.get() : nullptr);
        band = RenderBand(rect);
    }
    if (!band.raster) {
        // Nothing rendered: a transparent band.
        auto raster = std::make_unique<GprRaster>();
        raster->InitTransparent(rect, GetColorSpace(), &GetChannelSet());
        band = GprRenderedBand{raster.release(), true};
    } else if (!band.raster->Contains(x, y)) {
        // A raster beside the band is put where the band lies.
        std::unique_ptr<GprRaster> owned(band.owned ? band.raster : nullptr);
        auto raster = std::make_unique<GprRaster>();
        raster->InitTransparent(rect, band.raster->GetColorSpace().Get(), band.raster->GetChannelSet().Get());
        raster->CompositeRaster(*band.raster, GprSourceObjectContext::Default(), GprPaintParameters(), 0, nullptr);
        band = GprRenderedBand{raster.release(), true};
    }
    fBand = band;
}

template <class Read>
void GprRenderedImage::ReadPixels(int64_t first, int64_t end, GTable<double>& out, Read read) {
    out.RemoveAll();
    const int64_t width = fDeviceRect.x1 - fDeviceRect.x0;
    end = std::min(end, PixelCount());
    int64_t p = std::max<int64_t>(first, 0);
    while (p < end) {
        EnsureBand(p);
        const GprRect& band = fBand.raster->GetRect();
        const int32_t x = fDeviceRect.x0 + static_cast<int32_t>(p % width);
        const int32_t y = fDeviceRect.y0 + static_cast<int32_t>(p / width);
        // The band's pixels from p's position to its last, in image order.
        const int64_t bandLast = static_cast<int64_t>(band.y1 - 1 - fDeviceRect.y0) * width + (band.x1 - fDeviceRect.x0);
        const int64_t count = std::min(end, bandLast) - p;
        const int32_t from = GprRaster::PixelIndex(band, x, y);
        read(*fBand.raster, from, from + static_cast<int32_t>(count), out);
        p += count;
    }
}

void GprRenderedImage::ReadComponents(int64_t first, int64_t end, GTable<double>& out) {
    ReadPixels(first, end, out, [this](const GprRaster& raster, int32_t from, int32_t to, GTable<double>& values) {
        if (fBand.backgroundPending)
            raster.ReadComponentsOntoColor(from, to, fBackgroundValues, values);
        else
            raster.ReadComponents(from, to, values);
    });
}

void GprRenderedImage::ReadShapeAndOpacity(int64_t first, int64_t end, GTable<double>& out) {
    ReadPixels(first, end, out, [this](const GprRaster& raster, int32_t from, int32_t to, GTable<double>& values) {
        if (fBand.backgroundPending)
            raster.ReadShapeAndOpacityOntoColor(from, to, values);
        else
            raster.ReadShapeAndOpacity(from, to, values);
    });
}

std::vector<GprSubstituteFonts::Substitution> GprRenderedImage::GetSubstitutions() const {
    return fSubstitutes ? fSubstitutes->GetSubstitutions() : std::vector<GprSubstituteFonts::Substitution>();
}

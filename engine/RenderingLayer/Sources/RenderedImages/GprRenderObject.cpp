#include "GprNullLogScope.h"
#include "GprRenderedImage.h"

GprRenderedBand GprRenderObject(GOObject& object, const GMatrixBase<double>& deviceMatrix, const GprRect& rect,
                                GOColorSpaceResource* colorSpace, const GOColorValue* background,
                                GprChannelSet* channels) {
    (void)object;
    (void)deviceMatrix;
    GprNullLogScope quiet;
    auto raster = new GprRaster();
    raster->InitTransparent(rect, colorSpace, channels);
    GprRenderedBand band{raster, true};
    if (!background) return band;
    return GprPutOnBackground(band, colorSpace, *background, channels);
}

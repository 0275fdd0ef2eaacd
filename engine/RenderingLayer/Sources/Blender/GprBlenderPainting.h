#pragma once
// Painting one region into a blender raster: flat colours, rasters
// composited inside a region, shading runs, and the overprint record and
// layer that decide which channels a paint may change.
#include <cstdint>
#include <memory>

#include "GMatrixBase.h"
#include "GRectBase.h"
#include "GprBlendKernels.h"
#include "GprColorConversion.h"
#include "GprObjectBlender.h"
#include "GprRaster.h"
#include "RessImpl.h"

class GOColorSpaceResource;
class GOColorSpec;
class GOElement;

namespace VOZOrivu {
class Shading;
}

// Which channels a paint in `space` changes on a raster of `target` (mode
// -1: every channel). Pattern spaces never overprint.
GprOverprintInfo GprBuildOverprintInfo(bool overprint, bool overprintMode, bool flat, GOColorSpaceResource* space,
                                       const GprRasterContext& target);

// A paint that overprints with a blend mode other than Normal goes into a
// non-isolated layer over its target with Normal; only the layer is blended
// onto the target when it closes. Without overprint, or with Normal, there
// is no layer and paints go straight to the target.
class GprOverprintLayer {
public:
    GprOverprintLayer(const GprRect& rect, int32_t blendMode, bool overprint, GprRaster& target,
                      const std::shared_ptr<GprRasterBudget>& budget);
    ~GprOverprintLayer();
    GprOverprintLayer(const GprOverprintLayer&) = delete;
    GprOverprintLayer& operator=(const GprOverprintLayer&) = delete;

    bool HasLayer() const { return fLayer != nullptr; }
    // Where paints go: the layer when there is one, else the target.
    GprRaster& Destination() { return fLayer ? *fLayer : fTarget; }
    // The blend mode paints into Destination use.
    int32_t PaintBlendMode() const { return fLayer ? 0 : fBlendMode; }
    // Composites the layer onto the target (once).
    void Close();

private:
    GprOwnedRaster fLayer;
    GprRaster& fTarget;
    int32_t fBlendMode;
};

// The paint parameters of an element under constant alpha `alpha`: alpha is
// shape or opacity by the element's alpha-is-shape flag.
GprPaintParameters GprElementPaintParameters(const GOElement& element, double alpha);

// The region of a rectangle; none when it has no pixel.
VOZOrivu::Private::RessHandle GprRectRegionOf(const GprRect& rect);

// The device region of a user box mapped by `matrix` (a closed outline of
// its four corners, non-zero), within `bounds`.
VOZOrivu::Private::RessHandle GprBoxRegion(const GRectBase<double>& box, const GMatrixBase<double>& matrix,
                                           const GprRect& bounds);

// An image's unit square on the device (`unit`, the image's placement and
// the content-to-device matrix), its sides along the device axes (upright
// or turned by a quarter), widened to the whole pixels it touches: the
// image covers every pixel any part of it touches, its samples stretched
// over them, so that images placed side by side leave no seam. A slanted
// or collapsed square is left as it is.
void GprFitImageToPixels(GMatrixBase<double>& unit);

// The sample-to-device matrix of an image whose sides lie along the device
// axes made such that the raster's image splat gives each pixel the sample
// under its centre also along an axis the samples run backward on.
void GprSplatAtPixelCentres(GMatrixBase<double>& samples);

// The region painted in one colour; a colour without a value paints
// nothing. With `colors`, the colour is converted through them.
void GprPaintFlatColor(const VOZOrivu::Private::RessHandle& region, const GOColorSpec& color,
                       const GprSourceObjectContext& context, const GprPaintParameters& params, int32_t blendMode,
                       const GprOverprintInfo* overprint, GprRaster& target,
                       const std::shared_ptr<GprRasterBudget>& budget, GprConvertedColors* colors = nullptr);

// `source` composited onto `target` inside the region.
void GprCompositeRasterInRegion(const VOZOrivu::Private::RessHandle& region, const GprRaster& source,
                                const GprSourceObjectContext& context, const GprPaintParameters& params,
                                int32_t blendMode, const GprOverprintInfo* overprint, GprRaster& target,
                                const std::shared_ptr<GprRasterBudget>& budget);

// The shading's colour runs over the region, painted into a raster of the
// shading's effective space and composited onto `target`; `indexScale` as
// for GprShadingSampleToChannels.
void GprPaintShadingRuns(const VOZOrivu::Private::RessHandle& region, VOZOrivu::Shading& shading,
                         GOColorSpaceResource* space, const GprSourceObjectContext& context,
                         const GprPaintParameters& params, int32_t blendMode, const GprOverprintInfo* overprint,
                         GprRaster& target, const std::shared_ptr<GprRasterBudget>& budget,
                         double indexScale = 1);

// The components of one colour run as process values of the shading's
// effective space: an Indexed space's first component is an index whose
// table entry is the answer. The runs of an Indexed shading carry its
// indexes as shares of `indexScale`, the highest index.
void GprShadingSampleToChannels(const float* components, GOColorSpaceResource* space, GprComponentVector& out,
                                double indexScale = 1);

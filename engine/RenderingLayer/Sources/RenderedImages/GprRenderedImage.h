#pragma once
// An object (a page or a form) rendered at a resolution over a user-space
// rectangle, in a process colour space, with its spot colours as channels
// of their own. The image renders lazily, whole when it has at most
// kGprWholeImageValueBudget channel values, else in bands of at most
// kGprBandValueBudget, so that a large page at a high resolution never
// needs the whole raster in memory; readers take the
// pixels through the streams of GprRenderedImageStreams.h.
//
// Pixels are numbered in 64 bits, row after row from the top: a page of
// 200 × 200 inches at 300 dpi has more pixels than an int counts. A user
// rectangle with a non-finite edge, or one whose device rectangle leaves
// the int range, is refused with kGprRasterTooLarge when the image is
// made.
#include <cstdint>
#include <memory>
#include <vector>

#include "GMatrixBase.h"
#include "GRectBase.h"
#include "GRefCount.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "GprRaster.h"
#include "GprSubstituteFonts.h"

class GOColorSpaceResource;
class GOColorValue;
class GOObject;
class GOPage;
class GOTransparencyGroup;
class GprImageSampleStore;

// At most this many channel values (doubles) per band.
constexpr int64_t kGprBandValueBudget = 5000000;
// An image of at most this many channel values renders in one band: each
// band walks the object's content again, and a page at a common resolution
// (A4 or Letter at 150 dpi in CMYK, 8.7 million values) is cheaper drawn
// whole than walked twice. Larger images render in bands of
// kGprBandValueBudget.
constexpr int64_t kGprWholeImageValueBudget = 9000000;

// A rendered band and whether the taker owns it.
struct GprRenderedBand {
    GprRaster* raster = nullptr;
    bool owned = false;
    // The raster still goes onto the image's background: its pixels are
    // put there as they are read (the image's own renderings only).
    bool backgroundPending = false;
};

// Which annotations of a page a rendering paints: those that print with
// it (the Print flag set, Hidden not, a normal appearance, and selected as
// the page's elements are), or none (the page's content alone).
enum class GprAnnotations { kPrinted, kNone };

// Renders `object` (which must be a visitable page or form) over the device
// rectangle `rect`: the object's own blending space when it has one, else
// `colorSpace`; put onto `background` (a value of `colorSpace`) when one is
// given.
// The stand-ins of unembedded fonts come from `substitutes` when one is
// given (and tell what they stood in for there), else from the rendering's
// own.
GprRenderedBand GprRenderObject(GOObject& object, const GMatrixBase<double>& deviceMatrix, const GprRect& rect,
                                GOColorSpaceResource* colorSpace, const GOColorValue* background,
                                GprChannelSet* channels,
                                const std::shared_ptr<GprSubstituteFonts>& substitutes = nullptr,
                                GprAnnotations annotations = GprAnnotations::kPrinted);

// GprRenderObject's rendering before it goes onto a background: a walk
// that reached no content gives a transparent raster of `rect`.
GprRenderedBand GprRenderObjectForBackground(GOObject& object, const GMatrixBase<double>& deviceMatrix,
                                             const GprRect& rect, GOColorSpaceResource* colorSpace,
                                             GprChannelSet* channels,
                                             const std::shared_ptr<GprSubstituteFonts>& substitutes,
                                             GprAnnotations annotations);

// The raster `rendered` (released when owned) composited onto an opaque
// raster of its rectangle filled with `background` of `colorSpace`; the
// result is owned.
GprRenderedBand GprPutOnBackground(GprRenderedBand rendered, GOColorSpaceResource* colorSpace,
                                   const GOColorValue& background, GprChannelSet* channels);

// The rectangle of the page to render for a page box: the box cut to the
// MediaBox; an empty one (a CropBox of no area, one that misses the
// MediaBox) falls back to the MediaBox, and a page without a MediaBox of
// any area to US Letter (0, 0, 612, 792).
GRectBase<double> GprPageRenderBox(const GOPage& page, int32_t boxType);

// A page's /UserUnit scales its user space: a page of 100 × 100 units of
// 2 points renders as 200 × 200 points. A page renders as it prints, with
// its printing annotations, unless the caller asks for none.
class GprRenderedImage {
public:
    // DeviceCMYK on white paper (0, 0, 0, 0).
    GprRenderedImage(GOObject& object, const GRectBase<double>& userRect, uint32_t resolution,
                     GprAnnotations annotations = GprAnnotations::kPrinted);
    // `background` (copied; null for none) is a value of `colorSpace`.
    GprRenderedImage(GOObject& object, const GRectBase<double>& userRect, uint32_t resolution,
                     GOColorSpaceResource* colorSpace, const GOColorValue* background,
                     GprAnnotations annotations = GprAnnotations::kPrinted);
    virtual ~GprRenderedImage();
    GprRenderedImage(const GprRenderedImage&) = delete;
    GprRenderedImage& operator=(const GprRenderedImage&) = delete;

    // With a background the requested space; without one the object's own
    // blending space when it has one, else the requested space.
    GOColorSpaceResource* GetColorSpace() const;
    // Built from the object's colours on first use and kept.
    GprChannelSet& GetChannelSet();
    GTable<GprSpotChannel> GetSpotChannels();
    int64_t PixelCount() const;
    // Empties `out` and appends, for the pixels [first, end), the process
    // components and then the spot values of each, rendering bands as
    // needed.
    void ReadComponents(int64_t first, int64_t end, GTable<double>& out);
    // Likewise with (shape, opacity ratio) pairs.
    void ReadShapeAndOpacity(int64_t first, int64_t end, GTable<double>& out);

    // User space to device pixels: the rectangle's top-left corner is the
    // origin, y grows downward.
    const GMatrixBase<double>& GetDeviceMatrix() const { return fDeviceMatrix; }
    // Device pixels back to user space.
    GMatrixBase<double> GetDeviceToPageMatrix() const;
    const GprRect& GetDeviceRect() const { return fDeviceRect; }
    GOObject& GetObject() const { return fObject; }

    // The rectangle of the band that holds pixel `p`.
    GprRect BandRectOf(int64_t p);

    // The fonts drawn with stand-ins in the bands rendered so far (every
    // band draws with the same stand-ins), with what stood in for them.
    std::vector<GprSubstituteFonts::Substitution> GetSubstitutions() const;

protected:
    // Renders one band; GprRenderObject unless a subclass renders
    // otherwise.
    virtual GprRenderedBand RenderBand(const GprRect& rect);

private:
    void EnsureBand(int64_t p);
    void DropBand();
    template <class Read>
    void ReadPixels(int64_t first, int64_t end, GTable<double>& out, Read read);

    GOObject& fObject;
    // Holds a counted object (a page) while the image lives.
    GSharedObject<GRefCount> fKeep;
    GOTransparencyGroup* fGroup = nullptr;
    GprAnnotations fAnnotations = GprAnnotations::kPrinted;
    GMatrixBase<double> fDeviceMatrix;
    GprRect fDeviceRect{0, 0, 0, 0};
    GSharedObject<GOColorSpaceResource> fColorSpace;
    std::unique_ptr<GOColorValue> fBackground;
    GSharedObject<GprChannelSet> fChannels;
    GprRenderedBand fBand;
    // The background's value of each plane of a band whose background is
    // pending.
    GprComponentVector fBackgroundValues;
    // The images' samples decoded by earlier bands, when there are several.
    std::unique_ptr<GprImageSampleStore> fImageSamples;
    std::shared_ptr<GprSubstituteFonts> fSubstitutes;
};

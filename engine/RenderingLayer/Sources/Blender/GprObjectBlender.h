#pragma once
// The rasteriser of PDF content: a visitor that a page (or a content) accepts
// and that turns every path, text and shading it meets into device pixels of
// a GprRaster, compositing each with its colour, constant alpha, blend mode
// and overprint settings by the PDF transparency model (ISO 32000-2, 11).
// Transparency groups and tiling-pattern cells are rendered by sub-blenders
// into rasters of their own and composited onto the raster below.
//
// Use: make a blender over the device matrix (page space to device pixels,
// GprDeviceMatrixOfBox), the device area to cover and the raster context
// (blending colour space and channel set; no backdrop for a page), let the
// page accept it, then take the result. Only selected elements are painted
// unless SetRenderAll(true). A walk that never reaches a content gives no
// raster: nothing was rendered.
//
// Every engine exception of a visit ends the rendering and reaches the
// caller. The rasters alive at once in one rendering (page, groups, cells,
// layers) are bounded together: a raster that would pass the bound raises
// GprSimpleException kGprRasterMemoryExceeded before it is allocated.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GOColorSpec.h"
#include "GOFunction.h"
#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GTable.h"
#include "GprColorConversion.h"
#include "GprObjectBlenderExHandler.h"
#include "GprRaster.h"
#include "GprSubstituteFonts.h"
#include "RessImpl.h"

class GOAnnotation;
class GOContent;
class GOElement;
class GOImageInterface;
class GOSoftMaskDict;
class GOTextIterator;
class GOType3GlyphContent;
struct GprSoftMaskResult;
struct GprType3Glyph;
class GprClipManager;
class GOShadingResource;
class GOTilingColorSpace;

namespace VOZOrivu {
class FunctionFactory;
}

// The memory that the rasters of one rendering hold, shared by the blender
// that starts it and all its sub-blenders.
class GprRasterBudget {
public:
    // The bound of a new rendering's rasters, in bytes.
    static constexpr int64_t kDefaultLimit = int64_t(3) << 29;  // 1.5 GiB
    // The bound of the renderings started from now on; answers the previous
    // one. Lets callers and tests choose another.
    static int64_t SetDefaultLimit(int64_t bytes);
    static int64_t DefaultLimit();

    explicit GprRasterBudget(int64_t limit) : fLimit(limit) {}
    // Raises kGprRasterMemoryExceeded when the bytes do not fit.
    void Charge(int64_t bytes);
    void Release(int64_t bytes);
    int64_t InUse() const { return fInUse; }
    int64_t Peak() const { return fPeak; }
    int64_t Limit() const { return fLimit; }

    // The bytes of a raster of `pixels` pixels with `planes` colour planes
    // (shape and opacity ratio come on top).
    static int64_t RasterBytes(int64_t pixels, int32_t planes);

private:
    int64_t fLimit;
    int64_t fInUse = 0;
    int64_t fPeak = 0;
};

// Deletes a raster and gives its bytes back to the budget it was charged to.
struct GprRasterRelease {
    std::shared_ptr<GprRasterBudget> budget;
    int64_t bytes = 0;
    void operator()(GprRaster* raster) const;
};
using GprOwnedRaster = std::unique_ptr<GprRaster, GprRasterRelease>;

// A raster made under a budget: charged before it is allocated.
GprOwnedRaster GprMakeGroupRaster(const std::shared_ptr<GprRasterBudget>& budget, const GprRect& rect,
                                  const GprRasterContext& context);
GprOwnedRaster GprMakeTransparentRaster(const std::shared_ptr<GprRasterBudget>& budget, const GprRect& rect,
                                        GOColorSpaceResource* colorSpace, GprChannelSet* channels);

// What a blender hands out after its walk: the raster, owned by the caller
// when `owned` holds it; none when nothing was rendered.
struct GprBlendResult {
    GprOwnedRaster owned;
    GprRaster* raster = nullptr;
    bool IsOwned() const { return owned != nullptr; }
};

// A colour that replaces every plain colour painted (the colour of an
// uncoloured tiling pattern while its cell renders), with its context.
struct GprForcedColor {
    GOColorSpec color;
    GprSourceObjectContext context;
};

class GprObjectBlender : public GOVDefault {
public:
    // Sets up the walk's kinds and a function cache and raster budget of its
    // own; renders only selected elements.
    GprObjectBlender(const GMatrixBase<double>& deviceMatrix, const GprRect& area, const GprRasterContext& context);
    ~GprObjectBlender() override;
    GprObjectBlender(const GprObjectBlender&) = delete;
    GprObjectBlender& operator=(const GprObjectBlender&) = delete;

    // The raster of the walk; the caller owns it when the result says so.
    GprBlendResult TakeResult();

    void SetRenderAll(bool all) { fRenderAll = all; }
    // Whether the page's annotations that print are painted over its
    // content (off unless asked for).
    void SetPaintsAnnotations(bool paints) { fPaintsAnnotations = paints; }
    // The annotation prints: the Print flag set and Hidden not.
    static bool Prints(const GOAnnotation& annotation);
    bool GetRenderAll() const { return fRenderAll; }
    const GMatrixBase<double>& GetDeviceMatrix() const { return fDeviceMatrix; }
    const GprRect& GetArea() const { return fArea; }
    const GprRasterContext& GetRasterContext() const { return fContext; }
    GprRaster* GetRaster() const { return fRaster; }
    const std::shared_ptr<GprRasterBudget>& GetBudget() const { return fBudget; }
    // Shares another rendering's budget (before the walk).
    void ShareBudget(const std::shared_ptr<GprRasterBudget>& budget) { fBudget = budget; }
    // The stand-ins of unembedded fonts, and what they stood in for.
    const std::shared_ptr<GprSubstituteFonts>& GetSubstitutes() const { return fSubstitutes; }
    // Draws with another rendering's stand-ins (before the walk; null keeps
    // the blender's own).
    void ShareSubstitutes(const std::shared_ptr<GprSubstituteFonts>& substitutes) {
        if (substitutes) fSubstitutes = substitutes;
    }

    // The content rendered into a raster of its own by a sub-blender over
    // this blender's device matrix and current area; with `area`, over that
    // area, its raster started before the walk (for a content whose walk
    // starts none, an annotation's appearance).
    GprBlendResult RenderGroup(GOContent* content, bool renderAll, const GprRasterContext& context,
                               const GprForcedColor* forced, const GprRect* area = nullptr);

    // One region painted with one colour (plain, pattern or shading
    // pattern) into `target`; a plain colour is converted through
    // `colors` when they are given.
    void PaintRegion(const VOZOrivu::Private::RessHandle& region, const GOColorSpec& color,
                     const GprSourceObjectContext& context, double smoothness, const GprPaintParameters& params,
                     int32_t blendMode, bool overprint, bool overprintMode, GprRaster& target,
                     GprConvertedColors* colors = nullptr);
    // A shading over region `region` (shading space to device by `matrix`).
    void PaintShading(const VOZOrivu::Private::RessHandle& region, GOShadingResource& shading,
                      const GprSourceObjectContext& context, bool background, const GMatrixBase<double>& matrix,
                      double smoothness, const GprPaintParameters& params, int32_t blendMode,
                      const GprOverprintInfo& overprint, GprRaster& target);
    // A path's or text's fill and stroke regions painted with its paints.
    // `colors` keeps the element's plain colours converted from one call
    // to the next (the glyphs of a text).
    void PaintFillAndStroke(GOElement& element, VOZOrivu::Private::RessHandle fill,
                            VOZOrivu::Private::RessHandle stroke, GprConvertedColors* colors = nullptr);
    // The same with the paints an element set up once for all its paints
    // (the glyphs of a text).
    struct ElementPaints;
    void PaintFillAndStroke(const ElementPaints& paints, VOZOrivu::Private::RessHandle fill,
                            VOZOrivu::Private::RessHandle stroke, GprConvertedColors* colors);

    // The matrix from the content being walked to device pixels.
    GMatrixBase<double> ContentToDevice() const;
    // The mask values of a soft mask for the paints of `element`: its
    // group rendered anew over this blender's area.
    GprSoftMaskResult MakeSoftMask(GOSoftMaskDict* mask, bool alphaIsShape, GOElement& element);
    // The soft mask of the element's graphics state ({none, 1, 1} without
    // one); the one a text made for all its glyphs when it is that text's.
    GprSoftMaskResult MakeElementSoftMask(GOElement& element);
    // The image resampled into a raster of its own over the device pixels
    // it covers within its clip; none when it covers none.
    GprBlendResult RenderImageRaster(GOImageInterface& image, const GTable<int32_t>* colorKey);
    // A text in a Type 3 font: each glyph's procedure rendered and
    // composited with the text's paint settings.
    void PaintType3Text(GOText& text);
    // The glyph at the iterator's position, painted by its procedure (none:
    // the code has no procedure and paints nothing).
    GprType3Glyph RenderType3Glyph(GOTextIterator& glyph, GOText& text, GOType3GlyphContent* procedure);

    // While it lives, the elements of a form that is no transparency group
    // take the soft mask of the form's use unless they set one of their own.
    class InheritedSoftMask {
    public:
        InheritedSoftMask(GprObjectBlender& blender, GOElement& form);
        ~InheritedSoftMask();
        InheritedSoftMask(const InheritedSoftMask&) = delete;
        InheritedSoftMask& operator=(const InheritedSoftMask&) = delete;

    private:
        GprObjectBlender& fBlender;
        std::shared_ptr<GprSoftMaskResult> fOuter;
    };

    // While it lives, the paints of `element` share one soft mask.
    class SharedSoftMask {
    public:
        SharedSoftMask(GprObjectBlender& blender, GOElement& element);
        ~SharedSoftMask();
        SharedSoftMask(const SharedSoftMask&) = delete;
        SharedSoftMask& operator=(const SharedSoftMask&) = delete;

    private:
        GprObjectBlender& fBlender;
        // What an enclosing scope shared, back in place afterwards.
        const GOElement* fOuterElement;
        std::shared_ptr<GprSoftMaskResult> fOuterMask;
    };


    void BeginPageContent(GOPageContent* content) override;
    void EndPageContent(GOPageContent* content) override;
    void BeginFormContent(GOFormContent* content) override;
    void EndFormContent(GOFormContent* content) override;
    void BeginTilingPatternContent(GOTilingPatternContent* content) override;
    void EndTilingPatternContent(GOTilingPatternContent* content) override;
    void BeginForm(GOForm* form) override;
    void VisitPath(GOPath* path) override;
    void VisitText(GOText* text) override;
    void VisitShading(GOShading* shading) override;
    void VisitImage(GOImage* image) override;
    void VisitInlineImage(GOInlineImage* image) override;
    void VisitAnnotation(GOAnnotation* annotation) override;
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

private:
    // Whether an element is painted at all: selected (or render-all) and
    // with a raster to paint into.
    bool Paints(const GOElement& element) const;
    // A new raster and clip manager over `area` for the content beginning.
    void StartRaster(const GprRect& area);
    void DropClipManager();
    void PaintTiling(const VOZOrivu::Private::RessHandle& region, const GOColorSpec& color,
                     const GprSourceObjectContext& context, const GprPaintParameters& params, int32_t blendMode,
                     GprRaster& target);
    // An image raster painted: a stencil's paint made, the image's own
    // masks applied, composited with the element's settings (with the
    // graphics state's soft mask when `stateMask`).
    // The result with a mask raster: one without pixels when it has none.
    GprSoftMaskResult WithMaskRaster(GprSoftMaskResult result, GOColorSpaceResource* space);
    // The device pixels of a Type 3 glyph's box within the text's clip.
    VOZOrivu::Private::RessHandle Type3GlyphArea(GOTextIterator& glyph, GOText& text,
                                                 GOType3GlyphContent& procedure);
    void PaintImageRaster(GOImageInterface& image, GprBlendResult& raster, bool stateMask,
                          const std::function<void(GprRaster&)>& ownMasks);

    GOProcessingStrategyDefault fStrategy;
    GprObjectBlenderExHandler fHandler;
    GprOwnedRaster fOwnedRaster;
    GprRaster* fRaster = nullptr;
    GprRect fArea;
    GMatrixBase<double> fDeviceMatrix;
    std::unique_ptr<GprClipManager> fClipManager;
    GprRasterContext fContext;
    std::shared_ptr<VOZOrivu::FunctionFactory> fFunctions;
    std::shared_ptr<GprRasterBudget> fBudget;
    std::unique_ptr<GprForcedColor> fForced;
    // The stand-in programs of the unembedded fonts met in this rendering,
    // shared with the sub-blenders.
    std::shared_ptr<GprSubstituteFonts> fSubstitutes;
    bool fRenderAll = false;
    bool fPaintsAnnotations = false;
    // The soft mask the paints of one element share (SharedSoftMask).
    const GOElement* fMaskedElement = nullptr;
    std::shared_ptr<GprSoftMaskResult> fElementMask;
    // The soft mask of the form use being walked (InheritedSoftMask).
    std::shared_ptr<GprSoftMaskResult> fInheritedMask;
};

// The index (0 to 15) of the compositing kernels for a blend-mode name list:
// the first known name counts; none known, or an empty list, is Normal (0).
int32_t GprBlendModeIndex(const GTable<GBuffer>& names);

// Page space to device pixels for a box whose top-left corner is (x, y):
// device y grows downward from the box's top edge, `dpi` pixels per inch.
GMatrixBase<double> GprDeviceMatrixOfBox(double x, double y, uint32_t dpi);

// The device box of a user box mapped by `matrix` (corners mapped, bounding
// box truncated toward zero). Edges beyond the int range stop inside it; an
// edge that is no number raises kGprRasterTooLarge.
GprRect GprDeviceBoxOf(const GRectBase<double>& box, const GMatrixBase<double>& matrix);
// The same box grown to every pixel it touches: the raster of a group or a
// pattern cell holds every pixel of the region its box scan-converts to.
GprRect GprCoveringDeviceBoxOf(const GRectBase<double>& box, const GMatrixBase<double>& matrix);
// The larger x0, y0 and smaller x1, y1; (0, 0, 0, 0) when they do not meet.
GprRect GprIntersectRects(const GprRect& a, const GprRect& b);

namespace VOZOrivu {
// a without b: none when a is none, a itself (shared) when b is none.
Private::RessHandle SubtractRegions(const Private::RessHandle& a, const Private::RessHandle& b, bool flag);
}  // namespace VOZOrivu

#pragma once
// The transparency a paint or a group carries: shape, alpha and group
// alpha, each a constant possibly times a soft mask (itself a paint), and
// a blend-mode number (0 Normal, 1 Normal under overprint, 2 to 16 the
// other PDF modes, 17 the compensation of a non-isolated group).
//
// Combining two factors stays a constant whenever it can; only two
// non-trivial factors of which one is masked are rasterised into a new
// mask, on the flattening resolution's page grid.
#include <cstdint>
#include <memory>

#include "GRectBase.h"

class GODocument;
class PDFColorManager;
class PDFPaint;
class PDFPaintManager;

namespace KvelImg {
class FromScratchPictureSource;
}

class PDFTransObject {
public:
    // Operations of a combined mask.
    enum Operation : int32_t { kUnion = 0, kMultiply = 2, kAddClamped = 3, kComplement = 4 };
    // A combined mask raster larger than this many pixels fails the page
    // with paint error 0x52 before anything is allocated.
    static constexpr int64_t kMaxMaskPixels = int64_t(1) << 26;

    explicit PDFTransObject(double value = 1.0) : value(value) {}
    PDFTransObject(const PDFTransObject& other) : value(other.value), mask(other.mask) {}
    // Value and mask only: the grid stays.
    PDFTransObject& operator=(const PDFTransObject& other) {
        value = other.value;
        mask = other.mask;
        return *this;
    }
    virtual ~PDFTransObject() = default;

    bool IsOpaque() const { return value == 1.0 && mask == nullptr; }
    void Scale(double f) { value *= f; }
    bool operator==(const PDFTransObject& other) const { return value == other.value && mask == other.mask; }
    bool operator!=(const PDFTransObject& other) const { return !(*this == other); }

    // a + b − a·b, a·b, min(1, max(0, a + b)) and 1 − a into `result`,
    // which is returned. A mask is made over `region` (page space) only when
    // the result cannot be a constant or one of the operands.
    PDFTransObject& Union(PDFTransObject& result, const PDFTransObject& other, const GRectBase<double>& region,
                          PDFPaintManager* manager, GODocument* document);
    PDFTransObject& Multiply(PDFTransObject& result, const PDFTransObject& other, const GRectBase<double>& region,
                             PDFPaintManager* manager, GODocument* document);
    PDFTransObject& AddClamped(PDFTransObject& result, const PDFTransObject& other, const GRectBase<double>& region,
                               PDFPaintManager* manager, GODocument* document);
    PDFTransObject& Complement(PDFTransObject& result, const GRectBase<double>& region, PDFPaintManager* manager,
                               GODocument* document);
    // This factor times the mask paint, in place.
    void IntersectMask(PDFPaint* maskPaint, const GRectBase<double>& region, PDFPaintManager* manager,
                       GODocument* document);

    // Snaps the bounds to the grid of the flattening resolution and gives
    // its width and height in pixels. Paint error 0x52 for bounds that are
    // not finite or a grid side past kMaxMaskPixels.
    void GetMaskGrid(int32_t size[2], const PDFTransObject& other);
    // The raster of the combination over the region: one byte per pixel,
    // rows from the top, 255 − trunc(combined × 255.99). Paint error 0x52
    // when it would hold more than kMaxMaskPixels.
    std::shared_ptr<KvelImg::FromScratchPictureSource> MaskRaster(const PDFTransObject& other,
                                                                  const GRectBase<double>& region,
                                                                  const PDFColorManager& inks, int32_t operation);
    // The combination as a new registered mask paint.
    PDFPaint* CombineMasks(const PDFTransObject& other, const GRectBase<double>& region, PDFPaintManager* manager,
                           GODocument* document, int32_t operation);

private:
    PDFTransObject& Saturating(PDFTransObject& result, const PDFTransObject& other, const GRectBase<double>& region,
                               PDFPaintManager* manager, GODocument* document, int32_t operation);

public:

    double value = 1.0;
    PDFPaint* mask = nullptr;
    // The grid of the last combination, x0, y0, x1, y1.
    double bounds[4] = {0, 0, 0, 0};
};

class PDFTransparency {
public:
    PDFTransparency() = default;
    PDFTransparency(const PDFTransparency& other) = default;
    PDFTransparency& operator=(const PDFTransparency& other) = default;
    virtual ~PDFTransparency() = default;
    virtual void SetBlendMode(int32_t mode) { blendMode = mode; }

    void SetTransparency(const PDFTransparency& other) { *this = other; }
    PDFTransObject GetAlpha() const { return alpha; }
    PDFTransObject GetGroupAlpha() const { return groupAlpha; }
    bool IsTransparent() const { return !alpha.IsOpaque() || blendMode >= 2; }
    bool operator==(const PDFTransparency& other) const {
        return shape == other.shape && alpha == other.alpha && groupAlpha == other.groupAlpha &&
               blendMode == other.blendMode;
    }
    bool operator!=(const PDFTransparency& other) const { return !(*this == other); }

    // The constant alpha of the object painted.
    void ApplyObjectAlpha(double a, bool alphaIsShape);
    // The constant alpha of a group or a constant soft-mask value.
    void ApplyGroupAlpha(double a, bool alphaIsShape);
    void ApplySoftMask(PDFPaint* maskPaint, const GRectBase<double>& region, PDFPaintManager* manager,
                       GODocument* document);
    // An image's own soft mask: set, not intersected.
    void SetSoftMaskPaint(PDFPaint* maskPaint);
    // The result of a group's content as the group painted as one object.
    void ApplyGroup(const PDFTransparency& group, const GRectBase<double>& region, PDFPaintManager* manager,
                    GODocument* document);
    // This record for the mix of `source` over `backdrop` in a non-knockout
    // group (ComposeOver) or a knockout group (ComposeKnockout).
    void ComposeOver(const PDFTransparency& source, const PDFTransparency& backdrop,
                     const PDFTransObject& initialAlpha, const GRectBase<double>& region, PDFPaintManager* manager,
                     GODocument* document);
    void ComposeKnockout(const PDFTransparency& source, const PDFTransparency& backdrop,
                         const PDFTransObject& initialAlpha, const GRectBase<double>& region,
                         PDFPaintManager* manager, GODocument* document);
    void ClearGroupAlpha() { groupAlpha = PDFTransObject(0.0); }
    void MakeTransparent();
    int32_t SwapForCompensation();
    void RestoreAfterCompensation(int32_t mode);

    PDFTransObject shape;
    PDFTransObject alpha;
    PDFTransObject groupAlpha;
    int32_t blendMode = 0;
};

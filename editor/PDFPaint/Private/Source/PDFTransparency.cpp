/*
 * Computes the shape, alpha and group alpha that a paint carries through soft masks, groups and
 * mixing. Each of these is a PDFTransObject, a constant value multiplied by an optional mask
 * paint, and its operations settle simple cases with constants directly. The other cases go to
 * CombineMasks, which samples the operands through their soft mask records into a raster and ends
 * in a PDFPaintError. The group and compose methods of PDFTransparency compute into local objects
 * and assign their members last, so an operand may be the object itself and an exception leaves
 * the members as they were.
 */
#include "PDFTransparency.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CodedError.h"
#include "FromScratchPictureSource.h"
#include "PDFColorManager.h"
#include "PDFPaint.h"
#include "PDFPaintBlender.h"
#include "PDFPaintManager.h"

namespace {

PDFTransObject& Copy(PDFTransObject& result, const PDFTransObject& from) {
    result = from;
    return result;
}

// The mask has to go too, or the constant would act as a factor on it.
PDFTransObject& Constant(PDFTransObject& result, double value) {
    result.value = value;
    result.mask = nullptr;
    return result;
}

double ClampToUnit(double v) { return std::min(1.0, std::max(0.0, v)); }

}  // namespace

// Union and the clamped sum agree on their shortcuts: an operand of 0 gives
// the other, of 1 gives 1 (the operand itself); two constants give a
// constant; anything else a combined mask.
PDFTransObject& PDFTransObject::Saturating(PDFTransObject& result, const PDFTransObject& other,
                                           const GRectBase<double>& region, PDFPaintManager* manager,
                                           GODocument* document, int32_t operation) {
    // With a mask present, value is only a factor on it, so a value of 1 does not mean full
    // coverage; just the operand without a mask is tested for 0 and 1.
    if (mask != nullptr) {
        if (other.mask == nullptr) {
            if (other.value == 0) return Copy(result, *this);
            if (other.value == 1) return Copy(result, other);
        }
    } else {
        if (value == 0) return Copy(result, other);
        if (value == 1) return Copy(result, *this);
        // Two constants: 0.5 and 0.4 give 0.7 as a union and 0.9 as a sum; 0.6 and 0.7 give 0.88
        // and, after clamping, 1.
        if (other.mask == nullptr)
            return Constant(result, operation == kUnion ? value + other.value - value * other.value
                                                        : ClampToUnit(value + other.value));
    }
    // CombineMasks can throw, so it runs before result is touched. The raster is sampled with both
    // values multiplied in, which is why the factor beside a combined mask is 1.
    PDFPaint* combined = CombineMasks(other, region, manager, document, operation);
    result.value = 1.0;
    result.mask = combined;
    return result;
}

PDFTransObject& PDFTransObject::Union(PDFTransObject& result, const PDFTransObject& other,
                                      const GRectBase<double>& region, PDFPaintManager* manager,
                                      GODocument* document) {
    return Saturating(result, other, region, manager, document, kUnion);
}

PDFTransObject& PDFTransObject::Multiply(PDFTransObject& result, const PDFTransObject& other,
                                         const GRectBase<double>& region, PDFPaintManager* manager,
                                         GODocument* document) {
    // A product with a constant needs no raster: the mask stays and only its factor changes, so a
    // mask at 0.8 times 0.5 is the same mask at 0.4. Two masks have to be combined.
    if (mask != nullptr) {
        if (other.mask != nullptr) {
            PDFPaint* combined = CombineMasks(other, region, manager, document, kMultiply);
            result.value = 1.0;
            result.mask = combined;
            return result;
        }
        if (other.value == 0) return Copy(result, other);
        if (other.value == 1) return Copy(result, *this);
        // Computed before result is written, so result may be one of the operands.
        const double product = other.value * value;
        result.mask = mask;
        result.value = product;
        return result;
    }
    if (value == 0) return Copy(result, *this);
    if (value == 1) return Copy(result, other);
    const double product = other.value * value;
    result.mask = other.mask;
    result.value = product;
    return result;
}

PDFTransObject& PDFTransObject::AddClamped(PDFTransObject& result, const PDFTransObject& other,
                                           const GRectBase<double>& region, PDFPaintManager* manager,
                                           GODocument* document) {
    return Saturating(result, other, region, manager, document, kAddClamped);
}

PDFTransObject& PDFTransObject::Complement(PDFTransObject& result, const GRectBase<double>& region,
                                           PDFPaintManager* manager, GODocument* document) {
    // One minus a scaled mask cannot be written as that mask with another factor, so only a
    // constant has a shortcut: 0.3 gives 0.7.
    if (mask == nullptr) return Constant(result, 1 - value);
    // The copy merely fills the second operand of CombineMasks; the complement is computed from
    // the first.
    const PDFTransObject self(*this);
    PDFPaint* combined = CombineMasks(self, region, manager, document, kComplement);
    result.value = 1.0;
    result.mask = combined;
    return result;
}

void PDFTransObject::IntersectMask(PDFPaint* maskPaint, const GRectBase<double>& region, PDFPaintManager* manager,
                                   GODocument* document) {
    // A first mask is simply attached, and value goes on scaling it.
    if (mask == nullptr) {
        mask = maskPaint;
        return;
    }
    PDFTransObject other(1.0);
    other.mask = maskPaint;
    PDFPaint* combined = CombineMasks(other, region, manager, document, kMultiply);
    // The old value is already part of the samples, so keeping it beside the combined mask would
    // apply it twice.
    mask = combined;
    value = 1.0;
}

// Only page grids exist so far: a candidate image grid needs an image
// paint's resolution and placement, and no mask paint is an image yet.
void PDFTransObject::GetMaskGrid(int32_t size[2], const PDFTransObject&) {
    const double resolution = PDFPaintBlender::Instance().GetResolution();
    if (!(resolution > 0) || !std::isfinite(resolution)) throw PDFPaintError(PDFPaintError::kResolutionTooLow);
    // Size of a mask pixel in PDF units, 72 to the inch: a resolution of 144 gives 0.5.
    const double d = 72.0 / resolution;
    // The bounds grow to whole pixels counted from the coordinate origin, so all regions share one
    // lattice. With d 0.5, left 10.2 lies in column 20 and moves to 10, and right 12.6 lies in
    // column 25 and moves to 13, which makes 6 columns. A right or top edge exactly on a grid line
    // still gets one more pixel.
    const double i0 = std::floor(bounds[0] / d), j0 = std::floor(bounds[1] / d);
    const double i1 = std::floor(bounds[2] / d) + 1, j1 = std::floor(bounds[3] / d) + 1;
    const double w = i1 - i0, h = j1 - j0;
    // Checked as doubles before any integer is made of them.
    if (!std::isfinite(w) || !std::isfinite(h) || !(w >= 1) || !(h >= 1) || w * h > double(kMaxMaskPixels))
        throw PDFPaintError(PDFPaintError::kOutOfMemory);
    // MaskRaster takes its corners and row height from these widened bounds, so they must match
    // the pixel counts exactly.
    bounds[0] = i0 * d;
    bounds[1] = j0 * d;
    bounds[2] = i1 * d;
    bounds[3] = j1 * d;
    size[0] = static_cast<int32_t>(w);
    size[1] = static_cast<int32_t>(h);
}

std::shared_ptr<KvelImg::FromScratchPictureSource> PDFTransObject::MaskRaster(const PDFTransObject& other,
                                                                              const GRectBase<double>& region,
                                                                              const PDFColorManager& inks,
                                                                              int32_t operation) {
    // A mask paint whose record is kNone is treated like no mask: its samples stay at 1 and only
    // the constant value counts.
    const PDFSoftMaskSpec* recordA =
        (mask != nullptr && mask->GetSoftMaskSpec().kind != PDFSoftMaskSpec::kNone) ? &mask->GetSoftMaskSpec()
                                                                                    : nullptr;
    const PDFSoftMaskSpec* recordB = (other.mask != nullptr &&
                                      other.mask->GetSoftMaskSpec().kind != PDFSoftMaskSpec::kNone)
                                         ? &other.mask->GetSoftMaskSpec()
                                         : nullptr;
    // GetMaskGrid reads these bounds and rewrites them, so they are filled before the call and the
    // corners are read after it.
    bounds[0] = region.left;
    bounds[1] = region.bottom;
    bounds[2] = region.right;
    bounds[3] = region.top;
    int32_t size[2];
    GetMaskGrid(size, other);
    const int32_t w = size[0], h = size[1];
    const double x0 = bounds[0], x1 = bounds[2], y1 = bounds[3];
    const double r = (bounds[3] - bounds[1]) / h;

    auto raster = std::make_shared<KvelImg::FromScratchPictureSource>(w, h, KvelImg::kPictureGray, 0, nullptr);
    std::shared_ptr<KvelImg::BufferedPictureSource::DataProvider> writer = raster->GetDataProvider();
    std::vector<double> a(w, 1.0), b(w, 1.0);
    std::vector<uint8_t> row(w);
    for (int32_t j = 0; j < h; ++j) {
        // Rows run from the top down and are sampled at their centres: with y1 10 and r 0.5 the
        // first lies at 9.75, the next at 9.25.
        const double y = y1 - r / 2 - j * r;
        if (recordA) recordA->ValuesAlongLine(y, y, x0, x1, a.data(), w, inks, *mask, false);
        if (recordB) recordB->ValuesAlongLine(y, y, x0, x1, b.data(), w, inks, *other.mask, false);
        for (int32_t i = 0; i < w; ++i) {
            const double av = a[i] * value, bv = b[i] * other.value;
            double result;
            switch (operation) {
                case kUnion: result = bv + av - bv * av; break;
                case kMultiply: result = bv * av; break;
                case kAddClamped: result = bv + av; break;
                default: result = 1 - av; break;
            }
            // Stored inverted, as an amount of black: 1 becomes byte 0, 0 becomes 255, and 0.5
            // becomes 255 - 127 = 128. The factor 255.99 lets the fractions spread over all 256
            // bytes while 1 still truncates to 255. PDFSoftMaskSpec::Value turns it back for
            // kImageMask by taking 1 minus black.
            row[i] = static_cast<uint8_t>(255 - static_cast<int32_t>(ClampToUnit(result) * 255.99));
        }
        writer->Write(row.data(), w);
    }
    return raster;
}

PDFPaint* PDFTransObject::CombineMasks(const PDFTransObject& other, const GRectBase<double>& region,
                                       PDFPaintManager* manager, GODocument*, int32_t operation) {
    PDFColorManager& inks = *manager->GetColorManager();
    const std::shared_ptr<KvelImg::FromScratchPictureSource> raster = MaskRaster(other, region, inks, operation);
    // The raster feeds the black ink, so that its luminosity is the value.
    double black[PDFInkEntry::kValues] = {};
    // This 1 is a component number, as ValuesAlongLine reads the entry of a paint that is not
    // flat: black takes the first component, and the inks left at 0 take none.
    black[3] = 1;
    inks.InternValues(black);
    // The image paint that carries a raster is not built yet: the object
    // stays unflattened.
    throw PDFPaintError(PDFPaintError::kUnknownPaintType);
}

// Scales groupAlpha as well, so the factor survives a later ApplyGroup, which starts from
// groupAlpha and discards alpha.
void PDFTransparency::ApplyObjectAlpha(double a, bool alphaIsShape) {
    if (alphaIsShape) shape.Scale(a);
    alpha.Scale(a);
    groupAlpha.Scale(a);
}

void PDFTransparency::ApplyGroupAlpha(double a, bool alphaIsShape) {
    if (alphaIsShape) shape.Scale(a);
    alpha.Scale(a);
}

void PDFTransparency::ApplySoftMask(PDFPaint* maskPaint, const GRectBase<double>& region, PDFPaintManager* manager,
                                    GODocument* document) {
    // The mask paint's own record decides whether shape is masked too. In both branches groupAlpha
    // stays unmasked.
    if (maskPaint->GetSoftMaskSpec().alphaIsShape) {
        shape.IntersectMask(maskPaint, region, manager, document);
        alpha.mask = maskPaint;
    } else {
        alpha.IntersectMask(maskPaint, region, manager, document);
    }
}

// Replaces the masks instead of intersecting them, so it needs no region and combines nothing; the
// constant values stay in force.
void PDFTransparency::SetSoftMaskPaint(PDFPaint* maskPaint) {
    if (maskPaint->GetSoftMaskSpec().alphaIsShape) shape.mask = maskPaint;
    alpha.mask = maskPaint;
}

void PDFTransparency::ApplyGroup(const PDFTransparency& group, const GRectBase<double>& region,
                                 PDFPaintManager* manager, GODocument* document) {
    // Starts from groupAlpha, not alpha, because ComposeOver and ComposeKnockout put the initial
    // alpha into alpha alone, and it must not count as the paint's own. A groupAlpha of 0.5 in a
    // group with alpha 0.4 gives an alpha of 0.2. The group's groupAlpha and blend mode then
    // replace the paint's.
    PDFTransObject ownGroupAlpha(groupAlpha), ownShape(shape);
    PDFTransObject newAlpha, newShape;
    ownGroupAlpha.Multiply(newAlpha, group.alpha, region, manager, document);
    ownShape.Multiply(newShape, group.shape, region, manager, document);
    alpha = newAlpha;
    shape = newShape;
    groupAlpha = group.groupAlpha;
    blendMode = group.blendMode;
}

void PDFTransparency::ComposeOver(const PDFTransparency& source, const PDFTransparency& backdrop,
                                  const PDFTransObject& initialAlpha, const GRectBase<double>& region,
                                  PDFPaintManager* manager, GODocument* document) {
    PDFTransObject sourceShape(source.shape), sourceAlpha(source.alpha);
    PDFTransObject newShape, newGroupAlpha, newAlpha;
    // With a source alpha of 0.5, a backdrop group alpha of 0.4 and an initial alpha of 0.5, the
    // group alpha becomes 0.7 and the alpha 0.85. The blend mode is not changed.
    sourceShape.Union(newShape, backdrop.shape, region, manager, document);
    sourceAlpha.Union(newGroupAlpha, backdrop.groupAlpha, region, manager, document);
    PDFTransObject(newGroupAlpha).Union(newAlpha, initialAlpha, region, manager, document);
    shape = newShape;
    groupAlpha = newGroupAlpha;
    alpha = newAlpha;
}

void PDFTransparency::ComposeKnockout(const PDFTransparency& source, const PDFTransparency& backdrop,
                                      const PDFTransObject& initialAlpha, const GRectBase<double>& region,
                                      PDFPaintManager* manager, GODocument* document) {
    PDFTransObject sourceShape(source.shape), sourceAlpha(source.alpha);
    PDFTransObject newShape, uncovered, kept, newGroupAlpha, newAlpha;
    sourceShape.Union(newShape, backdrop.shape, region, manager, document);
    // The source replaces the backdrop where its shape covers it, so the backdrop keeps only the
    // share 1 - shape. With shape 0.5, alpha 0.25 and a backdrop group alpha of 0.4, kept is 0.2
    // and the new group alpha 0.45. With shape 1 nothing of the backdrop is kept.
    PDFTransObject(source.shape).Complement(uncovered, region, manager, document);
    PDFTransObject(uncovered).Multiply(kept, backdrop.groupAlpha, region, manager, document);
    // A sum, not a union, because the overlap was already removed through the shape. The clamp
    // matters when alpha exceeds shape: alpha 0.8 with shape 0 over 0.4 would reach 1.2.
    sourceAlpha.AddClamped(newGroupAlpha, kept, region, manager, document);
    PDFTransObject(newGroupAlpha).Union(newAlpha, initialAlpha, region, manager, document);
    shape = newShape;
    groupAlpha = newGroupAlpha;
    alpha = newAlpha;
}

// Zero is neutral in Union, so as a backdrop in ComposeOver such a record leaves the source's
// shape and alpha unchanged.
void PDFTransparency::MakeTransparent() {
    shape = PDFTransObject(0.0);
    alpha = PDFTransObject(0.0);
    groupAlpha = PDFTransObject(0.0);
    blendMode = 0;
}

// Until RestoreAfterCompensation runs, code that reads alpha gets the group alpha, and the
// reverse. The caller must keep the returned mode, since it is stored nowhere else; a second call
// before restoring would return 17 instead.
int32_t PDFTransparency::SwapForCompensation() {
    std::swap(alpha, groupAlpha);
    const int32_t previous = blendMode;
    blendMode = 17;
    return previous;
}

// The same swap undoes the first one, so this must run exactly once for each SwapForCompensation,
// with the mode that call returned.
void PDFTransparency::RestoreAfterCompensation(int32_t mode) {
    std::swap(alpha, groupAlpha);
    blendMode = mode;
}

/*
 * Moves stroke, fill and transparency settings between content objects through a detached holder,
 * and re-places paints on the object that receives them. Capture fills the holder with deep copies
 * bound to a scratch document. Apply copies each paint again through the caller's context and
 * passes it through RefitPaint with the target's bounds and transformation before setting it.
 * Copying or assigning a holder duplicates its paints and transparency as well. RefitPaint picks
 * the placement by paint type, and RefitPaintToRotatedBox reaches it with a rotation in place of
 * an object's transformation.
 */
#include "Appearance.h"

#include <cmath>
#include <utility>

#include "ContentClasses.h"
#include "CopyContext.h"
#include "PatternPaint.h"
#include "PicturePaint.h"
#include "ShadingPaint.h"

namespace KvelDoc {

namespace {

// A null paint stays null; otherwise the round trip through the paint's own factory builds the
// copy without knowing the concrete type.
Appearance::PaintPointer OwnCopy(const Appearance::PaintPointer& paint) {
    return paint ? paint->CreateFactory()->CreatePaint() : nullptr;
}

// The object's transformation, identity for objects without one.
KvelObj::Transformation TransformationOf(ContentObject& object) {
    auto* transformable = dynamic_cast<Transformable*>(&object);
    return transformable ? transformable->GetTransformation() : KvelObj::Transformation();
}

// Bounds and transformation are read at the time of the call, so the object needs its final
// geometry before a paint is fitted to it.
Appearance::PaintPointer RefitToObject(ContentObject& object, const Appearance::PaintPointer& paint) {
    return RefitPaint(object.GetBoundingBox(1, 1.0), TransformationOf(object), paint);
}

KvelObj::Transformation Scaling(double sx, double sy) { return KvelObj::Transformation(sx, 0, 0, sy, 0, 0); }

KvelObj::Transformation Moving(double x, double y) { return KvelObj::Transformation(1, 0, 0, 1, x, y); }

}  // namespace

Appearance::Appearance(const Appearance& source)
    : fLineWidth(source.fLineWidth),
      fLineJoin(source.fLineJoin),
      fLineCap(source.fLineCap),
      fMiterLimit(source.fMiterLimit),
      fDashArray(source.fDashArray),
      fDashPhase(source.fDashPhase),
      fStrokePaint(OwnCopy(source.fStrokePaint)),
      fFirstFlag(source.fFirstFlag),
      fFillPaint(OwnCopy(source.fFillPaint)),
      fSecondFlag(source.fSecondFlag) {
    // The clone needs a context, but no document is at hand here, so it gets a deep one with a
    // null document.
    if (source.fTransparency) {
        CopyContext context(nullptr, kCopyDeep);
        fTransparency = source.fTransparency->Clone(context);
    }
}

// The copy is completed before any member changes, so an exception while copying leaves this
// object as it was; the old values go away with the temporary. A new member must be added both
// here and to the copy constructor, or assignment will drop it.
Appearance& Appearance::operator=(const Appearance& source) {
    if (this == &source) return *this;
    Appearance copy(source);
    std::swap(fLineWidth, copy.fLineWidth);
    std::swap(fLineJoin, copy.fLineJoin);
    std::swap(fLineCap, copy.fLineCap);
    std::swap(fMiterLimit, copy.fMiterLimit);
    fDashArray.swap(copy.fDashArray);
    std::swap(fDashPhase, copy.fDashPhase);
    fStrokePaint.swap(copy.fStrokePaint);
    std::swap(fFirstFlag, copy.fFirstFlag);
    fTransparency.swap(copy.fTransparency);
    fFillPaint.swap(copy.fFillPaint);
    std::swap(fSecondFlag, copy.fSecondFlag);
    return *this;
}

// Each cast gives null when the object lacks that ability, and a selected part is then skipped,
// keeping its earlier value. The two flags are not touched by any selection.
void Appearance::Capture(ContentObject& object, uint32_t selection) {
    auto* strokable = dynamic_cast<Strokable*>(&object);
    auto* fillable = dynamic_cast<Fillable*>(&object);
    auto* blendable = dynamic_cast<Blendable*>(&object);
    // Captured paints must not depend on the document they came from.
    CopyContext context(Document::GetScratchDocument(), kCopyDeep);
    if ((selection & kStroke) && strokable) {
        fLineWidth = strokable->GetLineWidth();
        fLineJoin = strokable->GetLineJoin();
        fLineCap = strokable->GetLineCap();
        fMiterLimit = strokable->GetMiterLimit();
        fDashArray = strokable->GetDashArray();
        fDashPhase = strokable->GetDashPhase();
        fStrokePaint = context.CopyPaint(strokable->StrokePaint());
    }
    if ((selection & kFill) && fillable) fFillPaint = context.CopyPaint(fillable->FillPaint());
    if ((selection & kTransparency) && blendable) {
        // An object without transparency is captured as null, which replaces an earlier value and
        // which Apply treats as a case of its own.
        const std::shared_ptr<KvelBlend::Transparency> own = blendable->GetTransparency();
        fTransparency = own ? own->Clone(context) : nullptr;
    }
}

// Selected parts the object does not support are skipped, as in Capture. The holder stays
// unchanged, so one holder can be applied to many objects, each getting paints fitted to its own
// bounds.
void Appearance::Apply(ContentObject& object, CopyContext& context, uint32_t selection) const {
    auto* strokable = dynamic_cast<Strokable*>(&object);
    auto* fillable = dynamic_cast<Fillable*>(&object);
    auto* blendable = dynamic_cast<Blendable*>(&object);
    if ((selection & kStroke) && strokable) {
        strokable->SetStrokePaint(RefitToObject(object, context.CopyPaint(fStrokePaint)));
        strokable->SetLineWidth(fLineWidth);
        strokable->SetLineJoin(fLineJoin);
        strokable->SetLineCap(fLineCap);
        strokable->SetMiterLimit(fMiterLimit);
        strokable->SetDashArray(fDashArray);
        strokable->SetDashPhase(fDashPhase);
    }
    if ((selection & kFill) && fillable) fillable->SetFillPaint(RefitToObject(object, context.CopyPaint(fFillPaint)));
    if ((selection & kTransparency) && blendable) {
        // Without a stored transparency a group is set to null, while other objects get a
        // default-constructed one, so an earlier setting on the target is replaced in both cases.
        if (fTransparency)
            blendable->SetTransparency(fTransparency->Clone(context));
        else if (dynamic_cast<Group*>(&object))
            blendable->SetTransparency(nullptr);
        else
            blendable->SetTransparency(std::make_shared<KvelBlend::Transparency>());
    }
}

// The casts below rely on GetType matching the concrete class. The source paint is never altered:
// a changed placement goes into a new paint made by a factory that starts from the source.
Appearance::PaintPointer RefitPaint(const KvelObj::Rectangle& bounds, const KvelObj::Transformation& transformation,
                                    const Appearance::PaintPointer& paint) {
    if (!paint) return nullptr;
    const double x = bounds.x, y = bounds.y, w = bounds.width, h = bounds.height;
    const KvelObj::Point centre = KvelObj::GetCenter(bounds);
    switch (paint->GetType()) {
        case KvelPaint::Paint::Flat:
            return paint;
        case KvelPaint::Paint::LinearShading: {
            KvelPaint::LinearShadingPaintFactory factory(static_cast<const KvelPaint::LinearShadingPaint&>(*paint));
            // Both ends are replaced, so the axis runs from left to right at mid-height whatever
            // its earlier direction. Any slant comes from the transformation alone.
            factory.GetStart() = KvelObj::Point(bounds.x, centre.y);
            factory.GetEnd() = KvelObj::Point(static_cast<int32_t>(bounds.Right()), centre.y);
            factory.GetTransformation() = transformation;
            return factory.CreatePaint();
        }
        case KvelPaint::Paint::CircularShading: {
            const auto& source = static_cast<const KvelPaint::CircularShadingPaint&>(*paint);
            KvelPaint::CircularShadingPaintFactory factory(source);
            // Half the shorter side keeps the circle inside the bounds: 300 by 101 gives 50.
            const int32_t radius = std::min(bounds.width.value / 2, bounds.height.value / 2);
            // Only the direction of growth survives from the source radii: 40 to 10 becomes radius
            // to 0, and 10 to 40 becomes 0 to radius. Equal radii count as growing.
            const bool shrinking = source.GetEndRadius() < source.GetStartRadius();
            factory.GetStartCenter() = centre;
            factory.GetEndCenter() = centre;
            factory.GetStartRadius() = shrinking ? radius : 0;
            factory.GetEndRadius() = shrinking ? 0 : radius;
            factory.GetTransformation() = transformation;
            return factory.CreatePaint();
        }
        case KvelPaint::Paint::Picture: {
            KvelPaint::PicturePaintFactory factory(static_cast<const KvelPaint::PicturePaint&>(*paint));
            // The last factor acts on a point first: the unit square is scaled to the size of the
            // bounds, moved to their corner and then transformed with the object.
            KvelObj::Transformation placement = transformation;
            placement *= Moving(x, y);
            placement *= Scaling(w, h);
            factory.GetTransformation() = placement;
            return factory.CreatePaint();
        }
        case KvelPaint::Paint::Pattern:
            // A pattern is duplicated with its placement as it was; neither bounds nor
            // transformation affect it.
            return paint->CreateFactory()->CreatePaint();
        case KvelPaint::Paint::FunctionShading:
        case KvelPaint::Paint::FreeFormShading:
        case KvelPaint::Paint::LatticeFormShading:
        case KvelPaint::Paint::CoonsPatchShading:
        case KvelPaint::Paint::TensorPatchShading: {
            const auto& source = static_cast<const KvelPaint::ShadingPaint&>(*paint);
            const KvelPaint::PdfRectangle& domain = source.GetBoundingBox();
            // A domain without area cannot be mapped onto the bounds.
            if (!(domain.width.value > 0) || !(domain.height.value > 0) || !std::isfinite(double(domain.width)) ||
                !std::isfinite(double(domain.height)))
                return paint;
            std::shared_ptr<KvelPaint::PaintFactory> factory = paint->CreateFactory();
            // The shading's own data stays as it is and only its transformation changes. Read from
            // the last factor back, a domain from 10 to 30 on bounds from 100 to 300 works out so:
            // 30 moves to 20, is scaled by 200 / 20 to 200, and moves to 300.
            KvelObj::Transformation placement = transformation;
            placement *= Moving(x, y);
            placement *= Scaling(w / double(domain.width), h / double(domain.height));
            placement *= Moving(-double(domain.x), -double(domain.y));
            factory->GetTransformation() = placement;
            return factory->CreatePaint();
        }
        default:
            return paint;
    }
}

Appearance::PaintPointer RefitPaintToRotatedBox(const KvelObj::RotatedRectangle& box,
                                                const Appearance::PaintPointer& paint) {
    if (box.IsEmpty()) return paint;
    const double a = box.GetAngle();
    // The matrix turns about the origin and has no offset, so the box's rectangle is taken as
    // lying in the rotated frame. A quarter turn gives 0, 1, -1, 0.
    const KvelObj::Transformation rotation(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0);
    return RefitPaint(box.GetRectangle(), rotation, paint);
}

// Compares length and elements exactly, so 3 and 3, 3 count as different; the dash phase is not
// part of it.
bool DashArraysDiffer(const std::vector<int32_t>& a, const std::vector<int32_t>& b) { return a != b; }

}  // namespace KvelDoc

/*
 * Tests one object at a time against a stored region and remembers whether anything was hit.
 * Content objects bring their bounding box and an exact shape test; the region is moved into their
 * space, and TestInMode combines both according to the hit type. Annotations are compared by box
 * alone, directly in page space. The region and flags must be set before the walk, and the found
 * flag carries over from object to object, which matters when only the first hit counts.
 */
#include "GOVSelectHitElement.h"

#include <algorithm>
#include <cmath>

#include "GAObject.h"
#include "GADict.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOClipText.h"
#include "GOClippingObject.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GOPath.h"
#include "GOPathBase.h"
#include "GOSubPath.h"
#include "GQuad.h"
#include "GSharedObject.h"

namespace {

constexpr uint32_t kGOVSelectHitElementCategory = 0x4400;
// How far an element's box is grown before it is cut by its clip's box, so
// that a box lying on the clip's edge is not lost to rounding.
constexpr double kGOVHitClipGrowth = 0.000016;

typedef GOVSelectHitElement::FlaggedBox GOVHitBox;

// Puts the sides in order, so that later comparisons may rely on left not exceeding right and
// bottom not exceeding top.
GRectBase<double> GOVHitNormal(const GRectBase<double>& r) {
    return GRectBase<double>(std::min(r.left, r.right), std::min(r.bottom, r.top), std::max(r.left, r.right),
                             std::max(r.bottom, r.top));
}

// Boxes that merely touch do not overlap here: an object from 0 to 10 and a region from 10 to 20
// fail because 10 < 10 is false.
bool GOVHitStrictOverlap(const GRectBase<double>& o, const GRectBase<double>& r) {
    return r.right > o.left && r.left < o.right && r.top > o.bottom && r.bottom < o.top;
}

// The element's box cut down to its clip's box; invalid when the two miss.
void GOVHitClipBox(GOVHitBox& box, const GOClippingObject* clip) {
    if (!clip || !box.valid) return;
    GRectBase<double> clipBox;
    clip->GetBoundingBox(clipBox);
    GRectBase<double> grown(box.box.left - kGOVHitClipGrowth, box.box.bottom - kGOVHitClipGrowth,
                            box.box.right + kGOVHitClipGrowth, box.box.top + kGOVHitClipGrowth);
    if (!grown.Intersects(clipBox)) {
        box.valid = false;
        return;
    }
    grown.Intersect(clipBox);
    // The growth stays on the sides the clip does not cut: a box from 0 to 10 under a clip from 5
    // to 20 becomes 5 to 10.000016.
    box.box = grown;
}

// The region in the space of the content being walked.
GOVHitBox GOVHitRegionInContent(const GRectBase<double>& region) {
    GOVHitBox out;
    out.box = region;
    // Done anew for each object, since the transformation in force changes as the walk enters and
    // leaves nested content.
    GOContext::InverseTransformRect(out.box, 0, false);
    out.valid = true;
    return out;
}

}  // namespace

GOVSelectHitElement::GOVSelectHitElement() { SetCertifyCategory(kGOVSelectHitElementCategory); }

GOVSelectHitElement::GOVSelectHitElement(const Rect& region, bool stopAfterFirstHit, bool insideOnly,
                                         bool handleAnnotations)
    : fStopAfterFirstHit(stopAfterFirstHit), fHandleAnnotations(handleAnnotations), fOverlap(!insideOnly) {
    SetRegion(region);
    SetCertifyCategory(kGOVSelectHitElementCategory);
}

GOVSelectHitElement::GOVSelectHitElement(const GOVSelectHitElement& other)
    : GOVDefaultSelect(other),
      fRegion(other.fRegion),
      fStopAfterFirstHit(other.fStopAfterFirstHit),
      fHitFound(false),
      fHandleAnnotations(other.fHandleAnnotations),
      fUseClipping(other.fUseClipping),
      fSubPathFlag(other.fSubPathFlag),
      fInside(other.fInside),
      fOverlap(other.fOverlap),
      fCovering(other.fCovering),
      fAnnotationBoxTest(other.fAnnotationBoxTest),
      fBoxMode(other.fBoxMode) {}

void GOVSelectHitElement::SetRegion(const Rect& region) {
    Rect r = GOVHitNormal(region);
    if (!r.IsInfinite()) {
        // Two lines at the same place would fail the strict overlap test. Widened, a region from
        // 100 to 100 becomes 99.5 to 100.5 and meets an object lying exactly at 100.
        if (r.top - r.bottom == 0) {
            r.bottom -= 0.5;
            r.top += 0.5;
        }
        if (r.right - r.left == 0) {
            r.left -= 0.5;
            r.right += 0.5;
        }
    }
    fRegion = r;
}

void GOVSelectHitElement::SetHitType(int32_t type) {
    if (type < kInside || type > kCovering) return;
    // Covering leaves the other two flags alone, because GetHitType looks at fCovering first. Any
    // other valid type sets all three.
    if (type == kCovering) {
        fCovering = true;
        return;
    }
    // Type 3, for example, gives inside false and overlap true, which HitTypeFromFlags turns back
    // into 3.
    fInside = type == kInside || type == kInsideOrOverlap;
    fOverlap = type == kInsideOrOverlap || type == kOutsideOrOverlap;
    fCovering = false;
}

int32_t HitTypeFromFlags(bool inside, bool overlapping, bool covering) {
    if (covering) return GOVSelectHitElement::kCovering;
    if (inside) return overlapping ? GOVSelectHitElement::kInsideOrOverlap : GOVSelectHitElement::kInside;
    return overlapping ? GOVSelectHitElement::kOutsideOrOverlap : GOVSelectHitElement::kOutside;
}

int32_t GOVSelectHitElement::GetHitType() const { return HitTypeFromFlags(fInside, fOverlap, fCovering); }

bool GOVSelectHitElement::IsInside(const FlaggedBox& object, const FlaggedBox& region) {
    // Containment alone is not enough: a zero-width box at 0 on the edge of a region from 0 to 100
    // fails the strict overlap, as 0 < 0 is false, and so is not inside.
    return object.valid && region.valid && region.box.Contains(object.box) &&
           GOVHitStrictOverlap(object.box, region.box);
}

bool GOVSelectHitElement::IsExact(const FlaggedBox& object, const FlaggedBox& region, const ExactTest& exact) {
    if (!object.valid || !region.valid || !object.box.Intersects(region.box)) return false;
    // An empty function would throw when called, so a missing exact test counts as no hit.
    return exact && exact(GQuad(region.box));
}

bool GOVSelectHitElement::IsOutside(const FlaggedBox& object, const FlaggedBox& region, const ExactTest& exact) {
    // A box inside the region never lies outside it, whatever the exact test
    // would say; it is not asked.
    if (object.valid && region.valid && region.box.Contains(object.box)) return false;
    if (!GOVHitStrictOverlap(object.box, region.box)) return true;
    // The boxes overlap, yet the shape may still miss the region, as with a diagonal line whose
    // box reaches over a corner of it. Such an object is outside.
    return !IsExact(object, region, exact);
}

bool GOVSelectHitElement::IsCovering(const FlaggedBox& object, const FlaggedBox& region) {
    // Decided by the boxes alone; the exact shape is not consulted for this type.
    return object.valid && region.valid && object.box.Contains(region.box);
}

bool GOVSelectHitElement::TestInMode(int32_t mode, const FlaggedBox& object, const FlaggedBox& region,
                                     const ExactTest& exact) {
    // An object clipped away completely matches no mode, not even outside. For valid boxes modes 1
    // and 2 are opposites, and so are modes 0 and 3.
    if (!object.valid) return false;
    switch (mode) {
        case kInside: return IsInside(object, region);
        case kInsideOrOverlap: return !IsOutside(object, region, exact);
        case kOutside: return IsOutside(object, region, exact);
        case kOutsideOrOverlap: return !IsInside(object, region);
        case kCovering: return IsCovering(object, region);
        default: return false;
    }
}

bool GOVSelectHitElement::Refused() const {
    // No method here sets fHitFound back to false, so a test that stops after its first hit needs
    // a fresh object or a copy before it can be used again.
    return GOContext::PatternLikeCount() > 0 || (fStopAfterFirstHit && fHitFound);
}

bool GOVSelectHitElement::SelectElement(GOElement* object) {
    if (!object || Refused()) return false;
    const FlaggedBox region = GOVHitRegionInContent(fRegion);
    FlaggedBox box;
    object->GetBoundingBox(box.box);
    box.valid = true;
    GSharedObject<GOClippingObject> clip(object->GetClip());
    const ExactTest exact = [object](const GQuad& quad) { return object->IntersectsQuadExactly(quad); };
    if (!clip || !fUseClipping) return Found(TestInMode(GetHitType(), box, region, exact));
    GOVHitClipBox(box, clip.Get());
    // The first pass asks the object's own shape in a mode loose enough not to reject what the
    // second pass must decide: inside becomes inside or overlapping, outside becomes outside or
    // overlapping. The second pass then applies the real type with the clip's shape. For type 1
    // both the object and its clip must therefore meet the region.
    const int32_t preMode = fCovering ? kCovering : fInside ? kInsideOrOverlap : kOutsideOrOverlap;
    if (!TestInMode(preMode, box, region, exact)) return false;
    const GOClippingObject* clipping = clip.Get();
    const ExactTest clipExact = [clipping](const GQuad& quad) { return clipping->IntersectsQuad(quad, true); };
    return Found(TestInMode(GetHitType(), box, region, clipExact));
}

bool GOVSelectHitElement::SelectSubPath(GOSubPath* object) {
    if (!object || Refused()) return false;
    const FlaggedBox region = GOVHitRegionInContent(fRegion);
    FlaggedBox box;
    object->GetBoundingBox(box.box);
    box.valid = true;
    if (fUseClipping) {
        // Only a contour owned by a GOPath is cut by a clip. For another owner the cast gives null
        // and the box stays whole. The clip's exact shape is not asked, unlike for elements.
        if (const auto* path = dynamic_cast<const GOPath*>(object->GetOwner())) {
            GSharedObject<GOClippingObject> clip(path->GetClip());
            GOVHitClipBox(box, clip.Get());
        }
    }
    const bool fill = fSubPathFlag;
    const ExactTest exact = [object, fill](const GQuad& quad) { return object->HitTestAs(quad, fill); };
    return Found(TestInMode(GetHitType(), box, region, exact));
}

bool GOVSelectHitElement::SelectClipText(GOClipText* object) {
    if (!object || Refused()) return false;
    const FlaggedBox region = GOVHitRegionInContent(fRegion);
    FlaggedBox box;
    object->GetBoundingBox(box.box);
    box.valid = true;
    const ExactTest exact = [object](const GQuad& quad) { return object->IntersectsQuad(quad, false); };
    return Found(TestInMode(GetHitType(), box, region, exact));
}

bool GOVSelectHitElement::Hits(const Rect& box) const {
    if (fBoxMode != 1) return false;
    const Rect b = GOVHitNormal(box);
    if (std::isnan(b.left) || std::isnan(b.right) || std::isnan(b.bottom) || std::isnan(b.top)) return false;
    // Inside the region is a case of overlapping; touching edges count.
    return fRegion.Intersects(b);
}

bool GOVSelectHitElement::SelectAnnotation(GOAnnotation* object) {
    if (!object) return false;
    GAObject array;
    object->GetDict().Get(array, GName("Rect"));
    // Without an array under this key there is no rectangle to judge, so the annotation is not
    // selected for any hit type, outside included.
    if (array.GetType() != kGAArray) return false;
    Rect rect;
    object->GetRect(rect);
    // This branch ignores fHandleAnnotations and the stop flag, and its result does not mark a hit
    // as found.
    if (fAnnotationBoxTest) return Hits(rect);
    if (!fHandleAnnotations || (fStopAfterFirstHit && fHitFound)) return false;
    // Annotations lie in page space: only their boxes count.
    const FlaggedBox box{GOVHitNormal(rect), true};
    const FlaggedBox region{fRegion, true};
    bool result = false;
    // TestInMode is not used because it would need an exact test: without one, IsExact is false
    // and an annotation that only overlaps the region would count as outside.
    switch (GetHitType()) {
        case kInside: result = IsInside(box, region); break;
        case kInsideOrOverlap:
            result = region.box.Contains(box.box) || GOVHitStrictOverlap(box.box, region.box);
            break;
        case kOutside:
            result = !(region.box.Contains(box.box) || GOVHitStrictOverlap(box.box, region.box));
            break;
        case kOutsideOrOverlap: result = !IsInside(box, region); break;
        case kCovering: result = IsCovering(box, region); break;
        default: break;
    }
    return Found(result);
}

#include "GOVAnnotationSelections.h"

#include <algorithm>
#include <cmath>

#include "GADict.h"
#include "GAName.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOAnnotation.h"

namespace {

// A rectangle with its sides in order.
GRectBase<double> GOVAnnotSelectNormal(const GRectBase<double>& r) {
    return GRectBase<double>(std::min(r.left, r.right), std::min(r.bottom, r.top), std::max(r.left, r.right),
                             std::max(r.bottom, r.top));
}

}  // namespace

int32_t GOVAnnotationTypeBit(const GOAnnotation& annotation) {
    GAObject subtype;
    annotation.GetDict().Get(subtype, GName("Subtype"));
    if (subtype.GetType() != kGAName) return GOAnnotation::kCustomCode;
    GBuffer name;
    GAName(subtype).GetString(name);
    return GOAnnotation::SubtypeCode(name);
}

bool GOVSelectAnnotation::SelectAnnotation(GOAnnotation* object) {
    return object && (GOVAnnotationTypeBit(*object) & fMask) != 0;
}

GOVSelectAnnotationByFlags::GOVSelectAnnotationByFlags(int32_t mask, bool value) : fMask(mask), fValue(value) {
    SetIdentityNumber(kIdentity);
}

bool GOVSelectAnnotationByFlags::SelectAnnotation(GOAnnotation* object) {
    if (!object) return false;
    const int32_t flags = object->GetAnnotFlags();
    return ((flags ^ (fValue ? 0 : ~0)) & fMask) != 0;
}

bool GOVSelectAnnotationByPrint::SelectAnnotation(GOAnnotation* object) {
    if (!object) return false;
    return ((object->GetAnnotFlags() & kPrintFlag) != 0) == fPrint;
}

void GOVSelectHitElement::SetRegion(const GRectBase<double>& region) {
    GRectBase<double> r = GOVAnnotSelectNormal(region);
    if (r.right - r.left == 0) {
        r.left -= 0.5;
        r.right += 0.5;
    }
    if (r.top - r.bottom == 0) {
        r.bottom -= 0.5;
        r.top += 0.5;
    }
    fRegion = r;
}

bool GOVSelectHitElement::Hits(const GRectBase<double>& box) const {
    if (fMode != 1) return false;
    const GRectBase<double> b = GOVAnnotSelectNormal(box);
    if (std::isnan(b.left) || std::isnan(b.right) || std::isnan(b.bottom) || std::isnan(b.top)) return false;
    // Inside the region is a case of overlapping; touching edges count.
    return fRegion.Intersects(b);
}

bool GOVSelectHitElement::SelectAnnotation(GOAnnotation* object) {
    if (!object) return false;
    GAObject array;
    object->GetDict().Get(array, GName("Rect"));
    if (array.GetType() != kGAArray) return false;
    GRectBase<double> rect;
    object->GetRect(rect);
    return Hits(rect);
}

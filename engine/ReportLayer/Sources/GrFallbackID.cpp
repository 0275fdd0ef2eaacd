/*
 * Pairs a primary identifier with an area and forwards the work to whichever parts are present.
 * Saving picks one part, whereas hashing, comparing, cloning and freezing involve both.
 */
#include "GrFallbackID.h"

#include "GADoc.h"

namespace {

bool GrFallbackPartsEqual(const GrObjectID* a, const GrObjectID* b) {
    // Two missing parts are equal; a missing and a present one are not.
    if (!a || !b) return !a && !b;
    return a->IsEqual(*b);
}

}  // namespace

GrFallbackID::GrFallbackID(bool ownsPrimary, GrObjectID* primary, bool ownsArea, GrAreaID* area)
    : fPrimary(primary), fArea(area) {
    if (!ownsPrimary) fPrimary.Release();
    if (!ownsArea) fArea.Release();
}

GAObject GrFallbackID::Write(const GADoc& doc) const {
    if (fPrimary.Get()) {
        const GAObject primary = fPrimary->Write(doc);
        // A null object means the primary could not be saved, so the area is tried next.
        if (primary.GetType() != kGANull) return primary;
    }
    return fArea.Get() ? fArea->Write(doc) : GAObject();
}

int32_t GrFallbackID::Hash() const {
    return (fArea.Get() ? fArea->Hash() : 0) ^ (fPrimary.Get() ? fPrimary->Hash() : 0);
}

bool GrFallbackID::IsEqual(const GrObjectID& other) const {
    // Must precede the cast, which does not check the type itself.
    if (other.GetKind() != kFallback) return false;
    const GrFallbackID& theirs = static_cast<const GrFallbackID&>(other);
    return GrFallbackPartsEqual(fPrimary.Get(), theirs.fPrimary.Get()) &&
           GrFallbackPartsEqual(fArea.Get(), theirs.fArea.Get());
}

GAutoPtr<GrObjectID> GrFallbackID::Clone() const {
    GAutoPtr<GrObjectID> primary = fPrimary.Get() ? fPrimary->Clone() : GAutoPtr<GrObjectID>();
    GAutoPtr<GrObjectID> area = fArea.Get() ? fArea->Clone() : GAutoPtr<GrObjectID>();
    // The copy owns both its parts, even where this identifier only borrows them.
    GrFallbackID* copy = new GrFallbackID(true, primary.Release(), true, static_cast<GrAreaID*>(area.Release()));
    return GAutoPtr<GrObjectID>(copy);
}

void GrFallbackID::Freeze() {
    if (fPrimary.Get()) fPrimary->Freeze();
    if (fArea.Get()) fArea->Freeze();
}

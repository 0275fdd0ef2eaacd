/*
 * Follows a content object by pointer until Freeze swaps the pointer for a position in the page
 * signature set beforehand. Hash and IsEqual use the pointer while there is one, so freezing an
 * identifier changes its hash.
 */
#include "GrContentObjectID.h"

#include "GADoc.h"
#include "GANumber.h"
#include "GOPageSignature.h"
#include "GrValue.h"

namespace {

// Shared by the whole process and not owned here; the caller of SetFreezeSignature can put back
// the one it returns.
GOPageSignature* gGrContentFreezeSignature = nullptr;

}  // namespace

GOPageSignature* GrContentObjectID::GetFreezeSignature() { return gGrContentFreezeSignature; }

GOPageSignature* GrContentObjectID::SetFreezeSignature(GOPageSignature* signature) {
    GOPageSignature* previous = gGrContentFreezeSignature;
    gGrContentFreezeSignature = signature;
    return previous;
}

void GrContentObjectID::Read(const GAObject& object) {
    fObject = nullptr;
    fIndex = GANumber(object).GetLong();
}

GAObject GrContentObjectID::Write(const GADoc& doc) const {
    // The position is -1 for a live identifier and for one whose object was not in the signature.
    if (fIndex == -1) return GAObject();
    return GANumber(doc, fIndex, kGADirect);
}

int32_t GrContentObjectID::Hash() const { return fObject ? GrHashPointer(fObject) : fIndex; }

bool GrContentObjectID::IsEqual(const GrObjectID& other) const {
    if (other.GetKind() != kContentObject) return false;
    const GrContentObjectID& theirs = static_cast<const GrContentObjectID&>(other);
    if (fObject) return theirs.fObject == fObject;
    return theirs.fIndex == fIndex;
}

GAutoPtr<GrObjectID> GrContentObjectID::Clone() const {
    GrContentObjectID* copy = new GrContentObjectID(fIndex);
    copy->fObject = fObject;
    return GAutoPtr<GrObjectID>(copy);
}

void GrContentObjectID::Freeze() {
    if (!fObject || !gGrContentFreezeSignature) return;
    fIndex = gGrContentFreezeSignature->IndexOfObject(fObject);
    fObject = nullptr;
}

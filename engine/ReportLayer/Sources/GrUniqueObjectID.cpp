/*
 * Pairs an inner identifier with a number, and both take part in hashing, comparing, cloning and
 * saving. An identifier without an inner one is allowed in memory but saves as the null object.
 */
#include "GrUniqueObjectID.h"

#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GName.h"
#include "GrFactory.h"
#include "GrValue.h"

GrUniqueObjectID::GrUniqueObjectID(bool owns, GrObjectID* inner, int32_t number) : fInner(inner), fNumber(number) {
    if (!owns) fInner.Release();
}

void GrUniqueObjectID::Read(const GAObject& object) {
    // Read back for every finding of every page: the keys are made once.
    static const GName innerKey("ObjectID");
    static const GName numberKey("UniqueID");
    const GADict dict(object);
    GAObject inner;
    dict.Get(inner, innerKey);
    fInner = GrFactory::GetInstance().ReadObjectID(inner);
    fNumber = GrReadInt(dict, numberKey);
}

GAObject GrUniqueObjectID::Write(const GADoc& doc) const {
    if (!fInner.Get()) return GAObject();
    const GAObject inner = fInner->Write(doc);
    // Stops before the dictionary is made, so no number is stored without the identifier it
    // belongs to.
    if (inner.GetType() == kGANull) return GAObject();
    GADict dict = GrNewTypedDict(doc, "UniqueID", kGADirect);
    dict.Put(GName("UniqueID"), GANumber(doc, fNumber, kGADirect));
    dict.Put(GName("ObjectID"), inner);
    return dict;
}

// Uses just what IsEqual compares, so equal identifiers hash alike; an inner hash of 12 with
// number 5 gives 12 ^ 5 = 9.
int32_t GrUniqueObjectID::Hash() const { return fInner.Get() ? fInner->Hash() ^ fNumber : fNumber; }

bool GrUniqueObjectID::IsEqual(const GrObjectID& other) const {
    if (other.GetKind() != kUnique) return false;
    const GrUniqueObjectID& theirs = static_cast<const GrUniqueObjectID&>(other);
    if (theirs.fNumber != fNumber) return false;
    // With equal numbers, two missing inner identifiers match, while one missing and one present
    // do not.
    if (!fInner.Get() || !theirs.fInner.Get()) return !fInner.Get() && !theirs.fInner.Get();
    return fInner->IsEqual(*theirs.fInner);
}

GAutoPtr<GrObjectID> GrUniqueObjectID::Clone() const {
    GrUniqueObjectID* copy = new GrUniqueObjectID();
    copy->fNumber = fNumber;
    // The inner identifier is cloned too, so the copy does not depend on one this object merely
    // borrows.
    if (fInner.Get()) copy->fInner = fInner->Clone();
    return GAutoPtr<GrObjectID>(copy);
}

void GrUniqueObjectID::Freeze() {
    if (fInner.Get()) fInner->Freeze();
}

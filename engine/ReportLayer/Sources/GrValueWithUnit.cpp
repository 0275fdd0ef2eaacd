/*
 * Wraps an optional inner value and hands most work on to it: cloning, writing, hashing, comparing
 * and visiting each treat the missing inner value first and then call the inner one.
 */
#include "GrValueWithUnit.h"

#include "GADict.h"
#include "GADoc.h"
#include "GName.h"
#include "GrFactory.h"
#include "GrValueVisitor.h"

GrValueWithUnit::GrValueWithUnit(bool owns, GrValue* inner) : fInner(inner) {
    // The initializer has already taken the pointer; giving it up here keeps this object from
    // deleting what the caller owns.
    if (!owns) fInner.Release();
}

GAutoPtr<GrValue> GrValueWithUnit::Clone() const {
    GrValueWithUnit* copy = new GrValueWithUnit();
    if (fInner.Get()) copy->fInner = fInner->Clone();
    return GAutoPtr<GrValue>(copy);
}

void GrValueWithUnit::Read(const GAObject& object) {
    fInner = GrReadOptionalValue(GADict(object), "Value");
}

GAObject GrValueWithUnit::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "WithUnit", kGADirect);
    if (fInner.Get()) dict.Put(GName("Value"), fInner->Write(doc));
    return dict;
}

// The complement keeps a wrapped value's hash apart from the bare one: an inner hash of 5 gives
// -6.
int32_t GrValueWithUnit::Hash() const { return ~(fInner.Get() ? fInner->Hash() : 0); }

bool GrValueWithUnit::IsEqual(const GrValue& other) const {
    if (other.GetKind() != kWithUnit) return false;
    const GrValue* theirs = static_cast<const GrValueWithUnit&>(other).fInner.Get();
    if (!fInner.Get() || !theirs) return !fInner.Get() && !theirs;
    return fInner->IsEqual(*theirs);
}

bool GrValueWithUnit::IsLess(const GrValue& other) const {
    bool less = false;
    // The cast below is valid only for the same kind, so differing kinds must be settled here.
    if (OrderByKind(other, less)) return less;
    const GrValue* theirs = static_cast<const GrValueWithUnit&>(other).fInner.Get();
    if (!fInner.Get() || !theirs) return !fInner.Get() && theirs;
    return fInner->IsLess(*theirs);
}

void GrValueWithUnit::Accept(GrValueVisitor& visitor) const {
    visitor.BeginWithUnit(*this);
    if (fInner.Get()) fInner->Accept(visitor);
    visitor.EndWithUnit(*this);
}

/*
 * Holds at most one value, set by Add or Read and cloned along with the group; without one, the
 * group accepts any value, shows the missing-value text and writes no "Value" entry.
 */
#include "GrGroupOne.h"

#include "GADict.h"
#include "GADoc.h"
#include "GName.h"
#include "GrFactory.h"

GAutoPtr<GrValueGroup> GrGroupOne::NewEmpty() const { return GAutoPtr<GrValueGroup>(new GrGroupOne()); }

GAutoPtr<GrValueGroup> GrGroupOne::Clone() const {
    GrGroupOne* copy = new GrGroupOne();
    if (fValue.Get()) copy->fValue = fValue->Clone();
    return GAutoPtr<GrValueGroup>(copy);
}

bool GrGroupOne::CanAdd(const GrValue& value, int32_t) const { return !fValue.Get() || fValue->IsEqual(value); }

// Replaces the held value without comparing, so the caller has to ask CanAdd first.
void GrGroupOne::Add(const GrValue& value, int32_t) { fValue = Borrow(value); }

void GrGroupOne::ToText(GString& out) const { out = fValue.Get() ? ValueText(*fValue) : GString(kMissingValue); }

void GrGroupOne::Read(const GAObject& object) { fValue = GrReadOptionalValue(GADict(object), "Value"); }

GAObject GrGroupOne::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "GroupOne", kGADirect);
    if (fValue.Get()) dict.Put(GName("Value"), fValue->Write(doc));
    return dict;
}

/*
 * Wraps a double that is persisted as a bare number object, without the typed dictionary other
 * values use.
 */
#include "GrValueNumber.h"

#include "GADoc.h"
#include "GANumber.h"
#include "GrValueVisitor.h"

GAutoPtr<GrValue> GrValueNumber::Clone() const { return GAutoPtr<GrValue>(new GrValueNumber(fValue)); }

void GrValueNumber::Read(const GAObject& object) { fValue = GANumber(object).GetValue(); }

GAObject GrValueNumber::Write(const GADoc& doc) const { return GANumber(doc, fValue, kGADirect); }

bool GrValueNumber::IsEqual(const GrValue& other) const {
    return other.GetKind() == kNumber && static_cast<const GrValueNumber&>(other).fValue == fValue;
}

bool GrValueNumber::IsLess(const GrValue& other) const {
    bool less = false;
    // Settles the order against values of other kinds; past this line `other` is a number, which
    // the cast relies on.
    if (OrderByKind(other, less)) return less;
    return fValue < static_cast<const GrValueNumber&>(other).fValue;
}

void GrValueNumber::Accept(GrValueVisitor& visitor) const { visitor.VisitNumber(*this); }

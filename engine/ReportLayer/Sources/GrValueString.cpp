/*
 * Wraps one string as a value: Read and Write convert it from and to a direct string object, and
 * ordering goes by kind first and text second.
 */
#include "GrValueString.h"

#include "GADoc.h"
#include "GAString.h"
#include "GrValueVisitor.h"

GAutoPtr<GrValue> GrValueString::Clone() const { return GAutoPtr<GrValue>(new GrValueString(fText)); }

void GrValueString::Read(const GAObject& object) { GAString(object).GetText(fText); }

GAObject GrValueString::Write(const GADoc& doc) const { return GAString(doc, fText, kGADirect); }

bool GrValueString::IsEqual(const GrValue& other) const {
    return other.GetKind() == kString && static_cast<const GrValueString&>(other).fText == fText;
}

bool GrValueString::IsLess(const GrValue& other) const {
    bool less = false;
    if (OrderByKind(other, less)) return less;
    // The cast holds only because OrderByKind has already returned for a value of another kind.
    return fText < static_cast<const GrValueString&>(other).fText;
}

void GrValueString::Accept(GrValueVisitor& visitor) const { visitor.VisitString(*this); }

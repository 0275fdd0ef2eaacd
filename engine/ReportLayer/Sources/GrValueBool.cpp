/*
 * Keeps a truth value as 0 or 1, so that hashing, ordering and the tolerance test can work on it
 * as a number.
 */
#include "GrValueBool.h"

#include "GABool.h"
#include "GADoc.h"
#include "GNumerics.h"
#include "GrValueVisitor.h"

GAutoPtr<GrValue> GrValueBool::Clone() const { return GAutoPtr<GrValue>(new GrValueBool(fValue != 0)); }

void GrValueBool::Read(const GAObject& object) { fValue = GABool(object).GetValue() ? 1 : 0; }

GAObject GrValueBool::Write(const GADoc& doc) const { return GABool(doc, fValue != 0, kGADirect); }

bool GrValueBool::IsEqual(const GrValue& other) const {
    // The kind has to be checked before the cast below is valid.
    if (other.GetKind() != kBool) return false;
    const GEngineTolerance tolerance = GGetEngineTolerance();
    return GIsEqualDouble(static_cast<const GrValueBool&>(other).fValue, fValue, tolerance.tolerance,
                          tolerance.relative);
}

bool GrValueBool::IsLess(const GrValue& other) const {
    bool less = false;
    if (OrderByKind(other, less)) return less;
    // Reached for two truth values only; false (0) orders before true (1).
    return fValue < static_cast<const GrValueBool&>(other).fValue;
}

void GrValueBool::Accept(GrValueVisitor& visitor) const { visitor.VisitBool(*this); }

/*
 * Measures a text through GOVTextPointSize and compares the result with a held limit. The operator
 * and the limit travel together through storage and the published parameters, and loading ends by
 * publishing both again.
 */
#include "GOVSelectTextPointSize.h"

#include <cmath>

#include "GComparator.h"
#include "GOTextBase.h"
#include "GOVDocumentSupport.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOVTextPointSize.h"
#include "GOValueDict.h"
#include "GValue.h"

GOVSelectTextPointSize::GOVSelectTextPointSize(int32_t comparison, double pointSize)
    : fComparison(comparison), fPointSize(pointSize) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}

void GOVSelectTextPointSize::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectTextPointSize(GComparatorBase::kGreaterOrEqual, 12.0));
}

GOVisitorBase* GOVSelectTextPointSize::Clone() const { return new GOVSelectTextPointSize(*this); }

void GOVSelectTextPointSize::GetName(GString& out) const {
    if (!GOVFontFacts::GetActionName(GetIdentityCode(), out)) GOVDefaultSelect::GetName(out);
}

bool GOVSelectTextPointSize::Compares(int32_t comparison, double pointSize, double textSize) {
    // An infinite size would otherwise satisfy an ordering comparison and select text whose matrix
    // is broken.
    if (!std::isfinite(textSize) || !std::isfinite(pointSize)) return false;
    // The operator can come from stored data, so its range is checked before the cast to the enum.
    if (comparison < GComparatorBase::kGreater || comparison > GComparatorBase::kLess) return false;
    return GComparator<double>(static_cast<GComparatorBase::Operator>(comparison)).Compare(textSize, pointSize);
}

bool GOVSelectTextPointSize::SelectTextBase(GOTextBase* object) {
    // A 6 point font under a text matrix that doubles both directions, with no other scaling, is
    // compared as 12. Text in a Type 3 glyph procedure measures as NaN and is not selected.
    return object && Compares(fComparison, fPointSize, GOVTextPointSize::OnPage(*object));
}

void GOVSelectTextPointSize::SaveParameters(GOValueDict& stored) {
    stored.PutLong(0, fComparison);
    stored.PutDouble(1, fPointSize);
}

void GOVSelectTextPointSize::LoadParameters(const GOValueDict& stored) {
    stored.GetLong(0, fComparison);
    stored.GetDouble(1, fPointSize);
    UpdateParameters();
}

void GOVSelectTextPointSize::PublishParameters() {
    SetParameter(GBuffer("Operator"), GValue(fComparison));
    SetParameter(GBuffer("PointSize"), GValue(fPointSize));
}

void GOVSelectTextPointSize::UpdateParameters() {
    ReplaceParameter(GBuffer("Operator"), GValue(fComparison));
    ReplaceParameter(GBuffer("PointSize"), GValue(fPointSize));
}

void GOVSelectTextPointSize::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Operator", fComparison);
    GOVDocumentSupport::ReadParameter(*this, "PointSize", fPointSize);
}

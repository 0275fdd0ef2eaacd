/*
 * Measures an object's bounding box along one direction and compares the length with the
 * configured size. SelectElement takes the box, has it transformed with the media box and the page
 * rotation flag, and passes width or height to Compares, which applies the operator with a
 * tolerance. No answer is kept between objects. The settings move between fields, parameters and
 * the stored dictionary, whose version tells whether the rotation flag was written.
 */
#include "GOVSelectSize.h"

#include <cmath>

#include "GBuffer.h"
#include "GNumerics.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOVDocumentSupport.h"
#include "GOVObjectGeometryVisitors.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GRectBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUnits.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectSizeName = 471400;
constexpr int32_t kGOVSelectSizeDescription = 471401;
// "width" and "height" at this id plus the direction.
constexpr int32_t kGOVSelectSizeDirectionWords = 471404;
// "<" .. ">" at this id plus the operator.
constexpr int32_t kGOVSelectSizeOperatorWords = 440099;
constexpr double kGOVSelectSizeTolerance = 0.01;

}  // namespace

GOVSelectSize::GOVSelectSize(int32_t direction, int32_t op, double size)
    : fDirection(direction), fOperator(op), fSize(size) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x4000);
    SetGroupingClass(kGroupAnywhere);
}

GOVSelectSize::GOVSelectSize(const GOVSelectSize& other)
    : GOVDefaultSelect(other),
      fDirection(other.fDirection),
      fOperator(other.fOperator),
      fSize(other.fSize),
      fUsePageRotation(other.fUsePageRotation) {
    PublishParameters();
}

void GOVSelectSize::Register() { GOVRegistry::RegisterPrototype(new GOVSelectSize(1, 1, 0)); }

void GOVSelectSize::GetName(GString& out) const { GStringTable::GetString(kGOVSelectSizeName, out); }

// A direction or operator outside its known codes leaves that word empty instead of asking for an
// unrelated string id; operator 6 asks for 440105.
void GOVSelectSize::GetDescription(GString& out) const {
    GString direction, op;
    if (fDirection == 1 || fDirection == 2) GStringTable::GetString(kGOVSelectSizeDirectionWords + fDirection, direction);
    if (fOperator >= 1 && fOperator <= 6) GStringTable::GetString(kGOVSelectSizeOperatorWords + fOperator, op);
    out = GOVDocumentSupport::FormatText(kGOVSelectSizeDescription, direction, op, GUnits::FormatLength(fSize, 2));
}

void GOVSelectSize::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fDirection);
    stored.PutLong(2, fOperator);
    stored.PutDouble(3, fSize);
    // The flag is written only when it is off. Version 1, without key 4, thus means that page
    // rotation is used, and version 2 carries the exception.
    if (fUsePageRotation) {
        GOVDocumentSupport::StoreVersion(stored, 1);
        return;
    }
    stored.PutBool(4, false);
    GOVDocumentSupport::StoreVersion(stored, 2);
}

void GOVSelectSize::LoadParameters(const GOValueDict& stored) {
    // Set first, because a version 1 dictionary has no key 4 to say so; an object that had the
    // flag off would otherwise keep it off.
    fUsePageRotation = true;
    const int32_t version = GetStoredVersion(stored);
    if (version == 2) GOVDocumentSupport::TakeBool(stored, 4, fUsePageRotation);
    if (version == 1 || version == 2) {
        GOVDocumentSupport::TakeLong(stored, 1, fDirection);
        GOVDocumentSupport::TakeLong(stored, 2, fOperator);
        double size = fSize;
        if (stored.GetDouble(3, size)) fSize = size;
    }
    UpdateParameters();
}

void GOVSelectSize::PublishParameters() {
    SetParameter(GBuffer("Direction"), GValue(fDirection));
    SetParameter(GBuffer("Operator"), GValue(fOperator));
    SetParameter(GBuffer("Size"), GValue(fSize));
    SetParameter(GBuffer("UsePageRotation"), GValue(fUsePageRotation));
}

void GOVSelectSize::UpdateParameters() {
    ReplaceParameter(GBuffer("Direction"), GValue(fDirection));
    ReplaceParameter(GBuffer("Operator"), GValue(fOperator));
    ReplaceParameter(GBuffer("Size"), GValue(fSize));
    ReplaceParameter(GBuffer("UsePageRotation"), GValue(fUsePageRotation));
}

void GOVSelectSize::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Direction", fDirection);
    GOVDocumentSupport::ReadParameter(*this, "Operator", fOperator);
    GOVDocumentSupport::ReadParameter(*this, "Size", fSize);
    GOVDocumentSupport::ReadParameter(*this, "UsePageRotation", fUsePageRotation);
}

bool GOVSelectSize::SelectElement(GOElement* object) {
    if (!object || GOVObjectGeometryVisitors::InPatternLikeContent()) return false;
    GRectBase<double> box;
    object->GetBoundingBox(box);
    GOContext::TransformRect(box, GOPage::kMediaBox, fUsePageRotation);
    // Stays 0 for a direction other than 1 or 2, and that 0 is still compared.
    double value = 0;
    if (fDirection == 1) value = box.right - box.left;
    if (fDirection == 2) value = box.top - box.bottom;
    // One infinite edge makes either measure infinite. Subtracting two infinities of the same sign
    // would give NaN, which Compares refuses under every operator.
    if ((fDirection == 1 || fDirection == 2) &&
        (std::isinf(box.left) || std::isinf(box.right) || std::isinf(box.bottom) || std::isinf(box.top)))
        value = HUGE_VAL;
    return Compares(value);
}

// The tolerance widens the tests that include equality and narrows the strict ones, so for numbers
// 1 and 5 are exact opposites, as are 2 and 6. With a size of 100, 99.995 is not less than it but
// passes as at least it, and 100.005 passes as at most it but not as more. NaN fails even operator
// 4.
bool GOVSelectSize::Compares(double value) const {
    if (std::isnan(value) || std::isnan(fSize)) return false;
    const double t = kGOVSelectSizeTolerance;
    switch (fOperator) {
        case 1: return value < fSize - t;
        case 2: return value <= fSize + t;
        case 3: return GIsEqualDouble(value, fSize, t, GGetEngineTolerance().relative);
        case 4: return !GIsEqualDouble(value, fSize, t, GGetEngineTolerance().relative);
        case 5: return value >= fSize - t;
        case 6: return value > fSize + t;
        default: return false;
    }
}

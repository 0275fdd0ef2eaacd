/*
 * Measures how far an object's x axis, brought into page space, is turned from the nearest
 * multiple of 90 degrees. The three Select methods only fetch the object's matrix; IsRotated rules
 * out pattern-like content and maps the matrix to the page, and the static IsRotatedOnPage does
 * the arithmetic, needing nothing but its arguments.
 */
#include "GOVSelectRotated.h"

#include <cmath>

#include "GBuffer.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOElement.h"
#include "GOVDocumentSupport.h"
#include "GOVObjectGeometryVisitors.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr uint32_t kGOVSelectRotatedCategory = 0x4000;
constexpr double kGOVRotatedDegreesPerRadian = 57.29577951308232;
constexpr double kGOVRotatedTolerance = 0.005;

}  // namespace

GOVSelectRotated::GOVSelectRotated(int32_t angle, bool allowRotation) : fAngle(angle), fAllowRotation(allowRotation) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelectRotatedCategory);
    SetGroupingClass(kGroupAnywhere);
}

GOVSelectRotated::GOVSelectRotated(const GOVSelectRotated& other)
    : GOVDefaultSelect(other), fAngle(other.fAngle), fAllowRotation(other.fAllowRotation) {
    PublishParameters();
}

void GOVSelectRotated::Register() { GOVRegistry::RegisterPrototype(new GOVSelectRotated(0, false)); }

void GOVSelectRotated::SaveParameters(GOValueDict& stored) {
    stored.PutLong(0, fAngle);
    stored.PutBool(1, fAllowRotation);
}

void GOVSelectRotated::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 0, fAngle);
    GOVDocumentSupport::TakeBool(stored, 1, fAllowRotation);
    UpdateParameters();
}

void GOVSelectRotated::PublishParameters() {
    SetParameter(GBuffer("Angle"), GValue(fAngle));
    SetParameter(GBuffer("AllowRotation"), GValue(fAllowRotation));
}

void GOVSelectRotated::UpdateParameters() {
    ReplaceParameter(GBuffer("Angle"), GValue(fAngle));
    ReplaceParameter(GBuffer("AllowRotation"), GValue(fAllowRotation));
}

void GOVSelectRotated::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Angle", fAngle);
    GOVDocumentSupport::ReadParameter(*this, "AllowRotation", fAllowRotation);
}

bool GOVSelectRotated::SelectElement(GOElement* object) {
    return object && IsRotated(GOVObjectGeometryVisitors::ObjectMatrix(*object));
}

bool GOVSelectRotated::SelectClipText(GOClipText* object) {
    return object && IsRotated(GOVObjectGeometryVisitors::ObjectMatrix(*object));
}

bool GOVSelectRotated::SelectClipPath(GOClipPath* object) {
    return object && IsRotated(GOVObjectGeometryVisitors::ObjectMatrix(*object));
}

bool GOVSelectRotated::IsRotated(const GMatrixBase<double>& m) const {
    if (GOVObjectGeometryVisitors::InPatternLikeContent()) return false;
    return IsRotatedOnPage(GOVObjectGeometryVisitors::OnPage(m), fAngle, fAllowRotation);
}

// Only a and b are read, so a slanted y axis alone does not count as a turn.
bool GOVSelectRotated::IsRotatedOnPage(const GMatrixBase<double>& m, int32_t angle, bool allowRotation) {
    // atan2 answers 0 for a matrix without x axis; a NaN element gives a NaN
    // angle, which selects nothing.
    double theta = std::atan2(m.b, m.a) * kGOVRotatedDegreesPerRadian;
    if (!std::isfinite(theta)) return false;
    // Kept between the tolerance and 45, as no direction lies further than 45 degrees from a
    // multiple of 90. A negative Angle therefore acts like 0.
    double limit = static_cast<double>(angle) + kGOVRotatedTolerance;
    if (limit < kGOVRotatedTolerance) limit = kGOVRotatedTolerance;
    if (limit > 45) limit = 45;
    // Folds directions near a multiple of 90 to a small signed angle. With Angle 5 the limit is
    // 5.005: 178 goes to 88 and then to -2, and -88 goes to 2, while 50 stays 50 and later fails
    // the limit.
    if (theta < 0) {
        while (theta <= limit - 90) theta += 90;
    } else {
        while (theta >= 90 - limit) theta -= 90;
    }
    if (!(std::fabs(theta) > kGOVRotatedTolerance)) return false;
    // With Angle 0 the limit equals the tolerance, so after the test above nothing can pass when
    // allowRotation is set.
    return !allowRotation || (-limit < theta && theta < limit);
}

void GOVSelectRotated::GetName(GString& out) const { GStringTable::GetString(472759, out); }

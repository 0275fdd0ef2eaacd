/*
 * Turns objects by the difference between the required angle and the angle their own matrix has.
 * The turning is left to a GOVChangeRotate, made at the first object of a page that needs it and
 * given a new angle for each later one. EndPage finishes and drops that helper, so none is carried
 * over to the next page.
 */
#include "GOVChangeAngle.h"

#include "GOClippingObject.h"
#include "GOContentObject.h"
#include "GOFormContent.h"
#include "GOPageContent.h"
#include "GOTypeSet.h"
#include "GOVChangeRotate.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr uint32_t kGOVChangeAngleCategory = 0x4000;
constexpr int32_t kGOVChangeAngleName = 4310674;
constexpr int32_t kGOVChangeAngleDescription = 494076;
// Each object it turns is reported as turned.
constexpr int32_t kGOVChangeAngleMessage = 4310671;

}  // namespace

GOVChangeAngle::GOVChangeAngle(double angle) : fAngle(angle) {
    for (int32_t kind : {GOPageContent::kKind, GOFormContent::kKind, GOClippingObject::kKind})
        GetStrategy().AddTypes(GOTypeSet(kind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVChangeAngleCategory);
}

GOVChangeAngle::GOVChangeAngle(const GOVChangeAngle& other) : GOVOwnMatrixChange(other), fAngle(other.fAngle) {}

GOVChangeAngle::~GOVChangeAngle() = default;

void GOVChangeAngle::Register() { GOVRegistry::RegisterPrototype(new GOVChangeAngle(0)); }

void GOVChangeAngle::GetName(GString& out) const { GStringTable::GetString(kGOVChangeAngleName, out); }

void GOVChangeAngle::GetDescription(GString& out) const {
    out = GOVDocumentSupport::FormatText(kGOVChangeAngleDescription, GString(fAngle, 6));
}

void GOVChangeAngle::SaveParameters(GOValueDict& stored) { stored.PutDouble(0, fAngle); }

void GOVChangeAngle::LoadParameters(const GOValueDict& stored) { GOVPageBoxSupport::LoadDouble(stored, 0, fAngle); }

void GOVChangeAngle::SetUpMessages() { SetMessage(kGOVChangeAngleMessage); }

void GOVChangeAngle::LogContentObject(GOContentObject*) { LogHit(); }

void GOVChangeAngle::LogClippingObject(GOClippingObject*) { LogHit(); }

// The helper is null when no object of the page needed turning. Dropping it makes the next page
// start with a new one.
void GOVChangeAngle::EndPage(GOPage* page) {
    GOVOwnMatrixChange::EndPage(page);
    if (fRotate) fRotate->FinishPage();
    fRotate.reset();
}

int32_t GOVChangeAngle::ChangeOwnMatrix(GOContentObject* object, const Matrix& own) {
    if (InsideMovedForm()) return 0;
    // With a required angle of 30, an object at 10 is turned by 20 and one at 90 by -60.
    const double difference = fAngle - AngleOf(own);
    if (difference == 0) return 0;
    if (fRotate)
        fRotate->SetAngle(difference);
    else
        fRotate.reset(new GOVChangeRotate(difference));
    const int32_t result = fRotate->Turn(object);
    // Noted only when the helper reports a change, so an object it left alone does not count as
    // applied.
    if (result) NoteApplied();
    return result;
}

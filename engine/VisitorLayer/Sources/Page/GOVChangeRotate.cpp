/*
 * Turns each object about the centre of its own bounding box, so objects stay in place and only
 * their direction changes. The three Change methods for elements, clip paths and clip texts all
 * lead to Turn, which builds a rotation matrix and hands it to Apply of the base class. The two
 * Log methods share LogTurn, which reports the angle held in fAngle at that moment.
 */
#include "GOVChangeRotate.h"

#include "GBuffer.h"
#include "GName.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingObject.h"
#include "GOContentObject.h"
#include "GOElement.h"
#include "GOFormContent.h"
#include "GOPageContent.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "GrValueNumber.h"

namespace {

constexpr uint32_t kGOVChangeRotateCategory = 0x4000;
constexpr int32_t kGOVChangeRotateName = 4310670;
constexpr int32_t kGOVChangeRotateMessage = 4310671;

}  // namespace

GOVChangeRotate::GOVChangeRotate(double angle) : fAngle(angle) {
    for (int32_t kind : {GOPageContent::kKind, GOFormContent::kKind, GOClippingObject::kKind})
        GetStrategy().AddTypes(GOTypeSet(kind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVChangeRotateCategory);
    PublishParameters();
}

GOVChangeRotate::GOVChangeRotate(const GOVChangeRotate& other) : GOVObjectMatrixChange(other), fAngle(other.fAngle) {
    PublishParameters();
}

void GOVChangeRotate::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRotate(90)); }

void GOVChangeRotate::GetName(GString& out) const { GStringTable::GetString(kGOVChangeRotateName, out); }

void GOVChangeRotate::GetDescription(GString& out) const { GetName(out); }

void GOVChangeRotate::SaveParameters(GOValueDict& stored) { stored.PutDouble(1, fAngle); }

void GOVChangeRotate::LoadParameters(const GOValueDict& stored) {
    GOVPageBoxSupport::LoadDouble(stored, 1, fAngle);
    UpdateParameters();
}

void GOVChangeRotate::PublishParameters() { SetParameter(GBuffer("Angle"), GValue(fAngle)); }

void GOVChangeRotate::UpdateParameters() { ReplaceParameter(GBuffer("Angle"), GValue(fAngle)); }

void GOVChangeRotate::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "Angle", fAngle); }

// A caller that gives each object its own angle has to set it before Turn and leave it until the
// hit is logged, since both read fAngle.
void GOVChangeRotate::SetAngle(double angle) {
    fAngle = angle;
    UpdateParameters();
}

void GOVChangeRotate::SetUpMessages() { SetMessage(kGOVChangeRotateMessage); }

void GOVChangeRotate::LogTurn() {
    // The angle belongs to the hit: a visitor that straightens objects
    // turns each by its own angle.
    if (GetLevel() == 1) return;
    // The angle is attached only if a hit was really logged and the message uses the variable;
    // otherwise no value object is built.
    if (LogHit() && UsesVariable(GName("RotationAngle")))
        LogValue(GName("RotationAngle"), GAutoPtr<GrValue>(new GrValueNumber(fAngle)));
}

void GOVChangeRotate::LogContentObject(GOContentObject*) { LogTurn(); }

void GOVChangeRotate::LogClippingObject(GOClippingObject*) { LogTurn(); }

int32_t GOVChangeRotate::Turn(GOContentObject* object) {
    Rect box;
    if (!ObjectBox(object, box)) return 0;
    // For a box from 100 to 300 across and 200 to 240 up, the centre is (200, 220). A turn by 90
    // degrees makes it reach from 180 to 220 across and 120 to 320 up, with the centre unmoved.
    const Matrix m = RotationAbout((box.left + box.right) / 2, (box.bottom + box.top) / 2, fAngle);
    return Apply(object, m, GOPage::kCropBox);
}

int32_t GOVChangeRotate::ChangeElement(GOElement* object) { return Turn(object); }

int32_t GOVChangeRotate::ChangeClipPath(GOClipPath* object) { return Turn(object); }

int32_t GOVChangeRotate::ChangeClipText(GOClipText* object) { return Turn(object); }

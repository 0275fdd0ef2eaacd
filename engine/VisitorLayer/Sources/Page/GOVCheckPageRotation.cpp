/*
 * Reports pages whose rotation differs from the required angle. The check does no comparing
 * itself: AppendExpansion builds a small program of selection steps around a copy of it, so that
 * the copy sees just the deviating pages and logs them all.
 */
#include "GOVCheckPageRotation.h"

#include "GBuffer.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectOperator.h"
#include "GOVSelectPageRotation.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVCheckPageRotationName = 494262;
constexpr int32_t kGOVCheckPageRotationDescription = 494263;
constexpr uint32_t kGOVCheckPageRotationCategory = 0x0C01FFE0u;
constexpr int32_t kGOVCheckPageRotationMessage = 4310608;

}  // namespace

// No selection is set here. The program is built from fRotation whenever it is asked for, so
// loading and applying have none to rebuild.
GOVCheckPageRotation::GOVCheckPageRotation(int32_t rotation) : fRotation(rotation) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVCheckPageRotationCategory);
}

GOVCheckPageRotation::GOVCheckPageRotation(const GOVCheckPageRotation& other)
    : GOVDefaultCheck(other), fRotation(other.fRotation) {
    PublishParameters();
}

void GOVCheckPageRotation::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPageRotation(0)); }

void GOVCheckPageRotation::GetName(GString& out) const { GStringTable::GetString(kGOVCheckPageRotationName, out); }

void GOVCheckPageRotation::GetDescription(GString& out) const {
    // The angle is shown as it was given, so -90 reads as -90 here and not as 270.
    out = GOVDocumentSupport::FormatText(kGOVCheckPageRotationDescription, GString(fRotation));
}

// The steps work on a stack of selections. From S they make S S, then S S R with R the pages of
// the angle, then S S not-R, and AND joins the upper two. For angle 90 and pages turned by 0, 90
// and 180, the check gets 0 and 180. The last step removes that result, so S is on top again for
// whatever follows.
void GOVCheckPageRotation::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kDuplicate));
    AppendStep(out, new GOVSelectPageRotation(fRotation));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kNot));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kAnd));
    // The program gets a clone, so the list holds no pointer to this object.
    AppendStep(out, Clone());
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
}

void GOVCheckPageRotation::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fRotation); }

void GOVCheckPageRotation::LoadParameters(const GOValueDict& stored) {
    stored.GetLong(1, fRotation);
    UpdateParameters();
}

void GOVCheckPageRotation::PublishParameters() { SetParameter(GBuffer("Rotation"), GValue(fRotation)); }

void GOVCheckPageRotation::UpdateParameters() { ReplaceParameter(GBuffer("Rotation"), GValue(fRotation)); }

void GOVCheckPageRotation::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "Rotation", fRotation); }

void GOVCheckPageRotation::SetUpMessages() {
    SetMessage(kGOVCheckPageRotationMessage);
    SetRecordNumber(GBuffer("Rotation"), fRotation);
}

void GOVCheckPageRotation::LogPage(GOPage*) { LogHit(); }

/*
 * Sets /Rotate of each page it is given to one fixed angle, whatever the page had before.
 * ChangeBeginPage brings the angle into 0..359, compares it with the page and writes it only on a
 * difference. The field fRotate keeps the angle as it was set, and the stored value, the published
 * parameter, the description and the hit are all made from that raw form.
 */
#include "GOVChangePageRotation.h"

#include "GBuffer.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectPageRotation.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVChangePageRotationName = 494265;
constexpr int32_t kGOVChangePageRotationDescription = 494266;
constexpr uint32_t kGOVChangePageRotationCategory = 0x0C01FFE0u;
constexpr int32_t kGOVChangePageRotationMessage = 4310610;

}  // namespace

GOVChangePageRotation::GOVChangePageRotation(int32_t rotate) : fRotate(rotate) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVChangePageRotationCategory);
}

GOVChangePageRotation::GOVChangePageRotation(const GOVChangePageRotation& other)
    : GOVDefaultChange(other), fRotate(other.fRotate) {
    // Publishes from the copied field, so the parameter of the copy matches its own angle.
    PublishParameters();
}

void GOVChangePageRotation::Register() { GOVRegistry::RegisterPrototype(new GOVChangePageRotation(90)); }

void GOVChangePageRotation::GetName(GString& out) const { GStringTable::GetString(kGOVChangePageRotationName, out); }

void GOVChangePageRotation::GetDescription(GString& out) const {
    out = GOVDocumentSupport::FormatText(kGOVChangePageRotationDescription, GString(fRotate));
}

void GOVChangePageRotation::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fRotate); }

void GOVChangePageRotation::LoadParameters(const GOValueDict& stored) {
    stored.GetLong(1, fRotate);
    // Brings the published parameter in line with the loaded angle; a later ApplyParameters would
    // otherwise read the old one back.
    UpdateParameters();
}

void GOVChangePageRotation::PublishParameters() { SetParameter(GBuffer("Rotate"), GValue(fRotate)); }

void GOVChangePageRotation::UpdateParameters() { ReplaceParameter(GBuffer("Rotate"), GValue(fRotate)); }

void GOVChangePageRotation::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "Rotate", fRotate); }

void GOVChangePageRotation::SetUpMessages() { SetMessage(kGOVChangePageRotationMessage); }

// The hit shows the angle as set: with -90 it says -90, although the page is given 270.
void GOVChangePageRotation::LogPage(GOPage*) { LogHitWithNumber(GBuffer("Angle"), fRotate); }

int32_t GOVChangePageRotation::ChangeBeginPage(GOPage* page) {
    if (!page) return 0;
    // The stored value is compared with the angle as it is written: a page
    // at -270 given 90 changes, one written as 270 for -90 does not change
    // again on the next run.
    const int32_t wanted = GOVSelectPageRotation::Normalized(fRotate);
    if (page->GetRotate() == wanted) return 0;
    // Replaces the entry instead of adding to it: a page at 180 given 90 ends at 90, not at 270.
    page->SetRotate(wanted);
    return 3;
}

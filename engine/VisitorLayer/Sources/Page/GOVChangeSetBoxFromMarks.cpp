/*
 * Compares a page's trim and bleed boxes with what its crop marks ask for and rewrites the ones
 * that differ. GOVCropMarkSettings holds the settings and does the comparison; this class connects
 * it to parameters, storage and reporting. ChangeBeginPage leaves its outcome in fSet, which
 * LogPage turns into one of three records, so the page hook has to run before LogPage, and
 * SetUpMessages before both records are needed.
 */
#include "GOVChangeSetBoxFromMarks.h"

#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVSetBoxFromMarksTexts[3] = {494570, 494571, 494572};
constexpr int32_t kGOVSetBoxFromMarksInvalid = 494576;
constexpr int32_t kGOVSetBoxFromMarksMessages[3] = {4310770, 4310771, 4310772};
constexpr uint32_t kGOVSetBoxFromMarksCategory = 32;

}  // namespace

GOVChangeSetBoxFromMarks::GOVChangeSetBoxFromMarks() : fSettings("SetTrimBox", "SetBleedBox") {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVSetBoxFromMarksCategory);
    PublishParameters();
}

// The two record configurations are not copied; a copy gets its own when its SetUpMessages runs.
GOVChangeSetBoxFromMarks::GOVChangeSetBoxFromMarks(const GOVChangeSetBoxFromMarks& other)
    : GOVDefaultChange(other), fSettings(other.fSettings) {
    UpdateParameters();
}

void GOVChangeSetBoxFromMarks::Register() { GOVRegistry::RegisterPrototype(new GOVChangeSetBoxFromMarks()); }

void GOVChangeSetBoxFromMarks::GetName(GString& out) const { GStringTable::GetString(kGOVSetBoxFromMarksTexts[0], out); }

void GOVChangeSetBoxFromMarks::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVSetBoxFromMarksTexts[fSettings.DescriptionIndex()], out);
}

bool GOVChangeSetBoxFromMarks::IsReady(GString& message) {
    if (fSettings.IsValid()) return true;
    GStringTable::GetString(kGOVSetBoxFromMarksInvalid, message);
    return false;
}

void GOVChangeSetBoxFromMarks::SaveParameters(GOValueDict& stored) { fSettings.Save(stored, GetValueContainer()); }

void GOVChangeSetBoxFromMarks::LoadParameters(const GOValueDict& stored) {
    fSettings.Load(stored, GetValueContainer(), GetStoredVersion(stored));
    UpdateParameters();
}

void GOVChangeSetBoxFromMarks::PublishParameters() { fSettings.Publish(*this, false); }

void GOVChangeSetBoxFromMarks::UpdateParameters() { fSettings.Publish(*this, true); }

void GOVChangeSetBoxFromMarks::ApplyParameters() { fSettings.Apply(*this, false); }

void GOVChangeSetBoxFromMarks::SetUpMessages() {
    SetMessage(kGOVSetBoxFromMarksMessages[0]);
    // The extra configurations share the level and category of the action's own, so the three
    // outcomes differ in message alone.
    fBleedConfiguration = CreateConfiguration(GetLevel(), GetCategory());
    if (fBleedConfiguration) SetConfigurationMessage(fBleedConfiguration, kGOVSetBoxFromMarksMessages[1]);
    fBothConfiguration = CreateConfiguration(GetLevel(), GetCategory());
    if (fBothConfiguration) SetConfigurationMessage(fBothConfiguration, kGOVSetBoxFromMarksMessages[2]);
}

int32_t GOVChangeSetBoxFromMarks::ChangeBeginPage(GOPage* page) {
    // Cleared before the null check, so that LogPage cannot report the outcome of an earlier page.
    fSet = 0;
    if (!page) return 0;
    // The comparison is finished before either box is written, so setting the trim box cannot
    // influence the bleed result.
    const GOVCropMarkSettings::Mismatch wrong = fSettings.Compare(page, fPaths);
    if (wrong.trim) {
        page->SetBox(GOPage::kTrimBox, wrong.trimBox, false);
        fSet |= 1;
    }
    if (wrong.bleed) {
        page->SetBox(GOPage::kBleedBox, wrong.bleedBox, false);
        fSet |= 2;
    }
    return fSet ? 3 : 0;
}

// With fSet at 0 no branch applies and nothing is logged.
void GOVChangeSetBoxFromMarks::LogPage(GOPage*) {
    if (fSet == 1)
        LogHit();
    else if (fSet == 2)
        LogConfiguration(fBleedConfiguration);
    else if (fSet == 3)
        LogConfiguration(fBothConfiguration);
}

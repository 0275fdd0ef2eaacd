/*
 * Logs pages by comparing their boxes with their crop marks, with the comparison, the storage and
 * the parameter handling all left to fSettings. SetUpMessages prepares a message for each of three
 * outcomes, and LogPage picks one from the two flags that Compare returns. SetUpMessages has to
 * run before LogPage, because it creates the two extra configurations that LogPage records under.
 */
#include "GOVCheckCropMarks.h"

#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVCheckCropMarksTexts[3] = {494573, 494574, 494575};
constexpr int32_t kGOVCheckCropMarksInvalid = 494577;
constexpr int32_t kGOVCheckCropMarksMessages[3] = {4310773, 4310774, 4310775};
constexpr uint32_t kGOVCheckCropMarksCategory = 126976;

}  // namespace

GOVCheckCropMarks::GOVCheckCropMarks() : fSettings("CheckTrimMarks", "CheckBleedMarks") {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVCheckCropMarksCategory);
}

// The two configuration pointers are not copied: they start as null in the copy, which needs its
// own SetUpMessages call.
GOVCheckCropMarks::GOVCheckCropMarks(const GOVCheckCropMarks& other)
    : GOVDefaultCheck(other), fSettings(other.fSettings) {
    UpdateParameters();
}

void GOVCheckCropMarks::Register() { GOVRegistry::RegisterPrototype(new GOVCheckCropMarks()); }

void GOVCheckCropMarks::GetName(GString& out) const { GStringTable::GetString(kGOVCheckCropMarksTexts[0], out); }

void GOVCheckCropMarks::GetDescription(GString& out) const {
    // DescriptionIndex must stay within 0 to 2, the bounds of the text table.
    GStringTable::GetString(kGOVCheckCropMarksTexts[fSettings.DescriptionIndex()], out);
}

bool GOVCheckCropMarks::IsReady(GString& message) {
    if (fSettings.IsValid()) return true;
    GStringTable::GetString(kGOVCheckCropMarksInvalid, message);
    return false;
}

void GOVCheckCropMarks::SaveParameters(GOValueDict& stored) { fSettings.Save(stored, GetValueContainer()); }

void GOVCheckCropMarks::LoadParameters(const GOValueDict& stored) {
    fSettings.Load(stored, GetValueContainer(), GetStoredVersion(stored));
    UpdateParameters();
}

void GOVCheckCropMarks::PublishParameters() { fSettings.Publish(*this, false); }

void GOVCheckCropMarks::UpdateParameters() { fSettings.Publish(*this, true); }

void GOVCheckCropMarks::ApplyParameters() { fSettings.Apply(*this, false); }

void GOVCheckCropMarks::SetUpMessages() {
    SetMessage(kGOVCheckCropMarksMessages[0]);
    fBleedConfiguration = CreateConfiguration(GetLevel(), GetCategory());
    if (fBleedConfiguration) SetConfigurationMessage(fBleedConfiguration, kGOVCheckCropMarksMessages[1]);
    fBothConfiguration = CreateConfiguration(GetLevel(), GetCategory());
    if (fBothConfiguration) SetConfigurationMessage(fBothConfiguration, kGOVCheckCropMarksMessages[2]);
}

void GOVCheckCropMarks::LogPage(GOPage* page) {
    if (!page) return;
    const GOVCropMarkSettings::Mismatch wrong = fSettings.Compare(page, fPaths);
    // Both flags are tested first; otherwise a page with two wrong boxes would be logged as a trim
    // box mismatch alone.
    if (wrong.trim && wrong.bleed)
        LogConfiguration(fBothConfiguration);
    else if (wrong.trim)
        LogHit();
    else if (wrong.bleed)
        LogConfiguration(fBleedConfiguration);
}

/*
 * Edits one profile through key-based settings, kept as text underneath, and brings it to the
 * current revision layout when the tool is built. Saving converts the profile for storage, lets
 * the base class write it, then rebinds the two section tools and upgrades the layout again. Those
 * tools work on the same profile object as the editor, so they must be given the profile anew
 * after each save. Version 1 profiles are converted separately, after asking the user.
 */
#include "GmtProfileEditorTool.h"

#include <cstdio>

#include "GICCProfileReader.h"
#include "GmAcquiredFile.h"
#include "GmProfile.h"
#include "GmProfileData.h"
#include "GmProfileDowngrade.h"
#include "GmProfileRevision.h"
#include "GmtCMMProfileSettings.h"
#include "GmtEmbeddedActionListsTool.h"
#include "GmtProfileICC.h"
#include "GmtSimpleException.h"
#include "GmVersion1Upgrade.h"
#include "GStringTable.h"
#include "GfmtUserQuestions.h"

namespace {

constexpr int32_t kProfileEditorFixesDisabled = 2000;
constexpr int32_t kProfileEditorListsOn = 1034;

}  // namespace

GmtProfileEditorTool::GmtProfileEditorTool(GfmtFileDatabaseTool* tool, const GPathName& path, bool isNew)
    : GfmtEditorTool(tool, path, isNew) {
    MakeSectionTools();
    int32_t major = -1, minor = -1;
    GetProfile()->GetVersion(major, minor);
    // Must come before the revision upgrade, so a profile that is too recent is refused unchanged:
    // major 3 throws, while 1 and 2 go on.
    if (major > 2) throw GmtSimpleException(kGmtTextProfileTooRecent);
    UpgradeProfileRevision(*GetProfile());
}

GmtProfileEditorTool::GmtProfileEditorTool(GfmAcquiredFile* acquired) : GfmtEditorTool(acquired, true) {
    MakeSectionTools();
    UpgradeProfileRevision(*GetProfile());
}

GmtProfileEditorTool::~GmtProfileEditorTool() {
    // A tool that goes leaves no settings behind under its address.
    UnregisterCMMSettings(this);
    fChecks.reset();
    fChanges.reset();
}

void GmtProfileEditorTool::MakeSectionTools() {
    GmtRegisterEditorStrings();
    fChanges.reset(new GmtEmbeddedActionListsTool(0, GetProfile()));
    fChecks.reset(new GmtEmbeddedActionListsTool(1, GetProfile()));
}

// The cast is unchecked, so the base's mutator has to be a GmProfile; a null mutator stays null.
GmProfile* GmtProfileEditorTool::GetProfile() const { return static_cast<GmProfile*>(GetMutator()); }

bool GmtProfileEditorTool::Save() {
    PrepareProfileForSaving(*GetProfile());
    bool saved = false;
    try {
        saved = GfmtEditorTool::Save();
    } catch (...) {
        // The profile in memory goes back to the current layout on every
        // path, so that the editor never goes on in the older one.
        AfterSave();
        throw;
    }
    AfterSave();
    return saved;
}

void GmtProfileEditorTool::AfterSave() {
    // Saving reads the file back into the profile object: the section
    // tools forget what they took from it before.
    GmProfile* profile = GetProfile();
    if (!profile) return;
    fChanges->SetProfile(profile);
    fChecks->SetProfile(profile);
    UpgradeProfileRevision(*profile);
}

bool GmtProfileEditorTool::GetValue(int32_t key, GString& out) const { return GetProfile()->GetSettingText(key, out); }

void GmtProfileEditorTool::SetValue(int32_t key, const GString& text) { GetProfile()->SetSettingText(key, text); }

// Any nonzero number counts as on, so a stored 2 reads as true, though SetBoolean itself writes
// just 1 or 0.
bool GmtProfileEditorTool::GetBoolean(int32_t key) const { return GetInteger(key) != 0; }

void GmtProfileEditorTool::SetBoolean(int32_t key, bool flag) { SetInteger(key, flag ? 1 : 0); }

int32_t GmtProfileEditorTool::GetInteger(int32_t key) const { return GetProfile()->GetSetting(key).ToInt(); }

void GmtProfileEditorTool::SetInteger(int32_t key, int32_t value) { SetValue(key, GString(value)); }

void GmtProfileEditorTool::SetReal(int32_t key, double value) {
    char text[512];
    // Keeps six decimals, so 0.1234567 is stored as 0.123457. Even the largest double needs only
    // about 317 characters here, which fits the buffer.
    std::snprintf(text, sizeof text, "%f", value);
    SetValue(key, GString(text));
}

void GmtProfileEditorTool::SetIccProfile(int32_t key, GICCProfileReader* icc) {
    SetICCProfile(*GetProfile(), key, icc);
}

void GmtProfileEditorTool::SetIccProfileFile(int32_t key, const GPathName& path) {
    StoreProfileICCFile(*GetProfile(), key, path);
}

std::unique_ptr<GICCProfileReader> GmtProfileEditorTool::GetIccProfile(int32_t key) const {
    return LoadProfileICC(*GetProfile(), key);
}

// Changes are validated before checks, and the first failure returns at once, so the message comes
// from that list. Empty lists pass. With fixes disabled and lists on, only the checks are
// validated; with lists off, neither is, and the message stays empty.
bool GmtProfileEditorTool::CheckEmbeddedActionLists(GString& message) {
    message = GString();
    const bool listsOn = GetBoolean(kProfileEditorListsOn);
    if (!GetBoolean(kProfileEditorFixesDisabled) && listsOn && fChanges->GetCount() > 0 && !fChanges->Validate(message))
        return false;
    if (listsOn && fChecks->GetCount() > 0) return fChecks->Validate(message);
    return true;
}

// True means the profile is version 2 already or has just been converted; false means the user
// declined and the profile is unchanged.
bool AskUpgradeProfile(GmProfile& profile) {
    if (GmtProfileEditorTool::IsVersion2Profile(profile)) return true;
    GmtRegisterEditorStrings();
    if (!GfmtUserMessage().AskYesNo(GStringTable::GetString(kGmtTextUpgradeProfileTitle),
                                    GStringTable::GetString(kGmtTextUpgradeProfile)))
        return false;
    UpgradeVersion1Profile(profile);
    return true;
}

bool GmtProfileEditorTool::IsVersion2Profile(const GmProfile& profile) {
    int32_t major = -1, minor = -1;
    profile.GetVersion(major, minor);
    return major == 2;
}

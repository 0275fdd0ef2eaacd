#include "Document.h"

#include "ChangesNotifier.h"

namespace KvelDoc {

namespace {

Security::Permissions& DefaultPermissions() {
    static Security::Permissions permissions(0x3f5eu);
    return permissions;
}

}  // namespace

Security::Permissions Security::GetDefaultPermissions() { return DefaultPermissions(); }
void Security::SetDefaultPermissions(Permissions permissions) { DefaultPermissions() = permissions; }

KvelSys::Core::uni16string Security::GetPassword(int32_t index) const {
    if (index == kOwnerPassword) return fOwnerPassword;
    if (index == kUserPassword) return fUserPassword;
    return KvelSys::Core::uni16string();
}

void Security::SetPassword(int32_t index, const KvelSys::Core::uni16string& password) {
    if (index == kOwnerPassword) fOwnerPassword = password;
    if (index == kUserPassword) fUserPassword = password;
}

Document::Document()
    : fErrorAggregator(new ErrorAggregator),
      fStatusReporting(new KvelSys::StatusReporting),
      fActionList(new ActionList(this)) {}

Document::~Document() {
    ChangesNotifier::Instance().ForgetDocument(this);
    fActionList.reset();
}

bool Document::HasPermission(Security::Permissions required) const {
    return fSecurity.fPermissions.Contains(required) || HasOwnerPassword();
}

bool Document::IsModified() const {
    if (!fSecurity.fPermissions.Contains(Security::kTrackChanges)) return false;
    if (fActionList->Current(true) == fActionList->Begin(true)) return fSavedUndoPosition != 0;
    return fActionList->GetCurrentStepSerial() != fSavedUndoPosition;
}

}  // namespace KvelDoc

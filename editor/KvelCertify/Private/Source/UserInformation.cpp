/*
 * Makes the user, machine and application records on demand. The first call to a Get builds a
 * function-local static and notes its address in a file-level pointer; later calls return the same
 * object. The contents are taken at that moment, so the user's preferences have to be registered
 * before UserInformation::Get is first called.
 */
#include "UserInformation.h"

#include "ApplicationFolders.h"
#include "GUTF8Encoding.h"
#include "GcwMachineInfo.h"
#include "Preferences.h"
#include "Uni16Conversions.h"

namespace KvelCertify {

namespace {

// Null until the matching Get has run, which lets the Has functions tell whether a record exists
// without making it.
const UserInformation* gUserInformation = nullptr;
const MachineInformation* gMachineInformation = nullptr;
const ApplicationInformation* gApplicationInformation = nullptr;

KvelSys::Core::uni16string UiText(const GString& text) {
    KvelSys::Core::uni16string out;
    KvelSys::Core::Utf8ToUni16String(text.ToStdString(GUTF8Encoding::Instance()), out);
    return out;
}

}  // namespace

// Position links key and field: kKeys[3] is "PostalCode", so GetField(3) returns the postal code.
// Reordering the keys changes what the field numbers mean.
const char* const UserInformation::kKeys[kFieldCount] = {"Name",    "Company", "Street", "PostalCode", "City",
                                                         "State",   "Country", "Phone",  "Email",      "Message"};
const char UserInformation::kGroupName[] = "UserInformation";

UserInformation::UserInformation() {
    KvelSys::PreferencesGroupRef root = KvelSys::GetUserPreferences();
    KvelSys::PreferencesGroupRef group = root ? root->GetGroup(kGroupName) : KvelSys::PreferencesGroupRef();
    if (!group) return;
    for (int32_t i = 0; i < kFieldCount; ++i) fFields[i] = group->GetUnicodeText(kKeys[i]);
}

const UserInformation& UserInformation::Get() {
    static const UserInformation information;
    gUserInformation = &information;
    return information;
}

const KvelSys::Core::uni16string& UserInformation::GetField(int32_t field) const {
    // Static because the function returns a reference: a number such as 10 still needs a string
    // that outlives the call.
    static const KvelSys::Core::uni16string none;
    return field >= 0 && field < kFieldCount ? fFields[field] : none;
}

MachineInformation::MachineInformation() {
    const GcwMachineInfo& machine = GcwMachineInfo::Get();
    fUserName = UiText(machine.userName);
    fComputerName = UiText(machine.hostName);
    fAddress = UiText(machine.address);
}

const MachineInformation& MachineInformation::Get() {
    static const MachineInformation information;
    gMachineInformation = &information;
    return information;
}

ApplicationInformation::ApplicationInformation()
    : fName(KvelSys::GetApplicationName()),
      fVersion(KvelSys::GetVersionString()),
      fBuildCode(KvelSys::GetBuildCode()) {}

const ApplicationInformation& ApplicationInformation::Get() {
    static const ApplicationInformation information;
    gApplicationInformation = &information;
    return information;
}

bool HasUserInformation() { return gUserInformation != nullptr; }
bool HasMachineInformation() { return gMachineInformation != nullptr; }
bool HasApplicationInformation() { return gApplicationInformation != nullptr; }

}  // namespace KvelCertify

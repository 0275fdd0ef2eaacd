/*
 * Makes a hit and a failed flag out of each object that its selection lets through. The judgement
 * on the colorants lies wholly in the GOVSelectDeviceNColorants that the constructor installs; the
 * log methods test only for null. There are no settings, so nothing is saved or loaded.
 */
#include "GOVCheckDeviceNColorants.h"

#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOVSelectDeviceNColorants.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVDeviceNColorantsCheckName = 494220;
constexpr int32_t kGOVDeviceNColorantsMessage = 4310120;

}  // namespace

GOVCheckDeviceNColorants::GOVCheckDeviceNColorants() {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetSelection(new GOVSelectDeviceNColorants());
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
}

// The class has no fields, so copying the two bases is enough. A field added later must be added
// to this list too, or copies would lose its value.
GOVCheckDeviceNColorants::GOVCheckDeviceNColorants(const GOVCheckDeviceNColorants& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other) {}

void GOVCheckDeviceNColorants::Register() { GOVRegistry::RegisterPrototype(new GOVCheckDeviceNColorants()); }

GOVisitorBase* GOVCheckDeviceNColorants::Clone() const { return new GOVCheckDeviceNColorants(*this); }

void GOVCheckDeviceNColorants::GetName(GString& out) const {
    GStringTable::GetString(kGOVDeviceNColorantsCheckName, out);
}

void GOVCheckDeviceNColorants::SetUpMessages() { SetMessage(kGOVDeviceNColorantsMessage); }

void GOVCheckDeviceNColorants::Hit() {
    LogHit();
    SetFailed();
}

void GOVCheckDeviceNColorants::LogPath(GOPath* object) {
    if (object) Hit();
}

void GOVCheckDeviceNColorants::LogText(GOText* object) {
    if (object) Hit();
}

void GOVCheckDeviceNColorants::LogImageInterface(GOImageInterface* object) {
    if (object) Hit();
}

void GOVCheckDeviceNColorants::LogShading(GOShading* object) {
    if (object) Hit();
}

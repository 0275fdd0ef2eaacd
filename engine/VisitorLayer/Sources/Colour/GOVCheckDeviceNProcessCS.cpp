/*
 * Sorts DeviceN spaces by how their process colour space fits the output intent, and logs each
 * finding under one of three configurations. LogDocument has to supply the intent's kind before
 * CheckColorSpace uses it. PrepareRun drops the configurations of the last run and SetUpMessages
 * makes new ones, so they must run in that order and before any space is checked.
 */
#include "GOVCheckDeviceNProcessCS.h"

#include "GADict.h"
#include "GName.h"
#include "GODeviceNSpace.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDeviceNSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectDeviceNProcessCS.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {

constexpr int32_t kGOVDeviceNProcessCheckName = 494230;
constexpr int32_t kGOVDeviceNProcessMismatch = 4310125;
constexpr int32_t kGOVDeviceNProcessInvalid = 4310126;
constexpr int32_t kGOVDeviceNProcessMissing = 4310127;

// Whether some colorant of the space is not a key of its "Colorants".
bool GOVDeviceNProcessHasUndefined(GOColorSpaceResource* space) {
    GODeviceNSpace* deviceN = GOVDeviceNSupport::DeviceNBehind(space, true);
    if (!deviceN) return false;
    // Process colorants are not exempt: with Cyan and Orange used and only Orange defined, Cyan
    // makes the result true. A space without colorants gives false.
    GTable<GBuffer> used, defined;
    deviceN->GetColorantNames(used);
    GOVDeviceNSupport::DefinedColorants(deviceN, defined);
    for (int32_t i = 0; i < used.Count(); ++i)
        if (defined.IndexOf(used[i]) < 0) return true;
    return false;
}

}  // namespace

// Starts with kKindOther because kKindNone would make CheckColorSpace skip everything until a
// document sets the kind.
GOVCheckDeviceNProcessCS::GOVCheckDeviceNProcessCS()
    : GOVDeviceNSpaceCheck(kIdentity), fKind(GOVDeviceNSupport::kKindOther) {}

// The configuration pointers are left out on purpose of the list and start null, so a copy never
// logs into those of its source.
GOVCheckDeviceNProcessCS::GOVCheckDeviceNProcessCS(const GOVCheckDeviceNProcessCS& other)
    : GOVDeviceNSpaceCheck(other), fKind(other.fKind) {}

void GOVCheckDeviceNProcessCS::Register() { GOVRegistry::RegisterPrototype(new GOVCheckDeviceNProcessCS()); }

GOVisitorBase* GOVCheckDeviceNProcessCS::Clone() const { return new GOVCheckDeviceNProcessCS(*this); }

void GOVCheckDeviceNProcessCS::GetName(GString& out) const {
    GStringTable::GetString(kGOVDeviceNProcessCheckName, out);
}

void GOVCheckDeviceNProcessCS::PrepareRun() {
    GOVDefaultCheck::PrepareRun();
    // Configurations belong to the database of the run that made them.
    fMismatch = fInvalid = fNoProcess = nullptr;
}

void GOVCheckDeviceNProcessCS::SetUpMessages() {
    fMismatch = CreateConfiguration(GetLevel());
    fInvalid = CreateConfiguration(GetLevel());
    fNoProcess = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fMismatch, kGOVDeviceNProcessMismatch);
    SetConfigurationMessage(fInvalid, kGOVDeviceNProcessInvalid);
    SetConfigurationMessage(fNoProcess, kGOVDeviceNProcessMissing);
}

// A null document counts as one without an output intent, which switches CheckColorSpace off.
void GOVCheckDeviceNProcessCS::LogDocument(GODocument* object) {
    fKind = object ? GOPDFXSupport::GetOutputIntentKind(*object, 0) : GOVDeviceNSupport::kKindNone;
}

void GOVCheckDeviceNProcessCS::CheckColorSpace(GOColorSpaceResource* space) {
    if (fKind == GOVDeviceNSupport::kKindNone) return;
    GrRecordConfiguration* configuration = nullptr;
    switch (GOVSelectDeviceNProcessCS::Judge(space, fKind)) {
        case GOVSelectDeviceNProcessCS::kMismatch:
            configuration = fMismatch;
            break;
        case GOVSelectDeviceNProcessCS::kInvalid:
            configuration = fInvalid;
            break;
        case GOVSelectDeviceNProcessCS::kNoProcess:
            // A missing process dictionary alone is not reported; some colorant must also be
            // undefined.
            if (GOVDeviceNProcessHasUndefined(space)) configuration = fNoProcess;
            break;
        default:
            break;
    }
    // Covers spaces without a finding, and also a finding whose configuration has not been made
    // yet: neither logs nor fails.
    if (!configuration) return;
    LogConfiguration(configuration);
    SetFailed();
}

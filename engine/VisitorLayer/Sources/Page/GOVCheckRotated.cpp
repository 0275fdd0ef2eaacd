/*
 * Keeps the angle and the flag in the selection object and nowhere else. The getters read them
 * from there, and a change means installing a new GOVSelectRotated through Install. Saving,
 * publishing and describing all go through those getters, so a selection of that type must be in
 * place before any of them runs.
 */
#include "GOVCheckRotated.h"

#include "GBuffer.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVCheckRotatedName = 410532;
constexpr int32_t kGOVCheckRotatedMessage = 4301024;
constexpr int32_t kGOVCheckRotatedReport = 301118;

}  // namespace

GOVCheckRotated::GOVCheckRotated(int32_t angle, int32_t allowRotation)
    : GOVObjectSelectionCheck(kIdentity, kGOVCheckRotatedName, kGOVCheckRotatedMessage, kGOVCheckRotatedReport,
                              new GOVSelectRotated(angle, allowRotation != 0)) {
    PublishParameters();
}

GOVCheckRotated::GOVCheckRotated(const GOVCheckRotated& other) : GOVObjectSelectionCheck(other) { PublishParameters(); }

void GOVCheckRotated::Register() { GOVRegistry::RegisterPrototype(new GOVCheckRotated(0, 0)); }

void GOVCheckRotated::Install(int32_t angle, bool allowRotation) {
    SetSelection(new GOVSelectRotated(angle, allowRotation));
}

void GOVCheckRotated::SaveParameters(GOValueDict& stored) {
    // Both values must be at their defaults for the short form: angle 0 with the flag on still
    // writes version 2 with both keys.
    if (GetAngle() == 0 && GetAllowRotation() == 0) {
        GOVDocumentSupport::StoreVersion(stored, 1);
        return;
    }
    stored.PutLong(0, GetAngle());
    stored.PutBool(1, GetAllowRotation() != 0);
    GOVDocumentSupport::StoreVersion(stored, 2);
}

void GOVCheckRotated::LoadParameters(const GOValueDict& stored) {
    int32_t angle = 0;
    bool allow = false;
    // Any version other than 2 leaves 0 and false, so loading version 1 resets the check instead
    // of keeping its current values.
    if (GetStoredVersion(stored) == 2) {
        GOVDocumentSupport::TakeLong(stored, 0, angle);
        GOVDocumentSupport::TakeBool(stored, 1, allow);
    }
    // Install comes first because UpdateParameters reads the values back from the new selection.
    Install(angle, allow);
    UpdateParameters();
}

void GOVCheckRotated::PublishParameters() {
    SetParameter(GBuffer("Angle"), GValue(GetAngle()));
    SetParameter(GBuffer("AllowRotation"), GValue(GetAllowRotation() != 0));
}

void GOVCheckRotated::UpdateParameters() {
    ReplaceParameter(GBuffer("Angle"), GValue(GetAngle()));
    ReplaceParameter(GBuffer("AllowRotation"), GValue(GetAllowRotation() != 0));
}

void GOVCheckRotated::ApplyParameters() {
    // The current values are the starting point, taken before Install replaces the selection that
    // the getters read.
    int32_t angle = GetAngle();
    bool allow = GetAllowRotation() != 0;
    GOVDocumentSupport::ReadParameter(*this, "Angle", angle);
    GOVDocumentSupport::ReadParameter(*this, "AllowRotation", allow);
    Install(angle, allow);
}

std::string GOVCheckRotated::DescribeArguments() const {
    return "(" + std::to_string(GetAngle()) + ", " + std::to_string(GetAllowRotation()) + ")";
}

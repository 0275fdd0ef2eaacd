/*
 * Selects a document when one access permission differs from the required state, so a match means
 * the requirement is broken. Decide takes the document's permission code, lets Grants translate
 * the flag into a bit test, and compares the outcome with fState. The other methods carry the flag
 * and the state between members, named parameters and stored keys 1 and 2.
 */
#include "GOVSelectByDocPermissions.h"

#include "GADoc.h"
#include "GODocument.h"
#include "GOVDocumentSupport.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVSelPermissionsName = 492970;
constexpr uint32_t kGOVSelPermissionsCategory = 0x80000u;
}  // namespace

GOVSelectByDocPermissions::GOVSelectByDocPermissions(int32_t permission, bool state)
    : fPermission(permission), fState(state) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelPermissionsCategory);
}

GOVisitorBase* GOVSelectByDocPermissions::Clone() const {
    GOVSelectByDocPermissions* clone = new GOVSelectByDocPermissions(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectByDocPermissions::GetName(GString& out) const { GStringTable::GetString(kGOVSelPermissionsName, out); }

void GOVSelectByDocPermissions::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fPermission);
    stored.PutBool(2, fState);
}

void GOVSelectByDocPermissions::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 1, fPermission);
    GOVDocumentSupport::LoadBool(stored, 2, fState);
    UpdateParameters();
}

void GOVSelectByDocPermissions::PublishParameters() {
    SetParameter(GBuffer("PermissionFlag"), GValue(fPermission));
    SetParameter(GBuffer("State"), GValue(fState));
}

void GOVSelectByDocPermissions::UpdateParameters() {
    ReplaceParameter(GBuffer("PermissionFlag"), GValue(fPermission));
    ReplaceParameter(GBuffer("State"), GValue(fState));
}

void GOVSelectByDocPermissions::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "PermissionFlag", fPermission);
    GOVDocumentSupport::ReadParameter(*this, "State", fState);
}

bool GOVSelectByDocPermissions::Grants(int32_t bits, int32_t permission) {
    switch (permission) {
        // Either of the two low bits will do here, while flags 2 and 3 each want their own. Code 1
        // thus grants flags 1 and 3 but not 2.
        case 1: return (bits & 3) != 0;
        case 2: return (bits & 2) != 0;
        case 3: return (bits & 1) != 0;
        case 4: return (bits & 4) != 0;
        case 5: return (bits & 128) != 0;
        case 6: return (bits & 8) != 0;
        case 7: return (bits & 16) != 0;
        case 8: return (bits & 64) != 0;
        case 9: return (bits & 32) != 0;
        default: return false;
    }
}

bool GOVSelectByDocPermissions::Decide(GODocument& document) {
    // With code 4 and flag 4 the permission is granted, so state true gives no match and state
    // false gives one. A flag outside 1 to 9 counts as not granted and therefore matches whenever
    // the state is true.
    return Grants(document.GetGADoc().GetPermissionCode(), fPermission) != fState;
}

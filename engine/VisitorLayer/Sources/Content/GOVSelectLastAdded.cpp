/*
 * Selects objects whose flags hold the last-added bit, and offers one prototype of this selection
 * through a registration block.
 */
#include "GOVSelectLastAdded.h"

#include "GOObject.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVSelectLastAddedName = 410580;

void GOVSelectLastAddedRegister() { GOVRegistry::RegisterPrototype(new GOVSelectLastAdded()); }
}  // namespace

GOVSelectLastAdded::GOVSelectLastAdded() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0);
    SetGroupingClass(kGroupAnywhere);
}

void GOVSelectLastAdded::GetName(GString& out) const { GStringTable::GetString(kGOVSelectLastAddedName, out); }

// Other bits do not matter: flags 0x3 match, flags 0x1 do not, and null is not selected.
bool GOVSelectLastAdded::SelectObject(GOObject* object) { return object && (object->GetFlags() & kLastAdded) != 0; }

GOVRegistrationBlock* GOVSelectLastAdded::MakeRegistration() {
    return new GOVRegistrationBlock(GOVSelectLastAddedRegister, nullptr);
}

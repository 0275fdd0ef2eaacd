/*
 * Groups the registration of three visitors for invisible objects (select, remove, check) with the
 * outside-mask and overlap selections. MakeRegistration only wraps the function in a new block; a
 * visitor added to this group needs its Register call in that function.
 */
#include "GOVGraphicsSelections.h"

#include "GOVCheckInvisible.h"
#include "GOVRegistrationBlock.h"
#include "GOVRemoveInvisible.h"
#include "GOVSelectInvisible.h"
#include "GOVSelectOutsideMask.h"
#include "GOVSelectOverlapping.h"

namespace {
void GOVGraphicsSelectionsRegister() {
    GOVSelectInvisible::Register();
    GOVRemoveInvisible::Register();
    GOVCheckInvisible::Register();
    GOVSelectOutsideMask::Register();
    GOVSelectOverlapping::Register();
}
}  // namespace

namespace GOVGraphicsSelections {
GOVRegistrationBlock* MakeRegistration() { return new GOVRegistrationBlock(GOVGraphicsSelectionsRegister, nullptr); }
}  // namespace GOVGraphicsSelections

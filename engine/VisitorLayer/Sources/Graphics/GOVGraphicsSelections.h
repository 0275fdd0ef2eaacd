#pragma once
// The registration of the invisible-object check and of the selections by
// visibility, clip and overlap.
class GOVRegistrationBlock;

namespace GOVGraphicsSelections {
GOVRegistrationBlock* MakeRegistration();
}  // namespace GOVGraphicsSelections

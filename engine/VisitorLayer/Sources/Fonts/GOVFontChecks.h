#pragma once
// The registration of the font selections and checks.
class GOVRegistrationBlock;

namespace GOVFontChecks {
GOVRegistrationBlock* MakeRegistration();
}  // namespace GOVFontChecks

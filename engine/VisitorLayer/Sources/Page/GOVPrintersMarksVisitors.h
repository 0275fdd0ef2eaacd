#pragma once
// The registration of the visitors that find printers' marks and colour
// bars on a page: their selections, the check and the fix.

class GOVRegistrationBlock;

namespace GOVPrintersMarksVisitors {

// Files one prototype per identity.
void Register();
GOVRegistrationBlock* MakeRegistration();

}  // namespace GOVPrintersMarksVisitors

#pragma once
// The registration of the page-box selections, the page box check and the
// page transformations.

class GOVRegistrationBlock;

namespace GOVPageBoxVisitors {

// Files one prototype per identity.
void Register();
GOVRegistrationBlock* MakeRegistration();

}  // namespace GOVPageBoxVisitors

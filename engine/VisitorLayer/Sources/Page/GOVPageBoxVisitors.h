#pragma once
// The registration of the page-box selections, the page box checks, the
// page box layout change and the page transformations.

class GOVRegistrationBlock;

namespace GOVPageBoxVisitors {

// Files one prototype per identity.
void Register();
GOVRegistrationBlock* MakeRegistration();

}  // namespace GOVPageBoxVisitors

#pragma once
// The registration of the page-edge selection, check and fix.

class GOVRegistrationBlock;

namespace GOVPageEdgeVisitors {

// Files one prototype per identity.
void Register();
GOVRegistrationBlock* MakeRegistration();

}  // namespace GOVPageEdgeVisitors

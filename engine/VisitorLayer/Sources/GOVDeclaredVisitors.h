#pragma once
// The prototypes of the declared actions (see GOVDeclaredVisitor), one per
// identity, with neutral arguments.
#include <vector>

class GOVisitorBase;

namespace GOVDeclaredVisitors {

// New prototypes, owned by the caller.
std::vector<GOVisitorBase*> MakePrototypes();

}  // namespace GOVDeclaredVisitors

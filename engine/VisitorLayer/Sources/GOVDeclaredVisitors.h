#pragma once
// The prototypes of the declared actions (see GOVDeclaredVisitor), one per
// identity, with neutral arguments.
#include <vector>

class GOVisitorBase;

namespace GOVDeclaredVisitors {

// New prototypes, owned by the caller.
std::vector<GOVisitorBase*> MakePrototypes();
// Those of the graphics, font and image actions.
std::vector<GOVisitorBase*> MakeGraphicsPrototypes();

}  // namespace GOVDeclaredVisitors

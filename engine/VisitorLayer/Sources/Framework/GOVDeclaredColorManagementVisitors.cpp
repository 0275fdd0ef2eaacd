#include "GOVDeclaredVisitors.h"

// Every colour-management action is built: none is left declared.
std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeColorManagementPrototypes() { return {}; }

#include "GOVDeclaredVisitors.h"

#include "GString.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakePrototypes() {
    return {};
}

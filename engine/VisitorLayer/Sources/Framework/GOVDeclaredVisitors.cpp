#include "GOVDeclaredVisitors.h"

#include "GOVAddPages.h"
#include "GString.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakePrototypes() {
    return {
        new GOVAddPages(1, 1),
    };
}

#include "GOVDeclaredVisitors.h"

#include "GOVRemoveEmptyPages.h"
#include "GOVAddPages.h"
#include "GString.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakePrototypes() {
    return {
        new GOVRemoveEmptyPages(0, 1),
        new GOVAddPages(1, 1),
    };
}

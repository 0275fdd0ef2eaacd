#include "GOVDeclaredVisitors.h"

#include "GOVChangeICCTagColor.h"
#include "GOVChangeRemoveICCTagColor.h"
#include "GPathName.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeColorManagementPrototypes() {
    return {
        new GOVChangeICCTagColor(0, 1),
        new GOVChangeRemoveICCTagColor(1),
    };
}

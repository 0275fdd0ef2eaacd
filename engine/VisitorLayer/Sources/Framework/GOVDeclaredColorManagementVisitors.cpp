#include "GOVDeclaredVisitors.h"

#include "GOVChangeICCTagColor.h"
#include "GOVChangeRemoveICCTagColor.h"
#include "GOVCheckDefaultColors.h"
#include "GOVSelectDefaultColors.h"
#include "GPathName.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeColorManagementPrototypes() {
    return {
        new GOVSelectDefaultColors(0),
        new GOVCheckDefaultColors(0),
        new GOVChangeICCTagColor(0, 1),
        new GOVChangeRemoveICCTagColor(1),
    };
}

#include "GOVDeclaredVisitors.h"

#include "GOVChangeICCTagColor.h"
#include "GOVChangeRemoveICCTagColor.h"
#include "GOVCheckDefaultColors.h"
#include "GOVCheckICCTag.h"
#include "GOVCheckICMPresent.h"
#include "GOVSelectDefaultColors.h"
#include "GPathName.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeColorManagementPrototypes() {
    return {
        new GOVSelectDefaultColors(0),
        new GOVCheckDefaultColors(0),
        new GOVCheckICMPresent(),
        new GOVCheckICCTag(0, GPathName()),
        new GOVChangeICCTagColor(0, 1),
        new GOVChangeRemoveICCTagColor(1),
    };
}

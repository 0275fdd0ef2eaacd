#include "GOVDeclaredVisitors.h"

#include "GOVCheckDefaultColors.h"
#include "GOVSelectDefaultColors.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeColorManagementPrototypes() {
    return {
        new GOVSelectDefaultColors(0),
        new GOVCheckDefaultColors(0),
    };
}

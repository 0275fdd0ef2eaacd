#include "GOVDeclaredVisitors.h"

#include "GOVCheckDefaultColors.h"
#include "GOVMoveObjectsInOutBox.h"
#include "GOVSelectAnnotation.h"
#include "GOVSelectDefaultColors.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakePageAndColorPrototypes() {
    return {
        new GOVSelectAnnotation(-1),
        new GOVMoveObjectsInOutBox(4, 1, 1),
        new GOVMoveObjectsInOutBox(4, 0, 1),
        new GOVSelectDefaultColors(0),
        new GOVCheckDefaultColors(0),
    };
}

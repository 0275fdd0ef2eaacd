#include "GOVDeclaredVisitors.h"

#include "GOVMoveObjectsInOutBox.h"
#include "GOVSelectAnnotation.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakePageAndColorPrototypes() {
    return {
        new GOVSelectAnnotation(-1),
        new GOVMoveObjectsInOutBox(4, 1, 1),
        new GOVMoveObjectsInOutBox(4, 0, 1),
    };
}

#include "GOVAnnotationChecks.h"
#include "GOVActionChecks.h"
#include "GOVDocumentCleanUp.h"
#include "GOVDeclaredVisitors.h"
#include "GOVMoveObjectsInOutBox.h"
#include "GOVAnnotationSelections.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeLineArtAndContentPrototypes() {
    std::vector<GOVisitorBase*> made = {
        new GOVMoveObjectsInOutBox(1, 1, 1),
        new GOVMoveObjectsInOutBox(1, 0, 1),
    };
    return made;
}


#include "GOVAnnotationChecks.h"
#include "GOVActionChecks.h"
#include "GOVDocumentCleanUp.h"
#include "GOVDeclaredVisitors.h"
#include "GOVAnnotationSelections.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeLineArtAndContentPrototypes() {
    std::vector<GOVisitorBase*> made = {
    };
    return made;
}


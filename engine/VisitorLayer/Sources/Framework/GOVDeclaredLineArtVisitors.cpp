#include "GOVAnnotationChecks.h"
#include "GOVActionChecks.h"
#include "GOVDocumentCleanUp.h"
#include "GOVDeclaredVisitors.h"
#include "GOVRemoveComprObjStreams.h"
#include "GOVRemoveMarkedContent.h"
#include "GOVAnnotationSelections.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeLineArtAndContentPrototypes() {
    std::vector<GOVisitorBase*> made = {
        new GOVRemoveMarkedContent(),
        new GOVRemoveComprObjStreams(),
    };
    return made;
}


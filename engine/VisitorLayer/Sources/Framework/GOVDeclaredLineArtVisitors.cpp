#include "GOVAnnotationChecks.h"
#include "GOVActionChecks.h"
#include "GOVDocumentCleanUp.h"
#include "GOVCheckExternalLink.h"
#include "GOVCheckOPIType.h"
#include "GOVDeclaredVisitors.h"
#include "GOVMoveObjectsInOutBox.h"
#include "GOVRemoveComprObjStreams.h"
#include "GOVRemoveMarkedContent.h"
#include "GOVAnnotationSelections.h"
#include "GOVSelectExtLinkAnnot.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeLineArtAndContentPrototypes() {
    std::vector<GOVisitorBase*> made = {
        new GOVCheckOPIType(0),
        new GOVMoveObjectsInOutBox(1, 1, 1),
        new GOVMoveObjectsInOutBox(1, 0, 1),
        new GOVSelectExtLinkAnnot(7),
        new GOVCheckExternalLink(7),
        new GOVRemoveMarkedContent(),
        new GOVRemoveComprObjStreams(),
    };
    return made;
}


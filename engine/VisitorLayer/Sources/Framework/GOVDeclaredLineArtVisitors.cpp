#include "GOVAnnotationChecks.h"
#include "GOVChangePageBlendCS.h"
#include "GOVActionChecks.h"
#include "GOVDocumentCleanUp.h"
#include "GOVCheckExternalLink.h"
#include "GOVCheckOPIType.h"
#include "GOVCheckPageHasBlendCS.h"
#include "GOVDeclaredVisitors.h"
#include "GOVMoveObjectsInOutBox.h"
#include "GOVRemoveComprObjStreams.h"
#include "GOVRemoveMarkedContent.h"
#include "GOVAnnotationSelections.h"
#include "GOVSelectExtLinkAnnot.h"

std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeLineArtAndContentPrototypes() {
    std::vector<GOVisitorBase*> made = {
        new GOVChangePageBlendCS(3),
        new GOVCheckPageHasBlendCS(),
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


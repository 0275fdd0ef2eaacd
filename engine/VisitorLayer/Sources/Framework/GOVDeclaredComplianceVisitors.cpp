#include "GOVDeclaredVisitors.h"

#include "GOVAnnotationChecks.h"
#include "GOVCheckBlendModes.h"
#include "GOVCheckDeviceNAttr.h"
#include "GOVCheckDeviceNColorants.h"
#include "GOVCheckDeviceNProcessCS.h"
#include "GOVCheckExternalStreams.h"
#include "GOVCheckFileSpecKeys.h"
#include "GOVCheckFileSpecs.h"
#include "GOVCheckICCProfileVersion.h"
#include "GOVCheckNChannel.h"
#include "GOVCheckPrintingOrder.h"
#include "GOVRemovePSX.h"
#include "GOVSelectAnnotAppearanceContentsFromAnnot.h"
#include "GString.h"


std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeCompliancePrototypes() {
    return {
        new GOVSelectAnnotAppearanceContentsFromAnnot(1),
        new GOVRemovePSX(),
        new GOVCheckExternalStreams(),
        new GOVCheckFileSpecs(0, 0),
        new GOVCheckFileSpecKeys(),
        new GOVCheckDeviceNColorants(),
        new GOVCheckDeviceNProcessCS(),
        new GOVCheckPrintingOrder(),
        new GOVCheckDeviceNAttr(2, 32),
        new GOVCheckNChannel(),
        new GOVCheckICCProfileVersion(4, -1, -1),
    };
}

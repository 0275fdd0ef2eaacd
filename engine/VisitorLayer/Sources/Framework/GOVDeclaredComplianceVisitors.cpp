#include "GOVDeclaredVisitors.h"

#include "GOVAnnotationChecks.h"
#include "GOVCheckBlendModes.h"
#include "GOVCheckExternalStreams.h"
#include "GOVCheckFileSpecKeys.h"
#include "GOVCheckFileSpecs.h"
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
    };
}

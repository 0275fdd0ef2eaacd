#include "GOVDeclaredVisitors.h"

#include "GOVAnnotationChecks.h"
#include "GOVCheckBlendModes.h"
#include "GOVCheckExternalStreams.h"
#include "GOVCheckFileSpecKeys.h"
#include "GOVCheckFileSpecs.h"
#include "GOVCheckXFAForm.h"
#include "GOVCheckXMPFileIdentifiers.h"
#include "GOVRemovePSX.h"
#include "GOVSelectAnnotAppearanceContentsFromAnnot.h"
#include "GOVSelectXMPFileIdentifiers.h"
#include "GString.h"


std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeCompliancePrototypes() {
    return {
        new GOVSelectAnnotAppearanceContentsFromAnnot(1),
        new GOVRemovePSX(),
        new GOVSelectXMPFileIdentifiers(),
        new GOVCheckXMPFileIdentifiers(),
        new GOVCheckExternalStreams(),
        new GOVCheckFileSpecs(0, 0),
        new GOVCheckFileSpecKeys(),
        new GOVCheckXFAForm(0),
    };
}

#include "GOVDeclaredVisitors.h"

#include "GOVAnnotationChecks.h"
#include "GOVCheckBlendModes.h"
#include "GOVCheckExternalStreams.h"
#include "GOVCheckFileSpecKeys.h"
#include "GOVCheckFileSpecs.h"
#include "GOVCheckNameEncoding.h"
#include "GOVCheckNameTree.h"
#include "GOVCheckPS.h"
#include "GOVCheckReferenceXObjects.h"
#include "GOVCheckSeparatedPage.h"
#include "GOVCheckSubPageNavigation.h"
#include "GOVCheckXFAForm.h"
#include "GOVCheckXMPFileIdentifiers.h"
#include "GOVRemovePSX.h"
#include "GOVSelectAnnotAppearanceContentsFromAnnot.h"
#include "GOVSelectXMPFileIdentifiers.h"
#include "GString.h"


std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeCompliancePrototypes() {
    return {
        new GOVSelectAnnotAppearanceContentsFromAnnot(1),
        new GOVCheckPS(),
        new GOVCheckSeparatedPage(),
        new GOVCheckNameEncoding(0),
        new GOVRemovePSX(),
        new GOVSelectXMPFileIdentifiers(),
        new GOVCheckXMPFileIdentifiers(),
        new GOVCheckExternalStreams(),
        new GOVCheckReferenceXObjects(),
        new GOVCheckFileSpecs(0, 0),
        new GOVCheckNameTree(GString("EmbeddedFiles")),
        new GOVCheckFileSpecKeys(),
        new GOVCheckXFAForm(0),
        new GOVCheckSubPageNavigation(),
    };
}

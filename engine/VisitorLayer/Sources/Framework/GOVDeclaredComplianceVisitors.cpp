#include "GOVDeclaredVisitors.h"

#include "GOVAnnotationChecks.h"
#include "GOVCheckBlendModes.h"
#include "GOVCheckDeviceNAttr.h"
#include "GOVCheckDeviceNColorants.h"
#include "GOVCheckDeviceNProcessCS.h"
#include "GOVCheckExternalStreams.h"
#include "GOVCheckFileSpecKeys.h"
#include "GOVCheckFileSpecs.h"
#include "GOVCheckHeaderGarbage.h"
#include "GOVCheckHighASCIIBytesInHeader.h"
#include "GOVCheckICCDiffOutputIntent.h"
#include "GOVCheckICCProfileVersion.h"
#include "GOVCheckNChannel.h"
#include "GOVCheckNameEncoding.h"
#include "GOVCheckNameTree.h"
#include "GOVCheckPDFAFileStructure.h"
#include "GOVCheckPDFAVersionKey.h"
#include "GOVCheckPDFAXMPSchemas.h"
#include "GOVCheckPDFX4TrueTypeFont.h"
#include "GOVCheckPDFX4XMPPrefixes.h"
#include "GOVCheckPS.h"
#include "GOVCheckPrintingOrder.h"
#include "GOVCheckReferenceXObjects.h"
#include "GOVCheckSeparatedPage.h"
#include "GOVCheckSolidities.h"
#include "GOVCheckSpotEquivalence.h"
#include "GOVCheckSubPageNavigation.h"
#include "GOVCheckTrailingGarbage.h"
#include "GOVCheckXFAForm.h"
#include "GOVCheckXMPFileIdentifiers.h"
#include "GOVRemovePSX.h"
#include "GOVSelectAnnotAppearanceContentsFromAnnot.h"
#include "GOVSelectByOutputIntentCS.h"
#include "GOVSelectPDFX4XMPPrefixes.h"
#include "GOVSelectXMPFileIdentifiers.h"
#include "GString.h"


std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeCompliancePrototypes() {
    return {
        new GOVSelectAnnotAppearanceContentsFromAnnot(1),
        new GOVCheckPS(),
        new GOVCheckPDFAVersionKey(1),
        new GOVCheckSeparatedPage(),
        new GOVCheckNameEncoding(0),
        new GOVCheckHighASCIIBytesInHeader(),
        new GOVRemovePSX(),
        new GOVCheckHeaderGarbage(),
        new GOVCheckTrailingGarbage(),
        new GOVCheckPDFAFileStructure(1),
        new GOVSelectPDFX4XMPPrefixes(),
        new GOVCheckPDFX4XMPPrefixes(),
        new GOVSelectXMPFileIdentifiers(),
        new GOVCheckXMPFileIdentifiers(),
        new GOVCheckPDFAXMPSchemas(6),
        new GOVCheckPDFX4TrueTypeFont(),
        new GOVCheckExternalStreams(),
        new GOVCheckReferenceXObjects(),
        new GOVCheckFileSpecs(0, 0),
        new GOVCheckNameTree(GString("EmbeddedFiles")),
        new GOVCheckFileSpecKeys(),
        new GOVCheckXFAForm(0),
        new GOVCheckSubPageNavigation(),
        new GOVCheckDeviceNColorants(),
        new GOVCheckDeviceNProcessCS(),
        new GOVCheckSolidities(),
        new GOVCheckSpotEquivalence(),
        new GOVCheckPrintingOrder(),
        new GOVCheckDeviceNAttr(2, 32),
        new GOVCheckNChannel(),
        new GOVCheckICCProfileVersion(4, -1, -1),
        new GOVSelectByOutputIntentCS(4),
        new GOVCheckICCDiffOutputIntent(1, 1),
    };
}

/*
 * Builds the prototypes of the compliance visitors, one new heap object per entry. The vector
 * holds plain pointers and frees nothing when it goes away, so whoever takes the list must hand on
 * or delete every entry. Nothing is cached: a second call makes a second, separate set.
 */
#include "GOVDeclaredVisitors.h"

#include "GOVChangeFontMetadata.h"
#include "GOVAnnotationChecks.h"
#include "GOVCheckFontMetadata.h"
#include "GOVCheckHeaderGarbage.h"
#include "GOVCheckHighASCIIBytesInHeader.h"
#include "GOVCheckMetadataConsistent.h"
#include "GOVCheckMetadataDate.h"
#include "GOVCheckMetadataFilter.h"
#include "GOVCheckMetadataPresent.h"
#include "GOVCheckMetadataType.h"
#include "GOVCheckMetadataWellFormed.h"
#include "GOVCheckNameEncoding.h"
#include "GOVCheckPDFAFileStructure.h"
#include "GOVCheckPDFAVersionKey.h"
#include "GOVCheckPDFAXMPSchemas.h"
#include "GOVCheckPDFX4XMPPrefixes.h"
#include "GOVCheckPDFXTrapnet.h"
#include "GOVCheckPDFXVersionKey.h"
#include "GOVCheckPS.h"
#include "GOVCheckSeparatedPage.h"
#include "GOVCheckTrailingGarbage.h"
#include "GOVCheckUnknown.h"
#include "GOVCheckXMPFileIdentifiers.h"
#include "GOVRemovePSX.h"
#include "GOVSelectAnnotAppearanceContentsFromAnnot.h"
#include "GOVSelectMetadataConsistent.h"
#include "GOVSelectPDFX4XMPPrefixes.h"
#include "GOVSelectXMPFileIdentifiers.h"

// The braced list is evaluated from top to bottom, so the vector keeps the written order. A class
// may choose its identity from its constructor arguments, as GOVCheckTransfer does, so changing a
// value here can change the identity a prototype carries. GOVCheckPS takes no arguments and
// carries its fixed number, 1189.
std::vector<GOVisitorBase*> GOVDeclaredVisitors::MakeCompliancePrototypes() {
    return {
        new GOVSelectAnnotAppearanceContentsFromAnnot(1),
        new GOVCheckPS(),
        new GOVCheckPDFXTrapnet(0),
        new GOVCheckPDFXVersionKey(0),
        new GOVCheckPDFAVersionKey(1),
        new GOVCheckSeparatedPage(),
        new GOVCheckUnknown(),
        new GOVCheckNameEncoding(0),
        new GOVCheckHighASCIIBytesInHeader(),
        new GOVRemovePSX(),
        new GOVCheckHeaderGarbage(),
        new GOVCheckTrailingGarbage(),
        new GOVCheckPDFAFileStructure(1),
        new GOVCheckMetadataFilter(),
        new GOVCheckMetadataWellFormed(),
        new GOVCheckMetadataType(),
        new GOVSelectPDFX4XMPPrefixes(),
        new GOVCheckPDFX4XMPPrefixes(),
        new GOVSelectXMPFileIdentifiers(),
        new GOVCheckXMPFileIdentifiers(),
        new GOVCheckMetadataDate(),
        new GOVSelectMetadataConsistent(0, nullptr, 0),
        new GOVCheckMetadataConsistent(0, nullptr, 0),
        new GOVCheckMetadataPresent(),
        new GOVCheckPDFAXMPSchemas(6),
        new GOVChangeFontMetadata(),
        new GOVCheckFontMetadata(),
    };
}

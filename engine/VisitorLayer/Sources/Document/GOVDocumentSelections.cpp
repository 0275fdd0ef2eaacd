/*
 * Decides whether a document is selected from one property read on the spot: binding, a repair or
 * linearization flag, data format, encryption or permissions. A null document is not selected by
 * any of these tests.
 */
#include "GOVDocumentSelections.h"

#include "GADoc.h"
#include "GAVGetFilterFormatCompr.h"
#include "GODocument.h"

bool GOVSelectByBinding::SelectDocument(GODocument* document) {
    return document && document->GetBinding() == fBinding;
}

bool GOVSelectDocumentFlags::SelectDocument(GODocument* document) {
    if (!document) return false;
    if (fFlag == 1) return document->NeedsRepair() == fState;
    if (fFlag == 2) return document->IsLinearized() != fState;
    return false;
}

bool GOVSelectByDocDataFormat::SelectDocument(GODocument* document) {
    if (!document) return false;
    const bool ascii = GAVGetFilterFormatCompr::IsASCIIFile(document->GetGADoc());
    return ascii ? fFormat == 2 : fFormat == 1;
}

// Turns a selection type into a mask of encryption kinds. Type 4 gives 1 | 8 = 9, so a document of
// kind 8 matches it through 8 & 9.
int32_t GOVSelectByDocEncryption::KindsOfType(int32_t type) {
    switch (type) {
        case 0: return 1;
        case 1: return 8;
        case 2: return 16;
        case 3: return 2;
        case 4: return 1 | 8;
        case 5: return 1 | 16;
        case 6: return 1 | 8 | 16 | 32 | 64;
        case 7: return 4;
        case 8: return 32;
        case 9: return 1 | 32;
        case 10: return 64;
        case 11: return 1 | 64;
        default: return 1;
    }
}

bool GOVSelectByDocEncryption::SelectDocument(GODocument* document) {
    if (!document) return false;
    const GADoc& doc = document->GetGADoc();
    const int32_t kind = doc.GetEncryptionKind();
    bool matches = (kind & KindsOfType(fType)) != 0;
    // Type 3 alone is narrowed by the handler name; an empty fName accepts whatever handler the
    // document has.
    if (matches && fType == 3 && !fName.IsEmpty()) {
        GString handler;
        doc.GetSecurityFilter(handler);
        matches = handler == fName;
    }
    return matches == fMatch;
}

bool GOVSelectByDocPermissions::Grants(int32_t bits, int32_t permission) {
    switch (permission) {
        // Either low bit grants permission 1, so bits of 2 grant permissions 1 and 2 but not 3.
        case 1: return (bits & 3) != 0;
        case 2: return (bits & 2) != 0;
        case 3: return (bits & 1) != 0;
        case 4: return (bits & 4) != 0;
        case 5: return (bits & 128) != 0;
        case 6: return (bits & 8) != 0;
        case 7: return (bits & 16) != 0;
        case 8: return (bits & 64) != 0;
        case 9: return (bits & 32) != 0;
        default: return false;
    }
}

bool GOVSelectByDocPermissions::SelectDocument(GODocument* document) {
    if (!document) return false;
    // An unknown permission counts as not granted, so it selects the document exactly when fState
    // is true.
    return Grants(document->GetGADoc().GetPermissionCode(), fPermission) != fState;
}

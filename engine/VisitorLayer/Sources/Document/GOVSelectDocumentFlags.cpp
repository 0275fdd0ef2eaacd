/*
 * Selects a document by its repaired or Fast Web View state, with the identity number serving as
 * the record of which state to test.
 */
#include "GOVSelectDocumentFlags.h"

#include "GADoc.h"
#include "GODocument.h"

GOVSelectDocumentFlags::GOVSelectDocumentFlags(int32_t flag, bool expected) : fExpected(expected) {
    if (flag == 1) SetIdentityNumber(kRepairIdentity);
    if (flag == 2) SetIdentityNumber(kWebViewIdentity);
    SetCertifyCategory(0);
}

bool GOVSelectDocumentFlags::Decide(GODocument& document) {
    const GADoc& doc = document.GetGADoc();
    if (!doc.IsValid()) return false;
    switch (GetIdentityCode()) {
        case kRepairIdentity: return doc.WasRepaired() == fExpected;
        // Opposite sense to the case above: expecting true selects documents without Fast Web
        // View.
        case kWebViewIdentity: return doc.IsFastWebView() != fExpected;
        default: return false;
    }
}

/*
 * Selects a document when the identifiers cannot be read or at least one of them is absent, using
 * the reader and the identifier count of GOVCheckXMPFileIdentifiers.
 */
#include "GOVSelectXMPFileIdentifiers.h"

#include "GODocument.h"
#include "GOVCheckXMPFileIdentifiers.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

GOVSelectXMPFileIdentifiers::GOVSelectXMPFileIdentifiers() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(131072u);
}

void GOVSelectXMPFileIdentifiers::Register() { GOVRegistry::RegisterPrototype(new GOVSelectXMPFileIdentifiers()); }

void GOVSelectXMPFileIdentifiers::GetName(GString& out) const { GStringTable::GetString(433310, out); }

bool GOVSelectXMPFileIdentifiers::SelectDocument(GODocument* document) {
    if (!document) return false;
    // Starts all false, so an identifier the reader does not mark counts as missing.
    bool present[GOVCheckXMPFileIdentifiers::kIdentifierCount] = {};
    if (!GOVCheckXMPFileIdentifiers::ReadIdentifiers(*document, present)) return true;
    for (bool found : present)
        if (!found) return true;
    return false;
}

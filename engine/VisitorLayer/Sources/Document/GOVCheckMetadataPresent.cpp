/*
 * Fails a document unless its catalog is valid and has a Metadata key.
 */
#include "GOVCheckMetadataPresent.h"

#include "GADict.h"
#include "GADoc.h"
#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"

GOVCheckMetadataPresent::GOVCheckMetadataPresent() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0xe3fe0000u);
}

void GOVCheckMetadataPresent::Register() { GOVRegistry::RegisterPrototype(new GOVCheckMetadataPresent()); }

void GOVCheckMetadataPresent::GetName(GString& out) const { GStringTable::GetString(473600, out); }

void GOVCheckMetadataPresent::LogDocument(GODocument* document) {
    if (!document) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    // An invalid catalog falls through to the hit just like a valid one without the key. Validity
    // is tested first, so the key is looked up only in a usable dictionary.
    if (catalog.IsValid() && catalog.Has(GName("Metadata"))) return;
    LogHit();
    SetFailed();
}

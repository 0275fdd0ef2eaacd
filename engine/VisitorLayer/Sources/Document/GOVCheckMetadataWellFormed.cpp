/*
 * Sends a counting visitor on a deep walk from the document catalog and turns the packets it
 * counts into at most one hit for the document.
 */
#include "GOVCheckMetadataWellFormed.h"

#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAVCheckMetadataWellFormed.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"

GOVCheckMetadataWellFormed::GOVCheckMetadataWellFormed() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0xe3fe0000u);
}

void GOVCheckMetadataWellFormed::Register() { GOVRegistry::RegisterPrototype(new GOVCheckMetadataWellFormed()); }

void GOVCheckMetadataWellFormed::GetName(GString& out) const { GStringTable::GetString(433250, out); }

void GOVCheckMetadataWellFormed::LogDocument(GODocument* document) {
    if (!document) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    // An invalid catalog ends the check without a hit, as there is no starting point for the walk.
    if (!catalog.IsValid()) return;
    GAVCheckMetadataWellFormed walker;
    GADeepProcessingStrategy strategy;
    catalog.Accept(walker, strategy);
    // A count of 0 leaves the document without a hit; with 3, the single hit carries 3 and the
    // document fails once.
    if (walker.GetCount() < 1) return;
    LogHitWithNumber(GBuffer("Occurrences"), walker.GetCount());
    SetFailed();
}

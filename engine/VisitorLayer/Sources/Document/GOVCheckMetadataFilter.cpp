/*
 * Walks the objects under the document catalog with a counting visitor and turns the count into at
 * most one hit, which carries the number: five streams counted give one hit with 5, not five hits.
 */
#include "GOVCheckMetadataFilter.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAPartialProcessingStrategy.h"
#include "GAVCheckMetadataFilter.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"

GOVCheckMetadataFilter::GOVCheckMetadataFilter() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0xe3fe0000u);
}

void GOVCheckMetadataFilter::Register() { GOVRegistry::RegisterPrototype(new GOVCheckMetadataFilter()); }

void GOVCheckMetadataFilter::GetName(GString& out) const { GStringTable::GetString(494452, out); }

void GOVCheckMetadataFilter::LogDocument(GODocument* document) {
    if (!document) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    // Without a valid catalog there is nothing to walk, so the document gets no hit and is not
    // failed.
    if (!catalog.IsValid()) return;
    GAVCheckMetadataFilter walker;
    GAPartialProcessingStrategy strategy(false, false);
    catalog.Accept(walker, strategy);
    if (walker.GetCount() < 1) return;
    LogHitWithNumber(GBuffer("Occurences"), walker.GetCount());
    SetFailed();
}

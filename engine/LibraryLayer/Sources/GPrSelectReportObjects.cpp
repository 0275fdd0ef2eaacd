/*
 * Tells the selecting base visitor which entries of one report item belong to a page, and which
 * recorded page slice to compare them with. The constructors differ in the flag given to the base:
 * false for all entries, true for the single one at the given index. Page slices are found through
 * the store's current database and the document's identifier.
 */
#include "GPrSelectReportObjects.h"

#include "GADoc.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GrObjectID.h"
#include "GrRDBHolder.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecordObject.h"
#include "GrReportDatabase.h"
#include "GrReportItem.h"
#include "GrUniqueObjectID.h"

GPrSelectReportObjects::GPrSelectReportObjects(GrReportItem* item, GODocument* document, GrRDBHolder* store)
    : GOVSelectReportObjects(false), fReportItem(item), fReportStore(store), fDocumentHolder(document),
      fObjectIndex(0) {}

GPrSelectReportObjects::GPrSelectReportObjects(GrReportItem* item, GODocument* document, GrRDBHolder* store,
                                               int32_t objectIndex)
    : GOVSelectReportObjects(true), fReportItem(item), fReportStore(store), fDocumentHolder(document),
      fObjectIndex(objectIndex) {}

GPrSelectReportObjects::GPrSelectReportObjects(const GPrSelectReportObjects& other) = default;

GPrSelectReportObjects::~GPrSelectReportObjects() = default;

// The copy shares the same item, store and document pointers, so these must outlive the clones
// too.
GOVisitorBase* GPrSelectReportObjects::Clone() const { return new GPrSelectReportObjects(*this); }

void GPrSelectReportObjects::GetHitsOfPage(GOPage* page, GTable<int32_t>& out) {
    if (!fReportItem || !page) return;
    const int32_t pageIndex = page->GetIndex();
    for (int32_t i = 0; i < fReportItem->GetEntryCount(); ++i) {
        // Appends positions within the item, not object indexes. With entries recorded on pages 2,
        // -1, 2 and 5, page index 2 yields 0 and 2.
        const int32_t recorded = fReportItem->GetEntryPage(i);
        if (recorded >= 0 && recorded == pageIndex) out.Append(i);
    }
}

GrRDBSliceDoc* GPrSelectReportObjects::FindDocumentSlice(GrReportDatabase* database, GODocument* document) {
    return database && document ? database->FindDocSliceOf(document->GetGADoc()) : nullptr;
}

GrRDBSlicePage* GPrSelectReportObjects::GetPageSlice(int32_t pageIndex) {
    if (!fReportStore) return nullptr;
    // Asked for anew on each call, so the lookup follows the store when its current database
    // changes.
    GrReportDatabase* database = fReportStore->GetCurrent(false);
    GrRDBSliceDoc* slice = FindDocumentSlice(database, fDocumentHolder);
    return slice ? slice->GetPageSlice(pageIndex) : nullptr;
}

bool GPrSelectReportObjects::SelectsDocument() {
    if (!fReportItem) return false;
    for (int32_t i = 0; i < fReportItem->GetEntryCount(); ++i) {
        const GrObjectID* id = &fReportItem->GetEntry(i).GetID();
        // A unique identifier wraps another one, and the document kind may be the inner one's.
        // Only one layer is unwrapped, and the inner identifier may be null, hence the check
        // below.
        if (id->GetKind() == GrObjectID::kUnique) id = static_cast<const GrUniqueObjectID*>(id)->GetInner();
        if (id && id->GetKind() == GrObjectID::kDocument) return true;
    }
    return false;
}

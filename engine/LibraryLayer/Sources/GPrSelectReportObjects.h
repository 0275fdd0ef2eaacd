#pragma once
// Selects in the document being changed exactly the objects that one report
// item recorded (every object, or the one of single-object mode), so that
// the sign-off visitor after it acts on those. The report item, the store
// and the document are not owned.
#include <cstdint>

#include "GOVSelectReportObjects.h"

class GODocument;
class GrRDBHolder;
class GrRDBSliceDoc;
class GrReportDatabase;

class GPrSelectReportObjects : public GOVSelectReportObjects {
public:
    // Every object of the item.
    GPrSelectReportObjects(GrReportItem* item, GODocument* document, GrRDBHolder* store);
    // The one object of the item at `objectIndex`.
    GPrSelectReportObjects(GrReportItem* item, GODocument* document, GrRDBHolder* store, int32_t objectIndex);
    GPrSelectReportObjects(const GPrSelectReportObjects& other);
    ~GPrSelectReportObjects() override;

    GOVisitorBase* Clone() const override;

    GrReportItem* GetReportItem() override { return fReportItem; }
    int32_t GetHitIndex() override { return fObjectIndex; }
    // The item's objects recorded on the page (never one without a page).
    void GetHitsOfPage(GOPage* page, GTable<int32_t>& out) override;
    // The slice of the page in the store's current database for the
    // document; null without a database or without a slice of the document.
    GrRDBSlicePage* GetPageSlice(int32_t pageIndex) override;
    void ReportPageMismatch(int32_t) override {}
    // Whether one of the item's objects names the document.
    bool SelectsDocument() override;

    GrRDBHolder* GetReportStore() const { return fReportStore; }
    GODocument* GetDocumentHolder() const { return fDocumentHolder; }

    // The slice of the document in the database or in a database it is
    // layered over, looked up by the document's identifier; null when none
    // of them has one.
    static GrRDBSliceDoc* FindDocumentSlice(GrReportDatabase* database, GODocument* document);

private:
    GrReportItem* fReportItem;
    GrRDBHolder* fReportStore;
    GODocument* fDocumentHolder;
    int32_t fObjectIndex;
};

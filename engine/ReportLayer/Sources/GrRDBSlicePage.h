#pragma once
// The records of one page of a document slice. Shared by reference count:
// the page-slice cache holds one reference, callers that work on the page
// hold more while they do.
#include <cstdint>

#include "GAutoPtr.h"
#include "GRefCount.h"
#include "GTable.h"
#include "GrRecordCollectionParent.h"

class GADict;
class GADoc;
class GODocument;
class GOPage;
class GOPageSignature;
class GrRecord;
class GrRecordCollection;
class GrRecordConfiguration;

class GrRDBSlicePage : public GRefCount, public GrRecordCollectionParent {
public:
    // A slice for a live page; `holder` is the document slice's node.
    GrRDBSlicePage(GOPage& page, GrRecordCollectionParent* holder);
    ~GrRDBSlicePage() override;

    GrReportDatabase* GetReportDatabase() override;

    GrRecord* AddRecord(GrRecordConfiguration* configuration);
    void FindRecords(GrRecordConfiguration* configuration, GTable<GrRecord*>& out) const;
    void CollectConfigurations(GTable<GrRecordConfiguration*>& out) const;

    int32_t GetPageIndex() const { return fPageIndex; }
    void SetPageIndex(int32_t index);
    GODocument* GetDocument() const { return fDocument; }

    // Computed from the live page on first need; null when there is none.
    GOPageSignature* GetSignature();
    // The kind codes of the live page's annotations, in page order.
    const GTable<int32_t>& GetAnnotationSignature();
    // Normalises and freezes the records against the page signature when
    // they changed since the last call; true when they had.
    bool Finish();
    // The PageSlice dictionary, made in `doc`.
    GADict Write(const GADoc& doc);

private:
    GOPage* LivePage() const;

    GODocument* fDocument;
    int32_t fPageIndex;
    GAutoPtr<GOPageSignature> fSignature;
    GAutoPtr<GTable<int32_t>> fAnnotationSignature;
    GAutoPtr<GrRecordCollection> fRecords;
};

#pragma once
// The records of one page of a document slice. Shared by reference count:
// the page-slice cache holds one reference, callers that work on the page
// hold more while they do.
#include <cstdint>

#include "GAutoPtr.h"
#include "GRefCount.h"
#include "GTable.h"
#include "GrRecordCollectionParent.h"

class GODocument;
class GOPage;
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
    void SetPageIndex(int32_t index) { fPageIndex = index; }
    GODocument* GetDocument() const { return fDocument; }

private:
    GODocument* fDocument;
    int32_t fPageIndex;
    GAutoPtr<GrRecordCollection> fRecords;
};

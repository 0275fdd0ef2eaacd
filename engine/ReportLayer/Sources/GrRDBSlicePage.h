#pragma once
// The records of one page of a document slice. Shared by reference count:
// the page-slice cache holds one reference, callers that work on the page
// hold more while they do.
#include <cstdint>

#include "GAutoPtr.h"
#include "GRefCount.h"
#include "GSharedObject.h"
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
    // A slice read back from its PageSlice dictionary: no live page and no
    // parent yet. GAExWrongObjectType for a missing or mistyped
    // "PageIndex" or "Signature", the model's corrupt-signature exception
    // for damaged signature bytes.
    GrRDBSlicePage(const GADict& dict, GrRecordCollectionParent* holder);
    ~GrRDBSlicePage() override;

    GrReportDatabase* GetReportDatabase() override;

    GrRecord* AddRecord(GrRecordConfiguration* configuration);
    void FindRecords(GrRecordConfiguration* configuration, GTable<GrRecord*>& out) const;
    // This slice's configurations, then those of the parent chain.
    void CollectConfigurations(GTable<GrRecordConfiguration*>& out) const;

    int32_t GetPageIndex() const { return fPageIndex; }
    void SetPageIndex(int32_t index);
    GODocument* GetDocument() const { return fDocument; }

    // Computed from the live page on first need; null when there is none.
    GOPageSignature* GetSignature();
    // The signature of the last slice of the parent chain.
    GOPageSignature* GetRootSignature();
    // The kind codes of the live page's annotations, in page order.
    const GTable<int32_t>& GetAnnotationSignature();
    // Normalises and freezes the records against the page signature when
    // they changed since the last call; true when they had.
    bool Finish();
    // The PageSlice dictionary, made in `doc`.
    GADict Write(const GADoc& doc);
    // Null detaches the slice from its page. A slice read back keeps its
    // stored signature unless the live page's matches it.
    void AttachPage(GOPage* page);
    // Links the slice (and its records) to the slice of the same page in
    // the parent database; false when the page no longer matches it, and
    // the records stay unlinked.
    bool SetParentSlice(GrRDBSlicePage* parent);
    GrRDBSlicePage* GetParentSlice() const { return fParent.Get(); }

private:
    GOPage* LivePage() const;

    GODocument* fDocument;
    int32_t fPageIndex;
    GAutoPtr<GOPageSignature> fSignature;
    GAutoPtr<GTable<int32_t>> fAnnotationSignature;
    GAutoPtr<GrRecordCollection> fRecords;
    GSharedObject<GrRDBSlicePage> fParent;
};

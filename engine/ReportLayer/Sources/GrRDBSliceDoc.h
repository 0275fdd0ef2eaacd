#pragma once
// The records of one document of a report database: the document's own
// and, through the page-slice cache, those of its pages. Attached to the
// live document while it is open.
#include <cstdint>

#include "GADict.h"
#include "GADoc.h"
#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GReceiver.h"
#include "GString.h"
#include "GTable.h"
#include "GrRDBPageSliceCache.h"
#include "GrRecordCollectionParent.h"

class GOPage;
class GrRecord;
class GrRecordCollection;
class GrRecordConfiguration;
class GrReportDatabase;

class GrRDBSliceDoc : public GReceiver<GADoc>, public GrRecordCollectionParent {
public:
    // For a live document, owned by `database`.
    GrRDBSliceDoc(const GADoc& document, GrReportDatabase* database);
    // Read back from its DocSlice dictionary; page slices are read when
    // asked for. GAExWrongObjectType for a missing or mistyped "FileInfo",
    // "OrigDocID" or "PageSlices".
    GrRDBSliceDoc(const GADict& dict, GrReportDatabase* database);
    ~GrRDBSliceDoc() override;

    GrReportDatabase* GetReportDatabase() override { return fDatabase; }

    // An empty handle detaches the slice from its document.
    void AttachDocument(const GADoc& document);
    const GADoc& GetDocument() const { return fDocument; }
    // The live document's trailer identifier, else the one kept from it.
    void GetFileIdentifier(GBuffer& first, GBuffer& second) const;
    GrRDBSlicePage* GetOrCreatePageSlice(GOPage& page);
    // This slice's page slice, else the parent slice's.
    GrRDBSlicePage* GetPageSlice(int32_t pageIndex);
    // Appends the configurations of the slice GetPageSlice gives, without
    // reading it back when its entry kept them as it left memory.
    void CollectPageConfigurations(int32_t pageIndex, GTable<GrRecordConfiguration*>& out);
    GrRecord* AddRecord(GrRecordConfiguration* configuration);
    void FindRecords(GrRecordConfiguration* configuration, GTable<GrRecord*>& out) const;
    // The document-level configurations, those of the in-memory page
    // slices, then the parent slice's.
    void CollectConfigurations(GTable<GrRecordConfiguration*>& out) const;
    // The page indices of this slice and its parents, ascending, once each.
    void CollectPageIndices(GTable<int32_t>& out) const;
    // Links the slice, its records and its in-memory page slices to the
    // slice of the same document in the parent database (or to none).
    void SetParentSlice(GrRDBSliceDoc* parent);
    GrRDBSliceDoc* GetParentSlice() const { return fParent; }
    GrRecordCollection* GetRecordCollection() const { return fRecords.Get(); }
    GrRDBPageSliceCache& GetPageCache() { return fPages; }
    // Freezes and normalises the records before the database writes them,
    // adding the document-information records when the database asks.
    void Complete();
    // The DocSlice dictionary, made in `doc`.
    GADict Write(const GADoc& doc);

    // 707: the document will close (its identifier is kept); 708: it closed.
    void Receive(int32_t id, const GADoc& document) override;

private:
    void AddDocumentInformation();

    GrReportDatabase* fDatabase;
    GADoc fDocument;
    GBuffer fStoredID[2];
    GString fPath;
    GrRDBPageSliceCache fPages;
    GAutoPtr<GrRecordCollection> fRecords;
    GrRDBSliceDoc* fParent = nullptr;
    GADict fPersisted;
};

#pragma once
// The results of one preflight run: records that belong to no document, one
// document slice per document worked on (with its page slices), the
// configuration store, the database it is layered over (lookups that find
// nothing here go on there), the documents and clone strategy its slices
// use, and the process-wide stack of current databases through which
// writers find it.
#include <cstdint>

#include "GADoc.h"
#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GDict.h"
#include "GTable.h"
#include "GrRecordCollectionParent.h"
#include "GrRecordConfigStore.h"

class GADeepCloneStrategy;
class GrRDBSliceDoc;
class GrRecord;
class GrRecordCollection;
class GrRecordConfiguration;

class GrReportDatabase : public GrRecordCollectionParent {
public:
    // A new database: modified, and its next commit adds the document
    // information records.
    GrReportDatabase();
    ~GrReportDatabase() override;
    GrReportDatabase(const GrReportDatabase&) = delete;
    GrReportDatabase& operator=(const GrReportDatabase&) = delete;

    GrReportDatabase* GetReportDatabase() override { return this; }
    GrRecordConfigStore& GetConfigurationStore() { return fStore; }
    GrReportDatabase* GetParentDatabase() const { return fParent; }
    // Layers the database over `parent` (none: on its own) and links the
    // configurations, slices and records to the parent's again. 0 when
    // nothing changed; -1, and nothing changes, when `parent` is this
    // database or lies over it (the chain lookups would never end).
    int32_t SetParentDatabase(GrReportDatabase* parent);

    // The database-level record of the configuration, made when missing.
    GrRecord* AddRecord(GrRecordConfiguration* configuration);
    void FindDatabaseRecords(GrRecordConfiguration* configuration, GTable<GrRecord*>& out) const;
    // The slice of the document (found by its file identifier, whole or by
    // its first part, and attached to it); for a document without
    // identifier the default slice they share; else a new one.
    GrRDBSliceDoc* FindOrCreateDocSlice(const GADoc& document);
    // The slice entered under `key`, else the default slice (may be none).
    GrRDBSliceDoc* FindDocSlice(const GBuffer& key) const;
    // As FindDocSlice, then the same in the parent databases.
    GrRDBSliceDoc* FindDocSliceInChain(const GBuffer& key) const;
    // Every configuration of this database and its parents, once each, in
    // pointer order.
    void CollectConfigurations(GTable<GrRecordConfiguration*>& out) const;
    // The first identifier parts of the documents of this database and its
    // parents, once each, in byte order.
    void CollectDocumentIDs(GTable<GBuffer>& out) const;
    int32_t GetDocSliceCount() const { return fSlices.Count(); }
    GrRDBSliceDoc* GetDocSlice(int32_t index) const { return fSlices[index]; }
    GrRecordCollection* GetRecordCollection() const { return fRecords.Get(); }

    // A second document, made on first use and closed with the database,
    // into which page slices that leave memory are written.
    GADoc GetScratchDocument();
    // Copies page-slice arrays out of the scratch document; made on first use.
    GADeepCloneStrategy& GetCloneStrategy();
    bool GetAddDocumentInfo() const { return fAddDocumentInfo; }
    void SetAddDocumentInfo(bool add) { fAddDocumentInfo = add; }

    // The innermost database of the live scopes, null when there is none.
    static GrReportDatabase* GetCurrent();

private:
    friend class GrReportDatabaseScope;

    void AddDocSlice(GrRDBSliceDoc* slice);
    // The parent database's slice for the slice's document, or none.
    GrRDBSliceDoc* ParentSliceFor(GrRDBSliceDoc* slice) const;

    GrRecordConfigStore fStore;
    GDict<GBuffer, int32_t> fSliceIndex;
    GrRDBSliceDoc* fDefaultSlice = nullptr;
    GTable<GrRDBSliceDoc*> fSlices;
    GAutoPtr<GrRecordCollection> fRecords;
    GrReportDatabase* fParent = nullptr;
    GAutoPtr<GADeepCloneStrategy> fCloneStrategy;
    GADoc fScratch;
    bool fAddDocumentInfo = true;
};

// Makes a database the current one while it lives; the database current
// before is current again afterwards.
class GrReportDatabaseScope {
public:
    explicit GrReportDatabaseScope(GrReportDatabase* database);
    ~GrReportDatabaseScope();
    GrReportDatabaseScope(const GrReportDatabaseScope&) = delete;
    GrReportDatabaseScope& operator=(const GrReportDatabaseScope&) = delete;
};

#pragma once
// The results of one preflight run: records that belong to no document, one
// document slice per document worked on (with its page slices), the
// configuration store, the database it is layered over (lookups that find
// nothing here go on there), the documents and clone strategy its slices
// use, and the process-wide stack of current databases through which
// writers find it.
#include <cstdint>

#include "GADict.h"
#include "GADoc.h"
#include "GADocDidSaveMessage.h"
#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GDict.h"
#include "GPathName.h"
#include "GReceiver.h"
#include "GTable.h"
#include "GrRecordCollectionParent.h"
#include "GrRecordConfigStore.h"

class GADeepCloneStrategy;
class GrRecordConstants;
class GrRecordContext;
class GrRDBSliceDoc;
class GrRecord;
class GrRecordCollection;
class GrRecordConfiguration;

class GrReportDatabase : public GReceiver<GADocDidSaveMessage>, public GrRecordCollectionParent {
public:
    // A new database: modified, and its next commit adds the document
    // information records.
    GrReportDatabase();
    // Opens the database document saved at `path` (for change) and reads
    // it; not modified. The object layer's exceptions pass to the caller.
    explicit GrReportDatabase(const GPathName& path);
    // A temporary database deletes its document's file when it closes it.
    ~GrReportDatabase() override;
    void SetTemporary(bool temporary) { fTemporary = temporary; }
    bool IsTemporary() const { return fTemporary; }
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
    GrRecord* AddRecord(GrRecordContext* context, GrRecordConstants* constants, int32_t level, bool allowSignOff);
    void FindDatabaseRecords(GrRecordConfiguration* configuration, GTable<GrRecord*>& out) const;
    // The slice of the document (found by its file identifier, whole or by
    // its first part, and attached to it); for a document without
    // identifier the default slice they share; else a new one.
    GrRDBSliceDoc* FindOrCreateDocSlice(const GADoc& document);
    // The slice entered under `key`, else the default slice (may be none).
    GrRDBSliceDoc* FindDocSlice(const GBuffer& key) const;
    // As FindDocSlice, then the same in the parent databases.
    GrRDBSliceDoc* FindDocSliceInChain(const GBuffer& key) const;
    // The document's slice here or in the parent databases, by its whole
    // identifier or its first part; the shared slice of documents without
    // identifier only for such a document. Null when there is none.
    GrRDBSliceDoc* FindDocSliceOf(const GADoc& document) const;
    // Every configuration of this database and its parents, once each, in
    // pointer order.
    void CollectConfigurations(GTable<GrRecordConfiguration*>& out) const;
    // The first identifier parts of the documents of this database and its
    // parents, once each, in byte order.
    void CollectDocumentIDs(GTable<GBuffer>& out) const;
    int32_t GetDocSliceCount() const { return fSlices.Count(); }
    GrRDBSliceDoc* GetDocSlice(int32_t index) const { return fSlices[index]; }
    GrRecordCollection* GetRecordCollection() const { return fRecords.Get(); }

    // The 16 bytes that identify the database.
    const GBuffer& GetID() const { return fID; }
    // The identifier stored in the database document at `path`; empty when
    // it has none.
    static GBuffer ReadStoredID(const GPathName& path);
    // A new empty file "TempRDB2_nnnnn.tmp" in the engine's private
    // temporary folder, made by this process alone (mode 0600): a database
    // passes through it on its way into or out of a report.
    static GPathName MakeTemporaryFile();
    // Whether MakeTemporaryFile made `path` and no database has deleted it
    // since: only such a file may go with the database that reads it.
    static bool IsMadeTemporaryFile(const GPathName& path);
    // Deletes a file MakeTemporaryFile made; any other file stays.
    static void DeleteTemporaryFile(const GPathName& path);
    // Writes the database embedded in the report at `report` under `key`
    // of its "ZQRN:Palvenne" dictionary ("ReportDatabase",
    // "SignOffDatabase") into a new temporary file. False, and no file is
    // made, when there is none in the form this database writes (a stream
    // of "Version" 2).
    static bool ExtractFromReport(const GPathName& report, const GName& key, GPathName& out);
    // The document that holds the persisted form; empty until the first
    // commit of a new database.
    const GADoc& GetDatabaseDocument() const { return fDocument; }
    // Writes the changes into the database document and reads the
    // in-memory objects back from it; nothing when not modified.
    void Commit();
    // Saves the database document under `path` and reads it back from
    // there. A temporary database deletes the file it came from (never the
    // one just saved).
    void SaveAs(const GPathName& path);
    // Changes whenever the configuration store is emptied, and differs
    // between any two databases: parts cached from the store are valid
    // while the generation they were taken in is current.
    uint64_t GetGeneration() const { return fGeneration; }

    // 706: a document was saved and has a new identifier.
    void Receive(int32_t id, const GADocDidSaveMessage& message) override;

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
    // Links configurations, slices and records to the parent's again.
    void RelinkToParent();
    void Load();
    // Empties the in-memory contents (the database document stays).
    void Clear();
    void Write();
    // Makes the database document when there is none.
    void EnsureDocument();
    // The catalog's "ReportDatabase" dictionary, made when missing.
    GADict GetRoot();
    // The live documents of the slices by key, then attached to the slices
    // read back under the same keys.
    void TakeSnapshot();
    void Reattach();

    GADoc fDocument;
    bool fOwnsFile = false;
    bool fTemporary = false;
    GrRecordConfigStore fStore;
    GDict<GBuffer, int32_t> fSliceIndex;
    GDict<GBuffer, GADoc> fSnapshot;
    GrRDBSliceDoc* fDefaultSlice = nullptr;
    GTable<GrRDBSliceDoc*> fSlices;
    bool fLoaded = true;
    GAutoPtr<GrRecordCollection> fRecords;
    GBuffer fID;
    uint64_t fGeneration;
    // The databases layered over this one, re-linked when it reloads.
    GTable<GrReportDatabase*> fChildren;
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

#pragma once
// The results of one preflight run. So far it holds its configuration store,
// the database it is layered over (lookups that find nothing here go on
// there), the documents and clone strategy its slices use, and the
// process-wide stack of current databases through which writers find it.
#include <cstdint>

#include "GADoc.h"
#include "GAutoPtr.h"
#include "GrRecordCollectionParent.h"
#include "GrRecordConfigStore.h"

class GADeepCloneStrategy;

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
    // configurations to the parent's again. 0 when nothing changed.
    int32_t SetParentDatabase(GrReportDatabase* parent);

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

    GrRecordConfigStore fStore;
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

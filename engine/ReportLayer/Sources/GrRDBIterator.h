#pragma once
// Walks the records of a report database for the report generator: for
// every configuration, the database-level objects, then per document the
// document-level objects, then per document and page the page objects.
// Each configuration is reported once, in its most derived form.
#include <cstdint>

#include "GBuffer.h"
#include "GNonCopyable.h"
#include "GRectBase.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "GrRDBSlicePage.h"

class GrRDBSliceDoc;
class GrRecord;
class GrRecordConfiguration;
class GrRecordObject;
class GrReportDatabase;

class GrRDBIterator : public GNonCopyable {
public:
    explicit GrRDBIterator(GrReportDatabase* database);
    ~GrRDBIterator();

    // The next (configuration, place) pair with objects; false at the end.
    bool Next();
    GrRecordConfiguration* GetConfiguration() const;
    // -1 outside the page phase.
    int32_t GetPageIndex() const;
    // The current objects, which stay the iterator's until the next Next.
    void GetObjects(GTable<GrRecordObject*>& out) const;
    // The first object's box; all zeros at database level.
    const GRectBase<double>& GetObjectBox() const { return fBox; }

private:
    enum Phase { kDatabase = 1, kDocument = 2, kPage = 3, kDone = 4 };

    void DeleteObjects();
    // Takes the objects of the one record in `records`; false when there
    // is not exactly one or, with `needObjects`, it has none.
    bool TakeRecord(const GTable<GrRecord*>& records, bool needObjects);
    // The slice of the current document, or none past the last one.
    GrRDBSliceDoc* CurrentDocument() const;

    GrReportDatabase* fDatabase;
    GTable<GrRecordConfiguration*> fConfigurations;
    int32_t fConfiguration = 0;
    int32_t fPhase = kDatabase;
    GTable<GBuffer> fDocuments;
    int32_t fDocument = 0;
    GTable<int32_t> fPages;
    int32_t fPage = 0;
    // The page slice being reported, held so that the cache cannot write it
    // out while its records are read.
    GSharedObject<GrRDBSlicePage> fPageSlice;
    GTable<GrRecordObject*> fObjects;
    GRectBase<double> fBox;
};

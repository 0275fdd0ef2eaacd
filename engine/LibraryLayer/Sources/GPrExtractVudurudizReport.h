#pragma once
// The preflight report that a certified document keeps, as the library
// interface hands it back: either a first-format database extracted into a
// file (kind 1) or a report store of the current format (kind 2). The
// document is not owned; the store is owned until TakeReportStore.
#include <cstdint>

#include "GAutoPtr.h"
#include "GPathName.h"

class GODocument;
class GrRDBHolder;

class GPrExtractVudurudizReport {
public:
    static constexpr int32_t kKindFirstFormat = 1;
    static constexpr int32_t kKindReportStore = 2;

    GPrExtractVudurudizReport() = default;
    GPrExtractVudurudizReport(const GPrExtractVudurudizReport&) = delete;
    GPrExtractVudurudizReport& operator=(const GPrExtractVudurudizReport&) = delete;
    // Deletes an owned store.
    virtual ~GPrExtractVudurudizReport();

    GODocument* GetDocument() const { return fDocument; }
    void SetDocument(GODocument* document) { fDocument = document; }
    // Meaningful only after a successful extraction.
    int32_t GetKind() const { return fKind; }
    const GPathName& GetPath() const { return fPath; }
    GrRDBHolder* GetReportStore() const { return fReportStore.Get(); }
    bool OwnsReportStore() const { return fReportStore.Owns(); }

    void SetFirstFormatReport(const GPathName& path);
    // Takes the store over; an owned different one is deleted.
    void SetReportStore(const GAutoPtr<GrRDBHolder>& store);
    // The store with its ownership; the record keeps pointing at it, so a
    // second call answers the store again, owned by nobody new.
    GAutoPtr<GrRDBHolder> TakeReportStore();

private:
    GODocument* fDocument = nullptr;
    int32_t fKind = 0;
    GPathName fPath;
    GAutoPtr<GrRDBHolder> fReportStore;
};

// Fills the record from the report its document keeps: the kept report is
// extracted into a new saved-report file; a first-format one is handed over
// as that file, a current-format one as a new store whose main database is
// the file and whose sign-off database is the kept sign-off part, when there
// is one. GDCException 3403 when the document keeps no report (or there is
// no document).
void GPrExtractKeptReport(GPrExtractVudurudizReport& request);

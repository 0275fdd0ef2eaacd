/*
 * Fills a request from the report its document keeps: the workflow extracts it to a path, and the
 * kind decides whether that path or a store loaded from it is handed over.
 */
#include "GPrExtractVudurudizReport.h"

#include "GDCException.h"
#include "GODocument.h"
#include "GPrCPClient.h"
#include "GrRDBHolder.h"

namespace {
constexpr int32_t kPrExtractNoReport = 3403;
}  // namespace

GPrExtractVudurudizReport::~GPrExtractVudurudizReport() = default;

// An earlier store stays in place, so readers must go by the kind.
void GPrExtractVudurudizReport::SetFirstFormatReport(const GPathName& path) {
    fKind = kKindFirstFormat;
    fPath = path;
}

void GPrExtractVudurudizReport::SetReportStore(const GAutoPtr<GrRDBHolder>& store) {
    fKind = kKindReportStore;
    fReportStore = store;
}

GAutoPtr<GrRDBHolder> GPrExtractVudurudizReport::TakeReportStore() {
    // The copy takes the ownership; the slot keeps the pointer.
    return fReportStore;
}

void GPrExtractKeptReport(GPrExtractVudurudizReport& request) {
    GODocument* document = request.GetDocument();
    if (!document) throw GDCException(kPrExtractNoReport);
    const GADoc& doc = document->GetGADoc();
    GPathName path;
    int32_t kind = 0;
    GPrVarnetWorkflow::ExtractSavedReport(doc, path, kind);
    // Any other kind is loaded as a current-format store.
    if (kind == GPrExtractVudurudizReport::kKindFirstFormat) {
        request.SetFirstFormatReport(path);
        return;
    }
    GAutoPtr<GrRDBHolder> store(new GrRDBHolder());
    store->LoadMain(path);
    GPathName signOffs;
    if (GPrVarnetWorkflow::ExtractSavedSignOffs(doc, signOffs)) store->LoadSecondary(signOffs);
    // Ownership passes only here; if a load throws, the local pointer still owns the store and the
    // request is unchanged.
    request.SetReportStore(store);
}

#pragma once
// What an annotated report lists of a preflight run: the items of the kinds
// it shows (fixes, checks, failures, anticipated failures and sign-offs),
// how many there are of each kind, the run's host application, engine and
// date, and where an item lies on a page.
#include <cstdint>

#include "GNonCopyable.h"
#include "GOVCollectVisitors.h"
#include "GString.h"
#include "GTable.h"
#include "ReportItemCounts.h"

class GODocument;
class GrReportDatabase;
class GrReportItem;

class GrAnnotatedReportSummary : public GNonCopyable {
public:
    // The items in the order given; the document is the one the items
    // refer to (not owned, nor is the database).
    GrAnnotatedReportSummary(GODocument* document, GrReportDatabase* database, const GTable<GrReportItem*>& items);
    ~GrAnnotatedReportSummary();

    const GTable<GrReportItem*>& GetItems() const { return fItems; }
    int32_t GetErrors() const { return fCounts.errors; }
    int32_t GetWarnings() const { return fCounts.warnings; }
    int32_t GetFixes() const { return fCounts.fixes; }
    int32_t GetNonCriticalFailures() const { return fCounts.nonCriticalFailures; }
    int32_t GetCriticalFailures() const { return fCounts.criticalFailures; }
    int32_t GetSignOffs() const { return fCounts.signedOff; }
    const GString& GetHostApplication() const { return fHostApplication; }
    // Empty when it equals the host application.
    const GString& GetEngineFlavor() const { return fEngineFlavor; }
    const GString& GetExtendedEngineFlavor() const { return fExtendedEngineFlavor; }
    // The run's date as text, or the stored value when it is no PDF date.
    const GString& GetRunDate() const { return fRunDate; }
    // The run's time of day; empty when the stored value is no PDF date.
    const GString& GetRunTime() const { return fRunTime; }

    // The item's areas on the page (0-based); valid until the next call.
    const GTable<GOVQuad>& GetItemQuads(int32_t pageIndex, const GrReportItem& item);

    // Whether the annotated report lists items of the category.
    static bool IsListedCategory(int32_t category);

private:
    void AddItem(GrReportItem* item);

    GTable<GrReportItem*> fItems;
    GODocument* fDocument;
    GrReportDatabase* fDatabase;
    ReportItemCounts fCounts;
    bool fHaveRunInfo = false;
    GString fHostApplication;
    GString fEngineFlavor;
    GString fExtendedEngineFlavor;
    GString fRunDate;
    GString fRunTime;
    GTable<GOVQuad> fQuadBuffer;
};

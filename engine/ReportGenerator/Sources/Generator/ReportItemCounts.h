#pragma once
// How many report items of each kind one report run holds: failures,
// errors, warnings, fixes and signed-off items, every item by its category,
// and where the errors lie (on the document itself, on pages, which pages).
#include <cstdint>

#include "GRangeSet.h"
#include "GTable.h"

class GrReportItem;

struct ReportItemCounts {
    // Categories 0 to 16.
    static constexpr int32_t kCategoryCount = 17;

    ReportItemCounts();

    // Every count back to zero, no error places.
    void Reset();
    // Adds one item by its category and warning level.
    void CountItem(const GrReportItem& item);

    int32_t criticalFailures = 0;
    int32_t nonCriticalFailures = 0;
    int32_t errors = 0;
    int32_t warnings = 0;
    int32_t fixes = 0;
    int32_t signedOff = 0;
    GTable<int32_t> perCategory;
    bool errorOnDocument = false;
    bool errorOnPage = false;
    // The pages (numbers from 1) of every error item.
    GRangeSet pagesWithErrors;
};

// The warning level of the item's configuration (3 error, 2 warning); 0
// when it has none.
int32_t ReportItemLevel(const GrReportItem& item);

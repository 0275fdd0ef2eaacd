#pragma once
// The report items of a report store, indexed by the categories of the
// library's report queries (0 error, 1 warning, 2 fix, 3 sign-off, 4
// failure, 5 anticipated failure), with the counts the summary and the
// certified status are made from. It writes no report.
#include <cstdint>

#include "GrReportGenerator.h"

class GrRDBHolder;
class GrReportItem;

class GPrReportStatsGenerator : public GrReportGenerator {
public:
    // Over the store's current database (not owned); Run collects.
    explicit GPrReportStatsGenerator(GrRDBHolder* store);
    ~GPrReportStatsGenerator() override;

    using GrReportGenerator::GetItem;
    using GrReportGenerator::GetItemCount;
    // The n-th item of the category in the generator's order, or null.
    GrReportItem* GetItem(int32_t category, int32_t n) const;
    int32_t GetItemCount(int32_t category) const;
    // No errors, no failures and no warnings.
    bool IsClean() const;

protected:
    // Orders the items and indexes them by category.
    void WriteReport() override;
};

#include "GPrReportStatsGenerator.h"

#include "GrRDBHolder.h"
#include "GrReportItem.h"

GPrReportStatsGenerator::GPrReportStatsGenerator(GrRDBHolder* store) : GrReportGenerator(store) {}

GPrReportStatsGenerator::~GPrReportStatsGenerator() = default;

void GPrReportStatsGenerator::WriteReport() {
    SortItems(nullptr);
    // The order keeps neither the errors and warnings (both checks) nor the
    // anticipated failures of both levels together: each category is
    // indexed by the positions of its own items.
    IndexCategories();
}

GrReportItem* GPrReportStatsGenerator::GetItem(int32_t category, int32_t n) const {
    return GetCategoryItem(category, n);
}

int32_t GPrReportStatsGenerator::GetItemCount(int32_t category) const { return GetCategoryItemCount(category); }

bool GPrReportStatsGenerator::IsClean() const { return HasNoErrorsOrWarnings(); }

#include "ReportItemCounts.h"

#include "GrGroupInstances.h"
#include "GrRecordConfiguration.h"
#include "GrReportCategory.h"
#include "GrReportItem.h"
#include "GrWarningLevel.h"

ReportItemCounts::ReportItemCounts() { Reset(); }

void ReportItemCounts::Reset() {
    criticalFailures = 0;
    nonCriticalFailures = 0;
    errors = 0;
    warnings = 0;
    fixes = 0;
    signedOff = 0;
    perCategory.RemoveAll();
    for (int32_t i = 0; i < kCategoryCount; ++i) perCategory.Append(0);
    errorOnDocument = false;
    errorOnPage = false;
    pagesWithErrors.Clear();
}

void ReportItemCounts::CountItem(const GrReportItem& item) {
    const int32_t category = item.GetCategory();
    const int32_t level = ReportItemLevel(item);
    if (category >= 0 && category < kCategoryCount) ++perCategory[category];
    switch (category) {
        case GrReportCategory::kFailure: ++criticalFailures; break;
        case GrReportCategory::kAnticipatedFailure:
            if (level == GrWarningLevel::kCaution) ++nonCriticalFailures;
            if (level == GrWarningLevel::kEnforce) ++criticalFailures;
            break;
        case GrReportCategory::kCheck:
            if (level == GrWarningLevel::kCaution) ++warnings;
            if (level == GrWarningLevel::kEnforce) {
                ++errors;
                GRangeSet instances;
                int32_t count = 0;
                if (!item.GetOccurrences(instances, count)) break;
                if (instances.Contains(0)) errorOnDocument = true;
                GRangeSet pages;
                GrGroupInstances::PagesWithoutZero(instances, pages);
                if (pages.RangeCount() > 0) {
                    errorOnPage = true;
                    pagesWithErrors.AddSet(pages);
                }
            }
            break;
        case GrReportCategory::kFix: ++fixes; break;
        case GrReportCategory::kSignOff: ++signedOff; break;
        default: break;
    }
}

int32_t ReportItemLevel(const GrReportItem& item) {
    const GrWarningLevel* level = item.GetConfiguration().GetWarningLevel();
    return level ? level->GetLevel() : 0;
}

#include "ReportItemLimiter.h"

#include "GBuffer.h"
#include "GName.h"
#include "GPrefModule.h"
#include "GRectBase.h"
#include "GrObjectID.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrReportCategory.h"
#include "GrReportDatabase.h"
#include "GrReportID.h"
#include "GrReportItem.h"
#include "GrValueBuffer.h"
#include "GrValueNumber.h"
#include "GrWarningLevel.h"
#include "ReportItemCounts.h"

ReportItemLimiter::ReportItemLimiter(GrReportDatabase* database) : fDatabase(database) {
    const GBuffer group("WayholdReport");
    const GBuffer key("MaxNumReportItems");
    const int32_t limit = GPrefModule::HasAnywhere(group, key) ? GPrefModule::GetInt(group, key) : kDefaultLimit;
    for (int32_t i = 0; i < kKindCount; ++i) {
        fLimits[i] = limit;
        fNotices[i] = nullptr;
    }
}

ReportItemLimiter::~ReportItemLimiter() {
    for (int32_t i = 0; i < fRecords.Count(); ++i) delete fRecords[i];
}

int32_t ReportItemLimiter::Classify(const GrReportItem& item) {
    const int32_t level = ReportItemLevel(item);
    switch (item.GetCategory()) {
        case GrReportCategory::kFailure: return kCriticalFailures;
        case GrReportCategory::kAnticipatedFailure:
            return level == GrWarningLevel::kEnforce ? kCriticalFailures : kNonCriticalFailures;
        case GrReportCategory::kCheck: return level == GrWarningLevel::kEnforce ? kErrors : kWarnings;
        case GrReportCategory::kFix: return kFixes;
        default: return kOthers;
    }
}

bool ReportItemLimiter::IsLimitReached(int32_t kind, int32_t count) const {
    if (kind < 0 || kind >= kKindCount) return false;
    return fLimits[kind] >= 0 && count >= fLimits[kind];
}

void ReportItemLimiter::SetLimit(int32_t kind, int32_t limit) {
    if (kind >= 0 && kind < kKindCount) fLimits[kind] = limit;
}

int32_t ReportItemLimiter::GetLimit(int32_t kind) const {
    return kind >= 0 && kind < kKindCount ? fLimits[kind] : -1;
}

GAutoPtr<GrReportItem> ReportItemLimiter::MakeOverflowItem(int32_t kind) {
    if (kind < 0 || kind >= kOthers || fNotices[kind] || !fDatabase) return GAutoPtr<GrReportItem>();
    // The notice stands with the items it replaces: the same category and,
    // for the kinds that are errors, the error level.
    static const int32_t kCategories[kOthers] = {GrReportCategory::kFailure, GrReportCategory::kAnticipatedFailure,
                                                 GrReportCategory::kCheck, GrReportCategory::kCheck,
                                                 GrReportCategory::kFix};
    const bool error = kind == kCriticalFailures || kind == kErrors;
    GrRecordConfiguration* configuration = fDatabase->GetConfigurationStore().CreateConfiguration(
        error ? GrWarningLevel::kEnforce : GrWarningLevel::kCaution, false);
    fNotices[kind] = configuration;
    configuration->GetContext()->SetStringID(kNoticeTextID + kind);
    GrRecordConstants* constants = configuration->GetConstants();
    constants->SetOwnedValue(GName("Category"),
                             GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(GrReportCategory::GetName(kCategories[kind])))));
    constants->SetOwnedValue(GName("ActionID"), GAutoPtr<GrValue>(new GrValueNumber(-1)));

    GrRecordObject* record = new GrRecordObject(GAutoPtr<GrObjectID>(new GrReportID()));
    try {
        fRecords.Append(record);
    } catch (...) {
        delete record;
        throw;
    }
    GAutoPtr<GrReportItem> item(new GrReportItem(*configuration, GRectBase<double>()));
    item->AddEntry(*record, -1);
    return item;
}

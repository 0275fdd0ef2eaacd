#pragma once
// Keeps a report from growing without bound: each kind of item (critical
// failures, non-critical failures, errors, warnings, fixes, everything else)
// has a limit, and for the first five kinds the first item past the limit
// is replaced by one notice that the list is incomplete.
#include <cstdint>

#include "GAutoPtr.h"
#include "GNonCopyable.h"
#include "GTable.h"

class GrRecordConfiguration;
class GrRecordObject;
class GrReportDatabase;
class GrReportItem;

class ReportItemLimiter : public GNonCopyable {
public:
    enum Kind : int32_t {
        kCriticalFailures = 0,
        kNonCriticalFailures = 1,
        kErrors = 2,
        kWarnings = 3,
        kFixes = 4,
        kOthers = 5,
        kKindCount = 6
    };
    // The limit when the preferences give none.
    static constexpr int32_t kDefaultLimit = 1000;
    // The notice texts: this id plus the kind.
    static constexpr int32_t kNoticeTextID = 45370;

    // Every limit from the preference "MaxNumReportItems" of
    // "WayholdReport". The database (not owned, may be null) receives the
    // notices' configurations.
    explicit ReportItemLimiter(GrReportDatabase* database);
    ~ReportItemLimiter();

    // The kind of an item, 0 to 5, by its category and level.
    static int32_t Classify(const GrReportItem& item);
    // Whether `count` items of the kind already fill its limit; never for
    // kind -1, an unknown kind or a negative limit.
    bool IsLimitReached(int32_t kind, int32_t count) const;
    void SetLimit(int32_t kind, int32_t limit);
    int32_t GetLimit(int32_t kind) const;
    // The notice of the kind, once per kind and only for kinds 0 to 4;
    // otherwise (and without a database) empty.
    GAutoPtr<GrReportItem> MakeOverflowItem(int32_t kind);

private:
    GrReportDatabase* fDatabase;
    int32_t fLimits[kKindCount];
    GrRecordConfiguration* fNotices[kKindCount];
    // The records of the notices, with their report identifiers.
    GTable<GrRecordObject*> fRecords;
};

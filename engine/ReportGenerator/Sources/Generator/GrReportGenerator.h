#pragma once
// The base of every report generator: it turns the records that a preflight
// run left in the report database into report items (one per record
// configuration and matching values), keeps at most a limited number of
// items of each kind with a notice in place of the rest, counts and orders
// the items, and then lets the subclass write its report. It writes nothing
// itself.
#include <cstdint>

#include "GDict.h"
#include "GNonCopyable.h"
#include "GRectBase.h"
#include "GTable.h"
#include "ReportItemCounts.h"

class GmProfile;
class GrRDBHolder;
class GrRecordConfiguration;
class GrRecordObject;
class GrReportItem;
class GString;
class ReportItemLimiter;
struct ReportCertifyStatus;

class GrReportGenerator : public GNonCopyable {
public:
    // True when a comes before b.
    typedef bool (*Comparator)(GrReportItem* a, GrReportItem* b);

    // The item categories of the library's report queries.
    enum QueryCategory : int32_t {
        kQueryNone = -1,
        kQueryError = 0,
        kQueryWarning = 1,
        kQueryFix = 2,
        kQuerySignOff = 3,
        kQueryFailure = 4,
        kQueryAnticipatedFailure = 5,
        kQueryCategoryCount = 6
    };

    // The holder (not owned, may be null) of the preflighted document's
    // report databases; the limiter works on its current database.
    explicit GrReportGenerator(GrRDBHolder* holder);
    virtual ~GrReportGenerator();

    // The whole run: collects the items of the holder's current database
    // (when there is one), then calls WriteReport.
    virtual void Run();
    // No critical failures and no errors.
    virtual bool IsPassed() const;
    // No critical failures, errors or warnings.
    bool HasNoErrorsOrWarnings() const;

    // Appends "3 errors, 1 warning, 2 fixes" and the like to `text`; "No
    // errors or warnings" replaces it when there are neither.
    void AppendSummaryText(GString& text) const;

    // Take the object; the previous one is deleted when it was owned.
    void SetCertifyInfo(ReportCertifyStatus* info);
    void SetProfile(GmProfile* profile, bool owned = true);
    ReportCertifyStatus* GetCertifyInfo() const { return fCertifyInfo; }
    GmProfile* GetProfile() const { return fProfile; }

    // The ordered items (filled by SortItems) and their counts.
    const GTable<GrReportItem*>& GetItems() const { return fItems; }
    int32_t GetItemCount() const { return fItems.Count(); }
    GrReportItem* GetItem(int32_t index) const;
    const ReportItemCounts& GetCounts() const { return fCounts; }
    ReportItemLimiter& GetLimiter() { return *fLimiter; }
    GrRDBHolder* GetHolder() const { return fHolder; }

    // Fills the positions of the ordered items by query category; the
    // categories need not lie together in the order.
    void IndexCategories();
    // The n-th item of the query category in the order, null when there is
    // none (also for an unknown category or before IndexCategories).
    GrReportItem* GetCategoryItem(int32_t category, int32_t n) const;
    int32_t GetCategoryItemCount(int32_t category) const;
    // The query category of an item: errors and warnings are checks of
    // level 3 and 2; a check of any other level has none.
    static int32_t GetQueryCategory(const GrReportItem& item);

    // The default order: failures and errors first, information last;
    // within a kind by level, notices last, then by configuration, first
    // page and text.
    static bool CompareReportItems(GrReportItem* a, GrReportItem* b);
    // The place of a category in the report, -1 outside 0 to 16.
    static int32_t CategoryRank(int32_t category);
    // A notice of the limiter: its records are about the report itself.
    static bool IsOverflowItem(const GrReportItem& item);

protected:
    // The subclass writes its report; it starts by calling SortItems.
    virtual void WriteReport() = 0;

    // Offers each object of a group to the items of its configuration,
    // newest first; an object no item takes makes a new item, unless the
    // kind is over its limit.
    void CollectRecords(GrRecordConfiguration* configuration, const GTable<GrRecordObject*>& objects,
                        int32_t pageIndex, const GRectBase<double>& firstBox);
    // The items of a configuration, made empty when missing.
    GTable<GrReportItem*>& FindOrCreateItemTable(GrRecordConfiguration* configuration);
    // Lists and counts every item afresh and orders the list with the
    // comparator (CompareReportItems when null).
    void SortItems(Comparator comparator);

private:
    // The count an item of this kind is held against.
    int32_t CountFor(const GrReportItem& item) const;

    GrRDBHolder* fHolder;
    GDict<GrRecordConfiguration*, GTable<GrReportItem*>*> fItemTables;
    GTable<GrReportItem*> fItems;
    ReportItemCounts fCounts;
    ReportCertifyStatus* fCertifyInfo = nullptr;
    ReportItemLimiter* fLimiter = nullptr;
    GmProfile* fProfile = nullptr;
    bool fOwnsProfile = false;
    GTable<int32_t> fCategoryPositions[kQueryCategoryCount];
};

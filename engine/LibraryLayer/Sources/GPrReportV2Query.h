#pragma once
// The report query over a report store of the current format: the items of
// the store's current database (the sign-off database when there is one),
// and, for the objects of the current item, where they are now in the
// document the report is about.
#include <cstdint>
#include <map>
#include <memory>

#include "GAutoPtr.h"
#include "GPrReportQuery.h"

class GODocument;
class GPrReportStatsGenerator;
class GrRDBHolder;
class GrRDBSliceDoc;
class GrReportItem;

class GPrReportV2Query : public GPrReportQuery {
public:
    // Collects the store's items at once. Without a document the objects
    // keep only their recorded pages.
    GPrReportV2Query(GrRDBHolder* store, GODocument* document);
    ~GPrReportV2Query() override;

    void GetError(int32_t index, GPrErrorWarningFixInfoSummary& out) override;
    void GetWarning(int32_t index, GPrErrorWarningFixInfoSummary& out) override;
    void GetFix(int32_t index, GPrErrorWarningFixInfoSummary& out) override;
    void GetSignOff(int32_t index, GPrErrorWarningFixInfoSummary& out) override;
    void GetFailure(int32_t index, GPrErrorWarningFixInfoSummary& out) override;
    void GetAnticipatedFailure(int32_t index, GPrErrorWarningFixInfoSummary& out) override;
    int32_t GetAnticipatedFailureCount() override;
    int32_t GetSignOffCount() override;
    void GetObjectInfo(int32_t index, GPrErrorWarningFixInfo& out) override;
    void GetAllObjectInfos(GTable<GPrErrorWarningFixInfo>& out) override;

    GPrReportStatsGenerator& GetGenerator() const { return *fGenerator; }
    // How many page signatures the object information has computed so far.
    int32_t GetSignatureComputations() const { return fSignatureComputations; }

    // The summary of an item of the category.
    static void FillSummary(GrReportItem& item, int32_t category, GPrErrorWarningFixInfoSummary& out);

private:
    struct PageMatch;
    typedef std::map<int32_t, std::unique_ptr<PageMatch>> PageCache;

    void GetItem(int32_t category, int32_t index, GPrErrorWarningFixInfoSummary& out);
    void FillObjectInfo(int32_t index, PageCache& cache, GPrErrorWarningFixInfo& out);
    // The current page and its match with the recorded page, computed on
    // the page's first use in a call.
    PageMatch& MatchPage(int32_t pageIndex, PageCache& cache);

    GAutoPtr<GPrReportStatsGenerator> fGenerator;
    GrReportItem* fCurrentItem = nullptr;
    int32_t fCurrentCategory = kError;
    GODocument* fDocument;
    GrRDBSliceDoc* fSlice;
    int32_t fSignatureComputations = 0;
};

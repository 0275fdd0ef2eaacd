#pragma once
// The report query over a report PDF written from a first-format report:
// its errors, warnings and fixes as the library messages interpreter reads
// them from the database the PDF keeps. Such a report knows no sign-offs,
// failures, anticipated failures or object information.
//
// While the query lives its interpreter is the engine's current report
// interpreter, except after a successful get, which clears it.
#include <cstdint>
#include <memory>

#include "GPrReportQuery.h"

class GODocument;
class GOInterpreteDBtoLibMessages;

class GPrReportV1Query : public GPrReportQuery {
public:
    // GDCException 2201 when the document keeps no first-format database.
    explicit GPrReportV1Query(GODocument* document);
    // Clears the current interpreter when it is this query's.
    ~GPrReportV1Query() override;

    void GetError(int32_t index, GPrErrorWarningFixInfoSummary& out) override;
    void GetWarning(int32_t index, GPrErrorWarningFixInfoSummary& out) override;
    void GetFix(int32_t index, GPrErrorWarningFixInfoSummary& out) override;
    // 3412, 3407 and 3413: never in such a report.
    void GetSignOff(int32_t index, GPrErrorWarningFixInfoSummary& out) override;
    void GetFailure(int32_t index, GPrErrorWarningFixInfoSummary& out) override;
    void GetAnticipatedFailure(int32_t index, GPrErrorWarningFixInfoSummary& out) override;
    int32_t GetAnticipatedFailureCount() override { return 0; }
    int32_t GetSignOffCount() override { return 0; }
    // 3411: no object information.
    void GetObjectInfo(int32_t index, GPrErrorWarningFixInfo& out) override;
    void GetAllObjectInfos(GTable<GPrErrorWarningFixInfo>& out) override;

    GOInterpreteDBtoLibMessages* GetInterpreter() const { return fInterpreter.get(); }

private:
    void GetItem(int32_t category, int32_t index, GPrErrorWarningFixInfoSummary& out);
    void ReleaseCurrent();

    std::unique_ptr<GOInterpreteDBtoLibMessages> fInterpreter;
};

#pragma once
// A maker of one kind of report from a report request.
#include <cstdint>
#include <memory>

#include "GNonCopyable.h"

class GODocument;
class GrCreateReportInfo;

class GrReportTool : public GNonCopyable {
public:
    virtual ~GrReportTool();

    // `result` is emptied and `status` set to 1 first; on success `result`
    // holds the report document (the caller's) and `status` is 0.
    virtual void CreateReport(std::unique_ptr<GODocument>& result, const GrCreateReportInfo& info,
                              int32_t& status) = 0;

protected:
    GrReportTool() = default;
};

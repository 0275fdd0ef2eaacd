#pragma once
// The tool of the annotated report. This build makes no annotated report
// yet: every request answers status 1 and no document. Which layout files
// are an annotated report's is told by IsAnnotatedReportLayout.
#include "GrReportTool.h"

class GrAnnotatedReportTool : public GrReportTool {
public:
    void CreateReport(std::unique_ptr<GODocument>& result, const GrCreateReportInfo& info,
                      int32_t& status) override;
};

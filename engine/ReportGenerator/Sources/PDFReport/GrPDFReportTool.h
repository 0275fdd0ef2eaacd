#pragma once
// The tool of the PDF report: a new PDF document filled by the PDF report
// generator from the report database of the checked document, saved when
// the request names an output path, and handed back.
#include "GrReportTool.h"

class GrPDFReportTool : public GrReportTool {
public:
    // Nothing is made for an empty layout path. Engine exceptions of the
    // generation or the save pass on; the report is then not handed back,
    // and a failed generation saves nothing.
    void CreateReport(std::unique_ptr<GODocument>& result, const GrCreateReportInfo& info,
                      int32_t& status) override;
};

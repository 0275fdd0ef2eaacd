#include "GrAnnotatedReportTool.h"

#include "GODocument.h"

void GrAnnotatedReportTool::CreateReport(std::unique_ptr<GODocument>& result, const GrCreateReportInfo&,
                                         int32_t& status) {
    result.reset();
    status = 1;
}

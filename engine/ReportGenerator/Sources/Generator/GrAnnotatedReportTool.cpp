#include "GrAnnotatedReportTool.h"

#include "GODocument.h"
#include "GPathName.h"
#include "GString.h"

void GrAnnotatedReportTool::CreateReport(std::unique_ptr<GODocument>& result, const GrCreateReportInfo&,
                                         int32_t& status) {
    result.reset();
    status = 1;
}

bool IsAnnotatedReportLayoutFile(const GPathName&, GString& layoutName) {
    layoutName.Clear();
    return false;
}

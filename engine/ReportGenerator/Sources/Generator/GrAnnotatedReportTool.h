#pragma once
// The tool of the annotated report. This build makes no annotated report:
// every request answers status 1 and no document, and no layout file is
// taken for an annotated report's.
#include "GrReportTool.h"

class GPathName;
class GString;

class GrAnnotatedReportTool : public GrReportTool {
public:
    void CreateReport(std::unique_ptr<GODocument>& result, const GrCreateReportInfo& info,
                      int32_t& status) override;
};

// Whether the file is a layout of the annotated report, with its layout
// name; false, with the name emptied, in this build.
bool IsAnnotatedReportLayoutFile(const GPathName& path, GString& layoutName);

#pragma once
// What the PDF report generator takes from the active configuration: the
// web link that reports carry and the default report template (empty: the
// library's own).
#include "GPathName.h"
#include "GString.h"

class GrPDFReportGenerator {
public:
    GrPDFReportGenerator() = delete;
    static void SetHelpLink(const GString& link);
    static const GString& GetHelpLink();
    static void SetDefaultTemplate(const GPathName& path);
    static const GPathName& GetDefaultTemplate();
};

#pragma once
// What the PDF report generator takes from the active configuration: the
// web link that reports carry and the default report template (empty: the
// library's own); and of one generator, the checked document's path and the
// path of the report it writes.
#include "GPathName.h"
#include "GString.h"

class GrPDFReportGenerator {
public:
    GrPDFReportGenerator() = default;
    GrPDFReportGenerator(const GrPDFReportGenerator&) = delete;
    GrPDFReportGenerator& operator=(const GrPDFReportGenerator&) = delete;

    const GPathName& GetDocumentPath() const { return fDocumentPath; }
    const GPathName& GetReportPath() const { return fReportPath; }

    static void SetHelpLink(const GString& link);
    static const GString& GetHelpLink();
    static void SetDefaultTemplate(const GPathName& path);
    static const GPathName& GetDefaultTemplate();

private:
    friend void SetDocumentPath(GrPDFReportGenerator& generator, const GPathName& path);
    friend void SetReportPath(GrPDFReportGenerator& generator, const GPathName& path);

    GPathName fDocumentPath;
    GPathName fReportPath;
};

void SetDocumentPath(GrPDFReportGenerator& generator, const GPathName& path);
void SetReportPath(GrPDFReportGenerator& generator, const GPathName& path);

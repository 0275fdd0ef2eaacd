#pragma once
// A request for a PDF report over an extracted report database of the first
// format. A plain holder; the document is not owned.
#include "GPathName.h"

class GODocument;

class GPrCreateReportDocumentV1 {
public:
    GPrCreateReportDocumentV1() = default;
    GPrCreateReportDocumentV1(const GPrCreateReportDocumentV1&) = default;
    GPrCreateReportDocumentV1& operator=(const GPrCreateReportDocumentV1&) = default;
    virtual ~GPrCreateReportDocumentV1();

    const GPathName& GetSourcePath() const { return fSourcePath; }
    void SetSourcePath(const GPathName& path) { fSourcePath = path; }
    GODocument* GetDocument() const { return fDocument; }
    void SetDocument(GODocument* document) { fDocument = document; }
    const GPathName& GetOutputPath() const { return fOutputPath; }
    void SetOutputPath(const GPathName& path) { fOutputPath = path; }

private:
    GPathName fSourcePath;
    GODocument* fDocument = nullptr;
    GPathName fOutputPath;
};

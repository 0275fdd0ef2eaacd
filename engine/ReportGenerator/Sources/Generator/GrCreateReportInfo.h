#pragma once
// A report request of the engine library: which report database, which
// layout, where the report goes and which checked document it is about.
// All paths start empty and all pointers null; nothing pointed to is owned.
#include <cstdint>

#include "GPathName.h"

class GODocument;
class GmProfile;
class GrRDBHolder;
struct ReportCertifyStatus;

class GrCreateReportInfo {
public:
    GrCreateReportInfo() = default;
    virtual ~GrCreateReportInfo();

    void SetLayoutPath(const GPathName& path) { layoutPath = path; }
    void SetOutputPath(const GPathName& path) { outputPath = path; }
    void SetDocumentDisplayPath(const GPathName& path) { documentDisplayPath = path; }
    void SetReportLocationPath(const GPathName& path) { reportLocationPath = path; }
    void SetDocumentFilePath(const GPathName& path) { documentFilePath = path; }
    void SetDocumentObject(GODocument* document) { documentObject = document; }

    // The report databases of the checked document.
    GrRDBHolder* holder = nullptr;
    // The report layout file; empty: no report.
    GPathName layoutPath;
    // Optional: the certified-workflow information and the profile shown.
    ReportCertifyStatus* certifyInfo = nullptr;
    GmProfile* profile = nullptr;
    // Where the report is saved; empty: it is not saved.
    GPathName outputPath;
    // Where the report will be placed, for relative links; empty: outputPath.
    GPathName reportLocationPath;
    // The checked document open in the engine, or null.
    GODocument* documentObject = nullptr;
    // How the report names the checked document; empty: by its own path.
    GPathName documentDisplayPath;
    // The checked file, used when there is no document object.
    GPathName documentFilePath;
    // Carried for the requester; no tool reads them.
    int32_t kind = 0;
    int32_t firstOption = 0;
    int32_t secondOption = 0;
    int32_t lastValue = 0;
};

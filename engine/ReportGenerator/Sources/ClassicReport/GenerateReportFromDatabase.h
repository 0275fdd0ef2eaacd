#pragma once
// The driver of the classic PDF report of one checked document: it chooses
// the section files, asks the current report interpreter for both passes of
// the report and stores the report database, the profile and the file
// information inside the saved report.
#include <cstdint>

class GPathName;
class GmProfile;
class XAReportDatabase;
class XAReportFileInfo;
struct ReportCertifyStatus;

// Results of GenerateReportFromDatabase.
constexpr int32_t kReportWritten = 0;
constexpr int32_t kReportWrittenWithErrors = 3401;
constexpr int32_t kReportNotComposed = 3402;

// The section mask of a profile: -1 without one, 0 for a version-1
// profile, else the bits of the information sections its settings turn off
// (8 fonts, 4 images, 2 colours, 1 OPI).
int32_t ReportSectionMask(const GmProfile* profile);

// Writes the report at `reportPath`. The current report interpreter must be
// a GOInterpreteDBtoPDFReport (40017 otherwise). With an empty
// `sectionFolder` the section files are temporary files that go at the
// end; otherwise they are written into that folder and kept, the text
// report of the run. The new report is made beside `reportPath` and takes
// its place only when it is complete: a failure, and result 3402, leave
// whatever was there before. `profile` and `status` may be null.
int32_t GenerateReportFromDatabase(const GPathName& reportPath, XAReportDatabase& database, GmProfile* profile,
                                   const GPathName& sectionFolder, XAReportFileInfo& fileInfo,
                                   ReportCertifyStatus* status);

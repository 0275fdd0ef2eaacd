#include "CertifyReport.h"

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "ApplicationFolders.h"
#include "FileSpec.h"
#include "GADict.h"
#include "GADoc.h"
#include "GName.h"
#include "GODocument.h"
#include "GPathName.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwHistoryKeys.h"

namespace KvelCertify {

const char16_t kKeptReportNotAvailable[] =
    u"The preflight report kept in the certified document: not available in this build";

namespace {

// Whether the history's current preflight record keeps a report database,
// written out to a private temporary file to be asked. True when the file
// cannot be made: nothing then shows that no report is kept, and the entry
// saying it is not available is the safe answer.
bool CertifyReportIsKept(GcwCertifyWorkflowInterface& workflow, const GADoc& document) {
    const int32_t record = workflow.GetPreflightRecordId(document);
    if (record < 0) return false;
    KvelSys::FileSpec folder;
    if (!KvelSys::FindFolder(folder, KvelSys::Core::FourCharCode("temp"), true)) return true;
    std::string path;
    folder.GetPath(path);
    if (path.empty() || path.back() != '/') path += '/';
    path += "KeptReportXXXXXX";
    const int fd = ::mkstemp(&path[0]);
    if (fd < 0) return true;
    ::close(fd);
    int32_t kind = 0;
    try {
        kind = workflow.WriteKeptReport(document, record, GPathName(path.c_str()));
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
    ::unlink(path.c_str());
    return kind != 0;
}

}  // namespace

Report::~Report() = default;

void Report::AddEntry(const Entry& entry) {
    fEntries.push_back(entry);
    fEntryTypes.push_back(entry.type);
}

void Report::RunOver(KvelSys::Core::ErrorReporter& reporter) const {
    for (size_t index = 0; index < fEntries.size(); ++index)
        reporter.Report(ReportEntryError(fEntries[index], static_cast<int32_t>(index)));
}

namespace {

int32_t SeverityOfReportEntry(int32_t type) {
    switch (type) {
    case Report::kWarning:
        return 2;
    case Report::kSignOff:
    case Report::kFix:
        return 0;
    default:
        return 3;
    }
}

}  // namespace

ReportEntryError::ReportEntryError(const Report::Entry& entry, int32_t index)
    : KvelSys::Core::Error(SeverityOfReportEntry(entry.type)), fEntry(entry), fIndex(index) {}

ReportEntryError::~ReportEntryError() = default;

std::unique_ptr<Report> MakeCertifyReport(GODocument& document) {
    std::unique_ptr<Report> report(new Report);
    GADict catalog;
    document.GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid() || !catalog.Has(GName(GcwHistoryKeys::kPrivateDict))) return report;
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    // Without the workflow nothing tells whether a report is kept; a kept
    // one is a report database this build does not read into results.
    if (workflow == nullptr || CertifyReportIsKept(*workflow, document.GetGADoc())) {
        Report::Entry entry;
        entry.message = kKeptReportNotAvailable;
        entry.type = Report::kFailure;
        report->AddEntry(entry);
    }
    return report;
}

}  // namespace KvelCertify

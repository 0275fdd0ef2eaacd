#pragma once
// The results of a preflight as the editor shows and signs them off: one
// entry per result, in the report's order. The report a certified document
// keeps is made when the document loads.
#include <cstdint>
#include <memory>
#include <vector>

#include "Error.h"
#include "Uni16String.h"

class GODocument;

namespace KvelCertify {

class Report {
public:
    // The kinds of entries.
    enum : int32_t {
        kFailure = 0,
        kError = 1,
        kErrorSignOffAllowed = 2,
        kSignOff = 3,
        kWarning = 4,
        kAnticipatedFailure = 5,
        kFix = 6
    };
    struct Entry {
        KvelSys::Core::uni16string message;
        // The sign-off reason of a sign-off, else empty.
        KvelSys::Core::uni16string detail;
        int32_t type = kFailure;
        // The page number the result names; 0 for none.
        int32_t page = 0;
    };

    Report() = default;
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    virtual ~Report();

    void AddEntry(const Entry& entry);
    bool IsEmpty() const { return fEntries.empty(); }
    size_t GetEntryCount() const { return fEntries.size(); }
    const Entry& GetEntry(size_t index) const { return fEntries[index]; }
    int32_t GetEntryType(size_t index) const { return fEntryTypes[index]; }

    // Reports one error per entry, in order, to the reporter (a document's
    // error list, within the collection level the document opens for it).
    void RunOver(KvelSys::Core::ErrorReporter& reporter) const;

private:
    std::vector<Entry> fEntries;
    std::vector<int32_t> fEntryTypes;
};

// One entry of a report as an error: failures and errors of severity 3,
// warnings 2, sign-offs and fixes information.
class ReportEntryError : public KvelSys::Core::Error {
public:
    ReportEntryError(const Report::Entry& entry, int32_t index);
    ReportEntryError(const ReportEntryError& other) = default;
    ~ReportEntryError() override;

    KvelSys::Core::uni16string GetDescription() const override { return fEntry.message; }
    KvelSys::Core::uni16string GetMessageText() const override { return fEntry.message; }
    KvelSys::Core::Error* Clone() const override { return new ReportEntryError(*this); }
    const Report::Entry& GetEntry() const { return fEntry; }
    // The entry's place in its report.
    int32_t GetIndex() const { return fIndex; }

private:
    Report::Entry fEntry;
    int32_t fIndex;
};

// The message of the one failure a certified document's report holds when
// it cannot be read here.
extern const char16_t kKeptReportNotAvailable[];

// The report made from the document's certified-document data at load:
// empty for a file without the maker's private data, or whose certified
// history keeps no preflight report; for one that keeps a report, or whose
// history cannot be asked because the certify workflow is not running, a
// report of one failure: reading kept reports is not available in this
// build. Engine failures while reading the catalog pass to the caller.
std::unique_ptr<Report> MakeCertifyReport(GODocument& document);

}  // namespace KvelCertify

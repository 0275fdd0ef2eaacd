/*
 * Runs a preflight over a document and writes reports from stored results. Process loads fonts and
 * string files, takes the active configuration and gives it to a runner, which validates it,
 * settles the pages, decides whether a certified document can keep its earlier result, walks the
 * pages and updates the certify record. The report store moves from the process info into the
 * runner and back again, after an exception too, and the run's own messages are committed to its
 * main database. Failures leave as GDCException with a number. CreateReportDocument is a separate
 * entry that shares only the loading of resources with a run.
 */
#include "GPrInterface.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "GAutoPtr.h"
#include "GBaseInitialize.h"
#include "GBuffer.h"
#include "GCSettingsContext.h"
#include "GDCException.h"
#include "GException.h"
#include "GFFileManager.h"
#include "GFileFormat.h"
#include "GFileSystem.h"
#include "GICCProfileReader.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVActor.h"
#include "GOVChangeLogger.h"
#include "GOVChangeLoggerCertify.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GOVisitorBase.h"
#include "GPageSet.h"
#include "GPathName.h"
#include "GPrCPClient.h"
#include "GPrConfig.h"
#include "GPrCreateReportDocumentV2.h"
#include "GPrProcessInfo.h"
#include "GPrProgressCenter.h"
#include "GPrReportStatsGenerator.h"
#include "GPrReportV1Query.h"
#include "GPrReportV2Query.h"
#include "GPrSupportedLanguages.h"
#include "GPrVarnetWFParams.h"
#include "GProgressStep.h"
#include "GRangeSet.h"
#include "GSpecialFolder.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GcpVudurudizData.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GflFlavorData.h"
#include "GmAcquiredFile.h"
#include "GmProfileRunSupport.h"
#include "GmProfile.h"
#include "GrCertifiedVudurudizInfo.h"
#include "GrDefaultLogging.h"
#include "GrDocumentID.h"
#include "GrRDBHolder.h"
#include "ReportCertifyStatus.h"
#include "ReportItemCounts.h"
#include "GrRecord.h"
#include "GrAnnotatedReportTool.h"
#include "GrCreateReportInfo.h"
#include "GrRecordConfiguration.h"
#include "GrReportDatabase.h"
#include "GrReportTool.h"
#include "GrReportToolManager.h"
#include "GrValueNumber.h"

namespace {

// These numbers travel in a GDCException to the caller; the run's records use the separate message
// numbers of the tables below.
constexpr int32_t kPiNoActiveConfig = 2215;
constexpr int32_t kPiRunGoingOn = 3601;
constexpr int32_t kPiPagesOutside = 3602;
constexpr int32_t kPiXYZMissing = 2013;
constexpr int32_t kPiXYZNotProfile = 2014;
constexpr int32_t kPiXYZNotXYZ = 2015;
constexpr int32_t kPiNoReportWritten = 3402;
constexpr int32_t kPiClientWritesNoReports = 9999;
constexpr int32_t kPiUnsavedChanges = 2220;

constexpr int32_t kPiFailureCategory = 13;
constexpr int32_t kPiFailureLevel = 3;
// A check's record at the enforced level: an error.
constexpr int32_t kPiErrorCategory = 3;
constexpr int32_t kPiErrorLevel = 3;

// The lowest version of string files this build reads.
constexpr int32_t kPiOldestStringFiles = 4000;
constexpr int32_t kPiStringFileDigits = 4;

// Colour engines that cannot serve a run: none and the platform's own.
constexpr int32_t kPiNoColourEngine = 0;
constexpr int32_t kPiPlatformColourEngine = 4;

const char kPiTestErrorMarker[] = "PalvenneTestError";
const char kPiTestExitMarker[] = "PalvenneTestExit";

// PiRegisterRunMessages looks up the first entry to learn whether the tables are present. The
// names between percent signs must equal the value names that DropUnreadablePages passes to Write.
const GStringTableItem kPiRunMessages[] = {
    {10000001, "The configuration of the run has a problem"},
    {10003602, "A page range of the run lies outside the document"},
    {10003603, "The run has no action to perform"},
    {10003604, "An action of the run is not set up correctly"},
    {10003605, "Neither a preflight profile nor an action list was given"},
    {10003606, "The preflight profile cannot be used by this version of the program"},
    {10003607, "The run was cancelled by the user"},
    {10003608, "The preflight profile could not be read"},
    {10003609, "An action list cannot be used by this version of the program"},
    {10003610, "A font folder of the configuration does not exist"},
    {10003611, "A colour profile of the configuration cannot be used"},
    {10003613, "The page tree of the document cannot be read: no page was checked"},
    {10003614, "The page tree of the document is damaged: of the %PageCount% pages it claims, %PagesNotChecked% cannot "
               "be read and were not checked"},
};

// The reasons a run gives in its certify record.
constexpr int32_t kPiAlreadyPreflighted = 307114;
// The beginning of a sentence: DecideVudurudiz adds a space and one of the next four texts, for
// example "Document was preflighted, because it was not preflighted before".
constexpr int32_t kPiPreflightedBecause = 307115;
constexpr int32_t kPiSessionHadActions = 307116;
constexpr int32_t kPiNotPreflightedBefore = 307117;
constexpr int32_t kPiVersionsDiffer = 307118;
constexpr int32_t kPiProfileDiffers = 307119;
constexpr int32_t kPiStartedWorkflow = 307124;
constexpr int32_t kPiProfileReplaced = 307126;
// Follows kPiAlreadyPreflighted and a space when the skip rests on a stricter profile and not on a
// match.
constexpr int32_t kPiStricterProfile = 307142;
const GStringTableItem kPiCertifyReasons[] = {
    {kPiAlreadyPreflighted, "Varnet PDF was already preflighted, re-preflighting was not necessary"},
    {kPiPreflightedBecause, "Document was preflighted, because"},
    {kPiSessionHadActions, "the session contained actions"},
    {kPiNotPreflightedBefore, "it was not preflighted before"},
    {kPiVersionsDiffer, "the software versions are different"},
    {kPiProfileDiffers, "the Certified Vudurudiz Profile differs from the new Vudurudiz Profile"},
    {kPiStartedWorkflow, "Started Varnet PDF workflow"},
    {kPiProfileReplaced, "Changed Certified Vudurudiz Profile to new Vudurudiz Profile"},
    {kPiStricterProfile, "because the Varnet PDF was already preflighted using a stricter Vudurudiz Profile"},
};
// The kept report of a certified document cannot be extracted.
constexpr int32_t kPiNoKeptReport = 3403;

// Registered whenever the table lacks them: a shut-down of the report
// layer empties the string tables, and a later run must still name its
// problems.
void PiRegisterRunMessages() {
    GString present;
    // One message stands for both tables, because they are added together; the text it fetches is
    // not used.
    if (GStringTable::GetLanguageString(GString("enUS"), kPiRunMessages[0].id, present)) return;
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kPiRunMessages,
                             static_cast<int32_t>(sizeof(kPiRunMessages) / sizeof(kPiRunMessages[0])));
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kPiCertifyReasons,
                             static_cast<int32_t>(sizeof(kPiCertifyReasons) / sizeof(kPiCertifyReasons[0])));
}

std::string PiUTF8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// Adds the folder to the font-file manager's list once it exists.
bool PiLoadFolder(GSpecialFolder code, int32_t list) {
    const GPathName folder(code);
    // False leaves the caller's loaded flag unset, so a folder that comes into being later is
    // picked up by the next call.
    if (folder.GetString().IsEmpty() || !GFileSystem::FolderExistsNoThrow(folder)) return false;
    GFFileManager::Instance().AddFolder(list, PiUTF8(folder.GetPlatformPath()));
    return true;
}

// The records a run writes in its own name: action -1, one document-level
// hit per message with the numbers its message names; category "Failure"
// unless an error is asked for.
class PiRunRecords : public GrDefaultLogging {
public:
    explicit PiRunRecords(bool error = false) : fError(error) {}

    int32_t GetActionID() const override { return -1; }
    int32_t GetCategory() const override { return fError ? kPiErrorCategory : kPiFailureCategory; }

    // Callers make a database current with a GrReportDatabaseScope before this call and commit it
    // afterwards; neither happens here. Without a configuration or a record the message is dropped
    // silently.
    void Write(int32_t message, const std::vector<std::pair<const char*, int32_t>>& numbers = {}) {
        GrRecordConfiguration* configuration = CreateConfiguration(fError ? kPiErrorLevel : kPiFailureLevel);
        if (!configuration) return;
        SetConfigurationMessage(configuration, message);
        ConfigurationScope scope(*this, configuration);
        GrRecord* record = RecordForCurrentPlace();
        if (!record) return;
        // The document ID ties the hit to the document as a whole and not to a page.
        record->AddValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(-1)),
                         GAutoPtr<GrObjectID>(new GrDocumentID()));
        for (const auto& number : numbers)
            record->AddValue(GName(number.first), GAutoPtr<GrValue>(new GrValueNumber(number.second)),
                             GAutoPtr<GrObjectID>(new GrDocumentID()));
    }

private:
    bool fError;
};

// Runs `action` when the scope ends, normally or by an exception.
template <class F>
class PiExitAction {
public:
    explicit PiExitAction(F action) : fAction(action) {}
    // A destructor is noexcept unless declared otherwise, so an exception that left the action
    // would end the process.
    ~PiExitAction() { fAction(); }
    // A copy would run the action a second time.
    PiExitAction(const PiExitAction&) = delete;
    PiExitAction& operator=(const PiExitAction&) = delete;

private:
    F fAction;
};

// The number of the digits that follow `marker` at the start of `name`; true
// when the name begins with the marker.
bool PiMarkerNumber(const std::string& name, const char* marker, int32_t& number) {
    // "PalvenneTestError3602.pdf" with the first marker gives 3602, and a marker without digits
    // gives 0. When the marker is absent, number keeps the caller's value.
    const std::string prefix(marker);
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    int64_t value = 0;
    for (size_t i = prefix.size(); i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        value = value * 10 + (name[i] - '0');
        // Stopping here keeps the 64-bit value from overflowing and makes the cast below exact:
        // the digits 99999999999 give 2147483647.
        if (value > INT32_MAX) {
            value = INT32_MAX;
            break;
        }
    }
    number = static_cast<int32_t>(value);
    return true;
}

// One run of Process: holds the configuration locked while it lives.
class GPrProcessRunner {
public:
    // Process tests this lock before it makes a runner, so a second run on the same configuration
    // is refused while this one lives. The runner keeps references only: both objects must outlive
    // it.
    GPrProcessRunner(GPrConfig& config, GPrProcessInfo& info) : fConfig(config), fInfo(info) {
        fConfig.SetLocked(true);
    }
    // Also reached when Run throws, so a failed or cancelled run leaves the configuration usable
    // for the next one.
    ~GPrProcessRunner() { fConfig.SetLocked(false); }
    GPrProcessRunner(const GPrProcessRunner&) = delete;
    GPrProcessRunner& operator=(const GPrProcessRunner&) = delete;

    void Run();

private:
    void CheckTestHooks();
    void CheckConfigurationErrors();
    void NormalizePageRanges();
    void PrepareCertifiedSession(bool& certified, bool& skip, bool& recordsVudurudiz, bool& certifiedNow);
    void Execute(bool certifiedNow, bool recordsVudurudiz, bool certified);
    void UpdateCertifyStatus(bool certifiedNow);
    void FillHalf(GrCertifiedVudurudizInfo::Half& half);
    void DecideVudurudiz(bool certified, bool& skip, bool& recordsVudurudiz);
    void ExtractPreviousReport();
    void RecordVudurudizResult();
    void RecordResult(int32_t message);
    void DropUnreadablePages(int32_t count);
    bool IsCertified() const;

    GPrConfig& fConfig;
    GPrProcessInfo& fInfo;
    // The pages to walk, counted from 0. NormalizePageRanges sets them and DropUnreadablePages
    // narrows them; the later steps only read them.
    GRangeSet fPages;
    // Set by Run and not deleted here. It stays null when the info has no document, and the steps
    // that need one test for that.
    GODocument* fDocument = nullptr;
    // Held here during the run only; the exit action in Run gives it back to the info.
    GAutoPtr<GrRDBHolder> fStore;
};

// Asks the workflow afresh on each call, because applying the workflow may change the answer.
// Without a workflow or a document it is false.
bool GPrProcessRunner::IsCertified() const {
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    return workflow && fDocument && workflow->IsCertified(fDocument->GetGADoc());
}

void GPrProcessRunner::Run() {
    fDocument = fInfo.GetDocument();
    // The store leaves the info for the length of the run. An info without one gets a new store,
    // so the later steps use fStore without testing it.
    fStore = fInfo.TakeReportStore();
    if (!fStore.Get()) fStore = GAutoPtr<GrRDBHolder>(new GrRDBHolder());
    // The results of the document's pages go into the document's slice.
    if (fDocument) fStore.Get()->SetDocument(fDocument->GetGADoc());
    // Declared outside the try block, so it runs after the handler below: the record of a cancel
    // is already in the store when the info gets it back.
    PiExitAction<std::function<void()>> handBack([this] { fInfo.SetReportStore(fStore); });
    try {
        {
            // The three shares add up to the whole run: 0.02 for the checks, 0.03 for the
            // preparation and 0.95 for the walk.
            GProgressStep step(0.02);
            CheckTestHooks();
            CheckConfigurationErrors();
            NormalizePageRanges();
            // The count is taken before the pages are read, because reading can correct it and the
            // message must name the number the document claimed.
            DropUnreadablePages(fDocument ? fDocument->GetPageCount() : 0);
        }
        bool certified = false, skip = false, recordsVudurudiz = false, certifiedNow = false;
        {
            GProgressStep step(0.03);
            PrepareCertifiedSession(certified, skip, recordsVudurudiz, certifiedNow);
        }
        // The last chance to cancel before the walk starts.
        if (GPrProgressCenter* center = GPrProgressCenter::GetProgressCenter()) center->CheckAbort();
        if (!skip) {
            // A run that is to record its own result leaves the status open; UpdateCertifyStatus
            // then writes the text and settles it. In other runs the status read from the document
            // stands.
            if (GrCertifiedVudurudizInfo* record = fInfo.GetCertifyRecord())
                record->SetStatusSettled(!recordsVudurudiz);
            GProgressStep step(0.95);
            Execute(certifiedNow, recordsVudurudiz, certified);
        }
        // Reached after a skipped run too. The record is absent when the document was certified
        // neither before nor after the workflow was applied.
        if (fInfo.GetCertifyRecord()) UpdateCertifyStatus(certifiedNow);
    } catch (const GAbortException&) {
        // Only a cancel gets its record here. Configuration and page range problems have written
        // theirs before they throw, and the exception goes on to the caller in either case.
        RecordResult(GPrInterface::kMessageCancelled);
        throw;
    }
}

void GPrProcessRunner::CheckTestHooks() {
    if (!fDocument) return;
    const std::string name = PiUTF8(fDocument->GetPathName().GetLeafName());
    int32_t number = 0;
    if (PiMarkerNumber(name, kPiTestErrorMarker, number)) {
        // A marker without a number, or with 0, has no effect and the run goes on.
        if (number != 0) throw GDCException(number);
        return;
    }
#ifdef OV_TEST_EXIT_HOOK
    // Only test builds let a file name end the process.
    if (PiMarkerNumber(name, kPiTestExitMarker, number)) std::_Exit(number);
#else
    (void)kPiTestExitMarker;
#endif
}

void GPrProcessRunner::CheckConfigurationErrors() {
    int32_t count = 0;
    // The first call only counts the problems; the second fills the array and sets the count
    // again, which is why it is tested twice.
    fConfig.Validate(nullptr, count);
    if (count <= 0) return;
    std::unique_ptr<int32_t[]> codes(new int32_t[count]);
    fConfig.Validate(codes.get(), count);
    if (count <= 0) return;
    // Each problem gets a record, but the exception can carry only the first code: with 3603 and
    // 3201 there are two records and 3603 is thrown.
    for (int32_t i = 0; i < count; ++i) RecordResult(GPrInterface::MessageOfProblem(codes[i]));
    throw GDCException(codes[0]);
}

void GPrProcessRunner::NormalizePageRanges() {
    const GRangeSet& asked = fInfo.GetPageRanges();
    const int32_t n = fDocument ? fDocument->GetPageCount() : 0;
    GRangeSet all;
    // Without pages the set stays empty; 0 to n - 1 would be no valid range.
    if (n > 0) all.AddRange(0, n - 1);
    // No range given means the whole document, just as an explicit "all" does.
    if (asked.RangeCount() == 0 && !asked.IsAll()) {
        fPages = all;
        return;
    }
    if (asked.IsAll()) {
        fPages = all;
        return;
    }
    GRangeSet pages;
    bool outside = false;
    for (int32_t i = 0; i < asked.RangeCount(); ++i) {
        int32_t start = 0, length = 0;
        asked.GetRange(i, start, length);
        // Computed in 64 bits, because start 5 with length INT32_MAX would overflow 32 bits.
        int64_t last = static_cast<int64_t>(start) + length - 1;
        // A length that reaches up to INT32_MAX means "to the end". With 10 pages, start 4 and
        // length 2147483643, last becomes 9. A start past the last page is not rescued by this and
        // counts as outside.
        if (start < n && length == INT32_MAX - start) last = n - 1;
        // The last test refuses empty ranges: start 3 with length 0 gives last = 2. In a document
        // without pages no explicit range passes.
        if (start < 0 || last > n - 1 || last < start) {
            outside = true;
            continue;
        }
        pages.AddRange(start, static_cast<int32_t>(last));
    }
    // One record serves however many ranges are outside, and the valid ranges are not run either.
    if (outside) {
        RecordResult(GPrInterface::kMessagePagesOutside);
        throw GDCException(kPiPagesOutside);
    }
    fPages = pages;
}

// A page tree that cannot be read, or that holds fewer pages than it
// claims, leaves pages unchecked: the run says so as an error, and walks
// only the pages that can be read, so that no check fails for want of a
// page. The pages are read in order, as the walk reads them; a page the
// tree does not hold corrects the document's count, and every later page
// is then beyond it. A page met again (a tree that loops back into itself)
// is no page of its own.
void GPrProcessRunner::DropUnreadablePages(int32_t count) {
    if (!fDocument) return;
    // Opens its own database scope and commits at once, so the message is stored before the walk
    // makes the database current for its own records.
    const auto record = [this](int32_t message, const std::vector<std::pair<const char*, int32_t>>& numbers) {
        GrReportDatabase* database = fStore.Get()->GetMain(true);
        GrReportDatabaseScope current(database);
        PiRunRecords(true).Write(message, numbers);
        database->Commit();
    };
    // A negative count stands for a tree that cannot be read. NormalizePageRanges has left fPages
    // empty in that case, so the run goes on with no page to walk.
    if (count < 0) {
        record(GPrInterface::kMessageNoPageReadable, {});
        return;
    }
    GRangeSet readable;
    int32_t lost = 0;
    std::unordered_set<const void*> seen;
    for (int32_t r = 0; r < fPages.RangeCount(); ++r) {
        int32_t start = 0, length = 0;
        fPages.GetRange(r, start, length);
        const int64_t end = static_cast<int64_t>(start) + length;
        for (int32_t index = start; index < end; ++index) {
            // Past the corrected count no page is read: the rest of the
            // range counts at once (a claim of billions ends here).
            if (index >= fDocument->GetPageCount()) {
                // Take pages 0 to 9, where reading index 4 fails and corrects the count to 4.
                // Index 4 is counted below as one lost page, then index 5 adds 10 - 5 = 5 here,
                // which makes 6.
                lost += static_cast<int32_t>(end - index);
                break;
            }
            bool read = false;
            // An ordinary exception costs only the page being read. A cancel or a lack of memory
            // says nothing about the page, so these two leave the run instead of being counted.
            try {
                const GSharedObject<GOPage> page = fDocument->GetPage(index);
                // The address of the page's dictionary object identifies the page. The insertion
                // fails for an address seen before, which turns a repeated page into a lost one.
                read = page && seen.insert(page->GetDict().GetObjectImp()).second;
            } catch (const GAbortException&) {
                throw;
            } catch (const GMemoryException&) {
                throw;
            } catch (const GException&) {
            }
            if (read)
                readable.AddRange(index, index);
            else
                ++lost;
        }
    }
    if (lost == 0) return;
    // Lost pages do not stop the run: it goes on with what can be read, even if that is nothing,
    // and the record tells the reader what is missing.
    fPages = readable;
    if (readable.RangeCount() == 0)
        record(GPrInterface::kMessageNoPageReadable, {});
    else
        record(GPrInterface::kMessagePagesNotReadable, {{"PagesNotChecked", lost}, {"PageCount", count}});
}

void GPrProcessRunner::PrepareCertifiedSession(bool& certified, bool& skip, bool& recordsVudurudiz,
                                               bool& certifiedNow) {
    // Must be asked before the workflow is applied below, because the record and the decision both
    // need the earlier state.
    certified = IsCertified();
    // The copy is made from the profile's file, as the profile was read.
    GmProfile* profile = fConfig.GetProfile();
    // The path is empty without a profile, or when the profile's document has no path; then no
    // copy is kept.
    const GPathName profilePath = profile ? profile->GetRoot().GetDoc().PathName() : GPathName();
    if (!profilePath.GetString().IsEmpty())
        fInfo.SetProfileCopy(GAutoPtr<GmAcquiredProfile>(new GmAcquiredProfile(profilePath)));
    const GPrVarnetWFParams& params = *fConfig.GetVarnetWFParams();
    const int32_t mode = params.GetMode();
    // The record is made for a document that is to become certified or that is certified and stays
    // so. Other modes get no new one.
    if (mode == GPrVarnetWFParams::kBeginCertifying || (mode == GPrVarnetWFParams::kKeepState && certified)) {
        GAutoPtr<GrCertifiedVudurudizInfo> record(new GrCertifiedVudurudizInfo());
        record->SetKind(2);
        record->SetCertifiedBefore(certified);
        // Filled now, while the document still carries what the previous run left in it.
        if (certified) FillHalf(record->GetBefore());
        // Must come before DecideVudurudiz, which finds the record through fInfo and adds its
        // reason to it.
        fInfo.SetCertifyRecord(record);
    }
    DecideVudurudiz(certified, skip, recordsVudurudiz);
    // The kept report takes the place of the run's results and is fetched before the workflow
    // touches the document. Here a document is certain, since skip stays false without one.
    if (skip) {
        GProgressStep step(0.95);
        ExtractPreviousReport();
    }
    if (fDocument) GPrVarnetWorkflow::ApplyVarnetWorkflow(fDocument->GetGADoc(), skip);
    certifiedNow = IsCertified();
    // A record that is kept from here on implies a document, because IsCertified is false without
    // one. UpdateCertifyStatus relies on this and does not test for it.
    if (!certified && !certifiedNow) fInfo.SetCertifyRecord(GAutoPtr<GrCertifiedVudurudizInfo>());
}

// Describes the certified profile and status as the document holds them at this moment, so the
// same method serves the state before and the state after the run. It needs a document.
void GPrProcessRunner::FillHalf(GrCertifiedVudurudizInfo::Half& half) {
    std::unique_ptr<GcpVudurudizData> data(GcpVudurudizDataMgr::CreateData(fDocument->GetGADoc()));
    GmProfile* certifiedProfile = data->GetCertifiedProfile();
    // Placeholder texts keep the half complete for a certified document that has no profile.
    if (!certifiedProfile) {
        half.profileName = half.profileDescription = half.profileSecondDescription = GString("-");
        half.comparison = GString("no profile");
        half.profileKind = 0;
        half.status = GrCertifiedVudurudizInfo::GetStatusText(GrCertifiedVudurudizInfo::kStatusNotPreflightable);
        return;
    }
    certifiedProfile->GetName(half.profileName);
    // The description fields take the profile's author and company.
    certifiedProfile->GetAuthor(half.profileDescription);
    certifiedProfile->GetCompany(half.profileSecondDescription);
    half.comparison = GString("No match");
    // Without a profile in the configuration the comparison stays at "No match".
    if (GmProfile* runProfile = fConfig.GetProfile()) {
        uint8_t match = 0, stricter = 0;
        // The certified profile goes first: "stricter" is then read as the certified one being
        // stricter than the run's.
        GmProfileComparison(*certifiedProfile, *runProfile, match, stricter);
        if (match)
            half.comparison = GString("Match");
        else if (stricter)
            half.comparison = GString("Stricter");
    }
    half.profileKind = 2;
    half.status = GrCertifiedVudurudizInfo::GetStatusText(data->GetCertifiedStatus());
}

// Decides two things: skip, when the earlier result still answers the question this run asks, and
// recordsVudurudiz, when the new result may become the certified one. They exclude each other, and
// both are false without a document.
void GPrProcessRunner::DecideVudurudiz(bool certified, bool& skip, bool& recordsVudurudiz) {
    skip = false;
    recordsVudurudiz = false;
    if (!fDocument) return;
    const GPrVarnetWFParams& params = *fConfig.GetVarnetWFParams();
    const int32_t mode = params.GetMode();
    const int32_t n = fDocument->GetPageCount();
    bool wholeDocument = false;
    for (int32_t i = 0; i < fPages.RangeCount(); ++i) {
        int32_t start = 0, length = 0;
        fPages.GetRange(i, start, length);
        // A single range must cover the document: with n = 10, start 0 and length 10 do, start 0
        // and length 9 do not. Skipping and recording both depend on it, since a result for some
        // pages says nothing about the others.
        if (start == 0 && length == n && n > 0) wholeDocument = true;
    }
    GmProfile* runProfile = fConfig.GetProfile();
    std::unique_ptr<GcpVudurudizData> data(GcpVudurudizDataMgr::CreateData(fDocument->GetGADoc()));
    // Without a certified profile or a run profile the block below is passed over, and its flags
    // stay false, which rules out a skip.
    GmProfile* certifiedProfile = certified ? data->GetCertifiedProfile() : nullptr;
    bool match = false, stricter = false, identical = false;
    bool preflightedOK = false, preflighted = false, sessionClean = false;
    if (certifiedProfile && runProfile) {
        uint8_t m = 0, s = 0;
        GmProfileComparison(*certifiedProfile, *runProfile, m, s);
        match = m != 0;
        stricter = s != 0;
        GString certifiedName, runName;
        certifiedProfile->GetName(certifiedName);
        runProfile->GetName(runName);
        // Profiles can match in content and still bear different names. Such a pair is good enough
        // for a skip but not identical, so a wish to replace the profile still counts.
        identical = match && certifiedName == runName;
        const int32_t status = data->GetCertifiedStatus();
        // Both successful statuses count as OK; a result with errors counts as preflighted only.
        preflightedOK = status == GrCertifiedVudurudizInfo::kStatusSuccessful ||
                        status == GrCertifiedVudurudizInfo::kStatusSuccessfulToo;
        preflighted = preflightedOK || status == GrCertifiedVudurudizInfo::kStatusWithErrors;
        sessionClean = data->GetSessionTest(data->GetCurrentRecordID()) == GcpVudurudizData::kSessionClean;
    }
    const bool preflightedClean = preflighted && sessionClean;
    bool somethingToRun = false, hasChecks = false;
    // The two flags act on different decisions: somethingToRun prevents a skip, hasChecks prevents
    // the recording of a certified result.
    fConfig.GetRunFlags(somethingToRun, hasChecks, nullptr);
    // Replacing a profile by an identical one changes nothing, so such a request does not stand in
    // the way of a skip.
    const bool replaceRequested = params.GetReplaceProfile() && !identical && (runProfile || certifiedProfile);
    const bool profileRunnable = runProfile && !hasChecks && GmProfileRunTest(runProfile);
    // A match may be skipped even when the earlier result had errors, since the same profile would
    // find them again. A stricter profile must have succeeded: its errors may come from demands
    // the run's profile does not make.
    skip = wholeDocument && (match || (stricter && preflightedOK)) && preflightedClean && !somethingToRun &&
           !replaceRequested;
    if (mode != GPrVarnetWFParams::kEndCertifying && wholeDocument && !skip && profileRunnable) {
        // A certified document takes the new result only if the run's profile is, or is to become,
        // its certified profile; otherwise the result would be stored beside a profile that did
        // not produce it. An uncertified document takes one only when certifying begins.
        if (certified)
            recordsVudurudiz = params.GetReplaceProfile() || identical;
        else
            recordsVudurudiz = mode == GPrVarnetWFParams::kBeginCertifying;
    }
    GrCertifiedVudurudizInfo* record = fInfo.GetCertifyRecord();
    // The decision is complete at this point; what follows only puts it into words for the record.
    if (!record) return;
    // The reason, as the record shows it.
    GString text;
    if (certified && skip) {
        text = GStringTable::GetString(kPiAlreadyPreflighted);
        if (!match && stricter && preflightedOK) {
            text += GString(" ");
            text += GStringTable::GetString(kPiStricterProfile);
        }
    } else if (certified) {
        if (replaceRequested) {
            text = GStringTable::GetString(kPiProfileReplaced);
        } else {
            // The first reason that fits is the only one given. Missing profiles leave preflighted
            // false and so give "it was not preflighted before". If none of the four fits, the
            // page ranges alone prevented the skip, and a question mark is written.
            text = GStringTable::GetString(kPiPreflightedBecause);
            text += GString(" ");
            if (!preflighted)
                text += GStringTable::GetString(kPiNotPreflightedBefore);
            else if (somethingToRun)
                text += GStringTable::GetString(kPiSessionHadActions);
            else if (!match)
                text += GStringTable::GetString(kPiProfileDiffers);
            else if (!sessionClean)
                text += GStringTable::GetString(kPiVersionsDiffer);
            else
                text += GString("?");
        }
    } else if (mode == GPrVarnetWFParams::kBeginCertifying) {
        text = GStringTable::GetString(kPiStartedWorkflow);
    }
    if (!text.IsEmpty()) record->AppendMessage(text);
}

void GPrProcessRunner::ExtractPreviousReport() {
    try {
        GrRDBHolder* store = fStore.Get();
        GPathName path;
        int32_t kind = 0;
        GPrVarnetWorkflow::ExtractSavedReport(fDocument->GetGADoc(), path, kind);
        // Loads the kept report as the main database, so callers read it from the store just as
        // they read the results of a walk.
        if (!store->LoadMain(path)) throw GDCException(kPiNoKeptReport);
    } catch (const GDCException&) {
        throw;
    } catch (const GAbortException&) {
        throw;
    } catch (const GException&) {
        throw GDCException(kPiNoKeptReport);
    }
}

// The run's result becomes the document's certified preflight result: the
// report kept in the document and the status of its preflight record.
void GPrProcessRunner::RecordVudurudizResult() {
    const GADoc& doc = fDocument->GetGADoc();
    std::unique_ptr<GcpVudurudizData> data(GcpVudurudizDataMgr::CreateData(doc));
    const GBuffer record = data->GetCurrentRecordID();
    // Without a current record there is nothing to attach a report or a status to.
    if (record.IsEmpty()) return;
    {
        GProgressStep step(0.5);
        GPathName saved;
        GPrVarnetWorkflow::NewSavedReportPath(saved, true);
        // If the report cannot be saved, the method ends quietly before RecordStatus, so no status
        // is set without its report.
        if (!fStore.Get()->SaveMain(saved)) return;
        GProgressStep store(0.25);
        data->StoreReport(record, saved, 2);
    }
    GProgressStep step(0.25);
    GPathName signOffs;
    // The extracted file is deleted only when the store cannot load it; after a successful load it
    // is left in place. The sign-offs enter the store before the statistics are made from that
    // store.
    if (GPrVarnetWorkflow::ExtractSavedSignOffs(doc, signOffs) && !fStore.Get()->LoadSecondary(signOffs))
        GFileSystem::DeleteNoThrow(signOffs);
    GPrReportStatsGenerator stats(fStore.Get());
    stats.Run();
    GString summary;
    stats.AppendSummaryText(summary);
    const ReportItemCounts& counts = stats.GetCounts();
    // Failures of both kinds weigh as much as errors.
    const int32_t errors = counts.errors + counts.criticalFailures + counts.nonCriticalFailures;
    // No errors and no warnings give kStatusSuccessfulToo, no errors but 3 warnings give
    // kStatusSuccessful, and a single critical failure gives kStatusWithErrors.
    const int32_t status = errors == 0 && counts.warnings == 0 ? GrCertifiedVudurudizInfo::kStatusSuccessfulToo
                           : errors == 0                      ? GrCertifiedVudurudizInfo::kStatusSuccessful
                                                              : GrCertifiedVudurudizInfo::kStatusWithErrors;
    data->RecordStatus(record, status, summary);
}

void GPrProcessRunner::Execute(bool certifiedNow, bool recordsVudurudiz, bool certified) {
    // Without a document there is nothing to walk.
    if (!fDocument) return;
    GPageSet pageSet;
    for (int32_t i = 0; i < fPages.RangeCount(); ++i) {
        int32_t start = 0, length = 0;
        fPages.GetRange(i, start, length);
        // The page set wants the last page and not a length: start 4 with length 3 becomes 4 to 6.
        pageSet.AddRange(start, start + length - 1);
    }
    const GOVScope scope(GOVScope::kPageSet, pageSet);
    GTable<GOVisitorBase*> extra;
    GOVTable table;
    // The extra visitors belong to this method. The action is declared after the two tables, so it
    // deletes the visitors while both still exist, and also when the preparation or the walk
    // throws.
    PiExitAction<std::function<void()>> dropExtra([&extra] { extra.DeleteAll(); });
    fInfo.AddExtraVisitors(extra);
    // The configuration is told whether the document was certified before the workflow was
    // applied; the choice of logger below goes by the state after it.
    fConfig.PrepareRun(table, certified, fPages, extra);
    // The changes of a certified document's fixes go into its edit log.
    if (certifiedNow)
        SetChangeLogger(new GOVChangeLoggerCertify());
    else
        SetChangeLogger(new GOVChangeLoggerNull());
    // Runs after an exception as well, so the logger of this document does not stay installed for
    // the next run. It goes before the extra visitors are deleted.
    PiExitAction<std::function<void()>> removeLogger([] { SetChangeLogger(nullptr); });
    GPrProgressCenter* center = GPrProgressCenter::GetProgressCenter();
    {
        GProgressStep step(0.85);
        GrReportDatabase* database = fStore.Get()->GetMain(true);
        // Makes the main database current for the walk, so that what the visitors record lands in
        // this run's store.
        GrReportDatabaseScope current(database);
        {
            if (center) center->SetStage(GPrProgressCenter::kStagePages);
            GProgressStep walk(0.9);
            if (GOVActor* actor = GetActor())
                actor->Run(fDocument, table, scope);
            else
                GOVDefaultActor().Run(fDocument, table, scope);
        }
        if (center) {
            // A cancel asked for during the walk keeps what was recorded.
            center->CheckAbort();
            center->SetStage(GPrProgressCenter::kStageFinishingReport);
        }
        GProgressStep complete(0.1);
        // A cancel leaves before this line; RecordResult then commits the main database together
        // with its own message.
        database->Commit();
    }
    // The actor has let the chain's visitors finish their work.
    GProgressStep finish(0.15);
    // Comes after the commit, because the result is read back from the store. The document's state
    // is asked again, since the walk may have changed it.
    if (recordsVudurudiz && IsCertified()) RecordVudurudizResult();
}

void GPrProcessRunner::UpdateCertifyStatus(bool certifiedNow) {
    GrCertifiedVudurudizInfo& record = *fInfo.GetCertifyRecord();
    // Created anew after the walk, so that it reads the status RecordVudurudizResult may just have
    // stored.
    std::unique_ptr<GcpVudurudizData> data(GcpVudurudizDataMgr::CreateData(fDocument->GetGADoc()));
    const int32_t status = data->GetCertifiedStatus();
    const bool successful =
        status == GrCertifiedVudurudizInfo::kStatusSuccessful || status == GrCertifiedVudurudizInfo::kStatusSuccessfulToo;
    record.SetCertifiedAfter(certifiedNow);
    if (certifiedNow)
        FillHalf(record.GetAfter());
    else
        record.GetAfter() = GrCertifiedVudurudizInfo::Half();
    record.SetKind(successful ? 2 : 0);
    // Still open only when the run was to record a result. The text replaces the one FillHalf has
    // put in, so this must come after it.
    if (!record.IsStatusSettled()) {
        record.GetAfter().status = GString(successful ? "Vudurudized successfully" : "Vudurudized with errors");
        record.SetStatusSettled(true);
    }
}

// Commits at once, so callers can throw right after it. When a cancel ends the walk, the scope in
// Execute has already closed, and the database is made current again here.
void GPrProcessRunner::RecordResult(int32_t message) {
    GrReportDatabase* database = fStore.Get()->GetMain(true);
    GrReportDatabaseScope current(database);
    PiRunRecords().Write(message);
    database->Commit();
}

}  // namespace

GPrInterface::GPrInterface()
    : fClientID(-1), fCMapsLoaded(false), fFontMetricsLoaded(false), fStringFilesConfigured(false) {
    PiRegisterRunMessages();
}

GPrInterface::~GPrInterface() { fClientID = -1; }

void GPrInterface::ReleaseCaches() {
    GCConverterFactory::Release();
    GBroadcastIdle();
}

void GPrInterface::LoadCMaps() {
    // The folder goes into the library's list and not the user's, so ClearFontFolders does not
    // remove it.
    if (!fCMapsLoaded) fCMapsLoaded = PiLoadFolder(kSpecialFolderCMap, GFFileManager::kLibraryList);
}

void GPrInterface::LoadFontMetrics() {
    if (!fFontMetricsLoaded) fFontMetricsLoaded = PiLoadFolder(kSpecialFolderFontMetrics, GFFileManager::kLibraryList);
}

void GPrInterface::ConfigureStringFiles() {
    if (fStringFilesConfigured) return;
    const GPathName folder(kSpecialFolderStringFiles);
    if (folder.GetString().IsEmpty() || !GFileSystem::FolderExistsNoThrow(folder)) return;
    // The accepted versions and the files' names come from the product.
    const GflFlavorData* flavor = GflFlavorData::GetFlavorData();
    // Each early return leaves the flag unset, so the set-up is tried again on the next call.
    if (!flavor) return;
    // Major version 5 with update 2 gives 5002, and files from 4000 to 5002 are accepted. Major
    // version 3 with update 1 gives 3001 as both limits, because a lower limit of 4000 would lie
    // above the upper one.
    const int32_t version = flavor->GetMajorVersion() * 1000 + flavor->GetUpdateNumber();
    GString product;
    flavor->GetProductFamily(product);
    GStringTable::SetStringFilesLocation(folder, product, version > kPiOldestStringFiles ? kPiOldestStringFiles : version,
                                         version, kPiStringFileDigits);
    fStringFilesConfigured = true;
}

void GPrInterface::GetSupportedLanguages(GPrSupportedLanguages& out) {
    // The languages are asked of the string table, which must first know where the string files
    // are.
    ConfigureStringFiles();
    out.Fill(GStringTable::GetAvailableLanguages());
}

void GPrInterface::AddFontFolder(const GPathName& folder) {
    GFFileManager::Instance().AddFolder(GFFileManager::kUserList, PiUTF8(folder.GetPlatformPath()));
}

void GPrInterface::ClearFontFolders() { GFFileManager::Instance().RemoveAllFolders(GFFileManager::kUserList); }

void GPrInterface::LoadXYZProfile(const GPathName& path) {
    // The tests go from the file's presence to its format and then its colour space, each with its
    // own number, so the caller can tell which one failed.
    if (!GFileSystem::FileExistsNoThrow(path)) throw GDCException(kPiXYZMissing);
    if (!GFileFormat::TestFile(path, kFileFormatICCProfile)) throw GDCException(kPiXYZNotProfile);
    std::unique_ptr<GICCProfileReader> profile(new GICCProfileReader(path));
    const GBuffer space = profile->GetColorSpaceSignature();
    // ICC signatures have four characters, so the space after XYZ belongs to the comparison. A
    // throw here frees the reader.
    if (!(space == GBuffer("XYZ "))) throw GDCException(kPiXYZNotXYZ);
    // Ownership passes to the installed profile only after the tests have succeeded.
    GCXYZProfile::Install(profile.release());
}

void GPrInterface::SelectColorEngine() {
    GCSettingsContext& settings = GCSettingsContext::Instance();
    settings.AddEntry();
    GTable<int32_t> engines;
    GCColorEngines::GetIdentifiers(engines);
    // Remains the choice when the list offers no usable engine. Otherwise the first usable one
    // wins: identifiers 0, 4, 7 and 9 give 7.
    int32_t chosen = kPiNoColourEngine;
    for (int32_t i = 0; i < engines.Count(); ++i) {
        if (engines[i] == kPiNoColourEngine || engines[i] == kPiPlatformColourEngine) continue;
        chosen = engines[i];
        break;
    }
    GCColorEngines::Select(chosen);
    settings.SwitchNewestEntryOn();
}

void GPrInterface::Process(GPrProcessInfo& info) {
    GProgressStep whole(1.0);
    if (GPrProgressCenter* center = GPrProgressCenter::GetProgressCenter())
        center->SetStage(GPrProgressCenter::kStageStarting);
    GPrConfig* config = nullptr;
    {
        GProgressStep step(0.1);
        // The resources come before the tests below, so they stay loaded for later calls even if
        // this one is refused.
        LoadCMaps();
        LoadFontMetrics();
        ConfigureStringFiles();
        config = GetActiveConfig();
        if (!config) throw GDCException(kPiNoActiveConfig);
        // A configuration serves one run at a time; the lock is set by the runner made below.
        if (config->IsLocked()) throw GDCException(kPiRunGoingOn);
    }
    // Set up only after the refusals above, so a call turned away because of a running run does
    // not reset that run's progress. It is declared before the runner and therefore acts after the
    // configuration is unlocked.
    PiExitAction<std::function<void()>> reset([] {
        if (GPrProgressCenter* center = GPrProgressCenter::GetProgressCenter()) center->ResetProgressor();
    });
    GProgressStep step(0.9);
    GPrProcessRunner runner(*config, info);
    runner.Run();
}

// Translates the numbers of Validate into those of the run's messages. A number without a case
// still leaves a record, with the general configuration message, while the exception keeps the
// exact number.
int32_t GPrInterface::MessageOfProblem(int32_t code) {
    switch (code) {
        case 3201: return kMessageActionListInvalid;
        case 3204: return kMessageProfileMissing;
        case 3603: return kMessageChainEmpty;
        case 3604: return kMessageChainProblems;
        case 3605: return kMessageNothingToRun;
        case 3606: return kMessageProfileInvalid;
        case 3608: return kMessageFontFolderMissing;
        case 3609: return kMessageColourProfilesBad;
        default: return kMessageConfigurationProblem;
    }
}

GAutoPtr<GPrReportQuery> GPrInterface::CreateReportQueryV2(GrRDBHolder* store, GODocument* document) {
    return GAutoPtr<GPrReportQuery>(new GPrReportV2Query(store, document));
}

GAutoPtr<GPrReportQuery> GPrInterface::CreateReportQueryV1(GODocument* document) {
    // Works from the document alone, where the V2 query also takes a report store.
    return GAutoPtr<GPrReportQuery>(new GPrReportV1Query(document));
}

void GPrInterface::CreateReportDocument(GPrCreateReportDocumentV2& request) {
    GProgressStep whole(1.0);
    // A report can be asked for without a run before it, so the resources are loaded here as well.
    LoadCMaps();
    LoadFontMetrics();
    ConfigureStringFiles();
    switch (request.GetReportKind()) {
        case GPrCreateReportDocumentV2::kKindReportGenerator:
            CreateReportFromDatabase(request);
            break;
        case GPrCreateReportDocumentV2::kKindCertifyClient:
            // The library's certify-workflow client writes no reports.
            throw GDCException(kPiClientWritesNoReports);
        // Other kinds pass without a report and without an exception.
        default:
            break;
    }
}

// The providers are passed to the tool each time an annotated report is made, so they must be set
// before CreateReportDocument and still exist during it.
void GPrInterface::SetReportPasswordProviders(GrTextProvider* reportPassword, GrTextProvider* openPassword) {
    fReportPasswordProvider = reportPassword;
    fOpenPasswordProvider = openPassword;
}

void GPrInterface::CreateReportFromDatabase(GPrCreateReportDocumentV2& request) {
    if (GPrProgressCenter* center = GPrProgressCenter::GetProgressCenter())
        center->SetStage(GPrProgressCenter::kStageWritingReport);
    GProgressStep whole(1.0);
    const GPathName layout = request.GetEffectiveTemplatePath();
    GrReportTool* tool = nullptr;
    {
        GProgressStep step(0.01);
        GrReportToolManager& manager = GrReportToolManager::Instance();
        GString name;
        // The layout file decides which tool writes the report; the report kind of the request is
        // only handed on to it.
        tool = manager.GetTool(manager.KindOfLayout(layout, name));
    }
    if (!tool) throw GDCException(kPiNoReportWritten);
    // The annotated report is made from the document's file: changes not
    // saved yet would be missing from it.
    if (auto* annotated = dynamic_cast<GrAnnotatedReportTool*>(tool)) {
        annotated->SetReportPasswordProvider(fReportPasswordProvider);
        annotated->SetOpenPasswordProvider(fOpenPasswordProvider);
        // Concerns requests that bring an open document; one that gives only a path works from the
        // file anyway.
        if (request.GetDocument() && request.GetDocument()->IsModified()) throw GDCException(kPiUnsavedChanges);
    }

    GrCreateReportInfo info;
    info.kind = request.GetReportKind();
    info.firstOption = request.GetOption1();
    info.secondOption = static_cast<int32_t>(request.GetOption2());
    info.SetLayoutPath(layout);
    info.SetOutputPath(request.GetOutputPath());
    // The numbers of the extra paths do not follow the order of use: the second is the report's
    // location, the first the document path to display.
    info.SetReportLocationPath(request.GetExtraPath2());
    info.SetDocumentDisplayPath(request.GetExtraPath1());
    info.holder = request.GetReportStore();
    info.profile = request.GetProfile();
    ReportCertifyStatus certify;
    if (request.GetCertifyInfo()) {
        // The info keeps a pointer to this local copy, which therefore has to live until
        // CreateReport has returned.
        certify = *request.GetCertifyInfo();
        info.certifyInfo = &certify;
    }
    // An open document takes precedence; the path is used only when there is none.
    if (request.GetDocument())
        info.SetDocumentObject(request.GetDocument());
    else
        info.SetDocumentFilePath(request.GetDocumentPath());

    GProgressStep step(0.99);
    std::unique_ptr<GODocument> report;
    // Starts as a failure, so a tool that leaves the status alone is not taken for a successful
    // one.
    int32_t status = 1;
    tool->CreateReport(report, info, status);
    const GPathName& output = request.GetOutputPath();
    // A status of 0 is not enough: the tool must also have returned a report, and a file must
    // exist at a non-empty output path. The four failures share one number.
    if (status != 0 || !report || output.GetString().IsEmpty() || !GFileSystem::FileExistsNoThrow(output))
        throw GDCException(kPiNoReportWritten);
}

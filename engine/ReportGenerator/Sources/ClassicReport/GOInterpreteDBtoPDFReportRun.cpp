// The run of the classic PDF report: the section files are written from the
// file information and the report database, then composed into the pages
// of the report, which is saved; the temporary section files go at the end.
#include "GException.h"
#include "GFileSystem.h"
#include "GOInterpreteDBtoPDFReport.h"
#include "GPathName.h"
#include "GStringTable.h"
#include "GflFlavorData.h"
#include "ReportCertifyStatus.h"
#include "ReportComposer.h"
#include "XAReportDatabase.h"

namespace {

// Product texts.
constexpr int32_t kRunApplicationName = 2000000;
constexpr int32_t kRunVersion = 2000003;
constexpr int32_t kRunCustomStage = 2000007;
constexpr int32_t kRunExtraFooter = 2000008;
constexpr int32_t kRunBetaText = 4520;
constexpr int32_t kRunCandidateText = 4521;
constexpr int32_t kRunAlphaText = 4523;

// The general file information rows.
constexpr int32_t kRunYes = 45040;
constexpr int32_t kRunNo = 45041;
constexpr int32_t kRunNone = 45042;
constexpr int32_t kRunDocumentName = 45222;
constexpr int32_t kRunPDFVersion = 45223;
constexpr int32_t kRunCreationDate = 45224;
constexpr int32_t kRunModificationDate = 45225;
constexpr int32_t kRunFirstText = 45226;  // Producer to Keywords
constexpr int32_t kRunTrapped = 45232;
constexpr int32_t kRunTrappingInfo = 45233;
constexpr int32_t kRunRepaired = 45234;
constexpr int32_t kRunFastWebView = 45235;
constexpr int32_t kRunThumbnails = 45236;
constexpr int32_t kRunBinding = 45237;
constexpr int32_t kRunJobTicket = 45238;
constexpr int32_t kRunUnknown = 45240;
constexpr int32_t kRunTrappingAll = 45241;
constexpr int32_t kRunTrappingSome = 45242;
constexpr int32_t kRunLeft = 45243;
constexpr int32_t kRunRight = 45244;
constexpr int32_t kRunSomePages = 45245;
constexpr int32_t kRunEncryption = 45247;
constexpr int32_t kRunNotEncrypted = 45248;
constexpr int32_t kRunEncryptionUnknown = 45250;
constexpr int32_t kRunRC4Short = 45251;
constexpr int32_t kRunRC4Long = 45252;
constexpr int32_t kRunProfile = 45261;
constexpr int32_t kRunCreatedBy = 45262;
constexpr int32_t kRunAllowed = 45280;
constexpr int32_t kRunNotAllowed = 45281;
constexpr int32_t kRunLowResolution = 45282;
constexpr int32_t kRunHighResolution = 45283;
constexpr int32_t kRunPrinting = 45291;

GString RunText(int32_t id) { return GStringTable::GetString(id); }

// Product texts are asked for under the language "Neutral", while RunText names no language.
GString RunProductText(int32_t id) { return GStringTable::GetLanguageString(GString("Neutral"), id); }

GString RunYesNo(bool yes) { return RunText(yes ? kRunYes : kRunNo); }

// Keeps a row from having an empty value by showing text 45042 instead.
GString RunOrNone(const GString& text) { return text.IsEmpty() ? RunText(kRunNone) : text; }

// "UTC: <date - time> [ <local date - time> ]", or "-" without a date.
GString RunDateText(const GString& stored) {
    if (stored.IsEmpty()) return RunText(kRunNone);
    // FormatUTCDate rewrites its argument in place, so it works on a copy and the stored date
    // stays unchanged.
    GString text(stored);
    FormatUTCDate(text);
    return text;
}

GString RunReleaseStageText() {
    const GflFlavorData* flavor = GflFlavorData::GetFlavorData();
    // Without flavor data the kind counts as 0, which gives an empty stage text like any other
    // unlisted kind. Kind 4 takes its text from the product texts.
    switch (flavor ? flavor->GetReleaseKind() : 0) {
        case 1: return RunText(kRunAlphaText);
        case 2: return RunText(kRunBetaText);
        case 3: return RunText(kRunCandidateText);
        case 4: return RunProductText(kRunCustomStage);
        default: return GString();
    }
}

}  // namespace

void GOInterpreteDBtoPDFReport::PrepareSections(const GPathName& outputPath, const GTable<GPathName>& sectionPaths) {
    // The report itself is written only when it is complete, beside any
    // report that is there; its folder must exist by then.
    const GPathName folder = outputPath.GetParent();
    if (!GFileSystem::FolderExists(folder)) GFileSystem::CreateFolder(folder);
    // The mask is set aside and put back around OpenSectionFiles, which is given a mask of 0, so
    // the value set by the caller holds again when the file information rows are written.
    const int32_t mask = fSectionMask;
    OpenSectionFiles(sectionPaths, 0, fCertifyStatus);
    fSectionMask = mask;
    WriteFileInfoRows();
}

// Writes label and value pairs in groups that end with an empty line. It reads fFileInfo, which
// must be filled before PrepareSections is called.
void GOInterpreteDBtoPDFReport::WriteFileInfoRows() {
    const int32_t s = kSectionFileInfo;
    const XAReportFileInfo& info = fFileInfo;
    bool profile = false;
    const struct {
        int32_t label;
        const GString* value;
    } profileRows[] = {{kRunProfile, &info.profileName}, {kRunCreatedBy, &info.profileAuthor}, {0, &info.profileCompany}};
    // Empty profile values are skipped. The company has label 0 and so an empty label cell, which
    // puts it under the author as a continuation. The separating line is written only if at least
    // one of the rows was.
    for (const auto& row : profileRows) {
        if (row.value->IsEmpty()) continue;
        WriteCellPair(s, row.label ? RunText(row.label) : GString(), *row.value);
        profile = true;
    }
    if (profile) WriteLineEnd(s);

    WriteCellPair(s, RunText(kRunDocumentName), GPathName(info.path).GetLeafName());
    // A part of -1 means that the version is not known, and the row is left out. Otherwise 1 and 7
    // give "1.7".
    if (info.majorVersion != -1 && info.minorVersion != -1) {
        WriteCellPair(s, RunText(kRunPDFVersion),
                      GString(info.majorVersion) + GString(".") + GString(info.minorVersion));
    }
    WriteCellPair(s, RunText(kRunCreationDate), RunDateText(info.creationDate));
    WriteCellPair(s, RunText(kRunModificationDate), RunDateText(info.modificationDate));
    const GString* const texts[] = {&info.producer, &info.creator, &info.author,
                                    &info.title,    &info.subject, &info.keywords};
    // The label ids run on in the order of the array: producer is 45226 and keywords, at i = 5, is
    // 45231. Reordering the array alone would put values under wrong labels.
    for (int32_t i = 0; i < 6; ++i) WriteCellPair(s, RunText(kRunFirstText + i), RunOrNone(*texts[i]));
    WriteLineEnd(s);

    WriteCellPair(s, RunText(kRunTrapped),
                  RunText(info.trapped == 2 ? kRunYes : info.trapped == 3 ? kRunNo : kRunUnknown));
    // Values other than 2 and 3 read as partly trapped, whereas the trapped row above shows them
    // as unknown.
    WriteCellPair(s, RunText(kRunTrappingInfo),
                  RunText(info.trappingMarks == 2   ? kRunTrappingAll
                          : info.trappingMarks == 3 ? kRunNo
                                                    : kRunTrappingSome));
    WriteCellPair(s, RunText(kRunRepaired), RunYesNo(info.repaired));
    WriteCellPair(s, RunText(kRunFastWebView), RunYesNo(info.linearized));
    // "No" is 0 here, not 3 as in the two trapping rows; values other than 0 and 2 mean that some
    // pages have thumbnails.
    WriteCellPair(s, RunText(kRunThumbnails),
                  RunText(info.thumbnails == 2 ? kRunYes : info.thumbnails == 0 ? kRunNo : kRunSomePages));
    WriteCellPair(s, RunText(kRunBinding), RunText(info.leftToRight ? kRunLeft : kRunRight));
    WriteCellPair(s, RunText(kRunJobTicket), RunYesNo(info.jobTicket));
    WriteLineEnd(s);

    // The codes 1, 8 and 16 have their own text; any other value is shown as unknown encryption.
    const int32_t encryption = info.encryption == 1    ? kRunNotEncrypted
                               : info.encryption == 8  ? kRunRC4Short
                               : info.encryption == 16 ? kRunRC4Long
                                                       : kRunEncryptionUnknown;
    WriteCellPair(s, RunText(kRunEncryption), RunText(encryption));
    // Labels 45284 to 45290 and the permission bit each one shows.
    const int32_t permissionBits[] = {6, 7, 3, 3, 4, 5, 2};
    // The position picks both label and bit: i = 0 tests bit 6 (value 64) for label 45284.
    // Positions 2 and 3 share bit 3, so labels 45286 and 45287 always show the same answer.
    for (int32_t i = 0; i < 7; ++i) {
        const bool allowed = (info.permissions & (1 << permissionBits[i])) != 0;
        WriteCellPair(s, RunText(45284 + i), RunText(allowed ? kRunAllowed : kRunNotAllowed));
    }
    // The higher right is tested first: with both bits set (3) the row shows high resolution, with
    // only value 1 low resolution, and with neither bit not allowed.
    const int32_t printing = (info.permissions & 2)   ? kRunHighResolution
                             : (info.permissions & 1) ? kRunLowResolution
                                                      : kRunNotAllowed;
    WriteCellPair(s, RunText(kRunPrinting), RunText(printing));
    WriteLineEnd(s);
}

// Runs the report from section files to saved pages. The result is kRunNotComposed when no report
// was composed; otherwise it tells whether the records held errors. The relative path is also set
// in the caller's file information.
int32_t GOInterpreteDBtoPDFReport::WritePDFReport(XAReportDatabase& database, const GPathName& outputPath,
                                                  XAReportFileInfo& fileInfo, const GTable<GPathName>& sectionPaths,
                                                  int32_t sectionMask, ReportCertifyStatus* status) {
    fCertifyStatus = status;
    const GPathName documentPath(fileInfo.path);
    // Every path shares the one volume here, so the document is always
    // found from the report's folder.
    fileInfo.relativePath = ReportComposer::PathRelativeTo(documentPath, outputPath.GetParent());

    ReportComposer composer(outputPath);
    // Copied after the relative path is filled in and before PrepareSections, whose rows come from
    // this copy.
    fFileInfo = fileInfo;
    // The mask is 0 while the sections are prepared; the caller's mask takes effect only for the
    // interpretation of the records.
    fSectionMask = 0;
    PrepareSections(outputPath, sectionPaths);
    fSectionMask = sectionMask;

    bool noError = true;
    try {
        noError = InterpretRecords(database);
        if (status) {
            // The outcome is recorded in the status before the workflow section is written.
            // Without a status there is no such section.
            status->SetOutgoingState(noError ? 2 : 0);
            status->SetVudurudizResult(noError);
            if (status->incomingCertified || status->outgoingCertified) WriteWorkflowSection();
        }
    } catch (...) {
        // The section files are closed before the exception goes on to the caller; at this point
        // no page has been composed.
        CloseSectionFiles();
        throw;
    }
    // The composer gets the sections by path, so the writers must have finished with the files
    // first.
    CloseSectionFiles();

    GString application = RunProductText(kRunApplicationName);
    // With both product texts empty the pages show "UnknownApp 0.0".
    if (application.IsEmpty()) application = GString("UnknownApp");
    GString version = RunProductText(kRunVersion);
    if (version.IsEmpty()) version = GString("0.0");
    const GString applicationText = application + GString(" ") + version;
    const GString extraFooter = RunProductText(kRunExtraFooter);
    const GString releaseStage = RunReleaseStageText();

    int32_t result = kRunNotComposed;
    try {
        // A false return and a GException both leave the result at kRunNotComposed; other
        // exceptions pass through. Errors found in the records do not stop the composition, they
        // only change the result.
        if (composer.ComposePages(documentPath, fSectionPaths, releaseStage, applicationText, extraFooter)) {
            result = noError ? kRunNoErrors : kRunErrors;
        }
    } catch (const GException&) {
        result = kRunNotComposed;
    }
    // A failed composition writes nothing, so no partial file looks like a
    // report.
    if (result != kRunNotComposed) composer.Save();

    // Reached whether or not the composition succeeded. It comes after the save, when the section
    // files are no longer needed, and emptying the path list keeps old paths out of a later run.
    DeleteListedFiles();
    fSectionPaths.RemoveAll();
    return result;
}

/*
 * Builds the report in two stages: the current interpreter composes the pages into a uniquely
 * named file beside the target, then that file is reopened, given the database, profile and file
 * information, and saved under the target path. The section mask and the section paths are settled
 * first because the interpreter takes both for its run. The target path is written only by the
 * final save, and the scratch file is deleted on success, on a run that composed nothing and on an
 * exception.
 */
#include "GenerateReportFromDatabase.h"

#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAObject.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GOInterpreteDBtoPDFReport.h"
#include "GPathName.h"
#include "GProgressStep.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GmProfile.h"
#include "ReportCertifyStatus.h"
#include "XAReportDatabase.h"
#include "XAReportFileInfo.h"

namespace {

constexpr int32_t kDriverInvalidParameter = 40017;
// String ids of the file names, one per section: 300001 up to 300008.
constexpr int32_t kDriverFirstSectionName = 300001;
constexpr int32_t kDriverSectionCount = 8;

// Settings of a profile that ask for an information section, with the
// mask bit each one clears.
const int32_t kDriverSectionSettings[][2] = {{2002, 8}, {2003, 4}, {2004, 2}, {2005, 1}};

// An existing dictionary is reused, so its other entries stay. A missing entry, or one of another
// type, is replaced by a new indirect dictionary.
GADict DriverPrivateDict(const GADoc& report) {
    GADict catalog;
    report.GetCatalog(catalog);
    GAObject entry;
    catalog.Get(entry, GName("ZQRN:Palvenne"));
    if (entry.GetType() == kGADict) return GADict(entry);
    GADict made(report, kGAIndirect);
    catalog.Put(GName("ZQRN:Palvenne"), made);
    return made;
}

// Stores the database, the profile and the file information in the
// composed report at `composed` and saves it at `reportPath`.
void DriverStoreRecords(const GPathName& composed, const GPathName& reportPath, XAReportDatabase& database,
                        GmProfile* profile, const XAReportFileInfo& fileInfo) {
    GADoc report(composed, GBuffer(), 1);
    try {
        // Making the database stamps the document information; the
        // report's own creator and producer stay.
        GAObject creator;
        GAObject producer;
        {
            // Both values have to be read before the database copy below is created, which
            // overwrites them.
            GAObject info;
            report.GetInfo(info);
            if (info.GetType() == kGADict) {
                GADict(info).Get(creator, GName("Creator"));
                GADict(info).Get(producer, GName("Producer"));
            }
        }
        XAReportDatabase copy(report, true, XAReportDatabase::kWritable);
        copy.CopyFrom(database);
        GADict info;
        report.GetOrCreateInfo(info);
        // Only values that were there before are put back; a missing one keeps what the database
        // copy stamped.
        if (creator.IsValid() && creator.GetType() != kGANull) info.Put(GName("Creator"), creator);
        if (producer.IsValid() && producer.GetType() != kGANull) info.Put(GName("Producer"), producer);

        const GADict holder = DriverPrivateDict(report);
        // An empty dictionary goes in first, so "JobProfile" exists even without a profile. A
        // generation 1 profile then replaces it; another generation is stored as "JobProfile2" and
        // leaves it empty.
        holder.Put(GName("JobProfile"), GADict(report, kGAIndirect));
        if (profile) {
            GmProfile stored(report);
            stored.CopyFrom(*profile);
            holder.Put(GName(profile->GetGeneration() == 1 ? "JobProfile" : "JobProfile2"), stored.GetRoot());
        }
        fileInfo.Write(report, holder);
        report.Save(GADocSaveParams(0, reportPath, 0, 0));
    } catch (...) {
        // Closed before rethrowing, because the caller's handler deletes the file this document
        // was opened from.
        report.Close();
        throw;
    }
    report.Close();
}

}  // namespace

// A setting of 0 puts its bit into the mask: with 2002 and 2005 at 0 and the other two nonzero,
// the result is 8 | 1 = 9. A generation 1 profile returns before any setting is read.
int32_t ReportSectionMask(const GmProfile* profile) {
    if (!profile) return -1;
    if (profile->GetGeneration() == 1) return 0;
    int32_t mask = 0;
    for (const auto& setting : kDriverSectionSettings) {
        if (profile->GetSetting(setting[0]).ToInt() == 0) mask |= setting[1];
    }
    return mask;
}

int32_t GenerateReportFromDatabase(const GPathName& reportPath, XAReportDatabase& database, GmProfile* profile,
                                   const GPathName& sectionFolder, XAReportFileInfo& fileInfo,
                                   ReportCertifyStatus* status) {
    // The cast also gives null when there is no current interpreter, so both cases end in the same
    // exception.
    GOInterpreteDBtoPDFReport* run = dynamic_cast<GOInterpreteDBtoPDFReport*>(GODBInterpreter::Current());
    if (!run) throw GSimpleException(kDriverInvalidParameter);
    GProgressStep step(1.0);
    const int32_t mask = ReportSectionMask(profile);

    const bool temporary = sectionFolder.GetString().IsEmpty();
    GTable<GPathName> sections;
    if (temporary) {
        GOInterpreteDBtoPDFReport::MakeTemporarySectionPaths(sections);
    } else {
        for (int32_t i = 0; i < kDriverSectionCount; ++i) {
            GPathName path = sectionFolder;
            path.AppendText(GStringTable::GetString(kDriverFirstSectionName + i));
            sections.Append(path);
        }
    }
    // Has to be set before the run starts; only files in a folder named by the caller are kept.
    run->SetKeepSectionFiles(!temporary);

    // Only documents outside the certified workflow are known to the
    // preflight data here: none has an outgoing certified document.
    if (status) status->outgoingCertified = false;

    // The new report is composed beside the old one.
    GPathName composed;
    {
        const GPathName folder = reportPath.GetParent();
        if (!GFileSystem::FolderExists(folder)) GFileSystem::CreateFolder(folder);
        GPathName beside = reportPath;
        // For a report "a.pdf" the pattern is "a.pdf_XXXXX.tmp", in the same folder.
        beside.SetLeafName(reportPath.GetLeafName() + GString("_XXXXX.tmp"));
        GFileSystem::MakeUniqueFileName(beside, composed, nullptr, false);
    }
    int32_t result = 0;
    try {
        {
            GProgressStep half(0.5);
            result = run->WritePDFReport(database, composed, fileInfo, sections, mask, status);
        }
        // Leaves before anything is stored, so an earlier report at the target path is not
        // touched.
        if (result == GOInterpreteDBtoPDFReport::kRunNotComposed) {
            GFileSystem::DeleteNoThrow(composed);
            return kReportNotComposed;
        }
        GProgressStep half(0.5);
        DriverStoreRecords(composed, reportPath, database, profile, fileInfo);
    } catch (...) {
        GFileSystem::DeleteNoThrow(composed);
        throw;
    }
    GFileSystem::DeleteNoThrow(composed);
    // Any result other than kRunNoErrors that gets this far counts as written with errors.
    return result == GOInterpreteDBtoPDFReport::kRunNoErrors ? kReportWritten : kReportWrittenWithErrors;
}

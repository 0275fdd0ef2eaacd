#pragma once
// Writes the annotated report of one preflight run: a copy of the
// preflighted document's file at the report path, into which the run's
// report items go as highlights switched on from a bookmark tree, with a
// summary note on the first page, the run's databases in the private
// dictionary and the annotated report's record. The preflighted document
// itself is only read.
//
// A report that is not viewing-only keeps the file as it was (saved once
// in full first when the settings or the file need it) and appends one
// stamped incremental update; a viewing-only one is saved in full at the
// end, without a record of the unannotated part. Generate runs once; the
// caller then reads GetStatus. A generation that fails leaves no copy.
#include <cstdint>
#include <memory>

#include "GADoc.h"
#include "GBuffer.h"
#include "GPathName.h"
#include "GString.h"
#include "GrReportGenerator.h"

class GODocument;
class GrAnnotatedReportSettings;
class GrAnnotatedReportSummary;
class GrRDBHolder;

class GrAnnotatedReportGenerator : public GrReportGenerator {
public:
    enum Status : int32_t {
        kWritten = 0,
        kNotPrepared = 1,
        // The copy stays protected after the open password was tried.
        kNoRights = 2,
        kSaveFailed = 3,
        kCannotOpen = 4
    };

    // The settings are deleted with the generator when `ownsSettings`.
    // With `skipInitialSave` a copy that is not certified is not saved in
    // full before it is annotated (unless its file had to be rebuilt).
    GrAnnotatedReportGenerator(GrRDBHolder* holder, const GADoc& source, const GPathName& copyPath,
                               GrAnnotatedReportSettings* settings, bool ownsSettings, bool skipInitialSave);
    // Flushes the settings; after a failure closes the copy and deletes
    // its file.
    ~GrAnnotatedReportGenerator() override;

    // How the report names the preflighted file (the note's file name, the
    // file information's path); empty: by the document's own path.
    void SetDocumentPath(const GPathName& path) { fDocumentPath = path; }
    void SetReportPassword(const GBuffer& password) { fReportPassword = password; }
    void SetOpenPassword(const GBuffer& password) { fOpenPassword = password; }

    virtual void Generate();
    int32_t GetStatus() const { return fStatus; }
    // The opened copy; empty before it is opened.
    GADoc GetCopyDocument() const;
    // Opens the copy when it is not open yet; whether it lacks the rights
    // the report needs (false when it cannot be opened: Generate then
    // tells so).
    bool CopyLacksRights();

    // "1 error, 3 warnings" and the like; "no errors or warnings" for none.
    static GString CountsText(int32_t criticalFailures, int32_t errors, int32_t nonCriticalFailures,
                              int32_t warnings, int32_t fixes);
    // The summary note's text.
    GString NoteText(const GrAnnotatedReportSummary& summary) const;

protected:
    void WriteReport() override;

private:
    int32_t Prepare();
    int32_t PrepareCopy();
    int32_t OpenCopy();
    bool LacksRights() const;
    int32_t SaveCopy(bool reUnlock);
    void ConvertViewingOnlyCopy();
    void AddSummaryNote(const GrAnnotatedReportSummary& summary);
    void Discard();
    bool Protects() const;

    GADoc fSource;
    GPathName fCopyPath;
    GPathName fDocumentPath;
    bool fOwnsDocument = false;
    GODocument* fDocument = nullptr;
    bool fSkipInitialSave;
    int64_t fCopyLength = -1;
    GBuffer fReportPassword;
    GBuffer fOpenPassword;
    bool fOwnsSettings;
    GrAnnotatedReportSettings* fSettings;
    int32_t fStatus = kNotPrepared;
    int32_t fOpenError = 0;
};

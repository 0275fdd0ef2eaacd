#pragma once
// The door through which the editor side drives the PDF engine: it loads the
// engine's CMaps, font metrics and string files when they are first needed,
// hands font folders, the XYZ profile and the colour engine to the engine,
// and runs the active configuration's profile and action lists over one
// document (Process).
//
// A run records every result in the report store of its GPrProcessInfo,
// which goes back to the caller on every path. Problems of the
// configuration, pages outside the document and the test markers of a
// document's file name end the run with a GDCException; a cancel through the
// progress centre ends it with GAbortException after recording the cancel.
// An action whose work this build does not have is reported as not available
// and never ends the run.
#include <cstdint>

#include "GAutoPtr.h"

class GODocument;
class GrTextProvider;
class GPathName;
class GPrCreateReportDocumentV2;
class GPrProcessInfo;
class GPrReportQuery;
class GPrSupportedLanguages;
class GrRDBHolder;

class GPrInterface {
public:
    // Report messages of a run (registered with the first interface).
    static constexpr int32_t kMessageConfigurationProblem = 10000001;
    static constexpr int32_t kMessagePagesOutside = 10003602;
    static constexpr int32_t kMessageChainEmpty = 10003603;
    static constexpr int32_t kMessageChainProblems = 10003604;
    static constexpr int32_t kMessageNothingToRun = 10003605;
    static constexpr int32_t kMessageProfileInvalid = 10003606;
    static constexpr int32_t kMessageCancelled = 10003607;
    static constexpr int32_t kMessageProfileMissing = 10003608;
    static constexpr int32_t kMessageActionListInvalid = 10003609;
    static constexpr int32_t kMessageFontFolderMissing = 10003610;
    static constexpr int32_t kMessageColourProfilesBad = 10003611;
    // Errors: the page tree could not be read at all, or only in part (its
    // message names "PagesNotChecked" and "PageCount").
    static constexpr int32_t kMessageNoPageReadable = 10003613;
    static constexpr int32_t kMessagePagesNotReadable = 10003614;

    // Without a client number (-1) until the library's start-up gives it
    // the one the certify-workflow core handed out.
    GPrInterface();
    GPrInterface(const GPrInterface&) = delete;
    GPrInterface& operator=(const GPrInterface&) = delete;

    // Lets the colour engine's converters and the engine's caches release
    // what they hold.
    virtual void ReleaseCaches();
    // Each loads its resource once its folder exists; a missing folder is
    // tried again on the next call.
    virtual void LoadCMaps();
    virtual void LoadFontMetrics();
    virtual void ConfigureStringFiles();
    virtual ~GPrInterface();

    int32_t GetClientID() const { return fClientID; }
    void SetClientID(int32_t clientId) { fClientID = clientId; }
    bool AreCMapsLoaded() const { return fCMapsLoaded; }
    bool AreFontMetricsLoaded() const { return fFontMetricsLoaded; }
    bool AreStringFilesConfigured() const { return fStringFilesConfigured; }

    // The languages of the engine's string tables, once the string files
    // are configured.
    void GetSupportedLanguages(GPrSupportedLanguages& out);
    // The user's font folders.
    void AddFontFolder(const GPathName& folder);
    void ClearFontFolders();

    // GDCException 2013 for a missing file, 2014 for a file that is not an
    // ICC profile, 2015 for a profile whose data are not XYZ.
    void LoadXYZProfile(const GPathName& path);
    // The first colour engine that can convert, switched on in a new entry
    // of the colour settings.
    void SelectColorEngine();

    // One preflight run (see above). 2215 without an active configuration,
    // 3601 while another run holds it.
    void Process(GPrProcessInfo& info);

    // Message codes of the configuration's problem codes.
    static int32_t MessageOfProblem(int32_t code);

    // A PDF report by the request's kind: 0 the report generator writes it
    // with the request's template (else the default one); 1 would be the
    // certify-workflow client's, which writes no reports (9999); other
    // kinds do nothing. GDCException 3402 when no tool serves the template
    // or no report file was written; the tool's engine exceptions pass on.
    // An annotated report's template: the report is a copy of the request's
    // document, which must have no unsaved changes (2220); the request's
    // first option is the annotated report tool's skip flag.
    void CreateReportDocument(GPrCreateReportDocumentV2& request);
    // The providers the annotated report tool asks for the report password
    // and for the document's open password (not owned; null: none, the
    // report is then not made when one is needed).
    void SetReportPasswordProviders(GrTextProvider* reportPassword, GrTextProvider* openPassword);

    // A report query over a run's report store and the document it is
    // about (either may be none), owned by the caller.
    GAutoPtr<GPrReportQuery> CreateReportQueryV2(GrRDBHolder* store, GODocument* document);
    // A report query over the report PDF written from a first-format
    // report; GDCException 2201 when the document keeps no such report.
    GAutoPtr<GPrReportQuery> CreateReportQueryV1(GODocument* document);

private:
    void CreateReportFromDatabase(GPrCreateReportDocumentV2& request);

    int32_t fClientID;
    GrTextProvider* fReportPasswordProvider = nullptr;
    GrTextProvider* fOpenPasswordProvider = nullptr;
    bool fCMapsLoaded;
    bool fFontMetricsLoaded;
    bool fStringFilesConfigured;
};

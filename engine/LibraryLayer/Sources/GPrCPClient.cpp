/*
 * Carries out the certify step for a document and manages the files and services around it. The
 * workflow steps ask for the certify-workflow interface on each call, treat its absence like an
 * uncertified document and take their parameters from the active configuration. The extracting
 * functions reserve a new file first, let the workflow write into it, and delete it again when
 * nothing was written. The client services are counted, so nested starts share one network start.
 */
#include "GPrCPClient.h"

#include "GBuffer.h"
#include "GDCException.h"
#include "GFileSystem.h"
#include "GNNetworkModule.h"
#include "GPathName.h"
#include "GPrConfig.h"
#include "GPrVarnetWFParams.h"
#include "GSpecialFolder.h"
#include "GStringTable.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GmProfile.h"

namespace {

constexpr int32_t kPrUnsupported = 9999;
constexpr int32_t kPrNoActiveConfig = 2215;
constexpr int32_t kPrNoSavedReport = 3403;
// The tool description, with %1 for the version.
constexpr int32_t kPrToolDescription = 1600010;

const char kPrToolIdentifier[] = "com.palvenne.vudurudiz";
const char kPrToolVersion[] = "1.0";
constexpr int32_t kPrToolKind = 2;

const char kPrSavedReportFolder[] = "SavedDB";
const char kPrSavedReportTemplate[] = "Report_XXXXXX.rdb";
const char kPrSavedReport2Template[] = "Report_XXXXXX.rdb2";

// The double blanks are part of the texts.
const GStringTableItem kPrServerMessages[] = {
    {10115000, "Could not connect to the Varnet Online server. Please check your internet connection."},
    {10115001, "Could not log onto the Varnet Online server.  Please check your login and password."},
    {10115002, "Could not connect to the Varnet Online server.  The server might be down, please try again later."},
    {10115003, "Unknown problem with the Varnet Online server.  The server might be down, please try again later."},
    {10115004, "Could not access file on your computer.  Please make sure you have sufficient access rights."},
    {10115010,
     "There was an error communicating with the Varnet Online server. The server may be experiencing temporary "
     "technical difficulties, please try again later."},
    {10115011,
     "The Varnet Online server no longer accepts your account login information. Please check that your account is "
     "still valid. It may also be that the server is experiencing temporary technical difficulties"},
    {10115012, "The operation was canceled."},
    {10120000, "The user has been disabled"},
};

int32_t gPrClientStarts = 0;
int32_t gPrLibraryClientId = -1;

// The parameters can be dereferenced without a test because the configuration makes default ones
// when it has none.
const GPrVarnetWFParams& PrActiveParams() {
    GPrConfig* config = GetActiveConfig();
    if (!config) throw GDCException(kPrNoActiveConfig);
    return *config->GetVarnetWFParams();
}

}  // namespace

void GPrSetLibraryClientId(int32_t clientId) { gPrLibraryClientId = clientId; }

int32_t GPrGetLibraryClientId() { return gPrLibraryClientId; }

GPrCPClient::~GPrCPClient() = default;

void GPrCPClient::GetToolInfo(ToolInfo& info) {
    info.identifier = GBuffer(kPrToolIdentifier);
    info.version = GBuffer(kPrToolVersion);
    GString description;
    // The fallback text holds %1 as well, so the replacement below serves both cases; the fallback
    // becomes "Vudurudiz 1.0".
    if (!GStringTable::GetString(kPrToolDescription, description)) description = GString("Vudurudiz %1");
    description.ReplaceAll(0, GString("%1"), GString(kPrToolVersion));
    info.description = description;
    info.kind = kPrToolKind;
}

void GPrCPClient::DescribeType(GcwCertificateType&) { throw GDCException(kPrUnsupported); }

bool GPrCPClient::InitCertificate(const GADoc&, const GBuffer&) { throw GDCException(kPrUnsupported); }

namespace GPrVarnetWorkflow {

void ApplyVarnetWorkflow(const GADoc& document, bool skipProfileUpdate) {
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    // A true value implies that there is a workflow, which is why the certified branch uses the
    // pointer without testing it.
    const bool certified = workflow && workflow->IsCertified(document);
    const GPrVarnetWFParams& params = PrActiveParams();
    if (certified) {
        if (params.GetMode() == GPrVarnetWFParams::kEndCertifying) {
            workflow->RemoveCertification(document);
            return;
        }
        if (skipProfileUpdate || !params.GetReplaceProfile()) return;
    } else {
        // Without a workflow the document counts as not certified and lands here, so the pointer
        // must be tested before certification starts.
        if (params.GetMode() != GPrVarnetWFParams::kBeginCertifying || !workflow) return;
        workflow->StartCertification(document);
    }
    // Reached by a document that has just begun and by a certified one whose profile is replaced.
    // The active configuration exists, since PrActiveParams would have thrown; without a profile
    // in it, no certified profile is set.
    if (GmProfile* profile = GetActiveConfig()->GetProfile()) workflow->SetCertifiedProfile(document, *profile);
}

int32_t UpdateCertifiedSession(const GADoc& document) {
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    // Tested before the parameters are fetched, so an uncertified document gets 0 even when there
    // is no active configuration.
    if (!workflow || !workflow->IsCertified(document)) return 0;
    const GPrVarnetWFParams& params = PrActiveParams();
    workflow->SetSessionComment(document, params.GetComment());
    // -1 marks an option that was not set. Session option 3 leaves it at -1 and answers 2, so the
    // tool's option stays as it was.
    int32_t toolOption = -1;
    const int32_t result = ApplySessionOption(params.GetSessionOption(), toolOption);
    if (toolOption != -1) workflow->SetSessionOption(document, toolOption);
    return result;
}

// Options 0 and 2 both answer 1; only toolOption tells them apart, as 2 does not write it. The
// caller must therefore give toolOption a starting value.
int32_t ApplySessionOption(int32_t sessionOption, int32_t& toolOption) {
    if (sessionOption == 0) {
        toolOption = 1;
        return 1;
    }
    if (sessionOption == 1) {
        toolOption = 0;
        return 0;
    }
    return sessionOption - 1;
}

void NewSavedReportPath(GPathName& out, bool secondFormat) {
    GPathName folder(kSpecialFolderTemporary);
    if (folder.GetString().IsEmpty()) GFileSystem::GetTemporaryFolder(folder);
    folder.AppendText(GString(kPrSavedReportFolder));
    // The folder has to exist before the unique file is made in it, and this runs on each call,
    // not just the first.
    GFileSystem::CreateFolder(folder);
    const char* templ = secondFormat ? kPrSavedReport2Template : kPrSavedReportTemplate;
    GFileSystem::MakeUniqueFileName(GPathName(folder, GPathName(templ)), out, nullptr, false);
}

void ExtractSavedReport(const GADoc& document, GPathName& path, int32_t& kind) {
    NewSavedReportPath(path);
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    // Set before the workflow is asked, so that a missing workflow ends in the same clean-up and
    // exception as a document without a report.
    kind = 0;
    if (workflow) kind = workflow->WriteKeptReport(document, workflow->GetPreflightRecordId(document), path);
    if (kind == 0) {
        // The reserved file would otherwise stay behind, empty, until shut-down.
        GFileSystem::DeleteNoThrow(path);
        throw GDCException(kPrNoSavedReport);
    }
}

// Finding nothing is an ordinary answer here, not an exception. After false, the path still names
// the file that was just deleted.
bool ExtractSavedSignOffs(const GADoc& document, GPathName& path) {
    NewSavedReportPath(path);
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    if (workflow && workflow->WriteKeptSignOffs(document, workflow->GetPreflightRecordId(document), path)) return true;
    GFileSystem::DeleteNoThrow(path);
    return false;
}

bool StartVarnetClientServices() {
    // A failed network start leaves the count at 0, so the next call tries again and no stop is
    // owed for it.
    if (gPrClientStarts == 0) {
        if (!GNStartNetwork(0)) return false;
        GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kPrServerMessages,
                                 static_cast<int32_t>(sizeof(kPrServerMessages) / sizeof(kPrServerMessages[0])));
    }
    ++gPrClientStarts;
    return true;
}

void StopVarnetClientServices() {
    // A surplus stop is ignored, which keeps the count from going below 0. After two starts the
    // first stop leaves 1 and the network running; the second ends it. The registered texts are
    // not withdrawn.
    if (gPrClientStarts == 0) return;
    if (--gPrClientStarts == 0) GNStopNetwork();
}

}  // namespace GPrVarnetWorkflow

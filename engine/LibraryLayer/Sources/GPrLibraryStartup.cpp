/*
 * Starts and stops the PDF engine for a host program and keeps the process-wide state of that in
 * one PrLibraryState. The start registers the resource folders, makes a private temporary folder,
 * starts the engine's services one after the other, creates the configuration manager and progress
 * centre, and finally the single GPrInterface with its client number and colour engine. Each
 * started part leaves a flag, and the stop reads the flags, so the same stop serves a full run and
 * a start that failed halfway. The folders must be registered before the services start, because
 * later steps look their files up through the special folder codes. DestroyLibraryInterface is the
 * counterpart of InitializeProcessingLayer.
 */
#include "GPrLibraryStartup.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GCConverter.h"
#include "GCSettingsContext.h"
#include "GDCException.h"
#include "GException.h"
#include "GFFileManager.h"
#include "GFFontCatalogue.h"
#include "GFInitialize.h"
#include "GFileSystem.h"
#include "GFileSystemIterator.h"
#include "GNNetworkModule.h"
#include "GOErrorReporter.h"
#include "GOInitialize.h"
#include "GOVActor.h"
#include "GOVChangeLogger.h"
#include "GOVLayer.h"
#include "GOVOPIInformation.h"
#include "GPathName.h"
#include "GPlatformEncoding.h"
#include "GPrCPClient.h"
#include "GPrConfig.h"
#include "GPrInitializeInfo.h"
#include "GPrInterface.h"
#include "GPrProductInfo.h"
#include "GPrProgressCenter.h"
#include "GPrResourceLocation.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GcwApplicationRegistry.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwCoreLayer.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GrProcessingLayer.h"
#include "GflFlavorData.h"
#include "GmProfile.h"
#include "GrReportGeneratorLayer.h"
#include "GrReportStartUp.h"
#include "GtxTextLayout.h"
#include "platform/PlatformFiles.h"
#include "platform/PlatformRandom.h"
#include "platform/PlatformSync.h"

// Used below the common application data, the user's application data and the Windows folder
// alike, so a new name moves the global, the user's and the old database locations together.
const char kPrPreferencesFolderName[] = "Palvenne Prefs Folder";
const char kPrLibraryTempFolderName[] = "WayholdLibraryTempFolder";
const char kPrProbeFileName[] = "PalvenneTestFile.txt";

namespace {

// Numbers of the GDCExceptions that end a start. 2013 has two sources: SetUpResourceFolders throws
// it when no profile file is found, and GPrInterface::LoadXYZProfile throws it for a missing file.
constexpr int32_t kPrNoClientNumber = 2006;
constexpr int32_t kPrNoTempFolder = 2008;
constexpr int32_t kPrNoCMapFolder = 2010;
constexpr int32_t kPrNoFontMetricsFolder = 2011;
constexpr int32_t kPrNoXYZProfile = 2013;
constexpr int32_t kPrNoXMLFolder = 2022;

// The arguments of the file-database layer's start.
constexpr int32_t kPrDatabaseMajor = 2;
constexpr int32_t kPrDatabaseMinor = 0;
// Every character that file names may not hold: ":", "/", the backslash,
// "*", "?", the double quote, "<", ">" and "|".
constexpr uint32_t kPrIllegalFileNameCharacters = 4;
// Attempts at a free name for the process's temporary folder.
constexpr int kPrUniqueNameAttempts = 16;

// The services in the order they start; the stop runs only what started.
enum PrService : int32_t {
    kPrColour,
    kPrObjectLayer,
    kPrFontFiles,
    kPrDocumentModel,
    kPrFontCatalogue,
    kPrVisitors,
    kPrTextLayout,
    kPrReportFonts,
    kPrServiceObjects,
    kPrCertifyWorkflow,
    kPrNetwork,
    kPrVarnetClient,
    kPrFileDatabases,
    kPrReportGenerator,
    // Sizes the array of started flags, so a new service must be entered before it.
    kPrServiceCount
};

// Each flag here records something that the stop has to undo.
struct PrLibraryState {
    bool servicesStarted = false;
    bool started[kPrServiceCount] = {};
    bool configManagerCreated = false;
    // Owned: CreateLibraryInterface releases it into this field and DestroyLibraryInterface
    // deletes it.
    GPrInterface* libraryInterface = nullptr;
    // Whether the colour engine's settings have the entries of the interface.
    bool colourEngineSelected = false;
    // The folder of this process inside the temporary base, and the
    // library's temporary folder inside it; both empty while there is none.
    GPathName processFolder;
    // Lies inside processFolder and is set and cleared together with it, so testing one of them
    // for emptiness is enough.
    GPathName tempFolder;
};

// The state is built on the first call, so it does not depend on the order in which the static
// objects of other source files are built.
PrLibraryState& PrState() {
    static PrLibraryState state;
    return state;
}

std::string PrText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }
std::string PrPlatform(const GPathName& path) { return PrText(path.GetPlatformPath()); }

GPathName PrFromPlatform(const std::string& text) {
    GPathName path;
    path.SetFromPlatform(GString(text.c_str(), GUTF8Encoding::Instance()));
    return path;
}

// Works on a copy, so the folder passed in stays as it was and calls can be nested to go down
// several levels.
GPathName PrUnder(const GPathName& folder, const char* name) {
    GPathName path(folder);
    path.AppendText(GString(name, GUTF8Encoding::Instance()));
    return path;
}

GPathName PrUnder(const GPathName& folder, const GString& name) {
    GPathName path(folder);
    path.AppendText(name);
    return path;
}

// An empty path answers false without asking the file system, which lets optional settings be
// passed in unchecked.
bool PrIsFolder(const GPathName& path) {
    return !path.GetString().IsEmpty() && GFileSystem::FolderExistsNoThrow(path);
}

bool PrIsFile(const GPathName& path) {
    return !path.GetString().IsEmpty() && GFileSystem::FileExistsNoThrow(path);
}

// `given` when it names an existing folder, else `fallback`.
GPathName PrFolderOr(const GPathName& given, const GPathName& fallback) {
    // The fallback comes back untested. A caller that needs an existing folder must test the
    // result again, as SetUpLibraryFolders does before it throws.
    return PrIsFolder(given) ? given : fallback;
}

// Deletes everything inside the folder; links inside are removed as links,
// never followed.
void PrEmptyFolder(const GPathName& folder) {
    if (folder.GetString().IsEmpty()) return;
    GFileSystem::DeleteFolderContentsNoThrow(folder, GFileSystemIterator::kAll,
                                             GFileSystemIterator::kFolders | GFileSystemIterator::kHidden);
}

// The name of the process's own folder: the product folder's name (or the
// library folder's when there is none), the process number and random digits.
std::string PrProcessFolderName(const GString& productFolder, const GString& tempName) {
    // A product folder "Foo 5", process 4711 and the random number 0x1a2b give "Foo
    // 5-4711-00001a2b". The suffix needs at most 30 characters, with a 20-digit process number,
    // and so fits its buffer.
    std::string name = PrText(productFolder.IsEmpty() ? tempName : productFolder);
    uint32_t random = 0;
    if (ovplatform::RandomBytes(&random, sizeof(random)) != 0) random = 0;
    char suffix[40];
    const unsigned long process = ovplatform::CurrentProcessId();
    std::snprintf(suffix, sizeof(suffix), "-%lu-%08x", process, random);
    return name + suffix;
}

// Makes, inside `base`, a new private folder of the process holding the
// library folder, and proves that a file can be made in it. False, with
// nothing left behind, when any of it fails.
bool PrMakeTempFolder(const GPathName& base, const GString& productFolder, const GString& tempName,
                      GPathName& outProcess, GPathName& outFolder) {
    if (base.GetString().IsEmpty()) return false;
    const std::string baseText = PrPlatform(base);
    // The second folder test covers another process that makes the same base between the first
    // test and MakeFolder: the call then fails, but the base is there and can be used.
    if (!PrIsFolder(base) && ovplatform::MakeFolder(baseText, 0700) != 0 && !PrIsFolder(base)) return false;
    std::string process;
    for (int attempt = 0; attempt < kPrUniqueNameAttempts && process.empty(); ++attempt) {
        const std::string candidate = baseText + "/" + PrProcessFolderName(productFolder, tempName);
        // A folder that already exists is never taken over; EEXIST only leads to another name. The
        // process folder is therefore always one made here, which is what allows it to be emptied
        // and removed later. Any other error would meet the next name as well, so the search ends.
        const int error = ovplatform::MakeFolder(candidate, 0700);
        if (error == 0) process = candidate;
        else if (error != EEXIST) return false;
    }
    if (process.empty()) return false;
    const std::string folder = process + "/" + PrText(tempName);
    bool usable = ovplatform::MakeFolder(folder, 0700) == 0;
    if (usable) {
        // Making the folder does not prove that files can be made in it, for instance on a full
        // disk, so a file is created and removed once.
        const std::string probe = folder + "/" + kPrProbeFileName;
        usable = ovplatform::CreateNewFile(probe, 0600) == 0;
        if (usable) usable = ovplatform::RemoveFile(probe) == 0;
        // Tries once more to remove the probe, since a file left in the folder would keep the
        // folder from being removed. The result no longer matters.
        if (!usable) ovplatform::RemoveFile(probe);
    }
    if (!usable) {
        // The inner folder goes first, because a folder that still holds another one is not empty.
        ovplatform::RemoveFolder(folder);
        ovplatform::RemoveFolder(process);
        return false;
    }
    // The results are written only on success, so SetUpDataFolders can pass the same two paths to
    // a second attempt.
    outProcess = PrFromPlatform(process);
    outFolder = PrFromPlatform(folder);
    return true;
}

// Removes the process's temporary folder and gives the engine back its own
// temporary folder.
void PrRemoveTempFolder() {
    PrLibraryState& state = PrState();
    // Without a process folder there is nothing to undo, and the engine's temporary folder is left
    // as it is. This makes repeated calls harmless.
    if (state.processFolder.GetString().IsEmpty()) return;
    PrEmptyFolder(state.tempFolder);
    ovplatform::RemoveFolder(PrPlatform(state.tempFolder));
    ovplatform::RemoveFolder(PrPlatform(state.processFolder));
    // Cleared only after the removals, which still need both paths.
    state.processFolder = GPathName();
    state.tempFolder = GPathName();
    ComputeDefaultSpecialFolder(kSpecialFolderTemporary);
}

void PrSetNeutralText(GStringTableLanguage* table, int32_t id, const GString& text) {
    // An empty text leaves the entry that the table already has instead of blanking it.
    if (!text.IsEmpty()) table->Set(id, text, GPlatformEncoding::Default());
}

}  // namespace

// Null until CreateLibraryInterface has succeeded, and again once DestroyLibraryInterface has
// begun to take the interface down.
GPrInterface* GetLibraryInterface() { return PrState().libraryInterface; }

// Becomes true before the first service starts and false after the last has stopped, so it also
// answers true in the middle of a start or stop.
bool AreProcessingServicesStarted() { return PrState().servicesStarted; }

// The reference is to the live state: the path becomes empty when the temporary folder is removed.
// Copy it to keep it.
const GPathName& GetLibraryTempFolder() { return PrState().tempFolder; }

// The order is fixed: InitializeLibrary registers the XYZ profile's path, which is read here
// through its code, and starts the colour management that the interface then uses.
void InitializeProcessingLayer(GPrInitializeInfo& info) {
    InitializeLibrary(info);
    CreateLibraryInterface();
    GPrInterface* library = GetLibraryInterface();
    library->LoadXYZProfile(GPathName(kPrFileXYZProfile));
    library->SelectColorEngine();
    // Set only after SelectColorEngine has returned, so that DestroyLibraryInterface drops an
    // entry of the colour settings only when one was added.
    PrState().colourEngineSelected = true;
}

// Either everything here is started when it returns, or a GException has undone the started parts
// and passes on to the caller.
void InitializeLibrary(GPrInitializeInfo& info) {
    try {
        SetUpLibraryFolders(info);
        InitializeProcessingServices(info);
        CreateConfigurationManager();
        // Marked after the creation, so that a failed creation is not followed by a destruction.
        PrState().configManagerCreated = true;
        GPrProgressCenter::CreateProgressCenter();
    } catch (const GException&) {
        // Safe to call at any point of the start, because each part of the stop checks its own
        // flag or path first.
        FinalizeLibrary();
        throw;
    }
}

// Takes things down against the order of the start: the configuration manager, the services, then
// the temporary folder, which the services may use until they have stopped. A second call finds
// the flags cleared and does nothing more.
void FinalizeLibrary() {
    PrLibraryState& state = PrState();
    if (state.configManagerCreated) {
        DestroyConfigurationManager();
        state.configManagerCreated = false;
    }
    FinalizeProcessingServices();
    EmptyLibraryTempFolder();
    PrRemoveTempFolder();
}

// Does nothing when the interface exists already. The services must be running, since the client
// number comes from the certify workflow.
void CreateLibraryInterface() {
    PrLibraryState& state = PrState();
    if (state.libraryInterface) return;
    // Held by the smart pointer until the number is known, so both exceptions below free it and
    // the state never sees an interface without a client number.
    std::unique_ptr<GPrInterface> library(new GPrInterface());
    // Keeps this value when there is no workflow, and the test below then turns it into exception
    // 2006. A workflow that throws ends in the same 2006, so callers meet a single error for a
    // missing number.
    int32_t clientId = -1;
    try {
        if (GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow())
            clientId = workflow->RegisterApplication(GcwOwnApplicationInfo());
    } catch (const GException&) {
        throw GDCException(kPrNoClientNumber);
    }
    if (clientId < 0) throw GDCException(kPrNoClientNumber);
    library->SetClientID(clientId);
    GPrSetLibraryClientId(clientId);
    state.libraryInterface = library.release();
}

// Also the way to stop the library when no interface was made: the block is skipped and
// FinalizeLibrary still runs.
void DestroyLibraryInterface() {
    PrLibraryState& state = PrState();
    if (GPrInterface* library = state.libraryInterface) {
        // The entries that SelectColorEngine added.
        if (state.colourEngineSelected) GCSettingsContext::Instance().DropNewestEntry();
        state.colourEngineSelected = false;
        // Unregistering has to happen before FinalizeLibrary, which stops the workflow.
        if (GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow()) {
            const int32_t clientId = library->GetClientID();
            if (clientId >= 0) workflow->UnregisterApplication(clientId);
        }
        // The pointer and the number are withdrawn before the deletion, so GetLibraryInterface
        // cannot hand out a deleted object.
        state.libraryInterface = nullptr;
        GPrSetLibraryClientId(-1);
        delete library;
    }
    FinalizeLibrary();
}

// A location from the caller wins when it exists; otherwise the default place below the resource
// folder is taken. The CMap, font metrics and XML folders and the XYZ profile are required and end
// the start with their own numbers, while the report template and the string files may be missing.
void SetUpLibraryFolders(GPrInitializeInfo& info) {
    GPrResourceLocation& loc = *info.GetResourceLocation();
    SetUpResourceFolders(info.GetApplicationFolder(), loc.GetResourceFolder(), loc.GetStringFilesFolder(),
                         loc.GetXYZProfile());
    // Reads back the folder that SetUpResourceFolders has just registered, so the defaults below
    // follow the caller's resource folder when one was given.
    const GPathName resources(kSpecialFolderResources);

    const GPathName cmap = PrFolderOr(loc.GetCMapFolder(), PrUnder(resources, "CMap"));
    if (!PrIsFolder(cmap)) throw GDCException(kPrNoCMapFolder);
    SetSpecialFolder(kSpecialFolderCMap, cmap);

    const GPathName metrics = PrFolderOr(loc.GetFontMetricsFolder(), PrUnder(resources, "FontMetrics"));
    if (!PrIsFolder(metrics)) throw GDCException(kPrNoFontMetricsFolder);
    SetSpecialFolder(kSpecialFolderFontMetrics, metrics);

    // Three places are tried in turn: the caller's file, the library's default below
    // "ReportTemplates", and the server's default below "Report Templates", spelled with a space.
    GPathName defaults = loc.GetReportTemplateFile();
    if (!PrIsFile(defaults)) {
        const GPathName templates = PrUnder(resources, "ReportTemplates");
        defaults = PrUnder(PrUnder(PrUnder(templates, "WayholdLibrary"), "Default"), "LibraryReportDefault.prefs");
        if (!PrIsFile(defaults))
            defaults = PrUnder(PrUnder(PrUnder(resources, "Report Templates"), "Default"), "ServerReportDefault.prefs");
    }
    // Without a template the start goes on and the code is simply not set here.
    if (PrIsFile(defaults)) SetSpecialFolder(kPrFileReportDefaults, defaults);

    const GPathName xml = PrFolderOr(loc.GetXMLFolder(), PrUnder(resources, "xml"));
    if (!PrIsFolder(xml)) throw GDCException(kPrNoXMLFolder);
    SetSpecialFolder(kSpecialFolderXML, xml);
}

// With the application folder "/app" and nothing else given, the resources are "/app/Resources",
// the strings "/app/Resources/lng" and the profile is looked for in "/app/Resources/ICC".
void SetUpResourceFolders(const GPathName& applicationFolder, const GPathName& resources, const GPathName& lng,
                          const GPathName& xyz) {
    // Registered without a test. A missing resource folder shows up in the profile check below, as
    // 2013, unless the caller named a profile file of its own.
    SetSpecialFolder(kSpecialFolderResources, PrFolderOr(resources, PrUnder(applicationFolder, "Resources")));
    const GPathName base(kSpecialFolderResources);
    const GPathName strings = PrFolderOr(lng, PrUnder(base, "lng"));
    if (PrIsFolder(strings)) SetSpecialFolder(kSpecialFolderStringFiles, strings);
    const GPathName profile = PrIsFile(xyz) ? xyz : PrUnder(PrUnder(base, "ICC"), "Palvenne XYZ Profile.icc");
    if (!PrIsFile(profile)) throw GDCException(kPrNoXYZProfile);
    SetSpecialFolder(kPrFileXYZProfile, profile);
}

void SetUpLegacyDatabaseFolders() {
    GPathName legacy = PrUnder(PrUnder(GPathName(kSpecialFolderCommonApplicationData), "Palvenne"), "QvpKxlDb");
    GString version("0");
    version += GString(int32_t(4));
    legacy = PrUnder(legacy, version);
    SetSpecialFolder(kPrFolderLegacyProfiles, PrUnder(legacy, "PDF Profiles"));
    SetSpecialFolder(kPrFolderLegacyActionLists, PrUnder(legacy, "Action Lists"));
}

// The preference and database locations are only registered, neither checked nor created. The
// temporary folder is the one thing made on disk here.
void SetUpDataFolders(const GPathName& tempBase, const GString& productFolder, const GString& tempName) {
    SetSpecialFolder(kPrFolderGlobalPreferences,
                     PrUnder(GPathName(kSpecialFolderCommonApplicationData), kPrPreferencesFolderName));
    SetUpLegacyDatabaseFolders();
    const GPathName old = PrUnder(GPathName(kSpecialFolderWindows), kPrPreferencesFolderName);
    SetSpecialFolder(kPrFileOldProfileDatabase, PrUnder(old, "Wayhold 4 Profiles DB.pdf"));
    SetSpecialFolder(kPrFileOldActionListDatabase, PrUnder(old, "Wayhold 4 ActionList DB.pdf"));
    const GPathName user = PrUnder(GPathName(kSpecialFolderUserApplicationData), kPrPreferencesFolderName);
    SetSpecialFolder(kPrFolderLocalProfiles, PrUnder(user, "PDF Profiles"));
    SetSpecialFolder(kPrFolderLocalActionLists, PrUnder(user, "Action Lists"));

    // A folder left over from an earlier start of this process goes first.
    PrRemoveTempFolder();
    // The engine's own temporary folder, never a library folder registered
    // before.
    GPathName platformTemp;
    GFileSystem::GetTemporaryFolder(platformTemp);
    PrLibraryState& state = PrState();
    GPathName process;
    GPathName folder;
    // The caller's base is preferred and the platform's temporary folder is the second choice, so
    // 2008 means that both failed or that no base was given and the platform's failed.
    bool made = !tempBase.GetString().IsEmpty() && PrMakeTempFolder(tempBase, productFolder, tempName, process, folder);
    if (!made) made = PrMakeTempFolder(platformTemp, productFolder, tempName, process, folder);
    if (!made) throw GDCException(kPrNoTempFolder);
    // Stored before the engine is told of the folder, so that PrRemoveTempFolder can find it if
    // the registration throws.
    state.processFolder = process;
    state.tempFolder = folder;
    SetSpecialFolder(kSpecialFolderTemporary, folder);
}

void RegisterProductStrings(const GPrProductInfo& product) {
    GStringTableLanguage* table = GStringTable::GetOrCreateTable(GString("Neutral"));
    if (const GflFlavorData* flavor = GflFlavorData::GetFlavorData())
        PrSetNeutralText(table, 2000010, flavor->GetFullVersionText());
    PrSetNeutralText(table, 2000000, product.GetProductName());
    PrSetNeutralText(table, 2000001, product.GetProductNameWithVersion());
    PrSetNeutralText(table, 2000002, product.GetBuildCode());
    PrSetNeutralText(table, 2000003, product.GetVersion());
}

// Expects the resource folders to be registered already, since the alternate fonts are looked up
// below them. Needs FinalizeProcessingServices after a failure too; InitializeLibrary sees to
// that.
void InitializeProcessingServices(GPrInitializeInfo& info) {
    PrLibraryState& state = PrState();
    GPrProductInfo& product = *info.GetProductInfo();
    GPrResourceLocation& loc = *info.GetResourceLocation();
    RegisterProductStrings(product);
    GString productFolder = product.GetProductNameWithVersion();
    // The name serves as part of a folder name and of file names, so "Foo 4/5" becomes "Foo 4_5".
    GPathName::ReplaceIllegalCharacters(productFolder, kPrIllegalFileNameCharacters, u'_');
    SetUpDataFolders(info.GetTempBase(), productFolder, GString(kPrLibraryTempFolderName));
    EmptyLibraryTempFolder();

    // A service that started is stopped again by FinalizeProcessingServices,
    // also when a later step fails.
    bool* started = state.started;
    // Set before the first service starts, because FinalizeProcessingServices returns at once
    // without it and a failed start would then leave services running.
    state.servicesStarted = true;
    GCColorManagement::Start();
    started[kPrColour] = true;
    RegisterFileLayer();
    // A layer that answers false does not end the start; its flag just stays false and its stop is
    // left out later.
    started[kPrObjectLayer] = InitializeObjectLayer();
    started[kPrFontFiles] = GFInitialize();
    // Every start looks fonts up by name (the report layer's alternate fonts
    // at least), which catalogues the installed font files: what the user's
    // cache knows of a file whose size and time are unchanged is not read
    // again. Processes of one user share the file; the stop writes it back.
    const GPathName caches(kSpecialFolderUserCaches);
    if (!caches.GetString().IsEmpty())
        GFFileManager::ProcessManager().ShareCacheFile(PrPlatform(PrUnder(caches, productFolder + GString(".fontscache"))));
    started[kPrDocumentModel] = GOInitialize();

    // With the product folder "Foo 5", the family "Bar" and major version 5 the first file is "Foo
    // 5FontInfo_Bar5_FallBack.dat". Without flavour data the middle part is missing and two
    // underscores meet: "Foo 5FontInfo__FallBack.dat".
    std::string fontInfo = PrText(productFolder) + "FontInfo_";
    if (const GflFlavorData* flavor = GflFlavorData::GetFlavorData()) {
        GString family;
        flavor->GetProductFamily(family);
        fontInfo += PrText(family) + std::to_string(flavor->GetMajorVersion());
    }
    const std::string userData = PrPlatform(GPathName(kSpecialFolderUserApplicationData));
    // Set ahead of the loop, so that managers already added are released when adding a later one
    // throws.
    started[kPrFontCatalogue] = true;
    for (const char* suffix : {"_FallBack.dat", "_Default.dat", "_Job.dat"})
        GFFontCatalogue::Instance().AddManager(
            std::unique_ptr<GFFontInfoManager>(new GFFontInfoManager(userData + "/" + fontInfo + suffix)));

    started[kPrVisitors] = GOVLayerStart();
    started[kPrTextLayout] = GtxTextLayout::Start();
    started[kPrReportFonts] = GrReportGeneratorLayer::StartFontSupport();
    // A path from the caller is passed on unchecked. The bundled file is used only if it exists;
    // otherwise the empty path is handed over.
    GPathName alternateFonts = loc.GetAlternateFontsFile();
    if (alternateFonts.GetString().IsEmpty()) {
        const GPathName bundled =
            PrUnder(PrUnder(GPathName(kSpecialFolderResources), "AlternateFonts"), "AlternateFont.rep");
        if (PrIsFile(bundled)) alternateFonts = bundled;
    }
    GrReportGeneratorLayer::SetAlternateFontsFile(alternateFonts);

    // Set before the three objects are installed, so that a failure between them still resets all
    // three to null.
    started[kPrServiceObjects] = true;
    GOSetErrorReporter(new GOErrorReporterDebugLog());
    SetActor(new GOVDefaultActor());
    SetBBoxLogger(new GOVBBoxLoggerNull());

    // The workflow's start starts the layer of reports and visitors above
    // it, which it cannot reach itself.
    GrRegisterProcessingLayer();
    started[kPrCertifyWorkflow] = GcwtCertifyWorkflowCoreImp::Start();
    // The cast gives null both when there is no workflow and when it is of another class; no
    // client is set in either case.
    if (GcwtCertifyWorkflowCoreImp* core = dynamic_cast<GcwtCertifyWorkflowCoreImp*>(GetCertifyWorkflow()))
        core->SetClient(new GPrCPClient());

    // The application folder stands in when no network folder was given, but only if it exists.
    // Otherwise the empty path is passed on.
    GPathName network = info.GetNetworkFolder();
    if (network.GetString().IsEmpty() && PrIsFolder(info.GetApplicationFolder()))
        network = info.GetApplicationFolder();
    GNSetNetworkFolder(network);
    started[kPrNetwork] = GNStartNetwork(0);
    started[kPrVarnetClient] = GPrVarnetWorkflow::StartVarnetClientServices();

    started[kPrFileDatabases] = GmInitializeMutatorLayer(kPrDatabaseMajor, kPrDatabaseMinor);
    // The report layer counts its start also when one of its layers failed.
    started[kPrReportGenerator] = true;
    GrReportStartUp();
}

// Stops roughly against the order of the start, with one exception to keep in mind: the service
// objects and the report fonts start before the certify workflow and also stop before it.
void FinalizeProcessingServices() {
    PrLibraryState& state = PrState();
    if (!state.servicesStarted) return;
    bool* started = state.started;
    // Clears the service's flag and answers whether it was set.
    auto stop = [started](PrService service) {
        // The flag is cleared before the caller runs the stop, so no service is stopped twice,
        // even if its stop throws and this method is called again.
        const bool was = started[service];
        started[service] = false;
        return was;
    };
    if (stop(kPrReportGenerator)) GrReportShutDown();
    if (stop(kPrFileDatabases)) GmTerminateMutatorLayer();
    if (stop(kPrVarnetClient)) GPrVarnetWorkflow::StopVarnetClientServices();
    if (stop(kPrNetwork)) GNStopNetwork();
    // The host owns its callbacks; the library only stops using them.
    GOCallbackChangeOPI::Install(nullptr);
    GOCallbackCheckOPI::Install(nullptr);
    GCCallbackConverter::Install(GCCallbackConverter::Function());
    if (stop(kPrServiceObjects)) {
        SetBBoxLogger(nullptr);
        SetActor(nullptr);
        GOSetErrorReporter(nullptr);
    }
    if (stop(kPrReportFonts)) GrReportGeneratorLayer::StopFontSupport();
    if (stop(kPrCertifyWorkflow)) GcwtCertifyWorkflowCoreImp::Stop();
    if (stop(kPrTextLayout)) GtxTextLayout::Stop();
    if (stop(kPrVisitors)) GOVLayerStop();
    if (stop(kPrFontCatalogue)) GFFontCatalogue::Instance().ReleaseInfoManagers();
    if (stop(kPrDocumentModel)) GOTerminate();
    // A cache that cannot be written costs the next start a scan, nothing more.
    GFFileManager& fontFiles = GFFileManager::ProcessManager();
    // Written after the document model has stopped and before GFTerminate ends the font files.
    // Both calls run whether or not the font files' own flag is set.
    fontFiles.SaveSharedCacheFile();
    fontFiles.ShareCacheFile(std::string());
    if (stop(kPrFontFiles)) GFTerminate();
    if (stop(kPrObjectLayer)) TerminateObjectLayer();
    if (stop(kPrColour)) GCColorManagement::Stop();
    // Cleared last; a stop interrupted by an exception can be called again and goes on with the
    // services whose flags are still set.
    state.servicesStarted = false;
}

void EmptyLibraryTempFolder() {
    PrLibraryState& state = PrState();
    // Only the library's own folder: a code -2 that names anything else is
    // never emptied.
    if (state.tempFolder.GetString().IsEmpty()) return;
    // Only the contents go; the folder stays registered and usable until PrRemoveTempFolder.
    PrEmptyFolder(state.tempFolder);
}

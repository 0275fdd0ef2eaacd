/*
 * Brings the PDF engine up layer by layer and takes it down again, with one process-wide state
 * shared by both directions. InitializeEngineLayers starts the base framework, sets up
 * preferences, flavor and product data, starts the library, picks a language and ends by
 * installing the two stored-file databases. An exception from the library's start is logged and
 * swallowed, so the steps after it have to work with a null library interface or configuration
 * manager. ElState records whether the framework was started here and owns the database tools.
 * FinalizeEngineLayers relies on it and releases the tools before the layers they rest on.
 */
#include "EngineLayers.h"

#include <iostream>
#include <memory>

#include "ApplicationFolders.h"
#include "FileSpec.h"
#include "GAFileLayer.h"
#include "GBaseInitialize.h"
#include "GDCException.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GLanguageInfoCache.h"
#include "GMOvMutatorLayers.h"
#include "GPrConfig.h"
#include "GPrInitializeInfo.h"
#include "GPrInterface.h"
#include "GPrLibraryStartup.h"
#include "GPrProductInfo.h"
#include "GPrProgressCenter.h"
#include "GPrResourceLocation.h"
#include "GPrSupportedLanguages.h"
#include "GPrefMemoryModule.h"
#include "GPrefModule.h"
#include "GUTF8Encoding.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GflFlavorData.h"
#include "GfmtDatabases.h"
#include "GfmtFileDatabaseTool.h"
#include "GmLegacyDatabase.h"
#include "EngineTypes.h"
#include "Localization.h"
#include "PalvennePreferences.h"
#include "Preferences.h"
#include "Uni16Conversions.h"
#include "UserInformation.h"

namespace {

// Returned when no preferred language matches. SetLanguage is not reached in that case, so the
// configuration keeps the language it had; InitializeEngineLayers goes on regardless.
constexpr int32_t kElNoSupportedLanguage = 2213;
const char kElProductName[] = "Ostrix Vudurudiz";
// There is no space before the version here, while ProductNameAndVersion puts one in. The test
// expects a font-information file named "Ostrix Vudurudiz12.0FontInfo_9K12_Job.dat", which begins
// with this text, so check an edit here against that name.
const char kElProductNameWithVersion[] = "Ostrix Vudurudiz12.0";
const char kElVersion[] = "12.0";
const char kElProductCode[] = "9KW";
const char kElProductFamily[] = "9K";
// Repeats as a number what kElVersion holds as text. Change them together, or the flavor data and
// the product information will disagree.
constexpr int32_t kElMajorVersion = 12;
constexpr int32_t kElUpdateValue = 0;
constexpr int32_t kElReleaseKind = 4;
constexpr int32_t kElBuildNumber = 48;
constexpr int32_t kElFlavorNumber = 1;

struct ElEngineState {
    // Set after both preference modules are registered and cleared after GBaseTerminate. It keeps
    // a repeated start from calling GBaseInitialize again, and a stop without a start from ending
    // a framework that other code started.
    bool basicFrameworkStarted = false;
    // The file-database tools of the profile and action-list types, owned
    // here while they are registered.
    std::vector<std::pair<GFileType*, std::unique_ptr<GfmtFileDatabaseTool>>> tools;
};

// Built on the first call. The language guards only the construction against concurrent calls; the
// fields have no lock and rely on the main-thread rule in the header.
ElEngineState& ElState() {
    static ElEngineState state;
    return state;
}

std::ostream& ElLog() { return std::cerr; }

GString ElText(const std::string& utf8) { return GString(utf8.c_str(), GUTF8Encoding::Instance()); }

// Works on a copy, so one folder can serve as the base for several children, as the resource
// folder does.
GPathName ElUnder(const GPathName& folder, const char* name) {
    GPathName path(folder);
    path.AppendText(ElText(name));
    return path;
}

GString ElLocalized(const char* key) {
    const KvelSys::Core::uni16string text =
        KvelSys::Localization::GetLocalizedString(key, "KvelCertify", std::string());
    return ElText(KvelSys::Core::Uni16ToUtf8String(text));
}

// One kind of stored file: its tool with the bundled, local and shared
// folders.
struct ElDatabaseKind {
    int32_t fileKind;
    // The leading spaces are part of the log layout. The heading gets a line of its own, while the
    // three texts after it share one line that ends only after the shared folder's result.
    const char* heading;
    const char* defaultLine;
    const char* localLine;
    const char* globalLine;
    const char* resourceFolder;
    GSpecialFolder localFolder;
    // Used twice: as the folder below the shared preferences, and as the last part of the computed
    // path when the local folder has none registered.
    const char* globalFolder;
};

// Bundled and local databases go into the tool's built-in list, a shared one into its additional
// list. The local folder is created when it is absent; the shared one is only looked for.
void ElInstallDatabases(const ElDatabaseKind& kind, const GPathName& resources) {
    ElLog() << kind.heading << std::endl;
    GFileType* type = GFileType::FindByKind(kind.fileKind);
    std::unique_ptr<GfmtFileDatabaseTool> tool(new GfmtFileDatabaseTool(type, GPrefModule::kUserModule, GBuffer()));
    // The registry is given a bare pointer while ElState becomes the owner below, so the tool has
    // to stay in that list for as long as it is registered.
    GfmtFileDatabaseTool::Register(type, tool.get());
    // Taken before the move, which leaves the unique_ptr null. The tool itself stays at the same
    // address even when the vector grows.
    GfmtFileDatabaseTool* installed = tool.get();
    ElState().tools.emplace_back(type, std::move(tool));

    ElLog() << kind.defaultLine;
    installed->GetBuiltInDatabases()->Add(ElUnder(resources, kind.resourceFolder),
                                          ElLocalized("STANDARD DATABASE NAME"), true);
    ElLog() << "Done";

    ElLog() << kind.localLine;
    // The library registers the local folder; a library that did not start
    // leaves it to be computed here.
    GPathName local(kind.localFolder);
    // For action lists, the tests in which the library fails expect "Palvenne Prefs Folder/Action
    // Lists" below the user's configuration folder, the same place as after a successful start.
    if (local.GetString().IsEmpty())
        local = ElUnder(ElUnder(GPathName(kSpecialFolderUserApplicationData), kPrPreferencesFolderName),
                        kind.globalFolder);
    if (!GFileSystem::FolderExistsNoThrow(local)) GFileSystem::CreateFolder(local);
    installed->GetBuiltInDatabases()->Add(local, ElLocalized("LOCAL DATABASE NAME"), false);
    ElLog() << "Done";

    ElLog() << kind.globalLine;
    GPathName preferences(kPrFolderGlobalPreferences);
    if (preferences.GetString().IsEmpty())
        preferences = ElUnder(GPathName(kSpecialFolderCommonApplicationData), kPrPreferencesFolderName);
    const GPathName global = ElUnder(preferences, kind.globalFolder);
    // A missing shared folder is an ordinary case: it is logged, and nothing is created or added.
    if (GFileSystem::FolderExistsNoThrow(global)) {
        ElLog() << "Found... ";
        installed->GetAdditionalDatabases()->Add(global, GString(), false);
        ElLog() << "Done";
    } else {
        ElLog() << "Not found";
    }
    ElLog() << std::endl;
}

void ElReleaseDatabases() {
    ElEngineState& state = ElState();
    // Newest first, each taken out of the registry before it goes.
    while (!state.tools.empty()) {
        auto& last = state.tools.back();
        // Clears the entry only while it still points to this tool. If another tool has been
        // registered for the type since, that entry stays.
        if (GfmtFileDatabaseTool::FindForFileType(last.first) == last.second.get())
            GfmtFileDatabaseTool::Register(last.first, nullptr);
        // Destroys the tool and ends the life of the element that last refers to, so last must not
        // be used after this.
        state.tools.pop_back();
    }
}

}  // namespace

bool InitializeBasicFrameworkLayer() {
    ElEngineState& state = ElState();
    if (state.basicFrameworkStarted) return true;
    // On failure no module is registered and the flag stays false, so a later call tries again.
    if (!GBaseInitialize()) return false;
    GPrefModule::Register(GPrefModule::kUserModule, new GPrefMemoryModule(), true);
    GPrefModule::Register(GPrefModule::kSecondaryModule, new GPrefMemoryModule(), true);
    state.basicFrameworkStarted = true;
    return true;
}

GPathName LanguageCacheFilePath() {
    KvelSys::FileSpec folder;
    KvelSys::FindFolder(folder, KvelSys::Core::FourCharCode("UsAp"), true);
    folder.MoveDown(KvelSys::GetApplicationName(), true);
    GPathName path = KvelColor::ToEnginePath(folder);
    // The build code is part of the file name, so builds with different codes keep separate
    // caches.
    path.AppendText(ElText(std::string(KvelSys::GetBuildCode()) + ".languageinfocache"));
    return path;
}

// The match is exact and case-sensitive: "de" gives "deDE", "DE" gives an empty string. A language
// added to the table is still chosen only when the supported list contains its code.
std::string EngineLanguageCode(const std::string& language) {
    static const char* const kCodes[][2] = {{"en", "enUS"}, {"fr", "frFR"}, {"de", "deDE"},
                                            {"es", "esES"}, {"it", "itIT"}, {"ja", "jaJA"}};
    for (const auto& pair : kCodes)
        if (language == pair[0]) return pair[1];
    return std::string();
}

int32_t SelectEngineLanguage(GPrConfig& config, const std::vector<std::string>& preferred,
                             const std::vector<std::string>& supported) {
    // The outer loop follows the user's order, so that order decides and not the library's. With
    // {"nl", "de"} against {"enUS", "deDE"}, "nl" has no code and is passed over, then "de" gives
    // "deDE", which matches the second candidate, and the result is 0.
    for (const std::string& language : preferred) {
        const std::string code = EngineLanguageCode(language);
        for (const std::string& candidate : supported) {
            // The empty check keeps a language without a code from matching an empty entry in the
            // supported list.
            if (code.empty() || code != candidate) continue;
            config.SetLanguage(ElText(code));
            return 0;
        }
    }
    return kElNoSupportedLanguage;
}

int32_t SelectEngineLanguage(GPrConfig& config) {
    GPrSupportedLanguages languages;
    std::vector<std::string> supported;
    // Without a library the list stays empty, so the call below returns 2213 and leaves the
    // configuration untouched.
    if (GPrInterface* library = GetLibraryInterface()) {
        library->GetSupportedLanguages(languages);
        const GTable<GBuffer>& codes = languages.GetCodes();
        for (int32_t i = 0; i < codes.Count(); ++i) supported.push_back(GBufferToStdString(codes[i]));
    }
    return SelectEngineLanguage(config, KvelSys::Localization::GetPreferredLanguages(), supported);
}

void InitializeEngineLayers() {
    ElLog() << "  Initializing the Basic Framework Layer" << std::endl;
    InitializeBasicFrameworkLayer();

    ElLog() << "  Wrapping preferences" << std::endl;
    KvelSys::PreferencesGroupRef root = KvelSys::GetUserPreferences();
    // Without a preferences root the group reference is empty; the wrapper is created and
    // registered all the same.
    KvelSys::PreferencesGroupRef palvenne = root ? root->GetOrCreateGroup("Palvenne") : KvelSys::PreferencesGroupRef();
    GPrefModule::Register(GPrefModule::kUserModule, new KvelCertify::PalvennePreferences(palvenne), true);

    ElLog() << "  Setting language cache file" << std::endl;
    if (GLanguageInfoCache* cache = GLanguageInfoCache::Instance()) cache->SetFile(LanguageCacheFilePath());

    ElLog() << "  Setting flavor data" << std::endl;
    const GBuffer applicationName(KvelSys::GetApplicationNameAnsi().c_str());
    GflFlavorData::SetFlavorData(new GflFlavorData(applicationName, applicationName, GBuffer(kElProductNameWithVersion),
                                                   applicationName, GBuffer(kElProductFamily), kElMajorVersion,
                                                   kElUpdateValue, kElReleaseKind, 0, kElBuildNumber,
                                                   kElFlavorNumber, GString()));

    GPrInitializeInfo info;
    ElLog() << "  Looking for resources... ";
    KvelSys::FileSpec resourceSpec;
    // A path that is unset or is not a folder counts as not found. The result steers three later
    // choices: the resource location, the signature key folder and the source of the bundled
    // databases.
    const bool found = KvelSys::FindApplicationFolder(resourceSpec, KvelSys::Core::FourCharCode("rsrc"), false) &&
                       resourceSpec.IsSet() && resourceSpec.IsFolder();
    GPathName resources;
    if (found) {
        resources = KvelColor::ToEnginePath(resourceSpec);
        info.GetResourceLocation()->SetResourceFolder(resources);
    }
    ElLog() << (found ? "found" : "not found") << std::endl;

    GPrProductInfo& product = *info.GetProductInfo();
    product.SetProductName(ElText(kElProductName));
    product.SetProductNameWithVersion(ElText(kElProductNameWithVersion));
    product.SetVersion(ElText(kElVersion));
    product.SetBuildCode(ElText(kElProductCode));

    // The mutator layers below the databases open documents through the
    // file layer: wire it before the library's start, which may fail before
    // it gets to it and must not take the database steps with it.
    RegisterFileLayer();
    ElLog() << "  Initializing the Wayhold Processing Layer... ";
    try {
        InitializeProcessingLayer(info);
        ElLog() << "OK" << std::endl;
    } catch (const GDCException& error) {
        // This handler has to stand before the catch-all, or the library's code and message would
        // never reach the log. A start without resources logs "Error 2013: " here.
        ElLog() << "Error " << error.GetCode() << ": "
                << error.GetMessageText().ToStdString(GUTF8Encoding::Instance()) << std::endl;
    } catch (...) {
        ElLog() << "Unknown error" << std::endl;
    }

    GPrProgressCenter::CreateProgressCenter();
    // The manager is null after a failed library start, and the whole language step is then
    // skipped. Otherwise the language is chosen before the configuration becomes the active one.
    if (GPrConfigurationManager* manager = GetConfigurationManager()) {
        GPrConfig* config = manager->CreateConfig();
        SelectEngineLanguage(*config);
        manager->SetActiveConfig(config);
    }

    ElLog() << "  Enabling signatures... ";
    // An empty path is passed when there are no resources; appending to the empty resource path
    // would give a bare "Signatures" instead.
    GcwtCertifyWorkflowCoreImp::SetSignatureKeyFolder(found ? ElUnder(resources, "Signatures") : GPathName());
    ElLog() << "done" << std::endl;

    KvelCertify::UserInformation::Get();
    KvelCertify::MachineInformation::Get();
    KvelCertify::ApplicationInformation::Get();

    try {
        // Writes its own line to the log. A failed conversion is noted and does not keep the
        // mutator layers and databases from coming up.
        GmConvertLegacyDatabases(ElLog());
    } catch (...) {
        ElLog() << "Unknown error" << std::endl;
    }

    ElLog() << "  Initializing Mutator Layers... ";
    GMOvMutatorLayers::Start();
    ElLog() << "OK" << std::endl;

    const GPathName bundled = found ? resources : GPathName(kSpecialFolderResources);
    ElInstallDatabases({kFileTypeVudurudizProfile, "  Installing PDF profile databases... ",
                        "    Default PDF profiles... ", "    Local PDF profiles... ", "  Global PDF profiles... ",
                        "DefaultPDFProfiles", kPrFolderLocalProfiles, "PDF Profiles"},
                       bundled);
    ElInstallDatabases({kFileTypeActionList, "  Installing action list databases... ", "    Default action lists... ",
                        "    Local action lists... ", "  Global action lists... ", "DefaultActionLists",
                        kPrFolderLocalActionLists, "Action Lists"},
                       bundled);
}

void FinalizeEngineLayers() {
    // Comes first because the configuration belongs to a manager that has to be still there. After
    // a failed library start there is no manager and nothing to delete.
    if (GPrConfigurationManager* manager = GetConfigurationManager())
        if (GPrConfig* active = manager->GetActiveConfig()) manager->DeleteConfig(active);

    // The databases' tools use the stored-file layers below them.
    ElReleaseDatabases();

    ElLog() << "  Finalizing Mutator Layers" << std::endl;
    GMOvMutatorLayers::Stop();

    ElLog() << "  Finalizing the Wayhold Processing Layer" << std::endl;
    DestroyLibraryInterface();

    ElLog() << "  Clearing flavor data" << std::endl;
    GflFlavorData::SetFlavorData(nullptr);

    ElLog() << "  Unwrapping preferences" << std::endl;
    GPrefModule::Unregister(GPrefModule::kUserModule);

    ElLog() << "  Finalizing the Basic Framework Layer" << std::endl;
    ElEngineState& state = ElState();
    // The steps above run and log even when nothing was started; only this part depends on the
    // flag. Clearing it at the end lets the next start bring the framework up anew.
    if (state.basicFrameworkStarted) {
        GPrefModule::Unregister(GPrefModule::kSecondaryModule);
        GBaseTerminate();
        state.basicFrameworkStarted = false;
    }
}

std::string ProductNameAndVersion() { return std::string(kElProductName) + " " + kElVersion; }

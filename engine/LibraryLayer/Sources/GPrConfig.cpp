/*
 * Holds what a run needs, turns it into process-wide settings and builds the chain of visitors
 * that the run executes. Changes to run content or colour profiles raise flags; Validate rereads
 * changed files, works out the problems again where a flag is up, rebuilds the chain and lowers
 * the flags. PrepareRun puts the run's own visitors ahead of that chain. The manager owns the
 * configurations, and switching the active one withdraws the old settings before the new ones are
 * applied.
 */
#include "GPrConfig.h"

#include <utility>

#include "GBuffer.h"
#include "GBaseInitialize.h"
#include "GCSettingsContext.h"
#include "GDCException.h"
#include "GException.h"
#include "GFFileManager.h"
#include "GFileSystem.h"
#include "GOVDocumentCleanUp.h"
#include "GOVOPIInformation.h"
#include "GOVSelectOperator.h"
#include "GOVMessageItem.h"
#include "GPrCPClient.h"
#include "GPrStringFiles.h"
#include "GPrVarnetWFParams.h"
#include "GPrefModule.h"
#include "GRangeSet.h"
#include "GSpecialFolder.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GUnits.h"
#include "GcwCoreLayer.h"
#include "GcwMachineInfo.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GmAcquiredFile.h"
#include "GmActionList.h"
#include "GmActionListVisitors.h"
#include "GmProfile.h"
#include "GmProfileRevision.h"
#include "GmProfileRunSupport.h"
#include "GmProfileVisitorBuilder.h"
#include "GrCheckHelpLinks.h"
#include "GrPDFReportGenerator.h"

namespace {

constexpr int32_t kPrLocked = 2216;
constexpr int32_t kPrDeleteLocked = 3601;
constexpr int32_t kPrUnknownLanguage = 2213;
constexpr int32_t kPrMissingFile = 2018;
constexpr int32_t kPrTooManyProblems = 2204;

constexpr int32_t kPrNothingToRun = 3605;
constexpr int32_t kPrProfileMissing = 3204;
constexpr int32_t kPrProfileInvalid = 3606;
constexpr int32_t kPrActionListInvalid = 3201;
constexpr int32_t kPrChainEmpty = 3603;
constexpr int32_t kPrChainHasProblems = 3604;
constexpr int32_t kPrFontFolderMissing = 3608;
constexpr int32_t kPrColourProfilesBad = 3609;

// The product name that the library start-up registers.
constexpr int32_t kPrProductNameText = 2000000;
// The visitor that removes the certified-workflow information.
constexpr int32_t kPrRemoveCWInfoLevel = 2;

const char kPrDefaultLanguage[] = "enUS";
// The product that the configuration's help link names.
const char kPrHelpLinkProduct[] = "OEM";
// The library's own default report template.
constexpr GSpecialFolder kPrLibraryReportTemplate = static_cast<GSpecialFolder>(26);

// Null before CreateConfigurationManager and after DestroyConfigurationManager; GetActiveConfig
// then answers null.
GPrConfigurationManager* gPrManager = nullptr;

GPrServerRecord& PrAppliedServerRecord() {
    static GPrServerRecord record;
    return record;
}

const GString& PrEmptyText() {
    static const GString empty;
    return empty;
}

// Any failure of the existence test counts as a missing file.
bool PrFileExists(const GPathName& path) {
    try {
        return GFileSystem::FileExists(path);
    } catch (...) {
        return false;
    }
}

bool PrFolderExists(const GPathName& path) {
    try {
        return GFileSystem::FolderExists(path);
    } catch (...) {
        return false;
    }
}

// A file read at `stored` changed when it is gone or was modified later.
bool PrFileChangedSince(const GPathName& path, const GDate& stored) {
    if (!PrFileExists(path)) return true;
    GDate modified;
    try {
        GFileSystem::GetModificationDate(path, modified);
    } catch (...) {
        return true;
    }
    // Only a strictly later time counts. A file whose time equals the stored one is taken as
    // unchanged.
    return modified.Compare(stored) > 0;
}

// The tests run from the outside in, so after true a caller may dereference both the acquired
// object and its profile.
bool PrProfileUsable(GmAcquiredProfile* acquired) {
    return acquired && acquired->IsValid() && acquired->GetProfile() && acquired->GetProfile()->IsValid();
}

bool PrActionListUsable(GmAcquiredActionList* acquired) {
    return acquired && acquired->IsValid() && acquired->GetActionList() && acquired->GetActionList()->IsValid();
}

// Brings a version-2 profile's settings up to the current revision; a
// profile of another version is left to the builders of its own layout.
int32_t PrUpgradeProfile(GmProfile& profile) {
    // Anything that is not a profile is left untouched. The kind is the answer in each case, and
    // SetProfile passes it on to its caller.
    if (profile.GetKind() != GmMutator::kKindProfile) return profile.GetKind();
    int32_t major = 0, minor = 0;
    profile.GetVersion(major, minor);
    if (major == 2) UpgradeProfileRevision(profile);
    return profile.GetKind();
}

// The template the report generator takes: the library's own when none is
// named (empty when the library has none).
GPathName PrEffectiveReportTemplate(const GPathName& path) {
    if (!path.GetString().IsEmpty()) return path;
    try {
        return GPathName(kPrLibraryReportTemplate);
    } catch (const GException&) {
        return GPathName();
    }
}

// The list's own check: every action reads exactly as stored.
bool PrActionListPassesCheck(GmActionList& list) {
    // Only the result code matters here; the visitors are a by-product of reading and are deleted
    // at once.
    GTable<GOVisitorBase*> visitors;
    const int32_t code = ReadStoredActions(list, visitors);
    visitors.DeleteAll();
    return code == kGmStoredActionRead;
}

void PrEmit(int32_t code, int32_t* codes, int32_t capacity, int32_t& emitted) {
    // The capacity is -1 when the caller only counts, which emitted never equals, so counting
    // cannot overflow. With room for 2 codes, the third problem throws 2204 after two codes have
    // been written.
    if (emitted == capacity) throw GDCException(kPrTooManyProblems);
    if (codes) codes[emitted] = code;
    ++emitted;
}

GBuffer PrKey(const char* text) { return GBuffer(text); }

}  // namespace

GPrConfig::GPrConfig()
    : fLanguage(kPrDefaultLanguage) {
    // Only the link, the product name and the machine's identity get values in this body. The
    // machine's texts are copied now, and Apply later sends these copies, not a fresh reading.
    BuildLiveHelpAddress(GString(kPrHelpLinkProduct), fHelpLink);
    fApplicationInfo[0] = GStringTable::GetString(kPrProductNameText);
    const GcwMachineInfo& machine = GcwMachineInfo::Get();
    fMachineInfo[0] = machine.userName;
    fMachineInfo[1] = machine.hostName;
    fMachineInfo[2] = machine.address;
}

GPrConfig::GPrConfig(const GPrConfig& other)
    : fLocked(other.fLocked),
      fUnit(other.fUnit),
      fFontFolders(other.fFontFolders),
      fServerRecord(other.fServerRecord),
      fColourOption(other.fColourOption),
      fColourFlag(other.fColourFlag),
      fLanguage(other.fLanguage),
      fHelpLink(other.fHelpLink),
      fReportTemplate(other.fReportTemplate),
      fMaxReportItems(other.fMaxReportItems),
      fChain(other.fChain) {
    for (int32_t i = 0; i < kApplicationInfoCount; ++i) fApplicationInfo[i] = other.fApplicationInfo[i];
    for (int32_t i = 0; i < kUserInfoCount; ++i) fUserInfo[i] = other.fUserInfo[i];
    for (int32_t i = 0; i < kMachineInfoCount; ++i) fMachineInfo[i] = other.fMachineInfo[i];
    // Cloned rather than shared, so changing the parameters of one configuration does not reach
    // the other. The colour settings below are treated alike.
    if (other.fVarnetWFParams.Get()) fVarnetWFParams = GAutoPtr<GPrVarnetWFParams>(other.fVarnetWFParams->Clone());
    for (int32_t slot = 0; slot < 2; ++slot)
        if (other.fColourSettings[slot]) fColourSettings[slot].reset(other.fColourSettings[slot]->Clone());
    // The run content is rebuilt: a file is read again, an object copied.
    if (other.fProfile.profile) {
        if (other.fProfile.path.GetString().IsEmpty()) {
            if (GmProfile* profile = other.fProfile.profile->GetProfile()) SetProfile(*profile);
        } else {
            SetProfileFile(other.fProfile.path);
        }
    }
    // Entries are added in their old order, because the chain takes the visitors of the lists in
    // that order.
    for (const ActionListEntry& entry : other.fActionLists) {
        if (entry.path.GetString().IsEmpty()) {
            if (entry.list && entry.list->GetActionList()) AddActionList(*entry.list->GetActionList());
        } else {
            AddActionListFile(entry.path);
        }
    }
}

GPrConfig::~GPrConfig() {
    // Lets go of the run content while the other members still exist; they are destroyed only
    // after this body.
    fProfile.profile.reset();
    fActionLists.clear();
}

GPrConfig* GPrConfig::Clone() const { return new GPrConfig(*this); }

// The guard of the setters that answer nothing. SetProfileFile and AddActionListFile answer false
// for a locked configuration instead of throwing.
void GPrConfig::CheckUnlocked() const {
    if (fLocked) throw GDCException(kPrLocked);
}

int32_t GPrConfig::SetProfile(GmProfile& profile) {
    std::unique_ptr<GmAcquiredProfile> acquired(new GmAcquiredProfile());
    // The caller's profile is copied and stays the caller's. The upgrade below works on the held
    // copy, so the original keeps its revision.
    if (GmProfile* copy = acquired->GetProfile()) copy->CopyFrom(profile);
    fProfile.profile = std::move(acquired);
    fProfileChanged = true;
    GmProfile* held = fProfile.profile->GetProfile();
    // Without a held profile there is no kind to report, and 0 is the answer.
    if (!held) return 0;
    return PrUpgradeProfile(*held);
}

bool GPrConfig::SetProfileFile(const GPathName& path) {
    if (fLocked) return false;
    std::unique_ptr<GmAcquiredProfile> acquired(new GmAcquiredProfile(path));
    // The new profile is built aside, so a file that does not read leaves the former profile, its
    // path and its read time in place.
    if (!PrProfileUsable(acquired.get())) return false;
    fProfile.profile = std::move(acquired);
    fProfile.read = GDate(true);
    fProfile.path = path;
    PrUpgradeProfile(*fProfile.profile->GetProfile());
    fProfileChanged = true;
    return true;
}

void GPrConfig::ClearProfile() {
    CheckUnlocked();
    fProfile.profile.reset();
    // The path goes too, since ReloadChangedFiles and the copy constructor take a path as the sign
    // of a profile that came from a file.
    fProfile.path = GPathName();
    fProfileChanged = true;
}

// The entry gets no path, which exempts it from rereading. Adding the same list twice gives two
// entries, and both add to the chain.
void GPrConfig::AddActionList(GmActionList& list) {
    ActionListEntry entry;
    entry.list.reset(new GmAcquiredActionList());
    if (GmActionList* copy = entry.list->GetActionList()) copy->CopyFrom(list);
    entry.added = GDate(true);
    fActionLists.push_back(std::move(entry));
    fActionListsChanged = true;
}

bool GPrConfig::AddActionListFile(const GPathName& path) {
    if (fLocked) return false;
    ActionListEntry entry;
    entry.list.reset(new GmAcquiredActionList(path));
    // An unusable file ends here with the entry still local, so the lists and the changed flag
    // stay as they were.
    if (!PrActionListUsable(entry.list.get())) return false;
    entry.added = GDate(true);
    entry.path = path;
    fActionLists.push_back(std::move(entry));
    fActionListsChanged = true;
    return true;
}

void GPrConfig::ClearActionLists() {
    CheckUnlocked();
    fActionLists.clear();
    fActionListsChanged = true;
}

// Both calls test the lock, so a locked configuration throws at the first one with nothing
// cleared.
void GPrConfig::ClearRun() {
    ClearProfile();
    ClearActionLists();
}

GmProfile* GPrConfig::GetProfile() const { return fProfile.profile ? fProfile.profile->GetProfile() : nullptr; }

void GPrConfig::SetVarnetWFParams(GAutoPtr<GPrVarnetWFParams> params) { fVarnetWFParams = params; }

GPrVarnetWFParams* GPrConfig::GetVarnetWFParams() {
    // Made on first request, so the answer is never null; PrActiveParams and PrepareRun
    // dereference it without a test.
    if (!fVarnetWFParams.Get()) fVarnetWFParams = GAutoPtr<GPrVarnetWFParams>(new GPrVarnetWFParams());
    return fVarnetWFParams.Get();
}

void GPrConfig::SetLanguage(const GString& language) {
    CheckUnlocked();
    // The string files are configured before the list of known languages is read, as the language
    // is accepted only if it is in that list.
    GPrConfigureStringFiles();
    const GTable<GString>& known = GStringTable::GetAvailableLanguages();
    bool found = false;
    for (int32_t i = 0; i < known.Count() && !found; ++i) found = known[i] == language;
    if (!found) throw GDCException(kPrUnknownLanguage);
    fLanguage = language;
    // An inactive configuration only stores the language; Apply sets it when the configuration
    // becomes active.
    if (GetActiveConfig() == this) GStringTable::SetLanguage(fLanguage);
}

void GPrConfig::SetReportTemplate(const GPathName& path) {
    CheckUnlocked();
    // An empty path is accepted without a file test, because it stands for the library's own
    // template.
    if (!path.GetString().IsEmpty() && !PrFileExists(path)) throw GDCException(kPrMissingFile);
    fReportTemplate = path;
    if (GetActiveConfig() == this) GrPDFReportGenerator::SetDefaultTemplate(PrEffectiveReportTemplate(fReportTemplate));
}

// Only stores the value. The unit reaches the preferences in Apply, even when this configuration
// is the active one.
void GPrConfig::SetUnit(int32_t unit) {
    CheckUnlocked();
    fUnit = unit;
}

// The folder is not tested here; Validate reports a missing one as 3608.
void GPrConfig::AddFontFolder(const GPathName& folder) {
    CheckUnlocked();
    fFontFolders.Append(folder);
}

// A negative count means no limit of its own, and Apply then removes the preference.
void GPrConfig::SetMaxReportItems(int32_t count) {
    CheckUnlocked();
    fMaxReportItems = count;
}

void GPrConfig::SetHelpLink(const GString& link) {
    CheckUnlocked();
    fHelpLink = link;
}

void GPrConfig::SetApplicationInfo(int32_t index, const GString& text) {
    CheckUnlocked();
    // An index out of range is ignored without an error, but a locked configuration throws
    // whatever the index is.
    if (index >= 0 && index < kApplicationInfoCount) fApplicationInfo[index] = text;
}

const GString& GPrConfig::GetApplicationInfo(int32_t index) const {
    // Out of range, the answer refers to a static empty text, so the reference stays valid after
    // the call.
    return index >= 0 && index < kApplicationInfoCount ? fApplicationInfo[index] : PrEmptyText();
}

void GPrConfig::SetUserInfo(int32_t index, const GString& text) {
    CheckUnlocked();
    if (index >= 0 && index < kUserInfoCount) fUserInfo[index] = text;
}

const GString& GPrConfig::GetUserInfo(int32_t index) const {
    return index >= 0 && index < kUserInfoCount ? fUserInfo[index] : PrEmptyText();
}

const GString& GPrConfig::GetMachineInfo(int32_t index) const {
    return index >= 0 && index < kMachineInfoCount ? fMachineInfo[index] : PrEmptyText();
}

void GPrConfig::SetServerRecord(const GPrServerRecord& record) {
    CheckUnlocked();
    fServerRecord = record;
}

void GPrConfig::SetColourSettings(int32_t slot, GDCColourSettings* settings) {
    // Takes ownership before anything can throw or return, so a locked configuration or slot 2
    // frees the settings instead of leaking them. Null empties the slot.
    std::unique_ptr<GDCColourSettings> owned(settings);
    CheckUnlocked();
    if (slot < 0 || slot > 1) return;
    fColourSettings[slot] = std::move(owned);
    fColourProfilesChanged = true;
}

GDCColourSettings* GPrConfig::GetColourSettings(int32_t slot) const {
    return slot >= 0 && slot <= 1 ? fColourSettings[slot].get() : nullptr;
}

void GPrConfig::SetColourOptions(int32_t option, bool flag) {
    CheckUnlocked();
    fColourOption = option;
    fColourFlag = flag;
}

const GPrServerRecord& GPrConfig::GetAppliedServerRecord() { return PrAppliedServerRecord(); }

void GPrConfig::Apply() {
    // The steps below run in a fixed order without undoing one another. If a colour slot throws,
    // the contact, application texts and server record are already set, while fonts, language and
    // report settings are not yet.
    CheckUnlocked();
    if (GcwCoreLayer* core = GetCoreLayer()) {
        GcwContactInfo contact;
        // The position in this array is the index that SetUserInfo takes: 0 is the name, 8 the
        // e-mail and 10 the postal code. It must have as many entries as kUserInfoCount, because
        // the loop writes through each pointer.
        GString* fields[kUserInfoCount] = {&contact.name,  &contact.company, &contact.street, &contact.city,
                                           &contact.state, &contact.country, &contact.phone,  &contact.fax,
                                           &contact.email, &contact.message, &contact.postalCode};
        for (int32_t i = 0; i < kUserInfoCount; ++i) *fields[i] = fUserInfo[i];
        core->SetContact(contact);
        core->SetMachineIdentity(fMachineInfo[0], fMachineInfo[1], fMachineInfo[2]);
    }
    // The core keeps the texts only for a client number it handed out; -1
    // would name the workflow's own application.
    const int32_t clientId = GPrGetLibraryClientId();
    // The cast gives null both for a missing workflow and for another implementation of the
    // interface; in either case the application texts are skipped.
    GcwtCertifyWorkflowCoreImp* workflow = dynamic_cast<GcwtCertifyWorkflowCoreImp*>(GetCertifyWorkflow());
    if (workflow && clientId != -1) {
        GcwApplicationInfo application;
        application.name = fApplicationInfo[0];
        application.product = fApplicationInfo[1];
        application.version = fApplicationInfo[2];
        application.longVersion = fApplicationInfo[3];
        workflow->SetApplicationInfo(clientId, application);
    }
    // Copied into a static record, so GetAppliedServerRecord keeps answering with the last applied
    // values even after this configuration is gone.
    PrAppliedServerRecord() = fServerRecord;
    GDCColour::ApplyColourSlot(fColourSettings[0].get(), 0);
    GDCColour::ApplyColourSlot(fColourSettings[1].get(), 1);
    GDCColour::ApplyColourOptions(fColourOption, fColourFlag);
    GFFileManager& fonts = GFFileManager::Instance();
    // Folders are only added here. Emptying the user list is left to Withdraw, which
    // SetActiveConfig calls on the configuration being replaced.
    for (int32_t i = 0; i < fFontFolders.Count(); ++i)
        fonts.AddFolder(GFFileManager::kUserList, fFontFolders[i].GetPlatformPath().ToStdString(GUTF8Encoding::Instance()));
    GStringTable::SetLanguage(fLanguage);
    GPrefModule::SetString(GPrefModule::kUserModule, PrKey("General"), PrKey("Unit"), GUnits::Name(fUnit));
    GBroadcastSignal105();
    GrPDFReportGenerator::SetHelpLink(fHelpLink);
    GrPDFReportGenerator::SetDefaultTemplate(PrEffectiveReportTemplate(fReportTemplate));
    // With -1 an existing preference is removed; with 0 or 50 that very number is stored. Zero is
    // therefore a value, not the absence of one.
    if (fMaxReportItems < 0) {
        if (GPrefModule::HasValue(GPrefModule::kUserModule, PrKey("WayholdReport"), PrKey("MaxNumReportItems")))
            GPrefModule::RemoveValue(GPrefModule::kUserModule, PrKey("WayholdReport"), PrKey("MaxNumReportItems"));
    } else {
        GPrefModule::SetInt(GPrefModule::kUserModule, PrKey("WayholdReport"), PrKey("MaxNumReportItems"),
                            fMaxReportItems);
    }
}

// Takes back only the colour slots and the user font folders. Language, unit, help link, template
// and item limit stay until another Apply overwrites them.
void GPrConfig::Withdraw() {
    GDCColour::SwitchColourOff();
    GFFileManager::Instance().RemoveAllFolders(GFFileManager::kUserList);
}

bool GPrConfig::HasCallbacks() const {
    return GOCallbackChangeOPI::Installed() != nullptr || GCCallbackConverter::Installed() != nullptr;
}

void GPrConfig::ReloadChangedFiles() {
    // Content without a path is never reread. Content that is not usable is tried again on each
    // call even if its file has not changed, so a file that is put back gets picked up.
    if (fProfile.profile && !fProfile.path.GetString().IsEmpty() &&
        (!PrProfileUsable(fProfile.profile.get()) || PrFileChangedSince(fProfile.path, fProfile.read))) {
        // A file that went away or no longer reads leaves a profile that is
        // not valid: the problem is reported, never the old content run.
        fProfile.profile.reset(new GmAcquiredProfile(fProfile.path));
        fProfile.read = GDate(true);
        if (PrProfileUsable(fProfile.profile.get())) PrUpgradeProfile(*fProfile.profile->GetProfile());
        fProfileChanged = true;
    }
    for (ActionListEntry& entry : fActionLists) {
        if (!entry.list || entry.path.GetString().IsEmpty()) continue;
        // Kept only when it is both usable and unchanged; failing either test is enough for a
        // fresh read.
        if (PrActionListUsable(entry.list.get()) && !PrFileChangedSince(entry.path, entry.added)) continue;
        // Replaced within its entry, so the list keeps its place in the order of the chain.
        entry.list.reset(new GmAcquiredActionList(entry.path));
        entry.added = GDate(true);
        fActionListsChanged = true;
    }
}

void GPrConfig::RecomputeContentProblems() {
    fNothingToRun = fProfileMissing = fProfileInvalid = fActionListInvalid = false;
    fNothingToRun = !HasCallbacks() && !fProfile.profile && fActionLists.empty();
    // Missing and invalid exclude each other. A profile that does not read gives 3204; one that
    // reads but fails the version gate gives 3606; no profile at all gives neither.
    if (fProfile.profile && !PrProfileUsable(fProfile.profile.get())) {
        fProfileMissing = true;
    } else if (GmProfile* profile = GetProfile()) {
        fProfileInvalid = !GmProfileBuild::PassesVersionGate(*profile);
    }
    for (ActionListEntry& entry : fActionLists) {
        // The first test guards the dereference in the second. One bad list settles the answer, so
        // the code is reported once however many are bad.
        if (!PrActionListUsable(entry.list.get()) || !PrActionListPassesCheck(*entry.list->GetActionList())) {
            fActionListInvalid = true;
            break;
        }
    }
}

bool GPrConfig::Validate(int32_t* codes, int32_t& count) {
    // With an array, count is its capacity and is not written back. With null codes the problems
    // are only counted, so a caller can ask for the number first and then pass an array of that
    // size.
    const int32_t capacity = codes ? count : -1;
    int32_t emitted = 0;
    ReloadChangedFiles();
    // Remembered in a local because the flags are lowered further down. Without a change, the
    // stored results are reported again without being worked out anew.
    const bool changed = fActionListsChanged || fProfileChanged || fChainStale;
    if (changed) RecomputeContentProblems();
    if (fNothingToRun) PrEmit(kPrNothingToRun, codes, capacity, emitted);
    if (fProfileMissing) PrEmit(kPrProfileMissing, codes, capacity, emitted);
    if (fProfileInvalid) PrEmit(kPrProfileInvalid, codes, capacity, emitted);
    if (fActionListInvalid) PrEmit(kPrActionListInvalid, codes, capacity, emitted);
    if (changed) {
        GOVTable table;
        BuildVisitorChain(table);
        // Without run content the chain holds only the select operator it
        // always begins with, which does nothing by itself.
        fChainEmpty = fNothingToRun || table.GetVisitors().Count() == 0;
        GTable<GOVMessageItem> problems;
        fChainHasProblems = !table.ValidateAll(problems);
        // Lowered only after BuildVisitorChain, which rebuilds the chain only while one of these
        // flags is up. If reporting a content problem threw earlier, they are still up and the
        // next call starts over.
        fActionListsChanged = fProfileChanged = fChainStale = false;
    }
    if (fChainEmpty) PrEmit(kPrChainEmpty, codes, capacity, emitted);
    if (fChainHasProblems) PrEmit(kPrChainHasProblems, codes, capacity, emitted);
    // Tested on each call, not remembered, since a folder can vanish without any setter being
    // called. The first missing one gives the single code 3608.
    for (int32_t i = 0; i < fFontFolders.Count(); ++i) {
        if (!PrFolderExists(fFontFolders[i])) {
            PrEmit(kPrFontFolderMissing, codes, capacity, emitted);
            break;
        }
    }
    if (fColourProfilesChanged) {
        fColourProfilesBad = false;
        for (const std::unique_ptr<GDCColourSettings>& settings : fColourSettings) {
            if (!settings || !settings->enabled) continue;
            // A source that fails skips the destination check of that slot, but the other slot is
            // still checked. The result is kept until SetColourSettings raises the flag again.
            if (!GDCColour::CheckColourSettings(0, *settings, fICCStamps) ||
                !GDCColour::CheckColourSettings(1, *settings, fICCStamps))
                fColourProfilesBad = true;
        }
        fColourProfilesChanged = false;
    }
    if (fColourProfilesBad) PrEmit(kPrColourProfilesBad, codes, capacity, emitted);
    if (!codes) count = emitted;
    return emitted == 0;
}

void GPrConfig::BuildVisitorChain(GOVTable& out) {
    // The flags are read but not lowered here, so calls made before the next Validate rebuild the
    // chain each time.
    if (fActionListsChanged || fProfileChanged || fChainStale) {
        ++fChainBuilds;
        fChain.DeleteAll();
        if (!fActionLists.empty()) {
            GTable<GOVisitorBase*> visitors;
            for (ActionListEntry& entry : fActionLists)
                if (PrActionListUsable(entry.list.get())) ReadStoredActions(*entry.list->GetActionList(), visitors);
            // The chain takes over the visitors that were read, which is why they are not deleted
            // here as they are in GetRunFlags.
            fChain.AdoptAll(visitors);
        }
        // Follows the visitors of the action lists and precedes those of the callbacks and the
        // profile. It is the first element only when no list contributed a visitor.
        fChain.Append(new GOVSelectOperator(1));
        if (GOCallbackChangeOPI::Installed()) fChain.Append(new GOVChangeOpiInfo());
        if (GOCallbackCheckOPI::Installed()) fChain.Append(new GOVCheckCallbackOPI());
        GOVTable fromProfile;
        if (PrProfileUsable(fProfile.profile.get())) GmVisitorTableBuilder(fromProfile, GetProfile());
        fChain.AppendTable(fromProfile);
    }
    // Appends rather than replaces, so whatever the caller has put into the table stays ahead of
    // the chain. PrepareRun depends on this.
    out.AppendTable(fChain);
}

bool GPrConfig::PrepareRun(GOVTable& runChain, bool certifying, const GRangeSet& pages,
                           GTable<GOVisitorBase*>& extra) {
    // The removal is placed first in what this call appends, ahead of the extra visitors and the
    // configuration's own. The mode is looked at only when the run certifies.
    if (certifying && GetVarnetWFParams()->GetMode() == GPrVarnetWFParams::kEndCertifying) {
        GOVChangeRemoveCWInfo* remove = new GOVChangeRemoveCWInfo();
        remove->SetLevel(kPrRemoveCWInfoLevel);
        remove->SetOption(1);
        runChain.Append(remove);
    }
    for (int32_t i = 0; i < extra.Count(); ++i) runChain.Append(extra[i]);
    // The pointers now stand in the run's chain, so the caller's table forgets them without
    // deleting the visitors.
    extra.RemoveAll();
    BuildVisitorChain(runChain);
    return GmSetUpRunChain(runChain, GetProfile(), pages);
}

void GPrConfig::GetRunFlags(bool& somethingToRun, bool& hasChecks, bool* removesCertifiedInfo) {
    if (removesCertifiedInfo) *removesCertifiedInfo = false;
    // The profile has no part in this answer; only action lists and installed callbacks count.
    somethingToRun = !fActionLists.empty() || GOCallbackChangeOPI::Installed() || GOCallbackCheckOPI::Installed() ||
                     GCCallbackConverter::Installed();
    hasChecks = GOCallbackCheckOPI::Installed() != nullptr;
    if (fActionLists.empty()) return;
    // The stored actions are read afresh instead of being taken from the cached chain, so this
    // works before the chain is built. The visitors belong to this function and are deleted at its
    // end.
    GTable<GOVisitorBase*> visitors;
    for (ActionListEntry& entry : fActionLists)
        if (PrActionListUsable(entry.list.get())) ReadStoredActions(*entry.list->GetActionList(), visitors);
    for (int32_t i = 0; i < visitors.Count(); ++i) {
        // Ends the search once no answer can change. Without removesCertifiedInfo the first check
        // is enough; with it, both flags must be true.
        if (hasChecks && (!removesCertifiedInfo || *removesCertifiedInfo)) break;
        if (visitors[i]->GetFamily() == 2)
            hasChecks = true;
        else if (removesCertifiedInfo && visitors[i]->GetActionID() == GOVChangeRemoveCWInfo::kIdentity)
            *removesCertifiedInfo = true;
    }
    visitors.DeleteAll();
}

GPrConfig* GPrConfigurationManager::CreateConfig() {
    // Held until the set has taken the pointer, so a failing insert frees the configuration. From
    // then on the manager owns it, and the caller gets a pointer to use, not to delete.
    std::unique_ptr<GPrConfig> config(new GPrConfig());
    fConfigs.insert(config.get());
    return config.release();
}

GPrConfigurationManager::~GPrConfigurationManager() {
    // Deletes locked configurations as well, where DeleteConfig would refuse them. Pointers handed
    // out by CreateConfig end here.
    for (GPrConfig* config : fConfigs) delete config;
    fConfigs.clear();
    fActive = nullptr;
}

void GPrConfigurationManager::SetActiveConfig(GPrConfig* config) {
    // Setting the active configuration again does nothing, not even when it is locked; its
    // settings are not applied a second time.
    if (config == fActive) return;
    // Both locks are tested before anything is withdrawn, so a refused switch leaves the former
    // settings in force.
    if ((fActive && fActive->IsLocked()) || (config && config->IsLocked())) throw GDCException(kPrLocked);
    if (fActive) fActive->Withdraw();
    fActive = config;
    if (fActive) fActive->Apply();
}

void GPrConfigurationManager::DeleteConfig(GPrConfig* config) {
    // Null and pointers that the manager does not own are ignored. Owns comes before IsLocked, so
    // a pointer already deleted is not dereferenced.
    if (!config || !Owns(config)) return;
    // Tested ahead of ClearRun, which would otherwise throw 2216 for a locked configuration
    // instead of 3601.
    if (config->IsLocked()) throw GDCException(kPrDeleteLocked);
    config->ClearRun();
    if (fActive == config) fActive = nullptr;
    fConfigs.erase(config);
    delete config;
}

void CreateConfigurationManager() {
    // A second call keeps the existing manager and its configurations.
    if (!gPrManager) gPrManager = new GPrConfigurationManager();
}

void DestroyConfigurationManager() {
    // Does nothing harmful without a manager, as deleting null has no effect. Otherwise the
    // configurations go with it.
    delete gPrManager;
    gPrManager = nullptr;
}

GPrConfigurationManager* GetConfigurationManager() { return gPrManager; }

GPrConfig* GetActiveConfig() { return gPrManager ? gPrManager->GetActiveConfig() : nullptr; }

#pragma once
// Everything one run of the engine library needs besides the document: the
// preflight profile and the action lists, the certify-workflow wishes, the
// information written into the certified history, extra font folders, the
// language, unit, report template and report limit, and the colour
// settings. The configuration manager makes and owns configurations, at
// most one of them active; activating one applies its global settings to
// the engine's services.
//
// A locked configuration (a run is going on) refuses every change with
// GDCException 2216. Validation reports problems as codes; the chain of
// visitors built from the run content is cached and rebuilt only after the
// content changed, or a file it came from changed or went away.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "GAutoPtr.h"
#include "GDCICCProfiles.h"
#include "GDate.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GString.h"
#include "GTable.h"

class GOVisitorBase;
class GPrVarnetWFParams;
class GRangeSet;
class GmAcquiredActionList;
class GmAcquiredProfile;
class GmActionList;
class GmProfile;

// The server record that Apply makes process-wide. Nothing reads it back;
// its three texts have no built-in values.
struct GPrServerRecord {
    GString texts[3];
    int32_t port = 21;
    int32_t count = 3;
    GString extra[2];
};

class GPrConfig {
public:
    static constexpr int32_t kApplicationInfoCount = 4;
    static constexpr int32_t kUserInfoCount = 11;
    static constexpr int32_t kMachineInfoCount = 3;

    GPrConfig();
    GPrConfig(const GPrConfig& other);
    GPrConfig& operator=(const GPrConfig&) = delete;
    virtual ~GPrConfig();
    virtual GPrConfig* Clone() const;

    bool IsLocked() const { return fLocked; }
    void SetLocked(bool locked) { fLocked = locked; }

    // Run content.
    int32_t SetProfile(GmProfile& profile);
    bool SetProfileFile(const GPathName& path);
    void ClearProfile();
    void AddActionList(GmActionList& list);
    bool AddActionListFile(const GPathName& path);
    void ClearActionLists();
    void ClearRun();
    GmProfile* GetProfile() const;
    int32_t GetActionListCount() const { return static_cast<int32_t>(fActionLists.size()); }

    void SetVarnetWFParams(GAutoPtr<GPrVarnetWFParams> params);
    GPrVarnetWFParams* GetVarnetWFParams();

    // Global settings.
    void SetLanguage(const GString& language);
    const GString& GetLanguage() const { return fLanguage; }
    void SetReportTemplate(const GPathName& path);
    const GPathName& GetReportTemplate() const { return fReportTemplate; }
    void SetUnit(int32_t unit);
    int32_t GetUnit() const { return fUnit; }
    void AddFontFolder(const GPathName& folder);
    const GTable<GPathName>& GetFontFolders() const { return fFontFolders; }
    void SetMaxReportItems(int32_t count);
    int32_t GetMaxReportItems() const { return fMaxReportItems; }
    void SetHelpLink(const GString& link);
    const GString& GetHelpLink() const { return fHelpLink; }
    void SetApplicationInfo(int32_t index, const GString& text);
    const GString& GetApplicationInfo(int32_t index) const;
    void SetUserInfo(int32_t index, const GString& text);
    const GString& GetUserInfo(int32_t index) const;
    const GString& GetMachineInfo(int32_t index) const;
    void SetServerRecord(const GPrServerRecord& record);
    const GPrServerRecord& GetServerRecord() const { return fServerRecord; }
    // The settings of colour-management slot 0 or 1 (taken over; null: off).
    void SetColourSettings(int32_t slot, GDCColourSettings* settings);
    GDCColourSettings* GetColourSettings(int32_t slot) const;
    void SetColourOptions(int32_t option, bool flag);
    const GDCICCStamps& GetICCStamps() const { return fICCStamps; }

    // Called by the manager only.
    void Apply();
    void Withdraw();

    // Problem codes, in a fixed order. Without `codes` the count becomes the
    // number of problems; with it the count is its capacity, and a problem
    // beyond it throws 2204. True when there is no problem.
    bool Validate(int32_t* codes, int32_t& count);
    // Sets up the run's chain; extra visitors move into it (the list ends
    // empty).
    bool PrepareRun(GOVTable& runChain, bool certifying, const GRangeSet& pages, GTable<GOVisitorBase*>& extra);
    void GetRunFlags(bool& somethingToRun, bool& hasChecks, bool* removesCertifiedInfo);
    // Copies the chain of the run content into `out`, building it first
    // when the content changed.
    void BuildVisitorChain(GOVTable& out);

    // How often the chain was built (for tests).
    int32_t GetChainBuildCount() const { return fChainBuilds; }

    // The process-wide server record that Apply fills.
    static const GPrServerRecord& GetAppliedServerRecord();

private:
    struct ActionListEntry {
        std::unique_ptr<GmAcquiredActionList> list;
        GDate added;
        GPathName path;
    };
    struct ProfileEntry {
        std::unique_ptr<GmAcquiredProfile> profile;
        GDate read;
        GPathName path;
    };

    void CheckUnlocked() const;
    void ReloadChangedFiles();
    void RecomputeContentProblems();
    bool HasCallbacks() const;

    bool fLocked = false;
    int32_t fUnit = 0;
    GTable<GPathName> fFontFolders;
    std::vector<ActionListEntry> fActionLists;
    ProfileEntry fProfile;
    GString fApplicationInfo[kApplicationInfoCount];
    GString fUserInfo[kUserInfoCount];
    GString fMachineInfo[kMachineInfoCount];
    GAutoPtr<GPrVarnetWFParams> fVarnetWFParams;
    GPrServerRecord fServerRecord;
    std::unique_ptr<GDCColourSettings> fColourSettings[2];
    int32_t fColourOption = -1;
    bool fColourFlag = false;
    GString fLanguage;
    GString fHelpLink;
    GPathName fReportTemplate;
    int32_t fMaxReportItems = -1;
    GOVTable fChain;

    bool fActionListsChanged = true;
    bool fProfileChanged = true;
    bool fChainStale = true;
    bool fColourProfilesChanged = true;

    bool fNothingToRun = false;
    bool fProfileMissing = false;
    bool fProfileInvalid = false;
    bool fActionListInvalid = false;
    bool fChainEmpty = false;
    bool fChainHasProblems = false;
    bool fColourProfilesBad = false;

    GDCICCStamps fICCStamps;
    int32_t fChainBuilds = 0;
};

class GPrConfigurationManager {
public:
    GPrConfigurationManager() = default;
    GPrConfigurationManager(const GPrConfigurationManager&) = delete;
    GPrConfigurationManager& operator=(const GPrConfigurationManager&) = delete;
    virtual GPrConfig* CreateConfig();
    virtual ~GPrConfigurationManager();

    void SetActiveConfig(GPrConfig* config);
    void DeleteConfig(GPrConfig* config);
    GPrConfig* GetActiveConfig() const { return fActive; }
    bool Owns(const GPrConfig* config) const { return fConfigs.count(const_cast<GPrConfig*>(config)) != 0; }

private:
    std::set<GPrConfig*> fConfigs;
    GPrConfig* fActive = nullptr;
};

void CreateConfigurationManager();
void DestroyConfigurationManager();
GPrConfigurationManager* GetConfigurationManager();
// The active configuration of the process-wide manager, or null.
GPrConfig* GetActiveConfig();

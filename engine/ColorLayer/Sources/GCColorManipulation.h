#pragma once
// The process-wide state of the colour engine's colour manipulation: two
// stacks of colour-management levels, one for objects and one for images,
// whose lookups fall through from the top to a base level that the colour
// settings (GCSettingsContext) seed; the ICC profiles installed on the
// system; and the registry of characterised printing conditions that output
// intents name.
#include <cstdint>
#include <memory>
#include <vector>

#include "GCConverter.h"

#include "GPathName.h"
#include "GString.h"
#include "GTable.h"

class GICCProfileReader;

// An installed ICC profile found by GetProfiles.
struct GCInstalledProfile {
    GPathName path;
    // The profile's own description (empty when it has none).
    GString description;
    // The profile's colour space: 2 gray, 3 RGB, 4 CMYK.
    int32_t space = 0;
    // The MD5 digest of the whole file.
    uint8_t digest[16] = {};

    // A new reader over the file (the caller deletes it); a reader without
    // profile when the file went away since it was listed.
    GICCProfileReader* Open() const;
};

// A colour-type pair: source and target colour type (2 gray, 3 RGB, 4 CMYK,
// 0 for anything else), as a profile choice records it.
struct ColorTypePair {
    int32_t source = 0;
    int32_t target = 0;
};

// One colour-management level. Zero, -1 and -2 values fall through to the
// levels below.
struct GCCMMLevel {
    // 0 keep, 1 on, 2 off.
    int32_t cmmMode = 0;
    // -1 keep.
    int32_t engine = -1;
    // 1 to 4; -2 keep.
    int32_t renderingIntent = -2;
    bool blackPointCompensation = false;
    bool blackPointCompensationSet = false;
    // 0 keep; 1 the output intent's profile replaces the side's, 2 not.
    int32_t overrideSource = 0;
    int32_t overrideTarget = 0;
    // By family index (gray, RGB, CMYK, Lab), then side (0 source, 1
    // target); modes 0 fall through, 1 use the level's profile, 2 none.
    std::unique_ptr<GICCProfileReader> profiles[4][2];
    int32_t profileModes[4][2] = {};
    // Device links by colour-type pair; modes as for profiles.
    GCDeviceLinkMapping deviceLinks;
    std::vector<std::pair<GCDeviceLinkMapping::Key, int32_t>> deviceLinkModes;
    // Option bits the conversions read (GetFlags).
    int32_t options = 0;
};

class GCColorManipulation {
public:
    static constexpr int32_t kObjects = 0;
    static constexpr int32_t kImages = 1;
    static constexpr int32_t kImageCategory = 3;

    static GCColorManipulation& Instance();

    // Pushes a fresh level on both stacks.
    void PushLevel();
    // Pops the top level of each stack that has one and selects again the
    // engine of the nearest objects level that names one (the settings'
    // engine when none does).
    void PopLevel();
    void OpenLevel() { PushLevel(); }
    void CloseLevel() { PopLevel(); }
    int32_t GetLevelCount() const { return static_cast<int32_t>(fObjects.size()); }
    // Bit `which` of the option word of the nearest objects level that has
    // one: 1 or 0.
    int32_t GetFlags(int32_t which) const;
    // Sets or clears bit `which` of the top objects level's option word.
    void SetOption(int32_t which, bool on);
    // Empties both stacks and the base level's own settings.
    void ResetLevels();

    // Lookups. `category` picks the stack: 3 images, any other objects.
    bool IsColorManaged(int32_t category) const;
    // False when no level sets an intent.
    bool GetRenderingIntent(int32_t category, int32_t& intent) const;
    // The profile for a model (or its family) and side (0 source, 1
    // target); borrowed, null for none.
    GICCProfileReader* GetProfile(int32_t model, int32_t side, int32_t category) const;
    int32_t GetOverrideSourceProfiles(int32_t category) const;
    int32_t GetOverrideTargetProfiles(int32_t category) const;
    // The device link for the pair, borrowed; null for none.
    GICCProfileReader* FindMappedProfile(const ColorTypePair& pair, int32_t category) const;
    // Only levels of engine 2 or 3 are read.
    bool GetBlackPointCompensation(int32_t category) const;
    // The engine of the nearest objects level that names one, else the
    // settings' engine.
    int32_t GetEngineType() const;

    // Setters write into the top level of `stack` (kObjects, kImages); with
    // no level pushed, into the base level's own settings.
    void SetCMMMode(int32_t mode, int32_t stack);
    // Installs the engine's converter factory at once (unless -1) and
    // records it in the top objects level; numbers beyond the engines raise
    // kGCErrUnknownEngine.
    void SetEngineType(int32_t engine);
    void SetRenderingIntent(int32_t intent, int32_t stack);
    void SetBlackPointCompensation(bool on);
    void SetOverrideSourceProfiles(int32_t value, int32_t stack);
    void SetOverrideTargetProfiles(int32_t value, int32_t stack);
    // Takes the profile over.
    void SetProfile(int32_t family, int32_t side, GICCProfileReader* profile, int32_t stack);
    void SetProfileMode(int32_t family, int32_t side, int32_t mode, int32_t stack);
    // Takes the profile over.
    void SetMappedProfile(const ColorTypePair& key, GICCProfileReader* profile, int32_t stack);
    void SetMappedProfileMode(const ColorTypePair& key, int32_t mode, int32_t stack);

    // Opens a level for its lifetime.
    class Level {
    public:
        Level() { GCColorManipulation::Instance().OpenLevel(); }
        ~Level() { GCColorManipulation::Instance().CloseLevel(); }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
    };

    // Installed profiles.
    //
    // The profiles of the system's ICC folder and its subfolders whose data
    // colour space is `space` (2 gray, 3 RGB, 4 CMYK), in the order of their
    // paths; none for any other code. Files that hold no readable profile
    // are passed over. What a file holds is read once per process and read
    // again only when the file's size or modification time changed.
    void GetProfiles(int32_t space, GTable<GCInstalledProfile>& out) const;
    // The same over `folder` and its subfolders (symbolic links to folders
    // are not followed).
    static void GetProfilesIn(const GPathName& folder, int32_t space, GTable<GCInstalledProfile>& out);
    // The system's ICC folder.
    static GPathName GetProfileFolder();
    // How many profile files have been read (not answered from what was
    // read before) in this process.
    static int64_t GetProfileReadCount();
    // The path of the default profile of a kind: for kind 4, the generic
    // CMYK profile of the installed PostScript interpreter when it is there
    // and readable as a CMYK profile. Empty otherwise, and for other kinds.
    void GetDefaultProfilePath(int32_t kind, GPathName& out) const;

    // Registry of characterised printing conditions: row i has the texts
    // 500000 + i (identifier), 500100 + i (registry name), 500200 + i (shown
    // name), 500300 + i (condition description) and 500400 + i (colour
    // space). The lookups below enter the texts when they are missing.
    //
    // Enters the registry's texts into the string tables; entering them again
    // stores the same texts.
    static void RegisterOutputConditions();
    // The registry name of the characterisation registry (every row's).
    static const char* GetICCRegistryName();
    // The number of consecutive texts from 500000.
    int32_t GetOutputConditionCount() const;
    // The texts of row `index`; empty outside the rows.
    GString GetOutputConditionIdentifier(int32_t index) const;
    GString GetOutputConditionRegistryName(int32_t index) const;
    GString GetOutputConditionShownName(int32_t index) const;
    GString GetOutputConditionDescription(int32_t index) const;
    GString GetOutputConditionText(int32_t index) const;
    // The first row whose identifier and registry name equal the two texts,
    // or -1.
    int32_t FindOutputCondition(const GString& identifier, const GString& registryName) const;

private:
    GCColorManipulation() = default;
    GString OutputConditionText(int32_t base, int32_t index) const;
    GCCMMLevel& Top(int32_t stack);
    // The levels of the category's stack from the top, then its base level.
    template <typename Visit>
    bool Search(int32_t category, Visit visit) const;

    std::vector<std::unique_ptr<GCCMMLevel>> fObjects;
    std::vector<std::unique_ptr<GCCMMLevel>> fImages;
    GCCMMLevel fBase[2];
};

#pragma once
// The colour engine's settings as the configuration sets them: two
// colour-management slots, each switched on or off with its conversion
// setting, its two side values and, per colour-space family and direction,
// an ICC profile or none; a global option; and two settings lists whose
// newest entry is the current settings layer.
//
// The base level of the colour manipulation's stacks reads this state: slot
// 0 for objects, slot 1 for images.
#include <cstdint>
#include <memory>
#include <vector>

#include "GCConverter.h"
#include "GICCProfileReader.h"
#include "GPathName.h"
#include "GTable.h"

// An ICC profile opened from a path.
using GCICCProfile = GICCProfileReader;

class GCSettingsContext {
public:
    static constexpr int32_t kSlotCount = 2;
    static constexpr int32_t kModeOn = 1;
    static constexpr int32_t kModeOff = 2;
    // Directions of a profile.
    static constexpr int32_t kSource = 0;
    static constexpr int32_t kDestination = 1;

    static GCSettingsContext& Instance();

    // The settings lists. Adding puts a new entry (engine 1, off) at the end
    // of each list; dropping removes the newest entry of each and selects
    // again the engine of the newest one left; the first entry is never
    // dropped.
    void AddEntry();
    void DropNewestEntry();
    void SwitchNewestEntryOn();
    int32_t GetEntryCount() const { return static_cast<int32_t>(fEntries.size()); }
    bool IsNewestEntryOn() const { return fEntries.back().on; }

    // Slots 0 and 1; another slot number is ignored (and reads as off).
    void SetMode(int32_t slot, int32_t mode);
    int32_t GetMode(int32_t slot) const;
    void SetConversion(int32_t slot, int32_t conversion);
    int32_t GetConversion(int32_t slot) const;
    void SetSideValues(int32_t slot, int32_t source, int32_t destination);
    int32_t GetSourceValue(int32_t slot) const;
    int32_t GetDestinationValue(int32_t slot) const;

    // Families 2 gray, 3 RGB, 4 CMYK, 8 Lab; directions as above. Takes the
    // profile over (null: no profile), deleting the one it replaces.
    void SetProfile(int32_t family, int32_t direction, int32_t slot, GCICCProfile* profile, const GPathName& path);
    GCICCProfile* GetProfile(int32_t family, int32_t direction, int32_t slot) const;
    GPathName GetProfilePath(int32_t family, int32_t direction, int32_t slot) const;
    // The notice that the family and direction of the slot are set.
    void NoticeProfileSet(int32_t family, int32_t direction, int32_t slot);
    bool IsProfileSet(int32_t family, int32_t direction, int32_t slot) const;

    // The global option (-1 when none was given).
    void SetGlobalOption(int32_t option) { fGlobalOption = option; }
    int32_t GetGlobalOption() const { return fGlobalOption; }
    // The option and flag of the current settings layer (the newest entry).
    void SetLayerOption(int32_t option, bool flag);
    int32_t GetLayerOption() const { return fEntries.back().option; }
    bool GetLayerFlag() const { return fEntries.back().flag; }

    // Back to the state of a fresh start: one entry, both slots off, no
    // profiles.
    void Reset();

private:
    GCSettingsContext();
    static int32_t FamilyIndex(int32_t family);
    static bool ValidPlace(int32_t family, int32_t direction, int32_t slot);

    struct Entry {
        int32_t engine = 1;
        bool on = false;
        int32_t option = -1;
        bool flag = false;
    };
    struct Place {
        std::unique_ptr<GCICCProfile> profile;
        GPathName path;
        bool set = false;
    };
    struct Slot {
        int32_t mode = kModeOff;
        int32_t conversion = 0;
        int32_t source = 0;
        int32_t destination = 0;
        // By family index, then direction.
        Place places[4][2];
    };
    std::vector<Entry> fEntries;
    Slot fSlots[kSlotCount];
    int32_t fGlobalOption = -1;
};

// The available colour engines: the default (0, device formulas only),
// Little CMS (1, and 3 under its own number) and, when one is installed, the
// callback converter (4).
class GCColorEngines {
public:
    static constexpr int32_t kLittleCMS = 1;
    static void GetIdentifiers(GTable<int32_t>& out);
    // Installs the engine's converter factory; false for an identifier that
    // is not available (the selection stays).
    static bool Select(int32_t identifier);
    static int32_t GetSelected();
};

// The engine's XYZ profile.
class GCXYZProfile {
public:
    // Takes the profile over and deletes the one installed before.
    static void Install(GCICCProfile* profile);
    static GCICCProfile* Get();
};

// The colour layer's counted start: the first start enters its texts, the
// last stop returns the settings to a fresh start's and lets go of the
// engine's cached transforms.
class GCColorManagement {
public:
    static void Start();
    static void Stop();
    static bool IsStarted();
};

#pragma once
// The process-wide state of the colour engine's colour manipulation: a
// stack of levels, one opened for each page that a chain visits and closed
// after it, and a flag query whose answer single-colour conversions pass
// on; the ICC profiles installed on the system; and the registry of
// characterised printing conditions that output intents name.
//
// No colour conversion is installed yet: a level holds no state of its own
// and every flag query answers 0.
#include <cstdint>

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

class GCColorManipulation {
public:
    static GCColorManipulation& Instance();

    // Pushes a fresh level.
    void OpenLevel();
    // Pops the top level; nothing when none is open.
    void CloseLevel();
    int32_t GetLevelCount() const { return fLevels; }
    // The manipulation flags of the top level for `which` (0 for the
    // single-colour conversions).
    int32_t GetFlags(int32_t which) const;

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

    int32_t fLevels = 0;
};

#pragma once
// The identity of the product the engine runs in, as the report database
// writes it into its records: the product name and the version texts. One
// instance is installed process-wide by the engine's start-up; until then
// there is none.
#include <cstdint>

#include "GString.h"

class GflFlavorData {
public:
    // `updateValue` is the update number times 100; `releaseKind` is 1 alpha,
    // 2 beta, 3 release candidate, anything else a final release.
    GflFlavorData(const GString& productName, int32_t major, int32_t updateValue, int32_t releaseKind,
                  int32_t preReleaseNumber, int32_t buildNumber);
    virtual ~GflFlavorData() = default;

    const GString& GetProductName() const { return fProductName; }
    int32_t GetMajorVersion() const { return fMajor; }
    int32_t GetUpdateNumber() const { return fUpdateValue / 100; }
    int32_t GetBuildNumber() const { return fBuild; }
    // The major version with at least two digits, the update and the
    // pre-release stage when there are such.
    GString GetVersionText() const;
    // The version text followed by " Build " and the build number.
    GString GetFullVersionText() const;

    // Null until one is installed.
    static GflFlavorData* GetFlavorData();
    // Takes `data` (may be null) and deletes the one installed before.
    static void SetFlavorData(GflFlavorData* data);

private:
    GString fProductName;
    int32_t fMajor;
    int32_t fUpdateValue;
    int32_t fReleaseKind;
    int32_t fPreRelease;
    int32_t fBuild;
};

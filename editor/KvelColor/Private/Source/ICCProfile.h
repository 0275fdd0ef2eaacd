#pragma once
// ICC profiles of the editor, the registry of default profiles with the
// colour-management settings, and the profiles installed on the system.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "ColorSpace.h"
#include "FileSpec.h"
#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GTable.h"
#include "Uni16String.h"

namespace KvelColor {

using GCICCProfile = GICCProfileReader;
using GCICCInfo = GCInstalledProfile;

// A shared handle over an engine profile, or over an installed profile that
// is read on first need.
class ICCProfile {
public:
    // Throws std::invalid_argument "ICCProfile file not found" or "Not a
    // valid ICCProfile".
    explicit ICCProfile(const KvelSys::FileSpec& file);
    // A copy of the bytes; throws "Not a valid ICCProfile".
    ICCProfile(const void* bytes, size_t length);
    // Takes the profile over.
    explicit ICCProfile(GCICCProfile* profile);
    // Takes the record over; nothing is read yet.
    explicit ICCProfile(GCICCInfo* info);
    ICCProfile(const ICCProfile&) = delete;
    ICCProfile& operator=(const ICCProfile&) = delete;

    // Empty when a record's file holds no profile any more.
    std::shared_ptr<GCICCProfile> GetProfile() const;
    // Gray, Rgb, Cmyk or Lab; another data colour space throws
    // std::logic_error "Invalid color space".
    ColorSpace GetColorSpace() const;
    KvelSys::Core::uni16string GetDescription() const;
    std::vector<uint8_t> GetData() const;

    // The same handle, the same engine profile, or profiles of equal headers
    // and equal bytes.
    bool operator==(const ICCProfile& other) const;
    bool operator!=(const ICCProfile& other) const { return !(*this == other); }

    // Empty where the constructors would throw std::invalid_argument.
    static std::shared_ptr<ICCProfile> LoadFromFile(const KvelSys::FileSpec& file);
    static std::shared_ptr<ICCProfile> LoadFromMemory(const void* bytes, size_t length);

    // Whether the profile's data colour space is CMYK, gray, Lab, RGB or XYZ.
    static bool IsValid(GCICCProfile& profile);
    // A reader over a copy of the profile's bytes.
    static GCICCProfile* Copy(GCICCProfile& profile);

private:
    mutable std::shared_ptr<GCICCProfile> fProfile;
    std::shared_ptr<GCICCInfo> fInfo;
};

// The side of a conversion a default profile serves.
constexpr int32_t kSourceSide = 1;
constexpr int32_t kDestinationSide = 0;

// The process-wide default profiles: the engine's, or, where the engine has
// none, those shipped in the folder "Default_Colorprofiles", installed in
// the engine when first asked for.
class DefaultProfiles {
public:
    static DefaultProfiles& Instance();

    std::shared_ptr<ICCProfile> GetGrayProfile(int32_t side) { return Get(Gray, side); }
    std::shared_ptr<ICCProfile> GetRgbProfile(int32_t side) { return Get(Rgb, side); }
    std::shared_ptr<ICCProfile> GetCmykProfile(int32_t side) { return Get(Cmyk, side); }
    std::shared_ptr<ICCProfile> GetLabProfile(int32_t side) { return Get(Lab, side); }
    // Throws std::logic_error "Unimplemented color space." for a kind
    // without profiles. Empty when none can be had.
    std::shared_ptr<ICCProfile> GetDefaultProfile(ColorSpace kind, int32_t side);
    // "GenCMYK.icm"; the destination CMYK default when the folder is missing.
    std::shared_ptr<ICCProfile> GetGenericCmykProfile();

    // Install a copy of the profile as the engine's RGB or CMYK default of
    // the side in both setting sets.
    void SetRgbWorkingProfile(const std::shared_ptr<ICCProfile>& profile, int32_t side);
    void SetCmykWorkingProfile(const std::shared_ptr<ICCProfile>& profile, int32_t side);
    void SetWorkingCmykProfile(const std::shared_ptr<ICCProfile>& profile);
    // The destination CMYK default until one is set.
    std::shared_ptr<ICCProfile> GetWorkingCmykProfile();

    // 0 the system's engine, 1 the second engine, 2 Little CMS. A choice
    // the engine does not offer selects the first engine.
    void SetColorEngine(int32_t choice);
    int32_t GetColorEngine() const;
    bool IsColorEngineAvailable(int32_t choice) const;
    void SetBlackPointCompensation(bool on);
    bool GetBlackPointCompensation() const;

private:
    DefaultProfiles();
    std::shared_ptr<ICCProfile> Get(ColorSpace kind, int32_t side);
    std::shared_ptr<ICCProfile> Wrap(GCICCProfile* engineProfile);
    void InstallWorking(int32_t family, const std::shared_ptr<ICCProfile>& profile, int32_t side);

    std::shared_ptr<ICCProfile> fGenericCmyk;
    std::shared_ptr<ICCProfile> fWorkingCmyk;
    std::map<const GCICCProfile*, std::shared_ptr<ICCProfile>> fTable;
    bool fBlackPointCompensation = false;
};

// The profiles installed on the system for one kind, of the device classes
// input, display, output and colour space.
class PlatformProfileIterator {
public:
    PlatformProfileIterator() = default;

    // An empty iterator (equal to End) for kinds without installed profiles.
    static PlatformProfileIterator ProfilesOf(ColorSpace kind);
    static PlatformProfileIterator End() { return PlatformProfileIterator(); }

    const std::shared_ptr<ICCProfile>& operator*() const;
    const std::shared_ptr<ICCProfile>* operator->() const { return &**this; }
    PlatformProfileIterator& operator++();
    bool operator==(const PlatformProfileIterator& other) const;
    bool operator!=(const PlatformProfileIterator& other) const { return !(*this == other); }

    struct Impl {
        GTable<GCICCInfo> records;
        int32_t position = 0;
        std::vector<std::shared_ptr<ICCProfile>> profiles;
    };

private:
    bool AtEnd() const;
    // Moves from `from` to the first position whose profile is of a listed
    // class, or to the end.
    void Seek(int32_t from);

    std::shared_ptr<Impl> fImpl;
};

}  // namespace KvelColor

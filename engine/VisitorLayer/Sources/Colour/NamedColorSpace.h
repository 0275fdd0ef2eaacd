#pragma once
// One profile choice of the colour-management settings: an ICC profile (or
// none), the name shown for it, and the family and role the choice is for.
// Without a profile the name is "(Default)" (the level below decides) or
// "(None)" (no profile); a name of another text names a profile that could
// not be read.
#include <cstdint>

#include "GOVICCProfile.h"
#include "GString.h"
#include "GValueImp.h"

class GPathName;

class NamedColorSpace {
public:
    static constexpr int32_t kSource = 1;
    static constexpr int32_t kTarget = 0;

    // No profile, "(Default)", role and family not given (-1, 0).
    NamedColorSpace();
    // No profile, "(Default)", for the family and role.
    NamedColorSpace(int32_t family, int32_t role);
    // Takes the profile and its description as the name.
    explicit NamedColorSpace(const GOVICCProfileRef& profile);

    // Sets role and family and reads the profile in the file at once (the
    // caller may delete the file afterwards); the name becomes the
    // profile's description. A file without a usable profile leaves the
    // choice without profile and its name as it was.
    void SetProfileFile(const GPathName& path, int32_t role, int32_t family);
    // Attaches a profile (null drops it); its description becomes the name.
    void SetProfile(const GOVICCProfileRef& profile);
    // Sets the name and drops the profile.
    void SetName(const GString& name);

    const GOVICCProfileRef& GetProfile() const { return fProfile; }
    bool HasProfile() const { return fProfile != nullptr; }
    const GString& GetName() const { return fName; }
    int32_t GetRole() const { return fRole; }
    int32_t GetFamily() const { return fFamily; }
    bool IsDefault() const;
    bool IsNone() const;

    // Role, name and family equal, and either no profile on both sides or
    // profiles of the same bytes.
    bool operator==(const NamedColorSpace& other) const;
    bool operator!=(const NamedColorSpace& other) const { return !(*this == other); }

    static const GString& DefaultName();
    static const GString& NoneName();

private:
    GOVICCProfileRef fProfile;
    GString fName;
    int32_t fRole = -1;
    int32_t fFamily = 0;
};

template <class T>
struct GValueTypeOf;
template <>
struct GValueTypeOf<NamedColorSpace> {
    static constexpr uint32_t kType = GValueImp::kTypeNamedColorSpace;
};

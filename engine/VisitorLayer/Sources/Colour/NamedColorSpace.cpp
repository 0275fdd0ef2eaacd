/*
 * Keeps a profile and its shown name in step: attaching a profile takes over its description, and
 * setting a name by hand drops the profile. IsDefault and IsNone therefore look at both fields, so
 * a profile that happens to be described as "(None)" still counts as a profile.
 */
#include "NamedColorSpace.h"

#include "GBuffer.h"
#include "GPathName.h"

NamedColorSpace::NamedColorSpace() : fName(DefaultName()) {}

NamedColorSpace::NamedColorSpace(int32_t family, int32_t role) : fName(DefaultName()), fRole(role), fFamily(family) {}

NamedColorSpace::NamedColorSpace(const GOVICCProfileRef& profile) : fName(DefaultName()) { SetProfile(profile); }

const GString& NamedColorSpace::DefaultName() {
    // Built on first use, so that constructors running during static initialisation elsewhere can
    // already rely on it.
    static const GString name("(Default)");
    return name;
}

const GString& NamedColorSpace::NoneName() {
    static const GString name("(None)");
    return name;
}

void NamedColorSpace::SetProfileFile(const GPathName& path, int32_t role, int32_t family) {
    fRole = role;
    fFamily = family;
    GOVICCProfileRef profile = GOVICCProfile::ReadFile(path);
    if (profile) SetProfile(profile);
}

void NamedColorSpace::SetProfile(const GOVICCProfileRef& profile) {
    fProfile = profile;
    // With null the former name stays, so dropping a profile does not bring back "(Default)".
    if (profile) fName = profile->GetDescription();
}

void NamedColorSpace::SetName(const GString& name) {
    fName = name;
    fProfile.reset();
}

bool NamedColorSpace::IsDefault() const { return !fProfile && fName == DefaultName(); }

bool NamedColorSpace::IsNone() const { return !fProfile && fName == NoneName(); }

bool NamedColorSpace::operator==(const NamedColorSpace& other) const {
    if (fRole != other.fRole || fFamily != other.fFamily || !(fName == other.fName)) return false;
    if (!fProfile || !other.fProfile) return !fProfile && !other.fProfile;
    // The pointer test spares the byte comparison for a shared profile; two separate reads of the
    // same file still compare equal through their bytes.
    return fProfile == other.fProfile || fProfile->GetBytes() == other.fProfile->GetBytes();
}

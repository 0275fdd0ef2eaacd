#pragma once
// Tags colour with an ICC profile: with retag off only colour that carries
// no ICC profile, with retag on also colour whose ICC profile of the same
// kind differs. Without a profile that was read it changes nothing.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>
#include <string>

#include "GOVDeclaredVisitor.h"
#include "GOVICCProfile.h"
#include "GString.h"

class GPathName;

class GOVChangeICCTagColor : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 2066;
    // Selectors of SetICCProfile.
    enum : int32_t { kGraySelector = 0, kRGBSelector = 1, kCMYKSelector = 2, kLabSelector = 5 };

    GOVChangeICCTagColor(int32_t retag, int32_t mode)
        : GOVDeclaredVisitor("GOVChangeICCTagColor", kFamilyChange, kIdentity, {retag, mode}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeICCTagColor(*this); }

    // Reads the profile in the file at the path when there is one whose
    // colour space is the selector's, and keeps the path text; a profile of
    // another colour space would tag colours with the wrong number of
    // components, so it is not taken.
    void SetICCProfile(const GPathName& path, int32_t selector);

    int32_t GetRetag() const { return GetInteger(0); }
    int32_t GetMode() const { return GetInteger(1); }
    int32_t GetSelector() const { return fSelector; }
    const GString& GetProfilePath() const { return fPath; }
    const GOVICCProfileRef& GetProfile() const { return fProfile; }
    // The arguments, then the selector's space and the profile by
    // description.
    std::string DescribeArguments() const override;

private:
    int32_t fSelector = -1;
    GString fPath;
    GOVICCProfileRef fProfile;
};

#pragma once
// Reports objects that are not ICC tagged (mode 0), that are not tagged
// with the profile read from the file at the path when the check is made
// (1), or that are ICC tagged (2; the path is ignored). A mode-1 check
// whose file held no profile has nothing to compare with.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>
#include <string>

#include "GOVDeclaredVisitor.h"
#include "GOVICCProfile.h"

class GPathName;

class GOVCheckICCTag : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3171;

    // An empty path stands for none.
    GOVCheckICCTag(int32_t mode, const GPathName& profilePath);
    GOVisitorBase* Clone() const override { return new GOVCheckICCTag(*this); }

    int32_t GetMode() const { return GetInteger(0); }
    // The reference profile of mode 1; null when none was read.
    const GOVICCProfileRef& GetProfile() const { return fProfile; }
    // The mode, then the reference profile by description.
    std::string DescribeArguments() const override;

private:
    GOVICCProfileRef fProfile;
};

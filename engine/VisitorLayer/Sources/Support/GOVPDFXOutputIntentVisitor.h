#pragma once
// What the output-intent selection, check and fix share: their values (a
// version code 0 to 7, two flags, the output condition identifier,
// registry name and output condition, then what each adds) and the
// reference ICC profile, an ICC-based colour space shared by reference or
// none.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "GOColorSpaceResource.h"
#include "GOVDeclaredVisitor.h"
#include "GOVICCProfile.h"
#include "GSharedObject.h"

class GOVPDFXOutputIntentVisitor : public GOVDeclaredVisitor {
public:
    using Profile = GSharedObject<GOColorSpaceResource>;

    int32_t GetVersionCode() const { return GetInteger(0); }
    const GString& GetIdentifier() const { return GetText(3); }
    const GString& GetRegistryName() const { return GetText(4); }
    const GString& GetCondition() const { return GetText(5); }
    const Profile& GetProfile() const { return fProfile; }

    // The values, then the profile by description.
    std::string DescribeArguments() const override {
        std::string out = GOVDeclaredVisitor::DescribeArguments();
        out.insert(out.rfind(')'), ", " + GOVICCProfile::Describe(fProfile.Get()));
        return out;
    }

protected:
    GOVPDFXOutputIntentVisitor(const char* className, int32_t family, int32_t identity,
                               std::initializer_list<GOVDeclaredArgument> values, const Profile& profile)
        : GOVDeclaredVisitor(className, family, identity, values), fProfile(profile) {}

private:
    Profile fProfile;
};

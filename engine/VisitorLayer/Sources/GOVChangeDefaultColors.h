#pragma once
// Sets the document's default colour spaces (DefaultGray, DefaultRGB,
// DefaultCMYK) from the given ICC-based spaces, each shared by reference;
// one that is none removes that default space, so that the colours it
// governed are device colours again.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>
#include <string>

#include "GOColorSpaceResource.h"
#include "GOVDeclaredVisitor.h"
#include "GOVICCProfile.h"
#include "GSharedObject.h"

class GOVChangeDefaultColors : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3200;
    using Space = GSharedObject<GOColorSpaceResource>;

    GOVChangeDefaultColors(GOColorSpaceResource* gray = nullptr, GOColorSpaceResource* rgb = nullptr,
                           GOColorSpaceResource* cmyk = nullptr)
        : GOVDeclaredVisitor("GOVChangeDefaultColors", kFamilyChange, kIdentity, {}), fSpaces{gray, rgb, cmyk} {}
    GOVisitorBase* Clone() const override { return new GOVChangeDefaultColors(*this); }

    // 0 DeviceGray, 1 DeviceRGB, 2 DeviceCMYK.
    const Space& GetSpace(int32_t which) const { return fSpaces[which]; }
    std::string DescribeArguments() const override {
        return "(" + GOVICCProfile::Describe(fSpaces[0].Get()) + ", " + GOVICCProfile::Describe(fSpaces[1].Get()) +
               ", " + GOVICCProfile::Describe(fSpaces[2].Get()) + ")";
    }

private:
    Space fSpaces[3];
};

// The colour-management fix and the ICC tagging check and fix: the profiles
// they are given, and their arguments as the builders passed them.
#include <string>

#include "GOVChangeColorManagement.h"
#include "GOVChangeICCTagColor.h"
#include "GOVCheckICCTag.h"
#include "GPathName.h"

namespace {

const char* const kGOVColorSlotNames[4] = {"Gray", "RGB", "CMYK", "Lab"};

std::string GOVColorDescribeProfile(const GOVICCProfileRef& profile) { return GOVICCProfile::Describe(profile); }

}  // namespace

GString GOVChangeColorManagement::GetProfileName(int32_t category, int32_t space, int32_t side) const {
    const GOVICCProfileRef& profile = GetCategory(category).profiles[space][side];
    return profile ? profile->GetDescription() : GString("(Default)");
}

void GOVChangeColorManagement::SetProfile(const GPathName& file, int32_t category, int32_t space, int32_t side) {
    GOVICCProfileRef profile = GOVICCProfile::ReadFile(file);
    if (profile) At(category).profiles[space][side] = profile;
}

std::string GOVChangeColorManagement::DescribeArguments() const {
    using std::to_string;
    std::string out = "(engine=" + to_string(fEngine) + ", bpc=" + to_string(fBlackPointCompensation ? 1 : 0) +
                      ", allObjectsSame=" + to_string(fAllObjectsSame ? 1 : 0);
    const char* const names[2] = {"objects", "images"};
    for (int32_t c = 0; c < 2; ++c) {
        const Category& category = fCategories[c];
        out += std::string("; ") + names[c] + ": state=" + to_string(category.state) +
               " intent=" + to_string(category.renderingIntent) + " sourceOverride=" +
               to_string(category.sourceOverride) + " targetOverride=" + to_string(category.targetOverride) +
               " sameAsSource=" + to_string(category.sameAsSource ? 1 : 0) + " [";
        bool first = true;
        for (int32_t space = 0; space < 4; ++space)
            for (int32_t side = 0; side < 2; ++side) {
                if (!category.profiles[space][side]) continue;
                out += std::string(first ? "" : ", ") + kGOVColorSlotNames[space] + (side ? " target " : " source ") +
                       GOVColorDescribeProfile(category.profiles[space][side]);
                first = false;
            }
        out += "]";
    }
    return out + ")";
}

GOVCheckICCTag::GOVCheckICCTag(int32_t mode, const GPathName& profilePath)
    : GOVDeclaredVisitor("GOVCheckICCTag", kFamilyCheck, kIdentity, {mode}) {
    if (mode == 1) fProfile = GOVICCProfile::ReadFile(profilePath);
}

std::string GOVCheckICCTag::DescribeArguments() const {
    return "(" + std::to_string(GetMode()) + ", " + GOVColorDescribeProfile(fProfile) + ")";
}

void GOVChangeICCTagColor::SetICCProfile(const GPathName& path, int32_t selector) {
    static const int32_t kSpaces[] = {GOVICCProfile::kGray, GOVICCProfile::kRGB, GOVICCProfile::kCMYK, -1, -1,
                                      GOVICCProfile::kLab};
    fSelector = selector;
    fPath = path.GetString();
    fProfile.reset();
    GOVICCProfileRef profile = GOVICCProfile::ReadFile(path);
    if (profile && selector >= 0 && selector <= 5 && profile->GetColorSpace() == kSpaces[selector]) fProfile = profile;
}

std::string GOVChangeICCTagColor::DescribeArguments() const {
    static const char* const kNames[] = {"Gray", "RGB", "CMYK", "?", "?", "Lab"};
    std::string out = "(" + std::to_string(GetRetag()) + ", " + std::to_string(GetMode()) + ")";
    if (fSelector >= 0 && fSelector <= 5) out += std::string(" ") + kNames[fSelector] + " " + GOVColorDescribeProfile(fProfile);
    return out;
}

// The ICC tagging fix: the profile it is given, and its arguments as the
// builders passed them.
#include <string>

#include "GOVChangeICCTagColor.h"
#include "GPathName.h"

namespace {

// DescribeArguments passes fProfile even when it is empty, so Describe has to accept an empty
// reference.
std::string GOVColorDescribeProfile(const GOVICCProfileRef& profile) { return GOVICCProfile::Describe(profile); }

}  // namespace

void GOVChangeICCTagColor::SetICCProfile(const GPathName& path, int32_t selector) {
    // Indexed by selector: 0 Gray, 1 RGB, 2 CMYK, 5 Lab; 3 and 4 name no space. The order must
    // stay in step with kNames in DescribeArguments.
    static const int32_t kSpaces[] = {GOVICCProfile::kGray, GOVICCProfile::kRGB, GOVICCProfile::kCMYK, -1, -1,
                                      GOVICCProfile::kLab};
    fSelector = selector;
    fPath = path.GetString();
    // Cleared before reading, so a failed read or a profile of another colour space leaves none
    // behind, though selector and path are kept.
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

// The output intent of a profile (switch 1029): its check and fix, and the
// document's default colour spaces; and the default-colour-space check that
// the ICC-colour check and the ICC tagging category ask for.
#include <algorithm>

#include "GOVCheckDefaultColors.h"
#include "GOVSelectByColorSpace.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

// The colour-space code of ICC-based colour.
constexpr int32_t kGmOutputIntentICCBased = 6;

}  // namespace

void GmCategoryBuilders::BuildDefaultColorSpaceCheck(GmProfile& profile, GmVisitorList& checks) {
    int32_t level = 1;
    bool signOff = false;
    if (build::ReadSwitch(profile, 1008) && build::ReadSwitch(profile, 11003)) {
        level = build::ReadReportLevel(profile, 11003);
        signOff = build::ReadSignOff(profile, 11003);
    }
    if (build::ReadSwitch(profile, 1010) && build::ReadSwitch(profile, 35001)) {
        level = std::max(level, build::ReadReportLevel(profile, 35001));
        signOff = signOff && build::ReadSignOff(profile, 35001);
    }
    if (level == 1) return;
    checks.Append(new GOVSelectByColorSpace(kGmOutputIntentICCBased, kGmOutputIntentICCBased, kGmOutputIntentICCBased));
    GOVCheckDefaultColors* check = new GOVCheckDefaultColors();
    checks.Append(check);
    check->SetLevel(level);
    check->SetAllowSignOff(signOff);
}

/*
 * Builds the checks and fixes for transparency behind one switch, 1014, that turns off both. There
 * is a general setting and narrower ones for spot colours, overprint and the blend colour space of
 * pages. In the fix builder the general removal ends the build, so the narrower fixes are not
 * added beside it, while the checks are independent of each other.
 */
#include <memory>
#include <vector>

#include "GOVChangeOverprint.h"
#include "GOVChangePageBlendCS.h"
#include "GOVChangeRemoveTrans.h"
#include "GOVCheckPageHasBlendCS.h"
#include "GOVCheckTransparency.h"
#include "GOVSelectByOverprint.h"
#include "GOVSelectOperator.h"
#include "GOVSelectTransparency.h"
#include "GOVSelectTransparentPages.h"
#include "GOVSetReportContext.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

constexpr int32_t kGmTransSpotContext = 4308307;
constexpr int32_t kGmTransOverprintContext = 4308308;

bool GmTransOn(const GmProfile& profile, int32_t key) { return build::ReadSwitch(profile, key); }

// Transparent objects with either overprint setting on.
void GmTransOverprintSelection(GmVisitorList& list) {
    // Postfix: kOr joins the objects with the first overprint setting on and those with the second
    // on, 999 leaving the other setting open. The kAnd then limits that result to transparent
    // objects; without it two unjoined selections would remain.
    list.Append(new GOVSelectTransparency(0, 0, 0));
    list.Append(new GOVSelectByOverprint(1, 999));
    list.Append(new GOVSelectByOverprint(999, 1));
    list.Append(build::NewSelectOperator(GOVSelectOperator::kOr));
    list.Append(build::NewSelectOperator(GOVSelectOperator::kAnd));
}

// The fixes of one kind of transparent object, with their selection when
// there is any.
void GmTransFixes(const GmProfile& profile, GmVisitorList& fixes, int32_t removeKey, int32_t overprintKey,
                  int32_t overprintRequest, void (*select)(GmVisitorList&)) {
    // Collected first so that the selection goes in once, ahead of the fixes, and not at all when
    // both keys are off. With both on, the removal comes before the overprint change.
    std::vector<std::unique_ptr<GOVisitorBase>> collected;
    if (GmTransOn(profile, removeKey)) collected.emplace_back(new GOVChangeRemoveTrans(0, 0, 0));
    if (GmTransOn(profile, overprintKey))
        collected.emplace_back(new GOVChangeOverprint(overprintRequest, overprintRequest, 0));
    if (collected.empty()) return;
    select(fixes);
    for (auto& fix : collected) {
        build::SetFixLogging(*fix, profile);
        fixes.Append(fix.release());
    }
}

void GmTransSelectSpot(GmVisitorList& list) { list.Append(new GOVSelectTransparency(0, 0, 1)); }

int32_t GmTransBlendCode(const GmProfile& profile) {
    const int32_t stored = build::ReadInt(profile, 17206);
    // Stored 0, 1 and 2 become codes 1, 2 and 3; another value also gives 3 but marks the profile
    // as not fully recognised.
    if (stored >= 0 && stored <= 2) return stored + 1;
    build::ClearFullyRecognised();
    return 3;
}

}  // namespace

void GmCategoryBuilders::BuildTransparencyFixes(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes) {
    if (!GmTransOn(profile, 1014) || !build::FixesAllowed(profile)) return;
    if (GmTransOn(profile, 17000) && GmTransOn(profile, 17200)) {
        fixes.Append(new GOVSelectTransparency(0, 0, 0));
        build::AddFix(fixes, profile, new GOVChangeRemoveTrans(0, 0, 0));
        return;
    }
    // The overprint request differs: 2 for objects with spot colours, 0 for those that overprint.
    if (GmTransOn(profile, 17001)) GmTransFixes(profile, fixes, 17201, 17202, 2, GmTransSelectSpot);
    if (GmTransOn(profile, 17002)) GmTransFixes(profile, fixes, 17203, 17204, 0, GmTransOverprintSelection);
    if (GmTransOn(profile, 17003) && GmTransOn(profile, 17205)) {
        fixes.Append(new GOVSelectTransparentPages());
        build::AddFix(fixes, profile, new GOVChangePageBlendCS(GmTransBlendCode(profile)));
    }
}

void GmCategoryBuilders::BuildTransparencyChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList&) {
    if (!GmTransOn(profile, 1014)) return;
    if (GmTransOn(profile, 17000)) build::AddStandardCheck(checks, profile, 17000, new GOVCheckTransparency(0, 0, 0));
    if (GmTransOn(profile, 17001)) {
        checks.Append(new GOVSetReportContext(kGmTransSpotContext));
        build::AddCheck(checks, profile, 17001, new GOVCheckTransparency(0, 0, 1));
        checks.Append(new GOVResetReportContext());
    }
    if (GmTransOn(profile, 17002)) {
        // The context is set before the selection and reset after the check, so the report of the
        // check falls between the two.
        checks.Append(new GOVSetReportContext(kGmTransOverprintContext));
        GmTransOverprintSelection(checks);
        build::AddCheck(checks, profile, 17002, new GOVCheckTransparency(0, 0, 0));
        checks.Append(new GOVResetReportContext());
    }
    if (GmTransOn(profile, 17003)) {
        checks.Append(new GOVSelectTransparentPages());
        build::AddCheck(checks, profile, 17003, new GOVCheckPageHasBlendCS());
    }
}

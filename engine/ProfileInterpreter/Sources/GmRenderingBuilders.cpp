/*
 * Turns the rendering settings of a profile (transfer curves, halftones, undercolour removal,
 * black generation, rendering intents, halftone phase) into visitors on the fix and check lists.
 * For each group a switch key decides whether it is built at all; a fix also needs its own key and
 * the general permission for fixes, while the check does not depend on either. Visitors act on
 * what the select program before them chose, so a program is appended ahead of its fix or check.
 * No state is kept between the groups; they share only the two lists.
 */
#include "GOTypeSet.h"
#include "GOVChangeApplyTR.h"
#include "GOVChangeRemoveBG.h"
#include "GOVChangeRemoveHT.h"
#include "GOVChangeRemoveHTP.h"
#include "GOVChangeRemoveTR.h"
#include "GOVChangeRemoveUCR.h"
#include "GOVChangeRenderingIntent.h"
#include "GOVCheckBlackGeneration.h"
#include "GOVCheckHalftone.h"
#include "GOVCheckHalftonePhase.h"
#include "GOVCheckRenderingIntent.h"
#include "GOVCheckTransfer.h"
#include "GOVCheckUnderColorRemoval.h"
#include "GOVSelectByRenderingIntent.h"
#include "GOVSelectOperator.h"
#include "GOVSelectType.h"
#include "GOVSetReportContext.h"
#include "GString.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

constexpr int32_t kGmRenderTextKind = 25;
constexpr int32_t kGmRenderImageKind = 53;
constexpr int32_t kGmRenderTextAndLineArt = 0x4800;
constexpr int32_t kGmRenderImages = 0x8000;
// Contains the bits of both masks above, so the check that uses it covers text, line art and
// images together.
constexpr int32_t kGmRenderAllObjects = 0x4FFC00;

bool GmRenderOn(const GmProfile& profile, int32_t key) { return build::ReadSwitch(profile, key); }

GOVisitorBase* GmRenderSelectText() { return new GOVSelectType(GOTypeSet(kGmRenderTextKind)); }


GOVisitorBase* GmRenderSelectImages() { return new GOVSelectType(GOTypeSet(kGmRenderImageKind)); }

// The objects a scope value names: its selection program, scope code and
// object mask.
struct GmRenderScope {
    // The remove fixes and the checks take the code, whereas the fix that applies transfer curves
    // takes the mask; both must name the same objects.
    int32_t code;
    int32_t mask;
};

// Value 0 gives code 1 and mask 0x4400, value 1 gives code 2 and mask 0x8000. Any other value
// means everything: code 0 and 0xC400, which is the two masks combined. The cases must stay in
// step with GmRenderScopeProgram, which selects the objects for the same value.
GmRenderScope GmRenderScopeOf(int32_t value) {
    switch (value) {
        case 0:
            return {1, 0x4400};
        case 1:
            return {2, 0x8000};
        default:
            return {0, 0xC400};
    }
}

void GmRenderScopeProgram(GmVisitorList& list, int32_t value) {
    switch (value) {
        case 0:
            list.Append(GmRenderSelectText());
            list.Append(GmCategoryBuilders::NewSelectPaths());
            // The operator joins the two selections before it, so it has to come last: text or
            // paths.
            list.Append(build::NewSelectOperator(GOVSelectOperator::kOr));
            break;
        case 1:
            list.Append(GmRenderSelectImages());
            break;
        default:
            list.Append(build::NewSelectAll());
            break;
    }
}

// Value 1 and every unknown value end as RelativeColorimetric, and an unknown one does not clear
// the recognised flag.
GString GmRenderIntentName(int32_t value) {
    switch (value) {
        case 0:
            return GString("AbsoluteColorimetric");
        case 2:
            return GString("Perceptual");
        case 3:
            return GString("Saturation");
        default:
            return GString("RelativeColorimetric");
    }
}

void GmRenderTransfer(const GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    if (!GmRenderOn(profile, 16000)) return;
    const int32_t value = build::ReadInt(profile, 16001);
    const GmRenderScope scope = GmRenderScopeOf(value);
    const bool fixesAllowed = build::FixesAllowed(profile);
    // Both transfer fixes may be on; applying the curves is then queued ahead of removing them.
    // Each fix gets a select program of its own.
    if (fixesAllowed && GmRenderOn(profile, 16201)) {
        GmRenderScopeProgram(fixes, value);
        build::AddFix(fixes, profile, new GOVChangeApplyTR(scope.mask));
    }
    if (fixesAllowed && GmRenderOn(profile, 16200)) {
        GmRenderScopeProgram(fixes, value);
        build::AddFix(fixes, profile, new GOVChangeRemoveTR(scope.code));
    }
    GmRenderScopeProgram(checks, value);
    build::AddCheck(checks, profile, 16000, new GOVCheckTransfer(scope.code));
}

// A copy of the selection program, then the visitor (owned).
void GmRenderAfterProgram(GmVisitorList& list, const GmVisitorList& program, GOVisitorBase* visitor) {
    // The caller hands over the visitor before it is on any list, so a failed copy has to delete
    // it here.
    try {
        list.AppendCopies(program);
    } catch (...) {
        delete visitor;
        throw;
    }
    list.Append(visitor);
}

// Halftone, undercolour removal and black generation: one shape.
template <class Fix, class Check>
void GmRenderRemovable(const GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, int32_t checkKey,
                       int32_t scopeKey, int32_t fixKey) {
    // The scope program is built once in a local list and copied in front of the fix and again in
    // front of the check, so both act on the same objects. For halftones, key 16002 switches the
    // group on, 16003 holds the scope and 16202 allows the fix.
    if (!GmRenderOn(profile, checkKey)) return;
    const int32_t value = build::ReadInt(profile, scopeKey);
    const int32_t code = GmRenderScopeOf(value).code;
    GmVisitorList program;
    GmRenderScopeProgram(program, value);
    if (build::FixesAllowed(profile) && GmRenderOn(profile, fixKey)) {
        auto* fix = new Fix(code);
        build::SetFixLogging(*fix, profile);
        GmRenderAfterProgram(fixes, program, fix);
    }
    auto* check = new Check(code);
    build::SetCheckLogging(*check, profile, checkKey);
    GmRenderAfterProgram(checks, program, check);
}

// One intent fix in its report context.
void GmRenderIntentFix(const GmProfile& profile, GmVisitorList& fixes, int32_t context, GOVisitorBase* fix) {
    build::SetFixLogging(*fix, profile);
    try {
        // The context is set before the fix and reset straight after it, so that it does not carry
        // over to later visitors on the list. Until the fix is appended it belongs to this
        // function, hence the delete when the first append throws.
        fixes.Append(new GOVSetReportContext(context));
    } catch (...) {
        delete fix;
        throw;
    }
    fixes.Append(fix);
    fixes.Append(new GOVResetReportContext());
}

void GmRenderIntentFixes(const GmProfile& profile, GmVisitorList& fixes, const GString& lineArtIntent,
                         const GString& imageIntent) {
    // The fix for all objects takes precedence: with 16014 and 16209 both on, the separate
    // line-art and image fixes are not built.
    if (GmRenderOn(profile, 16014) && GmRenderOn(profile, 16209)) {
        fixes.Append(build::NewSelectAll());
        build::AddFix(fixes, profile, new GOVChangeRenderingIntent(GString()));
        return;
    }
    if (GmRenderOn(profile, 16008) && GmRenderOn(profile, 16205)) {
        GString target = lineArtIntent;
        // Key 16009 picks the mode. With it on, all text and paths get the intent from 16010; with
        // it off, that intent only drives the selection and the new one comes from 16206. So 16010
        // = 2 and 16206 = 3 give Perceptual in the first mode, but a selection by Perceptual and a
        // change to Saturation in the second.
        if (!GmRenderOn(profile, 16009)) {
            fixes.Append(new GOVSelectByRenderingIntent(lineArtIntent, kGmRenderTextAndLineArt, 6969));
            target = GmRenderIntentName(build::ReadInt(profile, 16206));
        } else {
            fixes.Append(GmCategoryBuilders::NewSelectPaths());
            fixes.Append(GmRenderSelectText());
            fixes.Append(build::NewSelectOperator(GOVSelectOperator::kOr));
        }
        GmRenderIntentFix(profile, fixes, 4309772, new GOVChangeRenderingIntent(target));
    }
    if (GmRenderOn(profile, 16011) && GmRenderOn(profile, 16207)) {
        GString target = imageIntent;
        // Same two modes as for line art, with 16012 as the mode key, 16013 as the source of the
        // image intent and 16208 as the replacement.
        if (!GmRenderOn(profile, 16012)) {
            fixes.Append(new GOVSelectByRenderingIntent(imageIntent, kGmRenderImages, 6969));
            target = GmRenderIntentName(build::ReadInt(profile, 16208));
        } else {
            fixes.Append(GmRenderSelectImages());
        }
        GmRenderIntentFix(profile, fixes, 4309773, new GOVChangeRenderingIntent(target));
    }
}

void GmRenderIntent(const GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    if (!GmRenderOn(profile, 16008) && !GmRenderOn(profile, 16011) && !GmRenderOn(profile, 16014)) return;
    const GString lineArtIntent = GmRenderIntentName(build::ReadInt(profile, 16010));
    const GString imageIntent = GmRenderIntentName(build::ReadInt(profile, 16013));
    if (build::FixesAllowed(profile)) GmRenderIntentFixes(profile, fixes, lineArtIntent, imageIntent);
    // The intent checks are gathered here first so that a single select-all can stand before them;
    // AddCheck itself adds no select program.
    GmVisitorList local;
    if (GmRenderOn(profile, 16008))
        build::AddCheck(local, profile, 16008,
                        new GOVCheckRenderingIntent(kGmRenderTextAndLineArt, lineArtIntent,
                                                    GmRenderOn(profile, 16009) ? 6969 : 6970));
    if (GmRenderOn(profile, 16011))
        build::AddCheck(
            local, profile, 16011,
            new GOVCheckRenderingIntent(kGmRenderImages, imageIntent, GmRenderOn(profile, 16012) ? 6969 : 6970));
    // This check always compares with RelativeColorimetric and ignores the intents stored under
    // 16010 and 16013.
    if (GmRenderOn(profile, 16014))
        build::AddCheck(local, profile, 16014,
                        new GOVCheckRenderingIntent(kGmRenderAllObjects, GString("RelativeColorimetric"), 6972));
    if (local.IsEmpty()) return;
    checks.Append(build::NewSelectAll());
    checks.AppendCopies(local);
}

void GmRenderHalftonePhase(const GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    if (!GmRenderOn(profile, 16015)) return;
    if (build::FixesAllowed(profile) && GmRenderOn(profile, 16210)) {
        fixes.Append(build::NewSelectAll());
        build::AddFix(fixes, profile, new GOVChangeRemoveHTP());
    }
    build::AddStandardCheck(checks, profile, 16015, new GOVCheckHalftonePhase());
}

}  // namespace

// The order of these calls is the order of the visitors within each list. The three keys passed to
// each removable group are its check, scope and fix keys, in that order; swapping two of them
// would still compile, as all are plain integers.
void GmCategoryBuilders::BuildRenderingParameters(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    GmRenderTransfer(profile, checks, fixes);
    GmRenderRemovable<GOVChangeRemoveHT, GOVCheckHalftone>(profile, checks, fixes, 16002, 16003, 16202);
    GmRenderRemovable<GOVChangeRemoveUCR, GOVCheckUnderColorRemoval>(profile, checks, fixes, 16004, 16005, 16203);
    GmRenderRemovable<GOVChangeRemoveBG, GOVCheckBlackGeneration>(profile, checks, fixes, 16006, 16007, 16204);
    GmRenderIntent(profile, checks, fixes);
    GmRenderHalftonePhase(profile, checks, fixes);
}

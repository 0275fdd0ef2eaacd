// The colour-management settings of a profile as visitors: the
// colour-management fix that the conversions after it use, with the check
// that colour management is present (built on every run); the ICC tagging
// fixes and the ICC tag checks (switch 1010). Stored profiles reach the
// visitors through temporary files, each deleted as soon as its visitor has
// read it, on every path.
#include <memory>

#include "GOTypeSet.h"
#include "GOVChangeColorManagement.h"
#include "GOVChangeDefaultColors.h"
#include "GOVChangeICCTagColor.h"
#include "GOVChangeRemoveICCTagColor.h"
#include "GOVCheckICCTag.h"
#include "GOVCheckICMPresent.h"
#include "GOVSelectOperator.h"
#include "GOVSelectType.h"
#include "GPathName.h"
#include "GmCategoryBuilders.h"
#include "GmColorManagementSettings.h"
#include "GmProfile.h"
#include "GmProfileData.h"
#include "GmProfileVisitorBuilder.h"
#include "GmTempFile.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;
namespace cm = GmColorManagement;

using GmCMProfileSetter = void (GOVChangeColorManagement::*)(const GPathName&, int32_t);

// Source and target setters by space.
const GmCMProfileSetter kGmCMSetters[cm::kSpaceCount][2] = {
    {&GOVChangeColorManagement::SetGraySourceProfile, &GOVChangeColorManagement::SetGrayTargetProfile},
    {&GOVChangeColorManagement::SetRGBSourceProfile, &GOVChangeColorManagement::SetRGBTargetProfile},
    {&GOVChangeColorManagement::SetCMYKSourceProfile, &GOVChangeColorManagement::SetCMYKTargetProfile},
    {&GOVChangeColorManagement::SetLabSourceProfile, &GOVChangeColorManagement::SetLabTargetProfile},
};

// The tagging selectors of the spaces Gray, RGB, CMYK, Lab.
const int32_t kGmCMSelectors[cm::kSpaceCount] = {GOVChangeICCTagColor::kGraySelector,
                                                 GOVChangeICCTagColor::kRGBSelector,
                                                 GOVChangeICCTagColor::kCMYKSelector,
                                                 GOVChangeICCTagColor::kLabSelector};

// Object kinds of the select programs.
constexpr int32_t kGmCMText = 25;
constexpr int32_t kGmCMPath = 21;
constexpr int32_t kGmCMSubPath = 17;
constexpr int32_t kGmCMImage = 53;

// Codes a switch as 1 for on and 2 for off, the same pair of values that GmCMCategory passes to
// SetColorManagementState.
int32_t GmCMOverride(const GmProfile& profile, int32_t key) { return build::ReadSwitch(profile, key) ? 1 : 2; }

// Hands the slot's profile to the visitor; false when the slot holds none.
bool GmCMHandOver(const GmProfile& profile, int32_t slot, GOVChangeColorManagement& visitor, GmCMProfileSetter setter,
                  int32_t category) {
    // The file exists only until this function returns, so the setter has to be called here. An
    // empty slot returns before the setter, leaving that setting of the visitor as it was.
    const GmTempFile file(cm::kTemporaryICCTemplate);
    if (!ExtractProfileData(profile, slot, file.GetPath())) return false;
    (visitor.*setter)(file.GetPath(), category);
    return true;
}

// The settings of one category; true when a profile was handed over.
bool GmCMCategory(const GmProfile& profile, GOVChangeColorManagement& visitor, int32_t category) {
    // The keys of category 1 lie 100 above those of category 0: 9298 becomes 9398 and 9310 becomes
    // 9410.
    const int32_t offset = category == 0 ? 0 : 100;
    // A category that is switched off gets state 2 and nothing else; its profiles, intent and
    // overrides are not read.
    if (!build::ReadSwitch(profile, 9298 + offset)) {
        visitor.SetColorManagementState(2, category);
        return false;
    }
    bool handedOver = false;
    visitor.SetColorManagementState(1, category);
    visitor.SetRenderingIntent(cm::RenderingIntentCode(build::ReadInt(profile, 9310 + offset)), category);
    visitor.SetSourceOverride(GmCMOverride(profile, 9312 + offset), category);
    // The compound OR calls GmCMHandOver for each space even after one has succeeded. A
    // short-circuiting || would skip the remaining profiles.
    for (int32_t space = 0; space < cm::kSpaceCount; ++space)
        handedOver |= GmCMHandOver(profile, cm::SlotKey(category, space, 0), visitor, kGmCMSetters[space][0], category);
    // With the target equal to the source, the four target slots and the target override are left
    // unread. The result then tells only whether a source profile was found.
    if (build::ReadSwitch(profile, 9299 + offset)) {
        visitor.SetSameAsSource(true, category);
        return handedOver;
    }
    visitor.SetSameAsSource(false, category);
    for (int32_t space = 0; space < cm::kSpaceCount; ++space)
        handedOver |= GmCMHandOver(profile, cm::SlotKey(category, space, 1), visitor, kGmCMSetters[space][1], category);
    visitor.SetTargetOverride(GmCMOverride(profile, 9313 + offset), category);
    return handedOver;
}

// Paths and sub-paths share one type set, so two selections are enough: text, then line art. The
// operator comes after both and joins them.
void GmCMAppendTextAndLineArt(GmVisitorList& list) {
    list.Append(new GOVSelectType(GOTypeSet(kGmCMText)));
    GOTypeSet lineArt(kGmCMPath);
    lineArt |= GOTypeSet(kGmCMSubPath);
    list.Append(new GOVSelectType(lineArt));
    list.Append(build::NewSelectOperator(GOVSelectOperator::kOr));
}

void GmCMAppendImages(GmVisitorList& list) { list.Append(new GOVSelectType(GOTypeSet(kGmCMImage))); }

// The four tagging fixes of a category, Gray, RGB, CMYK, Lab.
void GmCMTaggingFixes(const GmProfile& profile, GmVisitorList& fixes, int32_t category, bool retag) {
    for (int32_t space = 0; space < cm::kSpaceCount; ++space) {
        // A fresh file for each space, removed at the end of the pass; the fix must have taken its
        // profile before then.
        const GmTempFile file(cm::kTemporaryICCTemplate);
        cm::FillTargetProfileFile(profile, category, space, file.GetPath());
        // Held by a smart pointer because SetProfileFile runs before the list takes the fix; a
        // failure there still deletes it.
        std::unique_ptr<GOVChangeICCTagColor> fix(new GOVChangeICCTagColor(retag, 1));
        fix->SetProfileFile(file.GetPath(), kGmCMSelectors[space]);
        build::AddFix(fixes, profile, fix.release());
    }
}

// The not-tagged checks of one kind of object: one for any profile, or
// four for the target profiles.
void GmCMNotTaggedGroup(const GmProfile& profile, GmVisitorList& checks, int32_t checkKey, int32_t optionKey,
                        int32_t category, bool enabled, void (*selectProgram)(GmVisitorList&)) {
    // The checks are gathered apart so that the select program reaches the caller's list only once
    // they are all built. The early return below therefore leaves no selection without a check.
    GmVisitorList working;
    // `enabled` matters only for option 1, which needs the target profiles of the category. Any
    // other option gives a single check with an empty path, even when colour management is off.
    if (build::ReadInt(profile, optionKey) != 1) {
        build::AddCheck(working, profile, checkKey, new GOVCheckICCTag(0, GPathName()));
    } else if (!enabled) {
        build::ClearFullyRecognised();
        return;
    } else {
        for (int32_t space = 0; space < cm::kSpaceCount; ++space) {
            const GmTempFile file(cm::kTemporaryICCTemplate);
            cm::FillTargetProfileFile(profile, category, space, file.GetPath());
            build::AddCheck(working, profile, checkKey, new GOVCheckICCTag(1, file.GetPath()));
        }
    }
    selectProgram(checks);
    checks.AppendCopies(working);
}

void GmCMTaggedCheck(const GmProfile& profile, GmVisitorList& checks, int32_t checkKey,
                     void (*selectProgram)(GmVisitorList&)) {
    // This check needs no profile, so there is no option or enabled state to test and the
    // selection can go straight into the caller's list.
    selectProgram(checks);
    build::AddCheck(checks, profile, checkKey, new GOVCheckICCTag(2, GPathName()));
}

}  // namespace

void GmCategoryBuilders::BuildColorManagementConversion(GmProfile& profile, GmVisitorList& checks,
                                                        GmVisitorList& fixes) {
    // The visitor is filled first and judged afterwards. It joins the fixes only if at least one
    // profile was handed over; otherwise the smart pointer deletes it with all its settings.
    std::unique_ptr<GOVChangeColorManagement> visitor(new GOVChangeColorManagement());
    visitor->SetCMMEngine(cm::EngineCode(build::ReadInt(profile, 9311)));
    visitor->SetBlackPointCompensation(build::ReadSwitch(profile, 9414));
    bool handedOver = GmCMCategory(profile, *visitor, 0);
    // When one setting serves all objects, category 1 is skipped entirely, so its stored profiles
    // cannot count towards `handedOver`.
    if (build::ReadSwitch(profile, cm::kKeySameForAll)) {
        visitor->SetAllObjectsSame(true);
    } else {
        visitor->SetAllObjectsSame(false);
        handedOver |= GmCMCategory(profile, *visitor, 1);
    }
    if (handedOver) {
        fixes.Append(build::NewSelectAll());
        fixes.Append(visitor.release());
    }
    // Depends on the enabled switches and not on `handedOver`, so the check can be present
    // although no fix was appended.
    if (build::ReadSwitch(profile, cm::kKeyEnabled) || cm::ImagesEnabled(profile))
        build::AddStandardCheck(checks, profile, 9000, new GOVCheckICMPresent());
}

void GmCategoryBuilders::BuildICCTaggingFixes(GmProfile& profile, GmVisitorList& fixes) {
    if (!build::FixesAllowed(profile)) return;
    const bool enabled = build::ReadSwitch(profile, cm::kKeyEnabled);
    if (build::ReadSwitch(profile, 13000) && build::ReadSwitch(profile, 13200)) {
        // Tagging draws on the target profiles of category 0, so it needs colour management
        // switched on. If it is off, the flag is cleared before any selection is appended.
        if (!enabled) {
            build::ClearFullyRecognised();
        } else {
            GmCMAppendTextAndLineArt(fixes);
            // Value 1 of 13001 asks for retagging here; in BuildICCTagChecks the same value
            // selects the four checks against the target profiles.
            GmCMTaggingFixes(profile, fixes, 0, build::ReadInt(profile, 13001) == 1);
        }
    }
    // Removing tags uses no profile, so this block does not look at `enabled`. It repeats the
    // selection because the tagging block before it may have been skipped.
    if (build::ReadSwitch(profile, 13004) && build::ReadSwitch(profile, 13202)) {
        GmCMAppendTextAndLineArt(fixes);
        build::AddFix(fixes, profile, new GOVChangeRemoveICCTagColor(1));
    }
    if (build::ReadSwitch(profile, 13002) && build::ReadSwitch(profile, 13201)) {
        // Images have their own enabled test, the counterpart of kKeyEnabled for category 1.
        if (!cm::ImagesEnabled(profile)) {
            build::ClearFullyRecognised();
        } else {
            GmCMAppendImages(fixes);
            GmCMTaggingFixes(profile, fixes, 1, build::ReadInt(profile, 13003) == 1);
        }
    }
    if (build::ReadSwitch(profile, 13005) && build::ReadSwitch(profile, 13203)) {
        GmCMAppendImages(fixes);
        build::AddFix(fixes, profile, new GOVChangeRemoveICCTagColor(1));
    }
    if (build::ReadSwitch(profile, 35001) && build::ReadSwitch(profile, 35003)) {
        // Default colours are changed over all objects, so a select-all replaces the image or text
        // selection left by the blocks above.
        fixes.Append(build::NewSelectAll());
        build::AddFix(fixes, profile, new GOVChangeDefaultColors());
    }
}

// Text and line art come first, then images, with the not-tagged checks before the tagged check in
// both. Each group appends its own selection, so any of the four switches can be off without
// affecting the others.
void GmCategoryBuilders::BuildICCTagChecks(GmProfile& profile, GmVisitorList& checks) {
    if (build::ReadSwitch(profile, 13000))
        GmCMNotTaggedGroup(profile, checks, 13000, 13001, 0, build::ReadSwitch(profile, cm::kKeyEnabled),
                           GmCMAppendTextAndLineArt);
    if (build::ReadSwitch(profile, 13004)) GmCMTaggedCheck(profile, checks, 13004, GmCMAppendTextAndLineArt);
    if (build::ReadSwitch(profile, 13002))
        GmCMNotTaggedGroup(profile, checks, 13002, 13003, 1, cm::ImagesEnabled(profile), GmCMAppendImages);
    if (build::ReadSwitch(profile, 13005)) GmCMTaggedCheck(profile, checks, 13005, GmCMAppendImages);
}

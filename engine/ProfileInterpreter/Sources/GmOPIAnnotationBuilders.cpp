/*
 * Turns the OPI and annotation settings of a profile into selections, checks and fixes on two
 * visitor lists. The annotation kinds that are switched on are gathered into a bit mask, and one
 * mask can carry the kinds of both 28000 and 28007, so that a single check or removal covers them
 * where their treatment agrees. The fix and check builders read the same groups but decide
 * separately when to merge. A mask is cleared once its kinds have a visitor of their own, which
 * keeps them out of the shared one that follows.
 */
#include "GOVChangeAnnotPrintSetting.h"
#include "GOVCheckAnnotPrintSetting.h"
#include "GOVCheckAnnotationType.h"
#include "GOVCheckExternalLink.h"
#include "GOVCheckOPIType.h"
#include "GOVMoveObjectsInOutBox.h"
#include "GOVOPIInformation.h"
#include "GOVRemoveAnnot.h"
#include "GOVSelectAnnotation.h"
#include "GOVSelectAnnotationByPrint.h"
#include "GOVSelectExtLinkAnnot.h"
#include "GOVSelectInRegion.h"
#include "GOVSelectOperator.h"
#include "GOVSetReportContext.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

constexpr int32_t kGmAnnotLinkKinds = 7;
constexpr int32_t kGmAnnotLinkContext = 4308230;

bool GmAnnotOn(const GmProfile& profile, int32_t key) { return build::ReadSwitch(profile, key); }

struct GmAnnotMaskRow {
    int32_t key;
    int32_t mask;
};

// Text notes, markup comments, links.
const GmAnnotMaskRow kGmAnnotFirstKinds[] = {{28001, 0x1}, {28002, 0x395ff0}, {28003, 0x2}};
// Multimedia, trap networks, printer's marks, file attachments,
// watermarks, screens, other kinds.
const GmAnnotMaskRow kGmAnnotSecondKinds[] = {{28008, 0x100000c}, {28009, 0x8000},   {28010, 0x20000},
                                              {28011, 0x2000},    {34010, 0x800000}, {34011, 0x400000},
                                              {28012, 0x40000000}};

template <size_t N>
int32_t GmAnnotMask(const GmProfile& profile, const GmAnnotMaskRow (&rows)[N]) {
    // With 28001 and 28003 on, 0x1 and 0x2 combine to 0x3. With no row on, the result stays 0,
    // which the callers take as nothing to build.
    int32_t mask = 0;
    for (const GmAnnotMaskRow& row : rows)
        if (GmAnnotOn(profile, row.key)) mask |= row.mask;
    return mask;
}

int32_t GmAnnotBox(const GmProfile& profile) {
    // The variable starts at 1 so that the box has a defined value even if the mapping leaves it
    // unchanged.
    int32_t box = 1;
    build::MapPageBox(build::ReadInt(profile, 28006), box);
    return box;
}

// The annotations inside (28005 = 0) or outside the box, or overlapping it.
GOVisitorBase* GmAnnotRegion(const GmProfile& profile) {
    return new GOVSelectInRegion(GmAnnotBox(profile), build::ReadInt(profile, 28005) == 0 ? 1 : 0, 1, 1);
}

// 1 for annotations that do not print, 0 for those that print.
int32_t GmAnnotPrint(const GmProfile& profile) { return build::ReadInt(profile, 28014) == 0 ? 1 : 0; }

int32_t GmAnnotOPIType(const GmProfile& profile) {
    const int32_t stored = build::ReadInt(profile, 27002);
    // The stored choice counts from 0 and the check's types from 1, so 0, 1 and 2 become 1, 2 and
    // 3; type 0 is what the check of 27000 passes. Another value marks the profile as not fully
    // recognised and gives -1, on which BuildOPI leaves the check out.
    if (stored >= 0 && stored <= 2) return stored + 1;
    build::ClearFullyRecognised();
    return -1;
}

}  // namespace

void GmCategoryBuilders::BuildOPI(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    if (build::FixesAllowed(profile) && GmAnnotOn(profile, 27000) && GmAnnotOn(profile, 27200)) {
        fixes.Append(new GOVSelectObjectsWithOPI());
        build::AddFix(fixes, profile, new GOVChangeRemoveOPI());
        // Once the removal is built, no OPI check is added, not even those of 27001 and 27003.
        return;
    }
    checks.Append(new GOVSelectObjectsWithOPI());
    if (GmAnnotOn(profile, 27000)) build::AddCheck(checks, profile, 27000, new GOVCheckOPIType(0));
    if (GmAnnotOn(profile, 27001)) {
        const int32_t type = GmAnnotOPIType(profile);
        if (type > 0) build::AddCheck(checks, profile, 27001, new GOVCheckOPIType(type));
    }
    if (GmAnnotOn(profile, 27003)) build::AddCheck(checks, profile, 27003, new GOVCheckCallbackOPI());
}

void GmCategoryBuilders::BuildAnnotationFixes(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes) {
    if (!build::FixesAllowed(profile)) return;
    int32_t mask = 0;
    const bool inBox = GmAnnotOn(profile, 28004);
    // Moving needs a box to refer to, so 28201 counts only together with 28004, whereas the
    // removal of 28200 works with or without one.
    if (GmAnnotOn(profile, 28000) && (GmAnnotOn(profile, 28200) || (inBox && GmAnnotOn(profile, 28201)))) {
        mask = GmAnnotMask(profile, kGmAnnotFirstKinds);
        // The box limits the kinds of 28000 but not those of 28007, so the former need a selection
        // of their own, region and kind joined by the operator. Removal takes precedence over
        // moving. Without a box, the mask carries on to the shared removal below.
        if (mask != 0 && inBox) {
            fixes.Append(GmAnnotRegion(profile));
            fixes.Append(new GOVSelectAnnotation(mask));
            fixes.Append(build::NewSelectOperator(GOVSelectOperator::kAnd));
            if (GmAnnotOn(profile, 28200))
                build::AddFix(fixes, profile, new GOVRemoveAnnot());
            else
                build::AddFix(
                    fixes, profile,
                    new GOVMoveObjectsInOutBox(GmAnnotBox(profile), build::ReadInt(profile, 28005) != 0 ? 1 : 0, 1));
            mask = 0;
        }
    }
    // The second kinds join whatever is left of the first: text notes without a box (0x1) and file
    // attachments (0x2000) give one removal with mask 0x2001.
    if (GmAnnotOn(profile, 28007) && GmAnnotOn(profile, 28202)) mask |= GmAnnotMask(profile, kGmAnnotSecondKinds);
    if (mask != 0) {
        fixes.Append(new GOVSelectAnnotation(mask));
        build::AddFix(fixes, profile, new GOVRemoveAnnot());
    }
    if (GmAnnotOn(profile, 28013)) {
        const int32_t print = GmAnnotPrint(profile);
        if (GmAnnotOn(profile, 28203)) {
            fixes.Append(new GOVSelectAnnotationByPrint(print));
            build::AddFix(fixes, profile, new GOVRemoveAnnot());
        } else if (GmAnnotOn(profile, 28204)) {
            // The selection and the new setting are opposites: with 28014 at 0, the annotations
            // that do not print are selected with 1 and the change gets 0.
            fixes.Append(new GOVSelectAnnotationByPrint(print));
            build::AddFix(fixes, profile, new GOVChangeAnnotPrintSetting(build::ReadInt(profile, 28014) != 0 ? 1 : 0));
        }
    }
    if (GmAnnotOn(profile, 28015) && GmAnnotOn(profile, 28205)) {
        fixes.Append(new GOVSelectExtLinkAnnot(kGmAnnotLinkKinds));
        // The context is set just for this removal and reset right after it, so that fixes later
        // in the list do not run under it.
        fixes.Append(new GOVSetReportContext(kGmAnnotLinkContext));
        build::AddFix(fixes, profile, new GOVRemoveAnnot());
        fixes.Append(new GOVResetReportContext());
    }
}

void GmCategoryBuilders::BuildAnnotationChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList&) {
    int32_t mask = 0;
    if (GmAnnotOn(profile, 28000)) {
        mask = GmAnnotMask(profile, kGmAnnotFirstKinds);
        // The kinds of 28000 go to the check of 28007 only when that check
        // reports them as 28000 would: same level, same sign-off.
        const bool ownCheck = GmAnnotOn(profile, 28004) ||
                              build::ReadReportLevel(profile, 28007) != build::ReadReportLevel(profile, 28000) ||
                              build::ReadSignOff(profile, 28007) != build::ReadSignOff(profile, 28000);
        // Kinds with their own check leave the mask here, after a region or a select-all has been
        // put in front of that check. Otherwise they stay in the mask and are reported through
        // 28007.
        if (mask != 0 && ownCheck) {
            if (GmAnnotOn(profile, 28004))
                checks.Append(GmAnnotRegion(profile));
            else
                checks.Append(build::NewSelectAll());
            build::AddCheck(checks, profile, 28000, new GOVCheckAnnotationType(mask));
            mask = 0;
        }
    }
    if (GmAnnotOn(profile, 28007)) mask |= GmAnnotMask(profile, kGmAnnotSecondKinds);
    // A mask of 0 means that no kind is on or that those of 28000 already have their check, so an
    // empty check is avoided.
    if (mask != 0) build::AddStandardCheck(checks, profile, 28007, new GOVCheckAnnotationType(mask));
    if (GmAnnotOn(profile, 28013)) {
        const int32_t print = GmAnnotPrint(profile);
        checks.Append(new GOVSelectAnnotationByPrint(print));
        build::AddCheck(checks, profile, 28013, new GOVCheckAnnotPrintSetting(print));
    }
    if (GmAnnotOn(profile, 28015))
        build::AddStandardCheck(checks, profile, 28015, new GOVCheckExternalLink(kGmAnnotLinkKinds));
}

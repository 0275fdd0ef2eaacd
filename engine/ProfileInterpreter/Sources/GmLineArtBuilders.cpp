/*
 * Turns the line-width, path-length, flatness and invisible-path settings of a profile into
 * visitors appended to two lists, one of checks and one of fixes. Each group reads its switches
 * and values by key, then appends a selection followed by the check or fix that acts on what was
 * selected, so the order of the appends is part of the result. BuildLineArtChecks runs the groups
 * in turn, while the removal of invisible paths has its own entry point and shares switch 23011
 * and the path selection with the check.
 */
#include "GOTypeSet.h"
#include "GOVChangeFlatness.h"
#include "GOVChangeLineWidth.h"
#include "GOVCheckFlatness.h"
#include "GOVCheckInvisible.h"
#include "GOVCheckLineWidth.h"
#include "GOVCheckPathLength.h"
#include "GOVRemoveInvisible.h"
#include "GOVSelectFlatness.h"
#include "GOVSelectLineWidth.h"
#include "GOVSelectNumOfColorPlates.h"
#include "GOVSelectOperator.h"
#include "GOVSelectType.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

constexpr int32_t kGmLineArtPathKind = 21;
constexpr int32_t kGmLineArtSubPathKind = 17;
// Comparators of the selections: less than, greater than or equal.
constexpr int32_t kGmLineArtLess = 1;
constexpr int32_t kGmLineArtAtLeast = 5;

bool GmLineArtOn(const GmProfile& profile, int32_t key) { return build::ReadSwitch(profile, key); }

void GmLineArtWidth(const GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    const bool fixesAllowed = build::FixesAllowed(profile);
    const double width = build::ReadNumber(profile, 23001);
    const double platesWidth = build::ReadNumber(profile, 23003);
    const int32_t plates = build::ReadInt(profile, 23004);
    // A width fix needs three things at once: the check's own switch, the profile-wide permission
    // and the fix switch. With 23001 at 0.14, lines below 0.14 are selected and the change visitor
    // gets the same 0.14.
    if (GmLineArtOn(profile, 23000) && fixesAllowed && GmLineArtOn(profile, 23200)) {
        fixes.Append(new GOVSelectLineWidth(kGmLineArtLess, width));
        build::AddFix(fixes, profile, new GOVChangeLineWidth(width));
    }
    if (GmLineArtOn(profile, 23002) && fixesAllowed && GmLineArtOn(profile, 23201)) {
        fixes.Append(new GOVSelectNumOfColorPlates(kGmLineArtAtLeast, plates));
        fixes.Append(new GOVSelectLineWidth(kGmLineArtLess, platesWidth));
        // The operator follows its two operands and joins them, so the fix reaches lines that meet
        // both the plate count and the width limit. Placed earlier, it would have no pair to
        // combine.
        fixes.Append(build::NewSelectOperator(GOVSelectOperator::kAnd));
        build::AddFix(fixes, profile, new GOVChangeLineWidth(platesWidth));
    }
    if (GmLineArtOn(profile, 23000)) {
        checks.Append(new GOVSelectLineWidth(kGmLineArtLess, width));
        build::AddCheck(checks, profile, 23000, new GOVCheckLineWidth(width, 1));
    }
    if (GmLineArtOn(profile, 23002)) {
        checks.Append(new GOVSelectNumOfColorPlates(kGmLineArtAtLeast, plates));
        // The plate count alone selects here; the width limit goes to the check visitor instead of
        // a second selection and an operator.
        build::AddCheck(checks, profile, 23002, new GOVCheckLineWidth(platesWidth, 1));
    }
}

void GmLineArtPathLength(const GmProfile& profile, GmVisitorList& checks) {
    if (GmLineArtOn(profile, 23005))
        build::AddStandardCheck(checks, profile, 23005, new GOVCheckPathLength(build::ReadInt(profile, 23006)));
}

// The flatness rows: check key, value key, fix key, comparison mode.
struct GmLineArtFlatnessRow {
    int32_t checkKey;
    int32_t valueKey;
    int32_t fixKey;
    int32_t mode;
};

void GmLineArtFlatness(const GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    // The first row reads: when 23007 is on, take the limit from 23008, pass mode 2 to the
    // selection and the check, and let 23202 decide on the fix.
    static const GmLineArtFlatnessRow kRows[] = {{23007, 23008, 23202, 2}, {23009, 23010, 23203, 1}};
    for (const GmLineArtFlatnessRow& row : kRows) {
        if (!GmLineArtOn(profile, row.checkKey)) continue;
        const double flatness = build::ReadNumber(profile, row.valueKey);
        fixes.Append(new GOVSelectFlatness(flatness, row.mode));
        if (build::FixesAllowed(profile) && GmLineArtOn(profile, row.fixKey))
            build::AddFix(fixes, profile, new GOVChangeFlatness(flatness));
    }
    for (const GmLineArtFlatnessRow& row : kRows) {
        if (!GmLineArtOn(profile, row.checkKey)) continue;
        const double flatness = build::ReadNumber(profile, row.valueKey);
        checks.Append(new GOVSelectFlatness(flatness, row.mode));
        build::AddCheck(checks, profile, row.checkKey, new GOVCheckFlatness(flatness, row.mode));
    }
}

}  // namespace

GOVisitorBase* GmCategoryBuilders::NewSelectPaths() {
    // Uniting kinds 21 and 17 in one type set lets a single selection cover both without an
    // operator. Each call makes a new visitor, so the check list and the fix list get one each.
    GOTypeSet paths(kGmLineArtPathKind);
    paths |= GOTypeSet(kGmLineArtSubPathKind);
    return new GOVSelectType(paths);
}

void GmCategoryBuilders::BuildInvisiblePathFix(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes) {
    if (!GmLineArtOn(profile, 23011)) return;
    fixes.Append(NewSelectPaths());
    if (build::FixesAllowed(profile) && GmLineArtOn(profile, 23204))
        build::AddFix(fixes, profile, new GOVRemoveInvisible());
}

void GmCategoryBuilders::BuildLineArtChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    GmLineArtWidth(profile, checks, fixes);
    GmLineArtPathLength(profile, checks);
    GmLineArtFlatness(profile, checks, fixes);
    if (GmLineArtOn(profile, 23011)) {
        checks.Append(NewSelectPaths());
        build::AddCheck(checks, profile, 23011, new GOVCheckInvisible());
    }
}

/*
 * Turns the text settings of a profile into visitors. Size and invisibility settings become checks
 * with a short selection; black overprint and white knockout become either a fix program or a
 * check program, never both, depending on whether fixes are allowed and their fix switch is on.
 * Both colour rules share one postfix selection that joins a text selection with the colour ranges
 * of fill or stroke. The invisible text fix is built by a method of its own, while its check comes
 * last in the general one.
 */
#include <memory>

#include "GOTypeSet.h"
#include "GOVChangeOptOnAllSeps.h"
#include "GOVChangeOverprint.h"
#include "GOVCheckInvisible.h"
#include "GOVCheckOverprint.h"
#include "GOVCheckTextPointSize.h"
#include "GOVRemoveInvisible.h"
#include "GOVSelectByColorSpace.h"
#include "GOVSelectByOverprint.h"
#include "GOVSelectColorRange.h"
#include "GOVSelectNumOfColorPlates.h"
#include "GOVSelectOperator.h"
#include "GOVSelectTextPointSize.h"
#include "GOVSelectType.h"
#include "GOVSetReportContext.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;
using GmTextOp = GOVSelectOperator;

// Text objects: the text kind of this category.
constexpr int32_t kGmTextKind = 25;
// Colour parts of the colour-range selection.
constexpr int32_t kGmTextFill = 1;
constexpr int32_t kGmTextStroke = 2;
// Black is black from this share of ink on; white is white below 1 minus it.
constexpr double kGmTextBlackThreshold = 0.97;
constexpr double kGmTextWhiteThreshold = 0.03;
// Passed for the part, fill or stroke, that a selection or fix is not about.
constexpr int32_t kGmTextLeaveAlone = 999;
constexpr int32_t kGmTextBlackContext = 4310501;
constexpr int32_t kGmTextWhiteContext = 4310500;
constexpr int32_t kGmTextBlackKind = 667;
constexpr int32_t kGmTextWhiteKind = 666;

bool GmTextOn(const GmProfile& profile, int32_t key) { return build::ReadSwitch(profile, key); }

GOVisitorBase* GmTextSelectText() { return new GOVSelectType(GOTypeSet(kGmTextKind)); }

// The colour ranges that make a part black or white, in the order the
// selection joins them.
struct GmTextColorRanges {
    // Bounds are low, high pairs, one pair per component: black as CMYK takes any C, M and Y with
    // K from 0.97 to 1. Tint counts ink, so its bounds run opposite to those of gray.
    double cmyk[8];
    double gray[2];
    double rgb[6];
    double tint[2];
    int32_t allSpots;
    int32_t colorant;
    double deviceN[8];
};

const GmTextColorRanges& GmTextRanges(bool black) {
    constexpr double t = kGmTextBlackThreshold, u = kGmTextWhiteThreshold;
    static const GmTextColorRanges kBlack = {
        {0, 1, 0, 1, 0, 1, t, 1}, {0, u}, {0, u, 0, u, 0, u}, {t, 1}, 0, 3, {0, 1, 0, 1, 0, 1, t, 1}};
    static const GmTextColorRanges kWhite = {
        {0, u, 0, u, 0, u, 0, u}, {t, 1}, {t, 1, t, 1, t, 1}, {0, u}, 1, 4, {0, u, 0, u, 0, u, 0, u}};
    return black ? kBlack : kWhite;
}

// The black or white colours of one part, joined with the selection before
// them (the text selection).
void GmTextAddColorSelection(GmVisitorList& list, bool black, int32_t part) {
    // The program is postfix: selections are operands, and an operator joins the two results
    // before it. The ten selections here and the text selection in front need ten operators to
    // leave one result, so a further range needs a further kOr.
    const GmTextColorRanges& r = GmTextRanges(black);
    const auto op = [&](int32_t code) { list.Append(build::NewSelectOperator(code)); };
    list.Append(new GOVSelectColorRange(r.cmyk[0], r.cmyk[1], r.cmyk[2], r.cmyk[3], r.cmyk[4], r.cmyk[5], r.cmyk[6],
                                        r.cmyk[7], part, 0));
    list.Append(new GOVSelectColorRange(r.gray[0], r.gray[1], part, 520));
    op(GmTextOp::kOr);
    list.Append(new GOVSelectColorRange(r.rgb[0], r.rgb[1], r.rgb[2], r.rgb[3], r.rgb[4], r.rgb[5], part, 513));
    op(GmTextOp::kOr);
    list.Append(new GOVSelectColorRange(r.tint[0], r.tint[1], part, r.allSpots, r.colorant, GString()));
    op(GmTextOp::kOr);
    list.Append(new GOVSelectColorRange(r.deviceN[0], r.deviceN[1], r.deviceN[2], r.deviceN[3], r.deviceN[4],
                                        r.deviceN[5], r.deviceN[6], r.deviceN[7], part, 1));
    op(GmTextOp::kOr);
    // Calibrated, ICC-based and Lab colours count by their RGB equivalent.
    const int32_t codes[] = {4, 3, 6, 5};
    for (int32_t i = 0; i < 4; ++i) {
        // The part decides which argument carries the code; -1 goes into the others.
        list.Append(part == kGmTextFill ? new GOVSelectByColorSpace(codes[i], -1, -1)
                                        : new GOVSelectByColorSpace(-1, codes[i], -1));
        // The first colour space has nothing to join yet, so four selections take three kOr.
        if (i > 0) op(GmTextOp::kOr);
    }
    auto converted = std::make_unique<GOVSelectColorRange>(r.rgb[0], r.rgb[1], r.rgb[2], r.rgb[3], r.rgb[4], r.rgb[5],
                                                           part, 513);
    converted->SetCheckConvertedValues(true);
    list.Append(converted.release());
    // With T the text, A the direct ranges, B the colour spaces and C the converted range, these
    // steps give B and C, then A or that, then T and the whole. In another order the converted
    // range would no longer be limited to the colour spaces of B.
    op(GmTextOp::kAnd);
    op(GmTextOp::kOr);
    op(GmTextOp::kAnd);
}

// The overprint check of one part between its report context and the reset.
void GmTextAddCheckUnit(GmVisitorList& checks, const GmProfile& profile, int32_t checkKey, int32_t kind, int32_t part,
                        int32_t context) {
    // Callers pass part 0 after a stroke selection and 1 after a fill selection, a numbering apart
    // from kGmTextFill and kGmTextStroke. The reset must follow the check so that later checks do
    // not report in this context.
    checks.Append(new GOVSetReportContext(context));
    build::AddCheck(checks, profile, checkKey, new GOVCheckOverprint(kind, part, 0x4000));
    checks.Append(new GOVResetReportContext());
}

void GmTextBlackOverprint(const GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    if (!GmTextOn(profile, 22005)) return;
    // Large text may be left out: both programs then select by point size,
    // each with a visitor of its own.
    std::unique_ptr<GOVisitorBase> first, second;
    if (GmTextOn(profile, 22006)) {
        first.reset(new GOVSelectTextPointSize(2, build::ReadNumber(profile, 22007)));
        second.reset(first->Clone());
    } else {
        first.reset(GmTextSelectText());
        second.reset(GmTextSelectText());
    }
    // Fixing replaces checking: the return below leaves the check list untouched once the fixes
    // are built.
    if (build::FixesAllowed(profile) && GmTextOn(profile, 22200)) {
        fixes.Append(build::NewSelectAll());
        fixes.Append(first.release());
        GmTextAddColorSelection(fixes, true, kGmTextFill);
        // Narrows the program to text with the fill overprint setting off. The kAnd joins this to
        // the colour result, and the two fixes below act on that one selection.
        fixes.Append(new GOVSelectByOverprint(0, kGmTextLeaveAlone));
        fixes.Append(build::NewSelectOperator(GmTextOp::kAnd));
        build::AddFix(fixes, profile, new GOVChangeOverprint(2, kGmTextLeaveAlone, 2));
        build::AddFix(fixes, profile, new GOVChangeOptOnAllSeps(1, 0));
        // Fill and stroke are separate programs, because text can be black in one part and not in
        // the other. This one repeats the steps with the arguments swapped.
        fixes.Append(second.release());
        GmTextAddColorSelection(fixes, true, kGmTextStroke);
        fixes.Append(new GOVSelectByOverprint(kGmTextLeaveAlone, 0));
        fixes.Append(build::NewSelectOperator(GmTextOp::kAnd));
        build::AddFix(fixes, profile, new GOVChangeOverprint(kGmTextLeaveAlone, 2, 2));
        build::AddFix(fixes, profile, new GOVChangeOptOnAllSeps(0, 1));
        return;
    }
    checks.Append(build::NewSelectAll());
    checks.Append(first.release());
    GmTextAddColorSelection(checks, true, kGmTextStroke);
    GmTextAddCheckUnit(checks, profile, 22005, kGmTextBlackKind, 0, kGmTextBlackContext);
    checks.Append(second.release());
    GmTextAddColorSelection(checks, true, kGmTextFill);
    GmTextAddCheckUnit(checks, profile, 22005, kGmTextBlackKind, 1, kGmTextBlackContext);
}

// White colours start with their own text selection.
void GmTextAddWhiteSelection(GmVisitorList& list, int32_t part) {
    list.Append(GmTextSelectText());
    GmTextAddColorSelection(list, false, part);
}

void GmTextWhiteKnockout(const GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    if (!GmTextOn(profile, 22008)) return;
    if (build::FixesAllowed(profile) && GmTextOn(profile, 22201)) {
        // Unlike the black program there is no selection by overprint here, so the fix reaches
        // white text whatever its present setting.
        fixes.Append(build::NewSelectAll());
        GmTextAddWhiteSelection(fixes, kGmTextFill);
        build::AddFix(fixes, profile, new GOVChangeOverprint(0, kGmTextLeaveAlone, 1));
        GmTextAddWhiteSelection(fixes, kGmTextStroke);
        build::AddFix(fixes, profile, new GOVChangeOverprint(kGmTextLeaveAlone, 0, 1));
        return;
    }
    checks.Append(build::NewSelectAll());
    GmTextAddWhiteSelection(checks, kGmTextStroke);
    GmTextAddCheckUnit(checks, profile, 22008, kGmTextWhiteKind, 0, kGmTextWhiteContext);
    GmTextAddWhiteSelection(checks, kGmTextFill);
    GmTextAddCheckUnit(checks, profile, 22008, kGmTextWhiteKind, 1, kGmTextWhiteContext);
}

}  // namespace

void GmCategoryBuilders::BuildInvisibleTextFix(GmProfile& profile, GmVisitorList& fixes) {
    // The switch of the check, the permission to fix and the switch of the fix must all be on.
    // BuildTextChecks adds the check even when this fix is built.
    if (!GmTextOn(profile, 22009) || !build::FixesAllowed(profile) || !GmTextOn(profile, 22202)) return;
    fixes.Append(GmTextSelectText());
    build::AddFix(fixes, profile, new GOVRemoveInvisible());
}

void GmCategoryBuilders::BuildTextChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    if (GmTextOn(profile, 22000)) {
        checks.Append(build::NewSelectAll());
        build::AddCheck(checks, profile, 22000, new GOVCheckTextPointSize(build::ReadNumber(profile, 22001), 1, -1));
    }
    if (GmTextOn(profile, 22002)) {
        // The plate count is read once, so that the selection and the check agree on it.
        const int32_t plates = build::ReadInt(profile, 22004);
        checks.Append(build::NewSelectAll());
        checks.Append(new GOVSelectNumOfColorPlates(5, plates));
        build::AddCheck(checks, profile, 22002,
                        new GOVCheckTextPointSize(build::ReadNumber(profile, 22003), 3, plates));
    }
    // These two may write to either list, which is why this method needs both.
    GmTextBlackOverprint(profile, checks, fixes);
    GmTextWhiteKnockout(profile, checks, fixes);
    if (GmTextOn(profile, 22009)) {
        checks.Append(GmTextSelectText());
        build::AddCheck(checks, profile, 22009, new GOVCheckInvisible());
    }
}

/*
 * Turns the page settings of a profile into visitor objects, appended to one list of fixes and one
 * list of checks. BuildPageGeometry is the way in: three category switches decide which helpers
 * run, and each helper then tests its own switches before it appends anything. A selection goes
 * into the fix list ahead of the fix it belongs to, so the order of the Append calls must be kept.
 * A check and its fix read the same stored values, so both work to the same box and sizes. Stored
 * values outside the known range fall back to a default or drop the fix, in many places also
 * clearing the fully-recognised flag.
 */
#include <memory>

#include "GOVAddPages.h"
#include "GOVChangeApplyPageRotation.h"
#include "GOVChangeFitPageToRowsCols.h"
#include "GOVChangeMoveBoxToOrigin.h"
#include "GOVChangePageBox.h"
#include "GOVChangePageBoxLayout.h"
#include "GOVChangePageOrientation.h"
#include "GOVCheckEmptyPages.h"
#include "GOVCheckMediaBoxOrigin.h"
#include "GOVCheckNumPages.h"
#include "GOVCheckPageBox.h"
#include "GOVCheckPageBoxLayout.h"
#include "GOVCheckPageFormat.h"
#include "GOVCheckPageOrientation.h"
#include "GOVCheckPagesSameSize.h"
#include "GOVRemoveEmptyPages.h"
#include "GOVSelectOperator.h"
#include "GOVSelectPages.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

// Every page-box tolerance of these fixes and checks, in points.
constexpr double kGmGeometryTolerance = 0.25;

// The box code of a stored page box; an unknown value counts as the media
// box and clears the flag.
int32_t GmGeometryBox(const GmProfile& profile, int32_t key) {
    int32_t code = 1;
    build::MapPageBox(build::ReadInt(profile, key), code);
    return code;
}

// The position code of a stored content position (7305, 7310); 0 for an
// unknown value, which no page-box fix accepts: the caller builds nothing
// and the flag is cleared.
int32_t GmGeometryPosition(const GmProfile& profile, int32_t key) {
    // Indexed by the stored value: 0 gives 4, 3 gives 3 and 5 gives 6. The codes run from 1 to 6,
    // which leaves 0 free to mean that there is no position.
    static const int32_t kCodes[] = {4, 5, 2, 3, 1, 6};
    const int32_t value = build::ReadInt(profile, key);
    if (value >= 0 && value <= 5) return kCodes[value];
    build::ClearFullyRecognised();
    return 0;
}

// A fix whose check key and fix key are on, with fixes allowed.
bool GmGeometryFixOn(const GmProfile& profile, int32_t checkKey, int32_t fixKey) {
    // Checks test their own key without FixesAllowed, so a check can be built while its fix is
    // not. The reverse cannot happen through this test, since the check key must be on as well.
    return build::FixesAllowed(profile) && build::ReadSwitch(profile, checkKey) && build::ReadSwitch(profile, fixKey);
}

// "Select all" and the fix.
void GmGeometryAddFix(GmVisitorList& fixes, const GmProfile& profile, GOVisitorBase* fix) {
    // Until AddFix is called the fix is a bare pointer that no list holds, so it is deleted here
    // if making or appending the selection throws. AddFix stands outside the try, because the fix
    // has been handed over by then and must not be deleted here too.
    try {
        fixes.Append(build::NewSelectAll());
    } catch (...) {
        delete fix;
        throw;
    }
    build::AddFix(fixes, profile, fix);
}

// The page-count condition for the check and for the page selection, which
// number the same profile values differently.
struct GmPageCountCondition {
    // These defaults remain in force when a stored value is not recognised.
    int32_t checkCode = 3;
    int32_t selectCode = 3;
    int32_t number = 0;
};

GmPageCountCondition GmGeometryPageCount(const GmProfile& profile) {
    // The check's code comes from this table and the selection's code is the comparison plus one.
    // Comparison 0 gives check code 5 and selection code 1; comparison 5 gives 1 and 6. A new
    // comparison needs an entry here and a wider range test below.
    static const int32_t kCheckCodes[] = {5, 6, 4, 3, 2, 1};
    GmPageCountCondition condition;
    switch (build::ReadInt(profile, 8004)) {
        case 0: {
            const int32_t comparison = build::ReadInt(profile, 8005);
            // Read before the comparison is tested, so an unknown comparison still carries the
            // stored number along with the default codes.
            condition.number = build::ReadInt(profile, 8006);
            if (comparison >= 0 && comparison <= 5) {
                condition.checkCode = kCheckCodes[comparison];
                condition.selectCode = comparison + 1;
            } else {
                build::ClearFullyRecognised();
            }
            break;
        }
        // Needs no number, which stays 0. The two numberings swap the codes 7 and 8 here, so they
        // cannot share one value.
        case 1:
            switch (build::ReadInt(profile, 8007)) {
                case 0: condition.checkCode = 8; condition.selectCode = 7; break;
                case 1: condition.checkCode = 7; condition.selectCode = 8; break;
                default: build::ClearFullyRecognised(); break;
            }
            break;
        case 2:
            condition.checkCode = condition.selectCode = 9;
            condition.number = build::ReadInt(profile, 8008);
            break;
        default: build::ClearFullyRecognised(); break;
    }
    return condition;
}

// The two values of the empty-page check and removal: whether objects
// outside the box are ignored, and the box (the media box when not).
void GmGeometryEmptyPageArguments(const GmProfile& profile, int32_t& ignore, int32_t& box) {
    ignore = build::ReadSwitch(profile, 8001) ? 1 : 0;
    // With the switch off, key 8002 is not read at all, so an odd value left there does not clear
    // the flag.
    box = ignore ? GmGeometryBox(profile, 8002) : 1;
}

void GmGeometryRemoveEmptyPages(const GmProfile& profile, GmVisitorList& fixes) {
    if (!GmGeometryFixOn(profile, 8000, 8200)) return;
    int32_t ignore = 0, box = 1;
    // The check takes its arguments from the same helper, so both judge emptiness by the same box.
    GmGeometryEmptyPageArguments(profile, ignore, box);
    GmGeometryAddFix(fixes, profile, new GOVRemoveEmptyPages(ignore, box));
}

void GmGeometryAddPages(const GmProfile& profile, GmVisitorList& fixes) {
    if (!GmGeometryFixOn(profile, 8003, 8201)) return;
    const GmPageCountCondition condition = GmGeometryPageCount(profile);
    // An unknown value in 8202 keeps mode 1 with target 0; the flag is cleared but the fix is
    // still appended.
    int32_t mode = 1, target = 0;
    switch (build::ReadInt(profile, 8202)) {
        case 0: target = build::ReadInt(profile, 8203); break;
        case 1: mode = 2; target = build::ReadInt(profile, 8204); break;
        default: build::ClearFullyRecognised(); break;
    }
    // The And follows its two operands and joins them, so the fix applies where the page-count
    // condition holds. GmGeometryAddFix does not fit here, as it puts in nothing but a "Select
    // all".
    fixes.Append(build::NewSelectAll());
    fixes.Append(new GOVSelectPages(condition.selectCode, condition.number));
    fixes.Append(build::NewSelectOperator(GOVSelectOperator::kAnd));
    build::AddFix(fixes, profile, new GOVAddPages(mode, target));
}

void GmGeometryEmptyPageCheck(const GmProfile& profile, GmVisitorList& checks) {
    if (!build::ReadSwitch(profile, 8000)) return;
    int32_t ignore = 0, box = 1;
    GmGeometryEmptyPageArguments(profile, ignore, box);
    build::AddStandardCheck(checks, profile, 8000, new GOVCheckEmptyPages(ignore, box));
}

void GmGeometryPageCountCheck(const GmProfile& profile, GmVisitorList& checks) {
    if (!build::ReadSwitch(profile, 8003)) return;
    // Uses checkCode, whereas GmGeometryAddPages passes selectCode from the same condition; mixing
    // them up would test a different comparison.
    const GmPageCountCondition condition = GmGeometryPageCount(profile);
    build::AddStandardCheck(checks, profile, 8003, new GOVCheckNumPages(condition.checkCode, condition.number));
}

void GmGeometryOrientationFix(const GmProfile& profile, GmVisitorList& fixes) {
    if (!GmGeometryFixOn(profile, 7002, 7306)) return;
    // 567 also serves any value of 7307 other than 0 and 1, and this fallback leaves the flag
    // alone. With 7307 at 1, a 0 in 7308 gives 568 and anything else gives 567.
    int32_t orientation = 567;
    switch (build::ReadInt(profile, 7307)) {
        case 0: orientation = 569; break;
        case 1: orientation = build::ReadInt(profile, 7308) == 0 ? 568 : 567; break;
        default: break;
    }
    auto* fix = new GOVChangePageOrientation(orientation, 4);
    fix->SetOnlyIfPagesDiffer(true);
    GmGeometryAddFix(fixes, profile, fix);
    // Added directly after the orientation fix and without a selection of its own.
    build::AddFix(fixes, profile, new GOVChangeApplyPageRotation());
}

void GmGeometryFitFixes(const GmProfile& profile, GmVisitorList& fixes) {
    // The two fits are independent, and both are appended when both are on. The leading flags, 1
    // and 0 or 0 and 1, go with the pair of numbers that is filled in; the other pair is passed as
    // zeros.
    if (GmGeometryFixOn(profile, 7006, 7311))
        GmGeometryAddFix(fixes, profile,
                         new GOVChangeFitPageToRowsCols(1, 0, build::ReadNumber(profile, 7007),
                                                        build::ReadNumber(profile, 7008), 0, 0, kGmGeometryTolerance,
                                                        GmGeometryBox(profile, 7000)));
    if (GmGeometryFixOn(profile, 7009, 7312))
        GmGeometryAddFix(fixes, profile,
                         new GOVChangeFitPageToRowsCols(0, 1, 0, 0, build::ReadNumber(profile, 7010),
                                                        build::ReadNumber(profile, 7011), kGmGeometryTolerance,
                                                        GmGeometryBox(profile, 7000)));
}

void GmGeometryEqualSizeFix(const GmProfile& profile, GmVisitorList& fixes) {
    if (!GmGeometryFixOn(profile, 7001, 7300)) return;
    const int32_t box = GmGeometryBox(profile, 7000);
    const int32_t position = GmGeometryPosition(profile, 7305);
    // GmGeometryPosition has already cleared the flag, so leaving here is enough.
    if (position == 0) return;
    // The target size is divided by each page's scaling factor only when
    // the profile applies that factor.
    const bool appliesScaling = build::ReadSwitch(profile, 1033) && build::ReadSwitch(profile, 34003) &&
                                build::ReadSwitch(profile, 34201) && build::ReadInt(profile, 34202) == 0;
    // FixesAllowed is not asked again, because the guard at the top has already required it. One
    // of the four conditions failing is enough to make this 1.
    const int32_t ignoreUserUnit = appliesScaling ? 0 : 1;
    // Each unknown value below returns before anything is allocated or appended, so neither a
    // stray fix nor a lone "Select all" is left behind.
    GOVChangePageBox* fix = nullptr;
    switch (build::ReadInt(profile, 7301)) {
        case 0:
            switch (build::ReadInt(profile, 7302)) {
                case 0: fix = new GOVChangePageBox(1, box, position, kGmGeometryTolerance, 0, ignoreUserUnit, 1); break;
                case 1: fix = new GOVChangePageBox(2, box, position, kGmGeometryTolerance, 0, ignoreUserUnit, 1); break;
                default: build::ClearFullyRecognised(); return;
            }
            break;
        case 1:
            fix = new GOVChangePageBox(box, 0, 0, build::ReadNumber(profile, 7303), build::ReadNumber(profile, 7304),
                                       position, 0, kGmGeometryTolerance, 0, 1);
            // GmGeometryFixedSizeFix uses the same constructor without this restriction:
            // equalising sets the stored size only where pages differ, while a fixed size has no
            // such condition.
            fix->SetOnlyIfPagesDiffer(true);
            break;
        default: build::ClearFullyRecognised(); return;
    }
    GmGeometryAddFix(fixes, profile, fix);
}

void GmGeometryFixedSizeFix(const GmProfile& profile, GmVisitorList& fixes) {
    if (!GmGeometryFixOn(profile, 7003, 7309)) return;
    const int32_t box = GmGeometryBox(profile, 7000);
    const int32_t position = GmGeometryPosition(profile, 7310);
    if (position == 0) return;
    GmGeometryAddFix(fixes, profile,
                     new GOVChangePageBox(box, 0, 0, build::ReadNumber(profile, 7004), build::ReadNumber(profile, 7005),
                                          position, 0, kGmGeometryTolerance, 0, 1));
}

// Each check has its own switch and they do not exclude one another. A fixed page size suppresses
// the fitting and equalising fixes but none of these checks.
void GmGeometrySizeChecks(const GmProfile& profile, GmVisitorList& checks) {
    if (build::ReadSwitch(profile, 7002))
        build::AddStandardCheck(checks, profile, 7002, new GOVCheckPageOrientation(971, 4));
    if (build::ReadSwitch(profile, 7006))
        build::AddStandardCheck(checks, profile, 7006,
                                new GOVCheckPageFormat(build::ReadNumber(profile, 7007), build::ReadNumber(profile, 7008),
                                                       0, 0, 1, 0, kGmGeometryTolerance, GmGeometryBox(profile, 7000)));
    if (build::ReadSwitch(profile, 7009))
        build::AddStandardCheck(checks, profile, 7009,
                                new GOVCheckPageFormat(0, 0, build::ReadNumber(profile, 7010),
                                                       build::ReadNumber(profile, 7011), 0, 1, kGmGeometryTolerance,
                                                       GmGeometryBox(profile, 7000)));
    if (build::ReadSwitch(profile, 7001))
        build::AddStandardCheck(checks, profile, 7001, new GOVCheckPagesSameSize(GmGeometryBox(profile, 7000)));
    if (build::ReadSwitch(profile, 7003))
        build::AddStandardCheck(checks, profile, 7003,
                                new GOVCheckPageBox(GmGeometryBox(profile, 7000), 0, 0, build::ReadNumber(profile, 7004),
                                                    build::ReadNumber(profile, 7005), 1, 5));
}

// The box codes of the layout fix's priority list: an unknown stored value
// counts as the media box without clearing the flag.
int32_t GmGeometryPriorityBox(const GmProfile& profile, int32_t key) {
    // Stored 2 gives 4 and stored 4 gives 3, while 7 or -1 gives 1.
    static const int32_t kCodes[] = {1, 2, 4, 5, 3};
    const int32_t value = build::ReadInt(profile, key);
    return value >= 0 && value <= 4 ? kCodes[value] : 1;
}

// Appends the layout fix (and a "Select all" whenever the check is on) and
// answers the layout check, or null.
GOVisitorBase* GmGeometryLayout(const GmProfile& profile, GmVisitorList& fixes) {
    if (!build::ReadSwitch(profile, 6000)) return nullptr;
    fixes.Append(build::NewSelectAll());
    int32_t kind = 778, option = 7777;
    // 6003: the least margin of the media box around the bleed box; 6002:
    // of the bleed box around the trim box.
    double mediaMargin = 0, bleedMargin = 0;
    int32_t layout = build::ReadInt(profile, 6001);
    // A stored 3, for example, clears the flag and is then treated as 1, so the margins and 6004
    // are still read.
    if (layout != 0 && layout != 1) {
        build::ClearFullyRecognised();
        layout = 1;
    }
    // This layout has a fixed option and zero margins; 6002, 6003 and 6004 are ignored.
    if (layout == 0) {
        kind = 777;
        option = 7778;
    } else {
        mediaMargin = build::ReadNumber(profile, 6003);
        bleedMargin = build::ReadNumber(profile, 6002);
        switch (build::ReadInt(profile, 6004)) {
            case 0: option = 7777; break;
            case 1: option = 7778; break;
            default: build::ClearFullyRecognised(); break;
        }
    }
    // Built from the same four values as the fix below, so the two cannot disagree about the
    // layout.
    auto* check = new GOVCheckPageBoxLayout(kind, mediaMargin, bleedMargin, option, 0);
    if (build::FixesAllowed(profile) && build::ReadSwitch(profile, 6200)) {
        try {
            GTable<int32_t> priorities;
            // The list follows the key order, 6201 first. Repeated boxes are kept, so the list has
            // five entries whatever is stored.
            for (int32_t key = 6201; key <= 6205; ++key) priorities.Append(GmGeometryPriorityBox(profile, key));
            GmGeometryAddFix(fixes, profile,
                             new GOVChangePageBoxLayout(kind, mediaMargin, bleedMargin, option, priorities, 0, 0, 0, 0,
                                                        0, 0));
        } catch (...) {
            // No list holds the check yet, so it is freed here before the exception goes on.
            delete check;
            throw;
        }
    }
    return check;
}

}  // namespace

// Appends fixes in the order page removal, page adding, orientation, page size, layout and origin.
// The checks follow in a similar order, with the layout and origin checks last.
void GmCategoryBuilders::BuildPageGeometry(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    const bool size = build::ReadSwitch(profile, 1004);
    const bool layout = build::ReadSwitch(profile, 1003);
    const bool info = build::ReadSwitch(profile, 1005);
    // A fixed page size makes fitting and equalising the sizes pointless.
    const bool fixedSize =
        build::FixesAllowed(profile) && build::ReadSwitch(profile, 7003) && build::ReadSwitch(profile, 7309);

    if (info) {
        GmGeometryRemoveEmptyPages(profile, fixes);
        GmGeometryAddPages(profile, fixes);
    }
    if (size) {
        GmGeometryOrientationFix(profile, fixes);
        // GmGeometryFixedSizeFix tests the same condition, so it adds nothing when this branch
        // runs. If the fixed size is on but its position is unknown, none of the size fixes is
        // added.
        if (!fixedSize) {
            GmGeometryFitFixes(profile, fixes);
            GmGeometryEqualSizeFix(profile, fixes);
        }
        GmGeometryFixedSizeFix(profile, fixes);
    }
    // Made with the layout fix, appended after the page-size checks.
    std::unique_ptr<GOVisitorBase> layoutCheck;
    if (layout) {
        // The smart pointer owns the check until it is released into the list, so an exception
        // from a builder in between does not leak it.
        layoutCheck.reset(GmGeometryLayout(profile, fixes));
        if (GmGeometryFixOn(profile, 38050, 38052)) build::AddFix(fixes, profile, new GOVChangeMoveBoxToOrigin());
    }
    if (info) {
        GmGeometryEmptyPageCheck(profile, checks);
        GmGeometryPageCountCheck(profile, checks);
    }
    if (size) GmGeometrySizeChecks(profile, checks);
    if (layout) {
        // Null when 6000 is off, in which case there is nothing to add.
        if (layoutCheck) build::AddStandardCheck(checks, profile, 6000, layoutCheck.release());
        if (build::ReadSwitch(profile, 38050)) build::AddCheck(checks, profile, 38050, new GOVCheckMediaBoxOrigin());
    }
}

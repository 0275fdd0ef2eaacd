/*
 * Turns the font settings of a profile into visitors on two lists, one of checks and one of fixes.
 * Selections and operators go in postfix order: a selection is appended first, kNot turns round
 * the latest one, kAnd and kOr join the latest two, and the check or fix that follows works on the
 * result. The order of the Append calls is therefore the logic itself. Each setting is read from
 * the profile by its numeric key, and a setting that is off adds nothing. Name and embedding
 * checks go straight onto the list, while type and style checks are gathered first and then placed
 * behind one shared selection.
 */
#include <map>
#include <string>

#include "GOTypeSet.h"
#include "GOVChangeEmbedFont.h"
#include "GOVChangeSubstituteFont.h"
#include "GOVCheckByFontName.h"
#include "GOVCheckCityFonts.h"
#include "GOVCheckFontArtificial.h"
#include "GOVCheckFontComplSubset.h"
#include "GOVCheckFontEmbedded.h"
#include "GOVCheckFontType.h"
#include "GOVCheckFontVendor.h"
#include "GOVCheckOpenTypeEmbedded.h"
#include "GOVSelectFontCanBeEmulated.h"
#include "GOVSelectFontEmbedded.h"
#include "GOVSelectFontStandard14.h"
#include "GOVSelectFontSubsetted.h"
#include "GOVSelectFontType.h"
#include "GOVSelectInRegion.h"
#include "GOVSelectOpenTypeEmbedded.h"
#include "GOVSelectOperator.h"
#include "GOVSelectParentContentObject.h"
#include "GOVSelectType.h"
#include "GOVUnEmbedFont.h"
#include "GPlatformEncoding.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

// Every object with a text part: the text kind of the name and type checks.
constexpr int32_t kGmFontTextBaseKind = 24;
// Text objects: the text kind of the style checks.
constexpr int32_t kGmFontTextKind = 25;
// The composite font type of the font selections.
constexpr int32_t kGmFontComposite = 3;

bool GmFontOn(const GmProfile& profile, int32_t key) { return build::ReadSwitch(profile, key); }

// The check constructors take their options as 0 or 1, not as a bool.
int32_t GmFontFlag(const GmProfile& profile, int32_t key) { return GmFontOn(profile, key) ? 1 : 0; }

// The fonts that the not-embedded check and the embedding fix leave out:
// standard fonts, fonts that can be emulated, fonts outside a page box.
void GmFontAddExclusions(const GmProfile& profile, GmVisitorList& list) {
    // Each block narrows a selection the caller has already appended. Without one, kAnd would have
    // nothing to join with. Standard fonts are taken out as "selection and not standard".
    if (GmFontOn(profile, 21002)) {
        list.Append(new GOVSelectFontStandard14());
        list.Append(build::NewSelectOperator(GOVSelectOperator::kNot));
        list.Append(build::NewSelectOperator(GOVSelectOperator::kAnd));
    }
    if (GmFontOn(profile, 21003)) {
        list.Append(new GOVSelectFontCanBeEmulated());
        list.Append(build::NewSelectOperator(GOVSelectOperator::kNot));
        list.Append(build::NewSelectOperator(GOVSelectOperator::kAnd));
    }
    // No kNot here, unlike the two blocks above: the region selects what is to be kept, so a plain
    // kAnd drops the rest.
    if (GmFontOn(profile, 21004)) {
        // The start value gives the region a defined box even where the mapping assigns none.
        int32_t box = 1;
        build::MapPageBox(build::ReadInt(profile, 21005), box);
        list.Append(new GOVSelectInRegion(box, 1, 1, 0));
        list.Append(build::NewSelectOperator(GOVSelectOperator::kAnd));
    }
}

void GmFontNameFix(const GmProfile& profile, GmVisitorList& fixes) {
    if (!build::FixesAllowed(profile)) return;
    GOVChangeSubstituteFont::RemapTable table;
    const GEncoding* platform = GPlatformEncoding::Default();
    for (int32_t k = 0; k < 8; ++k) {
        // A pair counts only when its name check and its substitution are both on. For k = 3 the
        // switches are 19006 and 19206, the font name is 19007 and its substitute 19207. If two
        // pairs give the same name, the later one replaces the earlier.
        if (!GmFontOn(profile, 19200 + 2 * k) || !GmFontOn(profile, 19000 + 2 * k)) continue;
        // An empty substitute still goes in.
        table[build::ReadText(profile, 19001 + 2 * k).ToStdString(platform)] =
            build::ReadText(profile, 19201 + 2 * k).ToStdString(platform);
    }
    // Leaves before the selection is appended, so that no selection stands in the list without its
    // fix.
    if (table.empty()) return;
    fixes.Append(new GOVSelectType(GOTypeSet(kGmFontTextBaseKind)));
    build::AddFix(fixes, profile, new GOVChangeSubstituteFont(table));
}

void GmFontNameChecks(const GmProfile& profile, GmVisitorList& checks) {
    bool selected = false;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t key = 19000 + 2 * k;
        if (!GmFontOn(profile, key)) continue;
        // Appended once, ahead of the first active name, and shared by the names after it. With
        // all eight off the list stays untouched.
        if (!selected) checks.Append(new GOVSelectType(GOTypeSet(kGmFontTextBaseKind)));
        selected = true;
        build::AddCheck(checks, profile, key, new GOVCheckByFontName(build::ReadText(profile, key + 1)));
    }
}

// Each fix needs both the switch of its check and a switch of its own, and each starts from a
// fresh selection.
void GmFontEmbeddingFixes(const GmProfile& profile, GmVisitorList& fixes) {
    using Op = GOVSelectOperator;
    if (!build::FixesAllowed(profile)) return;
    if (GmFontOn(profile, 34009) && GmFontOn(profile, 34203)) {
        fixes.Append(new GOVSelectOpenTypeEmbedded(1));
        build::AddFix(fixes, profile, new GOVUnEmbedFont(0));
    }
    if (GmFontOn(profile, 21000) && GmFontOn(profile, 21200)) {
        fixes.Append(new GOVSelectFontCanBeEmulated());
        build::AddFix(fixes, profile, new GOVUnEmbedFont(1));
    }
    if (GmFontOn(profile, 21001) && GmFontOn(profile, 21201)) {
        fixes.Append(new GOVSelectFontEmbedded(0));
        // The exclusions must come before the parent objects are joined with kOr. Placed after it,
        // they would narrow the parent objects as well as the fonts.
        GmFontAddExclusions(profile, fixes);
        fixes.Append(new GOVSelectParentContentObject());
        fixes.Append(build::NewSelectOperator(Op::kOr));
        build::AddFix(fixes, profile, new GOVChangeEmbedFont(build::ReadInt(profile, 21202) == 0 ? 0 : 3, 1, 0));
    }
    if (GmFontOn(profile, 21006) && GmFontOn(profile, 21203)) {
        fixes.Append(new GOVSelectFontEmbedded(1));
        fixes.Append(new GOVSelectFontSubsetted());
        // The stored 0 selects embedded fonts that are not subsetted and passes 4 to the fix. Any
        // other value selects embedded, subsetted fonts that are not composite and passes 2.
        const bool complete = build::ReadInt(profile, 21007) == 0;
        if (complete) {
            fixes.Append(build::NewSelectOperator(Op::kNot));
            fixes.Append(build::NewSelectOperator(Op::kAnd));
        } else {
            fixes.Append(build::NewSelectOperator(Op::kAnd));
            fixes.Append(new GOVSelectFontType(kGmFontComposite));
            fixes.Append(build::NewSelectOperator(Op::kNot));
            fixes.Append(build::NewSelectOperator(Op::kAnd));
        }
        fixes.Append(new GOVSelectParentContentObject());
        fixes.Append(build::NewSelectOperator(Op::kOr));
        build::AddFix(fixes, profile, new GOVChangeEmbedFont(complete ? 4 : 2, 1, 0));
    }
}

void GmFontEmbeddingChecks(const GmProfile& profile, GmVisitorList& checks) {
    if (GmFontOn(profile, 34009)) build::AddCheck(checks, profile, 34009, new GOVCheckOpenTypeEmbedded(0));
    if (GmFontOn(profile, 21000)) {
        checks.Append(new GOVSelectFontCanBeEmulated());
        build::AddCheck(checks, profile, 21000, new GOVCheckFontEmbedded(0, 0));
    }
    if (GmFontOn(profile, 21001)) {
        checks.Append(new GOVSelectFontEmbedded(0));
        // The same exclusions as in the embedding fix, so that check and fix agree on which fonts
        // are left out.
        GmFontAddExclusions(profile, checks);
        build::AddCheck(checks, profile, 21001, new GOVCheckFontEmbedded(1, 0));
    }
    if (GmFontOn(profile, 21006)) {
        checks.Append(new GOVSelectFontEmbedded(1));
        build::AddCheck(checks, profile, 21006,
                        new GOVCheckFontComplSubset(build::ReadInt(profile, 21007) == 0 ? 1 : 0, 0));
    }
    if (GmFontOn(profile, 32000)) {
        checks.Append(new GOVSelectFontEmbedded(1));
        checks.Append(new GOVSelectFontType(kGmFontComposite));
        checks.Append(build::NewSelectOperator(GOVSelectOperator::kAnd));
        build::AddCheck(checks, profile, 32000, new GOVCheckFontComplSubset(1, 1));
    }
}

// The collected checks after one selection of the kind; nothing at all when
// none was collected.
void GmFontAppendSelected(GmVisitorList& checks, int32_t kind, const GmVisitorList& collected) {
    if (collected.IsEmpty()) return;
    checks.Append(new GOVSelectType(GOTypeSet(kind)));
    // Copies are needed because the collected list is a local of the calling builder and ends with
    // it.
    checks.AppendCopies(collected);
}

}  // namespace

void GmCategoryBuilders::BuildFontNames(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    GmFontNameFix(profile, fixes);
    GmFontNameChecks(profile, checks);
}

// The checks are built whether or not a fix was, so a setting with an active fix still has its
// check.
void GmCategoryBuilders::BuildFontEmbedding(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    GmFontEmbeddingFixes(profile, fixes);
    GmFontEmbeddingChecks(profile, checks);
}

void GmCategoryBuilders::BuildFontTypes(GmProfile& profile, GmVisitorList& checks) {
    GmVisitorList collected;
    // The two flags only refine the check: with both off it is still built, with 0 and 0.
    if (GmFontOn(profile, 18000))
        build::AddCheck(collected, profile, 18000,
                        new GOVCheckFontType(5, GmFontFlag(profile, 34004), GmFontFlag(profile, 34005)));
    if (GmFontOn(profile, 18001))
        build::AddCheck(collected, profile, 18001,
                        new GOVCheckFontType(1, GmFontFlag(profile, 34006), GmFontFlag(profile, 34007)));
    if (GmFontOn(profile, 18002)) build::AddCheck(collected, profile, 18002, new GOVCheckFontType(2, 1, 0));
    if (GmFontOn(profile, 18003)) build::AddCheck(collected, profile, 18003, new GOVCheckFontType(4, 1, 0));
    if (GmFontOn(profile, 18004)) {
        // Any other restriction checks every composite font.
        const int32_t restriction = build::ReadInt(profile, 34008);
        // 0 gives 7, 1 gives 6, and anything else, such as 2 or -1, gives 3, the code of
        // kGmFontComposite.
        const int32_t type = restriction == 0 ? 7 : restriction == 1 ? 6 : 3;
        build::AddCheck(collected, profile, 18004, new GOVCheckFontType(type, 1, 0));
    }
    if (GmFontOn(profile, 18005))
        build::AddCheck(collected, profile, 18005,
                        new GOVCheckFontVendor(build::ReadText(profile, 18007), GmFontFlag(profile, 18006)));
    if (GmFontOn(profile, 18008)) build::AddCheck(collected, profile, 18008, new GOVCheckCityFonts());
    GmFontAppendSelected(checks, kGmFontTextBaseKind, collected);
}

void GmCategoryBuilders::BuildFontStyles(GmProfile& profile, GmVisitorList& checks) {
    GmVisitorList collected;
    for (int32_t style = 1; style <= 3; ++style) {
        // Styles 1, 2 and 3 belong to the keys 20000, 20001 and 20002.
        const int32_t key = 20000 + style - 1;
        if (GmFontOn(profile, key)) build::AddCheck(collected, profile, key, new GOVCheckFontArtificial(style));
    }
    // Selects the narrower text kind, not the base kind that the type checks use.
    GmFontAppendSelected(checks, kGmFontTextKind, collected);
}

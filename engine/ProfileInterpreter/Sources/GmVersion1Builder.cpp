// The builder of a version-1 profile. Unlike version 2 it keeps no separate
// fix and check lists: every select program, check and fix goes straight
// into the run table in the order of the settings, so fixes and checks run
// interleaved. Version-1 checks are never signed off.
#include <map>
#include <string>

#include "GOInlinePS.h"
#include "GOPSXObject.h"
#include "GOPathBase.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GOVChangeEmbedFont.h"
#include "GOVChangeOverprint.h"
#include "GOVChangePageBox.h"
#include "GOVChangeRemoveBG.h"
#include "GOVChangeRemoveHT.h"
#include "GOVChangeRemoveTR.h"
#include "GOVChangeRemoveUCR.h"
#include "GOVChangeRenderingIntent.h"
#include "GOVChangeSpotColor.h"
#include "GOVChangeSubstituteFont.h"
#include "GOVAnnotationChecks.h"
#include "GOVCheckBlackGeneration.h"
#include "GOVCheckCMYKInkCoverage.h"
#include "GOVCheckColorType.h"
#include "GOVCheckDiffPageBoxes.h"
#include "GOVCheckDocDataFormat.h"
#include "GOVCheckDocumentFlags.h"
#include "GOVCheckEmptyPages.h"
#include "GOVCheckFlipped.h"
#include "GOVCheckFontArtificial.h"
#include "GOVCheckFontComplSubset.h"
#include "GOVCheckFontEmbedded.h"
#include "GOVCheckFontType.h"
#include "GOVCheckHalftone.h"
#include "GOVCheckInfoString.h"
#include "GOVCheckMaxEffectiveRes.h"
#include "GOVCheckMinEffectiveRes.h"
#include "GOVCheckModernCompression.h"
#include "GOVCheckNumPages.h"
#include "GOVCheckNumSpotColors.h"
#include "GOVCheckOPIType.h"
#include "GOVCheckPDFVersion.h"
#include "GOVCheckPS.h"
#include "GOVCheckPageBox.h"
#include "GOVCheckPagesSameSize.h"
#include "GOVCheckPathLength.h"
#include "GOVCheckRenderingIntent.h"
#include "GOVCheckRotated.h"
#include "GOVCheckSkewed.h"
#include "GOVCheckSpotAmbiguity.h"
#include "GOVCheckTextPointSize.h"
#include "GOVCheckTransfer.h"
#include "GOVCheckUnderColorRemoval.h"
#include "GOVCheckXYScalingDifference.h"
#include "GOVDefaultRemove.h"
#include "GOVDocumentSecurity.h"
#include "GOVRemoveEmptyPages.h"
#include "GOVAnnotationSelections.h"
#include "GOVSelectColorRange.h"
#include "GOVSelectFontCanBeEmulated.h"
#include "GOVSelectFontEmbedded.h"
#include "GOVSelectFontStandard14.h"
#include "GOVSelectFontSubsetted.h"
#include "GOVSelectImageType.h"
#include "GOVSelectNumOfColorPlates.h"
#include "GOVSelectOperator.h"
#include "GOVSelectType.h"
#include "GOVTable.h"
#include "GOVUnEmbedFont.h"
#include "GPlatformEncoding.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVersion1Settings.h"

namespace {

namespace v1 = GmVersion1;
using GmV1Op = GOVSelectOperator;

// Image objects, inline and XObject.
constexpr int32_t kGmV1ImageKind = 53;
// The colour parts of the overprint programs.
constexpr int32_t kGmV1Fill = 1;
constexpr int32_t kGmV1Stroke = 2;
// Stands for the part, fill or stroke, that an overprint fix is not to change.
constexpr int32_t kGmV1LeaveAlone = 999;
// Every annotation type.
constexpr int32_t kGmV1AllAnnotations = -1;
// Every kind of object that can carry a rendering intent.
constexpr int32_t kGmV1AllObjectsPurpose = 0x4FFC00;
constexpr int32_t kGmV1IntentEquals = 6969;

// Appends in order; the table owns each visitor from its append on.
class GmV1Appender {
public:
    // Both references must outlive the appender; BuildVersion1 keeps it on the stack for one
    // build.
    GmV1Appender(GOVTable& table, const GmProfile& profile) : fTable(table), fProfile(profile) {}

    const GmProfile& Profile() const { return fProfile; }
    // Raw setting: a parameter, or a key whose value picks between check and fix. Level and On
    // serve the settings that switch a check.
    int32_t Value(int32_t key) const { return GmProfileBuild::ReadInt(fProfile, key); }
    int32_t Level(int32_t key) const { return v1::Level(fProfile, key); }
    bool On(int32_t key) const { return v1::LevelOn(fProfile, key); }

    void Select(GOVisitorBase* visitor) { fTable.Append(visitor); }
    void Op(int32_t code) { fTable.Append(GmProfileBuild::NewSelectOperator(code)); }
    void Kind(const GOTypeSet& kinds) { fTable.Append(new GOVSelectType(kinds)); }
    // A check (or the one fix that takes a level of its own) at the level,
    // never signed off.
    void Check(int32_t level, GOVisitorBase* check) {
        check->SetLevel(level);
        check->SetAllowSignOff(false);
        fTable.Append(check);
    }
    void Fix(bool log, GOVisitorBase* fix) {
        // No level is set here, so a fix that needs one goes through Check, as the rendering
        // intent fix does.
        fix->EnableLogging(log);
        fTable.Append(fix);
    }
    // A check-or-fix value: the check at its level, or the fix logging for 4.
    void CheckOrFix(int32_t value, GOVisitorBase* check, GOVisitorBase* fix) {
        // The caller creates both visitors; one is appended and the other deleted, so neither
        // leaks. Any value that is not a check value takes the fix branch, so callers must rule
        // out the off values first, as GmV1Pages and GmV1RenderingParameter do.
        if (v1::IsCheckValue(value)) {
            delete fix;
            Check(value, check);
        } else {
            delete check;
            Fix(value == 4, fix);
        }
    }

private:
    GOVTable& fTable;
    const GmProfile& fProfile;
};

GOTypeSet GmV1TextKind() { return GOTypeSet(GOTextBase::kKind); }
GOTypeSet GmV1PathKind() { return GOTypeSet(GOPathBase::kKind); }
GOTypeSet GmV1ImageKind() { return GOTypeSet(kGmV1ImageKind); }

void GmV1Document(GmV1Appender& out) {
    if (out.On(11000)) {
        const int32_t version = out.Value(11001);
        // A version outside 1 to 3 adds no check, even with the switch on.
        if (version >= 1 && version <= 3) out.Check(out.Level(11000), new GOVCheckPDFVersion(version, 2));
    }
    if (out.On(11002)) out.Check(out.Level(11002), new GOVCheckModernCompression(0));
    if (out.On(11003)) {
        const int32_t format = out.Value(11004);
        if (format == 1 || format == 2) out.Check(out.Level(11003), new GOVCheckDocDataFormat(format));
    }
    if (out.On(11005)) out.Check(out.Level(11005), new GOVCheckDocumentFlags(2, true));
    if (out.On(11006)) out.Check(out.Level(11006), new GOVCheckDocumentFlags(1, true));
    if (out.On(11007))
        out.Check(out.Level(11007), new GOVCheckInfoString(1, 0, GString("Acrobat PDFWriter"), 0));
    // Switch key, value key and permission number. A value of 1 becomes true and anything else
    // false: with 11012 on and 11013 at 1, the check gets permission 5 and true.
    const int32_t permissions[4][3] = {{11008, 11009, 1}, {11010, 11011, 4}, {11012, 11013, 5}, {11014, 11015, 6}};
    for (const auto& row : permissions)
        if (out.On(row[0]))
            out.Check(out.Level(row[0]), new GOVCheckDocPermissions(row[2], out.Value(row[1]) == 1));
}

void GmV1Pages(GmV1Appender& out) {
    const int32_t empty = out.Value(12000);
    // The guard keeps a value that is neither from reaching CheckOrFix, which would take it as a
    // fix.
    if (v1::IsCheckValue(empty) || v1::IsFixValue(empty))
        out.CheckOrFix(empty, new GOVCheckEmptyPages(0, 1), new GOVRemoveEmptyPages(0, 1));
    if (out.On(12001)) {
        const int32_t comparison = out.Value(12002);
        // Stored 1 becomes code 1, 2 becomes 3 and any other value 6.
        const int32_t code = comparison == 1 ? 1 : comparison == 2 ? 3 : 6;
        out.Check(out.Level(12001), new GOVCheckNumPages(code, out.Value(12003)));
    }
    if (out.On(12004)) {
        // The size check of 12005 and the size change of 12007 are reached only with 12004 on,
        // whatever those two keys hold.
        out.Check(out.Level(12004), new GOVCheckPagesSameSize(1));
        double w = 0, h = 0;
        if (out.On(12005)) {
            v1::ReadSize(out.Profile(), 12006, w, h);
            out.Check(out.Level(12005), new GOVCheckPageBox(1, 0, 0, w, h, 1, 5));
        }
        const int32_t change = out.Value(12007);
        if (v1::FixOn(change)) {
            // Reads into w and h again, so the change uses the size at 12008 and not the one
            // checked above.
            v1::ReadSize(out.Profile(), 12008, w, h);
            // An absent or empty size reads as 0 0; such a change would
            // collapse the media box of every page.
            if (w != 0 && h != 0) {
                // 12009 is read for a change value of 2 or more; a lower one passes 0.
                const int32_t transform = change >= 2 ? out.Value(12009) : 0;
                out.Fix(v1::FixLogs(change), new GOVChangePageBox(1, 0, 0, w, h, transform, 0, 0.1, 1, 0));
            }
        }
    }
    if (out.On(12011)) {
        double w = 0, h = 0;
        v1::ReadSize(out.Profile(), 12012, w, h);
        out.Check(out.Level(12011), new GOVCheckPageBox(4, 0, 0, w, h, 1, 5));
    }
    if (out.On(12013)) {
        double dx = 0, dy = 0;
        v1::ReadSize(out.Profile(), 12014, dx, dy);
        out.Check(out.Level(12013), new GOVCheckDiffPageBoxes(5, 4, GOVCheckDiffPageBoxes::Size(dx, dy)));
    }
    const int32_t postScript = out.Value(12010);
    if (v1::IsCheckValue(postScript)) {
        out.Check(postScript, new GOVCheckPS());
    } else if (v1::IsFixValue(postScript)) {
        // Two kinds in one set make a single selection, so no kOr is needed and the removal acts
        // on PostScript XObjects and inline PostScript alike.
        GOTypeSet kinds(GOPSXObject::kKind);
        kinds |= GOTypeSet(GOInlinePS::kKind);
        out.Kind(kinds);
        out.Fix(postScript == 4, new GOVDefaultRemove(false));
    }
}

void GmV1FontSubstitution(GmV1Appender& out) {
    const int32_t value = out.Value(13000);
    const GmProfile& profile = out.Profile();
    // Without a first pair no fix is added, so the table handed over below has at least one entry.
    if (!v1::FixOn(value) || !profile.HasSetting(v1::kFontPairsBase)) return;
    const GEncoding* platform = GPlatformEncoding::Default();
    GOVChangeSubstituteFont::RemapTable table;
    // Names stand in pairs, the font to replace on one key and its replacement on the next. The
    // list ends at the first missing key, so pairs after a gap are not read; a font listed twice
    // keeps the later replacement.
    for (int32_t key = v1::kFontPairsBase; key > 0 && profile.HasSetting(key); key += 2)
        table[GmProfileBuild::ReadText(profile, key).ToStdString(platform)] =
            GmProfileBuild::ReadText(profile, key + 1).ToStdString(platform);
    out.Fix(v1::FixLogs(value), new GOVChangeSubstituteFont(table));
}

void GmV1FontEmbedding(GmV1Appender& out) {
    // 13100 speaks for all fonts. When it yields a check or a fix the method returns, and the
    // narrower keys 13101 to 13103 are not read.
    const int32_t all = out.Value(13100);
    if (v1::IsCheckValue(all)) {
        out.Check(all, new GOVCheckFontEmbedded(1, 0));
        return;
    }
    if (v1::IsFixValue(all)) {
        // Postfix program: kNot turns the embedded selection around and kAnd joins it with text,
        // leaving text whose font is not embedded.
        out.Kind(GmV1TextKind());
        out.Select(new GOVSelectFontEmbedded(1));
        out.Op(GmV1Op::kNot);
        out.Op(GmV1Op::kAnd);
        out.Fix(all == 4, new GOVChangeEmbedFont(0, 1, 0));
        return;
    }
    const int32_t notStandard = out.Value(13101);
    if (v1::IsCheckValue(notStandard)) {
        out.Kind(GmV1TextKind());
        out.Select(new GOVSelectFontStandard14());
        out.Op(GmV1Op::kNot);
        out.Op(GmV1Op::kAnd);
        out.Check(notStandard, new GOVCheckFontEmbedded(1, 1));
    } else if (v1::IsFixValue(notStandard)) {
        // With T text, S standard 14 and E embedded, the operands are T, not S and not E; the
        // first kAnd joins the last two and the second adds T. The result is text in a font that
        // is neither standard nor embedded.
        out.Kind(GmV1TextKind());
        out.Select(new GOVSelectFontStandard14());
        out.Op(GmV1Op::kNot);
        out.Select(new GOVSelectFontEmbedded(1));
        out.Op(GmV1Op::kNot);
        out.Op(GmV1Op::kAnd);
        out.Op(GmV1Op::kAnd);
        out.Fix(notStandard == 4, new GOVChangeEmbedFont(0, 1, 0));
    }
    const int32_t notEmulated = out.Value(13102);
    if (v1::IsCheckValue(notEmulated)) {
        out.Kind(GmV1TextKind());
        out.Select(new GOVSelectFontStandard14());
        out.Op(GmV1Op::kNot);
        out.Select(new GOVSelectFontCanBeEmulated());
        out.Op(GmV1Op::kNot);
        out.Op(GmV1Op::kAnd);
        out.Op(GmV1Op::kAnd);
        out.Check(notEmulated, new GOVCheckFontEmbedded(1, 1));
    } else if (v1::IsFixValue(notEmulated)) {
        // Four operands and three kAnd: text, not standard 14, not emulated, not embedded. A
        // further condition needs a further kAnd, or one result is left unjoined.
        out.Kind(GmV1TextKind());
        out.Select(new GOVSelectFontStandard14());
        out.Op(GmV1Op::kNot);
        out.Select(new GOVSelectFontCanBeEmulated());
        out.Op(GmV1Op::kNot);
        out.Select(new GOVSelectFontEmbedded(1));
        out.Op(GmV1Op::kNot);
        out.Op(GmV1Op::kAnd);
        out.Op(GmV1Op::kAnd);
        out.Op(GmV1Op::kAnd);
        out.Fix(notEmulated == 4, new GOVChangeEmbedFont(1, 1, 0));
    }
    // The opposite case, fonts that can be emulated. The check passes 0 first where the others
    // pass 1, and the fix is limited to fonts that are embedded now.
    const int32_t emulated = out.Value(13103);
    if (v1::IsCheckValue(emulated)) {
        out.Select(new GOVSelectFontCanBeEmulated());
        out.Check(emulated, new GOVCheckFontEmbedded(0, 0));
    } else if (v1::IsFixValue(emulated)) {
        out.Select(new GOVSelectFontCanBeEmulated());
        out.Select(new GOVSelectFontEmbedded(1));
        out.Op(GmV1Op::kAnd);
        out.Fix(emulated == 4, new GOVUnEmbedFont(1));
    }
}

void GmV1FontChecks(GmV1Appender& out) {
    // A 13105 value of 2 gives 1 and any other gives 0. This matters to the check alone; the fix
    // below does not use it.
    const int32_t mustBeSubset = out.Value(13105) == 2 ? 1 : 0;
    const int32_t subsets = out.Value(13104);
    if (v1::IsCheckValue(subsets)) {
        out.Select(new GOVSelectFontEmbedded(1));
        out.Check(subsets, new GOVCheckFontComplSubset(mustBeSubset, 0));
    } else if (v1::IsFixValue(subsets)) {
        // Both conditions must hold, embedded and subsetted. The fix gets 2 as its first argument,
        // unlike the 0 and 1 in GmV1FontEmbedding.
        out.Select(new GOVSelectFontEmbedded(1));
        out.Select(new GOVSelectFontSubsetted());
        out.Op(GmV1Op::kAnd);
        out.Fix(subsets == 4, new GOVChangeEmbedFont(2, 1, 0));
    }
    // Type 3, TrueType, Multiple Master, composite.
    const int32_t types[4][2] = {{13106, 2}, {13107, 5}, {13108, 4}, {13109, 3}};
    // The type checks share one text selection that must not go in without a check after it, so
    // the switches are looked at before the checks are added.
    bool anyType = false;
    for (const auto& row : types) anyType = anyType || out.On(row[0]);
    if (anyType) {
        out.Kind(GmV1TextKind());
        for (const auto& row : types)
            if (out.On(row[0])) out.Check(out.Level(row[0]), new GOVCheckFontType(row[1], 1, 0));
    }
    if (out.On(13110) || out.On(13111)) {
        out.Kind(GmV1TextKind());
        if (out.On(13110)) out.Check(out.Level(13110), new GOVCheckFontArtificial(1));
        if (out.On(13111)) out.Check(out.Level(13111), new GOVCheckFontArtificial(2));
    }
    // On the selection the steps before it left.
    if (out.On(13112)) out.Check(out.Level(13112), new GOVCheckFontArtificial(3));
}

// The text of one colour part whose colour is black (or white), joined with
// the text selection.
void GmV1TextColorProgram(GmV1Appender& out, bool black, int32_t part) {
    // Postfix: text, then three colour ranges, two kOr that join the ranges and a kAnd that limits
    // them to text. Black is K of at least 0.95 with any C, M and Y, or RGB or gray up to 0.05;
    // white turns the bounds around.
    out.Kind(GmV1TextKind());
    if (black) {
        out.Select(new GOVSelectColorRange(0, 1, 0, 1, 0, 1, 0.95, 1, part, 0));
        out.Select(new GOVSelectColorRange(0, 0.05, 0, 0.05, 0, 0.05, part, 513));
        out.Select(new GOVSelectColorRange(0, 0.05, part, 520));
    } else {
        out.Select(new GOVSelectColorRange(0, 0.05, 0, 0.05, 0, 0.05, 0, 0.05, part, 0));
        out.Select(new GOVSelectColorRange(0.95, 1, 0.95, 1, 0.95, 1, part, 513));
        out.Select(new GOVSelectColorRange(0.95, 1, part, 520));
    }
    out.Op(GmV1Op::kOr);
    out.Op(GmV1Op::kOr);
    out.Op(GmV1Op::kAnd);
}

void GmV1Text(GmV1Appender& out) {
    if (out.On(13500)) {
        // GmV1FontChecks may leave a narrower selection, so the size check starts from everything.
        out.Op(GmV1Op::kSelectAll);
        out.Check(out.Level(13500),
                  new GOVCheckTextPointSize(GmProfileBuild::ReadNumber(out.Profile(), 13501), 1, 0));
    }
    if (out.On(13502)) {
        const int32_t plates = out.Value(13503);
        out.Select(new GOVSelectNumOfColorPlates(5, plates));
        out.Check(out.Level(13502),
                  new GOVCheckTextPointSize(GmProfileBuild::ReadNumber(out.Profile(), 13504), 3, plates));
    }
    const int32_t black = out.Value(13505);
    // Black and white text get a fix but no check in this builder. Fill and stroke have a program
    // each, since the colour of one says nothing about the other.
    if (v1::StrictFixOn(black)) {
        GmV1TextColorProgram(out, true, kGmV1Fill);
        out.Fix(v1::FixLogs(black), new GOVChangeOverprint(2, kGmV1LeaveAlone, 2));
        GmV1TextColorProgram(out, true, kGmV1Stroke);
        out.Fix(v1::FixLogs(black), new GOVChangeOverprint(kGmV1LeaveAlone, 2, 2));
    }
    const int32_t white = out.Value(13506);
    if (v1::StrictFixOn(white)) {
        GmV1TextColorProgram(out, false, kGmV1Fill);
        out.Fix(v1::FixLogs(white), new GOVChangeOverprint(0, kGmV1LeaveAlone, 1));
        GmV1TextColorProgram(out, false, kGmV1Stroke);
        out.Fix(v1::FixLogs(white), new GOVChangeOverprint(kGmV1LeaveAlone, 0, 1));
    }
}

GString GmV1IntentName(int32_t value) {
    // A value outside 1 to 4 gives an empty name, which the callers pass on as it is.
    switch (value) {
        case 1: return GString("AbsoluteColorimetric");
        case 2: return GString("RelativeColorimetric");
        case 3: return GString("Perceptual");
        case 4: return GString("Saturation");
        default: return GString();
    }
}

void GmV1Colors(GmV1Appender& out) {
    // Even keys text and line art, odd keys images; by pairs the colour
    // types RGB, CMYK, indexed, device-specific, calibrated.
    const int32_t keys[] = {14004, 14006, 14008, 14010, 14012, 14005, 14007, 14009, 14011, 14013};
    // The arithmetic relies on the key layout: 14007 % 2 is 1 for images, and (14007 - 14004) / 2
    // rounds down to 1 for CMYK, the same type that 14006 gives. A new key must fit this pattern.
    for (int32_t key : keys)
        if (out.On(key)) out.Check(out.Level(key), new GOVCheckColorType(key % 2, (key - 14004) / 2, 1, 1));
    const int32_t intent = out.Value(14014);
    if (v1::IsCheckValue(intent)) {
        out.Check(intent, new GOVCheckRenderingIntent(kGmV1AllObjectsPurpose, GmV1IntentName(out.Value(14015)),
                                                      kGmV1IntentEquals));
    } else if (v1::IsFixValue(intent)) {
        // The one fix that reports at the error level when it is silent.
        out.Check(intent == 4 ? 2 : 3, new GOVChangeRenderingIntent(GmV1IntentName(out.Value(14015))));
    }
    // The conversion enters the table ahead of the count and ambiguity checks, and the table runs
    // in order, so those checks come after it.
    const int32_t spots = out.Value(14503);
    if (v1::FixOn(spots)) out.Fix(v1::FixLogs(spots), new GOVChangeSpotColor(0));
    const int32_t spotLimit = out.Value(14501);
    if (out.On(14500)) out.Check(out.Level(14500), new GOVCheckNumSpotColors(spotLimit, 0));
    if (out.On(14502)) out.Check(out.Level(14502), new GOVCheckSpotAmbiguity(0));
}

// The rendering-parameter check or removal of one key at one scope.
void GmV1RenderingParameter(GmV1Appender& out, int32_t row, int32_t value, int32_t scope) {
    // Off values stop here, because CheckOrFix would take them as fixes.
    if (!v1::IsCheckValue(value) && !v1::IsFixValue(value)) return;
    // A case creates a check and a fix for the same parameter and scope, and CheckOrFix keeps one
    // of them. Row 3 is the default.
    switch (row) {
        case 0: out.CheckOrFix(value, new GOVCheckTransfer(scope), new GOVChangeRemoveTR(scope)); break;
        case 1: out.CheckOrFix(value, new GOVCheckHalftone(scope), new GOVChangeRemoveHT(scope)); break;
        case 2: out.CheckOrFix(value, new GOVCheckBlackGeneration(scope), new GOVChangeRemoveBG(scope)); break;
        default: out.CheckOrFix(value, new GOVCheckUnderColorRemoval(scope), new GOVChangeRemoveUCR(scope)); break;
    }
}

void GmV1RenderingParameters(GmV1Appender& out) {
    const int32_t coverage = out.Level(17000);
    int32_t values[8];
    // 17004 to 17011 alternate between text with line art and images: row 2 finds its value for
    // the former in values[4], from 17008, and for images in values[5], from 17009.
    for (int32_t i = 0; i < 8; ++i) values[i] = out.Value(17004 + i);
    // Transfer, halftone, black generation, undercolour removal: text and
    // line art at the even indexes, images at the odd ones.
    if (coverage > 1 || values[0] > 1 || values[2] > 1 || values[4] > 1 || values[6] > 1) {
        // Selects text or paths once for the checks and fixes below; the test above skips the
        // group when nothing in it is over 1. Ink coverage belongs to this group and has no image
        // counterpart.
        out.Kind(GmV1TextKind());
        out.Kind(GmV1PathKind());
        out.Op(GmV1Op::kOr);
        if (coverage > 1) out.Check(coverage, new GOVCheckCMYKInkCoverage(out.Value(17001), 2, 0, 0.0));
        for (int32_t row = 0; row < 4; ++row) GmV1RenderingParameter(out, row, values[2 * row], 1);
    }
    if (values[1] > 1 || values[3] > 1 || values[5] > 1 || values[7] > 1) {
        // Scope 2 goes with the image selection, scope 1 with the text and path selection above.
        out.Kind(GmV1ImageKind());
        for (int32_t row = 0; row < 4; ++row) GmV1RenderingParameter(out, row, values[2 * row + 1], 2);
    }
}

void GmV1Images(GmV1Appender& out) {
    if (out.On(15000) || out.On(15002)) {
        // Images that are not 1-bit.
        out.Kind(GmV1ImageKind());
        // Postfix: image objects and not image type 1. The resolution checks pass 1 as their last
        // argument here and 2 in the 1-bit group below.
        out.Select(new GOVSelectImageType(1));
        out.Op(GmV1Op::kNot);
        out.Op(GmV1Op::kAnd);
        if (out.On(15000)) out.Check(out.Level(15000), new GOVCheckMinEffectiveRes(out.Value(15001), 1));
        if (out.On(15002)) out.Check(out.Level(15002), new GOVCheckMaxEffectiveRes(out.Value(15003), 1));
    }
    if (out.On(15004) || out.On(15006)) {
        out.Select(new GOVSelectImageType(1));
        if (out.On(15004)) out.Check(out.Level(15004), new GOVCheckMinEffectiveRes(out.Value(15005), 2));
        if (out.On(15006)) out.Check(out.Level(15006), new GOVCheckMaxEffectiveRes(out.Value(15007), 2));
    }
    if (out.On(15008) || out.On(15009) || out.On(15010)) {
        out.Kind(GmV1ImageKind());
        if (out.On(15008)) {
            // One switch adds two checks, both at the level of 15008.
            out.Check(out.Level(15008), new GOVCheckSkewed());
            out.Check(out.Level(15008), new GOVCheckRotated(0, 0));
        }
        if (out.On(15009)) out.Check(out.Level(15009), new GOVCheckFlipped());
        if (out.On(15010)) out.Check(out.Level(15010), new GOVCheckXYScalingDifference(out.Value(15011)));
    }
}

void GmV1Rest(GmV1Appender& out) {
    if (out.On(15012)) {
        // No OPI, OPI 1.3, OPI 1.3 or 2.0, OPI 2.0.
        const int32_t allowed = out.Value(15013);
        // Indexed by the stored value less one, so 3 gives code 3 and 4 gives code 2; a value
        // outside 1 to 4 adds no check.
        const int32_t codes[] = {0, 1, 3, 2};
        if (allowed >= 1 && allowed <= 4) out.Check(out.Level(15012), new GOVCheckOPIType(codes[allowed - 1]));
    }
    // The path length and OPI checks have no selection of their own and rely on the kSelectAll
    // that BuildVersion1 puts before this method.
    if (out.On(16000)) out.Check(out.Level(16000), new GOVCheckPathLength(out.Value(16001)));
    const int32_t annotations = out.Value(18000);
    if (v1::IsCheckValue(annotations)) {
        out.Select(new GOVSelectAnnotation(kGmV1AllAnnotations));
        out.Check(annotations, new GOVCheckAnnotationType(kGmV1AllAnnotations));
    } else if (v1::IsFixValue(annotations)) {
        out.Select(new GOVSelectAnnotation(kGmV1AllAnnotations));
        out.Fix(annotations == 4, new GOVDefaultRemove(false));
    }
}

}  // namespace

// Reads the settings section by section into one table through one appender. The order of the
// calls is the order in which the visitors run, so moving a call changes which fixes come before a
// check.
void GmProfileBuild::BuildVersion1(GOVTable& table, GmProfile& profile) {
    GmV1Appender out(table, profile);
    out.Op(GmV1Op::kSelectAll);
    GmV1Document(out);
    GmV1Pages(out);
    // GmV1Pages may end on the PostScript selection, and the check for 13100 has no selection of
    // its own, so the selection is widened again before the fonts.
    out.Op(GmV1Op::kSelectAll);
    GmV1FontSubstitution(out);
    GmV1FontEmbedding(out);
    GmV1FontChecks(out);
    GmV1Text(out);
    // GmV1Colors makes no selection and would otherwise run on what GmV1Text left, such as text
    // with a white stroke.
    out.Op(GmV1Op::kSelectAll);
    GmV1Colors(out);
    GmV1RenderingParameters(out);
    GmV1Images(out);
    out.Op(GmV1Op::kSelectAll);
    GmV1Rest(out);
}

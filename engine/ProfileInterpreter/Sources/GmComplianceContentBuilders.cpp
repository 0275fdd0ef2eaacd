// The compliance families of the content: fonts, image compression and
// stream filters, and external content.
#include <vector>

#include "GAFilter.h"
#include "GOTypeSet.h"
#include "GOVChangeEmbedFont.h"
#include "GOVChangeFontWidths.h"
#include "GOVChangeImageCompression.h"
#include "GOVChangeInvalidCharacters.h"
#include "GOVChangeRemoveExternalStreams.h"
#include "GOVChangeStripOpenType.h"
#include "GOVCheckExternalStreams.h"
#include "GOVCheckEmbeddedPDFA.h"
#include "GOVCheckFileSpecKeys.h"
#include "GOVCheckFileSpecs.h"
#include "GOVCheckFontEmbedded.h"
#include "GOVCheckFontEncoding.h"
#include "GOVCheckFontToUnicode.h"
#include "GOVCheckFontWidths.h"
#include "GOVCheckGlyphSet.h"
#include "GOVCheckImageFilters.h"
#include "GOVCheckInvalidCharacters.h"
#include "GOVCheckMissingCharacters.h"
#include "GOVCheckNameTree.h"
#include "GOVCheckOPIType.h"
#include "GOVCheckOpenTypeEmbedded.h"
#include "GOVCheckPDFX4TrueTypeFont.h"
#include "GOVCheckPDFXJPXImage.h"
#include "GOVCheckPDFXStreamFilters.h"
#include "GOVCheckReferenceXObjects.h"
#include "GOVCheckType0CMap.h"
#include "GOVCheckType2CIDToGIDMap.h"
#include "GOVCompressStreams.h"
#include "GOVOPIInformation.h"
#include "GOVSelectFontEmbedded.h"
#include "GOVSelectImageByFilterType.h"
#include "GOVSelectImageType.h"
#include "GOVSelectInvisible.h"
#include "GOVSelectOpenTypeEmbedded.h"
#include "GOVSelectOperator.h"
#include "GOVSelectParentContentObject.h"
#include "GOVSelectType.h"
#include "GString.h"
#include "GmComplianceBuilders.h"
#include "GmImageFilters.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;
using GmCompliance::Arguments;
using GmComplianceOp = GOVSelectOperator;

// Object kinds put into a GOTypeSet when the 1-bit compression fix selects text and line art
// beside images.
constexpr int32_t kGmComplianceTextKind = 25;
constexpr int32_t kGmCompliancePathKind = 21;
constexpr int32_t kGmComplianceSubPathKind = 17;
// Filter bits: LZW; LZW and JBIG2; LZW and JPEG2000; all three.
constexpr int32_t kGmComplianceLZW = 32;
// 160 is 32 + 128, so the JBIG2 bit is 128.
constexpr int32_t kGmComplianceLZWJBIG2 = 160;
// 288 is 32 + 256, so the JPEG2000 bit is 256.
constexpr int32_t kGmComplianceLZWJPX = 288;
// 416 is 32 + 128 + 256. These masks serve both the fixes' image selections and the filter check.
constexpr int32_t kGmComplianceLZWJBIG2JPX = 416;

// Drops invisible objects from the current selection.
void GmComplianceExcludeInvisible(GmVisitorList& list) {
    // Selections and operators are in postfix order: with S already on the list, S, invisible,
    // NOT, AND gives S without the invisible objects. The caller must therefore have appended a
    // selection first, or AND has no left operand.
    list.Append(new GOVSelectInvisible());
    GmCompliance::AddOperator(list, GmComplianceOp::kNot);
    GmCompliance::AddOperator(list, GmComplianceOp::kAnd);
}

// PDF/A's rules of embedding, glyphs and widths hold for the fonts used for
// rendering (ISO 19005-1 6.3.3.2, 6.3.4, 6.3.6; ISO 19005-2 6.2.11): text
// that paints nothing, as an OCR layer over a scan, is left out of them.
// PDF/X-4 leaves it out by its selections; the older PDF/X versions judge
// every text.
template <typename Check>
Check* GmComplianceRenderedOnly(Check* check, bool pdfx) {
    // The flag is inverted: PDF/A passes true and leaves such text out, PDF/X passes false.
    // Returning the same pointer in its own type lets callers wrap a new check inside the AddCheck
    // call.
    check->LeaveOutTextThatPaintsNothing(!pdfx);
    return check;
}

// Fills both lists for the font rules of PDF/X and PDF/A. Selections narrow what the following
// checks and fixes see, so the order of the appends is part of the rules. Older PDF/X versions
// leave after the missing-character check, PDF/X-4 after the TrueType check, and PDF/A runs to the
// end.
void GmComplianceFonts(const Arguments& arguments, bool pdfx) {
    GmVisitorList& checks = arguments.checks;
    GmVisitorList& fixes = arguments.fixes;
    const bool fixesAllowed = arguments.fixesAllowed;
    // The version field holds a PDF/X version or a PDF/A level depending on pdfx, so it is read as
    // a PDF/X version only when pdfx is set.
    const bool x4 = pdfx && GmCompliance::IsX4(arguments.version);
    // A level outside the table counts as PDF/A-1.
    const int32_t pdfaCode = pdfx ? 0 : GOPDFXSupport::PDFAKindOfLevel(arguments.version);
    // With pdfx set the code is 0, so both are false and the PDF/A branches below stay off.
    const bool a1 = pdfaCode == 6, a2 = pdfaCode == 7;
    auto exclude = [&](GmVisitorList& list) {
        if (x4) GmCompliance::AppendAnnotationExclusion(list, arguments.version);
    };
    exclude(checks);
    // PDF/X-4 and PDF/A-2 skip the OpenType check and its fix, because those standards accept
    // embedded OpenType fonts.
    const bool openType = (pdfx && !x4) || a1;
    if (fixesAllowed && openType) {
        fixes.Append(new GOVSelectOpenTypeEmbedded(1));
        GmCompliance::AddFix(fixes, arguments, new GOVChangeStripOpenType());
    }
    if (openType) GmCompliance::AddCheck(checks, arguments, new GOVCheckOpenTypeEmbedded(0));
    if (fixesAllowed) {
        // Builds (fonts not embedded, for PDF/X-4 without invisible objects) OR their parent
        // content objects. The annotation exclusion comes after the OR so that it narrows the
        // parents as well.
        fixes.Append(new GOVSelectFontEmbedded(0));
        if (x4) GmComplianceExcludeInvisible(fixes);
        // The fonts with their parent content objects.
        fixes.Append(new GOVSelectParentContentObject());
        GmCompliance::AddOperator(fixes, GmComplianceOp::kOr);
        exclude(fixes);
        GmCompliance::AddFix(fixes, arguments, new GOVChangeEmbedFont(0, 1, pdfx ? 0 : 1));
    }
    // The first pass selects fonts that are not embedded and adds the embedding check. The second
    // adds no check in the loop: it leaves the embedded fonts selected for the missing-character
    // check that follows. Swapping the two values would hand that check the wrong fonts.
    for (int32_t embedded : {0, 1}) {
        checks.Append(new GOVSelectFontEmbedded(embedded));
        if (x4) GmComplianceExcludeInvisible(checks);
        exclude(checks);
        if (embedded == 0) GmCompliance::AddCheck(checks, arguments, GmComplianceRenderedOnly(new GOVCheckFontEmbedded(1, 0), pdfx));
    }
    GmCompliance::AddCheck(checks, arguments, GmComplianceRenderedOnly(new GOVCheckMissingCharacters(), pdfx));
    // Ends the restriction to embedded fonts, so the checks below judge all fonts.
    GmCompliance::AddSelectAll(checks);
    // Before PDF/X-4 nothing more.
    if (pdfx && !x4) return;
    if (x4 || a2) {
        if (fixesAllowed) {
            GmCompliance::AddSelectAll(fixes);
            GmCompliance::AddFix(fixes, arguments, new GOVChangeInvalidCharacters());
        }
        GmCompliance::AddCheck(checks, arguments, new GOVCheckInvalidCharacters(1, 1, 1, 1));
    }
    if (fixesAllowed) {
        // Only PDF/X-4 still gets here with pdfx set, so the exclusion does append its selection.
        if (pdfx)
            exclude(fixes);
        else
            GmCompliance::AddSelectAll(fixes);
        GmCompliance::AddFix(fixes, arguments, new GOVChangeFontWidths());
    }
    GmCompliance::AddCheck(checks, arguments, GmComplianceRenderedOnly(new GOVCheckFontWidths(), pdfx));
    if (pdfx) {
        GmCompliance::AddCheck(checks, arguments, new GOVCheckPDFX4TrueTypeFont());
        return;
    }
    GmCompliance::AddCheck(checks, arguments, new GOVCheckFontEncoding(arguments.version));
    // The argument is 2 for PDF/A-1 and 1 for PDF/A-2.
    GmCompliance::AddCheck(checks, arguments, new GOVCheckType0CMap(a1 ? 2 : 1));
    GmCompliance::AddCheck(checks, arguments, GmComplianceRenderedOnly(new GOVCheckType2CIDToGIDMap(), pdfx));
    auto* glyphSets = new GOVCheckGlyphSet();
    // PDF/A-2 lets a font go without a glyph set, PDF/A-1 does not.
    glyphSets->AllowAbsentGlyphSets(a2);
    GmCompliance::AddCheck(checks, arguments, glyphSets);
    GmCompliance::AddCheck(checks, arguments, new GOVCheckFontToUnicode(arguments.version));
}

// The compression keys of a standard: 1-bit switch and filter, colour
// switch, filter and JPEG quality.
struct GmComplianceCompressionKeys {
    // These are profile keys, not the values stored under them. The builders at the end fill the
    // struct by position, so a change of the member order must be made there too.
    int32_t oneBit, oneBitFilter, color, colorFilter, quality;
};

// Adds the image recompression fixes the profile switches on, a general stream fix, and then the
// filter checks. The checks do not depend on the switches: a profile with both switches off still
// reports forbidden filters.
void GmComplianceCompression(const Arguments& arguments, bool pdfx, const GmComplianceCompressionKeys& keys) {
    GmVisitorList& checks = arguments.checks;
    GmVisitorList& fixes = arguments.fixes;
    const GmProfile& profile = arguments.profile;
    const bool x4 = pdfx && GmCompliance::IsX4(arguments.version);
    const int32_t pdfaCode = pdfx ? 0 : GOPDFXSupport::PDFAKindOfLevel(arguments.version);
    GmCompliance::AddSelectAll(checks);
    if (x4) GmCompliance::AppendAnnotationExclusion(checks, arguments.version);
    if (arguments.fixesAllowed) {
        if (build::ReadSwitch(profile, keys.oneBit)) {
            // PDF/X-4 permits JBIG2, so only LZW images are picked there.
            fixes.Append(new GOVSelectImageByFilterType(x4 ? kGmComplianceLZW : kGmComplianceLZWJBIG2));
            fixes.Append(new GOVSelectImageType(1));
            GmCompliance::AddOperator(fixes, GmComplianceOp::kAnd);
            // 1-bit images, text and line art.
            fixes.Append(new GOVSelectType(GOTypeSet(kGmComplianceTextKind)));
            // One set holding both path kinds needs a single selection instead of two joined by
            // OR.
            GOTypeSet paths(kGmCompliancePathKind);
            paths |= GOTypeSet(kGmComplianceSubPathKind);
            fixes.Append(new GOVSelectType(paths));
            GmCompliance::AddOperator(fixes, GmComplianceOp::kOr);
            // The first OR joins text with paths, this one joins that result with the images:
            // (filter AND 1-bit) OR (text OR paths). Text and paths are thus selected whatever
            // their filter.
            GmCompliance::AddOperator(fixes, GmComplianceOp::kOr);
            if (x4) GmCompliance::AppendAnnotationExclusion(fixes, arguments.version);
            // 0 means ZIP and 1 means CCITT. Another value, say 5, marks the profile as not fully
            // recognised and still ends up as CCITT.
            const int32_t stored = build::ReadInt(profile, keys.oneBitFilter);
            if (stored != 0 && stored != 1) build::ClearFullyRecognised();
            const GAFilter target = stored == 0 ? GmImageFilters::ZIP() : GmImageFilters::CCITT();
            // Only the third target is set, with the last flag on. The colour fix below fills the
            // first two targets and turns on the other two flags, so neither fix sets a target for
            // the other's images.
            auto* fix = new GOVChangeImageCompression(GAFilter(), GAFilter(), target, GAFilter(), 0, 0, 1);
            GmCompliance::AddFix(fixes, arguments, fix);
            // The fix is already on the list here, so the pointer kept above is what its source
            // filters are set through.
            fix->SetSourceFilters({GmImageFilters::JBIG2(), GmImageFilters::LZW()});
        }
        if (build::ReadSwitch(profile, keys.color)) {
            fixes.Append(new GOVSelectImageByFilterType(x4 ? kGmComplianceLZW : kGmComplianceLZWJBIG2JPX));
            fixes.Append(new GOVSelectImageType(2));
            fixes.Append(new GOVSelectImageType(3));
            GmCompliance::AddOperator(fixes, GmComplianceOp::kOr);
            // Here OR comes before AND: filter AND (type 2 OR type 3). The other order would take
            // type 3 images whatever their filter.
            GmCompliance::AddOperator(fixes, GmComplianceOp::kAnd);
            if (x4) GmCompliance::AppendAnnotationExclusion(fixes, arguments.version);
            GAFilter target;
            switch (build::ReadInt(profile, keys.colorFilter)) {
                case 0: {
                    // A negative result means the stored quality has no known counterpart. The
                    // profile is then marked as not fully recognised and quality 100 is used.
                    int32_t quality = GmImageFilters::JPEGQuality(build::ReadInt(profile, keys.quality));
                    if (quality < 0) {
                        build::ClearFullyRecognised();
                        quality = 100;
                    }
                    target = GmImageFilters::JPEG(quality);
                    break;
                }
                case 1: target = GmImageFilters::ZIP(); break;
                // Empty targets: the fix leaves such images as they are.
                default: build::ClearFullyRecognised(); break;
            }
            auto* fix = new GOVChangeImageCompression(target, target, GAFilter(), GAFilter(), 1, 1, 0);
            GmCompliance::AddFix(fixes, arguments, fix);
            fix->SetSourceFilters({GmImageFilters::LZW(), GmImageFilters::JPEG2000(), GmImageFilters::JBIG2()});
        }
        // Existing ASCII filters kept (ASCIIHex as ASCII85), none added,
        // unfiltered streams left alone.
        GmCompliance::AddSelectAll(fixes);
        // Depends on neither switch: it is added whenever fixes are allowed, after the image
        // fixes.
        GmCompliance::AddFix(fixes, arguments, new GOVCompressStreams(true, false, true, true));
    }
    // One parameter takes either the PDF/X version or the PDF/A code, 6 or 7.
    GmCompliance::AddCheck(checks, arguments, new GOVCheckPDFXStreamFilters(pdfx ? arguments.version : pdfaCode));
    int32_t mask = x4 ? kGmComplianceLZW : kGmComplianceLZWJBIG2JPX;
    // The resulting masks are 32 for PDF/X-4 and PDF/A-2, 416 for older PDF/X and 288 for PDF/A-1,
    // which permits JBIG2 but not JPEG2000. For PDF/A the fixes above select more filters than
    // this check reports.
    if (!pdfx) mask = pdfaCode == 6 ? kGmComplianceLZWJPX : kGmComplianceLZW;
    GmCompliance::AddCheck(checks, arguments, new GOVCheckImageFilters(mask));
    if (x4) GmCompliance::AddCheck(checks, arguments, new GOVCheckPDFXJPXImage());
}

// Covers OPI, external streams, reference XObjects and file specifications. The first steps are
// shared; the file-specification rules then split three ways, into PDF/X, PDF/A-1 and PDF/A-2.
void GmComplianceExternalContent(const Arguments& arguments, bool pdfx) {
    GmVisitorList& checks = arguments.checks;
    GmVisitorList& fixes = arguments.fixes;
    const bool fixesAllowed = arguments.fixesAllowed;
    const int32_t version = arguments.version;
    const bool x4 = pdfx && GmCompliance::IsX4(version);
    const int32_t pdfaCode = pdfx ? 0 : GOPDFXSupport::PDFAKindOfLevel(version);
    auto exclude = [&](GmVisitorList& list) {
        if (x4) GmCompliance::AppendAnnotationExclusion(list, version);
    };
    GmCompliance::AddSelectAll(checks);
    exclude(checks);
    if (!pdfx) GmCompliance::AddSelectAll(fixes);
    if (fixesAllowed) {
        fixes.Append(new GOVSelectObjectsWithOPI());
        exclude(fixes);
        GmCompliance::AddFix(fixes, arguments, new GOVChangeRemoveOPI());
        if (pdfx) GmCompliance::AddSelectAll(fixes);
        exclude(fixes);
        GmCompliance::AddFix(fixes, arguments, new GOVChangeRemoveExternalStreams());
    } else {
        // With fixes the OPI comments are gone before the checks run.
        GmCompliance::AddCheck(checks, arguments, new GOVCheckOPIType(0));
    }
    GmCompliance::AddCheck(checks, arguments, new GOVCheckExternalStreams());
    // Older PDF/X versions get no reference XObject check.
    if (x4 || !pdfx) GmCompliance::AddCheck(checks, arguments, new GOVCheckReferenceXObjects());
    if (pdfx) {
        // PDF/X-1a:2001 and codes outside the table: no file-specification
        // check.
        const int32_t variant = version >= 1 && version <= 3 ? 2 : x4 ? 1 : 0;
        if (variant == 0) return;
        // The two checks share the variant and differ in the first argument: version 2 gives (0,
        // 2) and (1, 2), PDF/X-4 gives (0, 1) and (1, 1).
        GmCompliance::AddCheck(checks, arguments, new GOVCheckFileSpecs(0, variant));
        GmCompliance::AddCheck(checks, arguments, new GOVCheckFileSpecs(1, variant));
    } else if (pdfaCode == 6) {
        GmCompliance::AddCheck(checks, arguments, new GOVCheckFileSpecs(0, 0));
        // PDF/A-1 forbids embedded files, so the document's name tree for them is checked as well
        // as the file specifications.
        GmCompliance::AddCheck(checks, arguments, new GOVCheckNameTree(GString("EmbeddedFiles")));
    } else {
        // PDF/A-2 permits embedded files if they are PDF/A themselves, hence checks of the keys
        // and of the embedded documents instead of a ban.
        GmCompliance::AddCheck(checks, arguments, new GOVCheckFileSpecKeys());
        GmCompliance::AddCheck(checks, arguments, new GOVCheckEmbeddedPDFA());
    }
}

}  // namespace

void GmCompliance::BuildPDFXFonts(const Arguments& arguments) { GmComplianceFonts(arguments, true); }
void GmCompliance::BuildPDFAFonts(const Arguments& arguments) { GmComplianceFonts(arguments, false); }

void GmCompliance::BuildPDFXCompression(const Arguments& arguments) {
    // The order is that of the struct, not numeric: the 1-bit switch and filter come first
    // although the colour keys have lower numbers.
    GmComplianceCompression(arguments, true, {37216, 37217, 37213, 37214, 37215});
}
void GmCompliance::BuildPDFACompression(const Arguments& arguments) {
    GmComplianceCompression(arguments, false, {40216, 40217, 40213, 40214, 40215});
}

void GmCompliance::BuildPDFXExternalContent(const Arguments& arguments) { GmComplianceExternalContent(arguments, true); }
void GmCompliance::BuildPDFAExternalContent(const Arguments& arguments) {
    GmComplianceExternalContent(arguments, false);
}

/*
 * Turns the image settings of a profile, read by numeric key, into selectors, checks and fixes
 * appended to the caller's visitor lists. Selections are written in postfix order: the operands
 * first, then the operator that joins them, then the checks or fixes that apply to the result, so
 * the order of the appends is the logic. Several builders gather their checks in a local list
 * first and write the selector only when that list is not empty. Some stored choices that are not
 * known clear the shared fully recognised flag and the build goes on with a fallback.
 */
#include <vector>

#include "GAASCII85FilterImp.h"
#include "GACCITTFilterImp.h"
#include "GADCTFilterImp.h"
#include "GAFilter.h"
#include "GAFlateFilterImp.h"
#include "GAJBIG2FilterImp.h"
#include "GAJPXFilterImp.h"
#include "GALZWFilterImp.h"
#include "GARunLengthFilterImp.h"
#include "GOTypeSet.h"
#include "GOVChangeImageCompression.h"
#include "GOVChangeImageResolution.h"
#include "GOVChangeRemoveAlternates.h"
#include "GOVCheckBitsPerChannel.h"
#include "GOVCheckFlipped.h"
#include "GOVCheckImageAlternates.h"
#include "GOVCheckImageCompression.h"
#include "GOVCheckImageFilters.h"
#include "GOVCheckMaxEffectiveRes.h"
#include "GOVCheckMinEffectiveRes.h"
#include "GOVCheckRotated.h"
#include "GOVCheckSkewed.h"
#include "GOVCheckXYScalingDifference.h"
#include "GOVSelectByImageResolution.h"
#include "GOVSelectImageAlternates.h"
#include "GOVSelectImageByFilterType.h"
#include "GOVSelectImageType.h"
#include "GOVSelectOperator.h"
#include "GOVSelectType.h"
#include "GOVSetReportContext.h"
#include "GmCategoryBuilders.h"
#include "GmImageFilters.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;
using GmImageOp = GOVSelectOperator;

constexpr int32_t kGmImageKind = 53;
constexpr int32_t kGmImageTextKind = 25;
constexpr int32_t kGmImagePathKind = 21;
constexpr int32_t kGmImageSubPathKind = 17;
// Filters that count as "not compressed" for colour images: ASCIIHex,
// ASCII85, CCITT fax, JBIG2 and unknown filters, every filter of the image
// (the strict bit).
constexpr int32_t kGmImageNotCompressedMask = static_cast<int32_t>(0x80000287u);

bool GmImageOn(const GmProfile& profile, int32_t key) { return build::ReadSwitch(profile, key); }

void GmImageOperator(GmVisitorList& list, int32_t code) { list.Append(build::NewSelectOperator(code)); }

// Filters the image fixes make, as the profile's image settings name them.
GAFilter GmImageJPEG(int32_t quality) { return GmImageFilters::JPEG(quality); }
GAFilter GmImageZIP() { return GmImageFilters::ZIP(); }
GAFilter GmImageLZW() { return GmImageFilters::LZW(); }
GAFilter GmImageRunLength() { return GmImageFilters::RunLength(); }
GAFilter GmImageJPEG2000() { return GmImageFilters::JPEG2000(); }
GAFilter GmImageJBIG2() { return GmImageFilters::JBIG2(); }
GAFilter GmImageCCITT() { return GmImageFilters::CCITT(); }

// ASCII85 when the document is to be made ASCII, else none.
GAFilter GmImageExtraFilter(const GmProfile& profile) {
    // Both settings are needed: the switch 3201 and the value 1 under 3009. With the switch on and
    // another value, the result is the same empty filter as with the switch off.
    if (GmImageOn(profile, 3201) && build::ReadInt(profile, 3009) == 1) return GAFilter(new GAASCII85FilterImp());
    return GAFilter();
}

int32_t GmImageJPEGQuality(const GmProfile& profile) {
    // A stored choice of 1 gives 75. A choice of 7 gives -1 from the table lookup, which ends as
    // quality 100 with the profile marked as not fully recognised.
    const int32_t quality = GmImageFilters::JPEGQuality(build::ReadInt(profile, 26202));
    if (quality > 0) return quality;
    build::ClearFullyRecognised();
    return 100;
}

// Grayscale or colour images.
void GmImageSelectGrayOrColor(GmVisitorList& list) {
    list.Append(new GOVSelectImageType(2));
    list.Append(new GOVSelectImageType(3));
    // The operator comes after its two operands and leaves one combined selection, so a caller can
    // treat this helper as a single operand and join it with a further selector.
    GmImageOperator(list, GmImageOp::kOr);
}

// A source filter of a compression fix: its key, its mask bit, its filter.
struct GmImageSourceKey {
    int32_t key;
    int32_t mask;
    // A plain function pointer, so a table row can name a maker directly or hold a lambda without
    // captures. The JPEG row needs the lambda because its maker takes a quality.
    GAFilter (*make)();
};

// The source filters switched on, in the order of the table, and their mask.
template <size_t N>
int32_t GmImageCollectSources(const GmProfile& profile, const GmImageSourceKey (&keys)[N],
                              std::vector<GAFilter>& sources) {
    // Filters are appended to what the vector already holds, so callers pass an empty one. With
    // 26001 and 26004 on, the colour table gives the mask 8 | 64 = 72 and the filters JPEG and run
    // length, in that order. A result of 0 means that no row was switched on.
    int32_t mask = 0;
    for (const GmImageSourceKey& source : keys) {
        if (!GmImageOn(profile, source.key)) continue;
        mask |= source.mask;
        sources.push_back(source.make());
    }
    return mask;
}

// The check of every filter switched on, in the order of the keys.
struct GmImageFilterKey {
    int32_t key;
    int32_t mask;
};

// The switch 26000 gates the whole group and is also the key that the checks are added under; the
// keys in the table only decide which checks exist. With 26000 on but none of the others, nothing
// is appended, not even the selector.
void GmImageColorCheck(const GmProfile& profile, GmVisitorList& checks) {
    if (!GmImageOn(profile, 26000)) return;
    static const GmImageFilterKey kKeys[] = {{26001, 8}, {26002, 32}, {26003, 16}, {26004, 64}, {33001, 256}};
    GmVisitorList collected;
    for (const GmImageFilterKey& filter : kKeys)
        if (GmImageOn(profile, filter.key))
            build::AddCheck(collected, profile, 26000, new GOVCheckImageFilters(filter.mask));
    // Being not compressed takes two checks. The mask 0 needs one of its own, since or-ing 0 into
    // the other mask would change no bit and the case would be lost.
    if (GmImageOn(profile, 26005)) {
        build::AddCheck(collected, profile, 26000, new GOVCheckImageFilters(kGmImageNotCompressedMask));
        build::AddCheck(collected, profile, 26000, new GOVCheckImageFilters(0));
    }
    if (collected.IsEmpty()) return;
    GmImageSelectGrayOrColor(checks);
    checks.AppendCopies(collected);
}

// Works like the colour check, but under the key 26006 and for image type 1. The not compressed
// case is an ordinary row here, with the mask 0, so the loop handles it without a special branch.
void GmImageOneBitCheck(const GmProfile& profile, GmVisitorList& checks) {
    if (!GmImageOn(profile, 26006)) return;
    static const GmImageFilterKey kKeys[] = {{26007, 128}, {26010, 32}, {26008, 4}, {26009, 16}, {26011, 64}, {26012, 0}};
    GmVisitorList collected;
    for (const GmImageFilterKey& filter : kKeys)
        if (GmImageOn(profile, filter.key))
            build::AddCheck(collected, profile, 26006, new GOVCheckImageFilters(filter.mask));
    if (collected.IsEmpty()) return;
    checks.Append(new GOVSelectImageType(1));
    checks.AppendCopies(collected);
}

void GmImageColorFix(const GmProfile& profile, GmVisitorList& fixes) {
    // The fix depends on the check switch 26000 as well as on its own switch 26200: turning the
    // check off also turns the fix off.
    if (!GmImageOn(profile, 26000) || !build::FixesAllowed(profile) || !GmImageOn(profile, 26200)) return;
    // Source filters and selection mask, in the order the fix tries them.
    static const GmImageSourceKey kSources[] = {{26001, 8, [] { return GmImageJPEG(50); }},
                                         {26003, 16, GmImageZIP},
                                         {26002, 32, GmImageLZW},
                                         {26004, 64, GmImageRunLength},
                                         {33001, 256, GmImageJPEG2000}};
    const bool notCompressed = GmImageOn(profile, 26005);
    std::vector<GAFilter> sources;
    int32_t mask = GmImageCollectSources(profile, kSources, sources);
    // The mask alone cannot decide this: with only 26005 on it is 0, yet there is work to do for
    // images that are not compressed.
    if (sources.empty() && !notCompressed) return;
    GAFilter target;
    switch (build::ReadInt(profile, 26201)) {
        // The quality is read only when JPEG is the target, so an odd quality value under a ZIP
        // target does not mark the profile as unrecognised.
        case 0: target = GmImageJPEG(GmImageJPEGQuality(profile)); break;
        case 1: target = GmImageZIP(); break;
        // An empty target: the fix is to leave such images as they are.
        default: build::ClearFullyRecognised(); break;
    }
    GmImageSelectGrayOrColor(fixes);
    // With 26005 on, the appends read as (gray or colour) and (mask or 0 or not compressed). Each
    // further filter selector is followed at once by its own Or, so one operand is left for the
    // closing And. Adding a selector without its operator would shift what the And joins.
    fixes.Append(new GOVSelectImageByFilterType(mask));
    if (notCompressed) {
        fixes.Append(new GOVSelectImageByFilterType(0));
        GmImageOperator(fixes, GmImageOp::kOr);
        fixes.Append(new GOVSelectImageByFilterType(kGmImageNotCompressedMask));
        GmImageOperator(fixes, GmImageOp::kOr);
    }
    GmImageOperator(fixes, GmImageOp::kAnd);
    // The first three filters run parallel to the three flags at the end: this fix fills the first
    // two slots and passes 1, 1, 0, while the 1-bit fix fills the third and passes 0, 0, 1. Keep
    // filters and flags in step.
    auto* fix = new GOVChangeImageCompression(target, target, GAFilter(), GmImageExtraFilter(profile), 1, 1, 0);
    build::AddFix(fixes, profile, fix);
    // The pointer is used after the fix was handed to the list, so this relies on AddFix keeping
    // that very object alive.
    fix->SetSourceFilters(sources);
}

void GmImageOneBitFix(const GmProfile& profile, GmVisitorList& fixes) {
    if (!GmImageOn(profile, 26006) || !build::FixesAllowed(profile) || !GmImageOn(profile, 26203)) return;
    static const GmImageSourceKey kSources[] = {{26007, 128, GmImageJBIG2},
                                         {26009, 16, GmImageZIP},
                                         {26010, 32, GmImageLZW},
                                         {26008, 4, GmImageCCITT},
                                         {26011, 64, GmImageRunLength}};
    const GAFilter extra = GmImageExtraFilter(profile);
    const bool notCompressed = GmImageOn(profile, 26012);
    std::vector<GAFilter> sources;
    int32_t mask = GmImageCollectSources(profile, kSources, sources);
    // Not compressed: no filter, ASCII filters or an unknown one.
    if (notCompressed) mask |= 0x203;
    // Testing the mask is enough here, unlike in the colour fix, because the not compressed case
    // has already put bits into it.
    if (mask == 0) return;
    fixes.Append(new GOVSelectImageType(1));
    fixes.Append(new GOVSelectImageByFilterType(mask));
    if (notCompressed) {
        fixes.Append(new GOVSelectImageByFilterType(0));
        GmImageOperator(fixes, GmImageOp::kOr);
    }
    // This And closes the image part: type 1 and a matching filter. The text and path selectors
    // that follow are joined with Or, first with each other and then with the image part, so the
    // filter mask does not narrow them.
    GmImageOperator(fixes, GmImageOp::kAnd);
    fixes.Append(new GOVSelectType(GOTypeSet(kGmImageTextKind)));
    GOTypeSet paths(kGmImagePathKind);
    paths |= GOTypeSet(kGmImageSubPathKind);
    fixes.Append(new GOVSelectType(paths));
    GmImageOperator(fixes, GmImageOp::kOr);
    GmImageOperator(fixes, GmImageOp::kOr);
    // 0 picks ZIP and 1 picks CCITT. Another value also ends as CCITT but clears the recognised
    // flag, whereas the colour fix leaves its target empty in that case.
    const int32_t stored = build::ReadInt(profile, 26204);
    if (stored != 0 && stored != 1) build::ClearFullyRecognised();
    const GAFilter target = stored == 0 ? GmImageZIP() : GmImageCCITT();
    auto* fix = new GOVChangeImageCompression(GAFilter(), GAFilter(), target, extra, 0, 0, 1);
    build::AddFix(fixes, profile, fix);
    fix->SetSourceFilters(sources);
}

// Text and line art: paths, sub-paths and text.
void GmImageSelectTextAndLineArt(GmVisitorList& list) {
    // The kinds are united in one set and so make one selector. Callers rely on this being a
    // single operand: they append just one operator after it.
    GOTypeSet kinds(kGmImagePathKind);
    kinds |= GOTypeSet(kGmImageSubPathKind);
    kinds |= GOTypeSet(kGmImageTextKind);
    list.Append(new GOVSelectType(kinds));
}

// Selects 1-bit images together with text and line art, so the 1-bit resolution class covers both.
void GmImageSelectOneBit(GmVisitorList& list) {
    list.Append(new GOVSelectImageType(1));
    GmImageSelectTextAndLineArt(list);
    GmImageOperator(list, GmImageOp::kOr);
}

// Images that are not 1-bit images.
void GmImageSelectColorOnly(GmVisitorList& list) {
    list.Append(new GOVSelectType(GOTypeSet(kGmImageKind)));
    GmImageSelectOneBit(list);
    // Not applies to the operand just before it, here the whole group of 1-bit images, text and
    // line art. The And then joins that with the image kind: image and not (1-bit or text or line
    // art).
    GmImageOperator(list, GmImageOp::kNot);
    GmImageOperator(list, GmImageOp::kAnd);
}

// Selects (image and not 1-bit) or text and line art. Not comes directly after the image type,
// before the line art is added, so text and paths stay selected here, unlike in
// GmImageSelectColorOnly.
void GmImageSelectColor(GmVisitorList& list) {
    list.Append(new GOVSelectType(GOTypeSet(kGmImageKind)));
    list.Append(new GOVSelectImageType(1));
    GmImageOperator(list, GmImageOp::kNot);
    GmImageOperator(list, GmImageOp::kAnd);
    GmImageSelectTextAndLineArt(list);
    GmImageOperator(list, GmImageOp::kOr);
}

// The keys of one image class of the resolution builder.
struct GmImageResolutionClass {
    // The rows in BuildImageResolution fill these fields by position, so a field moved here
    // silently changes which key is read. The first two lines mirror each other: a switch, its
    // limit, the switch of a band and the bound of that band.
    int32_t above, maximum, aboveBand, aboveBound;
    int32_t below, minimum, belowBand, belowBound;
    // When onlyAbove is on, the fix ignores the band and keeps the maximum as its threshold; the
    // checks do not look at it.
    int32_t fix, target, method, onlyAbove;
    int32_t kind;
    void (*select)(GmVisitorList&);
};

// The profile numbers the methods as the resampler does; another value
// subsamples and is not taken as unknown.
int32_t GmImageDownsamplingMethod(int32_t stored) { return stored >= 0 && stored <= 4 ? stored : 1; }

void GmImageBandCheck(GOVisitorBase* check, GmVisitorList& list) {
    // Appended directly and not through AddCheck, so the level is the fixed 2 and not one read
    // from the profile. The setters run after the append and need the list to hold this same
    // object.
    list.Append(check);
    check->SetLevel(2);
    check->SetAllowSignOff(false);
}

// Builds the fix and the checks of one image class into local lists, then copies them behind the
// selector of the class. The band warnings go to a list of their own because they carry narrower
// selectors.
void GmImageResolutionOfClass(const GmProfile& profile, const GmImageResolutionClass& c, GmVisitorList& checks,
                              GmVisitorList& fixes) {
    const bool aboveOn = GmImageOn(profile, c.above), belowOn = GmImageOn(profile, c.below);
    if (!aboveOn && !belowOn) return;
    GmVisitorList localFixes, localChecks, warnings;
    const auto read = [&](int32_t key) { return build::ReadInt(profile, key); };
    if (build::FixesAllowed(profile) && aboveOn && GmImageOn(profile, c.fix)) {
        // With a maximum of 450 and a band bound of 350, the fix gets 350 as its threshold when
        // the band is on, but 450 when the band is off or onlyAbove is on.
        const bool band = GmImageOn(profile, c.aboveBand) && !GmImageOn(profile, c.onlyAbove);
        const int32_t threshold = band ? read(c.aboveBound) : read(c.maximum);
        build::AddFix(localFixes, profile,
                      new GOVChangeImageResolution(GmImageDownsamplingMethod(read(c.method)), read(c.target), 1,
                                                   threshold));
    }
    if (aboveOn) {
        const bool band = GmImageOn(profile, c.aboveBand);
        // At report level 3 the limit and the band become two checks: with a maximum of 450 and a
        // bound of 350, one check at 450 under the profile's level and a band check at 350 at
        // level 2. At another level there is a single check, at 350 with the band on and at 450
        // without it.
        if (build::ReadReportLevel(profile, c.above) == 3) {
            build::AddCheck(localChecks, profile, c.above, new GOVCheckMaxEffectiveRes(read(c.maximum), c.kind));
            if (band) {
                c.select(warnings);
                // Joined with the class selection by the And below, so the band check sees only
                // images that also pass this test against the maximum.
                warnings.Append(new GOVSelectByImageResolution(read(c.maximum), 1));
                GmImageOperator(warnings, GmImageOp::kAnd);
                GmImageBandCheck(new GOVCheckMaxEffectiveRes(read(c.aboveBound), c.kind), warnings);
            }
        } else {
            build::AddCheck(localChecks, profile, c.above,
                            new GOVCheckMaxEffectiveRes(band ? read(c.aboveBound) : read(c.maximum), c.kind));
        }
    }
    if (belowOn) {
        const bool band = GmImageOn(profile, c.belowBand);
        if (build::ReadReportLevel(profile, c.below) == 3) {
            build::AddCheck(localChecks, profile, c.below, new GOVCheckMinEffectiveRes(read(c.minimum), c.kind));
            if (band) {
                // The class selector is not used here: for colour images it would bring in text
                // and line art, which GmImageSelectColorOnly leaves out. For kind 2 the selection
                // is the same as that of the class.
                if (c.kind == 2)
                    GmImageSelectOneBit(warnings);
                else
                    GmImageSelectColorOnly(warnings);
                warnings.Append(new GOVSelectByImageResolution(read(c.minimum), 6));
                GmImageOperator(warnings, GmImageOp::kAnd);
                GmImageBandCheck(new GOVCheckMinEffectiveRes(read(c.belowBound), c.kind), warnings);
            }
        } else {
            build::AddCheck(localChecks, profile, c.below,
                            new GOVCheckMinEffectiveRes(band ? read(c.belowBound) : read(c.minimum), c.kind));
        }
    }
    if (!localChecks.IsEmpty()) {
        c.select(checks);
        checks.AppendCopies(localChecks);
    }
    // No selector is put in front, since each band check in this list already follows its own.
    checks.AppendCopies(warnings);
    if (!localFixes.IsEmpty()) {
        c.select(fixes);
        fixes.AppendCopies(localFixes);
    }
}

}  // namespace

void GmCategoryBuilders::BuildImageCompressionFixes(GmProfile& profile, GmVisitorList& fixes) {
    GmImageColorFix(profile, fixes);
    GmImageOneBitFix(profile, fixes);
}

void GmCategoryBuilders::BuildImageCompressionChecks(GmProfile& profile, GmVisitorList& checks) {
    GmImageColorCheck(profile, checks);
    GmImageOneBitCheck(profile, checks);
    if (GmImageOn(profile, 26013)) {
        // Starts from its own selection of everything, because the two calls above may or may not
        // have appended selectors for a narrower one.
        checks.Append(build::NewSelectAll());
        build::AddCheck(checks, profile, 26013, new GOVCheckImageCompression(3, 2, build::ReadNumber(profile, 26014)));
    }
}

void GmCategoryBuilders::BuildImageAlternatesFix(GmProfile& profile, GmVisitorList& fixes) {
    if (!build::FixesAllowed(profile) || !GmImageOn(profile, 25008) || !GmImageOn(profile, 25206)) return;
    // The keep codes count the resolutions the other way round.
    const int32_t stored = build::ReadInt(profile, 25207);
    // A stored 0 stays 0, 2 becomes 1, and 1 becomes 2. Other values also become 2, and the
    // recognised flag is left alone.
    const int32_t keep = stored == 0 ? 0 : stored == 2 ? 1 : 2;
    fixes.Append(new GOVSelectImageAlternates(GmImageOn(profile, 31016) ? 1 : 0));
    build::AddFix(fixes, profile, new GOVChangeRemoveAlternates(keep));
}

void GmCategoryBuilders::BuildImageResolution(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    // The row with kind 2 is the 1-bit class, the one with kind 1 the colour class. They are
    // independent: each returns early when both its above and below switches are off.
    static const GmImageResolutionClass kClasses[] = {
        {25006, 25007, 38077, 38078, 25004, 25005, 38075, 38076, 25203, 25204, 40000, 38079, 2, GmImageSelectOneBit},
        {25002, 25003, 38072, 38073, 25000, 25001, 38070, 38071, 25200, 25201, 40001, 38074, 1, GmImageSelectColor},
    };
    for (const GmImageResolutionClass& c : kClasses) GmImageResolutionOfClass(profile, c, checks, fixes);
    if (GmImageOn(profile, 25008))
        build::AddCheck(checks, profile, 25008, new GOVCheckImageAlternates(GmImageOn(profile, 31016) ? 1 : 0));
    if (GmImageOn(profile, 33000)) {
        checks.Append(build::NewSelectAll());
        build::AddCheck(checks, profile, 33000, new GOVCheckBitsPerChannel(16));
    }
}

void GmCategoryBuilders::BuildImagePosition(GmProfile& profile, GmVisitorList& checks) {
    GmVisitorList collected;
    // Puts the check between a visitor that sets the report context and one that resets it, so
    // that the context does not carry over to the checks added next.
    const auto inContext = [&](int32_t key, int32_t context, GOVisitorBase* check) {
        collected.Append(new GOVSetReportContext(context));
        build::AddCheck(collected, profile, key, check);
        collected.Append(new GOVResetReportContext());
    };
    if (GmImageOn(profile, 24000)) {
        const bool limited = GmImageOn(profile, 24001);
        // Without 24001 the value under 24002 is not read and the check gets 0, 0; with it, the
        // check gets the stored value and 1.
        inContext(24000, 4301118, new GOVCheckRotated(limited ? build::ReadInt(profile, 24002) : 0, limited ? 1 : 0));
    }
    if (GmImageOn(profile, 24003)) inContext(24003, 4301119, new GOVCheckSkewed());
    if (GmImageOn(profile, 24004)) inContext(24004, 4301120, new GOVCheckFlipped());
    if (GmImageOn(profile, 24005))
        build::AddCheck(collected, profile, 24005,
                        new GOVCheckXYScalingDifference(GmImageOn(profile, 24006) ? build::ReadInt(profile, 24007) : 0));
    // The image selector is written once for the whole group, and only if at least one position
    // check was made.
    if (collected.IsEmpty()) return;
    checks.Append(new GOVSelectType(GOTypeSet(kGmImageKind)));
    checks.AppendCopies(collected);
}

#include "GmCategoryBuilders.h"

#include "GOVChangeBinding.h"
#include "GOVChangePDFVersion.h"
#include "GOVCheckBinding.h"
#include "GOVCheckDocDataFormat.h"
#include "GOVCheckDocumentFlags.h"
#include "GOVCheckModernCompression.h"
#include "GOVCheckPDFVersion.h"
#include "GOVCheckTrappedFlag.h"
#include "GOVDocumentIdentity.h"
#include "GOVDocumentSelections.h"
#include "GOVSelectByPDFVersion.h"
#include "GOVSelectByTrappedFlag.h"
#include "GOVSelectOperator.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

// The PDF version code of a stored version index (3003, 3006) of the
// version kind (3001: 1 PDF version, else Acrobat version); an index out of
// range counts as the last one.
int32_t GmFormatVersionCode(int32_t kind, int32_t index) {
    static const int32_t kAcrobat[] = {2, 3, 4, 10, 12, 14};
    static const int32_t kPDF[] = {6, 7, 8, 9, 11, 13};
    if (index < 0 || index > 5) index = 5;
    return kind == 1 ? kPDF[index] : kAcrobat[index];
}

// The comparison a passing document meets, from the stored comparison that
// is a problem (3002, 3005); out of range counts as "more than or equal to".
int32_t GmFormatCheckComparison(int32_t stored) {
    static const int32_t kCodes[] = {5, 6, 4, 3, 2, 1};
    return stored >= 0 && stored <= 5 ? kCodes[stored] : 1;
}

// 1 <-> 5, 2 <-> 6, 3 <-> 4.
int32_t GmFormatComplement(int32_t code) {
    switch (code) {
        case 1: return 5;
        case 5: return 1;
        case 2: return 6;
        case 6: return 2;
        case 3: return 4;
        case 4: return 3;
        default: return code;
    }
}

}  // namespace

void GmCategoryBuilders::BuildDocumentFormat(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    BuildPDFVersion(profile, checks, fixes);
    BuildCompression(profile, checks, fixes);
    BuildDataFormat(profile, checks, fixes);
    BuildFastWebView(profile, checks);
    BuildDamagedFile(profile, checks);
    BuildBinding(profile, checks, fixes);
    BuildTrappedKey(profile, checks, fixes);
    BuildPostScript3(profile, checks);
}

void GmCategoryBuilders::BuildPDFVersion(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    if (!build::ReadSwitch(profile, 3000)) return;
    const int32_t kind = build::ReadInt(profile, 3001);
    const int32_t version1 = GmFormatVersionCode(kind, build::ReadInt(profile, 3003));
    const int32_t comparison1 = GmFormatCheckComparison(build::ReadInt(profile, 3002));
    const bool second = build::ReadSwitch(profile, 3004);
    const int32_t version2 = GmFormatVersionCode(kind, build::ReadInt(profile, 3006));
    const int32_t comparison2 = GmFormatCheckComparison(build::ReadInt(profile, 3005));

    if (build::FixesAllowed(profile) && build::ReadSwitch(profile, 31208)) {
        // The version written is PDF 1.2 to 1.7; a stored index outside the
        // six the profile editor offers would write a version no PDF has
        // (1.1 or 1.8 and beyond) and is not built.
        const int32_t index = build::ReadInt(profile, 31209);
        if (index < 0 || index > 5) {
            build::ClearFullyRecognised();
        } else {
            // The version selections push the selection themselves.
            fixes.Append(new GOVSelectByPDFVersion(version1, GmFormatComplement(comparison1)));
            if (second) {
                fixes.Append(new GOVSelectByPDFVersion(version2, GmFormatComplement(comparison2)));
                fixes.Append(build::NewSelectOperator(GOVSelectOperator::kOr));
            }
            build::AddFix(fixes, profile, new GOVChangePDFVersion(1, index + 2));
        }
    }
    build::AddStandardCheck(checks, profile, 3000, new GOVCheckPDFVersion(version1, comparison1));
    if (second) build::AddCheck(checks, profile, 3000, new GOVCheckPDFVersion(version2, comparison2));
}

void GmCategoryBuilders::BuildCompression(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    if (!build::ReadSwitch(profile, 3007)) return;
    const bool ignoreUncompressed = build::ReadSwitch(profile, 35000);
    // The stream compression fix is not in this build yet: a profile that
    // asks for it is not fully understood.
    if (build::FixesAllowed(profile) && build::ReadSwitch(profile, 3200)) build::ClearFullyRecognised();
    build::AddStandardCheck(checks, profile, 3007, new GOVCheckModernCompression(ignoreUncompressed ? 1 : 0));
}

void GmCategoryBuilders::BuildDataFormat(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    if (!build::ReadSwitch(profile, 3008)) return;
    int32_t format = 0;
    switch (build::ReadInt(profile, 3009)) {
        case 0: format = 1; break;
        case 1: format = 2; break;
        default:
            // Neither binary nor ASCII is the problem the profile names:
            // nothing is checked or changed on a guess.
            build::ClearFullyRecognised();
            return;
    }
    // The document encoding fix is not in this build yet: the check stands
    // in for it, so that the problem is still reported, and the profile is
    // not fully understood.
    if (build::FixesAllowed(profile) && build::ReadSwitch(profile, 3201)) build::ClearFullyRecognised();
    build::AddStandardCheck(checks, profile, 3008, new GOVCheckDocDataFormat(format));
}

void GmCategoryBuilders::BuildFastWebView(GmProfile& profile, GmVisitorList& checks) {
    if (build::ReadSwitch(profile, 3010)) build::AddStandardCheck(checks, profile, 3010, new GOVCheckDocumentFlags(2, true));
}

void GmCategoryBuilders::BuildDamagedFile(GmProfile& profile, GmVisitorList& checks) {
    if (build::ReadSwitch(profile, 3011)) build::AddStandardCheck(checks, profile, 3011, new GOVCheckDocumentFlags(1, true));
}

void GmCategoryBuilders::BuildBinding(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    if (!build::ReadSwitch(profile, 3012)) return;
    const int32_t binding = build::ReadInt(profile, 3013) == 1 ? 2 : 1;
    if (build::FixesAllowed(profile) && build::ReadSwitch(profile, 3202)) {
        fixes.Append(build::NewSelectAll());
        build::AddFix(fixes, profile, new GOVChangeBinding(binding == 1 ? 2 : 1));
        return;
    }
    build::AddStandardCheck(checks, profile, 3012, new GOVCheckBinding(binding));
}

void GmCategoryBuilders::BuildTrappedKey(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    if (!build::ReadSwitch(profile, 3014)) return;
    // Unknown, false, true: the trapped codes 1, 3 and 2.
    static const int32_t kKeys[] = {3015, 3016, 3017};
    static const int32_t kCodes[] = {1, 3, 2};
    GmVisitorList selections, fix, found;
    if (build::FixesAllowed(profile) && build::ReadSwitch(profile, 3203)) {
        int32_t made = 0;
        for (int32_t i = 0; i < 3; ++i) {
            if (!build::ReadSwitch(profile, kKeys[i])) continue;
            selections.Append(new GOVSelectByTrappedFlag(kCodes[i], 0));
            if (made++ > 0) selections.Append(build::NewSelectOperator(GOVSelectOperator::kOr));
        }
        int32_t written = 0;
        switch (build::ReadInt(profile, 3204)) {
            case 0: written = 1; break;
            case 1: written = 3; break;
            case 2: written = 2; break;
            default: build::ClearFullyRecognised(); break;
        }
        if (written != 0) {
            fix.AppendCopies(selections);
            build::AddFix(fix, profile, new GOVChangeTrappedFlag(false, written));
        }
    }
    for (int32_t i = 0; i < 3; ++i)
        if (build::ReadSwitch(profile, kKeys[i])) build::AddCheck(found, profile, 3014, new GOVCheckTrappedFlag(kCodes[i], 0));
    if (!fix.IsEmpty()) {
        fixes.Append(build::NewSelectAll());
        fixes.AppendCopies(fix);
    }
    if (!found.IsEmpty()) {
        checks.Append(build::NewSelectAll());
        checks.AppendCopies(found);
    }
}

void GmCategoryBuilders::BuildPostScript3(GmProfile& profile, GmVisitorList&) {
    // The PostScript 3 check is not in this build yet: a profile that asks
    // for it is not fully understood.
    if (build::ReadSwitch(profile, 3018)) build::ClearFullyRecognised();
}

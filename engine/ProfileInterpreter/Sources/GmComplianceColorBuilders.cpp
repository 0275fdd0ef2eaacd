// The compliance family of colour: DeviceN and NChannel colour, the PDF/X-1a
// conversions to CMYK and colour types, default colour spaces, ICC profile
// versions, overprint mode on CMYK-like ICC colour and bits per channel,
// with the output-intent check and fix and the device-colour fix of the
// standards.
#include "GOPDFXSupport.h"
#include "GOVChangeConvertAltToCMYK.h"
#include "GOVChangePDFX3DeviceColors.h"
#include "GOVChangeRemoveNChannel.h"
#include "GOVCheckBitsPerChannel.h"
#include "GOVCheckColorType.h"
#include "GOVCheckDefaultColors.h"
#include "GOVCheckDeviceNAttr.h"
#include "GOVCheckDeviceNColorants.h"
#include "GOVCheckDeviceNProcessCS.h"
#include "GOVCheckICCDiffOutputIntent.h"
#include "GOVCheckICCComponents.h"
#include "GOVCheckICCProfileVersion.h"
#include "GOVCheckNChannel.h"
#include "GOVCheckOverprintMode.h"
#include "GOVCheckPDFXOutputIntent.h"
#include "GOVCheckPrintingOrder.h"
#include "GOVCheckSolidities.h"
#include "GOVCheckSpotAltSpace.h"
#include "GOVCheckSpotEquivalence.h"
#include "GOVSelectByColorSpace.h"
#include "GOVSelectByOutputIntentCS.h"
#include "GOVSelectImageType.h"
#include "GOVSelectOperator.h"
#include "GOVSelectPDFXOutputIntent.h"
#include "GmCategoryBuilders.h"
#include "GmComplianceBuilders.h"
#include "GmProfile.h"
#include "GmProfileData.h"
#include "GmProfileVisitorBuilder.h"
#include "GmRemapRules.h"
#include "GmTempFile.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;
using GmCompliance::Arguments;

// Colour-space codes of the remap rules, and DeviceCMYK as their target.
constexpr int32_t kGmComplianceDeviceCMYK = 3;
// ICC-based colour with four components.
constexpr int32_t kGmComplianceICC = 6;
constexpr int32_t kGmComplianceCMYKComponents = 4;

using GmComplianceICC = GSharedObject<GOColorSpaceResource>;

// The ICC profile embedded under the key, loaded through the file at the
// path; none when the key holds no readable profile.
GmComplianceICC GmComplianceLoadICC(const GmProfile& profile, int32_t key, const GPathName& path) {
    if (!ExtractProfileData(profile, key, path)) return GmComplianceICC();
    return GOPDFXSupport::ReadICCProfileFile(path, GOPDFXSupport::kAnyColorModel);
}

GmComplianceICC GmComplianceLoadICC(const GmProfile& profile, int32_t key, const char* templ) {
    const GmTempFile file(templ);
    return GmComplianceLoadICC(profile, key, file.GetPath());
}

// The output-intent selection and fix of a standard: the fix list gets the
// selection of the intent and what the fix maker makes.
void GmComplianceOutputIntentFix(const Arguments& arguments, int32_t code, bool fixCharacterization, bool fixProfile,
                                 int32_t extra, int32_t firstTextKey, const GmComplianceICC& reference) {
    GString texts[3];
    if (firstTextKey > 0)
        for (int32_t i = 0; i < 3; ++i) texts[i] = build::ReadText(arguments.profile, firstTextKey + i);
    arguments.fixes.Append(new GOVSelectPDFXOutputIntent(code, 0, 0, GString(), GString(), GString(), GmComplianceICC()));
    GmCategoryBuilders::MakeOutputIntentFix(arguments.fixes, code, fixCharacterization, true, fixProfile, true, extra,
                                            texts[0], texts[1], texts[2], reference, arguments.logFixes);
}

void GmComplianceOutputIntentCheck(const Arguments& arguments, int32_t code) {
    GmCompliance::AddCheck(arguments.checks, arguments,
                           new GOVCheckPDFXOutputIntent(code, 0, 0, GString(), GString(), GString(), GmComplianceICC()));
}

// The device-colour fix with the profiles of the three (switch, embedded
// file) pairs whose switch is on; `exclusionCode` as for the overprint
// program.
void GmComplianceDeviceColors(const Arguments& arguments, const char* templ, const int32_t (&pairs)[3][2],
                              int32_t exclusionCode) {
    GmComplianceICC spaces[3];
    {
        const GmTempFile file(templ);
        for (int32_t i = 0; i < 3; ++i)
            if (build::ReadSwitch(arguments.profile, pairs[i][0]))
                spaces[i] = GmComplianceLoadICC(arguments.profile, pairs[i][1], file.GetPath());
    }
    GmCompliance::AddSelectAll(arguments.fixes);
    if (exclusionCode >= 0) GmCompliance::AppendAnnotationExclusion(arguments.fixes, exclusionCode);
    GmCompliance::AddFix(arguments.fixes, arguments,
                         new GOVChangePDFX3DeviceColors(spaces[0].Get(), spaces[1].Get(), spaces[2].Get()));
}

constexpr const char* kGmCompliancePDFXTemplate = "pdfxProfile_XXX.icm";
constexpr const char* kGmCompliancePDFATemplate = "pdfaProfile_XXX.icm";

void GmComplianceDeviceNChecks(const Arguments& arguments) {
    GmVisitorList& checks = arguments.checks;
    GmCompliance::AddCheck(checks, arguments, new GOVCheckDeviceNColorants());
    GmCompliance::AddCheck(checks, arguments, new GOVCheckDeviceNProcessCS());
    GmCompliance::AddCheck(checks, arguments, new GOVCheckSolidities());
    GmCompliance::AddCheck(checks, arguments, new GOVCheckSpotEquivalence());
    GmCompliance::AddCheck(checks, arguments, new GOVCheckPrintingOrder());
    GmCompliance::AddCheck(checks, arguments, new GOVCheckDeviceNAttr(2, 32));
}

// Overprint mode on CMYK-like ICC colour of fills, strokes and stencil
// masks under an output intent; `exclusionCode` is the PDF/X version code
// of the annotation exclusion programs, -1 for none.
void GmComplianceOverprintMode(const Arguments& arguments, int32_t exclusionCode) {
    GmVisitorList& checks = arguments.checks;
    const int32_t c = kGmComplianceICC, n = kGmComplianceCMYKComponents;
    const struct {
        int32_t spaces[6];
        bool stencil;
        int32_t fill, stroke;
    } kGroups[] = {{{c, n, -1, -1, -1, -1}, false, 1, 0},
                   {{-1, -1, c, n, -1, -1}, false, 0, 1},
                   {{-1, -1, -1, -1, c, n}, true, 1, 1}};
    for (const auto& group : kGroups) {
        checks.Append(new GOVSelectByOutputIntentCS(4));
        const int32_t* s = group.spaces;
        checks.Append(new GOVSelectByColorSpace(s[0], s[1], s[2], s[3], s[4], s[5]));
        GmCompliance::AddOperator(checks, GOVSelectOperator::kAnd);
        if (group.stencil) {
            checks.Append(new GOVSelectImageType(4));
            GmCompliance::AddOperator(checks, GOVSelectOperator::kAnd);
        }
        if (exclusionCode >= 0) GmCompliance::AppendAnnotationExclusion(checks, exclusionCode);
        GmCompliance::AddCheck(checks, arguments, new GOVCheckOverprintMode(group.fill, group.stroke, 0));
    }
}

}  // namespace

void GmCompliance::BuildPDFXColor(const Arguments& arguments) {
    GmVisitorList& checks = arguments.checks;
    GmVisitorList& fixes = arguments.fixes;
    const GmProfile& profile = arguments.profile;
    const bool fixesAllowed = arguments.fixesAllowed;
    const int32_t version = arguments.version;
    const bool x4 = IsX4(version);
    auto exclude = [&](GmVisitorList& list) { AppendAnnotationExclusion(list, version); };
    AddSelectAll(checks);
    exclude(checks);
    const bool fixCharacterization = fixesAllowed && build::ReadSwitch(profile, 37201);
    const bool fixProfile = fixesAllowed && build::ReadSwitch(profile, 37203);
    if ((fixCharacterization || fixProfile) && version != 5) {
        GmComplianceICC reference;
        if (fixProfile) reference = GmComplianceLoadICC(profile, 37202, kGmCompliancePDFXTemplate);
        GmComplianceOutputIntentFix(arguments, version, fixCharacterization, fixProfile, 0, 37204, reference);
    }
    GmComplianceOutputIntentCheck(arguments, version);
    if (x4) {
        GmComplianceDeviceNChecks(arguments);
    } else {
        if (fixesAllowed) {
            AddSelectAll(fixes);
            exclude(fixes);
            AddFix(fixes, arguments, new GOVChangeRemoveNChannel(4));
        }
        AddCheck(checks, arguments, new GOVCheckNChannel());
    }
    if (version == 0 || version == 2) {
        if (fixesAllowed) {
            // DeviceRGB; CalRGB, CalGray; Lab; ICCBased: each to DeviceCMYK.
            static const struct {
                int32_t key;
                int32_t spaces[2];
            } kConversions[] = {{37234, {2, 0}}, {37235, {5, 4}}, {37236, {6, 0}}, {37237, {7, 0}}};
            GmRemapRules rules;
            for (const auto& conversion : kConversions) {
                if (!build::ReadSwitch(profile, conversion.key)) continue;
                for (int32_t space : conversion.spaces)
                    if (space != 0) rules.AddConvert(space, kGmComplianceDeviceCMYK);
            }
            if (!rules.IsEmpty()) {
                AddSelectAll(fixes);
                exclude(fixes);
                GmCategoryBuilders::AddRemapFix(rules, fixes, arguments.logFixes);
            }
            if (build::ReadSwitch(profile, 37238)) {
                AddSelectAll(fixes);
                exclude(fixes);
                AddFix(fixes, arguments, new GOVChangeConvertAltToCMYK(1));
            }
        }
        // RGB, calibrated gray, calibrated RGB, Lab, ICC based, on any object.
        for (int32_t type : {0, 7, 8, 9, 10}) AddCheck(checks, arguments, new GOVCheckColorType(2, type, 1, 1));
        AddCheck(checks, arguments, new GOVCheckSpotAltSpace());
    } else {
        if (fixesAllowed) {
            static const int32_t kPairs[3][2] = {{37207, 37247}, {37208, 37248}, {37209, 37249}};
            GmComplianceDeviceColors(arguments, kGmCompliancePDFXTemplate, kPairs, version);
        }
        AddCheck(checks, arguments, new GOVCheckDefaultColors(version));
        if (version == 1 || version == 3) {
            AddCheck(checks, arguments, new GOVCheckICCProfileVersion(2, -1, -1));
        } else {
            AddCheck(checks, arguments, new GOVCheckICCProfileVersion(4, -1, -1));
            GmComplianceOverprintMode(arguments, version);
            checks.Append(new GOVSelectByOutputIntentCS(4));
            exclude(checks);
            AddCheck(checks, arguments, new GOVCheckICCDiffOutputIntent(1, 1));
        }
    }
    if (!x4) {
        AddSelectAll(checks);
        exclude(checks);
        AddCheck(checks, arguments, new GOVCheckBitsPerChannel(16));
    }
}

void GmCompliance::BuildPDFAColor(const Arguments& arguments) {
    GmVisitorList& checks = arguments.checks;
    GmVisitorList& fixes = arguments.fixes;
    const GmProfile& profile = arguments.profile;
    const int32_t code = GOPDFXSupport::PDFAKindOfLevel(arguments.version);
    const bool fixCharacterization = arguments.fixesAllowed && build::ReadSwitch(profile, 40204);
    const bool onlyIfMissing = arguments.fixesAllowed && build::ReadSwitch(profile, 40218);
    if (fixCharacterization || onlyIfMissing) {
        // The fix always writes the profile, and an output intent without
        // one is no PDF/A intent: without a loadable profile no fix is
        // made, and the check reports what is missing.
        const GmComplianceICC reference = GmComplianceLoadICC(profile, 40205, kGmCompliancePDFATemplate);
        if (reference)
            GmComplianceOutputIntentFix(arguments, code, fixCharacterization, true, onlyIfMissing ? 1 : 0,
                                        fixCharacterization ? 40207 : 0, reference);
    }
    GmComplianceOutputIntentCheck(arguments, code);
    if (code == 7) {
        GmComplianceDeviceNChecks(arguments);
    } else {
        if (arguments.fixesAllowed) {
            AddSelectAll(fixes);
            AddFix(fixes, arguments, new GOVChangeRemoveNChannel(4));
        }
        AddCheck(checks, arguments, new GOVCheckNChannel());
    }
    if (arguments.fixesAllowed) {
        static const int32_t kPairs[3][2] = {{40210, 40300}, {40211, 40301}, {40212, 40302}};
        GmComplianceDeviceColors(arguments, kGmCompliancePDFATemplate, kPairs, -1);
    }
    AddCheck(checks, arguments, new GOVCheckDefaultColors(code));
    AddCheck(checks, arguments, new GOVCheckICCProfileVersion(4, -1, -1));
    if (code == 7) AddCheck(checks, arguments, new GOVCheckICCComponents());
    if (code == 7) GmComplianceOverprintMode(arguments, -1);
    checks.Append(new GOVSelectByOutputIntentCS(4));
    AddCheck(checks, arguments, new GOVCheckICCDiffOutputIntent(1, 1));
    // PDF/A-1 images are those of PDF 1.4, at most 8 bits a component;
    // PDF/A-2 allows 16 (ISO 19005-2 6.2.8).
    if (code == 7) return;
    AddSelectAll(checks);
    AddCheck(checks, arguments, new GOVCheckBitsPerChannel(16));
}

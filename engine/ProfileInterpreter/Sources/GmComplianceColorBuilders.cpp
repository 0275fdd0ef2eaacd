// The compliance family of colour: DeviceN and NChannel colour, the PDF/X-1a
// conversions to CMYK and colour types, default colour spaces, ICC profile
// versions, overprint mode on CMYK-like ICC colour and bits per channel.
// The output-intent check and fix and the device-colour fix of the
// standards are not built here yet: they wait for the output-intent fix
// maker and the loading of embedded profiles.
#include "GOVChangeConvertAltToCMYK.h"
#include "GOVChangeRemoveNChannel.h"
#include "GOVCheckBitsPerChannel.h"
#include "GOVCheckColorType.h"
#include "GOVCheckDefaultColors.h"
#include "GOVCheckDeviceNAttr.h"
#include "GOVCheckDeviceNColorants.h"
#include "GOVCheckDeviceNProcessCS.h"
#include "GOVCheckICCDiffOutputIntent.h"
#include "GOVCheckICCProfileVersion.h"
#include "GOVCheckNChannel.h"
#include "GOVCheckOverprintMode.h"
#include "GOVCheckPrintingOrder.h"
#include "GOVCheckSolidities.h"
#include "GOVCheckSpotAltSpace.h"
#include "GOVCheckSpotEquivalence.h"
#include "GOVSelectByColorSpace.h"
#include "GOVSelectByOutputIntentCS.h"
#include "GOVSelectImageType.h"
#include "GOVSelectOperator.h"
#include "GmComplianceBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmRemapRules.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;
using GmCompliance::Arguments;

// Colour-space codes of the remap rules, and DeviceCMYK as their target.
constexpr int32_t kGmComplianceDeviceCMYK = 3;
// ICC-based colour with four components.
constexpr int32_t kGmComplianceICC = 6;
constexpr int32_t kGmComplianceCMYKComponents = 4;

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
    const int32_t code = GOPDFXSupport::PDFAKindOfLevel(arguments.version);
    if (code == 7) {
        GmComplianceDeviceNChecks(arguments);
    } else {
        if (arguments.fixesAllowed) {
            AddSelectAll(fixes);
            AddFix(fixes, arguments, new GOVChangeRemoveNChannel(4));
        }
        AddCheck(checks, arguments, new GOVCheckNChannel());
    }
    AddCheck(checks, arguments, new GOVCheckDefaultColors(code));
    AddCheck(checks, arguments, new GOVCheckICCProfileVersion(4, -1, -1));
    if (code == 7) GmComplianceOverprintMode(arguments, -1);
    checks.Append(new GOVSelectByOutputIntentCS(4));
    AddCheck(checks, arguments, new GOVCheckICCDiffOutputIntent(1, 1));
    AddSelectAll(checks);
    AddCheck(checks, arguments, new GOVCheckBitsPerChannel(16));
}

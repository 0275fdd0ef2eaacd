// The compliance family of rendering parameters: transfer functions,
// halftones and their phases, rendering intents, blend modes, transparency
// and image interpolation.
#include "GOVChangeApplyTR.h"
#include "GOVChangeRemoveHT.h"
#include "GOVChangeRemoveHTP.h"
#include "GOVChangeRemoveTR.h"
#include "GOVChangeRemoveTrans.h"
#include "GOVCheckBlendModes.h"
#include "GOVCheckHalftonePhase.h"
#include "GOVCheckImageInterpolate.h"
#include "GOVCheckPDFXHalftone.h"
#include "GOVCheckRenderingIntent.h"
#include "GOVCheckTransfer.h"
#include "GOVCheckTransparentPageBlendCS.h"
#include "GOVCheckTransparency.h"
#include "GOVNonPDFXHalftones.h"
#include "GOVSelectTransparency.h"
#include "GString.h"
#include "GmComplianceBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;
using GmCompliance::Arguments;

// Text, line art and images.
constexpr int32_t kGmComplianceAllObjects = 0xC400;
// Every object, for the rendering-intent check, and its comparison: none
// of the four intents.
constexpr int32_t kGmComplianceIntentObjects = 0x4FFC00;
constexpr int32_t kGmComplianceNoStandardIntent = 6973;

struct GmComplianceRenderingKeys {
    int32_t apply, remove, transparency;
};

void GmComplianceRendering(const Arguments& arguments, bool pdfx, const GmComplianceRenderingKeys& keys) {
    GmVisitorList& checks = arguments.checks;
    GmVisitorList& fixes = arguments.fixes;
    const GmProfile& profile = arguments.profile;
    const bool fixesAllowed = arguments.fixesAllowed;
    const bool x4 = pdfx && GmCompliance::IsX4(arguments.version);
    const int32_t pdfaCode = pdfx ? 0 : GOPDFXSupport::PDFAKindOfLevel(arguments.version);
    const bool a2 = pdfaCode == 7;
    auto exclude = [&](GmVisitorList& list) {
        if (x4) GmCompliance::AppendAnnotationExclusion(list, arguments.version);
    };
    if (pdfx) GmCompliance::AddSelectAll(checks);
    exclude(checks);
    if (fixesAllowed) {
        GmCompliance::AddSelectAll(fixes);
        exclude(fixes);
        const bool apply = build::ReadSwitch(profile, keys.apply);
        if (apply) GmCompliance::AddFix(fixes, arguments, new GOVChangeApplyTR(kGmComplianceAllObjects));
        if (apply || build::ReadSwitch(profile, keys.remove))
            GmCompliance::AddFix(fixes, arguments, new GOVChangeRemoveTR(0));
    }
    // 4: transfer functions other than Default; 3: any. Every PDF/A level
    // forbids TR but lets TR2 name the device's Default (ISO 19005-1 6.2.8).
    GmCompliance::AddCheck(checks, arguments, new GOVCheckTransfer(x4 || !pdfx ? 4 : 3));
    if (pdfx || a2) {
        if (fixesAllowed) GmCompliance::AddFix(fixes, arguments, new GOVChangeRemoveHTP());
        GmCompliance::AddCheck(checks, arguments, new GOVCheckHalftonePhase());
        // PDF/A-2 lets a type 5 halftone screen spot colorants as well.
        const int32_t halftones = a2 ? 2 : 1;
        if (fixesAllowed) {
            fixes.Append(new GOVSelectExtGState(halftones));
            exclude(fixes);
            GmCompliance::AddFix(fixes, arguments, new GOVChangeRemoveHT(0));
        }
        GmCompliance::AddCheck(checks, arguments, new GOVCheckPDFXHalftone(halftones));
    }
    if (x4 || !pdfx)
        GmCompliance::AddCheck(checks, arguments,
                               new GOVCheckRenderingIntent(kGmComplianceIntentObjects, GString(),
                                                           kGmComplianceNoStandardIntent));
    if (x4 || a2) GmCompliance::AddCheck(checks, arguments, new GOVCheckBlendModes());
    // Without an output intent a transparent page names its blending space
    // (ISO 19005-2 6.2.10).
    if (a2) GmCompliance::AddCheck(checks, arguments, new GOVCheckTransparentPageBlendCS());
    // Transparency: before PDF/X-4, and PDF/A-1.
    if (!x4 && !a2) {
        if (fixesAllowed && build::ReadSwitch(profile, keys.transparency)) {
            fixes.Append(new GOVSelectTransparency(0, 0, 0));
            GmCompliance::AddFix(fixes, arguments, new GOVChangeRemoveTrans(0, 0, 0));
        }
        GmCompliance::AddCheck(checks, arguments, new GOVCheckTransparency(0, 0, 0));
    }
    if (!pdfx) GmCompliance::AddCheck(checks, arguments, new GOVCheckImageInterpolate(0));
}

}  // namespace

void GmCompliance::BuildPDFXRendering(const Arguments& arguments) {
    GmComplianceRendering(arguments, true, {37240, 37239, 37246});
}
void GmCompliance::BuildPDFARendering(const Arguments& arguments) {
    GmComplianceRendering(arguments, false, {40253, 40252, 40254});
}

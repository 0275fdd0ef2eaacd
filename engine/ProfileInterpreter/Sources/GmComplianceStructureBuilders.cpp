// The compliance families of the file's structure: document structure,
// file syntax, trapped key and page-box layout.
#include "GOTypeSet.h"
#include "GOVChangePageBoxLayout.h"
#include "GOVCheckComprObjStreams.h"
#include "GOVCheckDocumentFlags.h"
#include "GOVCheckHeaderGarbage.h"
#include "GOVCheckHighASCIIBytesInHeader.h"
#include "GOVCheckNameEncoding.h"
#include "GOVCheckNaturalLanguage.h"
#include "GOVCheckPDFAFileStructure.h"
#include "GOVCheckPS.h"
#include "GOVCheckPageBoxLayout.h"
#include "GOVCheckScalingFactor.h"
#include "GOVCheckSeparatedPage.h"
#include "GOVCheckStructureTypes.h"
#include "GOVCheckTaggedStructure.h"
#include "GOVCheckTrailingGarbage.h"
#include "GOVCheckTrappedFlag.h"
#include "GOVCheckUnknown.h"
#include "GOVDocumentIdentity.h"
#include "GOVRemoveComprObjStreams.h"
#include "GOVRemovePSX.h"
#include "GOVRemoveScalingFactor.h"
#include "GOVSelectByTrappedFlag.h"
#include "GOVSelectType.h"
#include "GmComplianceBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;
using GmCompliance::Arguments;

// Inline PostScript and PostScript XObjects.
constexpr int32_t kGmComplianceInlinePSKind = 15;
constexpr int32_t kGmCompliancePSXObjectKind = 30;
// The layout rule set of the PDF/X standards.
constexpr int32_t kGmCompliancePDFXLayout = 779;

GOTypeSet GmCompliancePostScriptKinds() {
    GOTypeSet kinds(kGmComplianceInlinePSKind);
    kinds |= GOTypeSet(kGmCompliancePSXObjectKind);
    return kinds;
}

// Steps shared by the twins; `pdfx` marks the PDF/X one.
void GmComplianceDocumentStructure(const Arguments& arguments, bool pdfx, int32_t scalingKey, int32_t howKey) {
    GmCompliance::AddSelectAll(arguments.checks);
    GmCompliance::AddSelectAll(arguments.fixes);
    GmCompliance::AddCheck(arguments.checks, arguments, new GOVCheckSeparatedPage());
    GmCompliance::AddCheck(arguments.checks, arguments, new GOVCheckDocumentFlags(1, true));
    // The X-4 versions allow object streams and the page scaling factor.
    if (pdfx && GmCompliance::IsX4(arguments.version)) return;
    // PDF/A-2 is built on PDF 1.7, whose object and cross-reference streams
    // it allows (ISO 19005-2 6.1.4); only PDF/A-1 forbids them.
    if (pdfx || GOPDFXSupport::PDFAKindOfLevel(arguments.version) != 7) {
        if (arguments.fixesAllowed) GmCompliance::AddFix(arguments.fixes, arguments, new GOVRemoveComprObjStreams());
        GmCompliance::AddCheck(arguments.checks, arguments, new GOVCheckComprObjStreams(false));
    }
    if (arguments.fixesAllowed && build::ReadSwitch(arguments.profile, scalingKey)) {
        // Any value but 0 removes the factor.
        const int32_t apply = build::ReadInt(arguments.profile, howKey) == 0 ? 1 : 0;
        GmCompliance::AddFix(arguments.fixes, arguments, new GOVRemoveScalingFactor(apply));
    }
    GmCompliance::AddCheck(arguments.checks, arguments, new GOVCheckScalingFactor());
}

// The PostScript fix and the checks every file-syntax twin builds.
void GmComplianceFileSyntaxCore(const Arguments& arguments) {
    if (arguments.fixesAllowed) {
        arguments.fixes.Append(new GOVSelectType(GmCompliancePostScriptKinds()));
        GmCompliance::AddFix(arguments.fixes, arguments, new GOVRemovePSX());
    }
    GmCompliance::AddCheck(arguments.checks, arguments, new GOVCheckPS());
    GmCompliance::AddCheck(arguments.checks, arguments, new GOVCheckUnknown());
    GmCompliance::AddCheck(arguments.checks, arguments, new GOVCheckHeaderGarbage());
}

}  // namespace

void GmCompliance::BuildPDFXDocumentStructure(const Arguments& arguments) {
    GmComplianceDocumentStructure(arguments, true, 37231, 37232);
}

void GmCompliance::BuildPDFADocumentStructure(const Arguments& arguments) {
    GmComplianceDocumentStructure(arguments, false, 40250, 40251);
    // Only the "a" levels (PDF/A-1a, PDF/A-2a) ask for a logical structure
    // and the natural language of the text.
    if (arguments.version != 0 && arguments.version != 2) return;
    AddCheck(arguments.checks, arguments, new GOVCheckTaggedStructure());
    AddCheck(arguments.checks, arguments, new GOVCheckStructureTypes(arguments.version));
    AddCheck(arguments.checks, arguments, new GOVCheckNaturalLanguage(arguments.version));
}

void GmCompliance::BuildPDFXFileSyntax(const Arguments& arguments) {
    AddSelectAll(arguments.checks);
    if (IsX4(arguments.version)) {
        AddCheck(arguments.checks, arguments, new GOVCheckNameEncoding(0));
        AddCheck(arguments.checks, arguments, new GOVCheckNameEncoding(1));
    }
    GmComplianceFileSyntaxCore(arguments);
}

void GmCompliance::BuildPDFAFileSyntax(const Arguments& arguments) {
    AddCheck(arguments.checks, arguments, new GOVCheckHighASCIIBytesInHeader());
    GmComplianceFileSyntaxCore(arguments);
    if (GOPDFXSupport::PDFAKindOfLevel(arguments.version) == 7)
        for (int32_t rule = 0; rule <= 2; ++rule) AddCheck(arguments.checks, arguments, new GOVCheckNameEncoding(rule));
    AddCheck(arguments.checks, arguments, new GOVCheckTrailingGarbage());
    AddCheck(arguments.checks, arguments, new GOVCheckPDFAFileStructure(arguments.version));
}

void GmCompliance::BuildTrappedKey(const Arguments& arguments) {
    // The X-4 versions read the flag from the XMP metadata, the others from
    // the document information.
    const int32_t mode = IsX4(arguments.version) ? 1 : 2;
    if (arguments.fixesAllowed && build::ReadSwitch(arguments.profile, 37218)) {
        int32_t flag = 0;
        switch (build::ReadInt(arguments.profile, 37219)) {
            case 1: flag = 3; break;  // False
            case 2: flag = 2; break;  // True
            default: build::ClearFullyRecognised(); break;
        }
        if (flag != 0) {
            arguments.fixes.Append(new GOVSelectByTrappedFlag(1, mode));
            AddFix(arguments.fixes, arguments, new GOVChangeTrappedFlag(false, flag));
        }
    }
    AddCheck(arguments.checks, arguments, new GOVCheckTrappedFlag(1, mode));
}

void GmCompliance::BuildPageBoxLayout(const Arguments& arguments) {
    if (arguments.fixesAllowed) {
        AddSelectAll(arguments.fixes);
        const GmProfile& profile = arguments.profile;
        AddFix(arguments.fixes, arguments,
               new GOVChangePageBoxLayout(kGmCompliancePDFXLayout, arguments.version, build::ReadSwitch(profile, 37241),
                                          build::ReadNumber(profile, 37242), build::ReadNumber(profile, 37243),
                                          build::ReadNumber(profile, 37244), build::ReadNumber(profile, 37245)));
    }
    AddSelectAll(arguments.checks);
    AddCheck(arguments.checks, arguments, new GOVCheckPageBoxLayout(kGmCompliancePDFXLayout, arguments.version));
}

// The compliance family of interactive content: annotations (types, flags,
// appearances, position), actions and JavaScript, viewer preferences,
// alternate presentations, XFA forms, alternate images and optional
// content.
#include <initializer_list>
#include <map>

#include "GOVActionChecks.h"
#include "GOVAnnotationChecks.h"
#include "GOVChangeOCFlatten.h"
#include "GOVChangeOptionalContent.h"
#include "GOVChangeRemoveAlternates.h"
#include "GOVChangeViewerPreferences.h"
#include "GOVCheckAltPresentations.h"
#include "GOVCheckImageAlternates.h"
#include "GOVCheckJavascript.h"
#include "GOVCheckOptionalContent.h"
#include "GOVCheckPDFXTrapnet.h"
#include "GOVCheckSubPageNavigation.h"
#include "GOVCheckViewerPreferences.h"
#include "GOVCheckXFAForm.h"
#include "GOVMoveObjectsInOutBox.h"
#include "GOVAnnotationSelections.h"
#include "GOVSelectImageAlternates.h"
#include "GOVSelectInRegion.h"
#include "GOVSelectOperator.h"
#include "GOVSelectPages.h"
#include "GTable.h"
#include "GmComplianceBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;
using GmCompliance::Arguments;
using GmComplianceOp = GOVSelectOperator;

// The trim box as the visitors number page boxes.
constexpr int32_t kGmComplianceTrimBox = 4;
// Annotation masks: every type but TrapNet; but TrapNet and PrinterMark;
// PrinterMark; every type but Popup; every bit.
constexpr uint32_t kGmComplianceNoTrapNet = 0x4FFF7FFFu;
constexpr uint32_t kGmComplianceNoTrapNetPrinterMark = 0x4FFD7FFFu;
constexpr uint32_t kGmCompliancePrinterMark = 0x20000u;
constexpr uint32_t kGmComplianceNoPopup = 0x4FFFBFFFu;
constexpr uint32_t kGmComplianceEveryBit = 0xFFFFFFFFu;
// The annotation types PDF/A-1 and PDF/A-2 forbid.
constexpr uint32_t kGmCompliancePDFA1Forbidden = 0xFFF8200Cu;
constexpr uint32_t kGmCompliancePDFA2Forbidden = 0xFF40000Cu;
// Action type JavaScript.
constexpr int32_t kGmComplianceJavaScript = 12;

GOVisitorBase* GmComplianceSelectAnnotations(uint32_t mask) {
    return new GOVSelectAnnotation(static_cast<int32_t>(mask));
}

GTable<int32_t> GmComplianceActionTypes(std::initializer_list<int32_t> types) {
    GTable<int32_t> table;
    for (int32_t type : types) table.Append(type);
    return table;
}

// The action types PDF/A-1 allows, on annotations as everywhere else: GoTo,
// GoToR, Thread, URI, SubmitForm and the four page-turning named actions.
// JavaScript is not among them, nor Hide (ISO 19005-1 6.6.1, Corrigendum 2).
GTable<int32_t> GmCompliancePDFA1ActionTypes() { return GmComplianceActionTypes({1, 2, 4, 5, 9, 14, 15, 16, 17}); }

// Moves the selected annotations out of the region, the page's printable
// area; `use` other than 0 makes the region the box it names.
void GmComplianceMoveOut(const Arguments& arguments, uint32_t mask, int32_t use) {
    GmVisitorList& fixes = arguments.fixes;
    fixes.Append(GmComplianceSelectAnnotations(mask));
    auto* region = new GOVSelectInRegion(kGmComplianceTrimBox, 1, 1, 1);
    fixes.Append(region);
    if (use != 0)
        region->SetUse(use);
    else
        region->UsePrintingArea();
    GmCompliance::AddOperator(fixes, GmComplianceOp::kAnd);
    auto* move = new GOVMoveObjectsInOutBox(kGmComplianceTrimBox, 0, 1);
    GmCompliance::AddFix(fixes, arguments, move);
    move->SetUsePrintingArea(true);
}

void GmComplianceOptionalContent(const Arguments& arguments, bool flatten, GOVisitorBase* check) {
    if (arguments.fixesAllowed) {
        GmCompliance::AddSelectAll(arguments.fixes);
        if (flatten)
            GmCompliance::AddFix(arguments.fixes, arguments, new GOVChangeOCFlatten(2));
        else
            GmCompliance::AddFix(arguments.fixes, arguments, new GOVChangeOptionalContent(15));
    }
    GmCompliance::AddCheck(arguments.checks, arguments, check);
}

}  // namespace

void GmCompliance::BuildPDFXInteractive(const Arguments& arguments) {
    GmVisitorList& checks = arguments.checks;
    GmVisitorList& fixes = arguments.fixes;
    const bool fixesAllowed = arguments.fixesAllowed;
    const int32_t version = arguments.version;
    const bool x4 = IsX4(version);
    // PrinterMark annotations are allowed from PDF/X-1a:2003 on.
    const bool printerMarks = version >= 2 && version <= 5;
    const uint32_t mask = printerMarks ? kGmComplianceNoTrapNetPrinterMark : kGmComplianceNoTrapNet;
    if (fixesAllowed) {
        GmComplianceMoveOut(arguments, mask, 0);
        // Art box when the page has one, else trim box.
        if (printerMarks) GmComplianceMoveOut(arguments, kGmCompliancePrinterMark, 4);
    }
    if (printerMarks) {
        checks.Append(GmComplianceSelectAnnotations(kGmCompliancePrinterMark));
        AddCheck(checks, arguments, new GOVCheckAnnotInArea(1));
    }
    checks.Append(GmComplianceSelectAnnotations(mask));
    AddCheck(checks, arguments, new GOVCheckAnnotInArea(0));
    AddSelectAll(checks);
    AddCheck(checks, arguments, new GOVCheckPDFXTrapnet(version));
    if (fixesAllowed) {
        AddSelectAll(fixes);
        AddFix(fixes, arguments, new GOVChangeRemoveActions());
    }
    AddCheck(checks, arguments, new GOVCheckActions(GmComplianceActionTypes({kGmComplianceJavaScript})));
    if (fixesAllowed) AddFix(fixes, arguments, new GOVChangeRemoveJavascript());
    AddCheck(checks, arguments, new GOVCheckJavascript());
    // PDF/X-1a:2001, PDF/X-3:2002 and PDF/X-4p have no viewer-preference rule.
    if (version != 0 && version != 1 && version != 5) {
        if (fixesAllowed) {
            std::map<int32_t, int32_t> entries;
            for (int32_t i = 0; i < 4; ++i) {
                if (!build::ReadSwitch(arguments.profile, 37223 + i)) continue;
                const int32_t choice = build::ReadInt(arguments.profile, 37227 + i);
                if (choice == 0 || choice == 1)
                    entries[i] = choice;
                else
                    build::ClearFullyRecognised();
            }
            if (!entries.empty()) AddFix(fixes, arguments, new GOVChangeViewerPreferences(entries));
        }
        AddCheck(checks, arguments, new GOVCheckViewerPreferences());
    }
    if (x4) {
        AddCheck(checks, arguments, new GOVCheckAltPresentations());
        AddCheck(checks, arguments, new GOVCheckXFAForm(0));
    }
    if (fixesAllowed) {
        fixes.Append(new GOVSelectImageAlternates(1));
        AddFix(fixes, arguments, new GOVChangeRemoveAlternates(0));
    }
    AddCheck(checks, arguments, new GOVCheckImageAlternates(1));
    if (x4)
        GmComplianceOptionalContent(arguments, false, new GOVCheckOptionalContent(static_cast<int32_t>(120)));
    else
        GmComplianceOptionalContent(arguments, true, new GOVCheckOptionalContent(false));
}

void GmCompliance::BuildPDFAInteractive(const Arguments& arguments) {
    GmVisitorList& checks = arguments.checks;
    GmVisitorList& fixes = arguments.fixes;
    // A level outside the table counts as PDF/A-1.
    const bool a2 = GOPDFXSupport::PDFAKindOfLevel(arguments.version) == 7;
    AddCheck(checks, arguments,
             new GOVCheckAnnotationType(
                 static_cast<int32_t>(a2 ? kGmCompliancePDFA2Forbidden : kGmCompliancePDFA1Forbidden)));
    // Print set: a Popup may go without flags (ISO 19005-2 6.3.2), and the
    // pages the other checks are selected with would bring it back, each
    // page's answer being its objects' too.
    checks.Append(GmComplianceSelectAnnotations(kGmComplianceNoPopup));
    AddCheck(checks, arguments, new GOVCheckAnnotFlags(4, 1));
    checks.Append(GmComplianceSelectAnnotations(kGmComplianceNoPopup));
    checks.Append(new GOVSelectPages(3));
    AddOperator(checks, GmComplianceOp::kOr);
    // Hidden, Invisible, NoView and, for PDF/A-2, ToggleNoView clear.
    for (int32_t flag : {2, 1, 32}) AddCheck(checks, arguments, new GOVCheckAnnotFlags(flag, 0));
    if (a2) AddCheck(checks, arguments, new GOVCheckAnnotFlags(256, 0));
    AddCheck(checks, arguments, new GOVCheckAppearances());
    // Widgets must have an appearance in PDF/A-1 (ISO 19005-1 6.9), every
    // annotation but Popup and Link in PDF/A-2 (ISO 19005-2 6.3.3).
    AddCheck(checks, arguments, new GOVCheckAppearancePresent(a2));
    AddSelectAll(checks);
    if (!a2) {
        checks.Append(GmComplianceSelectAnnotations(kGmComplianceEveryBit));
        AddCheck(checks, arguments, new GOVCheckActions(GmCompliancePDFA1ActionTypes()));
        AddOperator(checks, GmComplianceOp::kNot);
        AddCheck(checks, arguments, new GOVCheckActions(GmCompliancePDFA1ActionTypes()));
        AddSelectAll(checks);
        AddCheck(checks, arguments, new GOVCheckAdditionalActions());
    } else {
        // Hide is forbidden here too (ISO 19005-2 6.5.1), GoToE is allowed;
        // JavaScript has a check of its own.
        AddCheck(checks, arguments,
                 new GOVCheckActions(GmComplianceActionTypes({1, 2, 4, 5, 9, 14, 15, 16, 17, 12, 22})));
        // The catalog and pages have no additional actions, widgets and
        // form fields no actions at all (ISO 19005-2 6.4.1, 6.5.2).
        AddCheck(checks, arguments, new GOVCheckAdditionalActions(GOVCheckAdditionalActions::kFormsAndPages));
    }
    if (arguments.fixesAllowed) {
        // The JavaScript fix gets a selection of its own.
        AddSelectAll(fixes);
        AddFix(fixes, arguments, new GOVChangeRemoveActions());
        AddSelectAll(fixes);
        AddFix(fixes, arguments, new GOVChangeRemoveJavascript());
    }
    AddCheck(checks, arguments, new GOVCheckJavascript());
    if (a2) {
        AddCheck(checks, arguments, new GOVCheckAltPresentations());
        AddCheck(checks, arguments, new GOVCheckXFAForm(1));
        AddCheck(checks, arguments, new GOVCheckSubPageNavigation());
    }
    if (arguments.fixesAllowed) {
        fixes.Append(new GOVSelectImageAlternates(1));
        AddFix(fixes, arguments, new GOVChangeRemoveAlternates(0));
    }
    AddCheck(checks, arguments, new GOVCheckImageAlternates(0));
    GmComplianceOptionalContent(arguments, !a2, new GOVCheckOptionalContent(static_cast<int32_t>(a2 ? 120 : 3)));
}

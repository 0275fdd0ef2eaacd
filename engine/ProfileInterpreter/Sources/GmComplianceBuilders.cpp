/*
 * Assembles the visitors of a whole PDF/X or PDF/A run into three lists: checks, fixes and final.
 * A build reads the version, sets up the flag cell, Arguments and report contexts, lets the family
 * builders append in turn, then adds the version-key fix and closes the contexts. Order in the
 * lists matters, as selections and operators come before the visitor they apply to. Arguments
 * holds only references to the cell, lists and profile, and the cell is a local of the builder, so
 * Arguments must not be kept beyond the call.
 */
#include "GmComplianceBuilders.h"

#include "GOVChangePDFAVersionKey.h"
#include "GOVChangePDFXVersionKey.h"
#include "GOVDocumentSecurity.h"
#include "GOVSelectAnnotAppearanceContentsFromAnnot.h"
#include "GOVAnnotationSelections.h"
#include "GOVSelectOperator.h"
#include "GOVSetReportContext.h"
#include "GOVisitorBase.h"
#include "GString.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

// Opens the context in the check, fix and final list, in that order.
void GmComplianceOpenContexts(int32_t message, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList& final) {
    // An unknown version has no message: the builders still run, only without a named context.
    if (message == 0) return;
    checks.Append(new GOVSetReportContext(message));
    fixes.Append(new GOVSetReportContext(message));
    final.Append(new GOVSetReportContext(message));
}

// Closed whether or not a context was opened.
void GmComplianceCloseContexts(GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList& final) {
    checks.Append(new GOVResetReportContext());
    fixes.Append(new GOVResetReportContext());
    final.Append(new GOVResetReportContext());
}

// The final version-key fix, linked to the run's flag.
void GmComplianceAddKeyFix(GmVisitorList& final, const GmCompliance::Arguments& arguments, GOVisitorBase* fix) {
    GmCompliance::AddSelectAll(final);
    final.Append(fix);
    fix->EnableLogging(arguments.logFixes);
    // The cast gives null for a fix without this base, which then stays unlinked.
    if (auto* partial = dynamic_cast<GOPDFXSupport::GOPartialPDFXCheck*>(fix)) partial->Link(arguments.cell);
}

// The family-builder arguments of a standard: its check key gives the
// report level and sign-off flag, its fix switch with 2000 the fixes.
GmCompliance::Arguments GmComplianceArgumentsOf(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes,
                                                int32_t checkKey, int32_t fixesKey, int32_t version,
                                                const GOPDFXSupport::GOPartialPDFXCheck& cell) {
    // Filled by position, so the order must match the members of Arguments; fixesAllowed and
    // logFixes are both bool, and swapping them would still compile.
    return {checks,
            fixes,
            profile,
            build::FixesAllowed(profile) && build::ReadSwitch(profile, fixesKey),
            build::LogFixes(profile),
            build::ReadReportLevel(profile, checkKey),
            build::ReadSignOff(profile, checkKey),
            version,
            cell};
}

}  // namespace

int32_t GmCompliance::PDFXContextMessage(int32_t versionCode) {
    // A table, since the numbers jump from 4309999 for code 3 to 4310260 for code 4.
    static const int32_t kMessages[] = {4309996, 4309997, 4309998, 4309999, 4310260, 4310261};
    return versionCode >= 0 && versionCode <= 5 ? kMessages[versionCode] : 0;
}

int32_t GmCompliance::PDFAContextMessage(int32_t level) {
    return level >= 0 && level <= 4 ? 4310262 + level : 0;
}

void GmCompliance::AddCheck(GmVisitorList& list, const Arguments& arguments, GOVisitorBase* check) {
    check->SetLevel(arguments.reportLevel);
    check->SetAllowSignOff(arguments.signOff);
    if (auto* partial = dynamic_cast<GOPDFXSupport::GOPartialPDFXCheck*>(check)) partial->Link(arguments.cell);
    list.Append(check);
}

void GmCompliance::AddFix(GmVisitorList& list, const Arguments& arguments, GOVisitorBase* fix) {
    // No link to the run's flag is made here; the version-key fix gets its own in
    // GmComplianceAddKeyFix.
    list.Append(fix);
    fix->EnableLogging(arguments.logFixes);
}

void GmCompliance::AddSelectAll(GmVisitorList& list) { list.Append(build::NewSelectAll()); }

void GmCompliance::AddOperator(GmVisitorList& list, int32_t code) { list.Append(build::NewSelectOperator(code)); }

uint32_t GmCompliance::AnnotationExclusionMask(int32_t versionCode) {
    switch (versionCode) {
        // Against code 1, this clears bit 15 (0x8000) for TrapNet; codes 2 to 5 also clear bit 17
        // (0x20000) for PrinterMark.
        case 0: return 0x4FFF7FFFu;  // every annotation but TrapNet
        case 1: return 0x4FFFFFFFu;  // every annotation
        case 2:
        case 3:
        case 4:
        case 5: return 0x4FFD7FFFu;  // every annotation but TrapNet and PrinterMark
        default: return 0;
    }
}

void GmCompliance::AppendAnnotationExclusion(GmVisitorList& list, int32_t versionCode) {
    const uint32_t mask = AnnotationExclusionMask(versionCode);
    if (mask == 0) return;
    // The top bit is clear in every mask, so the cast keeps the value positive.
    list.Append(new GOVSelectAnnotation(static_cast<int32_t>(mask)));
    AddOperator(list, GOVSelectOperator::kNot);
    list.Append(new GOVSelectAnnotAppearanceContentsFromAnnot(1));
    AddOperator(list, GOVSelectOperator::kAnd);
    // The first And joins the two conditions above; this one joins their result to the selection
    // the caller must already have appended. S, A, Not, C, And, And reads as S and (not A and C).
    AddOperator(list, GOVSelectOperator::kAnd);
}

void GmCompliance::BuildEncryption(const Arguments& arguments) {
    AddSelectAll(arguments.checks);
    AddCheck(arguments.checks, arguments, new GOVCheckDocEncryption(0, GString(), true));
    // Codes 0 to 3 and 6 keep 0 and get no access-control check.
    int32_t rules = 0;
    if (arguments.version == 7) rules = 11;  // DocMDP without digest entries, and UR3
    if (IsX4(arguments.version)) rules = 13;  // UR and UR3
    if (rules != 0) AddCheck(arguments.checks, arguments, new GOVCheckAccessControl(rules));
}

void GmCompliance::BuildPDFX(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList& final) {
    const int32_t version = build::ReadInt(profile, kKeyPDFXVersion);
    GOPDFXSupport::GOPartialPDFXCheck cell;
    // The flag must exist before the family builders run, because AddCheck links each check that
    // takes one to this cell.
    cell.LinkNew();
    const Arguments arguments =
        GmComplianceArgumentsOf(profile, checks, fixes, kKeyPDFX, kKeyPDFXFixes, version, cell);
    GmComplianceOpenContexts(PDFXContextMessage(version), checks, fixes, final);
    // Each builder appends to the same lists, so the order of these calls is the order of the
    // visitors.
    BuildPDFXDocumentStructure(arguments);
    BuildPDFXColor(arguments);
    BuildPDFXFonts(arguments);
    BuildPDFXExternalContent(arguments);
    BuildPDFXCompression(arguments);
    BuildPDFXMetadata(arguments);
    BuildTrappedKey(arguments);
    BuildPageBoxLayout(arguments);
    BuildPDFXRendering(arguments);
    BuildEncryption(arguments);
    BuildPDFXInteractive(arguments);
    BuildPDFXFileSyntax(arguments);
    if (arguments.fixesAllowed) GmComplianceAddKeyFix(final, arguments, new GOVChangePDFXVersionKey(version));
    GmComplianceCloseContexts(checks, fixes, final);
}

void GmCompliance::BuildPDFA(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList& final) {
    const int32_t level = build::ReadInt(profile, kKeyPDFALevel);
    GmComplianceOpenContexts(PDFAContextMessage(level), checks, fixes, final);
    GOPDFXSupport::GOPartialPDFXCheck cell;
    cell.LinkNew();
    const Arguments arguments =
        GmComplianceArgumentsOf(profile, checks, fixes, kKeyPDFA, kKeyPDFAFixes, level, cell);
    // BuildEncryption expects a version code, not a level: level 4 passed as it is would satisfy
    // IsX4 and get the PDF/X-4 rules, 13. The copy refers to the same lists and cell.
    Arguments withCode = arguments;
    withCode.version = GOPDFXSupport::PDFAKindOfLevel(level);
    BuildPDFADocumentStructure(arguments);
    BuildPDFAColor(arguments);
    BuildPDFAFonts(arguments);
    BuildPDFAExternalContent(arguments);
    BuildPDFACompression(arguments);
    BuildPDFAMetadata(arguments);
    BuildPDFARendering(arguments);
    BuildEncryption(withCode);
    BuildPDFAInteractive(arguments);
    BuildPDFAFileSyntax(arguments);
    // The fix takes the level itself, not the code in withCode.
    if (arguments.fixesAllowed) GmComplianceAddKeyFix(final, arguments, new GOVChangePDFAVersionKey(level));
    GmComplianceCloseContexts(checks, fixes, final);
}

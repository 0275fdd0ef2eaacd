#pragma once
// The builders of a request for a whole standard (PDF/X or PDF/A): each
// compliance builder opens a report context named after the standard in the
// three lists, has its family builders append their checks and fixes, adds
// the version-key fix to the final list and closes the contexts.
//
// Every check of one compliance run shares one failure flag with the run's
// final version-key fix: a check sets it when it finds a violation (whether
// or not it records anything), and the fix then removes the version key
// instead of leaving it, so a key stays only on a document that passed
// every check of the run.
#include <cstdint>

#include "GOPDFXSupport.h"

class GOVisitorBase;
class GmProfile;
class GmVisitorList;

namespace GmCompliance {

// Settings of the compliance builders.
constexpr int32_t kKeyPDFX = 37000;
constexpr int32_t kKeyPDFXFixes = 37200;
constexpr int32_t kKeyPDFXVersion = 39000;
constexpr int32_t kKeyPDFA = 40200;
constexpr int32_t kKeyPDFAFixes = 40203;
constexpr int32_t kKeyPDFALevel = 40202;

// What every family builder takes. `version` is a version code (0 to 5 for
// PDF/X, 6 or 7 for PDF/A) or, in the PDF/A families that say so, the
// PDF/A level (0 to 4); values outside stay as stored.
struct Arguments {
    GmVisitorList& checks;
    GmVisitorList& fixes;
    GmProfile& profile;
    bool fixesAllowed;
    bool logFixes;
    int32_t reportLevel;
    bool signOff;
    int32_t version;
    const GOPDFXSupport::GOPartialPDFXCheck& cell;
};

// The compliance builders, called by the version-2 builder.
void BuildPDFX(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList& final);
void BuildPDFA(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList& final);

// The report-context message of a PDF/X version code (0 to 5) or of a PDF/A
// level (0 to 4); 0 for any other value.
int32_t PDFXContextMessage(int32_t versionCode);
int32_t PDFAContextMessage(int32_t level);

// A compliance check: the run's report level and sign-off flag, linked to
// the run's flag, appended to the list.
void AddCheck(GmVisitorList& list, const Arguments& arguments, GOVisitorBase* check);
// A compliance fix: its logging by the log-fixes value, appended. Callers
// build fixes only when fixes are allowed.
void AddFix(GmVisitorList& list, const Arguments& arguments, GOVisitorBase* fix);
// "Select all" to the list.
void AddSelectAll(GmVisitorList& list);
void AddOperator(GmVisitorList& list, int32_t code);

// Restricts what follows to objects that are no annotation of the types the
// version code excludes and lie in no such annotation's appearance; nothing
// for a code outside 0 to 5.
void AppendAnnotationExclusion(GmVisitorList& list, int32_t versionCode);
// The annotation-type mask of that program (0 for a code outside 0 to 5).
uint32_t AnnotationExclusionMask(int32_t versionCode);

// True for the version codes of PDF/X-4 and PDF/X-4p.
inline bool IsX4(int32_t versionCode) { return versionCode == 4 || versionCode == 5; }

// The family builders, in the order the compliance builders call them.
void BuildPDFXDocumentStructure(const Arguments& arguments);
void BuildPDFADocumentStructure(const Arguments& arguments);
void BuildPDFXColor(const Arguments& arguments);
void BuildPDFAColor(const Arguments& arguments);
void BuildPDFXFonts(const Arguments& arguments);
void BuildPDFAFonts(const Arguments& arguments);
void BuildPDFXExternalContent(const Arguments& arguments);
void BuildPDFAExternalContent(const Arguments& arguments);
void BuildPDFXCompression(const Arguments& arguments);
void BuildPDFACompression(const Arguments& arguments);
void BuildPDFXMetadata(const Arguments& arguments);
void BuildPDFAMetadata(const Arguments& arguments);
void BuildTrappedKey(const Arguments& arguments);
void BuildPDFXRendering(const Arguments& arguments);
void BuildPDFARendering(const Arguments& arguments);
void BuildPageBoxLayout(const Arguments& arguments);
// Both standards; `version` is a version code.
void BuildEncryption(const Arguments& arguments);
void BuildPDFXInteractive(const Arguments& arguments);
void BuildPDFAInteractive(const Arguments& arguments);
void BuildPDFXFileSyntax(const Arguments& arguments);
void BuildPDFAFileSyntax(const Arguments& arguments);

}  // namespace GmCompliance

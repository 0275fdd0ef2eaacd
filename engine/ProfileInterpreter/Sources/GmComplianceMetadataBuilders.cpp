// The compliance family of what identifies the document and the standard it
// claims: PDF version, dates, title, XMP metadata, version key, document ID.
#include "GOVChangeDocumentDates.h"
#include "GOVChangeDocumentInfo.h"
#include "GOVChangeFontMetadata.h"
#include "GOVChangePDFAVersionKey.h"
#include "GOVChangePDFAXMPSchemas.h"
#include "GOVChangePDFVersion.h"
#include "GOVChangePDFX4XMPPrefixes.h"
#include "GOVChangePDFXVersionKey.h"
#include "GOVCheckDocumentDates.h"
#include "GOVCheckFontMetadata.h"
#include "GOVCheckInfoString.h"
#include "GOVCheckMetadataConsistent.h"
#include "GOVCheckMetadataDate.h"
#include "GOVCheckMetadataFilter.h"
#include "GOVCheckMetadataPresent.h"
#include "GOVCheckMetadataType.h"
#include "GOVCheckMetadataWellFormed.h"
#include "GOVCheckPDFAVersionKey.h"
#include "GOVCheckPDFAXMPSchemas.h"
#include "GOVCheckPDFVersion.h"
#include "GOVCheckPDFX4XMPPrefixes.h"
#include "GOVCheckPDFXVersionKey.h"
#include "GOVCheckXMPFileIdentifiers.h"
#include "GOVDocumentIdentity.h"
#include "GOVSelectByDocInfo.h"
#include "GOVSelectByPDFVersion.h"
#include "GOVSelectMetadataConsistent.h"
#include "GOVSelectXMPFileIdentifiers.h"
#include "GString.h"
#include "GmComplianceBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;
using GmCompliance::Arguments;

// The document title, matched as empty or missing.
constexpr int32_t kGmComplianceTitle = 1;
constexpr int32_t kGmComplianceEmpty = 3;

// The title fix when 37220 is on; `readFrom` 2 reads the document
// information, 1 the XMP metadata.
void GmComplianceTitleFix(const Arguments& arguments, int32_t readFrom) {
    // The switch governs the fix alone. The title check is added separately, so a missing title is
    // still reported when the fix is off.
    if (!arguments.fixesAllowed || !build::ReadSwitch(arguments.profile, 37220)) return;
    arguments.fixes.Append(new GOVSelectByDocInfo(kGmComplianceTitle, kGmComplianceEmpty, GString(), 0, readFrom));
    // The replacement title is the text the profile stores under 37221.
    GmCompliance::AddFix(arguments.fixes, arguments,
                         new GOVChangeDocumentInfo(kGmComplianceTitle, false, build::ReadText(arguments.profile, 37221)));
}

// Callers pass the same readFrom here as to the title fix. With different values the fix could
// fill one place while the check reads the other.
void GmComplianceTitleCheck(const Arguments& arguments, int32_t readFrom) {
    GmCompliance::AddCheck(arguments.checks, arguments,
                           new GOVCheckInfoString(kGmComplianceTitle, kGmComplianceEmpty, 0, GString(), readFrom));
}

// Selection and check take the same three arguments, so the fix is aimed by the same settings the
// check judges by. Keep them equal when changing either.
void GmComplianceMetadataConsistency(const Arguments& arguments) {
    if (arguments.fixesAllowed) {
        arguments.fixes.Append(new GOVSelectMetadataConsistent(false, 0, false));
        GmCompliance::AddFix(arguments.fixes, arguments, new GOVChangeMetadataConsistent(false));
    }
    GmCompliance::AddCheck(arguments.checks, arguments, new GOVCheckMetadataConsistent(false, 0, false));
}

// Shared by PDF/X and PDF/A. The check is added with or without the fix.
void GmComplianceDocumentID(const Arguments& arguments) {
    if (arguments.fixesAllowed) {
        GmCompliance::AddSelectAll(arguments.fixes);
        GmCompliance::AddFix(arguments.fixes, arguments, new GOVChangeDocumentID());
    }
    GmCompliance::AddCheck(arguments.checks, arguments, new GOVCheckDocumentID());
}

}  // namespace

// PDF/X-1a:2001 first gets a PDF version rule of its own and then also runs through the branch for
// versions before PDF/X-4. That branch works on the document information, the PDF/X-4 branch
// mainly on XMP. Version key and document ID close the list for both.
void GmCompliance::BuildPDFXMetadata(const Arguments& arguments) {
    const int32_t version = arguments.version;
    AddSelectAll(arguments.checks);
    if (version == 0) {
        // PDF/X-1a:2001 is PDF 1.3 at most: code 7, "more than" selects,
        // "less than or equal" passes.
        if (arguments.fixesAllowed && build::ReadSwitch(arguments.profile, 37233)) {
            // A PDF 1.4 file is more than 1.3, so it is selected and set to 1.3. A 1.3 file is not
            // selected and passes the check below.
            arguments.fixes.Append(new GOVSelectByPDFVersion(7, 6));
            // Takes the major and minor number, unlike the selection and the check, which take the
            // code 7.
            AddFix(arguments.fixes, arguments, new GOVChangePDFVersion(1, 3));
        }
        // Added even when the switch is off, so a file above 1.3 is then reported rather than
        // changed.
        AddCheck(arguments.checks, arguments, new GOVCheckPDFVersion(7, 2));
    }
    if (!IsX4(version)) {
        // Also a code outside the table: the rules before PDF/X-4.
        if (arguments.fixesAllowed) {
            AddSelectAll(arguments.fixes);
            AddFix(arguments.fixes, arguments, new GOVChangeDocumentDates());
        }
        AddCheck(arguments.checks, arguments, new GOVCheckDocumentDates(2));
        // 2 makes both the fix and the check read the title from the document information, where
        // PDF/X-4 below uses 1 for the XMP metadata.
        GmComplianceTitleFix(arguments, 2);
        GmComplianceTitleCheck(arguments, 2);
    } else {
        AddCheck(arguments.checks, arguments, new GOVCheckMetadataFilter());
        AddCheck(arguments.checks, arguments, new GOVCheckMetadataWellFormed());
        AddCheck(arguments.checks, arguments, new GOVCheckMetadataType());
        if (arguments.fixesAllowed) {
            arguments.fixes.Append(new GOVSelectPDFX4XMPPrefixes());
            AddFix(arguments.fixes, arguments, new GOVChangePDFX4XMPPrefixes());
        }
        AddCheck(arguments.checks, arguments, new GOVCheckPDFX4XMPPrefixes());
        AddCheck(arguments.checks, arguments, new GOVCheckDeprecatedXMPAttr());
        // Key 39202 is read as a number and any value but 0 turns the fix on. It is not read at
        // all when fixes are not allowed.
        if (arguments.fixesAllowed && build::ReadInt(arguments.profile, 39202) != 0) {
            arguments.fixes.Append(new GOVSelectXMPFileIdentifiers());
            AddFix(arguments.fixes, arguments, new GOVChangeXMPFileIdentifiers());
        }
        AddCheck(arguments.checks, arguments, new GOVCheckXMPFileIdentifiers());
        if (arguments.fixesAllowed) AddFix(arguments.fixes, arguments, new GOVChangeDocumentDates());
        GmComplianceTitleFix(arguments, 1);
        GmComplianceTitleCheck(arguments, 1);
        AddCheck(arguments.checks, arguments, new GOVCheckDocumentDates(1));
        AddCheck(arguments.checks, arguments, new GOVCheckMetadataDate());
        // Comes after the date and title fixes, since those change values that document
        // information and XMP must agree on.
        GmComplianceMetadataConsistency(arguments);
    }
    if (arguments.fixesAllowed) {
        AddSelectAll(arguments.fixes);
        // Writes the key for the same version that the check below expects.
        AddFix(arguments.fixes, arguments, new GOVChangePDFXVersionKey(version));
    }
    AddCheck(arguments.checks, arguments, new GOVCheckPDFXVersionKey(version));
    GmComplianceDocumentID(arguments);
}

// Two numbers are in use: the level from the arguments goes to the version key fix and check, the
// code derived from it (6 for PDF/A-1, 7 for PDF/A-2) to the checks whose rules depend only on the
// part.
void GmCompliance::BuildPDFAMetadata(const Arguments& arguments) {
    const int32_t level = arguments.version;
    const int32_t code = GOPDFXSupport::PDFAKindOfLevel(level);
    // Presence and well-formedness go ahead of the checks that look at what the XMP contains.
    AddCheck(arguments.checks, arguments, new GOVCheckMetadataPresent());
    AddCheck(arguments.checks, arguments, new GOVCheckMetadataWellFormed());
    // The value types of the part's own XMP edition and of the packet's
    // extension schemas.
    AddCheck(arguments.checks, arguments, new GOVCheckMetadataType(code));
    AddCheck(arguments.checks, arguments, new GOVCheckDeprecatedXMPAttr());
    GmComplianceMetadataConsistency(arguments);
    AddCheck(arguments.checks, arguments, new GOVCheckPDFAXMPSchemas(code));
    if (arguments.fixesAllowed) {
        // Font metadata is fixed across the whole document, so the selection left by the
        // consistency fix must be replaced first.
        AddSelectAll(arguments.fixes);
        AddFix(arguments.fixes, arguments, new GOVChangeFontMetadata());
    }
    AddCheck(arguments.checks, arguments, new GOVCheckFontMetadata());
    // An unfiltered metadata stream is a rule of PDF/A-1 alone. PDF/A-2
    // names schemas by their namespace URI: the prefixes it fixes are those
    // of the identification and extension-schema namespaces, which the
    // schema check judges, so the PDF/X-4 prefix table is no rule of it.
    if (code == 6) AddCheck(arguments.checks, arguments, new GOVCheckMetadataFilter());
    if (arguments.fixesAllowed) {
        AddSelectAll(arguments.fixes);
        // Takes the level, not the code, because the key also records the conformance level, which
        // the code does not tell apart.
        AddFix(arguments.fixes, arguments, new GOVChangePDFAVersionKey(level));
    }
    AddCheck(arguments.checks, arguments, new GOVCheckPDFAVersionKey(level));
    GmComplianceDocumentID(arguments);
    // Appended last, after the version key and document ID fixes, although its check stands
    // further up. It adds no selection of its own: the last one put on the fixes before it is the
    // select-all of the document ID step.
    if (arguments.fixesAllowed) AddFix(arguments.fixes, arguments, new GOVChangePDFAXMPSchemas());
}

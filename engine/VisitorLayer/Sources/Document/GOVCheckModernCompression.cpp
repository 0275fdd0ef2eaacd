/*
 * Splits the work between a selection, which walks the document for poor compression, and a check,
 * which logs a hit for the document it is handed without looking again. One flag serves both: the
 * check passes it to its selection as the permission for unfiltered data and writes it into the
 * hit as 1 or 0.
 */
#include "GOVCheckModernCompression.h"

#include "GADeepProcessingStrategy.h"
#include "GADoc.h"
#include "GAVCheckModernCompression.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

GOVSelectModernCompression::GOVSelectModernCompression(bool allowUnfiltered) : fAllowUnfiltered(allowUnfiltered) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x2);
}

bool GOVSelectModernCompression::HasPoorCompression(const GADoc& doc, bool allowUnfiltered) {
    GAVCheckModernCompression visitor(allowUnfiltered, true);
    GADeepProcessingStrategy strategy;
    doc.Accept(visitor, strategy);
    return visitor.GetFound();
}

bool GOVSelectModernCompression::SelectDocument(GODocument* document) {
    // Null is tested first, since the document is dereferenced to reach its GADoc; a null document
    // is not selected.
    return document && HasPoorCompression(document->GetGADoc(), fAllowUnfiltered);
}

GOVCheckModernCompression::GOVCheckModernCompression(bool ignoreNonCompressed)
    : fIgnoreNonCompressed(ignoreNonCompressed) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x2);
    // The selection gets the flag's value when the check is built, so the two agree from the
    // start.
    SetSelection(new GOVSelectModernCompression(fIgnoreNonCompressed));
}

void GOVCheckModernCompression::Register() { GOVRegistry::RegisterPrototype(new GOVCheckModernCompression(false)); }

GOVisitorBase* GOVCheckModernCompression::Clone() const { return new GOVCheckModernCompression(*this); }

void GOVCheckModernCompression::GetName(GString& out) const { out = GString("Check optimal compression"); }
void GOVCheckModernCompression::GetDescription(GString& out) const { GetName(out); }

void GOVCheckModernCompression::SetUpMessages() { SetMessage(4301012); }

bool GOVCheckModernCompression::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GStringTable::GetString(301012));
    // The line is written whatever the word is; only a warning gives true.
    return word == GOVDocumentSupport::kWordWarning;
}

// The argument is not examined, so the hit rests wholly on the selection having picked the
// document.
void GOVCheckModernCompression::LogDocument(GODocument*) {
    LogHitWithNumber(GBuffer("IgnoreNonCompressed"), fIgnoreNonCompressed ? 1 : 0);
    SetFailed();
}

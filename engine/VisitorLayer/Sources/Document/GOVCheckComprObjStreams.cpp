/*
 * Walks a document's objects and logs one hit if the walk finds compressed ones. LogDocument
 * passes the document and the setting to HasCompressedObjects, which is static and so can be asked
 * without a check object. The setting fCheckAccordingPDFX narrows the walk and picks the
 * description; it travels through stored key 1 and the parameter CheckAccordingPDFX.
 */
#include "GOVCheckComprObjStreams.h"

#include "GADoc.h"
#include "GAPartialProcessingStrategy.h"
#include "GAVCheckObjectCompression.h"
#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

GOVCheckComprObjStreams::GOVCheckComprObjStreams(bool checkAccordingPDFX) : fCheckAccordingPDFX(checkAccordingPDFX) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x2);
}

void GOVCheckComprObjStreams::Register() { GOVRegistry::RegisterPrototype(new GOVCheckComprObjStreams(false)); }

GOVisitorBase* GOVCheckComprObjStreams::Clone() const {
    GOVCheckComprObjStreams* clone = new GOVCheckComprObjStreams(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckComprObjStreams::GetName(GString& out) const { GStringTable::GetString(492985, out); }

void GOVCheckComprObjStreams::GetDescription(GString& out) const {
    // With the setting on, the description is the same text as the name.
    GStringTable::GetString(fCheckAccordingPDFX ? 492985 : 492986, out);
}

void GOVCheckComprObjStreams::SaveParameters(GOValueDict& stored) { stored.PutBool(1, fCheckAccordingPDFX); }

void GOVCheckComprObjStreams::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadBool(stored, 1, fCheckAccordingPDFX);
    // The parameter still holds the value from before the load, so it is replaced to match the
    // field.
    UpdateParameters();
}

void GOVCheckComprObjStreams::PublishParameters() {
    SetParameter(GBuffer("CheckAccordingPDFX"), GValue(fCheckAccordingPDFX));
}
void GOVCheckComprObjStreams::UpdateParameters() {
    ReplaceParameter(GBuffer("CheckAccordingPDFX"), GValue(fCheckAccordingPDFX));
}
void GOVCheckComprObjStreams::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "CheckAccordingPDFX", fCheckAccordingPDFX);
}

void GOVCheckComprObjStreams::SetUpMessages() { SetMessage(4309109); }

bool GOVCheckComprObjStreams::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GStringTable::GetString(309109));
    // True stands for a record whose severity is a warning; the line is written for other
    // severities too.
    return word == GOVDocumentSupport::kWordWarning;
}

bool GOVCheckComprObjStreams::HasCompressedObjects(const GADoc& doc, bool checkAccordingPDFX) {
    GAPartialProcessingStrategy strategy(false, false);
    // Spelled so: entries under the standard "Metadata" are walked.
    strategy.SkipKey(GName("MetaData"));
    // Keys are skipped before the walk starts, because the strategy steers what Accept visits.
    if (checkAccordingPDFX) strategy.SkipKey(GName("StructTreeRoot"));
    GAVCheckObjectCompression visitor;
    doc.Accept(visitor, strategy);
    // The visitor keeps two findings apart, and either one alone makes the document count as
    // compressed.
    return visitor.FoundCompressed() || visitor.FoundMarkedCompressed();
}

void GOVCheckComprObjStreams::LogDocument(GODocument* document) {
    // The null test comes first, since the walk needs the document's GADoc. A document without a
    // finding leaves no hit and no failure.
    if (!document || !HasCompressedObjects(document->GetGADoc(), fCheckAccordingPDFX)) return;
    LogHit();
    SetFailed();
}

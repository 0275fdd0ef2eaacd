/*
 * Searches a file for streams with a compression filter that the chosen standard refuses.
 * EndDocument asks whether to report at all, lets HasRefusedFilter send a visitor through the
 * file, and logs a single hit however many streams are concerned. The one setting, fVersionCode,
 * is kept in step with the "PDFXVersion" parameter: loading pushes the code out to it, and
 * ApplyParameters reads it back.
 */
#include "GOVCheckPDFXStreamFilters.h"

#include "GADeepProcessingStrategy.h"
#include "GADoc.h"
#include "GAVCheckModernCompression.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVCheckSFName = 4305149;
constexpr int32_t kGOVCheckSFDescription = 4305150;
constexpr int32_t kGOVCheckSFMessage = 4305151;
// Key of the standard code in stored settings; with another number, settings saved earlier would
// no longer be found.
constexpr int32_t kGOVCheckSFKeyCode = 1;

}  // namespace

GOVCheckPDFXStreamFilters::GOVCheckPDFXStreamFilters(int32_t versionCode) : fVersionCode(versionCode) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x2u);
    PublishParameters();
}

GOVCheckPDFXStreamFilters::GOVCheckPDFXStreamFilters(const GOVCheckPDFXStreamFilters& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other), fVersionCode(other.fVersionCode) {}

void GOVCheckPDFXStreamFilters::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPDFXStreamFilters(0)); }

GOVisitorBase* GOVCheckPDFXStreamFilters::Clone() const {
    GOVCheckPDFXStreamFilters* clone = new GOVCheckPDFXStreamFilters(*this);
    // Copying does not publish, so the clone publishes its own code here.
    clone->PublishParameters();
    return clone;
}

void GOVCheckPDFXStreamFilters::GetName(GString& out) const { GStringTable::GetString(kGOVCheckSFName, out); }

void GOVCheckPDFXStreamFilters::GetDescription(GString& out) const {
    out = GOVDocumentSupport::FormatText(kGOVCheckSFDescription, GOPDFXSupport::GetStandardName(fVersionCode));
}

void GOVCheckPDFXStreamFilters::SaveParameters(GOValueDict& stored) { stored.PutLong(kGOVCheckSFKeyCode, fVersionCode); }

void GOVCheckPDFXStreamFilters::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, kGOVCheckSFKeyCode, fVersionCode);
    // Without this the parameter would still hold the old code, and a later ApplyParameters would
    // bring it back.
    UpdateParameters();
}

void GOVCheckPDFXStreamFilters::PublishParameters() { SetParameter(GBuffer("PDFXVersion"), GValue(fVersionCode)); }
void GOVCheckPDFXStreamFilters::UpdateParameters() { ReplaceParameter(GBuffer("PDFXVersion"), GValue(fVersionCode)); }
void GOVCheckPDFXStreamFilters::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "PDFXVersion", fVersionCode);
}

void GOVCheckPDFXStreamFilters::SetUpMessages() { SetMessage(kGOVCheckSFMessage); }

bool GOVCheckPDFXStreamFilters::HasRefusedFilter(const GADoc& doc, int32_t versionCode) {
    // Visitor and strategy are made anew for each call, so a finding in one file cannot carry over
    // to the next. The result is read after Accept, when the walk is over.
    GAVCheckModernCompression visitor(versionCode);
    GADeepProcessingStrategy strategy;
    doc.Accept(visitor, strategy);
    return visitor.GetFound();
}

void GOVCheckPDFXStreamFilters::EndDocument(GODocument* document) {
    // Asked before the search, since walking the whole file is wasted when no hit is wanted.
    if (!ShouldReport(document)) return;
    if (!HasRefusedFilter(document->GetGADoc(), fVersionCode)) return;
    LogHitWithText(GBuffer("PDFXVersion"), GOPDFXSupport::GetStandardName(fVersionCode));
    SetFailed();
}

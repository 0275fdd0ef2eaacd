/*
 * Counts the XMP schema faults found in a walk from the document catalog and logs the total as a
 * single hit. LogDocument only remembers the document; the walk and the report happen in
 * LogDocumentEnd, which does nothing unless LogDocument came before it. The version code is handed
 * to the walker, which decides what counts as a fault.
 */
#include "GOVCheckPDFAXMPSchemas.h"

#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAVCheckPDFAXMPSchemas.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVCheckPDFAXMPSchemasName = 473831;
constexpr int32_t kGOVCheckPDFAXMPSchemasMessage = 4310617;
constexpr uint32_t kGOVCheckPDFAXMPSchemasCategory = 0x20000u;
}  // namespace

GOVCheckPDFAXMPSchemas::GOVCheckPDFAXMPSchemas(int32_t versionCode) : fVersionCode(versionCode) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVCheckPDFAXMPSchemasCategory);
    PublishParameters();
}

// fDocument is not copied, so a clone starts out waiting for no document.
GOVCheckPDFAXMPSchemas::GOVCheckPDFAXMPSchemas(const GOVCheckPDFAXMPSchemas& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other), fVersionCode(other.fVersionCode) {}

void GOVCheckPDFAXMPSchemas::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPDFAXMPSchemas(6)); }

GOVisitorBase* GOVCheckPDFAXMPSchemas::Clone() const {
    GOVCheckPDFAXMPSchemas* clone = new GOVCheckPDFAXMPSchemas(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckPDFAXMPSchemas::GetName(GString& out) const { GStringTable::GetString(kGOVCheckPDFAXMPSchemasName, out); }

void GOVCheckPDFAXMPSchemas::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fVersionCode); }

void GOVCheckPDFAXMPSchemas::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 1, fVersionCode);
    // Keeps the published "Version" in step, since ApplyParameters would otherwise restore the
    // earlier code.
    UpdateParameters();
}

void GOVCheckPDFAXMPSchemas::PublishParameters() { SetParameter(GBuffer("Version"), GValue(fVersionCode)); }

void GOVCheckPDFAXMPSchemas::UpdateParameters() { ReplaceParameter(GBuffer("Version"), GValue(fVersionCode)); }

void GOVCheckPDFAXMPSchemas::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "Version", fVersionCode); }

void GOVCheckPDFAXMPSchemas::SetUpMessages() { SetMessage(kGOVCheckPDFAXMPSchemasMessage); }

void GOVCheckPDFAXMPSchemas::LogDocument(GODocument* document) { fDocument = document; }

void GOVCheckPDFAXMPSchemas::LogDocumentEnd() {
    GODocument* document = fDocument;
    // Cleared ahead of the early returns, so the pointer is dropped in each case and a second end
    // call reports nothing.
    fDocument = nullptr;
    if (!document) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid()) return;
    GAVCheckPDFAXMPSchemas walker(fVersionCode);
    GADeepProcessingStrategy strategy;
    // The walker gathers its count during this walk, so GetCount is meaningful only afterwards.
    catalog.Accept(walker, strategy);
    // Without faults the check stays unfailed. Three faults give one hit whose "Occurrences" is 3,
    // not three hits.
    if (walker.GetCount() < 1) return;
    LogHitWithNumber(GBuffer("Occurrences"), walker.GetCount());
    SetFailed();
}

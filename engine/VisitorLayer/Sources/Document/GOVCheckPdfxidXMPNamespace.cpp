/*
 * Examines the PDF/X identification properties in the document's XMP metadata and logs each
 * departure as a separate hit. SetUpMessages creates the two extra configurations that LogDocument
 * logs to, so it has to run first. For each hit LogDocument draws a new serial number into
 * fHitNumber, and MakeObjectID builds that number into the object ID.
 */
#include "GOVCheckPdfxidXMPNamespace.h"

#include <memory>

#include "GBuffer.h"
#include "GInstanceNumber.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOXMPMetadata.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GrUniqueObjectID.h"

namespace {
constexpr int32_t kGOVPdfxidName = 473843;
constexpr int32_t kGOVPdfxidMissingMetadata = 4310385;
constexpr int32_t kGOVPdfxidInvalidProperty = 4310386;
constexpr int32_t kGOVPdfxidVersionMissing = 4310387;
const char* const kGOVPdfxidNamespace = "http://www.npes.org/pdfx/ns/id/";
}  // namespace

GOVCheckPdfxidXMPNamespace::GOVCheckPdfxidXMPNamespace() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x20000u);
}

void GOVCheckPdfxidXMPNamespace::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPdfxidXMPNamespace()); }

void GOVCheckPdfxidXMPNamespace::GetName(GString& out) const { GStringTable::GetString(kGOVPdfxidName, out); }

void GOVCheckPdfxidXMPNamespace::SetUpMessages() {
    SetMessage(kGOVPdfxidMissingMetadata);
    fInvalid = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fInvalid, kGOVPdfxidInvalidProperty);
    fVersionMissing = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fVersionMissing, kGOVPdfxidVersionMissing);
}

// Wraps the ID of the base class together with the current hit number, so that several hits on one
// document stay separate report items. Release hands the inner ID over to the new one.
void GOVCheckPdfxidXMPNamespace::MakeObjectID(GAutoPtr<GrObjectID>& out) {
    GAutoPtr<GrObjectID> inner;
    GOVDefaultCheck::MakeObjectID(inner);
    out = GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, inner.Release(), fHitNumber));
}

void GOVCheckPdfxidXMPNamespace::LogDocument(GODocument* document) {
    if (!document) return;
    GOXMPMetadata* xmp = document->GetXMP(false);
    if (!xmp) {
        // The number is drawn before the hit is logged, so that an ID made for this hit carries it
        // and not the number of an earlier one.
        fHitNumber = GNextSerialNumber();
        LogHit();
        SetFailed();
        return;
    }
    bool version = false;
    // Metadata that exists but is not parsed skips the loop, leaves version false and ends as a
    // missing version, not as missing metadata.
    if (xmp->IsParsed()) {
        std::unique_ptr<GOXMPPropertyIterator> it(xmp->BeginProperties(GBuffer(kGOVPdfxidNamespace), true));
        for (; it && !it->AtEnd(); it->Next()) {
            const GOXMPPropertyIterator::Item* item = it->GetItem();
            if (!item || item->path.IsEmpty()) continue;
            // The whole path is compared, prefix included, and the value of the property is not
            // looked at.
            if (item->path == GBuffer("pdfxid:GTS_PDFXVersion")) {
                version = true;
                continue;
            }
            fHitNumber = GNextSerialNumber();
            LogConfigurationWithText(fInvalid, GBuffer("PropertyName"), GString(item->path, GUTF8Encoding::Instance()));
            SetFailed();
        }
    }
    // Hits from the loop stand whatever happens here: one foreign property and no version property
    // give two hits.
    if (version) return;
    fHitNumber = GNextSerialNumber();
    LogConfiguration(fVersionMissing);
    SetFailed();
}

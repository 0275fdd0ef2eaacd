/*
 * Looks in the catalog's XMP metadata for three properties of one namespace and logs a hit for
 * each that is absent, or a single hit when no metadata can be read. LogDocument takes its
 * findings from ReadIdentifiers and logs them to the two configurations that SetUpMessages
 * creates. Before each hit it stores a new serial number in fHitNumber, the state from which
 * MakeObjectID builds the object's identity.
 */
#include "GOVCheckXMPFileIdentifiers.h"

#include "GAutoPtr.h"
#include "GException.h"
#include "GInstanceNumber.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOXMPMetadata.h"
#include "GStringTable.h"
#include "GrUniqueObjectID.h"

namespace {
constexpr int32_t kGOVCheckXIName = 494454;
constexpr int32_t kGOVCheckXIMissingIdentifier = 4310161;
constexpr int32_t kGOVCheckXIMissingMetadata = 4310177;
constexpr uint32_t kGOVCheckXICategory = 131072u;
constexpr const char* kGOVCheckXINamespace = "http://ns.adobe.com/xap/1.0/mm/";
constexpr const char* kGOVCheckXINames[GOVCheckXMPFileIdentifiers::kIdentifierCount] = {"VersionID", "DocumentID",
                                                                                        "RenditionClass"};
}  // namespace

GOVCheckXMPFileIdentifiers::GOVCheckXMPFileIdentifiers() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVCheckXICategory);
    SetSelection(nullptr);
}

// Copies the configuration pointers, not the configurations, so a clone refers to the same two as
// its source.
GOVCheckXMPFileIdentifiers::GOVCheckXMPFileIdentifiers(const GOVCheckXMPFileIdentifiers& other)
    : GOVDefaultCheck(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fMissingIdentifier(other.fMissingIdentifier),
      fMissingMetadata(other.fMissingMetadata),
      fHitNumber(other.fHitNumber) {}

void GOVCheckXMPFileIdentifiers::Register() { GOVRegistry::RegisterPrototype(new GOVCheckXMPFileIdentifiers()); }

const char* GOVCheckXMPFileIdentifiers::IdentifierName(int32_t index) {
    return index >= 0 && index < kIdentifierCount ? kGOVCheckXINames[index] : "";
}

// On false the array is left untouched, so a caller may read present only after true.
bool GOVCheckXMPFileIdentifiers::ReadIdentifiers(GODocument& document, bool present[kIdentifierCount]) {
    GOXMPMetadata xmp;
    if (!document.ReadCatalogMetadata(xmp)) return false;
    for (int32_t i = 0; i < kIdentifierCount; ++i) {
        try {
            present[i] = xmp.Exists(GBuffer(kGOVCheckXINamespace), GBuffer(kGOVCheckXINames[i]));
        } catch (const GException&) {
            present[i] = false;
        }
    }
    return true;
}

GOVisitorBase* GOVCheckXMPFileIdentifiers::Clone() const { return new GOVCheckXMPFileIdentifiers(*this); }

void GOVCheckXMPFileIdentifiers::GetName(GString& out) const { GStringTable::GetString(kGOVCheckXIName, out); }

void GOVCheckXMPFileIdentifiers::SetUpMessages() {
    fMissingIdentifier = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fMissingIdentifier, kGOVCheckXIMissingIdentifier);
    fMissingMetadata = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fMissingMetadata, kGOVCheckXIMissingMetadata);
}

// The document extended by the latest hit number, so that no two hits of
// the check share an object.
void GOVCheckXMPFileIdentifiers::MakeObjectID(GAutoPtr<GrObjectID>& out) {
    GAutoPtr<GrObjectID> inner;
    GOVDefaultCheck::MakeObjectID(inner);
    // Release hands the document's own ID over to the new object, so inner must not be used after
    // this.
    out = GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, inner.Release(), fHitNumber));
}

void GOVCheckXMPFileIdentifiers::LogDocument(GODocument* document) {
    if (!document) return;
    bool present[kIdentifierCount] = {};
    if (!ReadIdentifiers(*document, present)) {
        // Drawn before logging, so that an object ID made for this hit carries its number and not
        // that of the hit before.
        fHitNumber = GNextSerialNumber();
        LogConfiguration(fMissingMetadata);
        SetFailed();
        // Without metadata the three identifiers are not reported one by one as well.
        return;
    }
    for (int32_t i = 0; i < kIdentifierCount; ++i) {
        if (present[i]) continue;
        fHitNumber = GNextSerialNumber();
        LogConfigurationWithText(fMissingIdentifier, GBuffer("InfoType"), GString(kGOVCheckXINames[i]));
        SetFailed();
    }
}

/*
 * Looks for XMP namespace declarations whose prefix differs from the one required by the table of
 * GOVChangePDFX4XMPPrefixes. FindWrongPrefixes does the search for both classes and passes each
 * find to a callback, whose answer decides whether the search goes on. The selection stops at the
 * first find, while the check logs each one. fHitNumber links LogDocument to MakeObjectID and has
 * to be set before the hit is logged.
 */
#include "GOVCheckPDFX4XMPPrefixes.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GException.h"
#include "GInstanceNumber.h"
#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVChangePDFX4XMPPrefixes.h"
#include "GOVRegistry.h"
#include "GOXMPMetadata.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GrUniqueObjectID.h"

namespace {
constexpr int32_t kGOVCheckPDFX4XMPPrefixesName = 433320;
constexpr int32_t kGOVSelectPDFX4XMPPrefixesName = 473837;
constexpr int32_t kGOVCheckPDFX4XMPPrefixesMessage = 4310419;
}  // namespace

void GOVCheckPDFX4XMPPrefixes::FindWrongPrefixes(
    GODocument* document,
    const std::function<bool(const GBuffer& uri, const GBuffer& used, const GBuffer& required)>& found) {
    if (!document) return;
    GBuffer packet;
    // A GException while the catalog or the stream is read ends the search without a find, so an
    // unreadable document is neither selected nor reported.
    try {
        GADict catalog;
        document->GetGADoc().GetCatalog(catalog);
        if (!catalog.IsValid() || !catalog.Has(GName("Metadata"))) return;
        GAObject metadata;
        catalog.Get(metadata, GName("Metadata"));
        if (metadata.GetType() != 128) return;
        GAStream(metadata).GetData(packet);
    } catch (const GException&) {
        return;
    }
    GOXMPMetadata::NamespaceList declared;
    GOXMPMetadata::ListNamespaceDeclarations(packet, declared);
    const GOXMPMetadata::NamespaceList& required = GOVChangePDFX4XMPPrefixes::GetPrefixTable();
    // A declaration is wrong only if its URI is in the table with another prefix. Namespaces that
    // the table does not list are passed over, whatever their prefix.
    for (const auto& declaration : declared)
        for (const auto& rule : required)
            if (declaration.first == rule.first && declaration.second != rule.second) {
                // A false answer ends the whole search, not just the rules for this declaration.
                if (!found(declaration.first, declaration.second, rule.second)) return;
                // Leaves only the inner loop: a declaration is reported once at most, and the next
                // one is still examined.
                break;
            }
}

GOVSelectPDFX4XMPPrefixes::GOVSelectPDFX4XMPPrefixes() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x20000u);
}

void GOVSelectPDFX4XMPPrefixes::Register() { GOVRegistry::RegisterPrototype(new GOVSelectPDFX4XMPPrefixes()); }

void GOVSelectPDFX4XMPPrefixes::GetName(GString& out) const {
    GStringTable::GetString(kGOVSelectPDFX4XMPPrefixesName, out);
}

bool GOVSelectPDFX4XMPPrefixes::SelectDocument(GODocument* document) {
    bool wrong = false;
    GOVCheckPDFX4XMPPrefixes::FindWrongPrefixes(document, [&wrong](const GBuffer&, const GBuffer&, const GBuffer&) {
        wrong = true;
        // One find settles the answer, so the rest of the packet need not be compared.
        return false;
    });
    return wrong;
}

GOVCheckPDFX4XMPPrefixes::GOVCheckPDFX4XMPPrefixes() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x20000u);
}

void GOVCheckPDFX4XMPPrefixes::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPDFX4XMPPrefixes()); }

void GOVCheckPDFX4XMPPrefixes::GetName(GString& out) const {
    GStringTable::GetString(kGOVCheckPDFX4XMPPrefixesName, out);
}

void GOVCheckPDFX4XMPPrefixes::SetUpMessages() { SetMessage(kGOVCheckPDFX4XMPPrefixesMessage); }

void GOVCheckPDFX4XMPPrefixes::MakeObjectID(GAutoPtr<GrObjectID>& out) {
    GAutoPtr<GrObjectID> inner;
    GOVDefaultCheck::MakeObjectID(inner);
    // The default ID is wrapped together with the hit number, which keeps several finds in one
    // document apart. Release gives up inner's hold on the default ID, as the wrapper takes the
    // pointer.
    out = GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, inner.Release(), fHitNumber));
}

void GOVCheckPDFX4XMPPrefixes::LogDocument(GODocument* document) {
    FindWrongPrefixes(document, [this](const GBuffer& uri, const GBuffer& used, const GBuffer& required) {
        // A fresh number for each find; reusing one would give two hits the same number in their
        // IDs.
        fHitNumber = GNextSerialNumber();
        SetRecordText(GBuffer("NamespaceURI"), GString(uri, GUTF8Encoding::Instance()));
        SetRecordText(GBuffer("UsedNamespacePrefix"), GString(used, GUTF8Encoding::Instance()));
        LogHitWithText(GBuffer("RequiredNamespacePrefix"), GString(required, GUTF8Encoding::Instance()));
        SetFailed();
        // Going on makes the remaining wrong declarations get their own hits.
        return true;
    });
}

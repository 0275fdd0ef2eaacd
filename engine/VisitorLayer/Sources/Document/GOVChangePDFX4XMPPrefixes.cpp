/*
 * Puts the standard prefixes into a document's XMP metadata by handing a fixed table of namespaces
 * to ReplaceNamespaces, then stores the metadata and logs a hit.
 */
#include "GOVChangePDFX4XMPPrefixes.h"

#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

GOVChangePDFX4XMPPrefixes::GOVChangePDFX4XMPPrefixes() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x20000u);
}

const GOXMPMetadata::NamespaceList& GOVChangePDFX4XMPPrefixes::GetPrefixTable() {
    // The table is built on the first call and lives until the program ends, so the returned
    // reference stays valid and callers share one list.
    static const GOXMPMetadata::NamespaceList table = {
        {GBuffer("http://purl.org/dc/elements/1.1/"), GBuffer("dc")},
        {GBuffer("http://ns.adobe.com/pdf/1.3/"), GBuffer("pdf")},
        {GBuffer("http://ns.adobe.com/xap/1.0/"), GBuffer("xmp")},
        {GBuffer("http://ns.adobe.com/xap/1.0/mm/"), GBuffer("xmpMM")},
        {GBuffer("http://www.npes.org/pdfx/ns/id/"), GBuffer("pdfxid")},
    };
    return table;
}

void GOVChangePDFX4XMPPrefixes::Register() {
    GetPrefixTable();
    GOVRegistry::RegisterPrototype(new GOVChangePDFX4XMPPrefixes());
}

void GOVChangePDFX4XMPPrefixes::GetName(GString& out) const { GStringTable::GetString(433320, out); }
void GOVChangePDFX4XMPPrefixes::SetUpMessages() { SetMessage(4310390); }

int32_t GOVChangePDFX4XMPPrefixes::ChangeDocument(GODocument* document) {
    // A null document and one without XMP metadata both yield null here, and the fix then returns
    // 0 without logging.
    GOXMPMetadata* xmp = document ? document->GetXMP(false) : nullptr;
    if (!xmp) return 0;
    xmp->ReplaceNamespaces(GetPrefixTable());
    // Storing has to follow the replacement, so that the metadata is stored with its new prefixes.
    document->StoreXMP();
    LogHit();
    return 3;
}

/*
 * Logs one hit and fails the document unless its XMP metadata yields a MetadataDate. Missing
 * metadata, a failed lookup and an empty value all end as an empty buffer, so a single test
 * decides.
 */
#include "GOVCheckMetadataDate.h"

#include "GBuffer.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOXMPMetadata.h"
#include "GString.h"
#include "GStringTable.h"

GOVCheckMetadataDate::GOVCheckMetadataDate() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x20000u);
}

void GOVCheckMetadataDate::Register() { GOVRegistry::RegisterPrototype(new GOVCheckMetadataDate()); }

void GOVCheckMetadataDate::GetName(GString& out) const { GStringTable::GetString(433220, out); }

void GOVCheckMetadataDate::LogDocument(GODocument* document) {
    if (!document) return;
    GBuffer date;
    if (GOXMPMetadata* xmp = document->GetXMP(false)) {
        // Clears whatever the lookup may have left in the buffer, so that only a result of kFound
        // can count as a date.
        if (xmp->GetDate(GBuffer("http://ns.adobe.com/xap/1.0/"), GBuffer("MetadataDate"), date) != GOXMPMetadata::kFound)
            date = GBuffer();
    }
    if (!date.IsEmpty()) return;
    LogHit();
    SetFailed();
}

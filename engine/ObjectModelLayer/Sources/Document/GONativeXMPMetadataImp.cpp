/*
 * Stores an XMP packet as the "Metadata" stream of the document catalog, replacing an entry
 * already there, and reads it back from the same place.
 */
#include "GONativeXMPMetadataImp.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GTable.h"

GONativeXMPMetadataImp::~GONativeXMPMetadataImp() = default;

void GONativeXMPMetadataImp::Write(const GADoc& document, const GBuffer& packet) {
    const GADict dict(document, kGADirect);
    dict.Put(GName("Type"), GAName(document, GBuffer("Metadata"), kGADirect));
    dict.Put(GName("Subtype"), GAName(document, GBuffer("XML"), kGADirect));
    const GTable<GAFilter> none;
    // Indirect, because PDF allows a stream only as an indirect object; the empty filter table
    // leaves the packet bytes unencoded.
    const GAStream stream(document, dict, packet, none, kGAIndirect);
    GADict catalog;
    document.GetCatalog(catalog);
    catalog.Put(GName("Metadata"), stream);
}

bool GONativeXMPMetadataImp::Read(const GADoc& document, GBuffer& packet) {
    // Emptied first, so a false result does not hand back an earlier packet.
    packet.SetLength(0);
    GADict catalog;
    document.GetCatalog(catalog);
    GAObject value;
    catalog.Get(value, GName("Metadata"));
    if (value.GetType() != kGAStream) return false;
    GAStream(value).GetData(packet);
    return true;
}

#pragma once
// The XMP packet of a whole document, moved through the native metadata
// implementation as it is: no check and no state here.
#include "GADoc.h"
#include "GBuffer.h"

// Replaces the catalog's metadata stream by a new one of the packet.
void GOWriteDocumentXMPMetadata(const GADoc& document, const GBuffer& packet);
// The decoded bytes of the catalog's metadata stream; false (and an empty
// buffer) when there is none.
bool GOReadDocumentXMPMetadata(const GADoc& document, GBuffer& packet);

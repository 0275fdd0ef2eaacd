#pragma once
// Moves the XMP packet of a document between the document and the
// metadata object; made by the implementation factory and owned by the
// object it serves.
#include "GNonCopyable.h"

class GADoc;
class GBuffer;

class GOXMPMetadataImp : public GNonCopyable {
public:
    virtual ~GOXMPMetadataImp();
    // Replaces the catalog's "Metadata" by a new stream of the packet.
    virtual void Write(const GADoc& document, const GBuffer& packet) = 0;
    // The decoded bytes of the catalog's "Metadata" stream; false (and an
    // empty buffer) when there is no such stream.
    virtual bool Read(const GADoc& document, GBuffer& packet) = 0;
};

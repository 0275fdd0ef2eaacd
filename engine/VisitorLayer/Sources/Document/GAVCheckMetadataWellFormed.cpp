#include "GAVCheckMetadataWellFormed.h"

#include "GAStream.h"
#include "GAVCheckMetadataFilter.h"
#include "GBuffer.h"
#include "GException.h"
#include "GOXMPMetadata.h"

void GAVCheckMetadataWellFormed::VisitStream(const GAStream& stream) {
    if (!GAVCheckMetadataFilter::IsXMPMetadataStream(stream)) return;
    GBuffer packet;
    try {
        stream.GetData(packet);
    } catch (const GException&) {
        // Metadata that cannot be read is no well-formed metadata; one
        // damaged stream must not hide the state of the others.
        ++fCount;
        return;
    }
    if (!GOXMPMetadata(packet).IsParsed()) ++fCount;
}

/*
 * Builds the profile parser on the first signature request and reuses it for later ones.
 */
#include "GICCProfileReader.h"

#include "GInStream.h"
#include "GOICCProfileReader.h"

GICCProfileReader::GICCProfileReader(GInStream* stream, bool owned)
    : fStream(stream), fOwned(owned), fReader(nullptr) {}

GICCProfileReader::~GICCProfileReader() {
    // The parser goes before the stream it was built on.
    delete fReader;
    if (fOwned) delete fStream;
}

GBuffer GICCProfileReader::GetColorSpaceSignature() {
    if (!fStream) return GBuffer();
    if (!fReader) fReader = new GOICCProfileReader(*fStream);
    return fReader->GetColorSpaceSignature();
}

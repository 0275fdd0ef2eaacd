#pragma once
// Reads the boxes of a JP2/JPX file at construction: checks the signature,
// fills a GJPXImageInfo from the header boxes and keeps the contents of the
// contiguous-codestream box. The parse ends at the last box or at the first
// box it cannot handle (an unsupported or malformed header box); what was
// read before stays in the info. A box shorter than its declared length
// raises GSimpleException 2453 from the constructor.
#include <cstdint>

#include "GJPXBoxReader.h"
#include "GJPXImageInfo.h"
#include "GMemoryInStream.h"
#include "GSmartPtr.h"

class GInStream;

class GJPXParser : public GJPXBoxReader {
public:
    // Borrows the source for the duration of the constructor.
    explicit GJPXParser(GInStream& source);
    ~GJPXParser();

    // False when the data do not begin with the JP2 signature box.
    bool IsValid() const { return fValid; }
    const GJPXImageInfoRef& GetInfo() const { return fInfo; }
    // A stream over the contents of the codestream box; null when the parse
    // found none.
    const GSmartPtr<GMemoryInStream>& GetCodestream() const { return fCodestream; }

    // Whether `data` is a bare codestream (a start-of-codestream marker and
    // an image-size marker segment, without the JP2 wrapper, as PDF allows
    // JPXDecode data to be); if so fills the image size, component count and
    // bit depth (0 when the components differ) of `info` from the image-size
    // segment.
    static bool ReadBareCodestreamHeader(const GBuffer& data, GJPXImageInfo& info);

private:
    void Parse();
    bool ReadHeader();
    bool ReadImageHeader();
    bool ReadColorSpecification();
    bool ReadPalette();
    bool ReadComponentMapping();
    bool ReadChannelDefinition();
    bool ReadResolution();

    bool fValid;
    GJPXImageInfoRef fInfo;
    GSmartPtr<GMemoryInStream> fCodestream;
};

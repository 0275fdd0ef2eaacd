#pragma once
// JPX encoding: reads interleaved samples from its source, row after row
// (one byte per sample up to 8 bits, two bytes most significant first up to
// 16 bits), and delivers a JP2 file whose header boxes come from the image
// info that its maker supplies and whose codestream is encoded with the
// options. The file is made at the first Read in a temporary file of the
// engine's private temporary folder, removed when the filter goes.
//
// Read encodes the whole image at the first call: GSimpleException 2462 when
// the source ends before the image does, the info describes no image the
// encoder can make, or the codestream cannot be encoded; 2460 when the
// temporary file cannot be written. Rewind goes back to the first encoded
// byte without encoding again. Clone is not supported (null).
#include <cstdint>

#include "GJPXEncodeOptions.h"
#include "GJPXFilter.h"
#include "GJPXImageInfo.h"

class GBuffer;

class GJPXEncode : public GJPXFilter {
public:
    // Borrows the source, which must outlive the filter.
    GJPXEncode(GInStream& source, const GJPXImageInfoRef& info, const GJPXEncodeOptions& options);
    // Takes ownership of a heap-allocated source.
    GJPXEncode(GInStream* source, const GJPXImageInfoRef& info, const GJPXEncodeOptions& options);

private:
    // Encodes the image into the temporary file; the stream of its bytes.
    GInStream* MakeResult() override;
    void WriteHeaderBoxes(GBuffer& out) const;

    GJPXImageInfoRef fInfo;
    GJPXEncodeOptions fOptions;
};

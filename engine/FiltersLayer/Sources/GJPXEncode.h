#pragma once
// JPX encoding: reads interleaved samples from its source, row after row
// (one byte per sample up to 8 bits, two bytes most significant first up to
// 16 bits), and delivers a JP2 file whose header boxes come from the image
// info that its maker supplies and whose codestream is encoded with the
// options. The file is made at the first Read in a temporary file of the
// engine's private temporary folder, removed when the filter goes.
#include <cstdint>

#include "GInStream.h"
#include "GJPXEncodeOptions.h"
#include "GJPXImageInfo.h"
#include "GSmartPtr.h"

class GBuffer;

class GJPXEncode : public GInStream {
public:
    // Borrows the source, which must outlive the filter.
    GJPXEncode(GInStream& source, const GJPXImageInfoRef& info, const GJPXEncodeOptions& options);
    // Takes ownership of a heap-allocated source.
    GJPXEncode(GInStream* source, const GJPXImageInfoRef& info, const GJPXEncodeOptions& options);
    ~GJPXEncode() override;

    // Not supported: null.
    GInStream* Clone() override;
    // Encodes the whole image at the first call: GSimpleException 2462 when
    // the source ends before the image does, the info describes no image the
    // encoder can make, or the codestream cannot be encoded; 2460 when the
    // temporary file cannot be written.
    int32_t Read(GBuffer& out, int32_t max) override;
    // Back to the first encoded byte, without encoding again; nothing before
    // the first Read.
    void Rewind() override;

private:
    void Encode();
    void WriteHeaderBoxes(GBuffer& out) const;

    GInStream* fSource;
    bool fOwnsSource;
    bool fEncoded;
    GSmartPtr<GInStream> fCurrent;
    GJPXImageInfoRef fInfo;
    GJPXEncodeOptions fOptions;
};

#pragma once
// The "JPXDecode" filter: reads the JP2/JPX boxes of its source, decodes the
// codestream and delivers the samples row after row, the components of each
// sample interleaved, one byte per sample up to 8 bits and two bytes (most
// significant first) up to 16 bits.
//
// The decoded samples pass through a temporary file in the engine's private
// temporary folder (removed when the filter goes), so that an image of any
// size costs bounded memory once decoded.
//
// Data that are a codestream by itself, without the JP2 wrapper, are
// decoded too; the image-size segment then describes the image and there is
// no colour specification.
//
// Components sampled more sparsely than the image (4:2:0 colour) give each
// pixel the sample whose area holds it; sYCC colour comes out as RGB.
//
// Read decodes the whole image at the first call: GSimpleException 2452 when
// there is no codestream or it cannot be decoded, or when it does not hold
// the image that the header describes (or one beyond the decoder's limits).
// Rewind goes back to the first decoded byte without decoding again. Clone is
// not supported (null).
#include <cstdint>

#include "GJPXFilter.h"
#include "GJPXImageInfo.h"
#include "GMemoryInStream.h"
#include "GSmartPtr.h"

class GJPXDecode : public GJPXFilter {
public:
    // Borrows the source, which must outlive the filter. Nothing is read.
    explicit GJPXDecode(GInStream& source);
    // Takes ownership of a heap-allocated source.
    explicit GJPXDecode(GInStream* source);

    // Reads the boxes once and returns what they say; GSimpleException 2452
    // when the data are not a JP2/JPX file, 2453 when a box is cut short.
    GJPXImageInfoRef GetImageInfo();
    // Before the first Read: the filter delivers the image's first opacity
    // channel (plain or premultiplied, as the channel definitions name it)
    // alone, one sample a pixel, in place of its colours: the image's own
    // soft mask. An image without one fails as one without colours does
    // (GSimpleException 2452).
    void DeliverOpacity() { fOpacity = true; }

private:
    void Parse();
    // Takes the whole source as a codestream without the JP2 wrapper;
    // GSimpleException 2452 when it is not one.
    void ParseBareCodestream();
    // Decodes the image into the temporary file; the stream of its samples.
    GInStream* MakeResult() override;

    bool fParsed;
    bool fOpacity = false;
    // Set when reading the boxes failed: the source has moved on.
    bool fParseFailed;
    GSmartPtr<GMemoryInStream> fCodestream;
    GJPXImageInfoRef fInfo;
};

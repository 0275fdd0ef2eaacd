#pragma once
// A stream of the samples of a JPX (JPEG 2000) image that also tells what
// the image's header says: its size, components, bit depth and colour.
#include "GInStream.h"
#include "GJPXImageInfo.h"

class GAJPXDecodeStream : public GInStream {
public:
    // The image description parsed from the JPX header; GSimpleException
    // 2452 when the header cannot be parsed.
    virtual GJPXImageInfoRef GetImageInfo() = 0;

protected:
    GAJPXDecodeStream() = default;
};

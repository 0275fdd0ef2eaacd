/*
 * Forwards reading, skipping, rewinding and the image description to one owned GJPXDecode, so
 * position and parsed state live in the decoder alone.
 */
#include "GANativeJPXDecodeStream.h"

#include <utility>

#include "GJPXDecode.h"

GANativeJPXDecodeStream::GANativeJPXDecodeStream(GInStream* source) : fDecoder(new GJPXDecode(source)) {}

GANativeJPXDecodeStream::GANativeJPXDecodeStream(GInStream& source) : fDecoder(new GJPXDecode(source)) {}

GANativeJPXDecodeStream::GANativeJPXDecodeStream(std::unique_ptr<GJPXDecode> decoder)
    : fDecoder(std::move(decoder)) {}

// Defined here because unique_ptr needs the complete GJPXDecode to delete it, and the header only
// declares the class.
GANativeJPXDecodeStream::~GANativeJPXDecodeStream() {}

GInStream* GANativeJPXDecodeStream::Clone() {
    std::unique_ptr<GInStream> clone(fDecoder->Clone());
    // The decoder's clone comes back as a plain GInStream. Until the cast succeeds, clone keeps
    // ownership, so a stream of another type is deleted on the early return.
    GJPXDecode* decoder = dynamic_cast<GJPXDecode*>(clone.get());
    if (!decoder) return nullptr;
    clone.release();
    std::unique_ptr<GJPXDecode> owned(decoder);
    return new GANativeJPXDecodeStream(std::move(owned));
}

int32_t GANativeJPXDecodeStream::Read(GBuffer& out, int32_t max) { return fDecoder->Read(out, max); }

int64_t GANativeJPXDecodeStream::Skip(int64_t n) { return fDecoder->Skip(n); }

void GANativeJPXDecodeStream::Rewind() { fDecoder->Rewind(); }

GJPXImageInfoRef GANativeJPXDecodeStream::GetImageInfo() { return fDecoder->GetImageInfo(); }

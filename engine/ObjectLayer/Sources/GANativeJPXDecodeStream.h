#pragma once
// Presents the engine's JPX decoder as a GAJPXDecodeStream over a source of
// JPX data.
#include <cstdint>
#include <memory>

#include "GAJPXDecodeStream.h"

class GJPXDecode;

class GANativeJPXDecodeStream : public GAJPXDecodeStream {
public:
    // Takes over the source, which goes with the stream.
    explicit GANativeJPXDecodeStream(GInStream* source);
    // Borrows the source, which must outlive the stream.
    explicit GANativeJPXDecodeStream(GInStream& source);
    ~GANativeJPXDecodeStream() override;

    // An adapter over the decoder's clone; null when the decoder cannot be
    // cloned.
    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    int64_t Skip(int64_t n) override;
    void Rewind() override;
    GJPXImageInfoRef GetImageInfo() override;

private:
    explicit GANativeJPXDecodeStream(std::unique_ptr<GJPXDecode> decoder);

    std::unique_ptr<GJPXDecode> fDecoder;
};

#pragma once
// The decoded samples of an image for a fix that encodes them again: the
// image's sample stream, which ends in the engine's exception 2453 when
// the data end before the image's decoded size or a decoder underneath
// ended them early on damage. A fix that takes fewer samples than the image
// promises would write a shorter image and count it as changed.
#include <cstdint>
#include <memory>

#include "GInStream.h"

class GOImageInterface;

class GOVImageSamples : public GInStream {
public:
    // Null when the image gives no sample stream.
    static GOVImageSamples* Open(GOImageInterface& image);
    GOVImageSamples(GInStream* source, int64_t expected);

    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;
    int32_t DataError() const override { return fSource->DataError(); }

private:
    std::unique_ptr<GInStream> fSource;
    int64_t fExpected;
    int64_t fRead = 0;
};

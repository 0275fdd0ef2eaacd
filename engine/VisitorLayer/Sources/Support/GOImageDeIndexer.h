#pragma once
// The pixels of an image in an Indexed colour space as colours of its base
// space: for every pixel, the base colour's components as 8-bit samples,
// each component's range mapped onto 0 to 255 (truncated). It reads the
// image's index samples on demand, one read's worth at a time; an index
// above the palette's hival looks up hival.
#include <cstdint>
#include <memory>

#include "GBuffer.h"
#include "GFilterInStream.h"
#include "GOColorSpaceResource.h"
#include "GSharedObject.h"
#include "GTable.h"

class GOImageInterface;
class GOImageSampleDecoder;
class GOIndexedSpace;

class GOImageDeIndexer : public GFilterInStream {
public:
    // Raises 1116001 for an image whose colour space is not Indexed or whose
    // base space has no components, and the sample decoder's and the bit
    // expander's errors for a depth they cannot unpack.
    explicit GOImageDeIndexer(GOImageInterface& image);
    ~GOImageDeIndexer() override;

    // A de-indexer over a clone of the source at the same place; null when
    // the source cannot be cloned.
    GInStream* Clone() override;
    // Whole pixels are decoded; bytes beyond `max` wait for the next read.
    // Fewer bytes when the data end, -1 once nothing more comes.
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

    int32_t GetComponentCount() const { return fComponents; }
    // (v - min) / (max - min) x 255 truncated toward zero; values outside
    // the range (and a range of no width) are held to its ends.
    static uint8_t ComponentToByte(double v, const GORange& range);

private:
    GOImageDeIndexer(GInStream* source, const GOImageDeIndexer& model);

    GOImageSampleDecoder* fDecoder;  // owned
    GSharedObject<GOColorSpaceResource> fColorSpace;
    int32_t fComponents;
    GBuffer fPending;
    GTable<GORange> fRanges;
    int32_t fSampleBytes;  // bytes of one index sample in the source
    GBuffer fSamples;      // scratch
    GBuffer fChunk;        // scratch
};

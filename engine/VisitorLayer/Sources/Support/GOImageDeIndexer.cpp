/*
 * Turns palette indices into 8-bit components of the base colour space, as a stream.
 * DeIndexerSource checks the image and supplies index samples of whole bytes; Read decodes each
 * one, looks up its colour and scales the components with ComponentToByte. Because whole pixels
 * are produced, a read can yield more than was asked; the surplus waits in fPending and leads the
 * next read, so it belongs to the stream position and is copied by Clone and dropped by Rewind.
 */
#include "GOImageDeIndexer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "GImageBitExpander.h"
#include "GOColorValue.h"
#include "GOImageFilterSource.h"
#include "GOImageInterface.h"
#include "GOImageMessageIDs.h"
#include "GOIndexedSpace.h"
#include "GOIndexedValue.h"
#include "GOSimpleException.h"
#include "GOUniformColorSpace.h"
#include "GSizeBase.h"

namespace {

// The image's index samples: one byte per sample below 8 bits, the decoded
// data as they are from 8 bits on.
GInStream* DeIndexerSource(GOImageInterface& image) {
    GOColorSpaceResource* space = image.GetColorSpace();
    // The casts to GOIndexedSpace in the constructor and in Read rely on this check.
    if (!space || image.IsImageMask() || space->GetColorSpaceType() != GOColorSpaceResource::kIndexed)
        throw GOSimpleException(kGOCouldNotGetImageColorSpace);
    const int32_t bits = image.GetBitsPerComponent();
    if (!GOImageIsSupportedBitWidth(bits)) throw GOSimpleException(kGOCouldNotGetBitsPerComponent);
    int32_t width = 0, height = 0;
    image.GetSize(width, height);
    GInStream* data = image.GetSampleStream(false);
    if (bits > 7) return data;
    // The expander adopts the data, and deletes them when it refuses.
    return new GImageBitExpander(data, GSizeBase<int32_t>(width, height), image.GetNumberOfComponents(), bits);
}

}  // namespace

// Lookup values lie inside the ranges; anything else is held to the ends
// rather than converted out of the range of a byte.
uint8_t GOImageDeIndexer::ComponentToByte(double v, const GORange& range) {
    const double span = range.max - range.min;
    // Written as a negation so that a NaN span also ends here; the test of `scaled` below does the
    // same for a NaN value.
    if (!(span > 0)) return 0;
    const double scaled = (v - range.min) / span * 255.0;
    if (!(scaled > 0)) return 0;
    if (scaled >= 255.0) return 255;
    // Truncates: 0.5 in a range of 0 to 1 gives 127.5 and so 127.
    return static_cast<uint8_t>(static_cast<int32_t>(scaled));
}

GOImageDeIndexer::GOImageDeIndexer(GOImageInterface& image)
    : GFilterInStream(DeIndexerSource(image)), fDecoder(nullptr), fComponents(0),
      fSampleBytes((image.GetBitsPerComponent() + 7) / 8) {
    GOIndexedSpace* indexed = static_cast<GOIndexedSpace*>(image.GetColorSpace());
    fColorSpace = indexed;
    GOColorSpaceResource* base = indexed->GetBaseSpace();
    fComponents = GOImageSpaceComponentCount(base);
    if (fComponents < 1) throw GOSimpleException(kGOCouldNotGetImageColorSpace);
    // A base space that reports fewer ranges than components gets 0 to 1 for the rest, so fRanges
    // can be indexed by component in Read.
    static_cast<GOUniformColorSpace*>(base)->GetRanges(fRanges);
    while (fRanges.Count() < fComponents) fRanges.Append(GORange{0.0, 1.0});
    // Created after the checks that throw: the destructor does not run for a constructor that
    // fails, so a decoder made earlier would leak.
    fDecoder = new GOImageSampleDecoder(image);
}

// The clone gets a decoder of its own, since each destructor deletes one, and the pending bytes,
// so that it continues at the same byte.
GOImageDeIndexer::GOImageDeIndexer(GInStream* source, const GOImageDeIndexer& model)
    : GFilterInStream(source), fDecoder(new GOImageSampleDecoder(*model.fDecoder)), fColorSpace(model.fColorSpace),
      fComponents(model.fComponents), fPending(model.fPending), fRanges(model.fRanges),
      fSampleBytes(model.fSampleBytes) {}

GOImageDeIndexer::~GOImageDeIndexer() { delete fDecoder; }

GInStream* GOImageDeIndexer::Clone() {
    std::unique_ptr<GInStream> source = CloneSource();
    if (!source) return nullptr;
    GOImageDeIndexer* clone = new GOImageDeIndexer(source.get(), *this);
    source.release();
    return clone;
}

int32_t GOImageDeIndexer::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max <= 0) return -1;
    out.Append(fPending);
    fPending.Clear();
    if (out.Length() < max) {
        // Rounds up to whole pixels: for max 100, 3 components and nothing pending, 34 samples
        // give 102 bytes, two of them surplus.
        const int64_t samples = (static_cast<int64_t>(max) - out.Length() + fComponents - 1) / fComponents;
        const int64_t wanted = std::min<int64_t>(samples * fSampleBytes, GOImageFilterSource::kMaxReadBytes);
        fSamples.Clear();
        // Short reads are joined until the wanted bytes are there or the data end, so a sample of
        // two bytes is not split by one.
        while (fSamples.Length() < wanted) {
            const int32_t got = Source().Read(fChunk, static_cast<int32_t>(wanted - fSamples.Length()));
            if (got <= 0) break;
            fSamples.Append(fChunk.Data(), got);
        }
        GOIndexedSpace* indexed = static_cast<GOIndexedSpace*>(fColorSpace.Get());
        const int32_t whole = fSamples.Length() / fSampleBytes;
        for (int32_t s = 0; s < whole; ++s) {
            const GTable<double>& value = fDecoder->Decode(fSamples.Data() + s * fSampleBytes, fSampleBytes);
            const int32_t index = value.Count() > 0 ? GOIndexFromComponent(value[0]) : 0;
            const GOColorNValue* color = indexed->GetColorForIndex(index);
            for (int32_t i = 0; i < fComponents; ++i) {
                // A colour that is missing or has too few components takes the range's minimum,
                // which becomes byte 0.
                const double v =
                    color && i < color->GetComponents().Count() ? color->GetComponents()[i] : fRanges[i].min;
                out.AppendByte(ComponentToByte(v, fRanges[i]));
            }
        }
    }
    return KeepSurplus(out, max, fPending);
}

void GOImageDeIndexer::Rewind() {
    Source().Rewind();
    // Bytes left from the old position would otherwise come out ahead of the first pixel.
    fPending.Clear();
}

/*
 * Holds one mesh vertex or patch as raw samples and moves its colours between encodings. The
 * colours are decoded on request with the current decoder; SetColors replaces samples, decoder and
 * space together, so that later reads and Write agree with each other. Flag and coordinates pass
 * through as raw bits, which keeps the geometry exact. One template serves the four mesh types,
 * and the traits tell Write whether a flag is stored.
 */
#include "GOShadingVertex.h"

#include "GBitWriter.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOTintSpaces.h"

GOShadingVertexBase::~GOShadingVertexBase() = default;

GOShadingVertexOperator::~GOShadingVertexOperator() = default;

template <class Traits>
GOShadingVertex<Traits>::GOShadingVertex(const GOShadingVertexLayout& layout, uint32_t flag,
                                         const GTable<uint32_t>& coordinates,
                                         const GTable<GTable<uint32_t>>& colors)
    : fFlag(flag),
      fBitsPerFlag(layout.bitsPerFlag),
      fCoordinates(coordinates),
      fBitsPerComponent(layout.bitsPerComponent),
      fXDecoder(layout.xRange, layout.bitsPerCoordinate),
      fYDecoder(layout.yRange, layout.bitsPerCoordinate),
      fColorDecoder(layout.colorRanges, layout.bitsPerComponent),
      fColors(colors),
      fBitsPerCoordinate(layout.bitsPerCoordinate),
      fColorSpace(layout.colorSpace) {}

template <class Traits>
void GOShadingVertex<Traits>::GetColorValues(GTable<GTable<double>>& out) const {
    out.SetCount(fColors.Count());
    for (int32_t c = 0; c < fColors.Count(); ++c) {
        GTable<double>& values = out[c];
        values.RemoveAll();
        // The shorter of the two counts is used, so a colour with too few or too many samples
        // never reads past its table or the decoder's ranges.
        const int32_t n = fColors[c].Count() < fColorDecoder.GetValueCount() ? fColors[c].Count()
                                                                              : fColorDecoder.GetValueCount();
        // At 8 bits over the range 0 to 1, sample 51 becomes 51 / 255 = 0.2.
        for (int32_t i = 0; i < n; ++i) values.Append(fColorDecoder.Decode(fColors[c][i], i));
    }
}

template <class Traits>
void GOShadingVertex<Traits>::GetColors(GTable<GOColorSpec*>& out) const {
    GTable<GTable<double>> values;
    GetColorValues(values);
    for (int32_t c = 0; c < values.Count(); ++c)
        out.Append(new GOColorSpec(fColorSpace.Get(), new GOColorNValue(values[c])));
}

template <class Traits>
void GOShadingVertex<Traits>::SetColors(const GTable<GTable<double>>& values, GOColorSpaceResource* targetSpace) {
    GTable<double> ranges;
    GetComponentRangePairs(targetSpace, ranges);
    // The bit width stays that of the old data; only the ranges and the number of components
    // follow the target space.
    const RangeEncoder encoder(ranges, fBitsPerComponent);
    fColorDecoder = RangeDecoder(ranges, fBitsPerComponent);
    fColorSpace = targetSpace;
    fColors.RemoveAll();
    for (int32_t c = 0; c < values.Count(); ++c) {
        GTable<uint32_t> samples;
        // The target's component count decides the length: three values for a four-component space
        // leave the fourth sample 0, and surplus values are dropped.
        for (int32_t i = 0; i < encoder.GetValueCount(); ++i)
            samples.Append(i < values[c].Count() ? encoder.EncodeClamped(values[c][i], i) : 0);
        fColors.Append(samples);
    }
}

template <class Traits>
void GOShadingVertex<Traits>::Write(GBitWriter& writer) const {
    // Flag, coordinates, then colours is the order in which a mesh stream stores them. Type 5 has
    // no flag, so none may be written.
    if (Traits::kHasFlag) writer.Write(fFlag, fBitsPerFlag);
    for (int32_t i = 0; i < fCoordinates.Count(); ++i) writer.Write(fCoordinates[i], fBitsPerCoordinate);
    for (int32_t c = 0; c < fColors.Count(); ++c)
        for (int32_t i = 0; i < fColors[c].Count(); ++i) writer.Write(fColors[c][i], fBitsPerComponent);
    // Each vertex or patch starts on a byte boundary: a 2-bit flag, two 16-bit coordinates and
    // four 8-bit components make 66 bits, padded to 72.
    writer.Align();
}

// The member bodies live in this file and the header declares these instances extern, so a further
// mesh type needs its own line here to link.
template class GOShadingVertex<GOShading4VertexTraits>;
template class GOShadingVertex<GOShading5VertexTraits>;
template class GOShadingVertex<GOShading6VertexTraits>;
template class GOShadingVertex<GOShading7VertexTraits>;

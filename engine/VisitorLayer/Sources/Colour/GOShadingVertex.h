#pragma once
// One vertex (free-form and lattice triangle meshes) or one patch (Coons
// and tensor patch meshes) as it stands in a mesh shading's stream: raw
// samples that are decoded for their colours, re-encoded in another colour
// space and written back in stream form. Coordinates are copied as read.
#include <cstdint>

#include "GOColorSpec.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "RangeDecoder.h"
#include "RangeEncoder.h"

class GBitWriter;
class GOColorSpaceResource;

class GOShadingVertexBase {
public:
    virtual ~GOShadingVertexBase();

    // Appends one new colour (the caller's) per colour of the vertex or
    // patch: the decoded samples as n-component values of the shading's
    // space.
    virtual void GetColors(GTable<GOColorSpec*>& out) const = 0;
    // Replaces the colours by `values` (one table per colour, in
    // `targetSpace`), encoded over the target's default ranges with the
    // vertex's bits per component. Values outside the ranges are held to
    // them, so that no colour wraps round into another.
    virtual void SetColors(const GTable<GTable<double>>& values, GOColorSpaceResource* targetSpace) = 0;
    // The vertex or patch in stream form, then padding to a whole byte.
    virtual void Write(GBitWriter& writer) const = 0;

    // The decoded colours as plain values, one table per colour.
    virtual void GetColorValues(GTable<GTable<double>>& out) const = 0;
    virtual int32_t GetFlag() const = 0;
    virtual int32_t GetPointCount() const = 0;
    virtual int32_t GetColorCount() const = 0;
};

// What distinguishes the four mesh types: whether a flag is stored, and how
// many points and colours follow a flag.
struct GOShading4VertexTraits {
    static constexpr int32_t kType = 4;
    static constexpr bool kHasFlag = true;
    static int32_t Points(uint32_t) { return 1; }
    static int32_t Colors(uint32_t) { return 1; }
};
struct GOShading5VertexTraits {
    static constexpr int32_t kType = 5;
    static constexpr bool kHasFlag = false;
    static int32_t Points(uint32_t) { return 1; }
    static int32_t Colors(uint32_t) { return 1; }
};
struct GOShading6VertexTraits {
    static constexpr int32_t kType = 6;
    static constexpr bool kHasFlag = true;
    static int32_t Points(uint32_t flag) { return flag == 0 ? 12 : (flag <= 3 ? 8 : 0); }
    static int32_t Colors(uint32_t flag) { return flag == 0 ? 4 : (flag <= 3 ? 2 : 0); }
};
struct GOShading7VertexTraits {
    static constexpr int32_t kType = 7;
    static constexpr bool kHasFlag = true;
    static int32_t Points(uint32_t flag) { return flag == 0 ? 16 : (flag <= 3 ? 12 : 0); }
    static int32_t Colors(uint32_t flag) { return flag == 0 ? 4 : (flag <= 3 ? 2 : 0); }
};

// The layout a vertex is read and written with.
struct GOShadingVertexLayout {
    int32_t bitsPerFlag = 0;
    int32_t bitsPerCoordinate = 0;
    int32_t bitsPerComponent = 0;
    GTable<double> xRange;
    GTable<double> yRange;
    GTable<double> colorRanges;
    GSharedObject<GOColorSpaceResource> colorSpace;
};

template <class Traits>
class GOShadingVertex : public GOShadingVertexBase {
public:
    // `coordinates` holds x, y per point; `colors` one table of raw samples
    // per colour.
    GOShadingVertex(const GOShadingVertexLayout& layout, uint32_t flag, const GTable<uint32_t>& coordinates,
                    const GTable<GTable<uint32_t>>& colors);

    void GetColors(GTable<GOColorSpec*>& out) const override;
    void SetColors(const GTable<GTable<double>>& values, GOColorSpaceResource* targetSpace) override;
    void Write(GBitWriter& writer) const override;
    void GetColorValues(GTable<GTable<double>>& out) const override;
    int32_t GetFlag() const override { return static_cast<int32_t>(fFlag); }
    int32_t GetPointCount() const override { return fCoordinates.Count() / 2; }
    int32_t GetColorCount() const override { return fColors.Count(); }

private:
    uint32_t fFlag;
    int32_t fBitsPerFlag;
    GTable<uint32_t> fCoordinates;
    int32_t fBitsPerComponent;
    RangeDecoder fXDecoder;
    RangeDecoder fYDecoder;
    RangeDecoder fColorDecoder;
    GTable<GTable<uint32_t>> fColors;
    int32_t fBitsPerCoordinate;
    GSharedObject<GOColorSpaceResource> fColorSpace;
};

// Visits the vertices or patches of a mesh one at a time, in stream order.
class GOShadingVertexOperator {
public:
    virtual ~GOShadingVertexOperator();
    virtual void Apply(GOShadingVertexBase& vertex) = 0;
};

typedef GOShadingVertex<GOShading4VertexTraits> GOShadingVertex4;
typedef GOShadingVertex<GOShading5VertexTraits> GOShadingVertex5;
typedef GOShadingVertex<GOShading6VertexTraits> GOShadingVertex6;
typedef GOShadingVertex<GOShading7VertexTraits> GOShadingVertex7;

extern template class GOShadingVertex<GOShading4VertexTraits>;
extern template class GOShadingVertex<GOShading5VertexTraits>;
extern template class GOShadingVertex<GOShading6VertexTraits>;
extern template class GOShadingVertex<GOShading7VertexTraits>;

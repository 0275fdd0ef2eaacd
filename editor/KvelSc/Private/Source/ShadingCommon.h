#pragma once
// What the axial and radial shading getters share: the pieces of a line
// they cut, their colour table of the colour function in the converter's
// colour model, the channel triples that route function components to
// separations, the clip to the paint's bounding box and the emission of a
// line's pieces.
#include <cstdint>
#include <memory>
#include <vector>

#include "Edges.h"
#include "PaintGetter.h"

namespace KvelPaint {
class ShadingPaint;
class ColorFunction;
}  // namespace KvelPaint

namespace KvelSc {

// Kinds: 0 before the start, 1 after the end, 2 colour varies (radial: the
// larger root), 3 the line's one colour (radial: the smaller root).
struct ShadingRegion {
    int32_t x = 0;
    int32_t width = 0;
    int32_t kind = 0;
};

// A function component driving a separation, which sits at position
// `destination` of the converter's list.
struct ShadingChannel {
    int32_t source = 0;
    int32_t destination = 0;
    const KvelColor::Separation* separation = nullptr;
};

std::vector<ShadingChannel> BuildShadingChannels(const std::vector<Options::Colourant>& separations,
                                                 const KvelColor::ChannelList& assignment);

// Whether a separation counts as opaque in shading colours.
bool ShadingInkIsOpaque(const ConverterSettings& converter, const KvelColor::Separation& separation);

// One sample of function components into the colour model: C values.
void ConvertShadingSample(const ConverterSettings& converter, const std::vector<ShadingChannel>& channels,
                          const float* components, int32_t componentCount, float* out);

// The colour table of `samples` samples at t = i / (samples - 1), C values
// each, and the start and end colours (S values each) of the function.
void FillShadingColours(const ConverterSettings& converter, const std::vector<ShadingChannel>& channels,
                        const KvelPaint::ColorFunction* function, int32_t samples, std::vector<float>& table,
                        FlatPaintGetter& startColour, FlatPaintGetter& endColour);

// The paint's bounding box as device edges, when it has one.
class ShadingBoxClip {
public:
    ShadingBoxClip(const ConverterSettings& converter, const KvelPaint::ShadingPaint& paint);
    // The box's first crossing pair on line y, once per line.
    void Line(double y, double left);
    // Cuts the span to the box on the current line; false when the line
    // misses it.
    bool Cut(Span& span) const;

    bool active = false;
    bool lineHit = false;
    int32_t lineX0 = 0;
    int32_t lineX1 = 0;

private:
    Intersections fEdges;
};

// What the emission of one span's pieces passes on: the caller's line,
// span list, object, y, run state and tag.
struct ShadingEmitter {
    const ConverterSettings* line;
    SpanList* list;
    ObjectInfo* info;
    double y;
    uint32_t state;
    const void* tag;
};
// The getters of the flat pieces: kinds 0 and 1 when their end extends,
// kind 3 when the line has one colour (null: kind 3 varies).
struct ShadingPieces {
    FlatPaintGetter* start = nullptr;
    FlatPaintGetter* end = nullptr;
    FlatPaintGetter* line = nullptr;
    bool extendStart = false;
    bool extendEnd = false;
};
// Each region's part of the span, cut to the box when there is one.
void EmitShadingRegions(const ShadingEmitter& e, const std::vector<ShadingRegion>& regions, const ShadingBoxClip& box,
                        const Span& span, const ShadingPieces& pieces, bool leavesUntouched);
// The part of the region inside the span (width may be 0 or less).
Span Overlap(const ShadingRegion& region, const Span& span);

// Rounds half away from zero to an int32, holding values the type cannot
// take (and NaN, as 0) inside it.
int32_t RoundToColumn(double v);

}  // namespace KvelSc

/*
 * Turns the colour function of a shading into converter colours and cuts each line of the shading
 * into spans. BuildShadingChannels pairs function components with the converter's separations, and
 * FillShadingColours runs samples of the function through those pairs into a table and two end
 * colours. For each line, ShadingBoxClip::Line has to run before EmitShadingRegions, because Cut
 * reads the crossings that Line stored. EmitShadingRegions then sends each region either to a flat
 * colour getter or to the span list as varying colour.
 */
#include "ShadingCommon.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ColorFunction.h"
#include "Separation.h"
#include "ShadingPaint.h"
#include "SpanSweep.h"

namespace KvelSc {

namespace {

[[noreturn]] void ThrowNullShadingSeparation() {
    throw std::runtime_error("<KvelColor::ColorList< T >::Entry::GetSeparation> dereferencing null pointer.");
}

}  // namespace

std::vector<ShadingChannel> BuildShadingChannels(const std::vector<Options::Colourant>& separations,
                                                 const KvelColor::ChannelList& assignment) {
    std::vector<ShadingChannel> out;
    // One value stands for the whole list here, so a single component drives each separation. A
    // negative value gives an empty list, and the shading then leaves its colours at zero.
    if (assignment.IsAll()) {
        const int32_t b = assignment.GetAllValue();
        if (b >= 0) {
            for (size_t i = 0; i < separations.size(); ++i) {
                if (!separations[i].separation) ThrowNullShadingSeparation();
                out.push_back({b, static_cast<int32_t>(i), separations[i].separation.get()});
            }
        }
        return out;
    }
    for (const auto& entry : assignment) {
        // A negative value means that no component drives this separation.
        if (entry.value < 0) continue;
        const KvelColor::Separation& separation = entry.GetSeparation();
        for (size_t i = 0; i < separations.size(); ++i) {
            // The match is by address, not by name. A separation that is not in the converter's
            // list gets no channel, and a duplicate in that list is ignored after the first hit.
            if (separations[i].separation.get() == &separation) {
                out.push_back({entry.value, static_cast<int32_t>(i), &separation});
                break;
            }
        }
    }
    return out;
}

bool ShadingInkIsOpaque(const ConverterSettings& converter, const KvelColor::Separation& separation) {
    return !converter.options.noOpaqueInks && separation.GetInkType() == KvelColor::Opaque;
}

void ConvertShadingSample(const ConverterSettings& converter, const std::vector<ShadingChannel>& channels,
                          const float* components, int32_t componentCount, float* out) {
    if (converter.options.rgbMode) {
        // The mix runs on complements: with no channels the accumulator stays at 1 and all four
        // outputs become 0. A component the function does not deliver mixes as 0.
        float acc[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (const ShadingChannel& c : channels) {
            const float v = c.source < componentCount ? components[c.source] : 0.0f;
            MixInk(acc, *c.separation, v, ShadingInkIsOpaque(converter, *c.separation));
        }
        for (int k = 0; k < 4; ++k) out[k] = 1.0f - acc[k];
        return;
    }
    const int32_t count = ColorantCount(converter);
    // Values without a channel are not written, so the caller has to clear the output first, as
    // FillShadingColours does.
    for (const ShadingChannel& c : channels)
        if (c.source < componentCount && c.destination < count) out[c.destination] = components[c.source];
}

void FillShadingColours(const ConverterSettings& converter, const std::vector<ShadingChannel>& channels,
                        const KvelPaint::ColorFunction* function, int32_t samples, std::vector<float>& table,
                        FlatPaintGetter& startColour, FlatPaintGetter& endColour) {
    const int32_t c = ColorantCount(converter);
    const int32_t s = ValuesPerPixel(converter);
    std::fill(table.begin(), table.end(), 0.0f);
    startColour.colour.assign(static_cast<size_t>(s), 0.0f);
    endColour.colour.assign(static_cast<size_t>(s), 0.0f);
    const int32_t outputs = function != nullptr ? function->GetOutputCount() : 0;
    // Without a function or samples the table and both end colours stay at the zeros just set,
    // with the end colours already at their full size.
    if (outputs <= 0 || samples <= 0) return;
    std::vector<float> components(static_cast<size_t>(outputs) * static_cast<size_t>(samples));
    function->Sample(0.0, 1.0, samples, components.data());
    // The table grows but does not shrink. With 3 samples and 4 colourants it needs 12 values, and
    // sample 2 starts at index 8.
    table.resize(std::max(table.size(), static_cast<size_t>(samples) * static_cast<size_t>(c)), 0.0f);
    for (int32_t i = 0; i < samples; ++i)
        ConvertShadingSample(converter, channels, components.data() + static_cast<size_t>(i) * outputs, outputs,
                             table.data() + static_cast<size_t>(i) * c);
    std::vector<float> end(static_cast<size_t>(outputs));
    // Both ends are sampled on their own, so the extended parts get the exact colours at 0 and 1
    // even when the table has a single sample.
    function->Sample(0.0, 0.0, 1, end.data());
    ConvertShadingSample(converter, channels, end.data(), outputs, startColour.colour.data());
    function->Sample(1.0, 1.0, 1, end.data());
    ConvertShadingSample(converter, channels, end.data(), outputs, endColour.colour.data());
}

ShadingBoxClip::ShadingBoxClip(const ConverterSettings& converter, const KvelPaint::ShadingPaint& paint)
    : fEdges(1, false) {
    const KvelPaint::PdfRectangle& box = paint.GetBoundingBox();
    // Written as a negated test so that a NaN size also counts as no box. The clip then stays
    // inactive and spans pass uncut.
    if (!(box.width > 0 && box.height > 0)) return;
    BoundingBoxEnumerator corners(converter.geometry, box, paint.GetTransformation());
    fEdges.AddContour(corners);
    active = true;
}

void ShadingBoxClip::Line(double y, double left) {
    if (!active) return;
    const CrossingList& crossings = fEdges.CrossingsAt(y);
    // With fewer than two crossings the line misses the box. The columns of an earlier line stay
    // in place, but Cut tests lineHit before it reads them.
    lineHit = crossings.size() >= 2;
    if (!lineHit) return;
    lineX0 = RoundToColumn(crossings[0].x - left);
    lineX1 = RoundToColumn(crossings[1].x - left);
}

bool ShadingBoxClip::Cut(Span& span) const {
    if (!lineHit) return false;
    // The sums are 64-bit so that a span near the end of the int32 range does not wrap. A span of
    // 10 to 30 against a box of 15 to 25 becomes x 15, count 10; a disjoint span gets count 0 and
    // still returns true.
    const int64_t x0 = std::max<int64_t>(span.x, lineX0);
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(span.x) + span.count, lineX1);
    span.x = static_cast<int32_t>(x0);
    span.count = static_cast<int32_t>(std::max<int64_t>(x1 - x0, 0));
    return true;
}

void EmitShadingRegions(const ShadingEmitter& e, const std::vector<ShadingRegion>& regions, const ShadingBoxClip& box,
                        const Span& span, const ShadingPieces& pieces, bool leavesUntouched) {
    Span cut = span;
    // The active test has to come first, since Cut returns false for an inactive box and would
    // drop the whole span.
    if (box.active && !box.Cut(cut)) return;
    uint32_t varying = e.state | kColourVaries;
    if (leavesUntouched) varying |= kSeparationsUntouched;
    for (const ShadingRegion& region : regions) {
        const Span piece = Overlap(region, cut);
        if (piece.count < 1) continue;
        FlatPaintGetter* flat = nullptr;
        // Kinds 0 and 1 vanish when their end does not extend. Kind 2, and kind 3 without a line
        // getter, keep flat null and are emitted as varying.
        if (region.kind == 0) {
            if (!pieces.extendStart) continue;
            flat = pieces.start;
        } else if (region.kind == 1) {
            if (!pieces.extendEnd) continue;
            flat = pieces.end;
        } else if (region.kind == 3) {
            flat = pieces.line;
        }
        if (flat != nullptr)
            flat->AddSpan(*e.line, *e.list, e.info, e.y, piece, e.state, flat);
        else
            EmitSpan(*e.list, e.info, piece, e.tag, varying);
    }
}

Span Overlap(const ShadingRegion& region, const Span& span) {
    const int64_t x0 = std::max<int64_t>(region.x, span.x);
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(region.x) + region.width,
                                         static_cast<int64_t>(span.x) + span.count);
    return {static_cast<int32_t>(x0), static_cast<int32_t>(std::max<int64_t>(x1 - x0, 0))};
}

int32_t RoundToColumn(double v) {
    if (!(v == v)) return 0;
    // The limit keeps the difference of two rounded columns within 1,000,000,000, which still fits
    // an int32. After it, 2.5 rounds to 3 and -2.5 to -3.
    const double limit = 500000000.0;
    v = std::min(std::max(v, -limit), limit);
    return static_cast<int32_t>(v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5));
}

}  // namespace KvelSc

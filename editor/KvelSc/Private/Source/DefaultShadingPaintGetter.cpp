/*
 * Splits a shading into the pixels it covers and the colours it gives them, both taken from the
 * engine's rasteriser. The constructor does the work that holds for the whole object: channel
 * routing, the choice of colour conversion, the matrix to device pixels and two rasterisers. For a
 * line, AddSpan emits the covered parts and remembers y; GetSpanValues takes its row from that
 * remembered y, so it must follow AddSpan for the same line. Without an engine resource, or with
 * an empty box, no span is emitted and the values stay zero.
 */
#include "DefaultShadingPaintGetter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ColorConverter.h"
#include "ColourValue.h"
#include "FunctionFactory.h"
#include "GOColorSpaceResource.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "ICCProfile.h"
#include "MakeShading.h"
#include "ShadingPaint.h"

namespace KvelSc {

class DefaultShadingPaintGetter::Impl {
public:
    Impl(DefaultShadingPaintGetter& owner, const ConverterSettings& converter,
         const std::shared_ptr<const KvelPaint::DefaultShadingPaint>& paint, const ObjectInfo::Box& box,
         const PaintContext& context);

    // Held for the getter's lifetime, because GetSpanValues still reads the channel list from it.
    std::shared_ptr<const KvelPaint::DefaultShadingPaint> paint;
    // The colour model's options and separations, for the mixing rule.
    ConverterSettings settings;
    int32_t colourants = 0;
    int32_t valuesPerPixel = 0;
    std::vector<ShadingChannel> channels;
    std::shared_ptr<KvelColor::ICCProfile> source, target;
    std::shared_ptr<KvelColor::ColorConverter> colourConverter;
    // Written by AddSpan and read by GetSpanValues as its row.
    double lastY;
    // A factory of the getter's own: its cache knows engine functions by
    // their objects, which later documents may reuse.
    VOZOrivu::FunctionFactory functions;
    // Supplies the colours and is built from the matrix moved by half a pixel. While it is null
    // nothing is painted.
    std::shared_ptr<VOZOrivu::Shading> shading;
    // Supplies the coverage and is built from the unmoved matrix, so the half-pixel move does not
    // shift the shading's outline.
    VOZOrivu::Private::RessHandle region;
    // The object's box rounded outward to whole pixels, ends exclusive: x from 2.3 to 7.1 becomes
    // 2 to 8.
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool invert = false;
    // Indexed by the channel list's values and kept from run to run. With an All assignment one
    // entry is rewritten and the others keep the 0 set in the constructor.
    std::vector<float> componentValues;
    // Scratch of one line's answers.
    std::vector<VOZOrivu::Private::RessSpan> intervals;
    VOZOrivu::ColourValue runs;
    std::vector<float> converted;
    std::vector<float> mixed;

    void Intervals(int32_t row) {
        intervals.clear();
        if (region) region->AppendRowSpans(row, intervals);
    }
};

namespace {

// The negated comparison also catches NaN, which goes to the lower limit. The clamp comes before
// the cast because converting a double that int32_t cannot hold is undefined.
int32_t FloorToInt(double v) {
    if (!(v > -1e9)) return -1000000000;
    return v > 1e9 ? 1000000000 : static_cast<int32_t>(std::floor(v));
}

int32_t CeilToInt(double v) {
    if (!(v > -1e9)) return -1000000000;
    return v > 1e9 ? 1000000000 : static_cast<int32_t>(std::ceil(v));
}

// The rasteriser lets a run of pixels keep its first colour while each
// later pixel stays within this distance of it: half a level of an 8-bit
// plate, so that no pixel of a run is a level away from its own colour
// (at 0.01 a run drifted by two and a half levels).
constexpr float kShadingRunTolerance = 1.0f / 510.0f;

}  // namespace

DefaultShadingPaintGetter::Impl::Impl(DefaultShadingPaintGetter& owner, const ConverterSettings& converter,
                                      const std::shared_ptr<const KvelPaint::DefaultShadingPaint>& p,
                                      const ObjectInfo::Box& box, const PaintContext& context)
    : paint(p), settings(converter), lastY(-std::numeric_limits<double>::max()) {
    colourants = ColorantCount(converter);
    valuesPerPixel = ValuesPerPixel(converter);
    const KvelColor::ChannelList& assignment = paint->GetChannelList();
    channels = BuildShadingChannels(converter.colourants, assignment);
    const KvelColor::TintList space(assignment.GetColorSpace());
    // These members belong to the PaintGetter base, which is already constructed when fImpl's
    // initialiser runs, so they can be filled through owner here.
    owner.LeavesSeparationsUntouched =
        BuildSeparationMask(owner.SeparationMask, converter.colourants, space, converter.options.rgbMode);
    // The highest channel value sets the array size, not the number of entries: values 0, 1 and 5
    // need six slots. With no entries named stays -1 and the array is empty.
    int32_t named = -1;
    if (assignment.IsAll())
        named = assignment.GetAllValue();
    else
        for (const auto& entry : assignment) named = std::max(named, entry.value);
    componentValues.assign(static_cast<size_t>(std::max(named + 1, 0)), 0.0f);

    x0 = FloorToInt(box.x0), y0 = FloorToInt(box.y0), x1 = CeilToInt(box.x1), y1 = CeilToInt(box.y1);
    const GOShading* element = paint->GetEngineShading();
    GOShadingResource* resource = element != nullptr ? element->GetShadingResource() : nullptr;
    if (resource == nullptr) return;

    GOColorSpaceResource* colourSpace = resource->GetColorSpace();
    const int32_t family = colourSpace != nullptr ? colourSpace->GetColorSpaceType() : 0;
    // Grey counts light while a plate counts ink, so grey values are turned round later: a grey of
    // 0.25 becomes 0.75 of ink.
    invert = family == GOColorSpaceResource::kDeviceGray || family == GOColorSpaceResource::kCalGray;
    // Components of these spaces go to the channels as they are, so no profiles are looked up for
    // them.
    const bool direct = family == GOColorSpaceResource::kDeviceGray || family == GOColorSpaceResource::kSeparation ||
                        family == GOColorSpaceResource::kDeviceN;
    if (!direct) {
        KvelColor::DefaultProfiles& defaults = KvelColor::DefaultProfiles::Instance();
        target = context ? std::const_pointer_cast<KvelColor::ICCProfile>(context)
                         : defaults.GetCmykProfile(KvelColor::kDestinationSide);
        // The paint's own profile comes first; the defaults step in for RGB and Lab families
        // alone. Another family without a profile leaves source null, and its components then pass
        // through unconverted.
        source = paint->GetICCProfile();
        if (!source) {
            if (family == GOColorSpaceResource::kDeviceRGB || family == GOColorSpaceResource::kCalRGB)
                source = defaults.GetRgbProfile(KvelColor::kSourceSide);
            else if (family == GOColorSpaceResource::kLab)
                source = defaults.GetLabProfile(KvelColor::kSourceSide);
        }
        // Equal profiles need no conversion, and a null colourConverter tells GetSpanValues to use
        // the rasteriser's values directly.
        if (source && target && !(*source == *target))
            colourConverter = KvelColor::CreateConverter(*source, *target, 2);
    }

    // Shading space to device pixels: the paint's placement (its
    // translation in points) and then the device mapping.
    const KvelPaint::Transformation& m = paint->GetTransformation();
    const ConverterGeometry& g = converter.geometry;
    // One unit of shading space is 1000 document units, so the matrix equals DeviceX and DeviceY
    // applied to 1000 times the placed point. The minus signs on the y terms turn the upward
    // document axis into downward rows.
    const double sx = 1000 * g.xScale, sy = 1000 * g.yScale;
    const double ex = KvelObj::DoubleToPoints(m.tx), ey = KvelObj::DoubleToPoints(m.ty);
    const double matrix[6] = {sx * m.a,
                              -sy * m.b,
                              sx * m.c,
                              -sy * m.d,
                              sx * ex - g.left * g.xScale,
                              (g.bottom + g.dh) * g.yScale - sy * ey};
    const int32_t rect[4] = {x0, y0, x1, y1};
    // An empty box leaves both rasterisers null, which AddSpan and GetSpanValues treat as nothing
    // to paint.
    if (!(x1 > x0 && y1 > y0)) return;
    // The rasteriser samples a pixel at its integer corner: the colours come
    // from the placement moved half a pixel up and to the left, so that the
    // sample lands on the pixel's centre as for axial and radial shadings,
    // while the covered pixels are those of the placement itself.
    region = VOZOrivu::makeShading(*resource, functions, matrix, rect, 1, kShadingRunTolerance).second;
    double centred[6];
    std::copy(matrix, matrix + 6, centred);
    centred[4] -= 0.5, centred[5] -= 0.5;
    shading = VOZOrivu::makeShading(*resource, functions, centred, rect, 1, kShadingRunTolerance).first;
}

DefaultShadingPaintGetter::DefaultShadingPaintGetter(const ConverterSettings& converter,
                                                     const std::shared_ptr<const KvelPaint::DefaultShadingPaint>& paint,
                                                     const ObjectInfo::Box& box, const PaintContext& context)
    : fImpl(new Impl(*this, converter, paint, box, context)) {}

DefaultShadingPaintGetter::~DefaultShadingPaintGetter() = default;

void DefaultShadingPaintGetter::AddSpan(const ConverterSettings& line, SpanList& list, ObjectInfo* info, double y,
                                        const Span& span, uint32_t state, const void* tag) {
    Impl& m = *fImpl;
    // Stored before the early return, so that the remembered line is current even when nothing is
    // emitted.
    m.lastY = y;
    if (!m.shading) return;
    m.Intervals(static_cast<int32_t>(std::trunc(y)));
    const int64_t left = static_cast<int64_t>(std::trunc(line.left));
    // Intervals are in device pixels while spans count from the line's left edge. With left 100, a
    // span at 5 of 10 pixels covers 105 to 115; an interval from 110 to 130 is cut to 110 to 115
    // and emitted as x 10, count 5.
    const int64_t xs = span.x + left, xe = xs + span.count;
    uint32_t s = state | kColourVaries;
    if (LeavesSeparationsUntouched) s |= kSeparationsUntouched;
    for (const auto& interval : m.intervals) {
        const int64_t a = std::max<int64_t>({interval.x0, m.x0, xs});
        const int64_t b = std::min<int64_t>({interval.x1, m.x1, xe});
        if (b - a < 1) continue;
        EmitSpan(list, info, {static_cast<int32_t>(a - left), static_cast<int32_t>(b - a)}, tag, s);
    }
}

void DefaultShadingPaintGetter::GetSpanValues(const RenderTarget& target, const Span& span, float* out, float*) {
    Impl& m = *fImpl;
    const size_t stride = static_cast<size_t>(m.valuesPerPixel);
    // Pixels that no interval or run reaches below keep this zero. The alpha argument is left
    // unwritten, in line with HasAlpha returning false.
    std::fill(out, out + static_cast<size_t>(std::max(span.count, 0)) * stride, 0.0f);
    if (!m.shading) return;
    const int32_t row = static_cast<int32_t>(std::trunc(m.lastY));
    const int64_t b = span.x + static_cast<int64_t>(std::trunc(target.left)), e = b + span.count;
    m.Intervals(row);
    // The sweep below moves rightward and stops at the first interval past the span, which holds
    // only when the starts ascend.
    std::sort(m.intervals.begin(), m.intervals.end(),
              [](const VOZOrivu::Private::RessSpan& p, const VOZOrivu::Private::RessSpan& q) { return p.x0 < q.x0; });
    int64_t current = b;
    const bool all = m.paint->GetChannelList().IsAll();
    for (const auto& interval : m.intervals) {
        if (interval.x1 <= current) continue;
        if (interval.x0 >= e) break;
        // Starting at current keeps overlapping intervals from writing a pixel twice: after 10 to
        // 20, an interval from 15 to 30 contributes 20 to 30.
        const int64_t f = std::max<int64_t>({interval.x0, m.x0, current});
        const int64_t g = std::min<int64_t>({interval.x1, m.x1, e});
        if (g <= f) continue;
        m.shading->getColours(m.runs, row, static_cast<int32_t>(f), static_cast<int32_t>(g));
        size_t size = m.runs.size;
        const float* values = m.runs.values.data();
        const size_t count = m.runs.runLengths.size();
        if (m.colourConverter && size > 0 && count > 0) {
            const size_t source = static_cast<size_t>(m.colourConverter->GetSourceComponentCount());
            const size_t destination = static_cast<size_t>(m.colourConverter->GetDestinationComponentCount());
            // Values beyond the converter's inputs keep room after its outputs: six values a run
            // with three inputs and four outputs give a new size of 7, which then becomes the step
            // between runs.
            const size_t extra = size > source ? size - source : 0;
            m.converted.assign(count * (destination + extra), 0.0f);
            m.colourConverter->Convert(values, m.converted.data(), static_cast<int32_t>(size),
                                       static_cast<int32_t>(count));
            size = destination + extra;
            values = m.converted.data();
        }
        int64_t x = f;
        for (size_t r = 0; r < count && x < g; ++r) {
            const float* components = values + r * size;
            for (size_t c = 0; c < m.componentValues.size(); ++c) {
                if (all && static_cast<int32_t>(c) != m.paint->GetChannelList().GetAllValue()) continue;
                // A channel value past the components delivered reads as 0 instead of running into
                // the next run's values.
                const float v = c < size ? components[c] : 0.0f;
                m.componentValues[c] = m.invert ? 1.0f - v : v;
            }
            // Mixing is done once per run and the result copied to each of its pixels, so the cost
            // follows the number of runs and not the width.
            m.mixed.assign(stride, 0.0f);
            ConvertShadingSample(m.settings, m.channels, m.componentValues.data(),
                                 static_cast<int32_t>(m.componentValues.size()), m.mixed.data());
            // A run is cut at the interval's end, and a negative length counts as 0, so x never
            // moves backwards or past g.
            const int64_t end = std::min<int64_t>(g, x + std::max(m.runs.runLengths[r], 0));
            for (; x < end; ++x) std::copy(m.mixed.begin(), m.mixed.end(), out + static_cast<size_t>(x - b) * stride);
        }
        current = g;
    }
}

}  // namespace KvelSc

/*
 * Paints an axial shading one output line at a time. The constructor maps the two axis points to
 * device space and samples the colour function into a table. NewLine cuts a line into regions
 * before, along and after the axis, and GetSpanValues copies the start colour, table entries or
 * the end colour into the pixels. The regions, the stepper and the run belong to the last line
 * computed, so AddSpan has to come before GetSpanValues for that line.
 */
#include "LinearShadingPaintGetter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ColorFunction.h"
#include "ShadingPaint.h"

namespace KvelSc {

// Takes the larger of the horizontal (h) and vertical (m) distance between the iso-lines, whose
// direction is (vx, vy). An axis from (0, 0) to (100, 0) with v = (0, 100) gives h = 100 and m =
// 0, so 100 samples.
int32_t AxialSampleCount(double d0x, double d0y, double d1x, double d1y, double vx, double vy) {
    // When one direction component is tiny against the other, the quotient would blow up, so that
    // distance counts as 0 and the other one decides.
    const double h = std::fabs(vy) > 0.00001 * std::fabs(vx) ? std::fabs(d0x + (d1y - d0y) * vx / vy - d1x) : 0.0;
    const double m = std::fabs(vx) > 0.00001 * std::fabs(vy) ? std::fabs(d0y + (d1x - d0x) * vy / vx - d1y) : 0.0;
    const double n = m > h ? m : h;
    // A length that is no number takes the finest table.
    if (!(n < 256.0)) return 256;
    const int32_t whole = static_cast<int32_t>(std::trunc(n));
    return whole <= 32 ? 32 : whole;
}

namespace {

// A point of paint space (thousandths of a point) through the paint's
// transformation and the device mapping.
void PaintToDevice(const ConverterSettings& converter, const KvelPaint::Transformation& m, double x, double y,
                   double& dx, double& dy) {
    dx = converter.geometry.DeviceX(m.a * x + m.c * y + m.tx);
    dy = converter.geometry.DeviceY(m.b * x + m.d * y + m.ty);
}

int32_t TruncateToColumn(double v) { return RoundToColumn(std::trunc(v)); }

}  // namespace

LinearShadingPaintGetter::Impl::Impl(LinearShadingPaintGetter& o, const ConverterSettings& converter,
                                     const std::shared_ptr<const KvelPaint::LinearShadingPaint>& p)
    : owner(&o), paint(p), lastY(-std::numeric_limits<double>::max()), box(converter, *p) {
    colourants = ColorantCount(converter);
    valuesPerPixel = ValuesPerPixel(converter);
    const KvelColor::TintList space(paint->GetChannelList().GetColorSpace());
    const bool rgb = converter.options.rgbMode;
    startColour = std::make_shared<FlatPaintGetter>(converter.colourants, space, rgb);
    endColour = std::make_shared<FlatPaintGetter>(converter.colourants, space, rgb);
    lineColour = std::make_shared<FlatPaintGetter>(converter.colourants, space, rgb);
    // The owner is still constructing fImpl here. Writing to these members works because they are
    // inherited, and the base part is built before fImpl.
    owner->LeavesSeparationsUntouched = BuildSeparationMask(owner->SeparationMask, converter.colourants, space, rgb);

    const KvelPaint::Transformation& m = paint->GetTransformation();
    const double p0x = paint->GetStart().x, p0y = paint->GetStart().y;
    const double p1x = paint->GetEnd().x, p1y = paint->GetEnd().y;
    // The axis turned by a quarter about p0: (0, 0) to (10, 0) gives (0, 10). It is turned before
    // the mapping, so a transformation that skews also slants the iso-lines.
    const double rx = p0x - (p1y - p0y), ry = p0y + (p1x - p0x);
    double drx = 0, dry = 0;
    PaintToDevice(converter, m, p0x, p0y, d0x, d0y);
    PaintToDevice(converter, m, p1x, p1y, d1x, d1y);
    PaintToDevice(converter, m, rx, ry, drx, dry);
    vx = drx - d0x;
    vy = dry - d0y;

    const KvelPaint::ColorFunction* function = paint->GetColorFunction().get();
    const int32_t segments = function != nullptr ? std::max(KvelPaint::CountSegments(*function), 1) : 1;
    // The count is per colour segment: 100 samples and 3 segments make a table of 300.
    samples = AxialSampleCount(d0x, d0y, d1x, d1y, vx, vy) * segments;
    table.assign(static_cast<size_t>(samples) * static_cast<size_t>(valuesPerPixel), 0.0f);
    const std::vector<ShadingChannel> channels = BuildShadingChannels(converter.colourants, paint->GetChannelList());
    FillShadingColours(converter, channels, function, samples, table, *startColour, *endColour);
    lineColour->colour.assign(static_cast<size_t>(valuesPerPixel), 0.0f);
}

void LinearShadingPaintGetter::Impl::UpdateLine(const ConverterSettings& line, double y) {
    regions.clear();
    const int32_t w = TruncateToColumn(line.right - line.left);
    if (std::fabs(vx) * 0.00001 >= std::fabs(vy)) {
        // Iso-lines run along the line: one colour for all of it.
        const double g = d1y == d0y ? 0.0 : std::trunc(samples * (y - d0y) / (d1y - d0y));
        // Negated so that a NaN lands here too. Truncation goes towards zero, so -0.4 still takes
        // sample 0 and not the region before the start.
        if (!(g >= 0)) {
            regions.push_back({0, w, 0});
        } else if (g >= samples) {
            regions.push_back({0, w, 1});
        } else {
            const size_t at = static_cast<size_t>(g) * static_cast<size_t>(colourants);
            std::fill(lineColour->colour.begin(), lineColour->colour.end(), 0.0f);
            std::copy(table.begin() + static_cast<std::ptrdiff_t>(at),
                      table.begin() + static_cast<std::ptrdiff_t>(at + static_cast<size_t>(colourants)),
                      lineColour->colour.begin());
            regions.push_back({0, w, 3});
        }
        runStart = runLength = 0;
        decreasing = false;
        return;
    }
    const double k = vx / vy;
    const double xl = line.left;
    // f and b are the columns, counted from the line's left edge, where the iso-lines through the
    // start and the end cross this y. With left 0, ends (10, 0) and (50, 40) and v = (-40, 40), k
    // is -1 and y = 10 gives f = 0 and b = 80.
    const double f = k * (y - d0y) + d0x - xl;
    const double b = k * (y - d1y) + d1x - xl;
    const double half = b < f ? 0.501 : 0.499;
    // The stepper answers for whole positions: pixel i takes the colour at
    // its centre, i + 0.5, as the outlines' coverage does.
    stepper.Set(f - 0.5, b - 0.5, -half, samples - half, 0, samples - 1);
    const auto column = [w](double v) {
        if (v < 0) return 0;
        if (v > static_cast<double>(w)) return w;
        return RoundToColumn(v);
    };
    const int32_t o = column(f);
    const int32_t v = column(b);
    if (b > f) {
        // The run holds the whole columns between the crossings: f = 10.3 and b = 50.7 give start
        // 11 and length 39. It is not clipped to the line. Both crossings inside one pixel, 10.3
        // and 10.7, give length -1, which GetSpanValues treats as no run.
        runStart = RoundToColumn(std::ceil(f));
        runLength = RoundToColumn(std::floor(b)) - runStart;
        decreasing = false;
        if (o > 0) regions.push_back({0, o, 0});
        if (o < v) regions.push_back({o, v - o, 2});
        if (v < w) regions.push_back({v, w - v, 1});
    } else {
        runStart = RoundToColumn(std::ceil(b));
        runLength = RoundToColumn(std::floor(f)) - runStart;
        decreasing = true;
        if (v > 0) regions.push_back({0, v, 1});
        if (v < o) regions.push_back({v, o - v, 2});
        if (o < w) regions.push_back({o, w - o, 0});
    }
}

void LinearShadingPaintGetter::Impl::NewLine(const ConverterSettings& line, double y) {
    UpdateLine(line, y);
    lastY = y;
    box.Line(y, line.left);
}

ShadingPieces LinearShadingPaintGetter::Impl::Pieces() const {
    return {startColour.get(), endColour.get(), lineColour.get(), paint->GetExtendStart(), paint->GetExtendEnd()};
}

LinearShadingPaintGetter::LinearShadingPaintGetter(const ConverterSettings& converter,
                                                   const std::shared_ptr<const KvelPaint::LinearShadingPaint>& paint)
    : fImpl(new Impl(*this, converter, paint)) {}

LinearShadingPaintGetter::~LinearShadingPaintGetter() = default;

void LinearShadingPaintGetter::AddSpan(const ConverterSettings& line, SpanList& list, ObjectInfo* info, double y,
                                       const Span& span, uint32_t state, const void* tag) {
    Impl& m = *fImpl;
    // Spans of one y share the work of the first. Lines must arrive with growing y, because a
    // smaller y, or new line edges at the same y, would reuse the regions already held.
    if (y > m.lastY) m.NewLine(line, y);
    EmitShadingRegions({&line, &list, info, y, state, tag}, m.regions, m.box, span, m.Pieces(),
                       LeavesSeparationsUntouched);
}

void LinearShadingPaintGetter::GetSpanValues(const RenderTarget&, const Span& span, float* out, float*) {
    Impl& m = *fImpl;
    const size_t stride = static_cast<size_t>(m.valuesPerPixel);
    const size_t c = static_cast<size_t>(m.colourants);
    // On a decreasing line the axis end lies to the left, so the two flat colours change sides.
    const std::vector<float>& left = m.decreasing ? m.endColour->colour : m.startColour->colour;
    const std::vector<float>& right = m.decreasing ? m.startColour->colour : m.endColour->colour;
    const int64_t x0 = span.x, x1 = static_cast<int64_t>(span.x) + span.count;
    const int64_t runStart = m.runStart, runEnd = static_cast<int64_t>(m.runStart) + m.runLength;
    const auto flat = [&](const std::vector<float>& colour, int64_t from, int64_t to) {
        for (int64_t x = from; x < to; ++x)
            std::copy(colour.begin(), colour.begin() + static_cast<std::ptrdiff_t>(stride),
                      out + static_cast<size_t>(x - x0) * stride);
    };
    flat(left, x0, std::min(x1, runStart));
    const int64_t from = std::max(x0, runStart), to = std::min(x1, runEnd);
    if (from < to) {
        m.stepper.MoveTo(static_cast<int32_t>(from));
        for (int64_t x = from; x < to; ++x, m.stepper.Advance()) {
            float* pixel = out + static_cast<size_t>(x - x0) * stride;
            const float* sample = m.table.data() + static_cast<size_t>(m.stepper.ClampedIndex()) * c;
            std::copy(sample, sample + c, pixel);
            // The table is read with a stride of c, so what a pixel holds beyond its colourants
            // has no sample and is cleared.
            std::fill(pixel + c, pixel + stride, 0.0f);
        }
    }
    flat(right, std::max(x0, runEnd), x1);
}

}  // namespace KvelSc

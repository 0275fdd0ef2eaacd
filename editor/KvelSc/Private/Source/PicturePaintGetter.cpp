/*
 * Samples a picture paint along device lines and turns its channels into output colours.
 * Construction maps the picture's unit square to the device, chooses a subsampling factor, fetches
 * the needed region and builds the table from picture channels to output values. AddSpan prepares
 * a line when y grows, then clips the span to the part the picture covers. GetSpanValues reads
 * through the state of the line prepared last and gets no y of its own, so a line's values must be
 * fetched before AddSpan moves on to the next.
 */
#include "PicturePaintGetter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "PictureBuffer.h"
#include "PictureData.h"
#include "PicturePaint.h"
#include "SampleConverters.h"
#include "Separation.h"

namespace KvelSc {

// Doubles the factor while it stays below the smaller ratio of picture samples to device length,
// up to 16, so the less reduced axis keeps at least one sample per device unit. For 1000 by 1000
// samples on 100 by 100 units, c runs 5, 2.5, 1.25, 0.625 and the factor ends at 8.
int32_t PictureSubsampling(double wp, double hp, double lengthU, double lengthV) {
    const double a = hp / lengthV, b = wp / lengthU;
    double c = std::min(a, b) / 2;
    int32_t l = 1;
    while (c > 1 && l < 16) {
        l *= 2;
        c /= 2;
    }
    return l;
}

namespace {

[[noreturn]] void ThrowNullPictureSeparation() {
    throw std::runtime_error("<KvelColor::ColorList< T >::Entry::GetSeparation> dereferencing null pointer.");
}

// NaN fails both comparisons and becomes 0.
double Unit(double v) { return v > 1 ? 1.0 : (v > 0 ? v : 0.0); }

// Half away from zero, held inside the int32 range (NaN as the lowest).
int32_t RoundIndex(double t) {
    if (!(t > -1e9)) return -1000000000;
    if (t > 1e9) return 1000000000;
    return static_cast<int32_t>(t >= 0 ? std::floor(t + 0.5) : std::ceil(t - 0.5));
}

// Limits the value before the cast, because converting a double outside the int32 range is
// undefined. NaN goes to the lower limit.
int32_t Whole(double v) {
    if (!(v > -1e9)) return -1000000000;
    if (v > 1e9) return 1000000000;
    return static_cast<int32_t>(std::trunc(v));
}

}  // namespace

PicturePaintGetter::Impl::Impl(PicturePaintGetter& owner, const ConverterSettings& converter,
                               const std::shared_ptr<const KvelPaint::PicturePaint>& p,
                               const ObjectInfo::Box& rectangle, const PaintContext& context,
                               const KvelSys::Core::ErrorHandler& errorHandler)
    : paint(p), lastY(-std::numeric_limits<double>::max()) {
    const bool rgb = converter.options.rgbMode;
    const KvelPaint::ChannelMapping& assignment = paint->GetChannelMapping();
    const KvelColor::TintList space(KvelPaint::MappingColorSpace(assignment));
    owner.LeavesSeparationsUntouched = BuildSeparationMask(owner.SeparationMask, converter.colourants, space, rgb);
    colourantCount = ColorantCount(converter);
    channelsPerPixel = ValuesPerPixel(converter);
    alphaChannel = paint->GetMaskChannel();
    invertAlpha = paint->IsMaskInverted();
    extendEdges = converter.options.extendPictures;

    const KvelPaint::Transformation& m = paint->GetTransformation();
    const ConverterGeometry& g = converter.geometry;
    const auto device = [&](double x, double y, double& dx, double& dy) {
        dx = g.DeviceX(m.a * x + m.c * y + m.tx);
        dy = g.DeviceY(m.b * x + m.d * y + m.ty);
    };
    double qx = 0, qy = 0;
    // The sampling origin is the unit square's corner (0, 1). From there u runs along the
    // picture's columns to (1, 1) and v down its rows to (0, 0), so row 0 lies at the origin.
    device(0, 1, p0x, p0y);
    device(1, 1, qx, qy);
    ux = qx - p0x, uy = qy - p0y;
    device(0, 0, qx, qy);
    vx = qx - p0x, vy = qy - p0y;

    const KvelImg::PictureData* picture = paint->GetPicture().get();
    const double determinant = ux * vy - vx * uy;
    const double lengthU = std::hypot(ux, uy), lengthV = std::hypot(vx, vy);
    // A picture of no width or height on the device, or without pixels,
    // paints nothing.
    if (picture == nullptr || !(determinant != 0) || !std::isfinite(determinant) || !(lengthU > 0) ||
        !(lengthV > 0) || picture->GetWidth() < 1 || picture->GetHeight() < 1) {
        BuildMappings(converter);
        // With no region, PrepareLine leaves lineData null and AddSpan emits nothing.
        return;
    }
    const int32_t wp = picture->GetWidth(), hp = picture->GetHeight();
    factor = PictureSubsampling(wp, hp, lengthU, lengthV);
    // Rounds up so that a partial last block still counts: 1001 samples at factor 8 give 126.
    width = (wp + factor - 1) / factor;
    height = (hp + factor - 1) / factor;

    const double corners[4][2] = {{rectangle.x0, rectangle.y0},
                                  {rectangle.x1, rectangle.y0},
                                  {rectangle.x1, rectangle.y1},
                                  {rectangle.x0, rectangle.y1}};
    // The bounds start reversed so that the first corner replaces them. Each corner is solved for
    // u and v by Cramer's rule; as the mapping is affine, the four corners bound the whole
    // rectangle. Clamping to 0..1 then limits the request to the picture.
    double umin = 1, vmin = 1, umax = 0, vmax = 0;
    for (const auto& corner : corners) {
        const double dx = corner[0] - p0x, dy = corner[1] - p0y;
        const double u = Unit((dx * vy - dy * vx) / determinant);
        const double v = Unit((dy * ux - dx * uy) / determinant);
        umin = std::min(umin, u), umax = std::max(umax, u);
        vmin = std::min(vmin, v), vmax = std::max(vmax, v);
    }
    const KvelImg::PictureFractionRect bounds{static_cast<float>(umin), static_cast<float>(vmin),
                                              static_cast<float>(umax), static_cast<float>(vmax)};
    auto& data = const_cast<KvelImg::PictureData&>(*picture);
    region = data.GetTile(bounds, factor, std::const_pointer_cast<KvelColor::ICCProfile>(context), false);
    if (data.IsUnreadable() && errorHandler) data.ReportErrors(errorHandler);
    pixelStride = region->GetBytesPerPixel();
    rowStride = static_cast<int32_t>(region->GetStride());
    const KvelImg::PictureRect& held = region->GetRectangle();
    regionLeft = held.x0, regionTop = held.y0;
    regionWidth = held.Width(), regionHeight = held.Height();
    // A mask channel that the region's pixels do not have counts as no alpha, which keeps Values
    // from reading beyond a pixel.
    if (alphaChannel >= pixelStride) alphaChannel = -1;
    lineCase = regionWidth > 0 && regionHeight > 0 ? 1 : 0;
    // Must follow the assignment of pixelStride, against which the mappings are filtered.
    BuildMappings(converter);
}

void PicturePaintGetter::Impl::BuildMappings(const ConverterSettings& converter) {
    const KvelPaint::ChannelMapping& assignment = paint->GetChannelMapping();
    const std::vector<Options::Colourant>& list = converter.colourants;
    const bool rgb = converter.options.rgbMode;
    // Checked for the whole list first, since the loop below dereferences the separations.
    for (const auto& entry : list)
        if (!entry.separation) ThrowNullPictureSeparation();
    if (assignment.IsAll() && assignment.GetAllValue().channel >= 0) {
        const KvelPaint::PictureChannel all = assignment.GetAllValue();
        // A pixel has room for the output values only, whatever the list's
        // length.
        const size_t n = std::min(list.size(), static_cast<size_t>(channelsPerPixel));
        for (size_t i = 0; i < n; ++i) {
            PictureChannelMapping mapping;
            mapping.destination = static_cast<int32_t>(i);
            mapping.source = all.channel;
            mapping.inverted = all.flag;
            mappings.push_back(mapping);
        }
        anyInvertedChannel = all.flag && !mappings.empty();
    } else {
        for (size_t i = 0; i < list.size(); ++i) {
            const auto found = assignment.Find(*list[i].separation);
            // Colourants without a picture channel get no mapping; their bytes keep the 0 that
            // Values fills in.
            if (found == assignment.end() || found->value.channel < 0) continue;
            PictureChannelMapping mapping;
            mapping.source = found->value.channel;
            mapping.inverted = found->value.flag;
            if (rgb) {
                const KvelColor::Separation& separation = found->GetSeparation();
                const int32_t index = separation.GetIndex();
                // In RGB mode a process separation with index 0 to 3 writes straight to that
                // value. A single other separation switches the whole paint to mixing.
                const int32_t process = separation.IsProcess() && index >= 0 && index < 4 ? index : -1;
                if (process < 0) mixSpots = true;
                mapping.destination = process;
                const std::vector<float>& cmyk = separation.GetRepresentation().GetCmyk();
                for (size_t k = 0; k < 4 && k < cmyk.size(); ++k) mapping.colourant[k] = cmyk[k];
                mapping.opaque = !converter.options.noOpaqueInks && separation.GetInkType() == KvelColor::Opaque;
            } else {
                mapping.destination = static_cast<int32_t>(i);
            }
            mappings.push_back(mapping);
        }
        // Mixing needs a slot for each tint, so destinations become positions in the list: 0, 3
        // and -1 turn into 0, 1 and 2.
        if (mixSpots)
            for (size_t i = 0; i < mappings.size(); ++i) mappings[i].destination = static_cast<int32_t>(i);
        for (const auto& mapping : mappings) anyInvertedChannel = anyInvertedChannel || mapping.inverted;
    }
    // Channels the region's pixels lack are left out.
    mappings.erase(std::remove_if(mappings.begin(), mappings.end(),
                                  [&](const PictureChannelMapping& mapping) {
                                      return mapping.source >= pixelStride || mapping.source < 0;
                                  }),
                   mappings.end());
    // Mixing keeps one byte per mapped channel, however many there are.
    outputValuesPerPixel = mixSpots ? std::max<int32_t>(colourantCount, static_cast<int32_t>(mappings.size()))
                                    : channelsPerPixel;
    if (!mixSpots)
        mappings.erase(std::remove_if(mappings.begin(), mappings.end(),
                                      [&](const PictureChannelMapping& mapping) {
                                          return mapping.destination >= outputValuesPerPixel;
                                      }),
                       mappings.end());
}

// Finds the one row or column that a device line stays on, relative to the held region; a negative
// result means no sample. Subtracting 0.499 before rounding acts much like rounding down: a
// quarter of the way through 100 samples gives 24.501 and so 25, and 25.9 gives 25.401 and also
// 25.
int32_t PicturePaintGetter::Impl::ConstantIndex(double ay, int32_t first, int32_t n, int32_t count, double y) const {
    const double t = (y - p0y) / ay * n - 0.499;
    int32_t i = RoundIndex(t);
    if (i >= n) return extendEdges ? std::min(n - first - 1, count - 1) : -1;
    i -= first;
    // Reads stay inside the held rectangle.
    if (extendEdges) return std::min(std::max(i, 0), count - 1);
    return i < count ? i : -1;
}

// Finds where line y crosses the picture along axis a, with b as the other axis. The crossing lies
// at e where the position along a is 0 and at f where it is 1. The division needs by to be
// nonzero, which PrepareLine's choice of case ensures.
void PicturePaintGetter::Impl::LineExtent(double ax, double ay, double bx, double by, int32_t first, int32_t count,
                                          int32_t n, SampleStepper& stepper, const ConverterSettings& line, double y,
                                          int32_t& start, int32_t& extent) const {
    const double x0 = line.left, x1 = line.right;
    const double d = y - p0y;
    const double e = p0x + d * bx / by;
    const double f = p0x + ax + (d - ay) * bx / by;
    double l, m;
    // Widens the crossing to whole pixels but ignores overshoots up to 0.001: 10.2 to 20.7 becomes
    // 10 to 21, while an end at 20.0005 stays 20. A mirrored axis has f left of e, so the rounding
    // directions swap.
    if (f > e) {
        l = std::floor(e + 0.001), m = std::ceil(f - 0.001);
    } else {
        l = std::ceil(e - 0.001), m = std::floor(f + 0.001);
    }
    const double w = l <= m ? 0.499 : 0.501;
    stepper.Set(l - x0, m - x0, -w - first, n - first - w, 0, count - 1);
    if (extendEdges) {
        start = 0;
        extent = Whole(x1 - x0);
        return;
    }
    const double span = x1 - x0;
    const double lo = std::min(std::max(std::min(l, m) - x0, 0.0), span);
    const double hi = std::min(std::max(std::max(l, m) - x0, 0.0), span);
    start = Whole(lo);
    extent = Whole(hi) - start;
}

void PicturePaintGetter::Impl::PrepareLine(const ConverterSettings& line, double y) {
    lineStart = lineWidth = 0;
    lineData = alphaData = nullptr;
    if (region == nullptr || regionWidth < 1 || regionHeight < 1) {
        lineCase = 0;
        return;
    }
    const uint8_t* first = region->GetRow(0);
    // With u level, y depends on v alone: the line stays on one row and steps through columns,
    // even if the picture is skewed.
    if (uy == 0) {
        lineCase = 1;
        lineRow = ConstantIndex(vy, regionTop, height, regionHeight, y);
        if (lineRow < 0) return;
        LineExtent(ux, uy, vx, vy, regionLeft, regionWidth, width, columnStepper, line, y, lineStart, lineWidth);
        lineData = first + static_cast<int64_t>(lineRow) * rowStride;
    } else if (vy != 0) {
        // Both axes change along the line, so both steppers run and the picture covers only the
        // overlap of their extents.
        lineCase = 2;
        int32_t s0 = 0, w0 = 0, s1 = 0, w1 = 0;
        LineExtent(ux, uy, vx, vy, regionLeft, regionWidth, width, columnStepper, line, y, s0, w0);
        LineExtent(vx, vy, ux, uy, regionTop, regionHeight, height, rowStepper, line, y, s1, w1);
        lineStart = std::max(s0, s1);
        // Extents 10 to 60 and 40 to 100 leave start 40 and width 20. Without an overlap the width
        // is zero or negative, which AddSpan rejects.
        lineWidth = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(s0) + w0, static_cast<int64_t>(s1) + w1) -
                                         lineStart);
        lineData = first;
    } else {
        // Here v is level, as in a quarter turn: the line stays on one column and steps through
        // rows.
        lineCase = 3;
        lineColumn = ConstantIndex(uy, regionLeft, width, regionWidth, y);
        if (lineColumn < 0) return;
        LineExtent(vx, vy, ux, uy, regionTop, regionHeight, height, rowStepper, line, y, lineStart, lineWidth);
        lineData = first + static_cast<int64_t>(lineColumn) * pixelStride;
    }
    alphaData = lineData + (alphaChannel >= 0 ? alphaChannel : 0);
}

void PicturePaintGetter::Impl::Values(const Span& span, float* colour, float* alpha) {
    const size_t n = static_cast<size_t>(std::max(span.count, 0));
    const size_t out = static_cast<size_t>(outputValuesPerPixel);
    // Cleared first, since the mappings need not cover each output value and a line without data
    // writes none.
    channelBytes.assign(n * out, 0);
    const bool hasAlpha = alphaChannel >= 0;
    if (hasAlpha) alphaBytes.assign(n, 0);
    if (lineData != nullptr) {
        const int64_t pixel = pixelStride, row = rowStride;
        // Steppers are placed once at the span's start and then advanced once per pixel, in step
        // with i.
        if (lineCase == 1) columnStepper.MoveTo(span.x);
        if (lineCase == 3) rowStepper.MoveTo(span.x);
        if (lineCase == 2) columnStepper.MoveTo(span.x), rowStepper.MoveTo(span.x);
        for (size_t i = 0; i < n; ++i) {
            int64_t offset = 0;
            if (lineCase == 1) {
                offset = columnStepper.ClampedIndex() * pixel;
                columnStepper.Advance();
            } else if (lineCase == 3) {
                offset = rowStepper.ClampedIndex() * row;
                rowStepper.Advance();
            } else {
                offset = rowStepper.ClampedIndex() * row + columnStepper.ClampedIndex() * pixel;
                rowStepper.Advance();
                columnStepper.Advance();
            }
            const uint8_t* source = lineData + offset;
            if (hasAlpha) alphaBytes[i] = alphaData[offset];
            uint8_t* destination = channelBytes.data() + i * out;
            for (const PictureChannelMapping& mapping : mappings) {
                const uint8_t v = source[mapping.source];
                destination[mapping.destination] = mapping.inverted ? static_cast<uint8_t>(255 - v) : v;
            }
        }
    }
    if (hasAlpha && invertAlpha)
        for (uint8_t& a : alphaBytes) a = static_cast<uint8_t>(255 - a);
    const KvelImg::BitToFloatConverter convert(8);
    if (mixSpots) {
        mixingValues.resize(channelBytes.size());
        convert.Convert(mixingValues.data(), channelBytes.data(), channelBytes.size());
        const size_t stride = static_cast<size_t>(channelsPerPixel);
        for (size_t i = 0; i < n; ++i) {
            float q[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            const float* tints = mixingValues.data() + i * out;
            // Uses the same formulas as MixInk, but lays the inks from the last mapping to the
            // first. The order shows with opaque inks: at tint 1 one replaces what was laid before
            // it.
            for (auto it = mappings.rbegin(); it != mappings.rend(); ++it) {
                const float t = tints[it->destination];
                for (int k = 0; k < 4; ++k) {
                    if (it->opaque)
                        q[k] = q[k] + ((1.0f - it->colourant[k]) - q[k]) * t;
                    else
                        q[k] = q[k] * (1.0f - t * it->colourant[k]);
                }
            }
            float* pixel = colour + i * stride;
            for (int k = 0; k < 4; ++k) pixel[k] = 1.0f - q[k];
            std::fill(pixel + 4, pixel + stride, 0.0f);
        }
    } else {
        // Without mixing, the bytes already have the layout of the output, so the whole span
        // converts in one call.
        convert.Convert(colour, channelBytes.data(), channelBytes.size());
    }
    if (hasAlpha) convert.Convert(alpha, alphaBytes.data(), alphaBytes.size());
}

// Impl receives the owner because it fills in the mask and flag of the base class, which is
// already constructed by then.
PicturePaintGetter::PicturePaintGetter(const ConverterSettings& converter,
                                       const std::shared_ptr<const KvelPaint::PicturePaint>& paint,
                                       const ObjectInfo::Box& rectangle, const PaintContext& context,
                                       const KvelSys::Core::ErrorHandler& errorHandler)
    : fImpl(new Impl(*this, converter, paint, rectangle, context, errorHandler)) {}

PicturePaintGetter::~PicturePaintGetter() = default;

bool PicturePaintGetter::HasAlpha() const { return fImpl->alphaChannel >= 0; }

void PicturePaintGetter::AddSpan(const ConverterSettings& line, SpanList& list, ObjectInfo* info, double y,
                                 const Span& span, uint32_t state, const void* tag) {
    Impl& m = *fImpl;
    // Lines must come in ascending y. Further spans on the same line reuse its preparation, and a
    // smaller y would be sampled with the state of the later line.
    if (y > m.lastY) {
        m.lastY = y;
        m.PrepareLine(line, y);
    }
    if (m.lineData == nullptr) return;
    // Keeps the overlap of span and picture, in 64 bits so the sums cannot overflow. A span at 5
    // with 20 pixels over a picture part at 10 with 8 yields 10 to 18.
    const int64_t x0 = std::max<int64_t>(span.x, m.lineStart);
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(span.x) + span.count,
                                         static_cast<int64_t>(m.lineStart) + m.lineWidth);
    if (x1 - x0 < 1) return;
    uint32_t s = state | kColourVaries;
    if (HasAlpha()) s |= kCoverageVaries | kPartlyTransparent;
    if (LeavesSeparationsUntouched) s |= kSeparationsUntouched;
    EmitSpan(list, info, {static_cast<int32_t>(x0), static_cast<int32_t>(x1 - x0)}, tag, s);
}

void PicturePaintGetter::GetSpanValues(const RenderTarget&, const Span& span, float* colour, float* alpha) {
    fImpl->Values(span, colour, alpha);
}

}  // namespace KvelSc

/*
 * Paints a radial shading line by line. On construction both circles are moved into a normalised
 * space and the colour function is sampled into a table. Each new line is then cut into regions:
 * kind 0 takes the start colour, kind 1 the end colour, and kinds 2 and 3 vary along the line,
 * each with its own root of a quadratic. AddSpan prepares the line and hands its regions on;
 * GetSpanValues later fills the varying pixels from the table. It relies on the state of the line
 * last prepared, so the calls must come in that order.
 */
#include "CircularShadingPaintGetter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "ColorFunction.h"
#include "ShadingPaint.h"

namespace KvelSc {

// Computes x times an approximate 1/sqrt(x). Subtracting half of the bit pattern halves and
// negates the exponent, which gives a first guess; each of the two Newton steps then roughly
// squares the relative error. The argument must be positive, which Next ensures.
double FastSqrt(double x) {
    int64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int64_t magic = static_cast<int64_t>((static_cast<uint64_t>(0x5FE6E63Cu) << 32) | 0x03E3F3D4u);
    const int64_t guess = magic - (bits >> 1);
    double y = 0;
    std::memcpy(&y, &guess, sizeof y);
    y = y * (1.5 - 0.5 * x * y * y);
    y = y * (1.5 - 0.5 * x * y * y);
    return x * y;
}

// A point (x, y) lies on the circle with parameter s when a s² + B s + c = 0, where that circle
// has centre (s x1, s y1) and radius R0 + s (R1 - R0). The factor k holds both the division by 2a
// and the scaling to the table, so that 0 to 1 becomes 0 to N - 1.
void RadialStepper::Set(double cx, double cy, double r0, double r1, int32_t samples, double lineY) {
    x1 = cx, y1 = cy, R0 = r0, R1 = r1, N = samples, y = lineY;
    const double a = x1 * x1 + y1 * y1 - (R0 - R1) * (R0 - R1);
    // Internally tangent circles have no quadratic term: the parameter is
    // left at the table's first colour rather than divided by zero.
    k = a != 0 ? (1.0 - N) / (2.0 * a) : 0.0;
}

// Sets up B and the discriminant D at x, with the differences that carry them to x + 1. D is
// quadratic in x, so two additions per pixel suffice: for D = 3x² the values 0, 3, 12, 27 come
// from dD = 3, 9, 15 and ddD = 6. This holds only for steps of exactly one unit.
void RadialStepper::Start(double x, bool largerRoot) {
    root = largerRoot;
    const double l = 2 * R0 * (R0 - R1) - 2 * y1 * y;
    const double q = x1 * x1 + y1 * y1 - (R0 - R1) * (R0 - R1);
    const double kk = 4 * x1 * x1 - 4 * q;
    B = l - 2 * x1 * x;
    dB = -2 * x1;
    D = l * l - 4 * q * (y * y - R0 * R0) + kk * x * x - 4 * x1 * l * x;
    dD = kk + (-4 * x1 * l) + 2 * kk * x;
    ddD = 2 * kk;
}

int32_t RadialStepper::Next() {
    const double r = D > 0 ? FastSqrt(D) : 0.0;
    // The flag chooses the larger of B + r and B - r, not always the larger parameter. For nested
    // circles a is negative and k positive, so it is the larger one; otherwise k is negative and
    // it is the smaller one.
    const double e = root ? B + r : B - r;
    const double t = e * k;
    int32_t index = 0;
    // The limits are tested before the cast, so a huge t cannot overflow the integer, and a NaN
    // fails the first test and gives 0. With N = 255, t = 100.7 gives 100 and t = 300 gives 254.
    if (t > 0) index = t >= N - 1 ? N - 1 : static_cast<int32_t>(t);
    B += dB;
    D += dD;
    dD += ddD;
    return index;
}

namespace {

constexpr double kHalfPi = 1.570796326794897;

// Shifts by the left edge and turns y over: the height bottom + dh becomes device row 0, and y
// grows downwards from there.
KvelObj::Transformation DeviceMapping(const ConverterGeometry& g) {
    return KvelObj::Transformation(g.xScale, 0, 0, -g.yScale, -g.left * g.xScale, (g.bottom + g.dh) * g.yScale);
}

bool Between(double v, double a, double b) { return a <= b ? (a <= v && v <= b) : (b <= v && v <= a); }

}  // namespace

// Both line positions start at the lowest double, so the first span makes AddSpan prepare a line.
CircularShadingPaintGetter::Impl::Impl(CircularShadingPaintGetter& o, const ConverterSettings& converter,
                                       const std::shared_ptr<const KvelPaint::CircularShadingPaint>& p)
    : owner(&o),
      paint(p),
      lastY(-std::numeric_limits<double>::max()),
      lineY(-std::numeric_limits<double>::max()),
      box(converter, *p) {
    colourants = ColorantCount(converter);
    valuesPerPixel = ValuesPerPixel(converter);
    const KvelColor::TintList space(paint->GetChannelList().GetColorSpace());
    const bool rgb = converter.options.rgbMode;
    startColour = std::make_shared<FlatPaintGetter>(converter.colourants, space, rgb);
    endColour = std::make_shared<FlatPaintGetter>(converter.colourants, space, rgb);
    owner->LeavesSeparationsUntouched = BuildSeparationMask(owner->SeparationMask, converter.colourants, space, rgb);
    const KvelPaint::ColorFunction* function = paint->GetColorFunction().get();
    // A missing function, or a count below 1, is treated as one segment. Three segments give 765
    // table rows, so that a function of many pieces keeps its detail.
    const int32_t segments = function != nullptr ? std::max(KvelPaint::CountSegments(*function), 1) : 1;
    samples = 255 * segments;
    table.assign(static_cast<size_t>(samples) * static_cast<size_t>(colourants), 0.0f);

    // Normalised space: the first circle's centre at the origin, turned and
    // scaled so that one device pixel along a line is one unit along x.
    const KvelObj::Transformation& m = paint->GetTransformation();
    const KvelObj::Transformation inverse = m.Inverse();
    const double sx = converter.geometry.xScale;
    const double a = inverse.a, b = inverse.b;
    const double s = std::sqrt(a * a + b * b);
    // The vector (ra, rb) has length sx / s, the same factor that scales the radii below, so
    // circles remain circles. With an identity paint transformation and sx = 2, a radius of 10
    // becomes 20.
    const double ra = a * sx / (s * s), rb = b * sx / (s * s);
    const double c0x = paint->GetStartCenter().x, c0y = paint->GetStartCenter().y;
    const KvelObj::Transformation t(ra, -rb, rb, ra, -(ra * c0x + rb * c0y), -(-rb * c0x + ra * c0y));
    toDevice = DeviceMapping(converter.geometry);
    // Read from right to left: normalised space back to the paint's space, then through the
    // paint's transformation, then to the device. The order of the products must not change.
    toDevice *= m;
    const KvelObj::Transformation tInverse = t.Inverse();
    toDevice *= tInverse;
    toNormalised = toDevice.Inverse();
    const double c1x = paint->GetEndCenter().x, c1y = paint->GetEndCenter().y;
    x1 = t.a * c1x + t.c * c1y + t.tx;
    y1 = t.b * c1x + t.d * c1y + t.ty;
    R0 = paint->GetStartRadius() * sx / s;
    R1 = paint->GetEndRadius() * sx / s;

    const double d = std::sqrt(x1 * x1 + y1 * y1);
    // Strictly inside: centres 3 apart with radii 10 and 5 give 8 < 10. At a distance of 5 the
    // circles touch and are handled as a cone. Nested circles have no common outer tangents, so
    // none are computed for them.
    nested = d + std::min(R0, R1) < std::max(R0, R1);
    if (!nested) {
        const double phi = std::atan2(y1, x1);
        const double delta = R1 - R0;
        // Coincident circles (d = 0, equal radii) have no direction: their
        // tangents are taken along the x axis.
        const double ratio = d > 0 ? std::max(-1.0, std::min(1.0, delta / d)) : 0.0;
        const double alpha = std::asin(ratio);
        // These are the directions of the normals at which one line touches both circles on the
        // same side. Each tangent is stored as x = slope * y + intercept, with the heights of its
        // two touching points. Two circles of radius 5 at (0, 0) and (0, 10) give x = -5 and x =
        // 5, touching at heights 0 and 10.
        const double theta[2] = {phi + alpha + kHalfPi, phi - alpha - kHalfPi};
        for (int i = 0; i < 2; ++i) {
            const double c = std::cos(theta[i]), sn = std::sin(theta[i]);
            // This is 0 for a horizontal tangent; the slope is then infinite or NaN, which
            // ConeRegions has to cope with.
            const double under = y1 + delta * sn;
            TangentLine& line = tangent[i];
            line.slope = (x1 + delta * c) / under;
            line.intercept = R0 * (c * y1 - x1 * sn) / under;
            line.touch0 = R0 * sn;
            line.touch1 = y1 + R1 * sn;
        }
    }
    const std::vector<ShadingChannel> channels = BuildShadingChannels(converter.colourants, paint->GetChannelList());
    FillShadingColours(converter, channels, function, samples, table, *startColour, *endColour);
}

// Counts from the line's left end. It reads lineY and lineLeft, so both must already belong to the
// current line.
int32_t CircularShadingPaintGetter::Impl::Column(double x) const {
    return RoundToColumn(toDevice.a * x + toDevice.c * lineY + toDevice.tx - lineLeft);
}

void CircularShadingPaintGetter::Impl::UpdateLine(const ConverterSettings& line, double y) {
    // The normalised x axis runs along the device line, so one height holds for the whole line and
    // any device x would do; 0 is used.
    lineY = toNormalised.b * 0.0 + toNormalised.d * y + toNormalised.ty;
    lineLeft = line.left;
    regions.clear();
    stepper.Set(x1, y1, R0, R1, samples, lineY);
    const double width = std::trunc(line.right - line.left);
    const int32_t w = RoundToColumn(width);
    if (nested)
        NestedRegions(w);
    else
        ConeRegions(line, w);
}

void CircularShadingPaintGetter::Impl::NestedRegions(int32_t w) {
    // The larger circle bounds the shading. Outside it lies the end colour if the circles grow and
    // the start colour if they shrink, and the small circle holds the other one.
    const bool grows = R1 > R0;
    const double bigX = grows ? x1 : 0.0, bigY = grows ? y1 : 0.0, big = grows ? R1 : R0;
    const double smallX = grows ? 0.0 : x1, smallY = grows ? 0.0 : y1, small = grows ? R0 : R1;
    const int32_t outside = grows ? 1 : 0, inside = grows ? 0 : 1, varying = grows ? 3 : 2;
    const double e = lineY - bigY;
    if (std::fabs(e) > big) {
        regions.push_back({0, w, outside});
        return;
    }
    const double p = std::sqrt(big * big - e * e);
    int32_t lo = Column(bigX - p), hi = Column(bigX + p);
    if (hi < lo) std::swap(lo, hi);
    const double f = lineY - smallY;
    if (std::fabs(f) <= small) {
        const double q = std::sqrt(small * small - f * f);
        int32_t l = Column(smallX - q), u = Column(smallX + q);
        if (u < l) std::swap(l, u);
        // Regions run from left to right without gaps. For growing circles with lo, l, u, hi at 5,
        // 7, 13, 15 they are end colour up to 5, varying to 7, start colour to 13, varying to 15,
        // and end colour again.
        regions.push_back({0, lo, outside});
        regions.push_back({lo, l - lo, varying});
        regions.push_back({l, u - l, inside});
        regions.push_back({u, hi - u, varying});
        regions.push_back({hi, w - hi, outside});
    } else {
        regions.push_back({0, lo, outside});
        regions.push_back({lo, hi - lo, varying});
        regions.push_back({hi, w - hi, outside});
    }
}

void CircularShadingPaintGetter::Impl::ConeRegions(const ConverterSettings& line, int32_t w) {
    (void)w;
    const double Y = lineY;
    const double xl = line.left, xr = line.right;
    double left = 0, right = 0;
    bool empty = false;
    bool leftOpen = false, rightOpen = false;
    // Here both tangents are horizontal and have no crossing with the line. The shading is a band
    // of half height R0 that takes in the whole line or none of it.
    if (y1 == 0 && R0 == R1) {
        left = xl, right = xr;
        empty = !(-R0 <= Y && Y <= R0);
    } else {
        const auto deviceX = [&](double x) { return toDevice.a * x + toDevice.c * Y + toDevice.tx; };
        const double t1 = deviceX(tangent[0].slope * Y + tangent[0].intercept);
        const double t2 = deviceX(tangent[1].slope * Y + tangent[1].intercept);
        const bool s1 = !(tangent[0].slope < 0), s2 = !(tangent[1].slope < 0);
        // P: [T2, T1]; Q: [T1, T2]; L: up to the line's right end; R: from
        // its left end.
        enum { P, Q, L, R } form;
        // The direction of the second circle, the growth of the radii and the signs of the slopes
        // decide which tangent bounds which side. For radius 5 at (0, 0) and (0, 10) the slopes
        // are 0 and the form is Q, from x = -5 to x = 5.
        if (R1 < R0) {
            if (y1 <= 0)
                form = x1 < 0 ? (!s1 ? L : P) : (s2 ? R : P);
            else
                form = x1 < 0 ? (s2 ? L : Q) : (!s1 ? R : Q);
        } else {
            if (y1 <= 0)
                form = x1 >= 0 ? (!s1 ? P : L) : (s2 ? P : R);
            else
                form = x1 < 0 ? (s1 ? R : Q) : (!s2 ? L : Q);
        }
        switch (form) {
            case P:
                // Written as a negated comparison so that a NaN crossing makes the line empty; the
                // open forms compare the value with itself to the same end.
                empty = !(t2 < t1), left = t2, right = t1;
                break;
            case Q:
                empty = !(t1 < t2), left = t1, right = t2;
                break;
            case L:
                left = std::max(t1, t2), right = xr;
                empty = !(left == left);
                break;
            default:
                left = xl, right = std::min(t1, t2);
                empty = !(right == right);
                break;
        }
        const bool on1 = Between(Y, tangent[0].touch0, tangent[0].touch1);
        const bool on2 = Between(Y, tangent[1].touch0, tangent[1].touch1);
        // An end is open when the line meets that tangent between its touching points. The
        // gradient then reaches the edge itself; otherwise an extension lies there. In the example
        // above, height 4 is open on both sides and height -2 on neither.
        leftOpen = (left == t1 && on1) || (left == t2 && on2);
        rightOpen = (right == t1 && on1) || (right == t2 && on2);
    }
    if (empty) return;
    const int32_t bc = RoundToColumn(left - xl), dc = RoundToColumn(right - xl);
    const bool meets0 = std::fabs(Y) <= R0;
    const bool meets1 = y1 - R1 <= Y && Y <= y1 + R1;
    int32_t c0l = 0, c0r = 0, c1l = 0, c1r = 0;
    if (meets0) {
        const double h = std::sqrt(R0 * R0 - Y * Y);
        c0l = Column(-h), c0r = Column(h);
        if (c0r < c0l) std::swap(c0l, c0r);
    }
    if (meets1) {
        const double h = std::sqrt(R1 * R1 - (Y - y1) * (Y - y1));
        c1l = Column(x1 - h), c1r = Column(x1 + h);
        if (c1r < c1l) std::swap(c1l, c1r);
    }
    // Only the end flag changes the layout here. Regions of kind 0 are recorded either way, and
    // the start flag travels on through Pieces.
    const bool extendEnd = paint->GetExtendEnd();
    const auto add = [&](int32_t x, int32_t width, int32_t kind) { regions.push_back({x, width, kind}); };
    // Only the start circle is met. At height 4 of the example the whole stretch varies; at height
    // -2 only the chord does, with the start colour on both sides of it.
    if (meets0 && !meets1) {
        const int32_t s = leftOpen ? bc : c0l;
        const int32_t e = rightOpen ? dc : c0r;
        if (s != bc) add(bc, s - bc, 0);
        add(s, e - s, 2);
        if (e != dc) add(e, dc - e, 0);
    } else if (meets1 && !meets0) {
        int32_t s = bc, e = dc;
        if (leftOpen) add(bc, c1l - bc, 2), s = c1l;
        if (rightOpen) add(c1r, dc - c1r, 2), e = c1r;
        // With the extension, all that is not between the circles takes the end colour. Without
        // it, only the chord is filled, using the other root.
        if (extendEnd)
            add(s, e - s, 1);
        else
            add(c1l, c1r - c1l, 3);
    } else if (!meets0 && !meets1) {
        if (leftOpen || rightOpen) {
            add(bc, dc - bc, 2);
        } else {
            const double a0 = std::min(tangent[0].touch0, tangent[1].touch0);
            const double b0 = std::max(tangent[0].touch0, tangent[1].touch0);
            const double a1 = std::min(tangent[0].touch1, tangent[1].touch1);
            const double b1 = std::max(tangent[0].touch1, tangent[1].touch1);
            // The line passes beyond both circles, and the touching heights tell beyond which. In
            // the example, height -7 lies under the start circle's 0 and gives kind 0, while
            // height 17 gives kind 1.
            add(bc, dc - bc, (a0 < a1 && Y < a0) || (b0 > b1 && Y > b0) ? 0 : 1);
        }
    } else if (c0l < c1l) {
        if (!leftOpen) add(bc, c0l - bc, 0);
        const int32_t s = leftOpen ? bc : c0l;
        add(s, c1l - s, 2);
        if (extendEnd) {
            if (c1r < c0r) {
                add(c1l, c1r - c1l, 1);
                if (rightOpen)
                    add(c1r, dc - c1r, 2);
                else
                    add(c1r, c0r - c1r, 2), add(c0r, dc - c0r, 0);
            } else if (rightOpen) {
                add(c1l, c1r - c1l, 1), add(c1r, dc - c1r, 2);
            } else {
                add(c1l, dc - c1l, 1);
            }
        } else if (c1l < c0r && c0r >= c1r) {
            add(c1l, c1r - c1l, 0);
            if (rightOpen)
                add(c1r, dc - c1r, 2);
            else
                add(c1r, c0r - c1r, 2), add(c0r, dc - c0r, 0);
        } else if (c1l < c0r) {
            // For a start chord from 10 to 30 and an end chord from 20 to 40, columns 20 to 30
            // show the start colour and 30 to 40 vary by the other root.
            add(c1l, c0r - c1l, 0), add(c0r, c1r - c0r, 3);
            if (rightOpen) add(c1r, dc - c1r, 2);
        } else {
            add(c1l, c1r - c1l, 3);
            if (rightOpen) add(c1r, dc - c1r, 2);
        }
    } else if (c1r >= c0r) {
        if (leftOpen) add(bc, c1l - bc, 2);
        if (extendEnd) {
            const int32_t s = leftOpen ? c1l : bc;
            if (rightOpen)
                add(s, c1r - s, 1), add(c1r, dc - c1r, 2);
            else
                add(s, dc - s, 1);
        } else {
            // The start chord lies within the end chord, so the start colour appears in the middle
            // with a varying strip on either side.
            add(c1l, c0l - c1l, 3), add(c0l, c0r - c0l, 0), add(c0r, c1r - c0r, 3);
            if (rightOpen) add(c1r, dc - c1r, 2);
        }
    } else {
        // The mirror image of the first overlap case: the start chord reaches further right, so
        // the varying part follows the end chord.
        if (leftOpen) add(bc, c1l - bc, 2);
        if (extendEnd) {
            const int32_t s = leftOpen ? c1l : bc;
            add(s, c1r - s, 1);
        } else if (c0l < c1r) {
            add(c1l, c0l - c1l, 3), add(c0l, c1r - c0l, 0);
        } else {
            add(c1l, c1r - c1l, 3);
        }
        if (rightOpen)
            add(c1r, dc - c1r, 2);
        else
            add(c1r, c0r - c1r, 2), add(c0r, dc - c0r, 0);
    }
}

void CircularShadingPaintGetter::Impl::NewLine(const ConverterSettings& line, double y) {
    UpdateLine(line, y);
    lastY = y;
    box.Line(y, line.left);
}

// Both roots vary along the line: no line colour.
ShadingPieces CircularShadingPaintGetter::Impl::Pieces() const {
    return {startColour.get(), endColour.get(), nullptr, paint->GetExtendStart(), paint->GetExtendEnd()};
}

// Impl also writes the separation mask and its flag into this object while it is being built.
CircularShadingPaintGetter::CircularShadingPaintGetter(
    const ConverterSettings& converter, const std::shared_ptr<const KvelPaint::CircularShadingPaint>& paint)
    : fImpl(new Impl(*this, converter, paint)) {}

CircularShadingPaintGetter::~CircularShadingPaintGetter() = default;

void CircularShadingPaintGetter::AddSpan(const ConverterSettings& line, SpanList& list, ObjectInfo* info, double y,
                                         const Span& span, uint32_t state, const void* tag) {
    Impl& m = *fImpl;
    // Spans on the same line reuse its regions. Lines must come with rising y, because a smaller y
    // would keep the regions of the line before.
    if (y > m.lastY) m.NewLine(line, y);
    EmitShadingRegions({&line, &list, info, y, state, tag}, m.regions, m.box, span, m.Pieces(),
                       LeavesSeparationsUntouched);
}

void CircularShadingPaintGetter::GetSpanValues(const RenderTarget&, const Span& span, float* out, float*) {
    Impl& m = *fImpl;
    const size_t stride = static_cast<size_t>(m.valuesPerPixel);
    const size_t c = static_cast<size_t>(m.colourants);
    for (const ShadingRegion& region : m.regions) {
        // Pixels in regions of a flat colour are left as they are in the output.
        if (region.kind != 2 && region.kind != 3) continue;
        const Span piece = Overlap(region, span);
        if (piece.count < 1) continue;
        // Pixels are sampled at their centres, as the outlines' coverage is.
        const double x =
            m.toNormalised.a * (piece.x + 0.5 + m.lineLeft) + m.toNormalised.c * m.lastY + m.toNormalised.tx;
        // Kind 3 uses B + r and kind 2 uses B - r. The stepper is started anew for each piece,
        // then advanced exactly once per pixel.
        m.stepper.Start(x, region.kind != 2);
        for (int32_t i = 0; i < piece.count; ++i) {
            // Positions count from the start of the span: with span.x = 10, piece.x = 12 and a
            // stride of 5, the first pixel is written at float 10. Values beyond the colourants
            // are set to 0.
            float* pixel = out + static_cast<size_t>(piece.x - span.x + i) * stride;
            const float* sample = m.table.data() + static_cast<size_t>(m.stepper.Next()) * c;
            std::copy(sample, sample + c, pixel);
            std::fill(pixel + c, pixel + stride, 0.0f);
        }
    }
}

}  // namespace KvelSc

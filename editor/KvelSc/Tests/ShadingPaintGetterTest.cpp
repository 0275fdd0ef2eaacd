/*
 * Checks the paint getters for linear and circular shadings by the spans they emit for a line and
 * the colour values they give for those spans. AddSpan works out the regions of one line and
 * appends span records; GetSpanValues takes no y and answers for the line last added, so AddSpan
 * must come first. A record's tag names the getter to ask for its values. The ramp helper runs
 * cyan from 0 to 1, so a pixel's cyan value is the shading parameter itself. Tests that build
 * getters declare a ResourceManager first, so that it is destroyed after them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "CircularShadingPaintGetter.h"
#include "ColorFunction.h"
#include "LinearShadingPaintGetter.h"
#include "Paint.h"
#include "Separation.h"
#include "ShadingPaint.h"

namespace {

using namespace KvelSc;

const KvelColor::Separation& ShadeProcess(int32_t index) {
    return *KvelColor::SeparationManager::Instance().FindByIndex(index)->second;
}

std::shared_ptr<const KvelColor::Separation> ShadeShared(int32_t index) {
    return KvelColor::SeparationManager::Instance().FindByIndex(index)->second;
}

// A page of w x h points rendered at one pixel per point, CMYK separations.
ConverterSettings ShadeSettings(bool rgb = false, int32_t w = 100, int32_t h = 100) {
    ConverterSettings s;
    s.geometry.Set(KvelObj::Rectangle(0, 0, w * 1000, h * 1000), w, h, false);
    s.left = 0, s.top = 0, s.right = w, s.bottom = h, s.width = w, s.height = h;
    s.options.rgbMode = rgb;
    for (int32_t i = 0; i < 4; ++i) s.colourants.push_back({0.0f, ShadeShared(i)});
    for (int32_t i = 0; i < 4; ++i) s.colourantIndex.push_back(i);
    s.colourantCount = 4;
    return s;
}

// Cyan from 0 at the start to 1 at the end, in `segments` equal pieces.
std::shared_ptr<KvelPaint::ColorFunction> CyanRamp(int32_t segments = 1) {
    if (segments == 1) return std::make_shared<KvelPaint::ExponentialColorFunction>(1, 1.0);
    auto stitched = std::make_shared<KvelPaint::StitchingColorFunction>(1, segments);
    for (int32_t i = 0; i < segments; ++i) {
        // Piece i runs from i / segments to (i + 1) / segments: with three pieces the second goes
        // from 1/3 to 2/3. The colours match those of the single ramp, so the pieces matter for
        // the number of samples and not for the gradient.
        const float c0 = static_cast<float>(i) / segments, c1 = static_cast<float>(i + 1) / segments;
        stitched->GetFunctions()[static_cast<size_t>(i)] =
            std::make_shared<KvelPaint::ExponentialColorFunction>(&c0, &c1, 1, 1.0);
    }
    return stitched;
}

KvelColor::ChannelList CyanChannel() {
    KvelColor::ChannelList channels;
    channels.GetEntries().emplace_back(0, &ShadeProcess(0));
    return channels;
}

// Page y upward in points; the paint's points are in thousandths.
KvelObj::Point At(double x, double y) {
    return KvelObj::Point(static_cast<int32_t>(x * 1000), static_cast<int32_t>(y * 1000));
}

// The paint transformation is the identity, so the points are page points as given. The default
// box is empty and therefore clips nothing.
std::shared_ptr<const KvelPaint::LinearShadingPaint> Axial(double x0, double y0, double x1, double y1, bool start,
                                                           bool end, int32_t segments = 1,
                                                           const KvelPaint::PdfRectangle& box = {}) {
    return std::make_shared<KvelPaint::LinearShadingPaint>(KvelPaint::Transformation(), nullptr, CyanChannel(), box,
                                                           nullptr, At(x0, y0), At(x1, y1), start, end,
                                                           CyanRamp(segments));
}

std::shared_ptr<const KvelPaint::CircularShadingPaint> Radial(double cx0, double cy0, double r0, double cx1,
                                                              double cy1, double r1, bool start, bool end,
                                                              const KvelPaint::Transformation& m = {}) {
    return std::make_shared<KvelPaint::CircularShadingPaint>(
        m, nullptr, CyanChannel(), KvelPaint::PdfRectangle(), nullptr, At(cx0, cy0), At(cx1, cy1),
        static_cast<int32_t>(r0 * 1000), static_cast<int32_t>(r1 * 1000), start, end, CyanRamp());
}

// Passes the getter as its own tag, converted from a PaintGetter pointer, the type that Cyan casts
// back to. The call also leaves the getter set to this line, so some tests make it for that effect
// and drop the result.
SpanList Emit(PaintGetter& getter, const ConverterSettings& s, double y, Span span = {0, 100}) {
    SpanList list;
    getter.AddSpan(s, list, nullptr, y, span, 0, &getter);
    return list;
}

// The cyan value of every pixel of the emitted spans, -1 where nothing is
// emitted; flat pieces ask their own getters, as the compositor does.
std::vector<float> Cyan(PaintGetter& getter, const ConverterSettings& s, double y, int32_t width = 100) {
    std::vector<float> out(static_cast<size_t>(width), -1.0f);
    RenderTarget target;
    target.stride = 4;
    for (const SpanRecord& r : Emit(getter, s, y, {0, width})) {
        // Prefilled with -2, so a value the getter fails to write shows up as neither a colour nor
        // an unpainted pixel.
        std::vector<float> values(static_cast<size_t>(r.width) * 4, -2.0f);
        // The cast from void does not adjust the pointer, so the tag has to have been stored as a
        // PaintGetter pointer and not as one to a derived class.
        static_cast<PaintGetter*>(const_cast<void*>(r.tag))->GetSpanValues(target, {r.x, r.width}, values.data(),
                                                                           nullptr);
        for (int32_t i = 0; i < r.width; ++i) out[static_cast<size_t>(r.x + i)] = values[static_cast<size_t>(i) * 4];
    }
    return out;
}

TEST(ShadingPaintGetterTest, FastSqrtIsCloseToTheLibraryRoot) {
    std::mt19937_64 random(41116);
    for (int i = 0; i < 100000; ++i) {
        const double x = std::exp(std::uniform_real_distribution<double>(-40, 60)(random));
        ASSERT_NEAR(FastSqrt(x), std::sqrt(x), 1e-5 * std::sqrt(x)) << x;
    }
}

TEST(ShadingPaintGetterTest, SampleCountFollowsTheAxisLength) {
    // The length is cut to a whole number and held within 32 to 256: 20 gives 32, 100.7 gives 100
    // and 4000 gives 256.
    EXPECT_EQ(AxialSampleCount(0, 0, 20, 0, 0, 20), 32);
    EXPECT_EQ(AxialSampleCount(0, 0, 32.9, 0, 0, 32.9), 32);
    EXPECT_EQ(AxialSampleCount(0, 0, 100.7, 0, 0, 100.7), 100);
    EXPECT_EQ(AxialSampleCount(0, 0, 256, 0, 0, 256), 256);
    EXPECT_EQ(AxialSampleCount(0, 0, 4000, 0, 0, 4000), 256);
    // A vertical axis is measured along the column.
    EXPECT_EQ(AxialSampleCount(0, 0, 0, 120, -120, 0), 120);
    ResourceManager manager;
    const ConverterSettings s = ShadeSettings();
    // The count is taken for the whole axis and then multiplied by the pieces of the colour
    // function: 20 pixels give 32, times 3 is 96; 300 pixels give 256, times 2 is 512.
    EXPECT_EQ(LinearShadingPaintGetter(s, Axial(10, 50, 30, 50, false, false, 3)).GetImpl().samples, 96);
    EXPECT_EQ(LinearShadingPaintGetter(s, Axial(0, 50, 300, 50, false, false, 2)).GetImpl().samples, 512);
}

TEST(ShadingPaintGetterTest, HorizontalAxisGivesStartRunAndEnd) {
    ResourceManager manager;
    const ConverterSettings s = ShadeSettings();
    LinearShadingPaintGetter getter(s, Axial(20, 50, 80, 50, true, true));
    const std::vector<float> cyan = Cyan(getter, s, 10.5);
    // A reference into the getter, so it shows the line added last and changes with the next Emit.
    const auto& regions = getter.GetImpl().regions;
    ASSERT_EQ(regions.size(), 3u);
    // Kind 0 is the flat side before the start, 1 the flat side past the end and 2 the run in
    // which the colour varies.
    EXPECT_EQ(regions[0].kind, 0);
    EXPECT_EQ(regions[0].width, 20);
    EXPECT_EQ(regions[1].kind, 2);
    EXPECT_EQ(regions[1].x, 20);
    EXPECT_EQ(regions[1].width, 60);
    EXPECT_EQ(regions[2].kind, 1);
    for (int32_t x = 0; x < 100; ++x) {
        const float t = static_cast<float>(std::min(std::max((x + 0.5 - 20) / 60.0, 0.0), 1.0));
        EXPECT_NEAR(cyan[static_cast<size_t>(x)], t, 1.0 / 60 + 1e-6) << x;
    }
    // Flat pieces come without the varying bit, from the end colour getters.
    const SpanList spans = Emit(getter, s, 11.5);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].state, 0u);
    EXPECT_NE(spans[0].tag, &getter);
    EXPECT_EQ(spans[1].state, static_cast<uint32_t>(kColourVaries));
    EXPECT_EQ(spans[1].tag, &getter);
    EXPECT_EQ(spans[2].state, 0u);
}

TEST(ShadingPaintGetterTest, WithoutExtendNothingIsPaintedBeyondTheEnds) {
    ResourceManager manager;
    const ConverterSettings s = ShadeSettings();
    LinearShadingPaintGetter getter(s, Axial(20, 50, 80, 50, false, false));
    const SpanList spans = Emit(getter, s, 10.5);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].x, 20);
    EXPECT_EQ(spans[0].width, 60);
}

TEST(ShadingPaintGetterTest, AnEndLeftOfTheStartTurnsTheColoursAround) {
    ResourceManager manager;
    const ConverterSettings s = ShadeSettings();
    LinearShadingPaintGetter getter(s, Axial(80, 50, 20, 50, true, true));
    const std::vector<float> cyan = Cyan(getter, s, 40.5);
    EXPECT_TRUE(getter.GetImpl().decreasing);
    EXPECT_FLOAT_EQ(cyan[5], 1.0f);
    EXPECT_FLOAT_EQ(cyan[95], 0.0f);
    for (int32_t x = 0; x < 100; ++x) {
        const float t = static_cast<float>(std::min(std::max((80 - x - 0.5) / 60.0, 0.0), 1.0));
        EXPECT_NEAR(cyan[static_cast<size_t>(x)], t, 1.0 / 60 + 1e-6) << x;
    }
    // Asked in pieces, the run and the two sides agree with the whole.
    RenderTarget target;
    target.stride = 4;
    std::vector<float> whole(400), part(40);
    getter.GetSpanValues(target, {0, 100}, whole.data(), nullptr);
    // Pixels 15 to 24 cross the border at 20, five flat ones and five of the run. The getter
    // answers for the flat sides too when asked directly, on the line that Cyan set up.
    getter.GetSpanValues(target, {15, 10}, part.data(), nullptr);
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(part[static_cast<size_t>(i) * 4], whole[static_cast<size_t>(15 + i) * 4]);
}

TEST(ShadingPaintGetterTest, VerticalAxisPaintsOneColourPerLine) {
    ResourceManager manager;
    const ConverterSettings s = ShadeSettings();
    // Page y 80 is device y 20, page y 20 is device y 80.
    LinearShadingPaintGetter getter(s, Axial(50, 80, 50, 20, false, true));
    const int32_t n = getter.GetImpl().samples;
    EXPECT_EQ(n, 60);
    EXPECT_TRUE(Emit(getter, s, 10.5).empty());
    EXPECT_EQ(getter.GetImpl().regions.at(0).kind, 0);
    for (double y : {20.5, 33.5, 79.5}) {
        const std::vector<float> cyan = Cyan(getter, s, y);
        ASSERT_EQ(getter.GetImpl().regions.size(), 1u);
        // Kind 3 is a line that meets the gradient at a single parameter, so the whole width takes
        // one colour.
        EXPECT_EQ(getter.GetImpl().regions[0].kind, 3);
        // The sample is picked by cutting, not rounding: y = 33.5 gives 60 * 13.5 / 60 = 13.5, so
        // sample 13 and the value 13/59.
        const int32_t g = static_cast<int32_t>(std::trunc(n * (y - 20) / 60));
        for (float v : cyan) EXPECT_FLOAT_EQ(v, static_cast<float>(g) / (n - 1)) << y;
    }
    const std::vector<float> after = Cyan(getter, s, 90.5);
    EXPECT_EQ(getter.GetImpl().regions.at(0).kind, 1);
    for (float v : after) EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST(ShadingPaintGetterTest, TheBoundingBoxClipsUnlessItIsEmpty) {
    ResourceManager manager;
    const ConverterSettings s = ShadeSettings();
    LinearShadingPaintGetter boxed(s, Axial(0, 50, 100, 50, true, true, 1, KvelPaint::PdfRectangle(30, 40, 20, 20)));
    EXPECT_TRUE(Emit(boxed, s, 20.5).empty());
    const SpanList inside = Emit(boxed, s, 50.5);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].x, 30);
    EXPECT_EQ(inside[0].width, 20);
    LinearShadingPaintGetter flat(s, Axial(0, 50, 100, 50, true, true, 1, KvelPaint::PdfRectangle(30, 40, 0, 20)));
    const SpanList all = Emit(flat, s, 20.5);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].width, 100);
}

TEST(ShadingPaintGetterTest, AnOpaqueInkMixedLastGivesItsOwnColour) {
    ResourceManager manager;
    KvelColor::Representation r;
    r.SetCmyk({0.1f, 0.9f, 0.2f, 0.0f});
    auto opaque = KvelColor::SeparationManager::Instance().AddOrUpdate(u"Shade Opaque", u"Shade Opaque", -1,
                                                                        KvelColor::Opaque, r);
    KvelColor::ChannelList channels;
    channels.GetEntries().emplace_back(0, &ShadeProcess(0));
    channels.GetEntries().emplace_back(1, opaque.get());
    const float c0[2] = {1, 1}, c1[2] = {1, 1};
    auto paint = std::make_shared<KvelPaint::LinearShadingPaint>(
        KvelPaint::Transformation(), nullptr, channels, KvelPaint::PdfRectangle(), nullptr, At(0, 50), At(100, 50),
        true, true, std::make_shared<KvelPaint::ExponentialColorFunction>(c0, c1, 2, 1.0));
    for (bool normal : {false, true}) {
        ConverterSettings s = ShadeSettings(true);
        s.colourants.push_back({0.0f, opaque});
        // With the option off, the opaque ink, last in the channel list, replaces what lies below
        // and gives 0.1, 0.9, 0.2. With it on the inks multiply: cyan is 1 - (1 - 1) * (1 - 0.1) =
        // 1 and magenta 1 - (1 - 0) * (1 - 0.9) = 0.9.
        s.options.noOpaqueInks = normal;
        LinearShadingPaintGetter getter(s, paint);
        Emit(getter, s, 50.5);
        RenderTarget target;
        target.stride = 4;
        std::vector<float> v(4);
        getter.GetSpanValues(target, {50, 1}, v.data(), nullptr);
        if (!normal) {
            EXPECT_NEAR(v[0], 0.1f, 1e-6);
            EXPECT_NEAR(v[1], 0.9f, 1e-6);
            EXPECT_NEAR(v[2], 0.2f, 1e-6);
        } else {
            // Multiplied with the cyan below: cyan stays full.
            EXPECT_NEAR(v[0], 1.0f, 1e-6);
            EXPECT_NEAR(v[1], 0.9f, 1e-6);
        }
    }
}

TEST(ShadingPaintGetterTest, ConcentricCirclesGiveInsideBetweenAndOutside) {
    ResourceManager manager;
    const ConverterSettings s = ShadeSettings();
    CircularShadingPaintGetter getter(s, Radial(50, 50, 10, 50, 50, 30, true, true));
    EXPECT_TRUE(getter.GetImpl().nested);
    Emit(getter, s, 49.5);
    const auto& regions = getter.GetImpl().regions;
    ASSERT_EQ(regions.size(), 5u);
    // For circles, 3 is the area between them, where the colour varies, and not a line of one
    // colour as for a linear paint. Here 0 is the inside of the start circle and 1 the outside of
    // the end circle.
    const int32_t kinds[5] = {1, 3, 0, 3, 1};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(regions[i].kind, kinds[i]) << i;
    EXPECT_EQ(regions[1].x, 20);
    EXPECT_EQ(regions[2].x, 40);
    EXPECT_EQ(regions[3].x, 60);
    EXPECT_EQ(regions[4].x, 80);
    // Between the circles the parameter grows with the distance from the
    // centre.
    const std::vector<float> cyan = Cyan(getter, s, 49.5);
    for (int32_t x = 22; x < 38; ++x) {
        const double r = std::hypot(x + 0.5 - 50.0, 0.5);
        EXPECT_NEAR(cyan[static_cast<size_t>(x)], (r - 10) / 20, 0.01) << x;
    }
}

TEST(ShadingPaintGetterTest, EqualCirclesSideBySideFormABand) {
    ResourceManager manager;
    const ConverterSettings s = ShadeSettings();
    CircularShadingPaintGetter getter(s, Radial(30, 50, 10, 70, 50, 10, false, false));
    EXPECT_FALSE(getter.GetImpl().nested);
    EXPECT_TRUE(Emit(getter, s, 30.5).empty());
    EXPECT_TRUE(getter.GetImpl().regions.empty());
    EXPECT_FALSE(Emit(getter, s, 45.5).empty());
    const std::vector<float> cyan = Cyan(getter, s, 49.5);
    EXPECT_EQ(cyan[10], -1.0f);
    // Of the two circles through the midpoint, the later one paints.
    EXPECT_NEAR(cyan[50], 0.75f, 0.01);
}

TEST(ShadingPaintGetterTest, DegenerateCirclesGiveATableColourAndNothingUndefined) {
    ResourceManager manager;
    const ConverterSettings s = ShadeSettings();
    // Internally tangent (no quadratic term) and coincident circles.
    for (const auto& paint : {Radial(50, 50, 10, 60, 50, 20, true, true), Radial(50, 50, 20, 50, 50, 20, true, true),
                              Radial(50, 50, 0, 50, 50, 0, true, true)}) {
        // In the first paint the centres are 10 apart and the radii differ by 10, so the quadratic
        // term 100 - 100 is 0. In the other two neither centre nor radius changes, so the linear
        // term is 0 as well and there is no parameter to solve for.
        CircularShadingPaintGetter getter(s, paint);
        for (double y = 0.5; y < 100; y += 7) {
            // NaN fails each of these comparisons, and so does the -2 of an unwritten value, so
            // the check catches both.
            for (float v : Cyan(getter, s, y)) EXPECT_TRUE(v == -1.0f || (v >= 0.0f && v <= 1.0f)) << y;
        }
    }
}

TEST(ShadingPaintGetterTest, ASingularPaintTransformationIsRefused) {
    ResourceManager manager;
    const ConverterSettings s = ShadeSettings();
    const auto paint = Radial(50, 50, 10, 60, 50, 20, true, true, KvelPaint::Transformation(0, 0, 0, 0, 0, 0));
    EXPECT_THROW(CreatePaintGetter(s, paint, {}, nullptr, nullptr), std::invalid_argument);
    // The refusal concerns the matrix, which has no inverse above; an axis of length 0 under the
    // identity is accepted.
    EXPECT_NO_THROW(CreatePaintGetter(s, Axial(0, 0, 0, 0, true, true), {}, nullptr, nullptr));
}

// What a radial shading paints at a point of paint space: the larger
// parameter s whose circle passes through the point with a radius of 0 or
// more and that the extension flags allow; none when there is none.
bool RadialParameter(double px, double py, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                     bool start, bool end, double& s) {
    const double dx = cx1 - cx0, dy = cy1 - cy0, dr = r1 - r0;
    const double qx = px - cx0, qy = py - cy0;
    // The circle at parameter s has the centre c0 + s * d and the radius r0 + s * dr. Setting the
    // point's distance from that centre equal to the radius and squaring both gives a * s^2 + b *
    // s + c = 0.
    const double a = dx * dx + dy * dy - dr * dr;
    const double b = -2 * (qx * dx + qy * dy + r0 * dr);
    const double c = qx * qx + qy * qy - r0 * r0;
    std::vector<double> roots;
    // a vanishes when the centres are as far apart as the radii differ. One root is left, or none
    // when b is 0 too, as for two equal circles in one place.
    if (std::fabs(a) < 1e-12) {
        if (b != 0) roots.push_back(-c / b);
    } else {
        const double disc = b * b - 4 * a * c;
        if (disc < 0) return false;
        roots.push_back((-b + std::sqrt(disc)) / (2 * a));
        roots.push_back((-b - std::sqrt(disc)) / (2 * a));
        // A negative a, as for nested circles, yields the smaller root first, so the order is set
        // here. For concentric radii 10 and 30 and a point 20 from the centre, a = -400, b = -400
        // and c = 300 give -1.5 and 0.5; after the swap 0.5 comes first, with the radius 10 + 0.5
        // * 20 = 20.
        if (roots[1] > roots[0]) std::swap(roots[0], roots[1]);
    }
    for (double root : roots) {
        if (r0 + root * dr < 0) continue;
        // A root beyond an end that does not extend is passed over and the smaller one gets its
        // turn, so the point may still be painted.
        if ((root < 0 && !start) || (root > 1 && !end)) continue;
        s = std::min(std::max(root, 0.0), 1.0);
        return true;
    }
    return false;
}

// Seeded set-ups of every arrangement: nested circles, circles apart, cones
// opening either way, turned and scaled paint transformations. Away from the
// circles' and tangents' outlines (where the model's answer changes within
// two pixels) every pixel must show what the model paints there.
TEST(ShadingPaintGetterTest, RadialLinesAgreeWithAModelOfTheTwoCircles) {
    ResourceManager manager;
    const ConverterSettings s = ShadeSettings(false, 64, 64);
    std::mt19937_64 random(411160);
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    int64_t checked = 0;
    for (int round = 0; round < 10000; ++round) {
        const double cx0 = real(10, 54), cy0 = real(10, 54);
        double cx1 = cx0, cy1 = cy0;
        const int arrangement = round % 4;
        double r0 = real(0, 20), r1 = real(0, 20);
        if (arrangement == 0) {
            // Nested.
            const double big = std::max(r0, r1), small = std::min(r0, r1);
            // Keeps the outlines at least 0.5 apart where the radii allow it; with closer radii
            // room is 0 and the circles are concentric.
            const double room = std::max(big - small - 0.5, 0.0);
            const double angle = real(0, 6.283185307179586), d = real(0, room);
            cx1 = cx0 + d * std::cos(angle), cy1 = cy0 + d * std::sin(angle);
        } else {
            cx1 = real(5, 59), cy1 = real(5, 59);
            // Equal radii make a band with parallel sides. Arrangements 1 and 2 keep their free
            // radii and may also overlap or nest.
            if (arrangement == 3) r1 = r0;
        }
        const bool start = random() % 2 == 0, end = random() % 2 == 0;
        const double angle = real(0, 6.283185307179586), scale = real(0.5, 2);
        // Turned and scaled about the page centre: the paint's transformation.
        const double ca = std::cos(angle) * scale, sa = std::sin(angle) * scale;
        // The translation keeps the page centre (32000, 32000) where it is. A scale of at least
        // 0.5 keeps the determinant, scale squared, away from 0, so the inverse exists.
        const KvelPaint::Transformation m(ca, sa, -sa, ca, 32000 - ca * 32000 + sa * 32000,
                                          32000 - sa * 32000 - ca * 32000);
        auto paint = Radial(cx0, cy0, r0, cx1, cy1, r1, start, end, m);
        CircularShadingPaintGetter getter(s, paint);
        const KvelPaint::Transformation inverse = m.Inverse();
        // A few lines of each set-up, in increasing y.
        std::set<double> lines;
        while (lines.size() < 2) lines.insert(std::floor(real(0, 64)) + 0.5);
        for (const double y : lines) {
            const std::vector<float> cyan = Cyan(getter, s, y, 64);
            const auto paints = [&](double x, double& t) {
                // Device pixel to paint space in points.
                // Pixels are sampled at their centres.
                const double ux = (x + 0.5) * 1000, uy = (64 - y) * 1000;
                const double px = (inverse.a * ux + inverse.c * uy + inverse.tx) / 1000;
                const double py = (inverse.b * ux + inverse.d * uy + inverse.ty) / 1000;
                return RadialParameter(px, py, cx0, cy0, r0, cx1, cy1, r1, start, end, t);
            };
            for (int32_t x = 0; x < 64; ++x) {
                double t = 0;
                const bool painted = paints(x, t);
                bool steady = true;
                // Region borders round to whole pixels: within a pixel the
                // parameter may take any value the model gives there.
                double lo = t, hi = t;
                // Neighbours up to two pixels away decide whether the pixel is compared, but only
                // those within one pixel widen lo and hi. A change of 0.1 or more in the parameter
                // also counts as a border.
                for (double dx : {-2.0, -1.0, -0.5, 0.5, 1.0, 2.0}) {
                    double u = 0;
                    const bool p = paints(x + dx, u);
                    steady = steady && p == painted && (!p || std::fabs(u - t) < 0.1);
                    if (p && std::fabs(dx) <= 1) lo = std::min(lo, u), hi = std::max(hi, u);
                }
                if (!steady) continue;
                ++checked;
                const float v = cyan[static_cast<size_t>(x)];
                const auto where = [&]() {
                    std::ostringstream text;
                    text << "round " << round << " y " << y << " x " << x << " circles " << cx0 << " " << cy0 << " "
                         << r0 << " " << cx1 << " " << cy1 << " " << r1 << " extend " << start << end << " turn "
                         << angle << " scale " << scale;
                    return text.str();
                };
                if (!painted) {
                    ASSERT_EQ(v, -1.0f) << where();
                } else {
                    // The table's floor, the root's estimate and the
                    // forward differences stay within 0.03 over these.
                    ASSERT_GE(v, lo - 0.03) << where();
                    ASSERT_LE(v, hi + 0.03) << where();
                }
            }
        }
    }
    // The pixels skipped near borders must not empty the test: of the 10000 * 2 * 64 = 1280000
    // visited, more than 300000 have to be compared.
    EXPECT_GT(checked, 300000);
}

}  // namespace

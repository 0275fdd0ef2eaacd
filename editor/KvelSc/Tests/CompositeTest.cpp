/*
 * Checks how CompositeSpan paints source pixels onto a destination line, first with small cases
 * worked out by hand, then with random cases compared against a Python model. A Surface supplies
 * the destination line, the group backdrop and the target that refers to them; a Source supplies
 * colour, alpha and shape, its pixel 0 landing on the span's first pixel. Compositing changes the
 * line in place, so the random cases write their inputs to a text file before the call and the
 * results after it. The same file carries cases for blending with a backdrop and for removing its
 * contribution, and the model judges them all in one run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Composite.h"
#include "OvTestSupport.h"

namespace {

using namespace KvelSc;

// Arithmetic with a NaN gives a NaN, so padding that leaks into a calculation becomes visible in
// the result.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A destination line and a group backdrop of `width` pixels, `stride` floats
// each, whose rows the test fills directly; the floats past the components
// hold NaN.
struct Surface {
    // The members are built in this order: page has to exist before backdrop and line, which both
    // lie on it.
    ConverterSettings settings;
    boost::shared_ptr<Backdrop> page;
    boost::shared_ptr<ScanLineAllocator> backdrop;
    boost::shared_ptr<ScanLineAllocator> line;
    RenderTarget target;

    Surface(int32_t width, int32_t components, int32_t stride, std::vector<int32_t> processIndex, bool knockout)
        : page(new ConstBackdrop(width, stride)),
          backdrop(new ScanLineAllocator(page)),
          line(new ScanLineAllocator(page)) {
        settings.processIndex = std::move(processIndex);
        settings.flags = knockout ? ConverterSettings::kKnockout : 0;
        // The target holds the address of this object's settings and plain pointers to its lines.
        // A copied Surface would still point at the original's settings, so pass it by reference.
        target = {&settings, components, stride, line.get(), backdrop.get()};
        for (int32_t x = 0; x < width; ++x)
            for (int32_t j = components; j < stride; ++j)
                line->lineColour[x * stride + j] = backdrop->lineColour[x * stride + j] = kNaN;
    }
    float& C(int32_t x, int32_t j = 0) { return line->lineColour[x * target.stride + j]; }
    float& Alpha(int32_t x) { return line->lineAlpha[x]; }
    float& Shape(int32_t x) { return line->lineShape[x]; }
    float& C0(int32_t x, int32_t j = 0) { return backdrop->lineColour[x * target.stride + j]; }
    float& Alpha0(int32_t x) { return backdrop->lineAlpha[x]; }
};

// One source of uniform alpha and shape over `count` pixels.
struct Source {
    std::vector<float> colour, alpha, shape;
    Source(int32_t count, int32_t stride, std::vector<float> pixel, float a, float s = 1.0f)
        : alpha(count, a), shape(count, s) {
        // A pixel given with fewer values than there are components carries NaN in the remaining
        // ones as well, so such a test can only look at the components it supplied.
        pixel.resize(stride, kNaN);
        for (int32_t i = 0; i < count; ++i) colour.insert(colour.end(), pixel.begin(), pixel.end());
    }
};

void Paint(Surface& surface, Span span, const Source& source, int32_t mode, float opacity, bool uniform,
           const int32_t* unpainted = nullptr) {
    SourceTransparency transparency;
    transparency.blendMode = mode;
    transparency.firstOpacity = opacity;
    // The false selects firstOpacity, the only opacity set here; the random cases below also use
    // the second one.
    CompositeSpan(surface.target, span, source.colour.data(), source.alpha.data(), source.shape.data(), transparency,
                  false, uniform, unpainted);
}

TEST(CompositeTest, SeparableModesOverAnOpaqueDestination) {
    struct Case {
        int32_t mode;
        float expected;
    };
    // With source and destination both opaque, the result is the blend function's value alone. For
    // 0.5 over 0.5, mode 1 gives 0.5 + 0.5 - 0.25 = 0.75, mode 2 gives 0.5 * 0.5 = 0.25, and modes
    // 0 and 17 leave the source's 0.5.
    for (const Case& c : {Case{1, 0.75f}, Case{2, 0.25f}, Case{0, 0.5f}, Case{17, 0.5f}}) {
        Surface surface(2, 4, 4, {0, 1, 2, 3}, false);
        for (int32_t j = 0; j < 4; ++j) surface.C(0, j) = 0.5f;
        surface.Alpha(0) = 1.0f;
        Paint(surface, {0, 1}, Source(1, 4, {0.5f, 0.5f, 0.5f, 0.5f}, 1.0f), c.mode, 1.0f, true);
        EXPECT_FLOAT_EQ(surface.C(0), c.expected) << c.mode;
        EXPECT_EQ(surface.Alpha(0), 1.0f);
        EXPECT_EQ(surface.Shape(0), 1.0f);
    }
}

TEST(CompositeTest, HalfOpacityOverAnEmptyDestination) {
    Surface surface(3, 4, 4, {0, 1, 2, 3}, false);
    Paint(surface, {0, 3}, Source(3, 4, {0.3f, 0.6f, 0.9f, 0.1f}, 1.0f), 0, 0.5f, true);
    for (int32_t x = 0; x < 3; ++x) {
        // Where the destination has no alpha, the source colour is taken unmixed, hence the exact
        // comparison. The opacity lowers the alpha to 1 * 0.5 but leaves the shape at 1.
        EXPECT_EQ(surface.C(x, 1), 0.6f);
        EXPECT_EQ(surface.Alpha(x), 0.5f);
        EXPECT_EQ(surface.Shape(x), 1.0f);
    }
}

// Coefficients come from the span's first pixel, colours from every pixel.
TEST(CompositeTest, UniformSpanTakesCoefficientsFromItsFirstPixel) {
    Surface surface(2, 4, 4, {0, 1, 2, 3}, false);
    // The second pixel differs from the first on purpose. Computed for itself, it would give
    // colour 0.5 * 0.6 = 0.3 and alpha 1; with the first pixel's coefficients it gives 0.6 and
    // 0.5. A caller may therefore ask for a uniform span only where alpha and shape do not vary,
    // in the destination as well as in the source.
    surface.Alpha(1) = 1.0f;
    Source source(2, 4, {0.2f}, 1.0f);
    source.colour[4] = 0.6f;
    Paint(surface, {0, 2}, source, 0, 0.5f, true);
    EXPECT_EQ(surface.C(0), 0.2f);
    EXPECT_EQ(surface.C(1), 0.6f);
    EXPECT_EQ(surface.Alpha(0), 0.5f);
    EXPECT_EQ(surface.Alpha(1), 0.5f);
}

TEST(CompositeTest, PerPixelSkipsBelowTheZeroThreshold) {
    Surface surface(2, 4, 4, {0, 1, 2, 3}, false);
    Source source(2, 4, {0.7f, 0, 0, 0}, 1.0f);
    // The two values lie on either side of kZero. The first is below it and leaves even the shape
    // untouched; the second equals it and is painted, because the comparison is strict.
    source.alpha = {0.000009f, 0.00001f};
    Paint(surface, {0, 2}, source, 0, 1.0f, false);
    EXPECT_EQ(surface.C(0), 0.0f);
    EXPECT_EQ(surface.Alpha(0), 0.0f);
    EXPECT_EQ(surface.Shape(0), 0.0f);
    EXPECT_FLOAT_EQ(surface.C(1), 0.7f);
    EXPECT_EQ(surface.Alpha(1), 0.00001f);
}

// A second object of alpha 0.5 over a first opaque one: a knockout group
// replaces it, a plain group mixes.
TEST(CompositeTest, KnockoutReplacesWhereAPlainGroupMixes) {
    struct Case {
        bool knockout;
        float colour, alpha;
    };
    // The plain group gives 0.5 * 0.2 + 0.5 * 0.8 = 0.5 at alpha 1. The knockout group composites
    // the second object with the group backdrop, whose alpha is 0 here, so the first object drops
    // out and 0.2 at alpha 0.5 remains.
    for (const Case& c : {Case{true, 0.2f, 0.5f}, Case{false, 0.5f, 1.0f}}) {
        Surface surface(1, 4, 4, {0, 1, 2, 3}, c.knockout);
        Paint(surface, {0, 1}, Source(1, 4, {0.8f, 0, 0, 0}, 1.0f), 0, 1.0f, false);
        ASSERT_FLOAT_EQ(surface.C(0), 0.8f);
        Paint(surface, {0, 1}, Source(1, 4, {0.2f, 0, 0, 0}, 0.5f), 0, 1.0f, false);
        EXPECT_FLOAT_EQ(surface.C(0), c.colour) << c.knockout;
        EXPECT_FLOAT_EQ(surface.Alpha(0), c.alpha) << c.knockout;
    }
}

TEST(CompositeTest, UnpaintedComponentShowsOverThePaper) {
    const int32_t unpainted[] = {0, 1, 0, 0};
    struct Case {
        float destinationAlpha, expected;
    };
    // The opaque source raises the alpha to 1, so the kept component has to be weighted by the old
    // alpha to look the same over paper of value 0: 0.6 * 0.5 = 0.3. The source's own 0.9 for that
    // component is ignored.
    for (const Case& c : {Case{1.0f, 0.6f}, Case{0.5f, 0.3f}}) {
        Surface surface(1, 4, 4, {0, 1, 2, 3}, false);
        surface.C(0, 1) = 0.6f;
        surface.Alpha(0) = c.destinationAlpha;
        Paint(surface, {0, 1}, Source(1, 4, {0.9f, 0.9f, 0.9f, 0.9f}, 1.0f), 0, 1.0f, true, unpainted);
        EXPECT_FLOAT_EQ(surface.C(0, 1), c.expected) << c.destinationAlpha;
        EXPECT_EQ(surface.C(0, 0), 0.9f);
    }
}

TEST(CompositeTest, DifferencePaintsSpotsNormally) {
    for (int32_t mode : {10, 16}) {
        // Process index -1 marks component 1 as a spot. Component 0 gets |0.3 - 0.8| = 0.5, while
        // the spot simply takes the source's 0.8.
        Surface surface(1, 2, 4, {0, -1, -1, -1}, false);
        surface.C(0, 0) = surface.C(0, 1) = 0.3f;
        surface.Alpha(0) = 1.0f;
        Paint(surface, {0, 1}, Source(1, 4, {0.8f, 0.8f}, 1.0f), mode, 1.0f, true);
        EXPECT_FLOAT_EQ(surface.C(0, 0), 0.5f) << mode;
        EXPECT_EQ(surface.C(0, 1), 0.8f) << mode;
        // Only two of the four floats are components; the padding must come through unwritten.
        EXPECT_TRUE(std::isnan(surface.C(0, 2)));
    }
}

TEST(CompositeTest, NonSeparableBlack) {
    struct Case {
        int32_t mode;
        float black;
    };
    // These blend functions work on three components together, so the fourth is taken whole from
    // one side: from the source in mode 15, from the destination in modes 12 to 14.
    for (const Case& c : {Case{15, 0.9f}, Case{12, 0.2f}, Case{13, 0.2f}, Case{14, 0.2f}}) {
        Surface surface(1, 4, 4, {0, 1, 2, 3}, false);
        surface.C(0, 3) = 0.2f;
        surface.Alpha(0) = 1.0f;
        Paint(surface, {0, 1}, Source(1, 4, {0.1f, 0.5f, 0.3f, 0.9f}, 1.0f), c.mode, 1.0f, true);
        EXPECT_EQ(surface.C(0, 3), c.black) << c.mode;
    }
}

TEST(CompositeTest, SaturationAndClipping) {
    float equal[3] = {0.4f, 0.4f, 0.4f};
    // Equal components have no spread to scale, and dividing by it would be a division by zero;
    // the result is zero for all three.
    SetSat(equal, 0.7f);
    EXPECT_EQ(equal[0], 0.0f);
    EXPECT_EQ(equal[1], 0.0f);
    EXPECT_EQ(equal[2], 0.0f);
    float c[3] = {-0.2f, 0.5f, 0.5f};
    const float before = Lum(c);
    // The components are drawn towards the luminosity until the lowest reaches 0. The luminosity
    // must not change, so the other two fall below 0.5 but stay above 0.4.
    ClipColor(c);
    EXPECT_NEAR(c[0], 0.0f, 1e-7);
    EXPECT_NEAR(Lum(c), before, 1e-6);
    EXPECT_GT(c[1], 0.4f);
    float spread[3] = {0.1f, 0.3f, 0.9f};
    SetSat(spread, 0.4f);
    EXPECT_EQ(spread[0], 0.0f);
    // The smallest becomes 0, the largest the saturation 0.4, and the middle one keeps its
    // relative place: (0.3 - 0.1) / (0.9 - 0.1) * 0.4 = 0.1.
    EXPECT_FLOAT_EQ(spread[1], 0.1f);
    EXPECT_EQ(spread[2], 0.4f);
}

TEST(CompositeTest, EmptySpanChangesNothing) {
    Surface surface(2, 4, 4, {0, 1, 2, 3}, true);
    surface.C(0) = 0.4f;
    // A uniform span takes its coefficients from its first pixel, which an empty span does not
    // have, so both paths are tried.
    Paint(surface, {0, 0}, Source(1, 4, {0.9f}, 1.0f), 0, 1.0f, true);
    Paint(surface, {0, 0}, Source(1, 4, {0.9f}, 1.0f), 0, 1.0f, false);
    EXPECT_EQ(surface.C(0), 0.4f);
    EXPECT_EQ(surface.Alpha(0), 0.0f);
}

// ---- against the model of the compositing formulas

void WriteRow(std::ostream& out, const char* name, const float* values, size_t count) {
    out << name;
    char text[32];
    for (size_t i = 0; i < count; ++i) {
        // Nine significant digits are enough to restore a float exactly, so the model starts from
        // the same values as the code. Padding is printed as a NaN.
        std::snprintf(text, sizeof text, " %.9g", static_cast<double>(values[i]));
        out << text;
    }
    out << "\n";
}

void WriteRow(std::ostream& out, const char* name, const std::vector<int32_t>& values) {
    out << name;
    for (int32_t v : values) out << " " << v;
    out << "\n";
}

struct Random {
    // The fixed seed repeats the same cases on every run with the same standard library. Each draw
    // advances the one engine, so adding, removing or reordering a draw changes all the cases
    // after it.
    std::mt19937 engine{41104};
    int32_t Int(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(engine); }
    float Value() {
        // A quarter of the values come from this table, which holds both thresholds, 1e-5 and
        // 0.99999, and a neighbour just beyond each. Plain random numbers would hardly ever land
        // there.
        static const float special[] = {0.0f, 1.0f, 0.5f, 1e-5f, 0.000009f, 0.99999f, 0.999991f, 0.25f};
        if (Int(0, 3) == 0) return special[Int(0, 7)];
        return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine);
    }
};

void WriteCompositeCases(std::ostream& out, Random& random, int32_t& id) {
    // 18 modes, 5 variants, with and without unpainted components, 2 strides and 2 repeats make
    // 720 cases.
    for (int32_t mode = 0; mode <= 17; ++mode)
        for (int32_t variant = 0; variant < 5; ++variant)
            for (int32_t withUnpainted = 0; withUnpainted < 2; ++withUnpainted)
                for (int32_t stride : {4, 8})
                    for (int32_t repeat = 0; repeat < 2; ++repeat) {
                        const int32_t components = stride == 4 ? random.Int(3, 4) : random.Int(5, 8);
                        std::vector<int32_t> processIndex(components);
                        // About three in ten components become spots; the others draw an index
                        // from 0 to 3, so indices may repeat or be absent. The first repeat
                        // replaces the first four with the regular order when there are that many.
                        for (int32_t& p : processIndex) p = random.Int(0, 9) < 3 ? -1 : random.Int(0, 3);
                        if (repeat == 0 && components >= 4)
                            for (int32_t j = 0; j < 4; ++j) processIndex[j] = j;
                        // Variants 0 and 1 knock out, the first of them uniform and the second per
                        // pixel. Variants 2 and 3 are plain and uniform, and variant 4 is plain
                        // and per pixel.
                        const bool knockout = variant < 2;
                        const bool uniform = variant == 0 || variant == 2 || variant == 3;
                        const int32_t x = random.Int(0, 2);
                        const int32_t count = random.Int(1, 5);
                        // At least one pixel stays free to the right of the span, and up to two to
                        // its left. The rows are written at full width, so a change outside the
                        // span shows up.
                        const int32_t width = x + count + 1;
                        Surface surface(width, components, stride, processIndex, knockout);
                        for (int32_t px = 0; px < width; ++px) {
                            for (int32_t j = 0; j < components; ++j) {
                                surface.C(px, j) = random.Value();
                                surface.C0(px, j) = random.Value();
                            }
                            surface.Alpha(px) = random.Value();
                            surface.Shape(px) = random.Value();
                            surface.Alpha0(px) = random.Value();
                        }
                        Source source(count, stride, {}, 0.0f);
                        for (int32_t i = 0; i < count; ++i) {
                            for (int32_t j = 0; j < components; ++j) source.colour[i * stride + j] = random.Value();
                            source.alpha[i] = random.Value();
                            source.shape[i] = random.Value();
                        }
                        SourceTransparency transparency;
                        transparency.blendMode = mode;
                        transparency.firstOpacity = random.Value();
                        transparency.secondOpacity = random.Value();
                        transparency.knockoutShape = random.Int(0, 1) == 1;
                        const bool second = random.Int(0, 1) == 1;
                        // Opacity and first alpha are both exactly 1, which gives the uniform span
                        // a fully opaque source. This has to come before the opacity is read for
                        // the case header.
                        if (variant == 2) {
                            (second ? transparency.secondOpacity : transparency.firstOpacity) = 1.0f;
                            source.alpha[0] = 1.0f;
                        }
                        if (variant == 1 && repeat == 1) {
                            // Knocking out over nothing: a total alpha below the zero threshold.
                            transparency.knockoutShape = false;
                            for (int32_t i = 0; i < std::min(count, 2); ++i) {
                                surface.Alpha0(x + i) = 0.0f;
                                surface.Alpha(x + i) = 0.000009f;
                                source.alpha[i] = 0.0f;
                                // Shape 1 removes all of the old 0.000009 and shape 0.5 leaves
                                // half of it, 0.0000045. Both totals lie below 1e-5, where
                                // dividing the colour by the alpha would be meaningless.
                                source.shape[i] = i == 0 ? 1.0f : 0.5f;
                            }
                        }
                        const float opacity = second ? transparency.secondOpacity : transparency.firstOpacity;
                        // Drawn and written even when the call gets a null pointer; the header's
                        // unpainted flag tells the model whether the row counts.
                        std::vector<int32_t> unpainted(components);
                        for (int32_t& u : unpainted) u = random.Int(0, 2) == 0 ? 1 : 0;

                        // The id is advanced here, so the message at the end of the loop names the
                        // case with id - 1.
                        out << "case " << id++ << " composite\nmode " << mode << "\nknockout " << knockout
                            << "\nuniform " << uniform << "\nunpainted " << withUnpainted << "\ncomponents "
                            << components << "\nstride " << stride << "\nx " << x << "\ncount " << count
                            << "\nwidth " << width << "\n";
                        char text[64];
                        std::snprintf(text, sizeof text, "opacity %.9g\nshapeFactor %.9g\n", double(opacity),
                                      double(transparency.knockoutShape ? opacity : 1.0f));
                        out << text;
                        WriteRow(out, "pi", processIndex);
                        WriteRow(out, "unp", unpainted);
                        const size_t values = static_cast<size_t>(width) * stride;
                        WriteRow(out, "C", surface.line->lineColour, values);
                        WriteRow(out, "ag", surface.line->lineAlpha, width);
                        WriteRow(out, "fg", surface.line->lineShape, width);
                        WriteRow(out, "C0", surface.backdrop->lineColour, values);
                        WriteRow(out, "a0", surface.backdrop->lineAlpha, width);
                        WriteRow(out, "cs", source.colour.data(), source.colour.size());
                        WriteRow(out, "sa", source.alpha.data(), count);
                        WriteRow(out, "ss", source.shape.data(), count);
                        CompositeSpan(surface.target, {x, count}, source.colour.data(), source.alpha.data(),
                                      source.shape.data(), transparency, second, uniform,
                                      withUnpainted ? unpainted.data() : nullptr);
                        WriteRow(out, "outC", surface.line->lineColour, values);
                        WriteRow(out, "outA", surface.line->lineAlpha, width);
                        WriteRow(out, "outS", surface.line->lineShape, width);
                        for (int32_t px = 0; px < width; ++px)
                            for (int32_t j = components; j < stride; ++j)
                                EXPECT_TRUE(std::isnan(surface.C(px, j))) << "case " << id - 1 << " pixel " << px;
                    }
}

void WriteBackdropCases(std::ostream& out, Random& random, int32_t& id) {
    for (int32_t repeat = 0; repeat < 40; ++repeat) {
        const bool zero = repeat % 2 == 0;
        const int32_t width = random.Int(1, 9);
        std::vector<float> g(4);
        for (float& v : g) v = zero ? 0.0f : random.Value();
        // One component of at least 1e-5 keeps the backdrop from being classed as zero, even if
        // the other draws come out tiny.
        if (!zero && g[0] < 1e-5f) g[0] = 0.5f;
        ScanLineAllocator line(boost::shared_ptr<Backdrop>(new ConstBackdrop(width, 4, g)));
        line.BeginLine({});
        for (int32_t i = 0; i < width * 4; ++i) line.lineColour[i] = random.Value();
        for (int32_t x = 0; x < width; ++x) line.lineAlpha[x] = random.Value();
        out << "case " << id++ << " blend\nwidth " << width << "\ncomponents 4\nzero " << zero << "\n";
        WriteRow(out, "G", g.data(), 4);
        WriteRow(out, "C", line.lineColour, width * 4);
        WriteRow(out, "alpha", line.lineAlpha, width);
        line.BlendWithBackdrop();
        WriteRow(out, "outC", line.lineColour, width * 4);
    }
    for (int32_t repeat = 0; repeat < 40; ++repeat) {
        const bool constant = repeat % 4 == 0;
        const int32_t width = random.Int(1, 9);
        const int32_t components = 4 * random.Int(1, 2);
        boost::shared_ptr<Backdrop> page(new ConstBackdrop(width, components));
        boost::shared_ptr<ScanLineAllocator> parent(new ScanLineAllocator(page));
        // In every fourth case the group lies directly on the constant page, otherwise on a parent
        // line with contents of its own. The parent is filled either way.
        ScanLineAllocator group(constant ? page : boost::shared_ptr<Backdrop>(parent));
        for (int32_t i = 0; i < width * components; ++i) {
            group.lineColour[i] = random.Value();
            parent->lineColour[i] = random.Value();
        }
        for (int32_t x = 0; x < width; ++x) {
            group.lineAlpha[x] = random.Value();
            parent->lineAlpha[x] = random.Value();
        }
        // The chain is refreshed from the bottom up and its alpha accumulated before anything
        // reads it: the C0 and a0 rows below and RemoveBackdropContribution use the arrays of
        // group.below as they stand after these calls.
        parent->below->Refresh();
        group.below->Refresh();
        group.below->AccumulateAlpha(0, width);
        out << "case " << id++ << " remove\nwidth " << width << "\ncomponents " << components << "\nconstant "
            << constant << "\n";
        WriteRow(out, "C", group.lineColour, width * components);
        WriteRow(out, "ag", group.lineAlpha, width);
        WriteRow(out, "C0", group.below->colour, width * components);
        WriteRow(out, "a0", group.below->alpha, width);
        group.RemoveBackdropContribution();
        WriteRow(out, "outC", group.lineColour, width * components);
    }
}

TEST(CompositeTest, AgreesWithTheModelOfTheCompositingFormulas) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty()) GTEST_SKIP() << "needs python3";
    ovtest::ScratchDir dir;
    Random random;
    int32_t id = 0;
    {
        // The inner scope closes the stream, so the file is complete on disk before the model
        // reads it.
        std::ofstream out(dir.File("cases.txt"));
        WriteCompositeCases(out, random, id);
        WriteBackdropCases(out, random, id);
    }
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture(
                  {python, ovtest::SourceFile("editor/KvelSc/Tests/composite_model.py"), dir.File("cases.txt")},
                  output),
              0)
        << output;
    EXPECT_EQ(output.find("BAD"), std::string::npos) << output.substr(0, 4000);
    // Without this check, output that lacks the line with the count would pass, as the loop below
    // would find nothing to compare.
    EXPECT_NE(output.find("checked "), std::string::npos) << output;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("checked ", 0) == 0) {
            // A lower bound on the values compared, so a model that skips most of the cases cannot
            // pass by reporting no mismatch.
            EXPECT_GT(std::stol(line.substr(8)), 20000) << line;
        }
    }
}

}  // namespace

/*
 * Tests the scan converter from its sampling geometry up to the two front ends, one giving rows of
 * separation values and the other screen pixels. Many tests build a scene, render it line by line
 * and compare pixels, or runs of pixels with one state, with numbers worked out by hand. Two
 * compare with Python models and are skipped without an interpreter. The probe and counting
 * classes replace parts of an object info to watch when it is activated and how many pixels it is
 * asked for.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ConverterScene.h"
#include "FrontEnd.h"
#include "LineRenderer.h"
#include "OvTestSupport.h"

namespace {

using namespace KvelSc;
using namespace scscene;

// Records the lines it sees; activation counts.
class ProbeInfo : public ObjectInfo {
public:
    explicit ProbeInfo(const Box& box) : ObjectInfo(nullptr, box, nullptr, false, 1, std::make_shared<Clip>(), nullptr) {}
    // Having no outline, the probe covers its whole bounding box; the count shows whether a
    // converter activated it more than once or not at all.
    void Activate(ScanConverterImpl&) override {
        ++activated;
        coverage.AddRectangle(boundingBox.x0, boundingBox.y0, boundingBox.x1, boundingBox.y1);
    }
    // Keeps the y and span it is given and adds nothing to the sweep, so a probe leaves no mark on
    // the line and the log holds just what the converter sent.
    void AddLineSpan(const ConverterSettings&, SpanSweep&, double y, const Span& span) override {
        lines.push_back(y);
        spans.push_back(span);
    }
    void Render(RenderTarget&, const SpanEntry&, RunMap&) override {}
    int32_t activated = 0;
    std::vector<double> lines;
    std::vector<Span> spans;
};

std::array<uint8_t, 4> Bytes(uint32_t v) {
    std::array<uint8_t, 4> p;
    // Copies the bytes in memory order, so index 0 is the first byte of the pixel in the buffer,
    // whatever the machine's byte order; the tests expect 255 there and red, green and blue after
    // it.
    std::memcpy(p.data(), &v, 4);
    return p;
}

TEST(ConverterTest, GeometryOfSamples) {
    ConverterGeometry g;
    g.Set(KvelObj::Rectangle(0, 0, 72000, 36000), 100, 50, false);
    EXPECT_FALSE(g.AntiAliased());
    EXPECT_EQ(g.sw, 100);
    EXPECT_DOUBLE_EQ(g.flatness, 216.0);
    g.Set(KvelObj::Rectangle(0, 0, 72000, 36000), 100, 50, true);
    EXPECT_TRUE(g.AntiAliased());
    // Anti-aliasing takes 2 * 100 + 1 samples: pixel p reads samples 2p to 2p + 2, so neighbours
    // share a border sample and the last pixel needs one more.
    EXPECT_EQ(g.sw, 201);
    EXPECT_EQ(g.sh, 101);
    EXPECT_EQ(SampleLength(g, 10), 21);
    // Low edges are doubled and high edges are doubled plus one: x0 = 1 gives 2 and y1 = 4 gives
    // 9, which leaves room for the last pixel's border sample.
    const DeviceRectangle r = ToSamples(g, {1, 2, 3, 4});
    EXPECT_EQ(r.x0, 2);
    EXPECT_EQ(r.y1, 9);
    // However large the zoom, the flatness stays at 1.
    g.Set(KvelObj::Rectangle(0, 0, 100, 100), 100000, 100000, false);
    EXPECT_EQ(g.flatness, 1.0);
}

TEST(ConverterTest, LinesAreSampledAtTheirCentresAndObjectsActivateLazily) {
    Scene scene(10, 10);
    const ConverterGeometry g = scene.Geometry(10, 10, false);
    auto probe = std::make_shared<ProbeInfo>(ObjectInfo::Box{0, 2, 10, 6});
    // Lines are sampled at 0.5 to 9.5. This box ends at 0.4, before the first centre, and the next
    // starts at 9.6, after the last, so neither is reached though both overlap the page.
    auto above = std::make_shared<ProbeInfo>(ObjectInfo::Box{0, -5, 10, 0.4});
    auto below = std::make_shared<ProbeInfo>(ObjectInfo::Box{0, 9.6, 10, 12});
    scene.root->children = {probe, above, below};
    auto line = boost::shared_ptr<ScanLineAllocator>(
        new ScanLineAllocator(boost::shared_ptr<Backdrop>(new ConstBackdrop(10, 4))));
    ScanConverterImpl converter(g, {0, 0, 10, 10}, CmykOptions(), HighlightOptions(), scene.root, line);
    int32_t lines = 0;
    while (converter.Advance()) ++lines;
    EXPECT_EQ(lines, 10);
    EXPECT_EQ(converter.CurrentY(), 9.5);
    // The box from 2 to 6 holds the centres 2.5 to 5.5, so the probe gets four lines from a single
    // activation.
    EXPECT_EQ(probe->lines, (std::vector<double>{2.5, 3.5, 4.5, 5.5}));
    EXPECT_EQ(probe->activated, 1);
    EXPECT_EQ(above->activated, 0);
    EXPECT_EQ(below->activated, 0);
    // No line past the bottom.
    EXPECT_FALSE(converter.Advance());
    EXPECT_EQ(converter.CurrentY(), 9.5);
}

TEST(ConverterTest, CrossingsRoundHalfAwayFromZero) {
    EXPECT_EQ(RoundCrossing(1.5, -10, 10), 2);
    EXPECT_EQ(RoundCrossing(-1.5, -10, 10), -2);
    EXPECT_EQ(RoundCrossing(2.49, -10, 10), 2);
    // The result is held between the two limits, so a value too large for an integer becomes 11
    // and a NaN becomes the lower limit -1.
    EXPECT_EQ(RoundCrossing(1e300, -1, 11), 11);
    EXPECT_EQ(RoundCrossing(std::nan(""), -1, 11), -1);
    Scene scene(10, 2);
    const ConverterGeometry g = scene.Geometry(10, 2, false);
    // The edges 1.5 and 6.5 round to 2 and 7, which gives a span starting at 2 with 7 - 2 = 5
    // pixels.
    auto probe = std::make_shared<ProbeInfo>(ObjectInfo::Box{1.5, 0, 6.5, 2});
    scene.root->children = {probe};
    auto line = boost::shared_ptr<ScanLineAllocator>(
        new ScanLineAllocator(boost::shared_ptr<Backdrop>(new ConstBackdrop(10, 4))));
    ScanConverterImpl converter(g, {0, 0, 10, 2}, CmykOptions(), HighlightOptions(), scene.root, line);
    ASSERT_TRUE(converter.Advance());
    ASSERT_EQ(probe->spans.size(), 1u);
    EXPECT_EQ(probe->spans[0].x, 2);
    EXPECT_EQ(probe->spans[0].count, 5);
}

TEST(ConverterTest, AnEmptyCollectionIsBackground) {
    for (int32_t mode : {0, 1, 2}) {
        Scene scene(4, 2);
        RgbScanConverterOptions options;
        options.colourants = CmykOptions().colourants;
        options.SetColourMode(mode);
        RgbScanConverter converter(scene.Geometry(4, 2, false), {0, 0, 4, 2}, options, scene);
        // Filled with a pattern that is no background colour, so a pixel the converter failed to
        // write would show up.
        std::vector<uint32_t> row(4, 0x12345678u);
        for (int32_t k = 0; k < 2; ++k) {
            ASSERT_TRUE(converter.RenderLine(row.data()));
            const uint8_t c = mode == 2 ? 0 : 255;
            for (uint32_t p : row) EXPECT_EQ(Bytes(p), (std::array<uint8_t, 4>{{255, c, c, c}})) << mode;
        }
        // Past the last line: no line and the buffer untouched.
        std::fill(row.begin(), row.end(), 7u);
        EXPECT_FALSE(converter.RenderLine(row.data()));
        EXPECT_EQ(row[0], 7u);
    }
    Scene scene(4, 1);
    ScanConverter values(scene.Geometry(4, 1, false), {0, 0, 4, 1}, scene, CmykOptions());
    const float* line = values.GetLine();
    ASSERT_NE(line, nullptr);
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(line[i], 0.0f);
    EXPECT_EQ(values.GetLine(), nullptr);
}

TEST(ConverterTest, InksMixToScreenColours) {
    const auto cyan = scscene::SharedProcess(0);
    const std::vector<float>& screen = cyan->GetRepresentation().GetRgb();
    InkEntry c;
    c.rgb = {screen[0], screen[1], screen[2]};
    InkEntry red;
    red.rgb = {1.0f, 0.0f, 0.0f};
    InkEntry opaque;
    opaque.rgb = {0.0f, 0.0f, 1.0f};
    opaque.opaque = true;
    const float one[] = {1.0f, 1.0f, 1.0f};
    auto rgb = [](const std::array<uint8_t, 4>& p) { return std::array<int, 3>{{p[1], p[2], p[3]}}; };
    EXPECT_EQ(rgb(MixPixel({c}, one, 0)),
              (std::array<int, 3>{{int(std::lround(screen[0] * 255.0)), int(std::lround(screen[1] * 255.0)),
                                   int(std::lround(screen[2] * 255.0))}}));
    // Transparent inks multiply; an opaque ink hides what was mixed before it.
    InkEntry green;
    green.rgb = {0.0f, 1.0f, 0.5f};
    EXPECT_EQ(rgb(MixPixel({red, green}, one, 0)), (std::array<int, 3>{{0, 0, 0}}));
    const float half[] = {1.0f, 0.5f};
    // At half strength green lets through 1 - 0.5 * (1 - 0) = 0.5 of the red, and 127.5 rounds to
    // 128. The red ink at full strength already blocks the other two channels.
    EXPECT_EQ(rgb(MixPixel({red, green}, half, 0)), (std::array<int, 3>{{128, 0, 0}}));
    EXPECT_EQ(rgb(MixPixel({red, opaque}, one, 0)), (std::array<int, 3>{{0, 0, 255}}));
    // Black mode and its negative.
    InkEntry black;
    const float mid[] = {0.5f};
    EXPECT_EQ(rgb(MixPixel({black}, mid, 1)), (std::array<int, 3>{{128, 128, 128}}));
    // The two modes add up to 255: the negative is 255 - 128 = 127, where rounding 127.5 afresh
    // would give 128 again.
    EXPECT_EQ(rgb(MixPixel({black}, mid, 2)), (std::array<int, 3>{{127, 127, 127}}));
}

TEST(ConverterTest, NoOpaqueInksMixesOpaqueInksAsTransparentOnes) {
    KvelColor::Representation r;
    r.SetRgb({0.0f, 0.0f, 1.0f});
    r.SetCmyk({1.0f, 1.0f, 0.0f, 0.0f});
    auto ink = KvelColor::SeparationManager::Instance().AddOrUpdate(u"Scan Opaque Blue", u"Scan Opaque Blue", -1, 2, r);
    for (bool off : {false, true}) {
        Scene scene(1, 1);
        RgbScanConverterOptions options;
        options.colourants = {{0.0f, ink}};
        // The ink is the same in both passes; the option alone decides whether its table entry is
        // marked opaque, and MixPixel goes by that mark when it hides earlier inks.
        options.SetNoOpaqueInks(off);
        RgbScanConverter converter(scene.Geometry(1, 1, false), {0, 0, 1, 1}, options, scene);
        ASSERT_EQ(converter.InkTable().size(), 1u);
        EXPECT_EQ(converter.InkTable()[0].opaque, !off);
    }
}

TEST(ConverterTest, HighlightIsLaidOverByItsValue) {
    const std::array<uint8_t, 4> pixel{{255, 100, 200, 0}};
    const std::array<uint8_t, 4> colour{{255, 255, 0, 0}};
    // A value this close to zero leaves the pixel exactly as it was, and 1 replaces it outright,
    // while the values tried in between are blended in bytes.
    EXPECT_EQ(Highlight(pixel, 0.000005f, colour), pixel);
    EXPECT_EQ(Highlight(pixel, 1.0f, colour), colour);
    const std::array<uint8_t, 4> blended = Highlight(pixel, 0.99999f, colour);
    EXPECT_EQ(blended[1], (255 * 255 + 0 * 100 + 127) / 255);
    const std::array<uint8_t, 4> half = Highlight(pixel, 0.5f, colour);
    // 0.5 becomes the byte weight 128, leaving 127 for the pixel, and + 127 makes the division
    // round to nearest: 45467 / 255 gives 178.
    EXPECT_EQ(half[1], (128 * 255 + 127 * 100 + 127) / 255);
    EXPECT_EQ(half[2], (128 * 0 + 127 * 200 + 127) / 255);
    EXPECT_EQ(half[0], 255);
}

// One row of values a line through the values front end.
std::vector<std::vector<float>> Render(Scene& scene, const ConverterGeometry& g, int32_t w, int32_t h,
                                       const Options& options) {
    ScanConverter converter(g, {0, 0, w, h}, scene, options);
    std::vector<std::vector<float>> rows;
    // Separation rows are padded to whole groups of four values, so 4 colourants take 4 values a
    // pixel and 5 take 8; an RGB row has 4.
    const int32_t values = options.rgbMode ? 4 : 4 * ((static_cast<int32_t>(options.colourants.size()) + 3) / 4);
    for (int32_t k = 0; k < h; ++k) {
        const float* line = converter.GetLine();
        // A null line ends the loop early, so a caller can tell missing lines from the number of
        // rows.
        if (line == nullptr) break;
        rows.emplace_back(line, line + w * values);
    }
    return rows;
}

TEST(ConverterTest, AnOpaqueFlatObjectPaintsItsColour) {
    Scene scene(10, 4);
    const ConverterGeometry g = scene.Geometry(10, 4, false);
    scene.FillRect(g, 2, 1, 6, 3, Cmyk(0.1f, 0.2f, 0.3f, 0.4f));
    auto line = boost::shared_ptr<ScanLineAllocator>(
        new ScanLineAllocator(boost::shared_ptr<Backdrop>(new ConstBackdrop(10, 4))));
    ScanConverterImpl converter(g, {0, 0, 10, 4}, CmykOptions(), HighlightOptions(), scene.root, line);
    NonAALineRenderer renderer(converter, nullptr);
    // The first line samples y = 0.5, above the rectangle; the second samples 1.5 and is the one
    // examined below, since the line buffer holds the latest line.
    ASSERT_TRUE(renderer.RenderNextLine());
    ASSERT_TRUE(renderer.RenderNextLine());
    for (int32_t x = 0; x < 10; ++x) {
        const bool inside = x >= 2 && x < 6;
        EXPECT_EQ(line->lineAlpha[x], inside ? 1.0f : 0.0f) << x;
        EXPECT_EQ(line->lineShape[x], inside ? 1.0f : 0.0f) << x;
        EXPECT_EQ(line->lineColour[x * 4 + 2], inside ? 0.3f : 0.0f) << x;
    }
    std::vector<std::pair<int32_t, uint32_t>> runs;
    // LastRun is the closing entry at the line's width, a real entry and not the container's end,
    // so the loop leaves it out.
    for (auto it = renderer.FirstRun(); it != renderer.LastRun(); ++it) runs.emplace_back(it->first, it->second);
    // A run lasts until the next key: 0x10 marks untouched pixels, and state 0 the opaque object
    // on pixels 2 to 5.
    EXPECT_EQ(runs, (std::vector<std::pair<int32_t, uint32_t>>{{0, 0x10}, {2, 0}, {6, 0x10}}));
    EXPECT_EQ(renderer.HighlightValues(), nullptr);
}

TEST(ConverterTest, OpacityJustBelowOneIsTransparent) {
    EXPECT_EQ(OpaqueState(nullptr, false), 0u);
    EXPECT_EQ(OpaqueState(Blend(0, 1.0f).get(), false), 0u);
    // 0x08 marks an object that does not simply replace what lies below. An opacity of 0.99999 is
    // not rounded up to 1, and blend mode 1 sets the mark even at full opacity.
    EXPECT_EQ(OpaqueState(Blend(0, 0.99999f).get(), false), 0x08u);
    EXPECT_EQ(OpaqueState(Blend(1, 1.0f).get(), false), 0x08u);
    // Fill and stroke opacity are separate here, 1.0 and 0.5; the second argument of OpaqueState
    // picks the stroke's, so the same transparency is opaque for one and not for the other.
    auto stroke = std::make_shared<KvelBlend::Transparency>(KvelBlend::BlendMode(0), 1.0f, 0.5f, false, false, false);
    EXPECT_EQ(OpaqueState(stroke.get(), false), 0u);
    EXPECT_EQ(OpaqueState(stroke.get(), true), 0x08u);
    // Half opacity over white-less zero page: half the colour, alpha 0.5.
    Scene scene(4, 1);
    const ConverterGeometry g = scene.Geometry(4, 1, false);
    scene.FillRect(g, 0, 0, 4, 1, Cmyk(0.8f, 0, 0, 0), Blend(0, 0.5f));
    const auto rows = Render(scene, g, 4, 1, CmykOptions());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FLOAT_EQ(rows[0][0], 0.4f);
}

TEST(ConverterTest, AnOverprintingObjectInAnIsolatedGroupKeepsUntouchedSeparations) {
    Scene scene(4, 1);
    const ConverterGeometry g = scene.Geometry(4, 1, false);
    scene.FillRect(g, 0, 0, 4, 1, Cmyk(0.5f, 0.6f, 0.7f, 0.8f));
    KvelColor::TintList magenta;
    magenta.GetEntries().emplace_back(1.0f, &Process(1));
    // A sparse list leaves the separations it doesn't name as they are. On pixel 1 magenta becomes
    // 1.0 while 0.5, 0.7 and 0.8 of the object below remain; pixel 0 is outside and keeps its 0.6.
    magenta.SetSparse(true);
    scene.FillRect(g, 1, 0, 3, 1, KvelPaint::MakeFlatPaint(magenta));
    const auto rows = Render(scene, g, 4, 1, CmykOptions());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][4 + 0], 0.5f);
    EXPECT_EQ(rows[0][4 + 1], 1.0f);
    EXPECT_EQ(rows[0][4 + 2], 0.7f);
    EXPECT_EQ(rows[0][4 + 3], 0.8f);
    EXPECT_EQ(rows[0][1], 0.6f);
}

TEST(ConverterTest, GroupsOutsideTheRectangleEmitNothing) {
    Scene scene(10, 4);
    const ConverterGeometry g = scene.Geometry(10, 4, false);
    auto children = std::make_shared<ObjectInfoContainer>();
    scene.Fill(*children, g, scene.Rect(20, 0, 30, 4), scene.BoxOf(g, 20, 0, 30, 4), Cmyk(1, 0, 0, 0));
    // The group lies at 20 to 30 beside a page 10 wide. Its rectangle is empty once cut to the
    // converter's window, so no nested converter is made for the children.
    auto group = std::make_shared<GroupObjectInfo>(nullptr, std::make_shared<Clip>(), scene.BoxOf(g, 20, 0, 30, 4),
                                                   Blend(0, 0.5f), nullptr, false, 1, children, nullptr);
    scene.root->children.push_back(group);
    const auto rows = Render(scene, g, 10, 4, CmykOptions());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(group->IsEmptyRectangle());
    EXPECT_EQ(group->nested, nullptr);
    for (float v : rows[1]) EXPECT_EQ(v, 0.0f);
}

TEST(ConverterTest, AGroupCompositesItsChildrenWithItsOpacity) {
    for (bool knockout : {false, true}) {
        Scene scene(10, 2);
        const ConverterGeometry g = scene.Geometry(10, 2, false);
        auto children = std::make_shared<ObjectInfoContainer>();
        children->isolated = 1;
        children->knockout = knockout;
        scene.Fill(*children, g, scene.Rect(0, 0, 6, 2), scene.BoxOf(g, 0, 0, 6, 2), Cmyk(1, 0, 0, 0));
        // Overlaps the first child on pixels 4 and 5 and stands alone on 6 and 7. Pixel 9 lies in
        // the group's box but under no child, so it must stay empty.
        scene.Fill(*children, g, scene.Rect(4, 0, 8, 2), scene.BoxOf(g, 4, 0, 8, 2), Cmyk(0, 1, 0, 0), Blend(0, 0.5f));
        auto group = std::make_shared<GroupObjectInfo>(nullptr, std::make_shared<Clip>(), scene.BoxOf(g, 0, 0, 10, 2),
                                                       Blend(0, 1.0f, true, knockout), nullptr, false, 1, children,
                                                       nullptr);
        scene.root->children.push_back(group);
        const auto rows = Render(scene, g, 10, 2, CmykOptions());
        ASSERT_EQ(rows.size(), 2u);
        const std::vector<float>& r = rows[1];
        EXPECT_FLOAT_EQ(r[0 * 4 + 0], 1.0f);
        // Pixel 5: half of a magenta without cyan over cyan; in the knockout
        // group over the group's empty backdrop instead.
        EXPECT_FLOAT_EQ(r[5 * 4 + 0], knockout ? 0.0f : 0.5f);
        EXPECT_FLOAT_EQ(r[5 * 4 + 1], 0.5f);
        EXPECT_FLOAT_EQ(r[7 * 4 + 1], 0.5f);
        EXPECT_FLOAT_EQ(r[9 * 4 + 0], 0.0f);
        // A knockout group is never opaque.
        if (knockout) {
            EXPECT_EQ(OpaqueState(group->transparency.get(), false) | 0x08u, 0x08u);
        }
    }
}

TEST(ConverterTest, ClipsCutObjects) {
    Scene scene(10, 2);
    const ConverterGeometry g = scene.Geometry(10, 2, false);
    auto clip = std::make_shared<Clip>();
    clip->AddMember(std::make_shared<ClipObject>(g, *scene.Rect(3, 0, 7, 2), 1));
    // Outline and box span the full line, so the cut at 3 and 7 can only come from the clip.
    scene.Fill(*scene.root, g, scene.Rect(0, 0, 10, 2), scene.BoxOf(g, 0, 0, 10, 2), Cmyk(0, 0, 0, 1), nullptr, 1,
               false, clip);
    const auto rows = Render(scene, g, 10, 2, CmykOptions());
    for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(rows[0][x * 4 + 3], (x >= 3 && x < 7) ? 1.0f : 0.0f) << x;
}

// Runs of the anti-aliased renderer from accumulated sub-row runs.
TEST(ConverterTest, HalfResolutionRuns) {
    Scene scene(21, 1);
    const ConverterGeometry g = scene.Geometry(10, 1, true);
    auto line = boost::shared_ptr<ScanLineAllocator>(
        new ScanLineAllocator(boost::shared_ptr<Backdrop>(new ConstBackdrop(21, 4))));
    ScanConverterImpl converter(g, {0, 0, 21, 3}, CmykOptions(), HighlightOptions(), scene.root, line);
    AALineRenderer renderer(converter, nullptr);
    auto runsOf = [&]() {
        std::vector<std::pair<int32_t, uint32_t>> runs;
        for (auto it = renderer.FirstRun(); it != renderer.LastRun(); ++it) runs.emplace_back(it->first, it->second);
        // The closing entry is added too, because its column and state are part of what is
        // checked.
        runs.emplace_back(renderer.LastRun()->first, renderer.LastRun()->second);
        return runs;
    };
    const uint32_t f = 0x08;
    RunMap::Map& m = renderer.AccumulatedRuns().Runs();
    m.clear();
    m[0] = 0x10;
    m[4] = f;
    m[9] = 0x10;
    m[21] = 0;
    renderer.BuildHalfResolutionRuns();
    // Pixel p reads samples 2p to 2p + 2. Pixel 1 reaches column 4 and pixel 4 reads 8 to 10
    // across the edge at 9, so each mixes two states and needs a run of its own; pixels 2 and 3
    // lie wholly inside and can share one colour.
    EXPECT_EQ(runsOf(), (std::vector<std::pair<int32_t, uint32_t>>{{0, 0x10}, {1, f}, {2, f}, {4, f}, {5, 0x10}, {10, 0x10}}));
    m.clear();
    m[0] = 0x10;
    // State 0x01 varies from pixel to pixel anyway, so edge pixel 4 needs no entry of its own and
    // stays in the run that starts at 2.
    m[4] = 0x01;
    m[9] = 0x10;
    m[21] = 0;
    renderer.BuildHalfResolutionRuns();
    // Pixel 1 straddles column 4 and takes the varying run's state.
    EXPECT_EQ(runsOf(), (std::vector<std::pair<int32_t, uint32_t>>{{0, 0x10}, {1, 0x01}, {2, 0x01}, {5, 0x10}, {10, 0x10}}));
    // Nothing painted.
    renderer.AccumulatedRuns().ResetRunMap();
    renderer.BuildHalfResolutionRuns();
    EXPECT_EQ(runsOf(), (std::vector<std::pair<int32_t, uint32_t>>{{0, 0x10}, {10, 0x10}}));
}

TEST(ConverterTest, SubRowMergesKeepLockedRunsAndUntouchedStates) {
    RunMap accumulated(10), sub(10);
    accumulated.Runs().clear();
    accumulated.Runs()[0] = 0x30;
    accumulated.Runs()[3] = 0x41;
    accumulated.Runs()[10] = 0;
    sub.Runs().clear();
    sub.Runs()[0] = 0x00;
    sub.Runs()[5] = 0x10;
    sub.Runs()[10] = 0;
    AALineRenderer::MergeSubRow(accumulated, sub);
    std::vector<std::pair<int32_t, uint32_t>> runs(accumulated.Runs().begin(), accumulated.Runs().end());
    // Boundaries from both maps are kept: 0, 3, 5 and the closing 10. From 3 to 5 the sub row is
    // painted with state 0, which adds 0x08 to 0x41; from 5 it is untouched (0x10), so 0x41 stays.
    // The locked 0x30 does not change.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], (std::pair<int32_t, uint32_t>{0, 0x30}));
    EXPECT_EQ(runs[1].first, 3);
    EXPECT_EQ(runs[1].second & 0x49u, 0x49u);
    EXPECT_EQ(runs[2], (std::pair<int32_t, uint32_t>{5, 0x41}));
}

TEST(ConverterTest, AntiAliasingRendersTwoSubRowsALine) {
    Scene scene(5, 4);
    const ConverterGeometry g = scene.Geometry(5, 4, true);
    auto probe = std::make_shared<ProbeInfo>(ObjectInfo::Box{0, 0, 11, 9});
    scene.root->children = {probe};
    ScanConverter converter(g, {0, 0, 5, 4}, scene, CmykOptions());
    for (int32_t k = 0; k < 4; ++k) ASSERT_NE(converter.GetLine(), nullptr);
    // The first line needs three sample rows and each later one two more, as the border row is
    // reused: 3 + 3 * 2 = 9. Sampling the shared rows again would record 12.
    EXPECT_EQ(probe->lines.size(), 9u);
    EXPECT_EQ(converter.GetLine(), nullptr);
}

// The anti-aliased render against a numpy 1-2-1 filter of the plain render
// at (2w + 1) x (2h + 1) of seeded scenes.
TEST(ConverterTest, AntiAliasingIsTheFilteredPlainRender) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty()) GTEST_SKIP() << "needs python3";
    ovtest::ScratchDir dir;
    std::ofstream out(dir.File("aa.txt"));
    // Nine significant digits carry a float through text without loss.
    out.precision(9);
    std::mt19937 random(105);
    // Reaches past the 12 x 9 page on every side, so that cut and partly visible polygons can
    // occur.
    std::uniform_real_distribution<double> coord(-2.0, 14.0);
    std::uniform_real_distribution<float> tint(0.0f, 1.0f);
    const int32_t w = 12, h = 9;
    for (int32_t round = 0; round < 40; ++round) {
        const uint32_t seed = random();
        auto build = [&](Scene& scene, const ConverterGeometry& g) {
            // A new generator from the round's seed makes each call draw the same numbers, so both
            // scenes get the same objects; a shared one would give two different pictures.
            std::mt19937 r(seed);
            for (int32_t i = 0; i < 6; ++i) {
                std::vector<std::pair<double, double>> points;
                // The limit is drawn anew on each pass, so a polygon gets three to five points.
                // What counts is that both builds draw in the same sequence.
                for (int32_t k = 0; k < 3 + static_cast<int32_t>(r() % 3); ++k)
                    points.emplace_back(coord(r), coord(r) * 0.7);
                double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
                for (const auto& p : points) {
                    x0 = std::min(x0, p.first), x1 = std::max(x1, p.first);
                    y0 = std::min(y0, p.second), y1 = std::max(y1, p.second);
                }
                const int32_t mode = static_cast<int32_t>(r() % 3);
                auto t = r() % 2 ? Blend(mode == 2 ? 10 : mode, 0.5f + 0.5f * tint(r)) : nullptr;
                scene.Fill(*scene.root, g, scene.Polygon(points), scene.BoxOf(g, x0, y0, x1, y1),
                           Cmyk(tint(r), tint(r), tint(r), tint(r)), t, static_cast<int32_t>(r() % 2));
            }
        };
        Scene aaScene(w, h), plainScene(w, h);
        const ConverterGeometry aa = aaScene.Geometry(w, h, true);
        // Plain samples at 25 x 19 fall on the same grid the anti-aliased geometry uses for 12 x 9
        // pixels, so the model can filter one into the other.
        const ConverterGeometry plain = plainScene.Geometry(2 * w + 1, 2 * h + 1, false);
        build(aaScene, aa);
        build(plainScene, plain);
        const auto filtered = Render(aaScene, aa, w, h, CmykOptions());
        const auto samples = Render(plainScene, plain, 2 * w + 1, 2 * h + 1, CmykOptions());
        ASSERT_EQ(filtered.size(), size_t(h));
        ASSERT_EQ(samples.size(), size_t(2 * h + 1));
        out << "case " << round << " " << w << " " << h << "\n";
        // Each case writes its size, then 2h + 1 rows of samples marked s and h rows of filtered
        // pixels marked a.
        for (const auto& row : samples) {
            out << "s";
            for (float v : row) out << " " << v;
            out << "\n";
        }
        for (const auto& row : filtered) {
            out << "a";
            for (float v : row) out << " " << v;
            out << "\n";
        }
    }
    out.close();
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({python, ovtest::SourceFile("editor/KvelSc/Tests/aa_filter_model.py"),
                                      dir.File("aa.txt")},
                                     output),
              0)
        << output;
    EXPECT_EQ(output.find("BAD"), std::string::npos) << output.substr(0, 3000);
    // The count and the painted mark rule out a pass by default, when nothing was compared or the
    // pictures were blank.
    EXPECT_NE(output.find("checked 40"), std::string::npos) << output;
    EXPECT_NE(output.find("painted yes"), std::string::npos) << output;
}

// The highlight pass over painted lines.
struct HighlightLine {
    Scene scene{8, 1};
    boost::shared_ptr<ScanLineAllocator> line{
        new ScanLineAllocator(boost::shared_ptr<Backdrop>(new ConstBackdrop(8, 4)))};
    std::unique_ptr<ScanConverterImpl> converter;
    // Starts at -1, a value the tests never expect, so a pixel the pass left out would show.
    std::vector<float> row = std::vector<float>(8, -1.0f);

    explicit HighlightLine(const HighlightOptions& options, const std::vector<std::array<float, 4>>& colours) {
        const ConverterGeometry g = scene.Geometry(8, 1, false);
        for (size_t x = 0; x < colours.size(); ++x) {
            const auto& c = colours[x];
            // Colour x fills pixel x alone; pixels past the end of the list stay unpainted.
            scene.FillRect(g, double(x), 0, double(x + 1), 1, Cmyk(c[0], c[1], c[2], c[3]));
        }
        converter.reset(new ScanConverterImpl(g, {0, 0, 8, 1}, CmykOptions(), options, scene.root, line));
        NonAALineRenderer renderer(*converter, &options);
        // The line must be rendered first: the pass reads the colours left in the converter's line
        // buffer.
        renderer.RenderNextLine();
        HighlightPass(*converter, options).HighlightLine(row.data());
    }
};

TEST(ConverterTest, HighlightPass) {
    HighlightOptions off;
    EXPECT_EQ(HighlightLine(off, {{0.5f, 0, 0, 0}}).row, std::vector<float>(8, 0.0f));
    HighlightOptions breakouts;
    breakouts.breakouts = 1;
    breakouts.breakoutThreshold = 0.02;
    // A breakout is a tint below the threshold that is still more than next to nothing: 0.019
    // counts, 0.02 is not below, and 0.00001 is taken as no tint.
    const auto b = HighlightLine(breakouts, {{0.02f, 0, 0, 0}, {0.00001f, 0, 0, 0}, {0.019f, 0, 0, 0}, {0.5f, 0, 0, 0}}).row;
    EXPECT_EQ(b, (std::vector<float>{0, 0, 1, 0, 0, 0, 0, 0}));
    HighlightOptions ink;
    ink.inkCoverage = 1;
    ink.inkCoverageThreshold = 2.8;
    // The coverage is the sum over the separations: 4 * 0.7 = 2.8 does not exceed the limit, 4 *
    // 0.71 = 2.84 does.
    const auto i = HighlightLine(ink, {{0.7f, 0.7f, 0.7f, 0.7f}, {0.71f, 0.71f, 0.71f, 0.71f}}).row;
    EXPECT_EQ(i, (std::vector<float>{0, 1, 0, 0, 0, 0, 0, 0}));
    HighlightOptions transparencies;
    transparencies.transparencies = 1;
    Scene scene(8, 1);
    const ConverterGeometry g = scene.Geometry(8, 1, false);
    // Cut to the line, the two rectangles cover pixels 0 to 2 and 6 to 7. These marks come from
    // the renderer itself, with no highlight pass run.
    scene.FillRect(g, -3, 0, 3, 1, Cmyk(1, 0, 0, 0), Blend(0, 0.5f));
    scene.FillRect(g, 6, 0, 12, 1, Cmyk(1, 0, 0, 0), Blend(0, 0.5f));
    boost::shared_ptr<ScanLineAllocator> line(new ScanLineAllocator(boost::shared_ptr<Backdrop>(new ConstBackdrop(8, 4))));
    ScanConverterImpl converter(g, {0, 0, 8, 1}, CmykOptions(), transparencies, scene.root, line);
    NonAALineRenderer renderer(converter, &transparencies);
    ASSERT_TRUE(renderer.RenderNextLine());
    ASSERT_NE(renderer.HighlightValues(), nullptr);
    EXPECT_EQ(std::vector<float>(renderer.HighlightValues(), renderer.HighlightValues() + 8),
              (std::vector<float>{1, 1, 1, 0, 0, 0, 1, 1}));
}

}  // namespace

namespace {

using namespace KvelSc;
using namespace scscene;

// 10^5 one-pixel objects side by side over 10^5 opaque objects covering the
// whole line (only the topmost of those shows), and a line of 10^6 pixels.
TEST(ConverterHostileTest, ManyObjectsOnOneLine) {
    const int32_t n = 100000;
    Scene scene(2 * n, 1);
    const ConverterGeometry g = scene.Geometry(2 * n, 1, false);
    const auto paint = Cmyk(0.5f, 0, 0, 0);
    // One outline serves all the covering objects, so the load is in the objects and not in 10^5
    // separate paths.
    const auto* whole = scene.Rect(0, 0, 2 * n, 1);
    for (int32_t i = 0; i < n; ++i) scene.Fill(*scene.root, g, whole, scene.BoxOf(g, 0, 0, 2 * n, 1), paint);
    for (int32_t i = 0; i < n; ++i) scene.FillRect(g, 2 * i, 0, 2 * i + 1, 1, Cmyk(0, 1, 0, 0));
    const auto rows = Render(scene, g, 2 * n, 1, CmykOptions());
    ASSERT_EQ(rows.size(), 1u);
    // Even pixels show the magenta squares and odd ones the topmost covering object; pixels 0 and
    // 1 stand for both.
    EXPECT_EQ(rows[0][1], 1.0f);
    EXPECT_EQ(rows[0][4 + 1], 0.0f);
    EXPECT_EQ(rows[0][4], 0.5f);
}

TEST(ConverterHostileTest, AMillionPixelsWide) {
    const int32_t w = 1000000;
    Scene scene(w, 2, 10);
    const ConverterGeometry g = scene.Geometry(w, 2, false);
    scene.FillRect(g, 10, 0, w - 10, 2, Cmyk(0, 0, 1, 0));
    const auto rows = Render(scene, g, w, 2, CmykOptions());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][(w / 2) * 4 + 2], 1.0f);
    EXPECT_EQ(rows[1][5 * 4 + 2], 0.0f);
}

// Nested converters recurse with the nesting of the groups they render.
TEST(ConverterHostileTest, NestedGroups) {
    Scene scene(4, 2);
    const ConverterGeometry g = scene.Geometry(4, 2, false);
    auto container = std::make_shared<ObjectInfoContainer>();
    scene.Fill(*container, g, scene.Rect(0, 0, 4, 2), scene.BoxOf(g, 0, 0, 4, 2), Cmyk(1, 0, 0, 0));
    const int32_t depth = 200;
    // Builds from the inside out: each pass wraps the container so far in a group and puts that
    // group in a new container, so after the loop container is the outermost of 200 levels.
    // Opacity 1 lets the cyan through unchanged.
    for (int32_t i = 0; i < depth; ++i) {
        auto group = std::make_shared<GroupObjectInfo>(nullptr, std::make_shared<Clip>(), scene.BoxOf(g, 0, 0, 4, 2),
                                                       Blend(0, 1.0f, true), nullptr, false, 1, container, nullptr);
        container = std::make_shared<ObjectInfoContainer>();
        container->isolated = 1;
        container->children.push_back(group);
    }
    // Replaces the root before rendering, as the front end takes it through RootContainer(). The
    // new containers had isolated set by hand because the scene's constructor did so only for the
    // old root.
    scene.root = container;
    const auto rows = Render(scene, g, 4, 2, CmykOptions());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0], 1.0f);
}

}  // namespace

namespace {

using namespace KvelSc;
using namespace scscene;

TEST(ConverterRgbTest, MixingAndHighlightAgreeWithTheModel) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty()) GTEST_SKIP() << "needs python3";
    ovtest::ScratchDir dir;
    std::ofstream out(dir.File("rgb.txt"));
    out.precision(9);
    std::mt19937 random(135);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int32_t round = 0; round < 200; ++round) {
        std::vector<InkEntry> inks(1 + random() % 6);
        out << "inks";
        for (InkEntry& ink : inks) {
            ink.rgb = {unit(random), unit(random), unit(random)};
            ink.opaque = random() % 3 == 0;
            out << " " << ink.rgb[0] << " " << ink.rgb[1] << " " << ink.rgb[2] << " " << (ink.opaque ? 1 : 0);
        }
        const int32_t mode = static_cast<int32_t>(random() % 3);
        const std::array<uint8_t, 4> colour{{255, uint8_t(random()), uint8_t(random()), uint8_t(random())}};
        out << "\nmode " << mode << "\ncolour 255 " << int(colour[1]) << " " << int(colour[2]) << " " << int(colour[3])
            << "\n";
        for (int32_t x = 0; x < 64; ++x) {
            std::vector<float> values(inks.size());
            // One value in five is exactly 0 or 1, ends that a uniform draw would hardly hit; the
            // highlight cases below add values just beside its own limits.
            for (float& v : values) v = random() % 5 == 0 ? float(random() % 2) : unit(random);
            const float cases[] = {0.0f, 0.000005f, 1.0f, 0.99999f, unit(random), unit(random)};
            const float h = cases[random() % 6];
            out << "px";
            for (float v : values) out << " " << v;
            out << " " << h << "\n";
            const std::array<uint8_t, 4> p = Highlight(MixPixel(inks, values.data(), mode), h, colour);
            out << "got " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]) << " " << int(p[3]) << "\n";
        }
    }
    out.close();
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture(
                  {python, ovtest::SourceFile("editor/KvelSc/Tests/rgb_mix_model.py"), dir.File("rgb.txt")}, output),
              0)
        << output;
    EXPECT_EQ(output.find("BAD"), std::string::npos) << output.substr(0, 3000);
    // 200 rounds of 64 pixels make 12800, so a model that stopped early fails here.
    EXPECT_NE(output.find("checked 12800"), std::string::npos) << output;
}

// The screen front end's rows are the values front end's rows mixed by the
// ink table, run by run, with and without anti-aliasing.
TEST(ConverterRgbTest, ScreenRowsMixTheValueRows) {
    for (bool antiAlias : {false, true}) {
        auto build = [&](Scene& scene, const ConverterGeometry& g) {
            std::mt19937 r(77);
            std::uniform_real_distribution<double> coord(-1.0, 11.0);
            std::uniform_real_distribution<float> tint(0.0f, 1.0f);
            for (int32_t i = 0; i < 8; ++i) {
                const double x0 = coord(r), y0 = coord(r) * 0.6;
                const double x1 = x0 + 0.3 + coord(r) / 2, y1 = y0 + 0.3 + coord(r) / 3;
                scene.Fill(*scene.root, g, scene.Polygon({{x0, y0}, {x1, y0 + 0.4}, {x1 - 0.2, y1}, {x0, y1}}),
                           scene.BoxOf(g, x0, y0, x1, y1 + 0.4), Cmyk(tint(r), tint(r), tint(r), tint(r)),
                           r() % 2 ? Blend(0, 0.6f) : nullptr);
            }
        };
        // Each front end gets a scene of its own, since activation leaves state in the object
        // infos; the fixed seed makes the two scenes alike.
        Scene values(10, 6), screen(10, 6);
        const ConverterGeometry gv = values.Geometry(10, 6, antiAlias), gs = screen.Geometry(10, 6, antiAlias);
        build(values, gv);
        build(screen, gs);
        RgbScanConverterOptions options;
        options.colourants = CmykOptions().colourants;
        ScanConverter plain(gv, {0, 0, 10, 6}, values, CmykOptions());
        RgbScanConverter rgb(gs, {0, 0, 10, 6}, options, screen);
        std::vector<uint32_t> row(10);
        int32_t painted = 0;
        for (int32_t k = 0; k < 6; ++k) {
            const float* v = plain.GetLine();
            ASSERT_NE(v, nullptr);
            ASSERT_TRUE(rgb.RenderLine(row.data()));
            for (int32_t x = 0; x < 10; ++x) {
                bool any = false;
                for (int32_t j = 0; j < 4; ++j) any = any || v[x * 4 + j] != 0.0f;
                painted += any;
                // The four values of pixel x go through the converter's own ink table in mode 0,
                // so a difference points to the runs and not to the mixing.
                const std::array<uint8_t, 4> want = MixPixel(rgb.InkTable(), v + x * 4, 0);
                const std::array<uint8_t, 4> got = Bytes(row[size_t(x)]);
                // Untouched pixels are white paper; mixing zero amounts gives it too.
                EXPECT_EQ(got, want) << antiAlias << " " << k << " " << x;
            }
        }
        // Two blank pictures would agree as well, so some pixels must be painted.
        EXPECT_GT(painted, 10);
    }
}

}  // namespace

namespace {

using namespace KvelSc;
using namespace scscene;

// Counts the pixels its colours are asked for.
class CountingGetter : public FlatPaintGetter {
public:
    using FlatPaintGetter::FlatPaintGetter;
    void GetSpanValues(const RenderTarget& target, const Span& span, float* colour, float* alpha) override {
        asked += span.count;
        FlatPaintGetter::GetSpanValues(target, span, colour, alpha);
    }
    int64_t asked = 0;
};

class CountedInfo : public FillableObjectInfo {
public:
    using FillableObjectInfo::FillableObjectInfo;
    void Activate(ScanConverterImpl& owner) override {
        // The base call comes first because it makes the paint getter that is then replaced by a
        // counting one with the same colour and mask. The cast holds only for flat paint, so the
        // object must be given one.
        FillableObjectInfo::Activate(owner);
        auto& flat = static_cast<FlatPaintGetter&>(*paintGetter);
        counting = std::make_shared<CountingGetter>(flat.colour, flat.SeparationMask, flat.LeavesSeparationsUntouched);
        paintGetter = counting;
    }
    std::shared_ptr<CountingGetter> counting;
};

TEST(ConverterTest, AUniformRunIsComputedForItsFirstPixel) {
    for (float opacity : {1.0f, 0.5f}) {
        Scene scene(120, 1);
        const ConverterGeometry g = scene.Geometry(120, 1, false);
        auto info = std::make_shared<CountedInfo>(nullptr, std::make_shared<Clip>(), scene.BoxOf(g, 10, 0, 110, 1),
                                                  Blend(0, opacity), nullptr, false, 1, Cmyk(0, 0, 0.25f, 0), nullptr,
                                                  nullptr, false, scene.Rect(10, 0, 110, 1));
        scene.root->children.push_back(info);
        const auto rows = Render(scene, g, 120, 1, CmykOptions());
        ASSERT_NE(info->counting, nullptr);
        // The run is 100 pixels wide, yet the getter is asked for one: the colour is computed for
        // pixel 10 and repeated to 109. This holds for the transparent object too, as the backdrop
        // under it is uniform.
        EXPECT_EQ(info->counting->asked, 1);
        EXPECT_FLOAT_EQ(rows[0][109 * 4 + 2], 0.25f * opacity);
        EXPECT_FLOAT_EQ(rows[0][10 * 4 + 2], 0.25f * opacity);
        EXPECT_EQ(rows[0][110 * 4 + 2], 0.0f);
    }
}

TEST(ConverterTest, EmptyLines) {
    // Nothing painted: one untouched run closed at the width.
    Scene scene(7, 1);
    const ConverterGeometry g = scene.Geometry(7, 1, false);
    boost::shared_ptr<ScanLineAllocator> line(new ScanLineAllocator(boost::shared_ptr<Backdrop>(new ConstBackdrop(7, 4))));
    ScanConverterImpl converter(g, {0, 0, 7, 1}, CmykOptions(), HighlightOptions(), scene.root, line);
    NonAALineRenderer renderer(converter, nullptr);
    ASSERT_TRUE(renderer.RenderNextLine());
    EXPECT_EQ(renderer.FirstRun()->second, 0x10u);
    EXPECT_EQ(std::next(renderer.FirstRun()), renderer.LastRun());
    EXPECT_EQ(renderer.LastRun()->first, 7);
    EXPECT_FALSE(renderer.RenderNextLine());
    // A scan line of width 0.
    Scene none(1, 1);
    boost::shared_ptr<ScanLineAllocator> empty(new ScanLineAllocator(boost::shared_ptr<Backdrop>(new ConstBackdrop(0, 4))));
    ScanConverterImpl zero(none.Geometry(1, 1, false), {0, 0, 0, 1}, CmykOptions(), HighlightOptions(), none.root, empty);
    NonAALineRenderer flat(zero, nullptr);
    EXPECT_EQ(flat.OutputWidth(), 0);
    ASSERT_TRUE(flat.RenderNextLine());
    EXPECT_EQ(flat.FirstRun()->first, 0);
    // At width 0 the first and the closing entry fall on the same column, so the line has that one
    // entry and it carries the closing state 0, not 0x10.
    EXPECT_EQ(flat.FirstRun(), flat.LastRun());
    EXPECT_EQ(flat.LastRun()->second, 0u);
}

}  // namespace

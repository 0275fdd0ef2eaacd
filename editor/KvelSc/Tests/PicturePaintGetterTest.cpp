/*
 * Checks how a placed picture is turned into spans and pixel values, line by line. The test
 * pictures store their own column and row as channel bytes, so a value read back tells which
 * source pixel the getter chose. A test builds converter settings and a paint, constructs a getter
 * on them, lets AddSpan say what a line covers and then asks GetSpanValues for the colours of that
 * span. A ResourceManager is constructed before separations are looked up, and lines are read from
 * top to bottom because the getter keeps the state of its last line. The final large test compares
 * thousands of random placements with a small independent model.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "PictureData.h"
#include "PicturePaint.h"
#include "PicturePaintGetter.h"
#include "PictureTestSources.h"
#include "Separation.h"

namespace {

using namespace KvelSc;
using IndexBytes = std::vector<uint8_t>;

std::shared_ptr<const KvelColor::Separation> PictureProcess(int32_t index) {
    // The lookup result is dereferenced unchecked, so the index must be one the manager holds.
    // Indices 0 to 3 match the four values of an output pixel in order.
    return KvelColor::SeparationManager::Instance().FindByIndex(index)->second;
}

std::shared_ptr<KvelColor::Separation> PictureSpot(const char16_t* name, float c, float m, float y, float k,
                                                   int32_t kind) {
    KvelColor::Representation r;
    r.SetCmyk({c, m, y, k});
    return KvelColor::SeparationManager::Instance().AddOrUpdate(name, name, -1, kind, r);
}

// A page of w x h points at one pixel per point.
ConverterSettings PictureSettings(bool rgb = false, std::vector<std::shared_ptr<const KvelColor::Separation>> list = {},
                                  int32_t w = 100, int32_t h = 100) {
    ConverterSettings s;
    // The geometry is in thousandths of a point: 100 points are 100000 units on 100 pixels, so one
    // device pixel is 1000 units. Placement scales by the same 1000.
    s.geometry.Set(KvelObj::Rectangle(0, 0, w * 1000, h * 1000), w, h, false);
    s.left = 0, s.top = 0, s.right = w, s.bottom = h, s.width = w, s.height = h;
    s.options.rgbMode = rgb;
    // A list passed in replaces the four process colourants and is not added to them; a test that
    // wants both must list both.
    if (list.empty())
        for (int32_t i = 0; i < 4; ++i) list.push_back(PictureProcess(i));
    for (const auto& separation : list) s.colourants.push_back({0.0f, separation});
    // Identity order: colourant i sits at index i. The list and the count are fixed here, so a
    // colourant pushed later is in neither.
    for (size_t i = 0; i < s.colourants.size(); ++i) s.colourantIndex.push_back(static_cast<int32_t>(i));
    s.colourantCount = static_cast<int32_t>(s.colourants.size());
    return s;
}

// A CMYK picture (and `alpha` extra channels) whose first channel holds the
// column and second the row of each pixel.
std::shared_ptr<KvelImg::PictureData> IndexPicture(int32_t w, int32_t h, int32_t alpha = 0) {
    IndexBytes bytes;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Bytes wrap at 256, so columns and rows can be told apart only in pictures of at most
            // 256 pixels a side. A wider picture can serve to check coverage, not indices.
            bytes.insert(bytes.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(200),
                                       static_cast<uint8_t>(x + y)});
            // The factor 3 makes alpha differ from the other channels at most pixels: column 4,
            // row 2 gives 14, while the fourth channel holds 6.
            for (int32_t a = 0; a < alpha; ++a) bytes.push_back(static_cast<uint8_t>(3 * x + y));
        }
    kvelimgtest::PushResources();
    return KvelImg::PictureData::Create(
        std::make_shared<kvelimgtest::TestSource>(KvelImg::kPictureCmyk, w, h, 4, alpha, 8, std::move(bytes)));
}

// Channel i feeds process ink i. With invertFirst only channel 0 is inverted, so a test can see
// that inversion stays with its own channel.
KvelPaint::ChannelMapping ProcessMapping(bool invertFirst = false) {
    KvelPaint::ChannelMapping mapping;
    for (int32_t i = 0; i < 4; ++i)
        mapping.GetEntries().emplace_back(KvelPaint::PictureChannel{i, invertFirst && i == 0},
                                          PictureProcess(i).get());
    return mapping;
}

// The unit square onto the page rectangle whose top-left corner is at
// device (x, y), with row vector u and column vector v in device pixels
// (pages of 100 points).
KvelPaint::Transformation Placement(double x, double y, double ux, double uy, double vx, double vy,
                                    double pageHeight = 100) {
    // Unit (0, 1) is the top-left corner, (1, 1) top right, (0, 0) bottom
    // left; page y runs upward.
    const double tlx = x * 1000, tly = (pageHeight - y) * 1000;
    // Device y runs down and page y up, so the y part of u changes sign.
    const double a = ux * 1000, b = -uy * 1000;
    // The second matrix row is the image of unit (0, 1) seen from (0, 0), which points from the
    // bottom edge to the top. That is -v in device terms; its y part is negated a second time by
    // the page axis and comes out positive.
    const double c = -vx * 1000, d = vy * 1000;
    // The translation is where unit (0, 0) lands, the bottom-left corner, hence top left minus (c,
    // d). Placement(10, 40, 30, 0, 0, 20) has its top left at (10000, 60000) and d = 20000, so the
    // origin is (10000, 40000) and the picture fills device rows 40 to 59.
    return KvelPaint::Transformation(a, b, c, d, tlx - c, tly - d);
}

// A mask of -1 means no alpha; otherwise it is the picture channel that holds it, 4 being the
// first one after CMYK. The default mapping is evaluated at the call, so it too needs the
// separations to exist by then.
std::shared_ptr<const KvelPaint::PicturePaint> PicturePaintOf(const std::shared_ptr<KvelImg::PictureData>& picture,
                                                              const KvelPaint::Transformation& m, int32_t mask = -1,
                                                              const KvelPaint::ChannelMapping& mapping = ProcessMapping(),
                                                              bool maskInverted = false) {
    return std::make_shared<KvelPaint::PicturePaint>(m, picture, mask, mapping, maskInverted);
}

const ObjectInfo::Box kDevicePage{0, 0, 100, 100};

struct PictureLine {
    std::vector<SpanRecord> spans;
    // Per pixel: column and row read, -1 where nothing is emitted.
    std::vector<int32_t> columns, rows;
};

// Runs one line through the getter the way a converter would, spans first and then the values of
// those spans, and decodes the first two colour values into column and row. This works only with a
// mapping that puts channels 0 and 1 uninverted into the first two inks. The width must hold
// whatever spans come back, as the writes below are not bounds checked.
PictureLine Read(PicturePaintGetter& getter, const ConverterSettings& s, double y, int32_t width = 100) {
    PictureLine out;
    out.columns.assign(static_cast<size_t>(width), -1);
    out.rows.assign(static_cast<size_t>(width), -1);
    getter.AddSpan(s, out.spans, nullptr, y, {0, width}, 0, &getter);
    RenderTarget target;
    // Four floats a pixel, matching the size of the colour buffer below.
    target.stride = 4;
    for (const SpanRecord& r : out.spans) {
        std::vector<float> colour(static_cast<size_t>(r.width) * 4), alpha(static_cast<size_t>(r.width));
        getter.GetSpanValues(target, {r.x, r.width}, colour.data(), alpha.data());
        for (int32_t i = 0; i < r.width; ++i) {
            // The getter yields byte / 255 as a float. Multiplying back may land just beside the
            // whole number, so it is rounded and not truncated.
            out.columns[static_cast<size_t>(r.x + i)] = static_cast<int32_t>(std::lround(colour[static_cast<size_t>(i) * 4] * 255));
            out.rows[static_cast<size_t>(r.x + i)] = static_cast<int32_t>(std::lround(colour[static_cast<size_t>(i) * 4 + 1] * 255));
        }
    }
    return out;
}

TEST(PicturePaintGetterTest, AnUprightPictureCoversExactlyItsPixels) {
    ResourceManager manager;
    const ConverterSettings s = PictureSettings();
    PicturePaintGetter getter(s, PicturePaintOf(IndexPicture(30, 20), Placement(10, 40, 30, 0, 0, 20)), kDevicePage, nullptr,
                              nullptr);
    EXPECT_EQ(getter.GetImpl().factor, 1);
    EXPECT_FALSE(getter.HasAlpha());
    // Above: nothing.
    EXPECT_TRUE(Read(getter, s, 39.5).spans.empty());
    const PictureLine line = Read(getter, s, 45.5);
    ASSERT_EQ(line.spans.size(), 1u);
    EXPECT_EQ(line.spans[0].x, 10);
    EXPECT_EQ(line.spans[0].width, 30);
    EXPECT_EQ(line.spans[0].state, static_cast<uint32_t>(kColourVaries));
    for (int32_t i = 0; i < 30; ++i) {
        EXPECT_EQ(line.columns[static_cast<size_t>(10 + i)], i);
        EXPECT_EQ(line.rows[static_cast<size_t>(10 + i)], 5);
    }
    // Below: nothing.
    EXPECT_TRUE(Read(getter, s, 60.5).spans.empty());
}

TEST(PicturePaintGetterTest, EdgesWithinAThousandthOfAPixelBorderCountAsOnIt) {
    ResourceManager manager;
    const ConverterSettings s = PictureSettings();
    // Returns the first and last covered pixel, both inclusive, or -1 twice when there is no span.
    // The edges differ from call to call, so a getter is built for each.
    const auto covered = [&](double left, double right) {
        PicturePaintGetter getter(s, PicturePaintOf(IndexPicture(5, 5), Placement(left, 40, right - left, 0, 0, 10)),
                                  kDevicePage, nullptr, nullptr);
        const PictureLine line = Read(getter, s, 42.5);
        return line.spans.empty() ? std::make_pair(-1, -1)
                                  : std::make_pair(line.spans[0].x, line.spans[0].x + line.spans[0].width - 1);
    };
    // With a tolerance of 0.001 the left edge is floor(9.9995 + 0.001) = 10, but 9.99 gives
    // floor(9.991) = 9 and takes in one more pixel. On the right ceil(15.0005 - 0.001) = 15 ends
    // at pixel 14, while 15.01 gives 16 and ends at pixel 15.
    EXPECT_EQ(covered(9.9995, 15), std::make_pair(10, 14));
    EXPECT_EQ(covered(9.99, 15), std::make_pair(9, 14));
    EXPECT_EQ(covered(10, 15.0005), std::make_pair(10, 14));
    EXPECT_EQ(covered(10, 15.01), std::make_pair(10, 15));
}

TEST(PicturePaintGetterTest, AMirroredPictureReadsItsColumnsBackward) {
    ResourceManager manager;
    const ConverterSettings s = PictureSettings();
    // The top-left corner is at x = 50 and u points left, so the picture covers pixels 30 to 49
    // and column 0 is the rightmost.
    PicturePaintGetter getter(s, PicturePaintOf(IndexPicture(20, 10), Placement(50, 40, -20, 0, 0, 10)), kDevicePage,
                              nullptr, nullptr);
    const PictureLine line = Read(getter, s, 41.5);
    ASSERT_EQ(line.spans.size(), 1u);
    EXPECT_EQ(line.spans[0].x, 30);
    EXPECT_EQ(line.spans[0].width, 20);
    EXPECT_EQ(line.columns[30], 19);
    EXPECT_EQ(line.columns[49], 0);
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(line.columns[static_cast<size_t>(30 + i)], 19 - i);
}

TEST(PicturePaintGetterTest, AQuarterTurnKeepsOneColumnAlongTheLine) {
    ResourceManager manager;
    const ConverterSettings s = PictureSettings();
    // Rows run down the page, columns across: U = (0, 20), V = (-10, 0).
    PicturePaintGetter getter(s, PicturePaintOf(IndexPicture(20, 10), Placement(40, 30, 0, 20, -10, 0)), kDevicePage,
                              nullptr, nullptr);
    // Here u points down, so the column depends on y alone: 37.5 is 7.5 pixels below the corner at
    // 30, which is column 7. Since v points left from x = 40, row 0 is at pixel 39 and rows grow
    // leftward.
    const PictureLine line = Read(getter, s, 37.5);
    EXPECT_EQ(getter.GetImpl().lineCase, 3);
    ASSERT_EQ(line.spans.size(), 1u);
    EXPECT_EQ(line.spans[0].x, 30);
    EXPECT_EQ(line.spans[0].width, 10);
    for (int32_t i = 30; i < 40; ++i) {
        EXPECT_EQ(line.columns[static_cast<size_t>(i)], 7);
        EXPECT_EQ(line.rows[static_cast<size_t>(i)], 39 - i);
    }
}

TEST(PicturePaintGetterTest, ARotatedPictureCoversTheIntersectionOfItsAxes) {
    ResourceManager manager;
    const ConverterSettings s = PictureSettings();
    // A square turned by 45 degrees, top corner at (50, 20).
    const double h = 20 / std::sqrt(2.0);
    PicturePaintGetter getter(s, PicturePaintOf(IndexPicture(20, 20), Placement(50, 20, h, h, -h, h)), kDevicePage, nullptr,
                              nullptr);
    // The line just below the top corner covers a pixel or two.
    const PictureLine corner = Read(getter, s, 20.1);
    EXPECT_EQ(getter.GetImpl().lineCase, 2);
    EXPECT_LE(corner.spans.empty() ? 0 : corner.spans[0].width, 2);
    // The square is widest at y = 20 + h, where its diagonal measures 2h, about 28.3 pixels. Half
    // a pixel lower it has lost about one, which the tolerance of 2 allows for along with
    // snapping.
    const PictureLine middle = Read(getter, s, 20 + h + 0.5);
    ASSERT_EQ(middle.spans.size(), 1u);
    EXPECT_NEAR(middle.spans[0].width, 2 * h, 2);
}

TEST(PicturePaintGetterTest, ExtendedEdgesCoverTheWholeLineWithClampedIndices) {
    ResourceManager manager;
    ConverterSettings s = PictureSettings();
    // With this option a line is painted even where the picture does not reach. The nearest edge
    // pixel is repeated: row 0 above, row 19 below, column 0 to the left of x = 10 and column 29
    // from x = 40 on.
    s.options.extendPictures = true;
    PicturePaintGetter getter(s, PicturePaintOf(IndexPicture(30, 20), Placement(10, 40, 30, 0, 0, 20)), kDevicePage, nullptr,
                              nullptr);
    const PictureLine above = Read(getter, s, 5.5);
    ASSERT_EQ(above.spans.size(), 1u);
    EXPECT_EQ(above.spans[0].width, 100);
    EXPECT_EQ(above.rows[50], 0);
    EXPECT_EQ(above.columns[0], 0);
    EXPECT_EQ(above.columns[99], 29);
    const PictureLine below = Read(getter, s, 95.5);
    EXPECT_EQ(below.rows[0], 19);
}

TEST(PicturePaintGetterTest, LargePicturesAreSubsampledByPowersOfTwo) {
    // The factor doubles while more than two picture pixels would still fall on a device pixel: a
    // ratio of 2 stays at 1, 2.5 and 4 give 2, 4.5 gives 4. It stops at 16 however large the
    // picture is.
    EXPECT_EQ(PictureSubsampling(200, 200, 100, 100), 1);
    EXPECT_EQ(PictureSubsampling(250, 250, 100, 100), 2);
    EXPECT_EQ(PictureSubsampling(400, 400, 100, 100), 2);
    EXPECT_EQ(PictureSubsampling(450, 450, 100, 100), 4);
    EXPECT_EQ(PictureSubsampling(1700, 1700, 100, 100), 16);
    EXPECT_EQ(PictureSubsampling(100000, 100000, 100, 100), 16);
    // The axis that is shrunk less decides. The ratios are 45 and 2 here, and the 2 keeps the
    // factor at 1 so that no rows are lost.
    EXPECT_EQ(PictureSubsampling(4500, 200, 100, 100), 1);
    ResourceManager manager;
    const ConverterSettings s = PictureSettings();
    PicturePaintGetter getter(s, PicturePaintOf(IndexPicture(45, 10), Placement(0, 0, 10, 0, 0, 1)), kDevicePage, nullptr,
                              nullptr);
    // The ratios are 45 / 10 = 4.5 and 10 / 1 = 10; the smaller gives 4. The reduced size is
    // rounded up, 11.25 to 12 and 2.5 to 3, so the partial blocks at the far edges are kept.
    EXPECT_EQ(getter.GetImpl().factor, 4);
    EXPECT_EQ(getter.GetImpl().width, 12);
    EXPECT_EQ(getter.GetImpl().height, 3);
}

TEST(PicturePaintGetterTest, ALineIsPreparedOnlyForAGreaterY) {
    ResourceManager manager;
    const ConverterSettings s = PictureSettings();
    PicturePaintGetter getter(s, PicturePaintOf(IndexPicture(30, 20), Placement(10, 40, 30, 0, 0, 20)), kDevicePage, nullptr,
                              nullptr);
    Read(getter, s, 45.5);
    EXPECT_EQ(getter.GetImpl().lineRow, 5);
    EXPECT_EQ(Read(getter, s, 45.5).rows[20], 5);
    EXPECT_EQ(Read(getter, s, 41.5).rows[20], 5);
    EXPECT_EQ(getter.GetImpl().lastY, 45.5);
    EXPECT_EQ(Read(getter, s, 47.5).rows[20], 7);
}

TEST(PicturePaintGetterTest, AlphaAndInversion) {
    ResourceManager manager;
    const ConverterSettings s = PictureSettings();
    // The mask's inversion is varied while cyan's stays on, which shows that the two are
    // independent.
    for (bool inverted : {false, true}) {
        PicturePaintGetter getter(s,
                                  PicturePaintOf(IndexPicture(30, 20, 1), Placement(10, 40, 30, 0, 0, 20), 4,
                                                 ProcessMapping(true), inverted),
                                  kDevicePage, nullptr, nullptr);
        ASSERT_TRUE(getter.HasAlpha());
        SpanList list;
        getter.AddSpan(s, list, nullptr, 42.5, {0, 100}, 0, &getter);
        ASSERT_EQ(list.size(), 1u);
        // Alpha makes coverage vary from pixel to pixel and marks the span as partly transparent,
        // flags that an opaque picture's span does not carry.
        EXPECT_EQ(list[0].state, static_cast<uint32_t>(kColourVaries | kCoverageVaries | kPartlyTransparent));
        RenderTarget target;
        std::vector<float> colour(8), alpha(2);
        getter.GetSpanValues(target, {14, 2}, colour.data(), alpha.data());
        // Column 4 and 5 of row 2: cyan inverted, alpha 3 x + y.
        EXPECT_FLOAT_EQ(colour[0], (255 - 4) / 255.0f);
        EXPECT_FLOAT_EQ(colour[1], 2 / 255.0f);
        EXPECT_FLOAT_EQ(colour[4], (255 - 5) / 255.0f);
        // Column 4, row 2 holds 14, so alpha is 14/255, or 241/255 with the mask inverted.
        const float a = (3 * 4 + 2) / 255.0f;
        EXPECT_FLOAT_EQ(alpha[0], inverted ? 1.0f - a : a);
    }
}

TEST(PicturePaintGetterTest, RgbModeRoutesProcessChannelsAndMixesSpots) {
    ResourceManager manager;
    auto red = PictureSpot(u"Picture Red", 0, 1, 1, 0, KvelColor::Normal);
    auto blue = PictureSpot(u"Picture Blue", 1, 1, 0, 0, KvelColor::Normal);
    auto gold = PictureSpot(u"Picture Gold", 0, 0.3f, 1, 0, KvelColor::Opaque);
    // Direct: process channels only, no magenta mapped.
    {
        const ConverterSettings s = PictureSettings(true);
        KvelPaint::ChannelMapping mapping;
        mapping.GetEntries().emplace_back(KvelPaint::PictureChannel{0, false}, PictureProcess(0).get());
        mapping.GetEntries().emplace_back(KvelPaint::PictureChannel{1, false}, PictureProcess(3).get());
        PicturePaintGetter getter(s, PicturePaintOf(IndexPicture(30, 20), Placement(10, 40, 30, 0, 0, 20), -1, mapping),
                                  kDevicePage, nullptr, nullptr);
        // The mapping names process inks only, so channels are copied straight to their places.
        // Channel 1, the row, goes to black; magenta and yellow have no entry and stay 0.
        EXPECT_FALSE(getter.GetImpl().mixSpots);
        SpanList list;
        getter.AddSpan(s, list, nullptr, 43.5, {0, 100}, 0, &getter);
        std::vector<float> colour(4);
        getter.GetSpanValues(RenderTarget(), {12, 1}, colour.data(), nullptr);
        EXPECT_EQ(colour, (std::vector<float>{2 / 255.0f, 0, 0, 3 / 255.0f}));
    }
    // A full spot tint gives the spot's process colour; two transparent
    // inks multiply their complements; an opaque ink mixed last covers.
    std::vector<uint8_t> full(4 * 4, 255);
    kvelimgtest::PushResources();
    auto solid = KvelImg::PictureData::Create(
        std::make_shared<kvelimgtest::TestSource>(KvelImg::kPictureCmyk, 2, 2, 4, 0, 8, full));
    // Paints a full tint of the given inks in mapping order and returns the mixed CMYK of one
    // pixel. The settings hold these inks alone, with no process colourants.
    const auto mixed = [&](std::vector<std::shared_ptr<KvelColor::Separation>> inks) {
        // A vector of pointers to non-const does not convert to one of pointers to const, so the
        // elements are copied over.
        std::vector<std::shared_ptr<const KvelColor::Separation>> separations(inks.begin(), inks.end());
        const ConverterSettings s = PictureSettings(true, separations);
        KvelPaint::ChannelMapping mapping;
        for (size_t i = 0; i < inks.size(); ++i)
            mapping.GetEntries().emplace_back(KvelPaint::PictureChannel{static_cast<int32_t>(i), false}, inks[i].get());
        PicturePaintGetter getter(s, PicturePaintOf(solid, Placement(0, 0, 10, 0, 0, 10), -1, mapping), kDevicePage,
                                  nullptr, nullptr);
        EXPECT_TRUE(getter.GetImpl().mixSpots);
        SpanList list;
        getter.AddSpan(s, list, nullptr, 5.5, {0, 100}, 0, &getter);
        std::vector<float> colour(4);
        getter.GetSpanValues(RenderTarget(), {5, 1}, colour.data(), nullptr);
        return colour;
    };
    EXPECT_EQ(mixed({red}), (std::vector<float>{0, 1, 1, 0}));
    // Complements multiply per ink: cyan is 1 - (1 - 0)(1 - 1) = 1, and magenta and yellow come to
    // 1 in the same way.
    const std::vector<float> two = mixed({red, blue});
    EXPECT_FLOAT_EQ(two[0], 1.0f);
    EXPECT_FLOAT_EQ(two[1], 1.0f);
    EXPECT_FLOAT_EQ(two[2], 1.0f);
    // Mixed from the last mapping to the first: gold goes in first and the
    // red over it multiplies; gold listed first is mixed last and covers.
    const std::vector<float> covered = mixed({gold, red});
    // Magenta tells covering from multiplying: gold over red leaves gold's 0.3, whereas
    // multiplying would give 1 - (1 - 1)(1 - 0.3) = 1. Yellow is 1 either way.
    EXPECT_NEAR(covered[1], 0.3f, 1e-6);
    EXPECT_NEAR(covered[2], 1.0f, 1e-6);
}

TEST(PicturePaintGetterTest, OneChannelForAllStaysInsideThePixel) {
    ResourceManager manager;
    auto spots = std::vector<std::shared_ptr<const KvelColor::Separation>>{
        PictureProcess(0), PictureProcess(1), PictureProcess(2), PictureProcess(3),
        PictureSpot(u"Picture Extra", 0, 0, 0, 1, KvelColor::Normal)};
    const ConverterSettings s = PictureSettings(true, spots);
    KvelPaint::ChannelMapping mapping;
    mapping.SetAll(true);
    mapping.SetAllValue(KvelPaint::PictureChannel{1, false});
    PicturePaintGetter getter(s, PicturePaintOf(IndexPicture(30, 20), Placement(10, 40, 30, 0, 0, 20), -1, mapping),
                              kDevicePage, nullptr, nullptr);
    // Five colourants are present, yet a pixel has room for four values. A fifth mapping would
    // write into the next pixel, or past the buffer at the last one.
    EXPECT_EQ(getter.GetImpl().mappings.size(), 4u);
    SpanList list;
    getter.AddSpan(s, list, nullptr, 43.5, {0, 100}, 0, &getter);
    std::vector<float> colour(8);
    getter.GetSpanValues(RenderTarget(), {12, 2}, colour.data(), nullptr);
    for (float v : colour) EXPECT_FLOAT_EQ(v, 3 / 255.0f);
}

TEST(PicturePaintGetterTest, ASeparationWithoutObjectIsRefused) {
    ResourceManager manager;
    ConverterSettings s = PictureSettings();
    // Appended after the settings were made, so the count and the index list still describe four
    // colourants. The constructor itself has to throw, before a line is asked for.
    s.colourants.push_back({0.0f, nullptr});
    EXPECT_THROW(PicturePaintGetter(s, PicturePaintOf(IndexPicture(3, 3), Placement(10, 40, 30, 0, 0, 20)), kDevicePage,
                                    nullptr, nullptr),
                 std::runtime_error);
}

TEST(PicturePaintGetterTest, HostilePlacementsPaintNothingOrStayInside) {
    ResourceManager manager;
    const ConverterSettings s = PictureSettings();
    // No width: nothing.
    PicturePaintGetter flat(s, PicturePaintOf(IndexPicture(3, 3), Placement(10, 40, 0, 0, 0, 20)), kDevicePage, nullptr,
                            nullptr);
    for (double y = 0.5; y < 100; y += 1) EXPECT_TRUE(Read(flat, s, y).spans.empty());
    // A millionth of a pixel: at most a pixel, read inside the picture.
    PicturePaintGetter tiny(s, PicturePaintOf(IndexPicture(40, 30), Placement(10.5, 40.5, 1e-6, 0, 0, 1e-6)), kDevicePage,
                            nullptr, nullptr);
    // 40 columns on a millionth of a pixel is a huge ratio, so the factor stops at its upper
    // limit.
    EXPECT_EQ(tiny.GetImpl().factor, 16);
    for (double y = 0.5; y < 100; y += 1) EXPECT_LE(Read(tiny, s, y).spans.size(), 1u);
    // A picture a million pixels wide on a few device pixels.
    PicturePaintGetter wide(s, PicturePaintOf(IndexPicture(1000000, 1), Placement(10, 40, 50, 0, 0, 1)), kDevicePage,
                            nullptr, nullptr);
    const PictureLine line = Read(wide, s, 40.5);
    ASSERT_EQ(line.spans.size(), 1u);
    // Only the width is checked: column bytes wrap at 256 and would not identify a source pixel
    // here.
    EXPECT_EQ(line.spans[0].width, 50);
}

// Direct model of the nearest-neighbour mapping: per line and axis the
// edges where the line meets the picture, snapped to pixel borders within a
// thousandth, mapped linearly onto the source coordinates -w .. N - w, and
// rounded per pixel with no stepping.
struct AxisModel {
    bool covered = false;
    double l = 0, m = 0, w = 0;
    int32_t n = 0;
    int32_t Index(double x) const {
        // Both edges snapped to the same border, which would divide by zero below. As l <= m
        // holds, w is 0.499 and the index is 0.
        if (m == l) return static_cast<int32_t>(std::round(-w));
        const double t = (x - l) / (m - l);
        // Amounts to -w + t * n. With l = 10, m = 40 and n = 30, pixel 10 gives -0.499 and index
        // 0, pixel 11 gives 0.501 and index 1, and pixel 39 gives 28.501 and index 29.
        return static_cast<int32_t>(std::round((1 - t) * -w + t * (n - w)));
    }
};

// a is the axis whose index is wanted and b the other one. by must not be zero, so an axis
// parallel to the line may be passed as a but not as b.
AxisModel Axis(double p0x, double p0y, double ax, double ay, double bx, double by, int32_t n, double y) {
    AxisModel a;
    const double d = y - p0y;
    // e is where the line crosses the edge through p0 along b, index 0, and f where it crosses the
    // opposite edge, shifted by a.
    const double e = p0x + d * bx / by, f = p0x + ax + (d - ay) * bx / by;
    if (f > e)
        a.l = std::floor(e + 0.001), a.m = std::ceil(f - 0.001);
    else
        a.l = std::ceil(e - 0.001), a.m = std::floor(f + 0.001);
    // The offset avoids ties at pixel borders and depends on the direction. Running right, pixel l
    // gives -0.499 and rounds to 0, where 0.501 would give -1. Running left, pixel m gives n -
    // 0.501 and rounds to n - 1, where 0.499 would give n, one past the end.
    a.w = a.l <= a.m ? 0.499 : 0.501;
    a.n = n;
    return a;
}

TEST(PicturePaintGetterTest, NearestNeighbourIndicesAgreeWithADirectModel) {
    ResourceManager manager;
    const ConverterSettings s = PictureSettings();
    // A fixed seed repeats the generator's sequence from run to run. How the real distribution
    // uses it is up to the standard library, so placements may differ between platforms.
    std::mt19937_64 random(411130);
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    int64_t pixels = 0;
    for (int round = 0; round < 2000; ++round) {
        const int32_t w = 1 + static_cast<int32_t>(random() % 60), h = 1 + static_cast<int32_t>(random() % 60);
        const double x = real(20, 80), y = real(20, 80);
        double ux = 0, uy = 0, vx = 0, vy = 0;
        // At most two picture pixels per device pixel: no subsampling.
        const double su = real(w / 2.0 + 0.5, w / 2.0 + 40), sv = real(h / 2.0 + 0.5, h / 2.0 + 40);
        switch (round % 5) {
            case 0:  // upright
                ux = su, vy = sv;
                break;
            case 1:  // mirrored
                ux = -su, vy = random() % 2 ? sv : -sv;
                break;
            case 2:  // quarter turn
                uy = su, vx = random() % 2 ? -sv : sv;
                break;
            case 3:  // sheared
                ux = su, uy = real(-10, 10), vy = sv;
                vx = real(-10, 10);
                break;
            default: {  // rotated
                const double a = real(0, 6.283185307179586);
                ux = su * std::cos(a), uy = su * std::sin(a);
                vx = -sv * std::sin(a), vy = sv * std::cos(a);
            }
        }
        // Whole device coordinates now and then, so edges fall on borders.
        const bool whole = random() % 4 == 0;
        const double px = whole ? std::round(x) : x, py = whole ? std::round(y) : y;
        // Only the first three kinds have axes parallel to the device, so only there do whole
        // vectors put entire edges on pixel borders, where snapping matters.
        if (whole && round % 5 < 3) ux = std::round(ux), uy = std::round(uy), vx = std::round(vx), vy = std::round(vy);
        // The cross product is the picture's area in device pixels. A shear can nearly flatten it,
        // so such rounds are dropped.
        if (std::fabs(ux * vy - vx * uy) < 1) continue;
        auto picture = IndexPicture(w, h);
        PicturePaintGetter getter(s, PicturePaintOf(picture, Placement(px, py, ux, uy, vx, vy)), kDevicePage, nullptr,
                                  nullptr);
        ASSERT_EQ(getter.GetImpl().factor, 1);
        // The getter's own placement (after the editor's rounding of the
        // transformation) feeds the model.
        const auto& g = getter.GetImpl();
        // Lines come in increasing y.
        std::set<double> lines;
        while (lines.size() < 6) lines.insert(std::floor(real(0, 100)) + 0.5);
        for (const double ly : lines) {
            const PictureLine read = Read(getter, s, ly);
            const bool rowsAlong = g.uy == 0, columnsAlong = g.vy == 0;
            for (int32_t i = 0; i < 100; ++i) {
                // Pixels the getter leaves out are skipped, so this compares indices and not
                // coverage.
                if (read.columns[static_cast<size_t>(i)] < 0) continue;
                ++pixels;
                int32_t col = 0, row = 0;
                if (rowsAlong) {
                    // With u horizontal the row is the same along the whole line and follows from
                    // y alone. No edge is snapped in this direction, unlike the column's.
                    row = static_cast<int32_t>(std::round((ly - g.p0y) / g.vy * h - 0.499));
                    col = Axis(g.p0x, g.p0y, g.ux, g.uy, g.vx, g.vy, w, ly).Index(i);
                } else if (columnsAlong) {
                    col = static_cast<int32_t>(std::round((ly - g.p0y) / g.uy * w - 0.499));
                    row = Axis(g.p0x, g.p0y, g.vx, g.vy, g.ux, g.uy, h, ly).Index(i);
                } else {
                    col = Axis(g.p0x, g.p0y, g.ux, g.uy, g.vx, g.vy, w, ly).Index(i);
                    row = Axis(g.p0x, g.p0y, g.vx, g.vy, g.ux, g.uy, h, ly).Index(i);
                }
                col = std::min(std::max(col, 0), w - 1);
                row = std::min(std::max(row, 0), h - 1);
                ASSERT_EQ(read.columns[static_cast<size_t>(i)], col) << "round " << round << " y " << ly << " x " << i;
                ASSERT_EQ(read.rows[static_cast<size_t>(i)], row)
                    << "round " << round << " y " << ly << " x " << i << " p0 " << g.p0x << " " << g.p0y << " u "
                    << g.ux << " " << g.uy << " v " << g.vx << " " << g.vy << " size " << w << " " << h << " held "
                    << g.regionTop << " " << g.regionHeight;
            }
        }
    }
    // Since uncovered pixels are skipped, a getter that painted nothing would pass the loop; this
    // count rules that out.
    EXPECT_GT(pixels, 100000);
}

TEST(PicturePaintGetterTest, UnreadableDataIsReportedAndWhatIsHeldIsPainted) {
    ResourceManager manager;
    const ConverterSettings s = PictureSettings();
    kvelimgtest::PushResources();
    auto source = std::make_shared<kvelimgtest::TestSource>(KvelImg::kPictureCmyk, 4, 4, 4, 0, 8, IndexBytes(64, 9));
    // Set before the picture is created. The 64 bytes are 4 x 4 pixels of 4 channels.
    source->SetUnreadable(true);
    auto picture = KvelImg::PictureData::Create(source);
    int reports = 0;
    PicturePaintGetter getter(s, PicturePaintOf(picture, Placement(10, 10, 40, 0, 0, 40)), kDevicePage, nullptr,
                              [&](const KvelSys::Core::Error& error) {
                                  ++reports;
                                  // The pointer form of the cast yields null for another error
                                  // type, so a wrong type fails the expectation instead of
                                  // throwing inside the handler.
                                  EXPECT_NE(dynamic_cast<const KvelImg::UnreadableDataError*>(&error), nullptr);
                              });
    // Checked before a line is read, so the report comes from construction, and once rather than
    // per row.
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(Read(getter, s, 20.5).spans.empty());
    // Without a handler nothing is reported and nothing fails.
    EXPECT_NO_THROW(PicturePaintGetter(s, PicturePaintOf(picture, Placement(10, 10, 40, 0, 0, 40)), kDevicePage, nullptr,
                                       nullptr));
}

}  // namespace

// The raster buffer: addressing, construction and reading.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "GOCMYKValue.h"
#include "GOColorSpec.h"
#include "GSharedObject.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GprRaster.h"
#include "GprSimpleException.h"
#include "RasterTestSupport.h"

namespace {

using rastertest::Colour;
using rastertest::Near;
using rastertest::PixelAt;
using rastertest::ThrownId;

// These two extremes serve as edges of unbounded rectangles, and as far ends of spans where
// careless arithmetic would overflow.
constexpr int32_t kRasterTestMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kRasterTestMax = std::numeric_limits<int32_t>::max();

class GprRasterTest : public rastertest::RasterTest {};

// The empty colour depends on the space: 1 in RGB and gray, 0 in CMYK. The spot reads 0 in all
// three, and so do shape and opacity.
TEST_F(GprRasterTest, TransparentRastersReadNoInk) {
    GSharedObject<GprChannelSet> channels(Channels({"Gold"}));
    struct Row {
        GOColorSpaceResource* space;
        double empty;
    } rows[] = {{RGB(), 1.0}, {CMYK(), 0.0}, {Gray(), 1.0}};
    for (const Row& row : rows) {
        GprRaster raster;
        raster.InitTransparent({2, 3, 5, 5}, row.space, channels.Get());
        ASSERT_EQ(raster.PixelCount(), 6);
        GTable<double> values, coverage;
        raster.ReadComponents(0, 6, values);
        raster.ReadShapeAndOpacity(0, 6, coverage);
        const int32_t planes = raster.ProcessCount() + 1;
        ASSERT_EQ(values.Count(), 6 * planes);
        // Values come pixel by pixel, process channels first and the spot last. In RGB there are 4
        // per pixel, so indexes 3, 7, 11 and so on are Gold.
        for (int32_t i = 0; i < values.Count(); ++i) {
            EXPECT_EQ(values[i], i % planes == planes - 1 ? 0.0 : row.empty) << i;
        }
        ASSERT_EQ(coverage.Count(), 12);
        for (int32_t i = 0; i < coverage.Count(); ++i) EXPECT_EQ(coverage[i], 0.0);
    }
}

TEST_F(GprRasterTest, FilledRasterReadsItsColourAndFullCoverage) {
    GSharedObject<GprChannelSet> channels(Channels({"Gold", "Silver"}));
    GOColorSpec colour(CMYK(), new GOCMYKValue(0.1, 0.2, 0.3, 0.4));
    GprRaster raster;
    raster.InitFilled({0, 0, 3, 2}, colour, channels.Get());
    GTable<double> values, coverage;
    raster.ReadComponents(0, raster.PixelCount(), values);
    raster.ReadShapeAndOpacity(0, raster.PixelCount(), coverage);
    // Six pixels of four process channels and two spots. The fill colour names no spot, so both
    // read 0.
    ASSERT_EQ(values.Count(), 6 * 6);
    for (int32_t p = 0; p < 6; ++p) {
        EXPECT_TRUE(
            Near(std::vector<double>(values.Data() + 6 * p, values.Data() + 6 * p + 6), {0.1, 0.2, 0.3, 0.4, 0, 0}));
        EXPECT_TRUE(Near({coverage[2 * p], coverage[2 * p + 1]}, {1, 1}));
    }
    // Reads append, and indexes outside the raster are left out.
    raster.ReadShapeAndOpacity(5, 100, coverage);
    // Only pixel 5 of 5..100 exists, and its two values join the 12 already there.
    EXPECT_EQ(coverage.Count(), 14);
    raster.ReadComponents(-3, 1, values);
    // Only pixel 0 of -3..1 exists: 36 values plus its 6.
    EXPECT_EQ(values.Count(), 42);
}

TEST_F(GprRasterTest, ClearShapeSpanIsClippedToTheRaster) {
    GOColorSpec colour(CMYK(), new GOCMYKValue(0.1, 0.2, 0.3, 0.4));
    GprRaster raster;
    raster.InitFilled({10, 20, 14, 22}, colour, nullptr);
    const struct {
        int32_t from, to, y;
        std::vector<double> shapes;  // row 20 then row 21
    } rows[] = {
        {0, 100, 19, {1, 1, 1, 1, 1, 1, 1, 1}},              // above the raster
        {0, 10, 20, {1, 1, 1, 1, 1, 1, 1, 1}},               // wholly left of x0
        {14, 30, 21, {1, 1, 1, 1, 1, 1, 1, 1}},              // wholly right
        {12, 11, 21, {1, 1, 1, 1, 1, 1, 1, 1}},              // reversed
        {kRasterTestMin, 12, 21, {1, 1, 1, 1, 0, 0, 1, 1}},  // from far left
        {13, kRasterTestMax, 20, {1, 1, 1, 0, 1, 1, 1, 1}},  // to far right
    };
    // A new raster for each row of the table, so that one clear does not show in the next.
    for (const auto& row : rows) {
        GprRaster r;
        r.InitFilled({10, 20, 14, 22}, colour, nullptr);
        r.ClearShapeSpan(row.from, row.to, row.y);
        // The raster is four pixels wide from x 10, so a clear up to 12 in row 21 takes x 10 and
        // 11, which are indexes 4 and 5.
        std::vector<double> shapes(r.ShapePlane().Data(), r.ShapePlane().Data() + 8);
        EXPECT_EQ(shapes, row.shapes) << row.from << " " << row.to << " " << row.y;
        // Colours and ratios stay.
        EXPECT_TRUE(Near(PixelAt(r, 11, 21), {0.1, 0.2, 0.3, 0.4, shapes[5], shapes[5]}));
        // Clearing touches the shape plane alone. Alpha is read as shape times ratio, so it falls
        // to 0 with the shape while the stored ratio stays 1.
        EXPECT_EQ(r.OpacityRatioPlane()[5], 1.0);
    }
}

// Indexes run row by row from the top left corner. In this rectangle, 8 wide and 5 high, (4, 11)
// is 4 * 8 + 7 = 39, and index 9 is one row down and one pixel in: (-2, 8).
TEST_F(GprRasterTest, PixelIndexAndPosition) {
    const GprRect r{-3, 7, 5, 12};
    EXPECT_EQ(GprRaster::PixelIndex(r, -3, 7), 0);
    EXPECT_EQ(GprRaster::PixelIndex(r, 4, 11), 8 * 5 - 1);
    int32_t x = 0, y = 0;
    GprRaster::PixelPosition(8 * 5 - 1, r, x, y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 11);
    GprRaster::PixelPosition(9, r, x, y);
    EXPECT_EQ(x, -2);
    EXPECT_EQ(y, 8);
    // Unbounded edges: the width is the largest int, and nothing overflows.
    const GprRect unbounded{kRasterTestMin, kRasterTestMin, kRasterTestMax, kRasterTestMax};
    EXPECT_EQ(GprRaster::PixelIndex(unbounded, kRasterTestMin + 5, kRasterTestMin), 5);
    // The true index is far beyond an int, so the result stops at the largest one.
    EXPECT_EQ(GprRaster::PixelIndex(unbounded, kRasterTestMax, kRasterTestMax), kRasterTestMax);
    // One row down adds one whole width, which is itself capped at the largest int; the position
    // computed next goes back the same way.
    EXPECT_EQ(GprRaster::PixelIndex(unbounded, kRasterTestMin, kRasterTestMin + 1), kRasterTestMax);
    GprRaster::PixelPosition(kRasterTestMax, unbounded, x, y);
    EXPECT_EQ(x, kRasterTestMin);
    EXPECT_EQ(y, kRasterTestMin + 1);
    // An empty rectangle divides by nothing.
    GprRaster::PixelPosition(7, GprRect{3, 3, 3, 3}, x, y);
    // With no width to divide by, a row counts as one pixel: index 7 lands seven rows below y 3,
    // at 10.
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 10);
    const GprRect moved = GprRaster::Translate(GprRect{kRasterTestMax - 1, 0, kRasterTestMax, 1}, 10, -1);
    // A moved edge stops at the largest int instead of wrapping to a negative one.
    EXPECT_EQ(moved.x0, kRasterTestMax);
    EXPECT_EQ(moved.y0, -1);
}

// The expected boxes follow from an origin cut toward zero and an extent cut to whole pixels, at
// least 1. In the second row y starts at -4, the height 1.2 + 4.5 = 5.7 becomes 5, and the box
// ends at 1. An infinite extent counts as 1.
TEST_F(GprRasterTest, DeviceBoundsOf) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        GRectBase<double> box;
        GMatrixBase<double> m;
        GprRect expected;
    } rows[] = {
        {{10.2, 20.7, 10.6, 20.9}, {}, {10, 20, 11, 21}},     // narrower than a pixel
        {{-2.5, -4.5, 3.7, 1.2}, {}, {-2, -4, 4, 1}},         // toward zero
        {{0, 0, 10, 5}, {2, 0, 0, 2, 1, 1}, {1, 1, 21, 11}},  // mapped
        {{0, 0, 10, 5}, {0, 1, 1, 0, 0, 0}, {0, 0, 5, 10}},   // turned
        {{0, 0, inf, 5}, {}, {0, 0, 1, 5}},                   // infinite edge: width 1
        {{-inf, 0, 4, inf}, {}, {kRasterTestMin + 1, 0, kRasterTestMin + 2, 1}},
        {{1e30, -1e30, 2e30, 1e30},
         {},
         {kRasterTestMax - 2, kRasterTestMin + 1, kRasterTestMax - 1, kRasterTestMax - 1}},  // clamped
        {{0, 0, 1e300, 1}, {1e10, 0, 0, 1, 0, 0}, {0, 0, 1, 1}},                             // mapped to infinity
        {{-1e30, 0, 1e30, 1}, {}, {kRasterTestMin + 1, 0, kRasterTestMax - 1, 1}},
    };
    for (const auto& row : rows) {
        const GprRect r = GprRaster::DeviceBoundsOf(row.box, row.m);
        EXPECT_EQ(r, row.expected) << r.x0 << " " << r.y0 << " " << r.x1 << " " << r.y1;
        // Results are clamped one short of the int extremes, so even an infinite box does not come
        // out as an unbounded rectangle.
        EXPECT_FALSE(GprRaster::IsUnbounded(r));
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN can be neither ordered nor clamped, so in the box or in the matrix it is refused with
    // the same message as a raster that is too large.
    EXPECT_EQ(ThrownId([&] { GprRaster::DeviceBoundsOf({0, 0, nan, 1}, {}); }), kGprRasterTooLarge);
    EXPECT_EQ(ThrownId([&] { GprRaster::DeviceBoundsOf({0, 0, 1, 1}, {nan, 0, 0, 1, 0, 0}); }), kGprRasterTooLarge);
}

TEST_F(GprRasterTest, UnboundedAndHugeRectanglesAreRefused) {
    GSharedObject<GprChannelSet> channels(Channels({"Gold"}));
    // The width has to be checked by itself and not just the product: the last rectangle has
    // height 0, so its pixel count is 0, yet its width is about 2^32. The one of 65536 by 32768
    // pixels is just one pixel over the largest int.
    const GprRect refused[] = {
        {kRasterTestMin, 0, 10, 10},
        {0, kRasterTestMin, 10, 10},
        {0, 0, kRasterTestMax, 10},
        {0, 0, 10, kRasterTestMax},
        {0, 0, 65536, 32768},                            // 2^31 pixels
        {5, 0, 4, 10},                                   // reversed
        {kRasterTestMin + 1, 0, kRasterTestMax - 1, 0},  // no pixels, but wider than an int
    };
    for (const GprRect& r : refused) {
        GprRaster raster;
        EXPECT_EQ(ThrownId([&] { raster.InitTransparent(r, CMYK(), channels.Get()); }), kGprRasterTooLarge);
        GOColorSpec colour(CMYK(), new GOCMYKValue(0, 0, 0, 1));
        EXPECT_EQ(ThrownId([&] { raster.InitFilled(r, colour, channels.Get()); }), kGprRasterTooLarge);
        GprRasterContext setup;
        setup.colorSpace = CMYK();
        EXPECT_EQ(ThrownId([&] { raster.InitGroup(r, setup); }), kGprRasterTooLarge);
        // A refused Init leaves the raster empty, also after three refusals in a row on the same
        // object.
        EXPECT_EQ(raster.PixelCount(), 0);
    }
    GprRegisterMessages();
    EXPECT_EQ(GStringTable::GetString(kGprRasterTooLarge).ToStdString(GUTF8Encoding::Instance()),
              "Raster area is unbounded or too large");
    // Having no pixels is no reason to refuse: an empty rectangle of ordinary size is accepted.
    GprRaster empty;
    empty.InitTransparent({0, 0, 0, 0}, CMYK(), channels.Get());
    EXPECT_EQ(empty.PixelCount(), 0);
}

TEST_F(GprRasterTest, NonIsolatedGroupStartsWithItsBackdropsColours) {
    GSharedObject<GprChannelSet> channels(Channels({"Gold"}));
    GOColorSpec colour(CMYK(), new GOCMYKValue(0.1, 0.2, 0.3, 0.4));
    GprRaster backdrop;
    backdrop.InitFilled({0, 0, 6, 4}, colour, channels.Get());
    // Row 1 now differs from the fill, so the group below, which covers rows 1 and 2, shows that
    // it takes colours from the matching row and not just one colour for all.
    backdrop.PaintSpan(0, 6, 1, Colour({0.9, 0, 0, 0}, {0.5}), GprPaintParameters(), 0, nullptr);
    for (uint8_t knockout : {0, 1}) {
        GprRasterContext setup;
        setup.backdrop = &backdrop;
        setup.knockout = knockout;
        setup.colorSpace = CMYK();
        setup.channels = channels;
        GprRaster group;
        group.InitGroup({1, 1, 5, 3}, setup);
        for (int32_t y = 1; y < 3; ++y) {
            for (int32_t x = 1; x < 5; ++x) {
                // Five colour values come first (CMYK and Gold), then shape at 5 and alpha at 6.
                // The group takes over the backdrop's colours but none of its coverage.
                std::vector<double> expected = PixelAt(backdrop, x, y);
                expected[5] = 0;  // shape
                expected[6] = 0;  // alpha
                EXPECT_TRUE(Near(PixelAt(group, x, y), expected)) << x << "," << y << " knockout " << int(knockout);
                // The ratio starts at 1 although nothing is painted; alpha still reads 0 because
                // the shape is 0.
                EXPECT_EQ(group.OpacityRatioPlane()[GprRaster::PixelIndex(group.GetRect(), x, y)], 1.0);
            }
        }
    }
}

// A band of 5,000,000 channel values (a page of A4 at 150 dpi, CMYK and one
// spot) is filled, painted over and read back whole.
TEST_F(GprRasterTest, BandOfFiveMillionValues) {
    GSharedObject<GprChannelSet> channels(Channels({"Gold"}));
    // A row holds 1240 * 5 = 6200 values, so 806 rows fit: 4,997,200 values, a little under the
    // five million because of the integer division.
    const int32_t width = 1240, rows = 5000000 / (width * 5);
    GprRaster band;
    band.InitTransparent({0, 0, width, rows}, CMYK(), channels.Get());
    ASSERT_GE(band.PixelCount() * 5, 4990000);
    for (int32_t y = 0; y < rows; ++y) {
        // Both ends of the span shift from row to row, which leaves ragged unpainted margins; row
        // 0 is painted from edge to edge.
        band.PaintSpan(y % 7, width - y % 5, y, Colour({0.1, 0.2, 0.3, 0.4}, {0.5}), GprPaintParameters(), 1, nullptr);
    }
    GTable<double> values;
    band.ReadComponents(0, band.PixelCount(), values);
    ASSERT_EQ(values.Count(), band.PixelCount() * 5);
    // Pixel 8 of row 0. Painted over a transparent raster, the colour comes out unchanged although
    // the blend mode is not 0.
    EXPECT_TRUE(Near(std::vector<double>(values.Data() + 5 * 8, values.Data() + 5 * 9), {0.1, 0.2, 0.3, 0.4, 0.5}));
    EXPECT_TRUE(Near(std::vector<double>(values.Data(), values.Data() + 5), {0.1, 0.2, 0.3, 0.4, 0.5}));
    EXPECT_EQ(band.ShapePlane()[width - 1], 1.0);
    EXPECT_EQ(band.ShapePlane()[2 * width + 1], 0.0);  // row 2 starts at x 2
}

}  // namespace

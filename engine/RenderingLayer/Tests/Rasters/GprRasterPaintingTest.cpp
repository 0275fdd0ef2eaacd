// Painting spans and compositing rasters onto rasters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "GBuffer.h"
#include "GOCMYKValue.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GSharedObject.h"
#include "GprColorConversion.h"
#include "GprRaster.h"
#include "GprRowBuffer.h"
#include "RasterTestSupport.h"

namespace {

using rastertest::Colour;
using rastertest::Near;
using rastertest::PixelAt;

class GprRasterPaintingTest : public rastertest::RasterTest {
protected:
    // The plane layouts the readings onto paper are made for (the plane
    // counts they know and another), each with a paper of its space.
    struct PaperCase {
        const char* name;
        GOColorSpaceResource* space;
        GprChannelSet* channels;
        GOColorValue* paper;
    };
    std::vector<PaperCase> PaperCases() {
        if (!fNone.Get()) fNone = Channels({});
        if (!fGold.Get()) fGold = Channels({"Gold"});
        GTable<double> grayWhite;
        grayWhite.Append(1);
        return {
            {"gray", Gray(), fNone.Get(), new GOColorNValue(grayWhite)},
            {"rgb", RGB(), fNone.Get(), new GORGBValue(1, 1, 1)},
            {"cmyk", CMYK(), fNone.Get(), new GOColorNValue(4)},
            {"cmyk and a spot", CMYK(), fGold.Get(), new GOCMYKValue(0.1, 0, 0.2, 0)},
        };
    }
    GSharedObject<GprChannelSet> fNone;
    GSharedObject<GprChannelSet> fGold;

    // Every plane, the shape and the ratio of a raster.
    static std::vector<double> Everything(const GprRaster& r) {
        std::vector<double> all;
        GTable<double> values;
        r.ReadComponents(0, r.PixelCount(), values);
        r.ReadShapeAndOpacity(0, r.PixelCount(), values);
        all.assign(values.Data(), values.Data() + values.Count());
        return all;
    }
};

TEST_F(GprRasterPaintingTest, SpanIsClippedToTheRaster) {
    GprRaster r;
    r.InitTransparent({2, 0, 6, 2}, RGB(), nullptr);
    r.PaintSpan(-10, 100, 0, Colour({0.2, 0.4, 0.6}, {}), GprPaintParameters(), 0, nullptr);
    for (int32_t x = 2; x < 6; ++x) {
        EXPECT_TRUE(Near(PixelAt(r, x, 0), {0.2, 0.4, 0.6, 1, 1})) << x;
        EXPECT_TRUE(Near(PixelAt(r, x, 1), {1, 1, 1, 0, 0})) << x;
    }
    const std::vector<double> before = Everything(r);
    for (int32_t y : {-1, 2}) r.PaintSpan(0, 10, y, Colour({0, 0, 0}, {}), GprPaintParameters(), 0, nullptr);
    r.PaintSpan(6, 10, 1, Colour({0, 0, 0}, {}), GprPaintParameters(), 0, nullptr);
    r.PaintSpan(4, 4, 1, Colour({0, 0, 0}, {}), GprPaintParameters(), 0, nullptr);
    EXPECT_EQ(Everything(r), before);
}

// A row outside the destination returns before the mask or the backdrop is
// looked at: here both are rasters without planes, which any read would
// overrun.
TEST_F(GprRasterPaintingTest, RowOutsideTouchesNothing) {
    GprRaster unread;
    unread.InitTransparent({0, 0, 0, 0}, RGB(), nullptr);
    GprRaster backdrop;
    backdrop.InitTransparent({0, 0, 4, 4}, RGB(), nullptr);
    GprRasterContext setup;
    setup.backdrop = &backdrop;
    setup.colorSpace = RGB();
    GprRaster group;
    group.InitGroup({0, 0, 4, 4}, setup);
    GprPaintParameters params;
    params.mask = &unread;
    const std::vector<double> before = Everything(group);
    group.PaintSpan(0, 4, 7, Colour({0, 0, 0}, {}), params, 1, nullptr);
    GprRaster source;
    source.InitFilled({0, 6, 4, 9}, GOColorSpec(RGB(), new GORGBValue(0, 0, 0)), nullptr);
    group.CompositeRaster(source, GprSourceObjectContext::Default(), params, 1, nullptr);
    EXPECT_EQ(Everything(group), before);
}

TEST_F(GprRasterPaintingTest, TransparentSourceChangesNothing) {
    GSharedObject<GprChannelSet> channels(Channels({"Gold"}));
    GprRaster destination;
    destination.InitTransparent({0, 0, 5, 3}, CMYK(), channels.Get());
    GprPaintParameters half;
    half.opacityFactor = 0.5;
    destination.PaintSpan(1, 4, 1, Colour({0.3, 0.1, 0, 0.2}, {0.6}), half, 0, nullptr);
    const std::vector<double> before = Everything(destination);
    GprRaster source;
    source.InitTransparent({-2, -2, 7, 7}, CMYK(), channels.Get());
    for (int32_t mode = 0; mode < 16; ++mode) {
        destination.CompositeRaster(source, GprSourceObjectContext::Default(), GprPaintParameters(), mode, nullptr);
        EXPECT_EQ(Everything(destination), before) << mode;
    }
}

TEST_F(GprRasterPaintingTest, MaskRasterAndOutsideValues) {
    GprRaster mask;
    mask.InitTransparent({2, 0, 4, 1}, Gray(), nullptr);
    GprPaintParameters halfAlpha;
    halfAlpha.opacityFactor = 0.5;
    mask.PaintSpan(2, 4, 0, Colour({1}, {}), halfAlpha, 0, nullptr);  // shape 1, ratio 0.5
    const struct {
        double outsideShape, outsideOpacity;
        std::vector<double> outside;  // shape and alpha left of the mask
    } rows[] = {{1, 1, {1, 1}}, {0, 1, {0, 0}}, {0.5, 0.5, {0.5, 0.25}}};
    for (const auto& row : rows) {
        GprRaster r;
        r.InitTransparent({0, 0, 6, 1}, RGB(), nullptr);
        GprPaintParameters params;
        params.mask = &mask;
        params.outsideShape = row.outsideShape;
        params.outsideOpacity = row.outsideOpacity;
        r.PaintSpan(0, 6, 0, Colour({0.2, 0.4, 0.6}, {}), params, 0, nullptr);
        EXPECT_TRUE(Near(PixelAt(r, 2, 0), {0.2, 0.4, 0.6, 1, 0.5}));
        const std::vector<double> left = PixelAt(r, 0, 0);
        EXPECT_TRUE(Near({left[3], left[4]}, row.outside)) << row.outsideShape;
        if (row.outsideShape == 0) {
            // Nothing painted: the transparent colour stays, and the ratio
            // of a pixel without shape is 0, not 0 / 0.
            EXPECT_TRUE(Near(left, {1, 1, 1, 0, 0}));
            EXPECT_EQ(r.OpacityRatioPlane()[0], 0.0);
            EXPECT_EQ(r.OpacityRatioPlane()[5], 0.0);
        }
    }
}

TEST_F(GprRasterPaintingTest, OpaqueNormalPaintGivesTheColour) {
    GSharedObject<GprChannelSet> channels(Channels({"Gold", "Silver"}));
    GprRaster r;
    r.InitTransparent({0, 0, 3, 1}, CMYK(), channels.Get());
    r.PaintSpan(0, 3, 0, Colour({0.1, 0.2, 0.3, 0.4}, {0.5, 0.6}), GprPaintParameters(), 0, nullptr);
    EXPECT_TRUE(Near(PixelAt(r, 1, 0), {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 1, 1}, 0));
    EXPECT_EQ(r.OpacityRatioPlane()[1], 1.0);
    // A colour with too few or too many values paints what the raster has.
    r.PaintSpan(0, 1, 0, Colour({0.7}, {0.8, 0.9, 0.95}), GprPaintParameters(), 0, nullptr);
    EXPECT_TRUE(Near(PixelAt(r, 0, 0), {0.7, 0, 0, 0, 0.8, 0.9, 1, 1}, 0));
}

TEST_F(GprRasterPaintingTest, UntouchedPixelsOfANonIsolatedGroupAddNothing) {
    GSharedObject<GprChannelSet> channels(Channels({"Gold"}));
    GprRaster page;
    page.InitFilled({0, 0, 6, 3}, GOColorSpec(CMYK(), new GOCMYKValue(0.1, 0.2, 0.3, 0.4)), channels.Get());
    page.PaintSpan(0, 6, 2, Colour({0.5, 0.5, 0, 0}, {0.3}), GprPaintParameters(), 1, nullptr);
    const std::vector<double> before = Everything(page);
    for (uint8_t knockout : {0, 1}) {
        GprRasterContext setup;
        setup.backdrop = &page;
        setup.knockout = knockout;
        setup.colorSpace = CMYK();
        setup.channels = channels;
        GprRaster group;
        group.InitGroup({1, 0, 5, 3}, setup);
        group.PaintSpan(2, 4, 1, Colour({0, 0, 0, 1}, {1}), GprPaintParameters(), 0, nullptr);
        GprRaster result;
        result.InitFilled({0, 0, 6, 3}, GOColorSpec(CMYK(), new GOCMYKValue(0.1, 0.2, 0.3, 0.4)), channels.Get());
        result.PaintSpan(0, 6, 2, Colour({0.5, 0.5, 0, 0}, {0.3}), GprPaintParameters(), 1, nullptr);
        result.CompositeRaster(group, GprSourceObjectContext::Default(), GprPaintParameters(), 0, nullptr);
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 6; ++x) {
                const bool painted = y == 1 && (x == 2 || x == 3);
                EXPECT_TRUE(Near(PixelAt(result, x, y),
                                 painted ? std::vector<double>{0, 0, 0, 1, 1, 1, 1} : PixelAt(page, x, y)))
                    << x << "," << y << " knockout " << int(knockout);
            }
        }
        EXPECT_EQ(Everything(page), before);
    }
}

// A non-isolated group of one half-opaque paint, composited back onto its
// backdrop, gives what the paint gives painted straight onto the backdrop:
// the backdrop's share is taken out of the group's colours first.
TEST_F(GprRasterPaintingTest, NonIsolatedGroupEqualsPaintingDirectly) {
    GSharedObject<GprChannelSet> channels(Channels({"Gold"}));
    GprPaintParameters half;
    half.opacityFactor = 0.5;
    for (int32_t mode : {0, 1, 7, 15}) {
        GprRaster direct, page;
        for (GprRaster* r : {&direct, &page}) {
            r->InitFilled({0, 0, 4, 1}, GOColorSpec(CMYK(), new GOCMYKValue(0.2, 0.4, 0.1, 0.3)), channels.Get());
            r->PaintSpan(0, 2, 0, Colour({0.1, 0.1, 0.5, 0}, {0.4}), half, 0, nullptr);
        }
        direct.PaintSpan(1, 3, 0, Colour({0.6, 0.2, 0.3, 0.1}, {0.8}), half, mode, nullptr);
        GprRasterContext setup;
        setup.backdrop = &page;
        setup.colorSpace = CMYK();
        setup.channels = channels;
        GprRaster group;
        group.InitGroup({0, 0, 4, 1}, setup);
        group.PaintSpan(1, 3, 0, Colour({0.6, 0.2, 0.3, 0.1}, {0.8}), half, mode, nullptr);
        page.CompositeRaster(group, GprSourceObjectContext::Default(), GprPaintParameters(), 0, nullptr);
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_TRUE(Near(PixelAt(page, x, 0), PixelAt(direct, x, 0))) << mode << " " << x;
    }
}

// Rounded boxes can put a group raster partly outside its backdrop: the
// part outside has a transparent backdrop, and no read leaves the
// backdrop's planes.
TEST_F(GprRasterPaintingTest, GroupOutsideItsBackdropReadsNothingOutside) {
    GSharedObject<GprChannelSet> channels(Channels({"Gold"}));
    GprRaster page;
    page.InitFilled({0, 0, 4, 4}, GOColorSpec(CMYK(), new GOCMYKValue(0.1, 0.2, 0.3, 0.4)), channels.Get());
    for (uint8_t knockout : {0, 1}) {
        GprRasterContext setup;
        setup.backdrop = &page;
        setup.knockout = knockout;
        setup.colorSpace = CMYK();
        setup.channels = channels;
        GprRaster group;
        group.InitGroup({-2, 2, 6, 6}, setup);
        EXPECT_TRUE(Near(PixelAt(group, -1, 2), {0, 0, 0, 0, 0, 0, 0}));
        EXPECT_TRUE(Near(PixelAt(group, 1, 3), {0.1, 0.2, 0.3, 0.4, 0, 0, 0}));
        for (int32_t y = 2; y < 6; ++y) {
            group.PaintSpan(-2, 6, y, Colour({0.5, 0, 0, 0}, {0.5}), GprPaintParameters(), 1, nullptr);
        }
        // Multiply over the backdrop inside it, over nothing outside.
        EXPECT_TRUE(Near(PixelAt(group, 1, 3), {0.55, 0.2, 0.3, 0.4, 0.5, 1, 1}));
        EXPECT_TRUE(Near(PixelAt(group, 5, 5), {0.5, 0, 0, 0, 0.5, 1, 1}));
        GprRaster onto;
        onto.InitTransparent({-4, -4, 8, 8}, CMYK(), channels.Get());
        onto.CompositeRaster(group, GprSourceObjectContext::Default(), GprPaintParameters(), 0, nullptr);
        EXPECT_TRUE(Near(PixelAt(onto, 5, 5), {0.5, 0, 0, 0, 0.5, 1, 1}));
    }
}

TEST_F(GprRasterPaintingTest, ReadRowSpanGivesAlphaAndTransparentOutside) {
    GSharedObject<GprChannelSet> channels(Channels({"Gold"}));
    GprRaster r;
    r.InitTransparent({0, 0, 2, 1}, RGB(), channels.Get());
    GprPaintParameters p;
    p.shapeFactor = 0.5;
    p.opacityFactor = 0.5;
    r.PaintSpan(0, 2, 0, Colour({0.2, 0.4, 0.6}, {0.8}), p, 0, nullptr);
    GprColorSetup setup;
    GprRowBuffer row(setup);
    r.ReadRowSpan(-1, 3, 0, row);
    EXPECT_EQ(row.X0(), -1);
    EXPECT_EQ(row.X1(), 3);
    EXPECT_EQ(row.ProcessCount(), 3);
    EXPECT_EQ(row.SpotCount(), 1);
    EXPECT_TRUE(Near(rastertest::Values(row.Shape()), {0, 0.5, 0.5, 0}));
    EXPECT_TRUE(Near(rastertest::Values(row.Alpha()), {0, 0.25, 0.25, 0}));
    EXPECT_TRUE(Near(rastertest::Values(row.Process()), {1, 1, 1, 0.2, 0.4, 0.6, 0.2, 0.4, 0.6, 1, 1, 1}));
    EXPECT_TRUE(Near(rastertest::Values(row.Spots()), {0, 0.8, 0.8, 0}));
    // A colorant the channel set takes later has no plane here: the row
    // keeps the channel set's layout and reads 0 for it.
    channels->AddSpotColorant(GBuffer("Zinc"), nullptr, 0);
    r.ReadRowSpan(0, 2, 0, row);
    EXPECT_EQ(row.SpotCount(), 2);
    EXPECT_TRUE(Near(rastertest::Values(row.Spots()), {0.8, 0, 0.8, 0}));
}

}  // namespace

namespace {

// The bits of every value: equal values of different bits (0 and -0)
// differ here.
std::vector<uint64_t> Bits(const GTable<double>& values) {
    std::vector<uint64_t> bits(static_cast<size_t>(values.Count()));
    if (!bits.empty()) std::memcpy(bits.data(), values.Data(), bits.size() * sizeof(uint64_t));
    return bits;
}

}  // namespace

// Reading a raster as if it lay on an opaque colour gives, bit for bit,
// what reading it after the composite in place gives, over the whole
// raster and over part of it, for each plane count the readings are made
// for and another; the raster read stays as it was.
TEST_F(GprRasterPaintingTest, ReadingOntoAColourGivesWhatTheCompositeInPlaceStores) {
    // Shape and alpha of the pixels: none, partial, opaque, opaque shape of
    // partial alpha, shape without alpha.
    const double coverage[][2] = {{0, 0}, {0.25, 0.1}, {1, 1}, {1, 0.5}, {0.6, 0}, {1, 1}, {0.5, 0.5}};
    for (const PaperCase& c : PaperCases()) {
        const GOColorSpec paper(c.space, c.paper);
        GprRaster made, composited;
        for (GprRaster* r : {&made, &composited}) {
            r->InitTransparent({0, 0, 7, 2}, c.space, c.channels);
            GprPixel pixel;
            r->TransparentPixel(pixel);
            for (int32_t k = 0; k < r->PixelCount(); ++k) {
                for (int32_t p = 0; p < pixel.process.Count(); ++p) pixel.process[p] = k % 3 == 0 ? -0.0 : 0.1 * (k + p);
                for (int32_t p = 0; p < pixel.spots.Count(); ++p) pixel.spots[p] = 0.3;
                pixel.shape = coverage[k % 7][0];
                pixel.alpha = coverage[k % 7][1];
                r->StorePixel(k, pixel);
            }
        }
        const std::vector<double> before = Everything(made);
        GprComponentVector background;
        ASSERT_TRUE(made.OntoColorBackground(paper, c.channels, GprSourceObjectContext::ForOtherObjects(), background))
            << c.name;
        ASSERT_TRUE(composited.CompositeOntoColor(paper, c.channels, GprSourceObjectContext::ForOtherObjects()))
            << c.name;
        for (const auto& range : {std::pair<int32_t, int32_t>{0, 14}, {3, 9}, {-2, 40}, {5, 5}}) {
            GTable<double> expected, actual;
            composited.ReadComponents(range.first, range.second, expected);
            composited.ReadShapeAndOpacity(range.first, range.second, expected);
            made.ReadComponentsOntoColor(range.first, range.second, background, actual);
            made.ReadShapeAndOpacityOntoColor(range.first, range.second, actual);
            EXPECT_EQ(Bits(actual), Bits(expected)) << c.name << " " << range.first << ".." << range.second;
        }
        EXPECT_EQ(Everything(made), before) << c.name;
    }
    // Where the composite in place declines (another channel set), so does
    // the reading.
    GprRaster other;
    other.InitTransparent({0, 0, 2, 2}, CMYK(), fGold.Get());
    GprComponentVector background;
    const GOColorSpec paper(CMYK(), new GOColorNValue(4));
    EXPECT_FALSE(other.OntoColorBackground(paper, fNone.Get(), GprSourceObjectContext::ForOtherObjects(), background));
    EXPECT_FALSE(other.CompositeOntoColor(paper, fNone.Get(), GprSourceObjectContext::ForOtherObjects()));
}

namespace {

// Every value a row buffer holds, in one list.
std::vector<double> RowValues(const GprRowBuffer& row) {
    std::vector<double> all;
    for (const GprComponentVector* v : {&row.Process(), &row.Spots(), &row.Shape(), &row.Alpha()})
        all.insert(all.end(), v->Data(), v->Data() + v->Count());
    return all;
}

}  // namespace

// A transparent raster whose rows are written only as they are painted
// reads, through every reader, the bits of one whose every pixel was
// stored transparent first: painted rows, rows never painted, as it lies,
// on a colour, as a row, composited onto another raster, and as planes.
TEST_F(GprRasterPaintingTest, RowsNeverPaintedReadAsTransparentPixels) {
    const GprRect rect{2, 5, 9, 11};
    GprPaintParameters half;
    half.opacityFactor = 0.5;
    for (const PaperCase& c : PaperCases()) {
        const GOColorSpec paper(c.space, c.paper);
        std::vector<double> process, spots;
        for (int32_t k = 0; k < GprComponentCount(c.space); ++k) process.push_back(0.1 * (k + 2));
        for (int32_t k = 0; k < c.channels->GetSpotCount(); ++k) spots.push_back(0.7);
        const GprChannelValues colour = Colour(process, spots);
        GprRaster lazy, written;
        for (GprRaster* r : {&lazy, &written}) r->InitTransparent(rect, c.space, c.channels);
        GprPixel transparent;
        written.TransparentPixel(transparent);
        for (int32_t k = 0; k < written.PixelCount(); ++k) written.StorePixel(k, transparent);
        for (GprRaster* r : {&lazy, &written}) {
            r->PaintSpan(3, 7, 6, colour, GprPaintParameters(), 0, nullptr);
            r->PaintSpan(0, 20, 9, colour, half, 0, nullptr);
            r->ClearShapeSpan(0, 4, 10);
        }
        // Readers that leave the rows as they are come first.
        GprComponentVector background;
        ASSERT_TRUE(lazy.OntoColorBackground(paper, c.channels, GprSourceObjectContext::ForOtherObjects(), background))
            << c.name;
        for (const auto& range : {std::pair<int32_t, int32_t>{0, 42}, {3, 30}, {20, 22}}) {
            GTable<double> expected, actual;
            written.ReadComponentsOntoColor(range.first, range.second, background, expected);
            written.ReadShapeAndOpacityOntoColor(range.first, range.second, expected);
            lazy.ReadComponentsOntoColor(range.first, range.second, background, actual);
            lazy.ReadShapeAndOpacityOntoColor(range.first, range.second, actual);
            EXPECT_EQ(Bits(actual), Bits(expected)) << c.name << " " << range.first << ".." << range.second;
        }
        for (int32_t y = rect.y0 - 1; y <= rect.y1; ++y) {
            GprColorSetup setup;
            GprRowBuffer expected(setup), actual(setup);
            written.ReadRowSpan(0, 12, y, expected);
            lazy.ReadRowSpan(0, 12, y, actual);
            EXPECT_EQ(RowValues(actual), RowValues(expected)) << c.name << " row " << y;
        }
        GprRaster ontoLazy, ontoWritten;
        for (GprRaster* r : {&ontoLazy, &ontoWritten}) r->InitFilled({0, 4, 12, 12}, paper, c.channels);
        ontoLazy.CompositeRaster(lazy, GprSourceObjectContext::Default(), GprPaintParameters(), 0, nullptr);
        ontoWritten.CompositeRaster(written, GprSourceObjectContext::Default(), GprPaintParameters(), 0, nullptr);
        EXPECT_EQ(Everything(ontoLazy), Everything(ontoWritten)) << c.name;
        // The planes as stored, every row written for them.
        for (int32_t k = 0; k < lazy.PlaneCount(); ++k) {
            EXPECT_EQ(rastertest::Values(lazy.Plane(k)), rastertest::Values(written.Plane(k))) << c.name << " " << k;
        }
        EXPECT_EQ(Everything(lazy), Everything(written)) << c.name;
    }
}

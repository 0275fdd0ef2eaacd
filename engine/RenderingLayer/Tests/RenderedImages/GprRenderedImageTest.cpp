#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "GBuffer.h"
#include "GOColorValue.h"
#include "GprRenderedImage.h"
#include "GprRenderedImageStreams.h"
#include "GprSimpleException.h"
#include "OvTestSupport.h"
#include "RenderedImageTestSupport.h"

using rastertest::ThrownId;
using renderedtest::CountingServicesScope;
using renderedtest::OnePagePdf;
using renderedtest::SeparationEntry;

namespace {

// A rendered image whose bands are filled by hand: pixel (x, y) gets the
// process values ((x % 256) / 255, (y % 256) / 255, 0, …), the spot values
// `spot` and full coverage on the left half of the image, nothing on the
// right half.
class HandFilledImage : public GprRenderedImage {
public:
    using GprRenderedImage::GprRenderedImage;
    int bands = 0;
    bool fail = false;
    bool nothing = false;
    double spot = 0;
    std::vector<GprRect> rects;

protected:
    GprRenderedBand RenderBand(const GprRect& rect) override {
        if (fail) throw GprSimpleException(kGprRasterTooLarge);
        ++bands;
        if (nothing) return GprRenderedBand();
        rects.push_back(rect);
        auto raster = std::make_unique<GprRaster>();
        raster->InitTransparent(rect, GetColorSpace(), &GetChannelSet());
        const int32_t half = (GetDeviceRect().x0 + GetDeviceRect().x1) / 2;
        GprPixel pixel;
        raster->TransparentPixel(pixel);
        for (int32_t y = rect.y0; y < rect.y1; ++y) {
            for (int32_t x = rect.x0; x < rect.x1; ++x) {
                if (x >= half) continue;
                for (int32_t k = 0; k < pixel.process.Count(); ++k) pixel.process[k] = 0;
                pixel.process[0] = (x % 256) / 255.0;
                if (pixel.process.Count() > 1) pixel.process[1] = (y % 256) / 255.0;
                for (int32_t k = 0; k < pixel.spots.Count(); ++k) pixel.spots[k] = spot;
                pixel.shape = 1;
                pixel.alpha = 1;
                raster->StorePixel(GprRaster::PixelIndex(rect, x, y), pixel);
            }
        }
        return GprRenderedBand{raster.release(), true};
    }
};

std::string Bytes(GInStream& stream, int32_t max) {
    GBuffer out;
    const int32_t n = stream.Read(out, max);
    if (n < 0) return "EOF";
    return std::string(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Length()));
}

std::string AllBytes(GInStream& stream, int32_t chunk) {
    std::string all;
    for (std::string part; (part = Bytes(stream, chunk)) != "EOF";) all += part;
    return all;
}

}  // namespace

class GprRenderedImageTest : public renderedtest::RenderedImageTest {
protected:
    // A page of `points` × `points` with one Separation fill per colorant.
    GSharedObject<GOPage> PageWithSpots(double width, double height, int spots) {
        std::string resources = "<< /ColorSpace <<";
        std::string content;
        for (int i = 0; i < spots; ++i) {
            resources += " /S" + std::to_string(i) + " " + SeparationEntry("Ink" + std::to_string(i), "0 0 1 0");
            content += "/S" + std::to_string(i) + " cs 1 scn 0 0 1 1 re f\n";
        }
        resources += " >> >>";
        char box[128];
        std::snprintf(box, sizeof box, "[0 0 %.17g %.17g]", width, height);
        return Page(OnePagePdf(box, resources, content));
    }
};

// Bands hold at most five million channel values: whole rows while a row
// fits, pieces of one row otherwise; an image of at most nine million
// renders in one band.
TEST_F(GprRenderedImageTest, BandsKeepToTheValueBudget) {
    struct Case {
        double width, height;
        int spots;
        int64_t pixel;
        GprRect band;
    } cases[] = {
        // 1000 × 1000 in CMYK + one spot: 5 × 1000 × 1000 values, one band.
        {1000, 1000, 1, 0, {0, 0, 1000, 1000}},
        // A band starts at the row of the pixel asked for.
        {1000, 1000, 1, 999999, {0, 999, 1000, 1000}},
        // Without spots 1250 rows fit; the second band starts at row 1250.
        {1000, 3000, 0, 1250 * 1000 + 5, {0, 1250, 1000, 2500}},
        // 4 × 1000 × 2250 values: the whole image in one band, and 4 × 1000
        // × 2251 in bands again.
        {1000, 2250, 0, 0, {0, 0, 1000, 2250}},
        {1000, 2251, 0, 0, {0, 0, 1000, 1250}},
        // 10 channels, 600,000 wide: one row is 6 million values.
        {600000, 2, 6, 0, {0, 0, 500000, 1}},
        {600000, 2, 6, 600000 + 500000, {500000, 1, 600000, 2}},
    };
    for (const Case& c : cases) {
        GSharedObject<GOPage> page = PageWithSpots(c.width, c.height, c.spots);
        ASSERT_TRUE(page);
        GprRenderedImage image(*page, GRectBase<double>(0, 0, c.width, c.height), 72);
        EXPECT_EQ(image.GetChannelSet().GetSpotCount(), c.spots);
        const GprRect band = image.BandRectOf(c.pixel);
        EXPECT_EQ(band.x0, c.band.x0) << c.width << " " << c.pixel;
        EXPECT_EQ(band.y0, c.band.y0) << c.width << " " << c.pixel;
        EXPECT_EQ(band.x1, c.band.x1) << c.width << " " << c.pixel;
        EXPECT_EQ(band.y1, c.band.y1) << c.width << " " << c.pixel;
    }
}

TEST_F(GprRenderedImageTest, MatricesRectangleAndPixelCount) {
    GSharedObject<GOPage> page = PageWithSpots(612, 792, 0);
    ASSERT_TRUE(page);
    GprRenderedImage image(*page, GRectBase<double>(10, 20, 110, 220), 144);
    EXPECT_EQ(image.GetDeviceRect().x1, 200);
    EXPECT_EQ(image.GetDeviceRect().y1, 400);
    EXPECT_EQ(image.PixelCount(), 80000);
    const GMatrixBase<double>& m = image.GetDeviceMatrix();
    const GMatrixBase<double> back = image.GetDeviceToPageMatrix();
    struct {
        double ux, uy, dx, dy;
    } points[] = {{10, 220, 0, 0}, {110, 20, 200, 400}, {60, 120, 100, 200}};
    for (const auto& p : points) {
        EXPECT_NEAR(m.a * p.ux + m.c * p.uy + m.e, p.dx, 1e-9);
        EXPECT_NEAR(m.b * p.ux + m.d * p.uy + m.f, p.dy, 1e-9);
        EXPECT_NEAR(back.a * p.dx + back.c * p.dy + back.e, p.ux, 1e-9);
        EXPECT_NEAR(back.b * p.dx + back.d * p.dy + back.f, p.uy, 1e-9);
    }
}

// Pixel numbers are 64-bit; rectangles that cannot be rendered are refused
// when the image is made, and a huge page renders only the band it reads.
TEST_F(GprRenderedImageTest, HugeAndNonFiniteRectangles) {
    GSharedObject<GOPage> page = PageWithSpots(612, 792, 0);
    ASSERT_TRUE(page);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const GRectBase<double>& box : {GRectBase<double>(0, 0, 1e30, 1e30), GRectBase<double>(0, 0, inf, 10),
                                         GRectBase<double>(nan, 0, 10, 10), GRectBase<double>(-1e30, 0, 10, 10)}) {
        EXPECT_EQ(ThrownId([&] { GprRenderedImage image(*page, box, 72); }), kGprRasterTooLarge);
    }
    // 200 × 200 inches at 300 dpi: 60000 × 60000 pixels.
    HandFilledImage image(*page, GRectBase<double>(0, 0, 14400, 14400), 300);
    EXPECT_EQ(image.PixelCount(), int64_t{3600000000});
    GprRenderedImageOutputPreviewStream stream(image);
    EXPECT_EQ(Bytes(stream, 4 * 60000 * 3).size(), 4u * 60000 * 3);
    ASSERT_EQ(image.bands, 1);
    // 5,000,000 div (4 × 60000) = 20 rows.
    EXPECT_EQ(image.rects[0].y1 - image.rects[0].y0, 20);
    GTable<double> last;
    image.ReadComponents(image.PixelCount() - 2, image.PixelCount() + 10, last);
    EXPECT_EQ(last.Count(), 8);
    EXPECT_EQ(image.rects.back().y1, 60000);
}

TEST_F(GprRenderedImageTest, ColourSpaceOfTheImage) {
    GSharedObject<GOPage> page =
        Page(OnePagePdf("[0 0 10 10]", "<< >>", "", "/Group << /S /Transparency /CS /DeviceRGB >>"));
    ASSERT_TRUE(page);
    const GRectBase<double> box(0, 0, 10, 10);
    GprRenderedImage cmyk(*page, box, 72);
    EXPECT_EQ(cmyk.GetColorSpace(), CMYK());
    GprRenderedImage own(*page, box, 72, Gray(), nullptr);
    EXPECT_EQ(own.GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);
    GOColorNValue white(1);
    GprRenderedImage onPaper(*page, box, 72, Gray(), &white);
    EXPECT_EQ(onPaper.GetColorSpace(), Gray());
}

// Reads of any size deliver the image's bytes row after row; bytes of a
// pixel that did not fit come first in the next read.
TEST_F(GprRenderedImageTest, ByteStreamReadsResetAndClone) {
    GSharedObject<GOPage> page = PageWithSpots(7, 3, 0);
    ASSERT_TRUE(page);
    HandFilledImage image(*page, GRectBase<double>(0, 0, 7, 3), 72);
    GprRenderedImageOutputPreviewStream stream(image);
    std::string expected;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) expected += x < 3 ? std::string{char(x), char(y), 0, 0} : std::string(4, '\0');
    EXPECT_EQ(Bytes(stream, 7), expected.substr(0, 7));
    // A read of nothing consumes nothing and is no end of the data.
    GBuffer none;
    EXPECT_EQ(stream.Read(none, 0), 0);
    std::unique_ptr<GInStream> clone(stream.Clone());
    EXPECT_EQ(Bytes(stream, 5), expected.substr(7, 5));
    EXPECT_EQ(AllBytes(*clone, 3), expected.substr(7));
    EXPECT_EQ(AllBytes(stream, 1000), expected.substr(12));
    EXPECT_EQ(Bytes(stream, 10), "EOF");
    stream.Rewind();
    EXPECT_EQ(AllBytes(stream, 13), expected);
    // Sequential reading renders each band once.
    EXPECT_EQ(image.bands, 1);
}

TEST_F(GprRenderedImageTest, AlphaStreamKinds) {
    GSharedObject<GOPage> page = PageWithSpots(4, 1, 0);
    ASSERT_TRUE(page);
    HandFilledImage image(*page, GRectBase<double>(0, 0, 4, 1), 72, CMYK(), nullptr);
    for (int32_t kind : {GprRenderedImageAlphaStream::kAlpha, GprRenderedImageAlphaStream::kShape,
                         GprRenderedImageAlphaStream::kOpacity}) {
        GprRenderedImageAlphaStream alpha(image, kind);
        EXPECT_EQ(AllBytes(alpha, 3), std::string("\xff\xff\0\0", 4)) << kind;
    }
}

// Nothing painted on the CMYK construction reads as white paper, opaque.
TEST_F(GprRenderedImageTest, CmykConstructionIsOpaqueWhitePaper) {
    GSharedObject<GOPage> page = PageWithSpots(5, 4, 0);
    ASSERT_TRUE(page);
    GprRenderedImage image(*page, GRectBase<double>(0, 0, 5, 4), 72);
    GprRenderedImageOutputPreviewStream colours(image);
    EXPECT_EQ(AllBytes(colours, 64), std::string(80, '\0'));
    GprRenderedImageAlphaStream alpha(image, GprRenderedImageAlphaStream::kAlpha);
    EXPECT_EQ(AllBytes(alpha, 64), std::string(20, '\xff'));
}

// Pixels without spot ink keep their process bytes unconverted; a run of
// equal inked pixels is converted once.
TEST_F(GprRenderedImageTest, OutputPreviewSimulatesSpotInk) {
    CountingServicesScope services;
    GSharedObject<GOPage> page = PageWithSpots(2, 3, 1);
    ASSERT_TRUE(page);
    HandFilledImage image(*page, GRectBase<double>(0, 0, 2, 3), 72);
    image.spot = 0;
    GprRenderedImageOutputPreviewStream plain(image);
    EXPECT_EQ(AllBytes(plain, 100), std::string({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CountingServicesScope::Conversions(), 0);

    // Full "Ink0" (yellow in its alternate) over the left column, which
    // holds process (0, y/255, 0, 0): converted once per distinct pixel, the
    // three conversions of each (to RGB, the ink, back).
    HandFilledImage inked(*page, GRectBase<double>(0, 0, 2, 3), 72);
    inked.spot = 1;
    GprRenderedImageOutputPreviewStream preview(inked);
    const std::string bytes = AllBytes(preview, 100);
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(CountingServicesScope::Conversions(), 9);
    EXPECT_EQ(static_cast<uint8_t>(bytes[2]), 255);  // yellow from the ink
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0'));
}

TEST_F(GprRenderedImageTest, RunOfEqualInkedPixelsIsConvertedOnce) {
    CountingServicesScope services;
    GSharedObject<GOPage> page = PageWithSpots(2, 1, 1);
    ASSERT_TRUE(page);
    GprRenderedImage image(*page, GRectBase<double>(0, 0, 2, 1), 72);
    GprRenderedImageOutputPreviewStream preview(image);
    const int32_t n = 6;
    GTable<double> values;
    for (int32_t i = 0; i < n; ++i)
        for (double v : {0.0, 0.0, 0.0, 0.0, 0.5}) values.Append(v);
    GBuffer out;
    preview.ConvertValues(values, out);
    EXPECT_EQ(out.Length(), 4 * n);
    EXPECT_EQ(CountingServicesScope::Conversions(), 3);
}

// A band whose rendering fails passes the engine exception out and leaves
// no band; the next read renders it again.
TEST_F(GprRenderedImageTest, FailedBandRendersAgainOnTheNextRead) {
    GSharedObject<GOPage> page = PageWithSpots(3, 2, 0);
    ASSERT_TRUE(page);
    HandFilledImage image(*page, GRectBase<double>(0, 0, 3, 2), 72);
    GprRenderedImageOutputPreviewStream stream(image);
    image.fail = true;
    EXPECT_EQ(ThrownId([&] { Bytes(stream, 4); }), kGprRasterTooLarge);
    image.fail = false;
    EXPECT_EQ(AllBytes(stream, 5).size(), 24u);
    EXPECT_EQ(image.bands, 1);
}

// A page of 200 × 200 inches at 300 dpi through the blender: reading the
// first rows renders one band of 20 rows, not the page.
TEST_F(GprRenderedImageTest, HugePageRendersOnlyTheBandsRead) {
    GSharedObject<GOPage> page = Page(OnePagePdf("[0 0 14400 14400]", "<< >>", "0 0 0 1 k 0 0 14400 14400 re f"));
    ASSERT_TRUE(page);
    renderedtest::SelectAll(*page);
    GprRenderedImage image(*page, GRectBase<double>(0, 0, 14400, 14400), 300);
    EXPECT_EQ(image.PixelCount(), int64_t{3600000000});
    GprRenderedImageOutputPreviewStream stream(image);
    const std::string bytes = Bytes(stream, 4 * 60000 * 2);
    ASSERT_EQ(bytes.size(), 4u * 60000 * 2);
    for (size_t i = 0; i < bytes.size(); i += 4 * 997) EXPECT_EQ(static_cast<uint8_t>(bytes[i + 3]), 255) << i;
}

// A band that renders no raster reads as nothing rendered: transparent.
TEST_F(GprRenderedImageTest, BandWithoutRasterReadsAsNothingRendered) {
    GSharedObject<GOPage> page = PageWithSpots(3, 2, 0);
    ASSERT_TRUE(page);
    HandFilledImage image(*page, GRectBase<double>(0, 0, 3, 2), 72);
    image.nothing = true;
    GprRenderedImageOutputPreviewStream colours(image);
    EXPECT_EQ(AllBytes(colours, 7), std::string(24, '\0'));
    GprRenderedImageAlphaStream alpha(image, GprRenderedImageAlphaStream::kAlpha);
    EXPECT_EQ(AllBytes(alpha, 7), std::string(6, '\0'));
    EXPECT_EQ(image.bands, 1);
}

// The preview of a DeviceN colour evaluates its tint transform on the whole
// tuple: here each ink alone looks white, both together green, so that
// multiplying the inks' own looks would show white. A DeviceN image's
// samples are previewed the same way as filled colours.
TEST_F(GprRenderedImageTest, OutputPreviewEvaluatesDeviceNOnTheWholeTuple) {
    CountingServicesScope services;
    const std::string transform = "{ mul 1 exch sub dup 1 exch }";
    const std::string samples("\xff\xff\xff\x00\x80\xff", 6);
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"fills", "/N cs 1 1 scn 0 0 1 1 re f 1 0 scn 1 0 1 1 re f 0.5 1 scn 2 0 1 1 re f"},
        {"image", "q 3 0 0 1 0 0 cm BI /W 3 /H 1 /CS /N /BPC 8 ID " + samples + " EI Q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string resources = "<< /ColorSpace << /N [/DeviceN [/InkA /InkB] /DeviceRGB 5 0 R] >> >>";
        const std::string pdf = ovtest::PdfOfBodies({
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 3 1] /Resources " + resources + " /Contents 4 0 R >>",
            "<< /Length " + std::to_string(c.content.size()) + " >>\nstream\n" + c.content + "\nendstream",
            "<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Length " + std::to_string(transform.size()) +
                " >>\nstream\n" + transform + "\nendstream",
        });
        GSharedObject<GOPage> page = Page(pdf);
        ASSERT_TRUE(page);
        gorendertest::Pnm out;
        ASSERT_TRUE(renderedtest::RenderOurs(*page, 72, false, out));
        ASSERT_EQ(out.pixels.size(), 9u);
        const std::vector<uint8_t> expected = {0, 255, 0, 255, 255, 255, 127, 255, 127};
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(out.pixels[i], expected[i], 1) << "component " << i;
    }
}

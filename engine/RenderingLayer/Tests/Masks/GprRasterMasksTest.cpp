// Mask rasters and image rasters: soft-mask conversions, masks applied to
// rasters, image samples splatted through their matrices (checked against
// the plain splat of every sample's every sub-step).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GMemoryInStream.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOImage.h"
#include "GOImageFilterSource.h"
#include "GOObjectFactory.h"
#include "GprChannelTestSupport.h"
#include "GprImageSampleStore.h"
#include "GprRaster.h"

namespace {

class GprRasterMasksTest : public gprtest::ObjectModelTest {
protected:
    GOColorSpaceResource* Gray() { return GOObjectFactory::GetInstance()->GetDeviceGraySpace(); }
    GOColorSpaceResource* RGB() { return GOObjectFactory::GetInstance()->GetDeviceRGBSpace(); }
    GOColorSpaceResource* CMYK() { return GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(); }
    GSharedObject<GprChannelSet> fChannels{new GprChannelSet()};

    GOColorSpec Color(GOColorSpaceResource* space, const std::vector<double>& values) {
        GTable<double> c;
        for (double v : values) c.Append(v);
        return GOColorSpec(space, new GOColorNValue(c));
    }
    // An 8-bit image of `width` × `height` samples in `space`.
    std::unique_ptr<GOImage> Image(int32_t width, int32_t height, GOColorSpaceResource* space,
                                   const std::vector<uint8_t>& samples) {
        GBuffer bytes;
        for (uint8_t b : samples) bytes.AppendByte(b);
        GMemoryInStream data(bytes);
        const GTable<GAFilter> none;
        return std::unique_ptr<GOImage>(new GOImage(fDoc, width, height, 8, data, space, none, true));
    }
    // A gray image whose sample (j, i) is 10 × i + j + 1.
    std::unique_ptr<GOImage> Numbered(int32_t width, int32_t height) {
        std::vector<uint8_t> samples;
        for (int32_t i = 0; i < height; ++i)
            for (int32_t j = 0; j < width; ++j) samples.push_back(static_cast<uint8_t>(10 * i + j + 1));
        return Image(width, height, Gray(), samples);
    }
    static double Value(const GprRaster& r, int32_t plane, int32_t x, int32_t y) {
        return r.Plane(plane)[GprRaster::PixelIndex(r.GetRect(), x, y)];
    }
    static double Shape(const GprRaster& r, int32_t x, int32_t y) {
        return r.ShapePlane()[GprRaster::PixelIndex(r.GetRect(), x, y)];
    }
    static double Ratio(const GprRaster& r, int32_t x, int32_t y) {
        return r.OpacityRatioPlane()[GprRaster::PixelIndex(r.GetRect(), x, y)];
    }
};

// Every sub-step of every sample, as the splat's definition reads: the
// reference the raster's own splat must match pixel for pixel.
void PlainSplat(GOImageInterface& image, const GMatrixBase<double>& m, const GprRect& rect,
                std::vector<double>& values, std::vector<double>& shape) {
    const int32_t w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    values.assign(static_cast<size_t>(w) * h, -1);
    shape.assign(static_cast<size_t>(w) * h, 0);
    GOImageFilterSource source(image, false);
    int32_t width = 0, height = 0;
    source.GetSize(width, height);
    int64_t su = 0, sv = 0;
    GprRaster::ImageSampleSteps(m, su, sv);
    GTable<double> row;
    for (int32_t i = 0; i < height; ++i) {
        ASSERT_TRUE(source.ReadPixels(row, width));
        ASSERT_EQ(row.Count(), width);
        for (int32_t j = 0; j < width; ++j) {
            const double px = m.e + j * m.a + i * m.c, py = m.f + j * m.b + i * m.d;
            for (int64_t k = 0; k < su; ++k)
                for (int64_t l = 0; l < sv; ++l) {
                    const int32_t x = static_cast<int32_t>(0.5 + l * m.c / sv + k * m.a / su + px);
                    const int32_t y = static_cast<int32_t>(0.5 + l * m.d / sv + k * m.b / su + py);
                    if (x < rect.x0 || x >= rect.x1 || y < rect.y0 || y >= rect.y1) continue;
                    const size_t at = static_cast<size_t>(y - rect.y0) * w + (x - rect.x0);
                    values[at] = row[j];
                    shape[at] = 1;
                }
        }
    }
}

}  // namespace

TEST_F(GprRasterMasksTest, LuminosityAndAlphaSoftMasks) {
    struct Case {
        std::string name;
        GOColorSpaceResource* space;
        std::vector<double> painted;  // empty: the group painted nothing
        std::vector<double> backdrop;
        bool alphaIsShape;
        double value;
    };
    const std::vector<Case> cases = {
        // An isolated group that painted nothing leaves the backdrop colour.
        {"empty group", RGB(), {}, {0.2, 0.4, 0.6}, false, 0.3 * 0.2 + 0.59 * 0.4 + 0.11 * 0.6},
        {"cmyk black over white", CMYK(), {0, 0, 0, 1}, {0, 0, 0, 0}, false, 0},
        {"cmyk cyan", CMYK(), {1, 0, 0, 0}, {0, 0, 0, 0}, false, 0.59 + 0.11},
        {"gray", Gray(), {0.25}, {1}, false, 0.25},
        {"gray, alpha is shape", Gray(), {0.25}, {1}, true, 0.25},
    };
    const GprRect rect{3, 4, 6, 6};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GprRaster raster;
        if (c.painted.empty())
            raster.InitTransparent(rect, c.space, fChannels.Get());
        else
            raster.InitFilled(rect, Color(c.space, c.painted), fChannels.Get());
        GTable<double> backdrop;
        for (double v : c.backdrop) backdrop.Append(v);
        raster.ToLuminositySoftMask(nullptr, backdrop, c.alphaIsShape);
        for (int32_t y = rect.y0; y < rect.y1; ++y)
            for (int32_t x = rect.x0; x < rect.x1; ++x) {
                EXPECT_NEAR(Shape(raster, x, y), c.alphaIsShape ? c.value : 1, 1e-9);
                EXPECT_NEAR(Ratio(raster, x, y), c.alphaIsShape ? 1 : c.value, 1e-9);
            }
    }
    // Alpha: shape × ratio, into the plane the flag chooses.
    for (bool ais : {false, true}) {
        GprRaster raster;
        raster.InitFilled(rect, Color(Gray(), {0.5}), fChannels.Get());
        raster.ClearShapeSpan(3, 4, 4);
        raster.ToAlphaSoftMask(nullptr, ais);
        EXPECT_EQ(Shape(raster, 3, 4), ais ? 0 : 1);
        EXPECT_EQ(Ratio(raster, 3, 4), ais ? 1 : 0);
        EXPECT_EQ(Shape(raster, 4, 4), 1);
        EXPECT_EQ(Ratio(raster, 4, 4), 1);
    }
    EXPECT_EQ(GprLuminosity(GTable<double>()), 0);
}

TEST_F(GprRasterMasksTest, MasksAppliedToRasters) {
    const GprRect rect{0, 0, 4, 1};
    auto gray = [&](const std::vector<double>& values, const GprRect& r) {
        std::unique_ptr<GprRaster> g(new GprRaster());
        g->InitTransparent(r, Gray(), fChannels.Get());
        for (int32_t x = r.x0; x < r.x1; ++x) {
            GprChannelValues v = fChannels->GetDefaultValues();
            v.process.Fill(1, values[x - r.x0]);
            g->PaintSpan(x, x + 1, r.y0, v, GprPaintParameters(), 0, nullptr);
        }
        return g;
    };
    // Gray 1 (white) clears the shape, 0 (black) keeps it; no shape clears.
    {
        GprRaster r;
        r.InitFilled(rect, Color(RGB(), {1, 0, 0}), fChannels.Get());
        std::unique_ptr<GprRaster> g = gray({1, 0, 0.25, 0}, rect);
        g->ClearShapeSpan(3, 4, 0);
        r.MaskShapeByGrayRaster(*g);
        EXPECT_EQ(Shape(r, 0, 0), 0);
        EXPECT_EQ(Shape(r, 1, 0), 1);
        EXPECT_NEAR(Shape(r, 2, 0), 0.75, 1e-12);
        EXPECT_EQ(Shape(r, 3, 0), 0);
    }
    // A zero mask value with a matte keeps the colour and makes the pixel
    // transparent; other values un-premultiply against the matte.
    for (bool ais : {false, true}) {
        GprRaster r;
        r.InitFilled(rect, Color(RGB(), {0.75, 0.5, 1}), fChannels.Get());
        std::unique_ptr<GprRaster> g = gray({0, 0.5, 1, 1}, rect);
        GTable<double> matte;
        for (double v : {1.0, 1.0, 1.0}) matte.Append(v);
        r.ApplyMaskRaster(*g, ais, &matte);
        EXPECT_EQ(Shape(r, 0, 0) * Ratio(r, 0, 0), 0);
        EXPECT_EQ(Value(r, 0, 0, 0), 0.75);
        EXPECT_NEAR(Value(r, 0, 1, 0), 0.5, 1e-12);   // 1 + 2 × (0.75 − 1)
        EXPECT_NEAR(Value(r, 1, 1, 0), 0.0, 1e-12);   // 1 + 2 × (0.5 − 1)
        EXPECT_NEAR(Shape(r, 1, 0) * Ratio(r, 1, 0), 0.5, 1e-12);
        EXPECT_EQ(ais ? Shape(r, 1, 0) : Ratio(r, 1, 0), 0.5);
        EXPECT_EQ(Value(r, 2, 2, 0), 1);
    }
    // Rasters of other rectangles meet only where they overlap; a matte of
    // fewer components than planes un-premultiplies only those.
    {
        GprRaster r;
        r.InitFilled(rect, Color(RGB(), {0.5, 0.5, 0.5}), fChannels.Get());
        std::unique_ptr<GprRaster> g = gray({0.5, 0.5, 0.5, 0.5}, GprRect{2, 0, 6, 1});
        GTable<double> matte;
        matte.Append(0);
        r.ApplyMaskRaster(*g, false, &matte);
        EXPECT_EQ(Ratio(r, 1, 0), 1);
        EXPECT_EQ(Ratio(r, 2, 0), 0.5);
        EXPECT_EQ(Value(r, 0, 2, 0), 1);    // 0 + 2 × 0.5
        EXPECT_EQ(Value(r, 1, 2, 0), 0.5);  // no matte component: as it was
        std::unique_ptr<GprRaster> far = gray({1}, GprRect{100, 100, 101, 101});
        r.MaskShapeByGrayRaster(*far);
        r.ApplyMaskRaster(*far, true, nullptr);
        EXPECT_EQ(Shape(r, 3, 0), 1);
    }
}

TEST_F(GprRasterMasksTest, SampleStepsAndTheSplat) {
    int64_t su = 0, sv = 0;
    GprRaster::ImageSampleSteps(GMatrixBase<double>(1, 0, 0, 1, 5, 7), su, sv);
    EXPECT_EQ(su, 2);
    EXPECT_EQ(sv, 2);
    const double r = std::sqrt(0.5);
    GprRaster::ImageSampleSteps(GMatrixBase<double>(r, r, -r, r, 20, 0), su, sv);
    EXPECT_EQ(su, 2);
    EXPECT_EQ(sv, 2);
    GprRaster::ImageSampleSteps(GMatrixBase<double>(10, 0, 0, -3, 0, 0), su, sv);
    EXPECT_EQ(su, 15);
    EXPECT_EQ(sv, 5);
    GprRaster::ImageSampleSteps(GMatrixBase<double>(0, 0, 0, 0, 0, 0), su, sv);
    EXPECT_EQ(su, 1);
    EXPECT_EQ(sv, 1);

    // One pixel per sample: pixel (e + j, f + i) has sample (j, i); the
    // column and row past the image repeat the last ones.
    std::unique_ptr<GOImage> image = Numbered(4, 3);
    {
        GprRaster raster;
        raster.InitFromImage(GprRect{0, 0, 12, 12}, GMatrixBase<double>(1, 0, 0, 1, 5, 7), *image, nullptr,
                             fChannels.Get());
        for (int32_t i = 0; i <= 3; ++i)
            for (int32_t j = 0; j <= 4; ++j) {
                const int32_t si = std::min(i, 2), sj = std::min(j, 3);
                EXPECT_NEAR(Value(raster, 0, 5 + j, 7 + i), (10 * si + sj + 1) / 255.0, 1e-12) << j << "," << i;
                EXPECT_EQ(Shape(raster, 5 + j, 7 + i), 1);
                EXPECT_EQ(Ratio(raster, 5 + j, 7 + i), 1);
            }
        EXPECT_EQ(Shape(raster, 4, 7), 0);
        EXPECT_EQ(Shape(raster, 5, 6), 0);
        EXPECT_EQ(Shape(raster, 10, 7), 0);
        EXPECT_EQ(Shape(raster, 5, 11), 0);
    }
    // Rotated by 45 degrees at one pixel per sample: every pixel whose
    // centre lies inside the image's parallelogram is reached.
    {
        std::unique_ptr<GOImage> large = Numbered(8, 8);
        const GMatrixBase<double> m(r, r, -r, r, 20, 2);
        GprRaster raster;
        raster.InitFromImage(GprRect{0, 0, 40, 40}, m, *large, nullptr, fChannels.Get());
        int32_t inside = 0;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 40; ++x) {
                // The pixel centre in sample space.
                const double dx = x + 0.5 - 20, dy = y + 0.5 - 2;
                const double u = r * dx + r * dy, v = -r * dx + r * dy;
                if (u < 0.5 || v < 0.5 || u > 7.5 || v > 7.5) continue;
                ++inside;
                EXPECT_EQ(Shape(raster, x, y), 1) << x << "," << y;
            }
        EXPECT_GT(inside, 30);
    }
}

// The splat that visits only the samples and sub-steps that can land in
// the rectangle ends with the same pixels as the splat of all of them.
TEST_F(GprRasterMasksTest, SplatOfTheRectangleMatchesThePlainSplat) {
    std::unique_ptr<GOImage> image = Numbered(7, 5);
    const std::vector<GMatrixBase<double>> matrices = {
        GMatrixBase<double>(1, 0, 0, 1, 3, 4),
        GMatrixBase<double>(6.3, 0, 0, 5.1, -10.2, -3.7),
        GMatrixBase<double>(-4.5, 0, 0, -3.25, 40.5, 30.1),
        GMatrixBase<double>(3.1, 2.2, -1.7, 4.4, 15.3, -2.9),
        GMatrixBase<double>(0.3, 0.1, -0.05, 0.4, 6.2, 6.7),
        GMatrixBase<double>(0, 5, -6, 0, 35.5, 1.25),
        GMatrixBase<double>(25, -3, 4, 19, -30, -20),
    };
    const std::vector<GprRect> rects = {{0, 0, 40, 32}, {7, 5, 19, 13}, {-3, -6, 2, 40}, {33, 20, 60, 60}};
    for (size_t c = 0; c < matrices.size(); ++c)
        for (const GprRect& rect : rects) {
            SCOPED_TRACE("matrix " + std::to_string(c) + " rect " + std::to_string(rect.x0) + "," +
                         std::to_string(rect.y0));
            std::vector<double> values, shape;
            PlainSplat(*image, matrices[c], rect, values, shape);
            GprRaster raster;
            raster.InitFromImage(rect, matrices[c], *image, nullptr, fChannels.Get());
            int32_t differ = 0;
            for (int32_t y = rect.y0; y < rect.y1; ++y)
                for (int32_t x = rect.x0; x < rect.x1; ++x) {
                    const size_t at = static_cast<size_t>(y - rect.y0) * (rect.x1 - rect.x0) + (x - rect.x0);
                    if (Shape(raster, x, y) != shape[at]) ++differ;
                    else if (shape[at] != 0 && Value(raster, 0, x, y) != values[at]) ++differ;
                }
            EXPECT_EQ(differ, 0);
        }
}

// A 1 × 1 image stretched over a page at 2400 dpi costs the band's pixels:
// its sample's sub-steps outside the band are never visited.
TEST_F(GprRasterMasksTest, StretchedSampleCostsTheBandOnly) {
    std::unique_ptr<GOImage> image = Image(1, 1, RGB(), {255, 0, 0});
    const double page = 612.0 * 2400 / 72;  // 20,400 pixels
    GprRaster raster;
    raster.InitFromImage(GprRect{0, 5000, 20400, 5016}, GMatrixBase<double>(page, 0, 0, page * 1.3, 0, 0), *image,
                         nullptr, fChannels.Get());
    EXPECT_EQ(Shape(raster, 0, 5000), 1);
    EXPECT_EQ(Shape(raster, 20399, 5015), 1);
    EXPECT_EQ(Value(raster, 0, 12345, 5007), 1);
    EXPECT_EQ(Value(raster, 1, 12345, 5007), 0);
}

// A header that promises 10^5 × 10^5 samples over a few bytes reads the
// bytes there are; the rest stays transparent.
TEST_F(GprRasterMasksTest, HeaderPromisingMoreThanTheData) {
    GprRaster raster;
    GBuffer bytes;
    for (int i = 1; i <= 8; ++i) bytes.AppendByte(static_cast<uint8_t>(10 * i));
    GMemoryInStream data(bytes);
    const GTable<GAFilter> filters;
    GOImage huge(fDoc, 100000, 100000, 8, data, Gray(), filters, true);
    raster.InitFromImage(GprRect{0, 0, 64, 64}, GMatrixBase<double>(1, 0, 0, 1, 0, 0), huge, nullptr,
                         fChannels.Get());
    EXPECT_NEAR(Value(raster, 0, 0, 0), 10 / 255.0, 1e-12);
    EXPECT_NEAR(Value(raster, 0, 7, 0), 80 / 255.0, 1e-12);
    // Sample 7's sub-steps reach pixel 8, row 0's reach row 1.
    EXPECT_EQ(Shape(raster, 9, 0), 0);
    EXPECT_EQ(Shape(raster, 0, 2), 0);
}

// A store keeps the decoded samples of images only while they fit what is
// left of its budget (a refused image stays refused), a colour key apart; a
// raster made from the store's samples, in two bands, equals one made from
// freshly decoded samples.
TEST_F(GprRasterMasksTest, SampleStoreKeepsImagesWithinItsBudget) {
    GprImageSampleStore store(100);
    std::unique_ptr<GOImage> small = Numbered(6, 6);     // 36 values
    std::unique_ptr<GOImage> large = Numbered(9, 8);     // 72 values
    std::unique_ptr<GOImage> medium = Numbered(8, 7);    // 56 values
    std::unique_ptr<GOImage> last = Numbered(3, 3);      // 9 values
    GprStoredImageSamples* kept = store.Find(*small, nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(store.Find(*small, nullptr), kept);
    EXPECT_EQ(store.Find(*large, nullptr), nullptr);
    EXPECT_NE(store.Find(*medium, nullptr), nullptr);
    EXPECT_EQ(store.Find(*large, nullptr), nullptr);
    // 8 values are left.
    EXPECT_EQ(store.Find(*last, nullptr), nullptr);
    // With a colour key the same resource is kept apart (and refused here).
    GTable<int32_t> key;
    key.Append(0);
    key.Append(20);
    EXPECT_EQ(store.Find(*small, &key), nullptr);

    GprImageSampleStore roomy;
    const GMatrixBase<double> m(3.5, 0.5, -0.75, 2.25, 4, 3);
    for (const GprRect& band : {GprRect{0, 0, 30, 9}, GprRect{0, 9, 30, 30}}) {
        GprRaster fresh, shared;
        fresh.InitFromImage(band, m, *medium, nullptr, fChannels.Get());
        {
            GprImageSampleScope scope(&roomy);
            shared.InitFromImage(band, m, *medium, nullptr, fChannels.Get());
        }
        for (int32_t y = band.y0; y < band.y1; ++y)
            for (int32_t x = band.x0; x < band.x1; ++x) {
                ASSERT_EQ(Shape(fresh, x, y), Shape(shared, x, y)) << x << " " << y;
                ASSERT_EQ(Value(fresh, 0, x, y), Value(shared, 0, x, y)) << x << " " << y;
            }
    }
    EXPECT_NE(roomy.Find(*medium, nullptr), nullptr);
}

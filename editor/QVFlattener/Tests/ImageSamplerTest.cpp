// Image samplers: rows, points, lines with their sub-sampling and region
// statistics over pictures of known pixels, images of a page against the
// pixels pdfimages decodes (colour through transicc to the default CMYK
// profile), and hostile widths and rectangles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FromScratchPictureSource.h"
#include "GOContextScope.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOPage.h"
#include "ImageSampler.h"
#include "OvTestSupport.h"
#include "QVFlattenerTestSupport.h"

namespace {

using Matrix = GMatrixBase<double>;
using Rect = GRectBase<double>;

// A grey picture whose pixel (x, y) is value(x, y).
template <class Value>
std::shared_ptr<KvelImg::FromScratchPictureSource> Gray(int32_t width, int32_t height, Value value) {
    // One grey component makes a row exactly width bytes, which is the count each Write below is
    // given.
    auto picture = std::make_shared<KvelImg::FromScratchPictureSource>(width, height, KvelImg::kPictureGray, 0, nullptr);
    auto writer = picture->GetDataProvider();
    // The buffer is reused for each row. Rows are written from y = 0 downwards, so the order of
    // the Write calls alone decides which row a value lands in.
    std::vector<uint8_t> row(static_cast<size_t>(width));
    for (int32_t y = 0; y < height; ++y) {
        // Values are cut to 8 bits, so a value function has to stay within 0 to 255 for the tests'
        // own arithmetic to match the picture.
        for (int32_t x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(value(x, y));
        writer->Write(row.data(), width);
    }
    return picture;
}

// Distinct for each pixel while y stays below 20, so a wrong row or column shows up as a wrong
// value. On the 10 × 6 picture the largest is 9 × 20 + 5 = 185, which fits a byte.
uint8_t Value(int32_t x, int32_t y) { return static_cast<uint8_t>(x * 20 + y); }

using qvtest::ShippedResources;

// The base class supplies Pages and fScratch, which the pdfimages test needs; the picture tests
// build their input in memory.
class ImageSamplerTest : public qvtest::DocumentTest {};

TEST_F(ImageSamplerTest, RowsPointsLinesAndStatisticsFollowThePlacement) {
    ImageSamplerList list;
    // 10 × 6 pixels over 100 × 60 points: a pixel is 10 points, 7.2 ppi.
    ImageSampler* sampler = list.AddForPicture(Gray(10, 6, Value), Matrix(100, 0, 0, 60, 50, 50));
    ASSERT_NE(sampler, nullptr);
    EXPECT_EQ(sampler->GetComponents(), 1);
    EXPECT_EQ(sampler->GetWidth(), 10u);
    // Ten pixels of one component, with no padding at the end of the row.
    EXPECT_EQ(sampler->GetBytesPerRow(), 10);
    EXPECT_DOUBLE_EQ(sampler->GetHorizontalResolution(), 7.2);
    EXPECT_DOUBLE_EQ(sampler->GetVerticalResolution(), 7.2);

    std::vector<uint8_t> row(16);
    // First and last column are both included, so -3 to 12 gives 16 values. Columns off the
    // picture repeat the nearest edge: entries 0 to 3 hold column 0 (value 2) and entries 12 to 15
    // column 9 (value 182).
    sampler->SampleRow(2, -3, 12, row.data());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(row[i], Value(std::min(std::max(i - 3, 0), 9), 2)) << i;

    struct PointCase {
        const char* name;
        double x, y;
        uint8_t value;
    };
    // The placement covers x 50 to 150 and y 50 to 110. Page y goes up while rows go down, hence
    // row = (110 - y) / 10, clamped to 0 to 5. For the point (-50, -50) that is row 16, which
    // becomes 5, and column -10, which becomes 0.
    const PointCase points[] = {
        {"inside", 75, 95, Value(2, 1)},          // column 2, row (110 - 95) / 10 = 1
        {"above the image: the top row", 75, 500, Value(2, 0)},
        {"below and left", -50, -50, Value(0, 5)},
        {"right edge", 149.99, 51, Value(9, 5)},
    };
    for (const PointCase& c : points) {
        uint8_t v = 0;
        sampler->SampleAt(c.x, c.y, &v);
        EXPECT_EQ(v, c.value) << c.name;
    }

    uint8_t line[5];
    // The arguments are y of both ends, then x of both ends. At y = 55 the row is 5. The 100
    // points are cut into five pieces of 20, each sampled at its middle: x = 60, 80, 100, 120, 140
    // give columns 1, 3, 5, 7, 9.
    sampler->SampleLine(55, 55, 50, 150, line, 5, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(line[i], Value(2 * i + 1, 5)) << i;

    uint8_t lowest = 0, highest = 0;
    double mean = 0;
    // The rectangle lies wholly inside the pixel that covers x 80 to 90 and y 80 to 90, so lowest,
    // highest and mean coincide at 3 × 20 + 2 = 62.
    sampler->RegionStatistics(Rect(81, 81, 89, 89), &lowest, &highest, &mean);
    EXPECT_EQ(lowest, Value(3, 2));
    EXPECT_EQ(highest, Value(3, 2));
    EXPECT_DOUBLE_EQ(mean, Value(3, 2));
    // A rectangle far larger than the image: every position off the image
    // repeats its edge pixel; the mean weighs them so, at the cost of the
    // image's own pixels.
    sampler->RegionStatistics(Rect(-1e12, -1e12, 1e12, 1e12), &lowest, &highest, &mean);
    EXPECT_EQ(lowest, Value(0, 0));
    EXPECT_EQ(highest, Value(9, 5));
    // The right edge x = 80 falls exactly on column 3, which still counts. The column left of the
    // image counts as column 0 once more, so the mean is (5 + 5 + 25 + 45 + 65) / 5 = 29. Both
    // rows clamp to row 5 and do not change it.
    sampler->RegionStatistics(Rect(40, 50, 80, 60), &lowest, &highest, &mean);
    // Columns -1 .. 3 (clamped: 0, 0, 1, 2, 3), rows 5 .. 6 (5, 5).
    const double expected = (2.0 * Value(0, 5) + Value(1, 5) + Value(2, 5) + Value(3, 5)) / 5;
    EXPECT_NEAR(mean, expected, 1e-9);
    // Remove hands the sampler back to the caller, who deletes it below. Size still answers 1
    // afterwards, so it must not be read as the number of live samplers. Only Clear brings it to
    // 0.
    list.Remove(sampler);
    EXPECT_EQ(list.Size(), 1u);
    delete sampler;
    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
}

TEST_F(ImageSamplerTest, LinesAverageWhereTheImageTurnsOrIsFine) {
    ImageSamplerList list;
    // Direct neighbours differ by about 90, so an average over several pixels cannot be mistaken
    // for a single sample, and the added x tells columns apart. The largest value is 90 + 39 =
    // 129.
    const auto checker = [](int32_t x, int32_t y) { return ((x + y) % 2) * 90 + x; };
    // Sine and cosine of 45 degrees, so the rotated placements keep a side of 40 points, which is
    // one pixel per point.
    const double h = std::sqrt(0.5);
    struct Case {
        const char* name;
        Matrix m;
        double step;
        int32_t cells;  // pixels averaged per point
    };
    // The step is counted in pixels, not in page units. In the third case a pixel is only 0.12
    // points wide, and step 2 still means samples one pixel apart. The last case also asks for
    // step 3, but at 72 ppi with a quarter turn it expects single pixels.
    const Case cases[] = {
        {"rotated, step 0: single pixels", Matrix(40 * h, 40 * h, -40 * h, 40 * h, 300, 300), 0, 1},
        {"rotated, step 3: 3 × 3 pixels", Matrix(40 * h, 40 * h, -40 * h, 40 * h, 300, 300), 3, 9},
        {"axis-aligned at 600 ppi, step 2: 2 × 2", Matrix(40 * 72.0 / 600, 0, 0, 40 * 72.0 / 600, 0, 0), 2, 4},
        {"quarter turn below 400 ppi: point sampled", Matrix(0, 40, -40, 0, 100, 100), 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageSampler* sampler = list.AddForPicture(Gray(40, 40, checker), c.m);
        const Matrix& m = sampler->GetPageToPixel();
        // GetPageToPixel gives a const reference, so a copy is inverted; it then carries pixel
        // positions back to the page.
        Matrix back = m;
        back.Invert();
        // A line across the image's middle, in page units, from pixel
        // (10.5, 20.5) to (30.5, 20.5).
        GPointBase<double> a(10.5, 20.5), b(30.5, 20.5);
        a.Transform(back);
        b.Transform(back);
        uint8_t out[4];
        // The line spans 20 pixels and is cut into 4 pieces of 5, sampled at their middles: pixel
        // x = 13, 18, 23 and 28.
        sampler->SampleLine(a.y, b.y, a.x, b.x, out, 4, c.step);
        for (int i = 0; i < 4; ++i) {
            const double px = 10.5 + (i + 0.5) * 5, py = 20.5;
            int expected = 0;
            // A single sample is the pixel itself: at x = 13, row 20 the sum 33 is odd, so the
            // value is 90 + 13 = 103.
            if (c.cells == 1) {
                expected = checker(static_cast<int>(px), static_cast<int>(py));
            } else {
                // The grid is centred on the sample point: offsets -1, 0, 1 for 3 × 3 and -0.5,
                // 0.5 for 2 × 2. At x = 13 the nine pixels are columns 12 to 14 of rows 19 to 21,
                // five of them with the added 90, so (450 + 117) / 9 = 63.
                const int grid = c.cells == 9 ? 3 : 2;
                const double spacing = c.cells == 9 ? c.step / 3 : c.step / 2;
                const double start = c.cells == 9 ? -spacing : -spacing / 2;
                int sum = 0;
                for (int gy = 0; gy < grid; ++gy)
                    for (int gx = 0; gx < grid; ++gx)
                        sum += checker(static_cast<int>(px + start + gx * spacing),
                                       static_cast<int>(py + start + gy * spacing));
                // Integer division, so the sampler is expected to round the mean down: the first 2
                // × 2 cell sums to 230, and 57.5 becomes 57.
                expected = sum / c.cells;
            }
            EXPECT_EQ(out[i], expected) << i;
        }
    }
}

TEST_F(ImageSamplerTest, PageImagesGiveThePixelsPdfimagesDecodes) {
    if (!ovtest::HaveTool("pdfimages") || !ovtest::HaveTool("transicc"))
        GTEST_SKIP() << "pdfimages and transicc are needed";
    // A grey image 7 × 3 and an RGB image 2 × 2, both placed skewed.
    const std::string gray = "00102030405060708090a0b0c0d0e0f0ff0112233445566778899aabbccddeeff0f1";
    const std::string rgb = "ff0000 00ff00 0000ff 336699";
    // Length counts the hex digits and the closing ">", hence the + 1; the line break before
    // endstream is not part of the data.
    const auto stream = [](const std::string& dict, const std::string& hex) {
        return "<< " + dict + " /Filter /ASCIIHexDecode /Length " + std::to_string(hex.size() + 1) +
               " >>\nstream\n" + hex + ">\nendstream";
    };
    // The order of painting matters: grey, RGB, inline is the order in which images[0], images[1]
    // and the files im-000 to im-002 are matched below.
    const std::string content =
        "q 70 10 -5 30 10 10 cm /G Do Q q 40 0 0 40 50 50 cm /C Do Q "
        "q 30 0 0 20 60 10 cm BI /W 3 /H 2 /CS /G /BPC 8 /F /AHx ID 0a141e28323c> EI Q";
    // The objects of the list are numbered from 4, so G is object 4, C is object 5 and the content
    // stream is object 6, as the page dictionary refers to them.
    std::unique_ptr<GODocument> document = Pages(
        {"/Resources << /XObject << /G 4 0 R /C 5 0 R >> >> /Contents 6 0 R"},
        {stream("/Type /XObject /Subtype /Image /Width 7 /Height 3 /ColorSpace /DeviceGray /BitsPerComponent 8", gray),
         stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8", rgb),
         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"});
    ASSERT_NE(document, nullptr);
    GOContextScope scope(document.get());
    GSharedObject<GOPage> page = document->GetPage(0);
    std::vector<GOImage*> images;
    for (int32_t i = 0; i < page->GetContent()->GetCount(); ++i)
        if (auto* image = dynamic_cast<GOImage*>(page->GetContent()->GetAt(i))) images.push_back(image);
    // Exactly two: the inline image must not pass the cast to GOImage, which is why it is looked
    // for separately below.
    ASSERT_EQ(images.size(), 2u);
    GOInlineImage* inlined = nullptr;
    for (int32_t i = 0; !inlined && i < page->GetContent()->GetCount(); ++i)
        inlined = dynamic_cast<GOInlineImage*>(page->GetContent()->GetAt(i));
    ASSERT_NE(inlined, nullptr);

    ovtest::ScratchDir dir;
    ASSERT_EQ(ovtest::RunTool({"pdfimages", fScratch.File("fixture1.pdf"), dir.File("im")}), 0);
    // Returns the whole file and sets headerEnd to the offset of its first sample, so the size
    // checks can take header and pixels together.
    const auto pixels = [](const std::string& file, size_t* headerEnd) {
        const std::string bytes = ovtest::ReadFileBytes(file);
        // "P5"/"P6", width, height, largest value, each ended by one space.
        size_t at = 0;
        // Each turn moves just past the next separator. For "P6", "7 3", "255" on three lines the
        // position goes 3, 5, 7, 11, and the samples start at 11. A header with a comment line
        // would be misread.
        for (int field = 0; field < 4; ++field) at = bytes.find_first_of(" \n", at) + 1;
        *headerEnd = at;
        return bytes;
    };
    size_t grayStart = 0, rgbStart = 0;
    // pdfimages writes grey images as PPM too, three equal bytes a pixel.
    const std::string grayFile = pixels(dir.File("im-000.ppm"), &grayStart);
    const std::string rgbFile = pixels(dir.File("im-001.ppm"), &rgbStart);
    // 7 × 3 pixels of three bytes. These sizes are asserted because the loops below index into the
    // file without further checks.
    ASSERT_EQ(grayFile.size(), grayStart + 63);
    ASSERT_EQ(rgbFile.size(), rgbStart + 12);

    ShippedResources resources;
    ImageSamplerList list;
    ImageSampler* graySampler = list.AddForImage(images[0]);
    // A grey image stays at one component and is not converted, so its bytes can be compared for
    // equality.
    ASSERT_EQ(graySampler->GetComponents(), 1);
    std::vector<uint8_t> row(7);
    for (int32_t y = 0; y < 3; ++y) {
        graySampler->SampleRow(y, 0, 6, row.data());
        for (int32_t x = 0; x < 7; ++x)
            EXPECT_EQ(row[x], static_cast<uint8_t>(grayFile[grayStart + (y * 7 + x) * 3])) << x << "," << y;
    }
    // Points at pixel centres, through the page placement.
    Matrix back = graySampler->GetPageToPixel();
    back.Invert();
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 7; ++x) {
            // Half a pixel is added so that rounding in the skewed matrix and its inverse cannot
            // push the point into a neighbouring pixel.
            GPointBase<double> p(x + 0.5, y + 0.5);
            p.Transform(back);
            uint8_t v = 0;
            graySampler->SampleAt(p.x, p.y, &v);
            EXPECT_EQ(v, static_cast<uint8_t>(grayFile[grayStart + (y * 7 + x) * 3]));
        }

    // The inline image, as pdfimages decodes it (its third image).
    size_t inlineStart = 0;
    const std::string inlineFile = pixels(dir.File("im-002.ppm"), &inlineStart);
    ASSERT_EQ(inlineFile.size(), inlineStart + 18);
    ImageSampler* inlineSampler = list.AddForImage(inlined);
    ASSERT_EQ(inlineSampler->GetComponents(), 1);
    for (int32_t y = 0; y < 2; ++y) {
        // The row buffer of 7 bytes is reused; only its first 3 are written and read here.
        inlineSampler->SampleRow(y, 0, 2, row.data());
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(row[x], static_cast<uint8_t>(inlineFile[inlineStart + (y * 3 + x) * 3])) << x << "," << y;
    }

    ImageSampler* colourSampler = list.AddForImage(images[1]);
    // The RGB image comes out as CMYK, four bytes a pixel, so a row of two pixels fills the 8
    // bytes of the buffer.
    ASSERT_EQ(colourSampler->GetComponents(), 4);
    const std::string profiles = std::string(OV_RESOURCES_DIR) + "/Default_Colorprofiles/";
    std::vector<uint8_t> cmyk(8);
    for (int32_t y = 0; y < 2; ++y) {
        colourSampler->SampleRow(y, 0, 1, cmyk.data());
        for (int32_t x = 0; x < 2; ++x) {
            // Read as unsigned char, since a plain char may be signed and 0xff would then reach
            // transicc as -1.
            const unsigned char* p = reinterpret_cast<const unsigned char*>(rgbFile.data()) + rgbStart + (y * 2 + x) * 3;
            std::ostringstream values;
            values << int(p[0]) << ' ' << int(p[1]) << ' ' << int(p[2]);
            // transicc takes RGB from 0 to 255 and answers ink in percent, so the comparison
            // divides by 100 on one side and 255 on the other. Two byte steps are allowed for
            // rounding.
            const std::vector<double> expected = ovtest::TransiccValues(
                profiles + "sRGB_IEC61966-2-1_noBPC.icc", profiles + "ISOcoated.icc", values.str(), dir.File("t.txt"));
            ASSERT_EQ(expected.size(), 4u);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(cmyk[x * 4 + k] / 255.0, expected[k] / 100, 2.0 / 255) << values.str() << " " << k;
        }
    }
}

TEST_F(ImageSamplerTest, HostilePicturesStayBounded) {
    ImageSamplerList list;
    // 10^5 pixels of alternating samples in 3 rows.
    ImageSampler* wide = list.AddForPicture(Gray(100000, 3, [](int32_t x, int32_t) { return (x % 2) * 255; }),
                                            Matrix(600, 0, 0, 1, 0, 0));
    std::vector<uint8_t> row(100000);
    wide->SampleRow(1, 0, 99999, row.data());
    // The stride is odd, so the eleven pixels looked at switch between 0 and 255 instead of
    // hitting only one of the two.
    for (int32_t x = 0; x < 100000; x += 9973) EXPECT_EQ(row[x], (x % 2) * 255);
    uint8_t v = 0;
    // From here to the statistics call nothing is compared: the calls only have to return, with
    // NaN and with coordinates far beyond the range of an integer pixel index.
    wide->SampleAt(NAN, NAN, &v);
    wide->SampleAt(1e308, -1e308, &v);
    uint8_t line[3];
    wide->SampleLine(-1e300, 1e300, -1e300, 1e300, line, 3, 1e300);
    uint8_t lowest, highest;
    double mean;
    wide->RegionStatistics(Rect(NAN, 0, 1, 1), &lowest, &highest, &mean);
    // A missing picture or image gives null instead of a sampler, so callers have to check the
    // result.
    EXPECT_EQ(list.AddForPicture(nullptr, Matrix()), nullptr);
    EXPECT_EQ(list.AddForImage(nullptr), nullptr);
}

}  // namespace

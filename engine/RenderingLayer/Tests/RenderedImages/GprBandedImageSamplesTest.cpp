/*
 * Builds a one-page PDF in memory from random image data and renders it twice, once with bands
 * that share decoded image samples and once with bands that run without a sample store. The two
 * renderings cover the same box at the same resolution, so equal pixel indices mean the same place
 * on the page. They are read side by side in chunks, first the colour components and then shape
 * and opacity, and compared byte for byte. Counts gathered on the way show that the page was
 * really painted, so two blank renderings cannot pass.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "GprImageSampleStore.h"
#include "OvTestSupport.h"
#include "GprRenderedImage.h"
#include "RenderedImageTestSupport.h"

using renderedtest::CountingServicesScope;


namespace {

// A rendered image whose every band decodes its images afresh, as a lone
// rendering does: what bands sharing decoded samples must equal.
class GprFreshlyDecodedImage : public GprRenderedImage {
public:
    using GprRenderedImage::GprRenderedImage;

protected:
    GprRenderedBand RenderBand(const GprRect& rect) override {
        // The scope must be a named local: it has to last through the base call below, and a
        // temporary would end before any image is decoded.
        GprImageSampleScope none(nullptr);
        return GprRenderedImage::RenderBand(rect);
    }
};

// Random sample data in the form that ASCIIHexDecode reads: two digits a byte, high half first,
// with ">" as the end mark. The byte count is that of the decoded data. The generator is advanced,
// so the order in which the images are built decides their content.
std::string BandedImagesHex(std::mt19937& random, int64_t bytes) {
    static const char* const digits = "0123456789ABCDEF";
    std::string hex;
    for (int64_t i = 0; i < bytes; ++i) {
        const unsigned v = random() & 0xFF;
        hex += digits[v >> 4];
        hex += digits[v & 15];
    }
    return hex + ">";
}

std::string BandedImageStream(const std::string& entries, const std::string& hex) {
    // Length counts the encoded text with its end mark, not the decoded bytes: 7844 bytes of
    // samples make 15689 characters.
    return "<< /Type /XObject /Subtype /Image " + entries + " /Filter /ASCIIHexDecode /Length " +
           std::to_string(hex.size()) + " >>\nstream\n" + hex + "\nendstream";
}

}  // namespace

class GprBandedImageSamplesTest : public renderedtest::RenderedImageTest {};

// A page too large for one band, with images across the band edges: placed
// upright, upside down, turned and slanted, indexed, colour-keyed, with a
// soft mask, one drawn twice, one whose data end early and a stencil. Its
// bands, sharing the decoded samples, give every pixel the very values that
// bands decoding each image afresh give.
TEST_F(GprBandedImageSamplesTest, SharedSamplesGiveTheFreshlyDecodedPixels) {

    CountingServicesScope services;
    // A fixed seed, and the standard fixes this engine's output, so a failure repeats with the
    // same images.
    std::mt19937 random(20261230);
    const std::string rgb = BandedImageStream("/Width 37 /Height 53 /ColorSpace /DeviceCMYK /BitsPerComponent 8",
                                              BandedImagesHex(random, 37 * 53 * 4));
    // Four components of 4 bits make 29 * 16 = 464 bits, or 58 bytes a row. The Decode array
    // inverts the first and third components.
    const std::string gray4 =
        BandedImageStream("/Width 29 /Height 71 /ColorSpace /DeviceCMYK /BitsPerComponent 4 /Decode [1 0 0 1 1 0 0 1]",
                          BandedImagesHex(random, 58 * 71));
    // Rows are padded to whole bytes: 23 pixels of 2 bits are 46 bits, hence 6 bytes. The palette
    // has four entries, so whatever index the random bits form is valid.
    const std::string indexed = BandedImageStream(
        "/Width 23 /Height 31 /ColorSpace [/Indexed /DeviceCMYK 3 <00000000FF000000" "00FF0000" "20406080>] "
        "/BitsPerComponent 2",
        BandedImagesHex(random, 6 * 31));
    // A pixel is left out when its first component lies in 0 to 120; the other ranges admit any
    // value. Random data thus give a mix of painted and masked pixels.
    const std::string keyed = BandedImageStream(
        "/Width 19 /Height 41 /ColorSpace /DeviceCMYK /BitsPerComponent 8 /Mask [0 120 0 255 0 255 0 255]",
        BandedImagesHex(random, 19 * 41 * 4));
    // Refers to its mask by object number, which is the mask's place in the list of bodies below.
    const std::string soft =
        BandedImageStream("/Width 17 /Height 43 /ColorSpace /DeviceCMYK /BitsPerComponent 8 /SMask 10 0 R",
                          BandedImagesHex(random, 17 * 43 * 4));
    // The data end in row 21 of 47.
    const std::string shortData = BandedImageStream(
        "/Width 13 /Height 47 /ColorSpace /DeviceCMYK /BitsPerComponent 8", BandedImagesHex(random, 13 * 21 * 4 + 5));
    const std::string stencil = BandedImageStream("/Width 33 /Height 27 /ImageMask true /BitsPerComponent 1",
                                                  BandedImagesHex(random, 5 * 27));
    const std::string smask = BandedImageStream("/Width 11 /Height 37 /ColorSpace /DeviceGray /BitsPerComponent 8",
                                                BandedImagesHex(random, 11 * 37));
    // Later images paint over earlier ones, and the first covers the whole page. Each placement
    // spans both y = 1250 and y = 1350, so it crosses the first band edge whichever end of the
    // page the rows are counted from.
    const std::string content =
        "q 1000 0 0 2600 0 0 cm /Rgb Do Q\n"
        "q 300 0 0 -2000 100 2300 cm /Gray Do Q\n"
        "q 0 1500 -800 0 900 200 cm /Idx Do Q\n"
        "q 600 150 -120 1900 250 300 cm /Key Do Q\n"
        "q 400 0 0 1800 550 500 cm /Soft Do Q\n"
        "q 200 0 0 900 50 1000 cm /Soft Do Q\n"
        "q 350 0 0 2200 600 100 cm /Short Do Q\n"
        "q 0 0 1 0 k 500 0 0 1500 420 1100 cm /Stencil Do Q\n";
    // The bodies are numbered from 1 in this order, and the references in the page and in the
    // soft-masked image rely on it. A body inserted in the middle shifts the numbers after it.
    const std::string pdf = ovtest::PdfOfBodies({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1000 2600] /Resources << /XObject << /Rgb 5 0 R /Gray 6 0 R "
        "/Idx 7 0 R /Key 8 0 R /Soft 9 0 R /Short 11 0 R /Stencil 12 0 R >> >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        rgb,
        gray4,
        indexed,
        keyed,
        soft,
        smask,
        shortData,
        stencil,
    });
    GSharedObject<GOPage> page = Page(pdf);
    ASSERT_TRUE(page);
    renderedtest::SelectAll(*page);
    const GRectBase<double> box(0, 0, 1000, 2600);
    GprRenderedImage shared(*page, box, 72);
    GprFreshlyDecodedImage fresh(*page, box, 72);
    // The page renders in three bands.
    ASSERT_EQ(shared.BandRectOf(0).y1, 1250);
    // The second band must also end before the page does. With a single band there would be no
    // sharing between bands to test.
    ASSERT_LT(shared.BandRectOf(1250).y1, 2600);
    const int64_t count = shared.PixelCount();
    ASSERT_EQ(count, fresh.PixelCount());
    GTable<double> a, b;
    int64_t inked = 0, shaped = 0;
    for (int64_t first = 0; first < count; first += 250000) {
        const int64_t end = std::min(count, first + 250000);
        shared.ReadComponents(first, end, a);
        fresh.ReadComponents(first, end, b);
        // Must hold before the comparison, which reads a.Count() values from both tables.
        ASSERT_EQ(a.Count(), b.Count());
        // Compares bytes rather than numbers, so even 0.0 against -0.0 would fail.
        ASSERT_EQ(0, std::memcmp(a.Data(), b.Data(), sizeof(double) * a.Count())) << "components from " << first;
        for (int32_t k = 0; k < a.Count(); ++k) inked += a[k] != 0;
        // Refills a, so the components have to be counted before this call.
        shared.ReadShapeAndOpacity(first, end, a);
        // Two values a pixel, shape first, so a step of 2 skips the opacities.
        for (int32_t k = 0; k < a.Count(); k += 2) shaped += a[k] != 0;
        fresh.ReadShapeAndOpacity(first, end, b);
        ASSERT_EQ(a.Count(), b.Count());
        ASSERT_EQ(0, std::memcmp(a.Data(), b.Data(), sizeof(double) * a.Count())) << "shape from " << first;
    }
    // The images painted the page.
    EXPECT_GT(inked, count);
    // Counts pixels, while inked above counts components, of which a pixel can add several.
    EXPECT_GT(shaped, count / 2);
}

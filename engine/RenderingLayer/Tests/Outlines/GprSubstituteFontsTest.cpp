// The standard font that stands in for an unembedded font, chosen from its
// name and its descriptor; and the stand-ins drawn page after page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GOContextScope.h"
#include "GTable.h"
#include "GprRenderedImage.h"
#include "GprSubstituteFonts.h"
#include "RenderedImageTestSupport.h"

namespace {

struct SubstituteCase {
    const char* name;
    int64_t flags;
    double italicAngle;
    double weight;
    const char* standIn;
};

TEST(GprSubstituteFontsTest, StandardFontOfTheKind) {
    const std::vector<SubstituteCase> cases = {
        {"Arial", 32, 0, 0, "Helvetica"},
        {"Arial,Bold", 32, 0, 0, "Helvetica-Bold"},
        {"Arial-ItalicMT", 96, -12, 0, "Helvetica-Oblique"},
        {"Arial-BoldItalicMT", 32, 0, 0, "Helvetica-BoldOblique"},
        {"Tahoma", 32, 0, 0, "Helvetica"},
        {"Verdana", 32, 0, 700, "Helvetica-Bold"},
        {"Calibri", 32 | (1 << 18), 0, 0, "Helvetica-Bold"},
        // Sans serif by name wins over a serif flag.
        {"DejaVuSans", 34, 0, 0, "Helvetica"},
        {"TimesNewRomanPSMT", 34, 0, 0, "Times-Roman"},
        {"TimesNewRoman,BoldItalic", 32, 0, 0, "Times-BoldItalic"},
        {"Georgia", 34, 0, 0, "Times-Roman"},
        {"Garamond-Semibold", 32, 0, 0, "Times-Bold"},
        {"Unknown", 2 | (1 << 6), 0, 0, "Times-Italic"},
        {"CourierNewPSMT", 33, 0, 0, "Courier"},
        {"Consolas", 1, 0, 0, "Courier"},
        {"DejaVuSansMono-Bold", 0, 0, 0, "Courier-Bold"},
        {"LucidaConsole", 1 | (1 << 6), 0, 0, "Courier-Oblique"},
        {"Courier New,BoldItalic", 0, 0, 0, "Courier-BoldOblique"},
        {"", 0, 0, 0, "Helvetica"},
    };
    for (const SubstituteCase& c : cases)
        EXPECT_EQ(GprStandardSubstituteName(c.name, c.flags, c.italicAngle, c.weight), c.standIn) << c.name;
}

// The pages of a file in an unembedded font draw with the same stand-in
// however many were drawn before: the same page in two renderings is
// identical and drawn as the standard font it stands for, each rendering
// tells what stood in for the font, and a page between them of other
// glyphs does not change that.
class GprSubstituteFontsRenderTest : public renderedtest::RenderedImageTest {
protected:
    // Page 1 of the PDF rendered in CMYK at 72 dpi, with the substitutions
    // the rendering tells.
    void Render(const std::string& pdf, gorendertest::Pnm& out,
                std::vector<GprSubstituteFonts::Substitution>* substitutions = nullptr) {
        GSharedObject<GOPage> page = Page(pdf);
        ASSERT_TRUE(page);
        GOContextScope documentScope(fDocument.get());
        GOContextScope pageScope(page.Get());
        renderedtest::SelectAll(*page);
        GprRenderedImage image(*page, GprPageRenderBox(*page, GOPage::kCropBox), 72);
        GTable<double> values;
        image.ReadComponents(0, image.PixelCount(), values);
        out.width = image.GetDeviceRect().x1 - image.GetDeviceRect().x0;
        out.height = image.GetDeviceRect().y1 - image.GetDeviceRect().y0;
        out.depth = 4;
        out.pixels.clear();
        for (int64_t i = 0; i < values.Count(); ++i)
            out.pixels.push_back(static_cast<uint8_t>(std::clamp(values[i], 0.0, 1.0) * 255));
        if (substitutions) *substitutions = image.GetSubstitutions();
    }
};

// Codes 65 to 68 (A to D) in a font of `entries`, on a page of 120 x 60.
std::string TextPage(const std::string& codes, const std::string& entries) {
    return renderedtest::OnePagePdf(
        "[0 0 120 60]",
        "<< /Font << /F1 << /Type /Font " + entries +
            " /FirstChar 65 /LastChar 68 /Widths [667 667 722 722] /Encoding /WinAnsiEncoding >> >> >>",
        "0 0 0 1 k BT /F1 30 Tf 10 15 Td <" + codes + "> Tj ET");
}

TEST_F(GprSubstituteFontsRenderTest, EveryPageDrawsWithTheSameStandIn) {
    const std::string unembedded = "/Subtype /TrueType /BaseFont /NoSuchSans";
    gorendertest::Pnm first, between, again, reference;
    std::vector<GprSubstituteFonts::Substitution> told, toldAgain;
    ASSERT_NO_FATAL_FAILURE(Render(TextPage("41424344", unembedded), first, &told));
    ASSERT_NO_FATAL_FAILURE(Render(TextPage("44434241", unembedded), between));
    ASSERT_NO_FATAL_FAILURE(Render(TextPage("41424344", unembedded), again, &toldAgain));
    ASSERT_NO_FATAL_FAILURE(Render(TextPage("41424344", "/Subtype /Type1 /BaseFont /Helvetica"), reference));
    EXPECT_EQ(gorendertest::DifferingPixels(first, again), 0);
    EXPECT_EQ(gorendertest::DifferingPixels(first, reference), 0);
    EXPECT_GT(gorendertest::DifferingPixels(first, between), 0);
    int32_t inked = 0;
    for (size_t i = 3; i < first.pixels.size(); i += 4) inked += first.pixels[i] > 128 ? 1 : 0;
    EXPECT_GT(inked, 100);
    for (const auto* substitutions : {&told, &toldAgain}) {
        ASSERT_EQ(substitutions->size(), 1u);
        EXPECT_EQ((*substitutions)[0].font, "NoSuchSans");
        EXPECT_EQ((*substitutions)[0].standIns, std::vector<std::string>{"NimbusSans-Regular"});
    }
}

}  // namespace

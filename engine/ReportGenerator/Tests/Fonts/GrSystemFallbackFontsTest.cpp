// The installed fallback fonts of reports: the list walks the alternate
// fonts, then the installed ones; a character no earlier font draws is drawn
// by a composite font of the report whose codes are glyph ids, and finishing
// the report embeds a subset of the program with the widths and a ToUnicode
// map of the glyphs drawn. pdffonts and pdftotext read the saved file.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "GADocSaveParams.h"
#include "GAStream.h"
#include "GEncoding.h"
#include "GOContent.h"
#include "GOGraphicsState.h"
#include "GOPage.h"
#include "GOType0FontResource.h"
#include "GRectBase.h"
#include "GUnicodeEncoding.h"
#include "GrPDFReportFontsTestSupport.h"
#include "GrSystemFallbackFonts.h"
#include "OvExceptionTestSupport.h"

namespace {

class GrSystemFallbackFontsTest : public grfonttest::FontsTest {
protected:
    void TearDown() override {
        GrSystemFallbackFonts::Forget(Report());
        FontsTest::TearDown();
    }

    // The first font of the list that draws the text exactly, with its
    // encoding; null when none does.
    static GOFontResource* FontFor(GtxFontIterator& fonts, const GString& text, const GEncoding*& encoding) {
        fonts.Reset();
        while (fonts.Next()) {
            encoding = fonts.Encoding();
            GBuffer bytes;
            if (encoding && text.ConvertTo(bytes, encoding) == kEncodingExact) return fonts.Font();
        }
        encoding = nullptr;
        return nullptr;
    }

    static GString Utf8(const char* text) { return GString(text, GUTF8Encoding::Instance()); }
};

}  // namespace

TEST_F(GrSystemFallbackFontsTest, AnInstalledFontDrawsWhatTheOthersLackAndIsEmbeddedAsASubset) {
    GrReportFallbackFontIterator fonts(Report());
    if (GrSystemFallbackFonts::InstalledCount() == 0) GTEST_SKIP() << "no installed TrueType fonts";
    EXPECT_TRUE(fonts.IsValid());
    EXPECT_EQ(ovtest::ThrownId([&] { fonts.Font(); }), 2450);
    const GString snowman = Utf8("\xE2\x98\x83");  // U+2603
    const GEncoding* encoding = nullptr;
    GOFontResource* font = FontFor(fonts, snowman, encoding);
    if (!font) GTEST_SKIP() << "no installed font draws U+2603";
    EXPECT_EQ(font->GetFontType(), GOFontResource::kType0);
    EXPECT_EQ(font->GetDocument().GetDocImp(), Report().GetDocImp());
    EXPECT_EQ(font->GetTextEncoding(), encoding);
    // Two bytes a character, the glyph id; one it lacks is substituted.
    GBuffer codes;
    ASSERT_EQ(snowman.ConvertTo(codes, encoding), kEncodingExact);
    ASSERT_EQ(codes.Length(), 2);
    const uint32_t glyph = (static_cast<uint32_t>(codes.Data()[0]) << 8) | codes.Data()[1];
    EXPECT_NE(glyph, 0u);
    GBuffer back;
    EXPECT_EQ(encoding->ToUnicode(codes, GUnicodeEncoding::Instance(), back), kEncodingExact);
    EXPECT_EQ(GString(back, GUnicodeEncoding::Instance()), snowman);
    GBuffer lacking;
    EXPECT_NE(Utf8("\xEF\xBF\xBF").ConvertTo(lacking, encoding), kEncodingExact);  // U+FFFF
    // The same font again, and the width of the glyph for the layout.
    EXPECT_EQ(FontFor(fonts, snowman, encoding), font);
    auto* type0 = dynamic_cast<GOType0FontResource*>(font);
    ASSERT_TRUE(type0);
    EXPECT_GT(type0->GetWidth(glyph), 0);
    EXPECT_EQ(type0->GetCMapName(), "Identity-H");

    // Drawn on a page, finished and saved.
    fReport->InsertNewPage(0, GRectBase<double>(0, 0, 200, 100));
    GSharedObject<GOPage> page = fReport->GetPage(0);
    GOGraphicsState style = GOGraphicsState::GetDefault();
    style.SetFont(font);
    style.SetFontSize(12);
    page->GetContent()->Append(new GOText(snowman, style));
    page->WriteContent(true);
    GrSystemFallbackFonts::Finish(Report());
    ovtest::ScratchDir scratch;
    const std::string file = scratch.File("report.pdf");
    Report().Save(GADocSaveParams(0, GPathName(file.c_str()), 0, 0));
    if (ovtest::HaveTool("pdffonts")) {
        std::string listed;
        ASSERT_EQ(ovtest::RunToolCapture({"pdffonts", file}, listed), 0);
        EXPECT_TRUE(std::regex_search(
            listed, std::regex("\n[A-Z]{6}\\+[A-Za-z0-9-]+ +CID TrueType +Identity-H +yes +yes +yes ")))
            << listed;
    }
    if (ovtest::HaveTool("pdftotext")) {
        std::string text;
        ASSERT_EQ(ovtest::RunToolCapture({"pdftotext", file, "-"}, text), 0);
        EXPECT_NE(text.find("\xE2\x98\x83"), std::string::npos) << text;
    }
    if (ovtest::HaveTool("qpdf")) {
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", file}, check), 0) << check;
    }
}

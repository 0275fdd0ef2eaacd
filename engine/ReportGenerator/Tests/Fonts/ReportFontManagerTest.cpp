// The fonts of one report: by name from the template, the standard 14, the
// alternate fonts and the factory, with the fallbacks by language and the
// language put back when the manager goes.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "GOVFixtureSupport.h"
#include "GrBase14FontResource.h"
#include "GrPDFReportFontsTestSupport.h"
#include "ReportFontManager.h"

namespace {

class ReportFontManagerTest : public grfonttest::FontsTest {
protected:
    void SetUp() override {
        grfonttest::FontsTest::SetUp();
        grfonttest::MakeLanguage("deDE");
        grfonttest::MakeLanguage("jaJA");
    }
    bool InReport(GOFontResource* font) const { return font && font->GetDocument().GetDocImp() == Report().GetDocImp(); }

    // A one-page file whose texts use a font of that name and Courier.
    GODocument* TemplateDocument(const std::string& fontName = "TemplateSans") {
        const std::string path = fScratch.File(fontName + ".pdf");
        const std::string content = "BT /F1 10 Tf (a) Tj ET BT /F2 9 Tf (b) Tj ET";
        govfixture::WriteFile(
            path, govfixture::PdfOfObjects(
                      {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /Font << /F1 5 0 R /F2 6 0 R "
                       ">> >> /Contents 4 0 R >>",
                       govfixture::Stream("", content), "<< /Type /Font /Subtype /Type1 /BaseFont /" + fontName + " >>",
                       "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"}));
        return new GODocument(GPathName(path.c_str()));
    }
};

}  // namespace

TEST_F(ReportFontManagerTest, FoundFontsAreKeptAndFailedNamesAskedAgain) {
    ReportFontManager fonts(Report());
    GOFontResource* helvetica = fonts.GetFont(GString("Helvetica"), false);
    ASSERT_TRUE(helvetica);
    EXPECT_TRUE(dynamic_cast<GrBase14FontResource*>(helvetica));
    EXPECT_TRUE(InReport(helvetica));
    EXPECT_EQ(fonts.GetFont(GString("Helvetica"), false), helvetica);
    GOFontResource* bold = fonts.GetFont(GString("Helvetica-Bold"), false);
    ASSERT_TRUE(dynamic_cast<GrBase14FontResource*>(bold));
    EXPECT_NE(bold, helvetica);
    EXPECT_EQ(grfonttest::BaseName(bold), "Helvetica-Bold");
    // Not known yet, then known from the template: a failure is not kept.
    EXPECT_EQ(fonts.GetFont(GString("TemplateSans"), false), nullptr);
    fonts.LoadFontTemplates(TemplateDocument(), true);
    GOFontResource* templated = fonts.GetFont(GString("TemplateSans"), false);
    ASSERT_TRUE(templated);
    EXPECT_TRUE(InReport(templated));
    EXPECT_EQ(grfonttest::BaseName(templated), "TemplateSans");
    EXPECT_EQ(fonts.GetFont(GString("TemplateSans"), false), templated);
    // The template's Courier comes before the standard 14.
    GOFontResource* courier = fonts.GetFont(GString("Courier"), false);
    ASSERT_TRUE(courier);
    EXPECT_FALSE(dynamic_cast<GrBase14FontResource*>(courier));
    EXPECT_TRUE(InReport(courier));
    EXPECT_EQ(fonts.GetFont(GString("NoSuchFont"), false), nullptr);
    EXPECT_TRUE(fonts.GetReplacedLanguage().IsEmpty());
}

// Another template takes the place of the first with its fonts; the fonts
// already given stay.
TEST_F(ReportFontManagerTest, AnotherTemplateReplacesTheFirst) {
    ReportFontManager fonts(Report());
    fonts.LoadFontTemplates(TemplateDocument("FirstSans"), true);
    GOFontResource* first = fonts.GetFont(GString("FirstSans"), false);
    ASSERT_TRUE(first);
    std::unique_ptr<GODocument> second(TemplateDocument("SecondSans"));
    fonts.LoadFontTemplates(second.get(), false);
    EXPECT_EQ(fonts.GetFont(GString("FirstSans"), false), first);
    EXPECT_EQ(grfonttest::BaseName(first), "FirstSans");
    GOFontResource* other = fonts.GetFont(GString("SecondSans"), false);
    ASSERT_TRUE(other);
    EXPECT_TRUE(InReport(other));
    fonts.LoadFontTemplates(nullptr, false);
    EXPECT_EQ(fonts.GetFont(GString("NotInEither"), false), nullptr);
}

TEST_F(ReportFontManagerTest, AnUnknownFontFallsBackToTheLanguagesFont) {
    ASSERT_TRUE(GStringTable::SetLanguage(GString("deDE")));
    {
        ReportFontManager fonts(Report());
        GOFontResource* font = fonts.GetFont(GString("NoSuchLayoutFont"), true);
        EXPECT_EQ(grfonttest::BaseName(font), "Helvetica");
        EXPECT_EQ(grfonttest::CurrentLanguage(), "deDE");
        EXPECT_EQ(fonts.GetFont(GString("NoSuchLayoutFont"), false), nullptr);
    }
    EXPECT_EQ(grfonttest::CurrentLanguage(), "deDE");
}

// Japanese without a Japanese font: Helvetica, the report in English, and
// Japanese again once the report's manager is gone.
TEST_F(ReportFontManagerTest, WithoutTheLanguagesFontTheReportIsEnglish) {
    ASSERT_TRUE(GStringTable::SetLanguage(GString("jaJA")));
    {
        ReportFontManager fonts(Report());
        GOFontResource* font = fonts.GetFont(GString("NoSuchLayoutFont"), true);
        ASSERT_TRUE(font);
        if (GrPDFReportAltFontHolder::GetInstance()->GetFontCount() > 0) {
            // This machine's factory makes the Japanese font by name.
            EXPECT_EQ(grfonttest::CurrentLanguage(), "jaJA");
            return;
        }
        EXPECT_EQ(grfonttest::BaseName(font), "Helvetica");
        EXPECT_EQ(grfonttest::CurrentLanguage(), "enUS");
        EXPECT_EQ(grfonttest::Text(fonts.GetReplacedLanguage()), "jaJA");
        fonts.SwitchToEnglish();
        EXPECT_EQ(grfonttest::Text(fonts.GetReplacedLanguage()), "jaJA");
    }
    EXPECT_EQ(grfonttest::CurrentLanguage(), "jaJA");
}

TEST_F(ReportFontManagerTest, TheLanguageComesBackWhenAReportFails) {
    ASSERT_TRUE(GStringTable::SetLanguage(GString("deDE")));
    try {
        ReportFontManager fonts(Report());
        fonts.SwitchToEnglish();
        EXPECT_EQ(grfonttest::CurrentLanguage(), "enUS");
        throw std::runtime_error("report failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(grfonttest::CurrentLanguage(), "deDE");
    // A manager that switched nothing changes nothing.
    ASSERT_TRUE(GStringTable::SetLanguage(GString("enUS")));
    { ReportFontManager fonts(Report()); }
    EXPECT_EQ(grfonttest::CurrentLanguage(), "enUS");
}

TEST_F(ReportFontManagerTest, TheAlternateFontOfTheFileServesJapanese) {
    UseFile(AlternateFontsFile({{"JapaneseFont", "HiraMinPro-W3"}}));
    ASSERT_TRUE(GStringTable::SetLanguage(GString("jaJA")));
    {
        ReportFontManager fonts(Report());
        GOFontResource* byName = fonts.GetFont(GString("HiraMinPro-W3"), false);
        ASSERT_TRUE(byName);
        EXPECT_TRUE(InReport(byName));
        EXPECT_EQ(byName->GetFontType(), GOFontResource::kType0);
        // The language's report font (MS-PGothic) is not there: the file's
        // Japanese font is, under its recorded name.
        EXPECT_EQ(fonts.GetFont(GString("NoSuchLayoutFont"), true), byName);
        EXPECT_EQ(grfonttest::CurrentLanguage(), "jaJA");
    }
    EXPECT_EQ(grfonttest::CurrentLanguage(), "jaJA");
}

// The alternate fonts of reports: read from the alternate-fonts file or made
// by name, let go when the scratch document closes, and walked by the
// fallback-font list that places them in a report document.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "GADocSignals.h"
#include "GSignal.h"
#include "OvExceptionTestSupport.h"
#include "GrPDFReportFontsTestSupport.h"

namespace {

// Follows alternate fonts from a file on disk, through the one shared holder, to the copies that
// GrAltFontIterator places in a report. Tests name the file with UseFile before the first question
// to the holder, because the holder reads it only when asked and then stays loaded. The fixture
// installs a fresh holder and report for each test, and some tests swap the holder again
// themselves.
class GrPDFReportAltFontHolderTest : public grfonttest::FontsTest {
protected:
    // Looks the instance up at each call, because tests replace it. It must not be called after
    // SetInstance(nullptr), as the result is dereferenced.
    GrPDFReportAltFontHolder& Holder() { return *GrPDFReportAltFontHolder::GetInstance(); }
};

}  // namespace

TEST_F(GrPDFReportAltFontHolderTest, NamesOfReportAndAlternateFonts) {
    EXPECT_EQ(grfonttest::Text(ReportFontNameForLanguage(GString("jaJA"))), "MS-PGothic");
    EXPECT_EQ(grfonttest::Text(ReportFontNameForLanguage(GString("zhCN"))), "SimHei");
    EXPECT_EQ(grfonttest::Text(ReportFontNameForLanguage(GString("deDE"))), "Helvetica");
    EXPECT_EQ(grfonttest::Text(ReportFontNameForLanguage(GString("enUS"))), "Helvetica");
    for (const char* name : {"Kai Regular", "SimHei", "MS-PGothic", "Osaka", "HiraMinPro-W3"})
        EXPECT_TRUE(IsAlternateFontName(GString(name))) << name;
    // The match is exact: lower case, a trailing blank, an empty name or another weight is enough
    // to fail.
    for (const char* name : {"Helvetica", "simhei", "Osaka ", "", "HiraMinPro-W6"})
        EXPECT_FALSE(IsAlternateFontName(GString(name))) << name;
}

// Entries of the file become the fonts, by language; the first object of an
// entry must be a text with a font, anything else is passed over.
TEST_F(GrPDFReportAltFontHolderTest, TheFileGivesTheFontsOfItsTextEntries) {
    // The empty name makes AlternateFontsFile store a path object in place of a text.
    UseFile(AlternateFontsFile({{"JapaneseFont", "HiraMinPro-W3"}, {"SimplifiedChineseFont", ""}}));
    GrPDFReportAltFontHolder& holder = Holder();
    // Setting the path reads nothing; the first query below does.
    EXPECT_FALSE(holder.IsLoaded());
    GString name;
    ASSERT_TRUE(holder.AlternateFontNameForLanguage(GString("jaJA"), name));
    EXPECT_EQ(grfonttest::Text(name), "HiraMinPro-W3");
    EXPECT_FALSE(holder.AlternateFontNameForLanguage(GString("zhCN"), name));
    // The variable still held "HiraMinPro-W3" from the query before, so a failed lookup clears its
    // output.
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_FALSE(holder.AlternateFontNameForLanguage(GString("deDE"), name));
    // The Chinese entry holds no text; the factory makes no "SimHei" here.
    ASSERT_EQ(holder.GetFontCount(), 1);
    GOFontResource* font = holder.GetFont(0);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetFontType(), GOFontResource::kType0);
    EXPECT_EQ(grfonttest::BaseName(font), "HiraMinPro-W3");
    // The holder keeps its fonts in the scratch document, not in the report.
    EXPECT_EQ(font->GetDocument().GetDocImp(), GADoc::GetScratchDoc().GetDocImp());
    EXPECT_EQ(holder.GetFont(1), nullptr);
    EXPECT_EQ(holder.GetFont(-1), nullptr);

    GrAltFontIterator fonts(Report());
    GOFontResource* placed = fonts.FindAlternateFontByName(GString("HiraMinPro-W3"));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->GetDocument().GetDocImp(), Report().GetDocImp());
    EXPECT_EQ(grfonttest::BaseName(placed), "HiraMinPro-W3");
    // The same pointer comes back, so a font is placed once per list however often it is asked
    // for.
    EXPECT_EQ(fonts.FindAlternateFontByName(GString("HiraMinPro-W3")), placed);
    EXPECT_EQ(fonts.FindAlternateFontByName(GString("Osaka")), nullptr);
    // Only alternate names are looked for.
    EXPECT_EQ(fonts.FindAlternateFontByName(GString("Helvetica")), nullptr);
}

TEST_F(GrPDFReportAltFontHolderTest, AMissingOrBrokenFileIsNoError) {
    const std::string broken = fScratch.File("broken.rep");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the holder opens the file.
    std::ofstream(broken) << "%PDF-1.4\nnot a container\n";
    for (const std::string& path : {fScratch.File("missing.rep"), broken, std::string()}) {
        // A new holder for each path, since one already loaded would answer from the round before.
        GrPDFReportAltFontHolder::SetInstance(new GrPDFReportAltFontHolder());
        UseFile(path);
        GString name;
        EXPECT_FALSE(Holder().AlternateFontNameForLanguage(GString("jaJA"), name)) << path;
        // Loaded means that reading was tried, not that it succeeded.
        EXPECT_TRUE(Holder().IsLoaded());
        // The fonts made by name: none where the factory finds no installed
        // program of those names.
        for (int32_t i = 0; i < Holder().GetFontCount(); ++i) EXPECT_TRUE(Holder().GetFont(i));
    }
    // The failed read left the file as it was.
    EXPECT_EQ(ovtest::ReadFileBytes(broken), "%PDF-1.4\nnot a container\n");
}

TEST_F(GrPDFReportAltFontHolderTest, ClosingTheScratchDocumentEmptiesTheHolder) {
    UseFile(AlternateFontsFile({{"JapaneseFont", "HiraMinPro-W3"}}));
    // Asking for the count is enough to load the file.
    ASSERT_EQ(Holder().GetFontCount(), 1);
    // Another document's close changes nothing.
    GSignal<GADoc>::Get(kGADocWillClose)->Send(Report());
    EXPECT_TRUE(Holder().IsLoaded());
    // Only the signal is sent; the scratch document stays open, so the reload below can put fonts
    // into it again.
    GSignal<GADoc>::Get(kGADocWillClose)->Send(GADoc::GetScratchDoc());
    EXPECT_FALSE(Holder().IsLoaded());
    GString name;
    ASSERT_TRUE(Holder().AlternateFontNameForLanguage(GString("jaJA"), name));
    EXPECT_TRUE(Holder().IsLoaded());
    EXPECT_EQ(Holder().GetFontCount(), 1);
}

TEST_F(GrPDFReportAltFontHolderTest, TheListWalksTheFontsAndClonesGoOnFromTheirPlace) {
    // The entries are written Japanese first, so the Chinese-first order seen below is not the
    // order of writing.
    UseFile(AlternateFontsFile({{"JapaneseFont", "HiraMinPro-W3"}, {"SimplifiedChineseFont", "SimHei"}}));
    GrAltFontIterator fonts(Report());
    // A fresh list stands before its first font: valid, yet Font throws until Next has been
    // called.
    EXPECT_TRUE(fonts.IsValid());
    EXPECT_EQ(ovtest::ThrownId([&] { fonts.Font(); }), 2450);
    // Chinese first, then Japanese.
    ASSERT_TRUE(fonts.Next());
    EXPECT_EQ(grfonttest::BaseName(fonts.Font()), "SimHei");
    EXPECT_EQ(fonts.Encoding(), Holder().GetFont(0)->GetTextEncoding());
    std::unique_ptr<GtxFontIterator> clone(fonts.Clone());
    // The clone was taken on font 0, so its first Next reaches font 1.
    ASSERT_TRUE(clone->Next());
    GOFontResource* second = clone->Font();
    EXPECT_EQ(grfonttest::BaseName(second), "HiraMinPro-W3");
    EXPECT_EQ(second->GetDocument().GetDocImp(), Report().GetDocImp());
    // The original stays where it was; the placed fonts are shared.
    EXPECT_EQ(grfonttest::BaseName(fonts.Font()), "SimHei");
    ASSERT_TRUE(fonts.Next());
    // The clone has already placed this font, and the original gets that very object, not a second
    // copy.
    EXPECT_EQ(fonts.Font(), second);
    // Taken on the last font, before the original runs past the end.
    std::unique_ptr<GtxFontIterator> atEnd(fonts.Clone());
    EXPECT_FALSE(fonts.Next());
    EXPECT_FALSE(fonts.IsValid());
    EXPECT_FALSE(fonts.Next());
    EXPECT_EQ(ovtest::ThrownId([&] { fonts.Font(); }), 2450);
    EXPECT_EQ(atEnd->Font(), second);
    EXPECT_FALSE(atEnd->Next());
    // Reset goes back to before the first font, so Next is needed before Font works again.
    fonts.Reset();
    EXPECT_TRUE(fonts.IsValid());
    ASSERT_TRUE(fonts.Next());
    EXPECT_EQ(grfonttest::BaseName(fonts.Font()), "SimHei");
}

TEST_F(GrPDFReportAltFontHolderTest, WithoutFontsTheListIsNeverValid) {
    UseFile(AlternateFontsFile({{"JapaneseFont", ""}}));
    GrAltFontIterator fonts(Report());
    // The factory may still make fonts by name when the file gives none, so an empty list cannot
    // be taken for granted.
    if (Holder().GetFontCount() > 0) GTEST_SKIP() << "the factory makes CJK fonts by name on this machine";
    EXPECT_FALSE(fonts.IsValid());
    EXPECT_FALSE(fonts.Next());
    EXPECT_EQ(ovtest::ThrownId([&] { fonts.Font(); }), 2450);
    // With no holder at all, a list acts as an empty one.
    GrPDFReportAltFontHolder::SetInstance(nullptr);
    GrAltFontIterator none(Report());
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(none.Next());
    EXPECT_EQ(none.FindAlternateFontByName(GString("SimHei")), nullptr);
}

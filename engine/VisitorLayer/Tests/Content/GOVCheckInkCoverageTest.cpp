// The ink-coverage check over rendered pages: what it reports for a page,
// how a page that cannot be rendered is handled by its failure level, and
// its stored and named parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GCColorManipulation.h"
#include "GException.h"
#include "GICCProfileReader.h"
#include "GODocument.h"
#include "GOInkCoverageTestPages.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOPage.h"
#include "GOVCheckInkCoverage.h"
#include "GOVDocumentTestSupport.h"
#include "GOVManagedColorTestSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GName.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "GrRecordObject.h"
#include "GrValueString.h"
#include "GprLayer.h"
#include "GrRecordedTestSupport.h"
#include "GrValueViewingMode.h"
#include "OvTestSupport.h"

namespace {

class GOVCheckInkCoverageTest : public govdoctest::DocumentTest {
protected:
    void SetUp() override {
        govdoctest::DocumentTest::SetUp();
        ASSERT_TRUE(GprLayerStart());
    }
    void TearDown() override {
        fOpened.reset();
        GprLayerStop();
        govdoctest::DocumentTest::TearDown();
    }
    GODocument& Open(const std::string& pdf) {
        const std::string path = fScratch.File("page" + std::to_string(fCount++) + ".pdf");
        FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(pdf.data(), 1, pdf.size(), out);
        std::fclose(out);
        fOpened.reset(new GODocument(GPathName(path.c_str())));
        return *fOpened;
    }
    // The page-space rectangles of the hit as one bounding box "x0 y0 x1 y1",
    // or "none" without a hit.
    static std::string Bounds(const GOVCheckInkCoverage& check, size_t records) {
        if (records == 0 || check.GetRects().Count() == 0) return "none";
        GRectBase<double> all = check.GetRects()[0];
        for (int32_t i = 1; i < check.GetRects().Count(); ++i) all.Unite(check.GetRects()[i]);
        char text[96];
        std::snprintf(text, sizeof text, "%g %g %g %g", all.left, all.bottom, all.right, all.top);
        return text;
    }

    ovtest::ScratchDir fScratch;
    std::unique_ptr<GODocument> fOpened;
    int fCount = 0;
};

const char* const kHeavy = "1 1 1 1 k 0 0 20 20 re f";

// A spot ink that a page lays over its process inks.
const char* const kGoldResources =
    "/ColorSpace << /CS1 [/Separation /Gold /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] "
    "/C1 [0 0.3 1 0] /N 1 >>] >> /ExtGState << /OP << /OP true /op true /OPM 1 >> >>";

// A page whose heavy square lies in the layer named `layer` ("Hidden" is off
// in the default configuration, "Shown" on); "none" puts it outside layers.
std::string LayeredPage(const std::string& layer) {
    const std::string square = std::string(kHeavy);
    const std::string content = layer == "none" ? square : "/OC /" + layer + " BDC " + square + " EMC";
    return inktest::OnePageWithCatalog(
        "/OCProperties << /OCGs [5 0 R 6 0 R] /D << /Order [5 0 R 6 0 R] /OFF [5 0 R] >> >>",
        "/MediaBox [0 0 20 20]", content, "/Properties << /Hidden 5 0 R /Shown 6 0 R >>",
        {"<< /Type /OCG /Name (Hidden) >>", "<< /Type /OCG /Name (Shown) >>"});
}

// A blank page of 20 x 20 points with a stamp over all of it whose
// appearance is the heavy square, under the annotation flags `flags`.
std::string StampedPage(int32_t flags) {
    const std::string appearance = kHeavy;
    return inktest::OnePageWithCatalog(
        "", "/MediaBox [0 0 20 20] /Annots [5 0 R]", "", "",
        {"<< /Type /Annot /Subtype /Stamp /Rect [0 0 20 20] /F " + std::to_string(flags) + " /AP << /N 6 0 R >> >>",
         "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length " + std::to_string(appearance.size()) +
             " >>\nstream\n" + appearance + "\nendstream"});
}

}  // namespace

TEST_F(GOVCheckInkCoverageTest, PagesAreJudgedByTheirWindows) {
    struct Case {
        const char* name;
        std::string pdf;
        int32_t reference, compare;
        double side;
        int32_t box;
        const char* bounds;
    } cases[] = {
        {"400 % everywhere is one hit", inktest::OnePage(20, 20, kHeavy), 300, 6, 0.0, 1, "0 0 20 20"},
        {"300.0 % is not above 300", inktest::OnePage(20, 20, "0.75 0.75 0.75 0.75 k 0 0 20 20 re f"), 300, 6, 0.0,
         1, "none"},
        {"300.9 % is 300", inktest::OnePage(20, 20, "0.75225 0.75225 0.75225 0.75225 k 0 0 20 20 re f"), 300, 6,
         0.0, 1, "none"},
        {"300.9 % is 300 for \">=\" too", inktest::OnePage(20, 20, "0.75225 0.75225 0.75225 0.75225 k 0 0 20 20 re f"),
         301, 5, 0.0, 1, "none"},
        {"301 % is above 300", inktest::OnePage(20, 20, "0.7525 0.7525 0.7525 0.7525 k 0 0 20 20 re f"), 300, 6,
         0.0, 1, "0 0 20 20"},
        {"operator 0 searches as >", inktest::OnePage(20, 20, kHeavy), 300, 0, 0.0, 1, "0 0 20 20"},
        {"operator 7 searches as >", inktest::OnePage(20, 20, "0 0 0 0.5 k 0 0 20 20 re f"), 300, 7, 0.0, 1,
         "none"},
        {"< finds the blank page", inktest::OnePage(20, 20, ""), 10, 1, 10.9, 1, "0 0 20 20"},
        {"box 0 is the MediaBox", inktest::OnePage(20, 20, kHeavy), 300, 6, 0.0, 0, "0 0 20 20"},
        {"box 9 is the MediaBox", inktest::OnePage(20, 20, kHeavy), 300, 6, 0.0, 9, "0 0 20 20"},
        {"the trim box is cut to the MediaBox",
         inktest::OnePageWithBoxes("/MediaBox [0 0 20 20] /TrimBox [10 0 40 20]", kHeavy), 300, 6, 0.0, 4,
         "10 0 20 20"},
        {"a thin heavy strip at the edge falls below",
         inktest::OnePage(21, 20, "1 1 1 1 k 20 0 1 20 re f"), 300, 6, 10.0, 1, "none"},
        // The default side gives cells of one pixel: only the window right
        // over a square of 2 x 2 points is all ink.
        {"cells of 1 pixel", inktest::OnePage(20, 20, "1 1 1 1 k 10 10 2 2 re f"), 300, 6, 0.0, 1, "10 10 12 12"},
        {"a side below 2 is cells of 1 pixel", inktest::OnePage(20, 20, "1 1 1 1 k 10 10 2 2 re f"), 300, 6, 1.9, 1,
         "10 10 12 12"},
        // 10.9 points make cells of 5 pixels: the square of 10 fills one
        // window (cells of 10 would see it at 100 %).
        {"cells of 5 pixels", inktest::OnePage(20, 20, "1 1 1 1 k 5 5 10 10 re f"), 300, 6, 10.9, 1, "5 5 15 15"},
        // A box of 5 points and cells of 10: the filler column has no ink,
        // so the window is 100 % (the cell's 200 % beside nothing).
        {"a narrow box is judged with a blank column", inktest::OnePage(5, 20, kHeavy), 99, 6, 20.0, 1, "0 0 20 20"},
        {"a narrow box's windows are 100 %", inktest::OnePage(5, 20, kHeavy), 100, 6, 20.0, 1, "none"},
        {"a low box is judged with a blank row", inktest::OnePage(20, 5, kHeavy), 99, 6, 20.0, 1, "0 -15 20 5"},
        {"a low box's windows are 100 %", inktest::OnePage(20, 5, kHeavy), 100, 6, 20.0, 1, "none"},
        {"content in a hidden layer does not count", LayeredPage("Hidden"), 300, 6, 0.0, 1, "none"},
        {"content in a shown layer counts", LayeredPage("Shown"), 300, 6, 0.0, 1, "0 0 20 20"},
        {"content outside layers counts", LayeredPage("none"), 300, 6, 0.0, 1, "0 0 20 20"},
        // A spot at 100 % laid over 400 % of process inks is 500 %.
        {"every channel counts", inktest::OnePage(20, 20, std::string(kHeavy) + " /OP gs /CS1 cs 1 scn 0 0 20 20 re f",
                                                  kGoldResources),
         450, 6, 0.0, 1, "0 0 20 20"},
        {"without the spot 400 % is below 450", inktest::OnePage(20, 20, kHeavy), 450, 6, 0.0, 1, "none"},
        // The page is judged as it prints: with its printing annotations.
        {"a printing stamp's ink counts", StampedPage(4), 300, 6, 0.0, 1, "0 0 20 20"},
        {"a stamp that does not print does not count", StampedPage(0), 300, 6, 0.0, 1, "none"},
        {"a hidden stamp does not count", StampedPage(6), 300, 6, 0.0, 1, "none"},
        // NoView hides an annotation on screen only: with Print it prints.
        {"a printing stamp not shown on screen counts", StampedPage(36), 300, 6, 0.0, 1, "0 0 20 20"},
    };
    for (const Case& c : cases) {
        GODocument& document = Open(c.pdf);
        GOVCheckInkCoverage check(c.reference, c.compare, c.side, c.box);
        check.SetLevel(3);
        govdoctest::RunVisitorOverPages(check, document);
        size_t records = 0;
        for (const std::string& value : govdoctest::Logged(check)) records += value.rfind("Instances=", 0) == 0;
        EXPECT_EQ(Bounds(check, records), c.bounds) << c.name;
        EXPECT_LE(records, 1u) << c.name;
    }
}

// The hit carries the highlight form of its page under
// "SeverityHighlighting": the grey rectangles and the image of the render.
TEST_F(GOVCheckInkCoverageTest, AHitCarriesItsHighlightForm) {
    GODocument& document =
        Open(inktest::OnePageWithBoxes("/MediaBox [0 0 30 20] /TrimBox [5 4 25 14]", "1 1 1 1 k 0 0 30 20 re f"));
    GOVCheckInkCoverage check(300, 6, 0.0, 4);
    check.SetLevel(3);
    govdoctest::RunVisitorOverPages(check, document);
    std::vector<const GrValueViewingMode*> views;
    for (const grtest::RecordedValue& recorded : grtest::Recorded(fDatabase, check.GetConfiguration()))
        if (recorded.name == "SeverityHighlighting")
            views.push_back(dynamic_cast<const GrValueViewingMode*>(recorded.value));
    ASSERT_EQ(views.size(), 1u);
    ASSERT_TRUE(views[0]);
    ASSERT_TRUE(views[0]->GetXObject());
    GOContextScope scope(&document);
    GOForm form(views[0]->GetXObject());
    GRectBase<double> box;
    form.GetBBox(box);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.top, 20);
    ASSERT_EQ(form.GetContent()->GetCount(), 3);
    auto* image = dynamic_cast<GOImage*>(form.GetContent()->GetAt(2));
    ASSERT_TRUE(image);
    int32_t width = 0, height = 0;
    image->GetSize(width, height);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 10);
    EXPECT_EQ(Bounds(check, 1), "5 4 25 14");
}

TEST_F(GOVCheckInkCoverageTest, APageThatCannotBeRenderedFollowsTheFailureLevel) {
    const std::string pdf = inktest::OnePageWithBoxes("/MediaBox [0 0 9999999999999 9999999999999]", kHeavy);
    for (int32_t level : {1, 2, 3}) {
        GODocument& document = Open(pdf);
        GOVCheckInkCoverage check(300, 6, 0.0, 1);
        check.SetLevel(3);
        check.SetFailureLevel(level);
        check.EnableLogging(true);
        check.PrepareConfiguration();
        GSharedObject<GOPage> page = document.GetPage(0);
        if (level == 3) {
            EXPECT_THROW(check.LogPage(page.Get()), GException);
            continue;
        }
        EXPECT_NO_THROW(check.LogPage(page.Get()));
        check.FinishLogging();
        EXPECT_TRUE(govdoctest::Logged(check).empty()) << level;
        size_t failures = 0;
        for (const grtest::RecordedValue& recorded : grtest::Recorded(fDatabase, check.GetFailureConfiguration()))
            if (recorded.name == "Reason") ++failures;
        EXPECT_EQ(failures, level == 2 ? 1u : 0u) << level;
    }
}

// Each font that the page's rendering drew with an installed stand-in is
// noted with the stand-in's name: an unembedded CID font of Japan1 with
// the collection font, an unembedded simple font with the standard font of
// its kind; a font whose glyph no installed font has is noted as left out.
// Embedded and standard fonts are not noted.
TEST_F(GOVCheckInkCoverageTest, FontsDrawnWithStandInsAreNoted) {
    if (ovtest::ReadFileBytes("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf").empty())
        GTEST_SKIP() << "needs Droid Sans Fallback";
    const std::string content = "BT 0 0 0 1 k /F1 20 Tf 5 50 Td <034b> Tj /F2 20 Tf (A) Tj /F3 20 Tf (B) Tj "
                                "/F4 20 Tf (C) Tj ET";
    const std::string pdf = inktest::OnePageWithCatalog(
        "", "/MediaBox [0 0 200 100]", content, "/Font << /F1 5 0 R /F2 8 0 R /F3 9 0 R /F4 10 0 R >>",
        {"<< /Type /Font /Subtype /Type0 /BaseFont /NoSuchGothic /Encoding /Identity-H /DescendantFonts [6 0 R] >>",
         "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /NoSuchGothic /CIDSystemInfo << /Registry (Adobe) "
         "/Ordering (Japan1) /Supplement 2 >> /FontDescriptor 7 0 R >>",
         "<< /Type /FontDescriptor /FontName /NoSuchGothic /Flags 4 /FontBBox [0 -200 1000 900] /ItalicAngle 0 "
         "/Ascent 880 /Descent -120 /CapHeight 700 /StemV 80 >>",
         "<< /Type /Font /Subtype /TrueType /BaseFont /NoSuchSerif,Bold /FirstChar 65 /LastChar 65 /Widths [722] "
         "/Encoding /WinAnsiEncoding /FontDescriptor 11 0 R >>",
         "<< /Type /Font /Subtype /Type1 /BaseFont /NoSuchFontAnywhere /Encoding << /Differences [66 /noSuchGlyph] >> "
         ">>",
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
         "<< /Type /FontDescriptor /FontName /NoSuchSerif,Bold /Flags 34 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
         "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>"});
    GODocument& document = Open(pdf);
    GOVCheckInkCoverage check(300, 6, 0.0, 1);
    check.SetLevel(3);
    govdoctest::RunVisitorOverPages(check, document);
    std::vector<std::string> noted;
    grtest::ForEachPageObject(fDatabase, document.GetGADoc(), 1, [&](int32_t message, const GrRecordObject& object) {
        const auto text = [&](const char* name) {
            const auto* value = dynamic_cast<const GrValueString*>(object.GetValue(GName(name)));
            return value ? value->GetText().ToStdString(GUTF8Encoding::Instance()) : std::string("-");
        };
        noted.push_back(std::to_string(message) + " " + text("FontName") + " " + text("SubstituteFont"));
    });
    std::sort(noted.begin(), noted.end());
    EXPECT_EQ(noted, (std::vector<std::string>{"4310682 NoSuchGothic DroidSansFallback",
                                                "4310682 NoSuchSerif,Bold NimbusRoman-Bold",
                                                "4310683 NoSuchFontAnywhere -"}));
}

// Each page's measure says how its colours were brought into CMYK: by the
// device formulas without profiles; through the RGB and CMYK profiles of
// the colour-management settings when they hold them; through the file's
// output intent in place of the target profile when colour management is
// on and its settings let the output intent override. A page of CMYK
// colours alone converts nothing and has no such note.
TEST_F(GOVCheckInkCoverageTest, TheMeasureSaysHowColoursWereConverted) {
    if (!govmanaged::HaveRGBToCMYK()) GTEST_SKIP() << "needs the Ghostscript profiles";
    const std::string cmyk = ovtest::ReadFileBytes(govmanaged::kCMYKProfile);
    ASSERT_FALSE(cmyk.empty());
    const std::string intent =
        "/OutputIntents [<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier (Test) "
        "/DestOutputProfile 5 0 R >>]";
    const std::string profile =
        "<< /N 4 /Length " + std::to_string(cmyk.size()) + " >>\nstream\n" + cmyk + "\nendstream";
    const std::string rgb = "1 0 0 rg 0 0 10 10 re f 0 0 0 1 k 10 0 10 10 re f";
    struct Case {
        const char* name;
        std::string content;
        int32_t settings;  // 0 none, 1 profiles, 2 profiles, managed, the output intent overriding
        std::string expected;
    };
    GICCProfileReader rgbProfile{GPathName(govmanaged::kRGBProfile)};
    GICCProfileReader cmykProfile{GPathName(govmanaged::kCMYKProfile)};
    GString rgbName, cmykName;
    ASSERT_TRUE(rgbProfile.GetDescription(rgbName) && cmykProfile.GetDescription(cmykName));
    const std::string rgbText = rgbName.ToStdString(GUTF8Encoding::Instance());
    const std::string cmykText = cmykName.ToStdString(GUTF8Encoding::Instance());
    // The run's records gather in one database: the page without a note
    // comes first.
    const Case cases[] = {
        {"CMYK alone", "0 0 0 1 k 10 0 10 10 re f", 1, "-"},
        {"no profiles", rgb, 0, "RGB to CMYK by the device formulas"},
        {"the settings' profiles", rgb, 1,
         "RGB to CMYK through the ICC profiles " + rgbText + " (colour-management settings) and " + cmykText +
             " (colour-management settings)"},
        {"the output intent", rgb, 2,
         "RGB to CMYK through the ICC profiles " + rgbText + " (colour-management settings) and " + cmykText +
             " (output intent)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GCColorManipulation::Level level;
        GCColorManipulation& settings = GCColorManipulation::Instance();
        if (c.settings > 0) {
            for (int32_t stack : {GCColorManipulation::kObjects, GCColorManipulation::kImages}) {
                settings.SetProfile(3, 0, new GICCProfileReader(GPathName(govmanaged::kRGBProfile)), stack);
                settings.SetProfileMode(3, 0, 1, stack);
                settings.SetProfile(4, 1, new GICCProfileReader(GPathName(govmanaged::kCMYKProfile)), stack);
                settings.SetProfileMode(4, 1, 1, stack);
                if (c.settings == 2) {
                    settings.SetCMMMode(1, stack);
                    settings.SetOverrideTargetProfiles(1, stack);
                }
            }
        }
        const std::string pdf = c.settings == 2
                                    ? inktest::OnePageWithCatalog(intent, "/MediaBox [0 0 20 10]", c.content, "",
                                                                  {profile})
                                    : inktest::OnePage(20, 10, c.content);
        GODocument& document = Open(pdf);
        GOVCheckInkCoverage check(300, 6, 0.0, 1);
        check.SetLevel(3);
        govdoctest::RunVisitorOverPages(check, document);
        std::string noted = "-";
        grtest::ForEachPageObject(fDatabase, document.GetGADoc(), 1, [&](int32_t message, const GrRecordObject& object) {
            if (message != 4310695) return;
            const auto* value = dynamic_cast<const GrValueString*>(object.GetValue(GName("Conversion")));
            noted = value ? value->GetText().ToStdString(GUTF8Encoding::Instance()) : "no text";
        });
        EXPECT_EQ(noted, c.expected);
    }
}

TEST_F(GOVCheckInkCoverageTest, StoredAndNamedParameters) {
    GOVCheckInkCoverage check(320, 5, 12.5, 4);
    for (int32_t level : {2, 3}) {
        check.SetFailureLevel(level);
        GOValueDict stored{GADict(Doc(), kGADirect)};
        check.SaveParameters(stored);
        double half = 0;
        ASSERT_TRUE(stored.GetDouble(3, half));
        EXPECT_EQ(half, 6.25);
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>({level == 3 ? 1 : 2}));
        GOVCheckInkCoverage loaded(300, 6, 0.0, 1);
        loaded.LoadParameters(stored);
        EXPECT_EQ(loaded.GetReference(), 320);
        EXPECT_EQ(loaded.GetCompareOperator(), 5);
        EXPECT_EQ(loaded.GetWindowSide(), 12.5);
        EXPECT_EQ(loaded.GetPageBox(), 4);
    }
    // Absent keys: the operator becomes "<" and the box 0; the rest stay.
    GOVCheckInkCoverage empty(320, 5, 12.5, 4);
    empty.LoadParameters(GOValueDict{GADict(Doc(), kGADirect)});
    EXPECT_EQ(empty.GetReference(), 320);
    EXPECT_EQ(empty.GetCompareOperator(), 1);
    EXPECT_EQ(empty.GetWindowSide(), 12.5);
    EXPECT_EQ(empty.GetPageBox(), 0);

    // Parameters of the wrong type: the operator becomes "<", the box 0.
    GOVCheckInkCoverage named(320, 5, 12.5, 4);
    named.ReplaceParameter(GBuffer("CompareOperator"), GValue(2.5));
    named.ReplaceParameter(GBuffer("PageBoxType"), GValue(true));
    named.ReplaceParameter(GBuffer("WindowSide"), GValue(20.0));
    named.ApplyParameters();
    EXPECT_EQ(named.GetCompareOperator(), 1);
    EXPECT_EQ(named.GetPageBox(), 0);
    EXPECT_EQ(named.GetWindowSide(), 20.0);
    EXPECT_EQ(named.GetReference(), 320);

    EXPECT_EQ(GOVCheckInkCoverage::SearchCode(1), 1);
    EXPECT_EQ(GOVCheckInkCoverage::SearchCode(2), 3);
    EXPECT_EQ(GOVCheckInkCoverage::SearchCode(3), 4);
    EXPECT_EQ(GOVCheckInkCoverage::SearchCode(4), 5);
    EXPECT_EQ(GOVCheckInkCoverage::SearchCode(5), 6);
    for (int32_t other : {0, 6, 7}) EXPECT_EQ(GOVCheckInkCoverage::SearchCode(other), 2);
}

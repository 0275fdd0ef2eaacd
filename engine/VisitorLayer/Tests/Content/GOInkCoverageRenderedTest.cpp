// The ink-coverage areas of rendered pages: the same scan as over images,
// with every channel of the rendering counting (a gray rendering inverted,
// spot channels added), a rendering narrower than a block judged with a
// blank column, and far areas joined by a bridge of matching blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GOColorValue.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOInkCoverageCalculator.h"
#include "GOInkCoverageTestPages.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOVDocumentTestSupport.h"
#include "GOVManagedColorTestSupport.h"
#include "GPathName.h"
#include "GprLayer.h"
#include "GprRenderedImage.h"
#include "OvTestSupport.h"
#include "RenderOracle.h"

namespace {

class GOInkCoverageRenderedTest : public govdoctest::DocumentTest {
protected:
    void SetUp() override {
        govdoctest::DocumentTest::SetUp();
        ASSERT_TRUE(GprLayerStart());
    }
    void TearDown() override {
        fImage.reset();
        fPage = GSharedObject<GOPage>();
        fPageScope.reset();
        fDocumentScope.reset();
        fOpened.reset();
        GprLayerStop();
        govdoctest::DocumentTest::TearDown();
    }

    // The page rendered at 72 dpi, in CMYK or in DeviceGray on white.
    GprRenderedImage& Render(const std::string& pdf, bool gray = false) {
        fImage.reset();
        fPage = GSharedObject<GOPage>();
        fPageScope.reset();
        fDocumentScope.reset();
        const std::string path = fScratch.File("page" + std::to_string(fCount++) + ".pdf");
        FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(pdf.data(), 1, pdf.size(), out);
        std::fclose(out);
        fOpened.reset(new GODocument(GPathName(path.c_str())));
        fDocumentScope.reset(new GOContextScope(fOpened.get()));
        fPage = fOpened->GetPage(0);
        fPageScope.reset(new GOContextScope(fPage.Get()));
        renderedtest::SelectAll(*fPage);
        const GRectBase<double> box = fPage->GetBox(0, true);
        if (gray) {
            GTable<double> one;
            one.Append(1);
            const GOColorNValue white(one);
            fImage.reset(new GprRenderedImage(*fPage, box, 72, GOObjectFactory::GetInstance()->GetDeviceGraySpace(),
                                              &white));
        } else {
            fImage.reset(new GprRenderedImage(*fPage, box, 72));
        }
        return *fImage;
    }

    // The areas as "x0,y0-x1,y1 ..." per area, areas split by "|".
    static std::string AreasText(GOInkCoverageCalculator& calculator, int32_t cell, int32_t comparison,
                                 int32_t reference) {
        std::vector<GOInkCoverageArea> areas;
        calculator.FindAreas(cell, cell, comparison, reference, areas);
        std::string text;
        for (const GOInkCoverageArea& area : areas) {
            if (!text.empty()) text += "|";
            for (size_t i = 0; i < area.size(); ++i)
                text += (i ? " " : "") + std::to_string(area[i].x0) + "," + std::to_string(area[i].y0) + "-" +
                        std::to_string(area[i].x1) + "," + std::to_string(area[i].y1);
        }
        return text;
    }

    ovtest::ScratchDir fScratch;
    std::unique_ptr<GODocument> fOpened;
    std::unique_ptr<GOContextScope> fDocumentScope;
    GSharedObject<GOPage> fPage;
    std::unique_ptr<GOContextScope> fPageScope;
    std::unique_ptr<GprRenderedImage> fImage;
    int fCount = 0;
};

// A rendering that counts the bands it renders.
class CountingRender : public GprRenderedImage {
public:
    CountingRender(GOPage& page, const GRectBase<double>& box) : GprRenderedImage(page, box, 72) {}
    int32_t bands = 0;

protected:
    GprRenderedBand RenderBand(const GprRect& rect) override {
        ++bands;
        return GprRenderedImage::RenderBand(rect);
    }
};

}  // namespace

// The search for one matching window renders no band below the first
// window that matches; the search for all renders them all.
TEST_F(GOInkCoverageRenderedTest, HasAreaStopsAtTheFirstMatchingWindow) {
    Render(inktest::OnePage(500, 5000, "1 1 1 1 k 0 4980 500 20 re f"));
    const GRectBase<double> box = fPage->GetBox(0, true);
    CountingRender first(*fPage, box);
    ASSERT_LT(first.BandRectOf(0).y1, first.GetDeviceRect().y1) << "the page must take more than one band";
    GOInkCoverageCalculator stopping;
    stopping.SetRenderedImage(first);
    EXPECT_TRUE(stopping.HasArea(10, 10, 2, 300));
    EXPECT_EQ(first.bands, 1);
    CountingRender all(*fPage, box);
    GOInkCoverageCalculator finding;
    finding.SetRenderedImage(all);
    std::vector<GOInkCoverageArea> areas;
    finding.FindAreas(10, 10, 2, 300, areas);
    EXPECT_EQ(areas.size(), 1u);
    EXPECT_GT(all.bands, 1);
}

TEST_F(GOInkCoverageRenderedTest, UniformCMYKIsJudgedByItsWholePercentage) {
    GOInkCoverageCalculator calculator;
    calculator.SetRenderedImage(Render(inktest::OnePage(20, 20, "0.8 0.8 0.8 0.8 k 0 0 20 20 re f")));
    ASSERT_TRUE(calculator.IsMeasurable());
    EXPECT_EQ(calculator.GetWidth(), 20);
    EXPECT_FALSE(calculator.IsInverted());
    struct Case {
        int32_t comparison, reference;
        const char* areas;
    } cases[] = {{2, 300, "0,0-20,20"}, {2, 320, ""}, {4, 320, "0,0-20,20"}, {6, 321, ""}, {7, 0, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(AreasText(calculator, 10, c.comparison, c.reference), c.areas) << c.comparison << " " << c.reference;
        EXPECT_EQ(calculator.HasArea(10, 10, c.comparison, c.reference), *c.areas != 0) << c.comparison;
    }
}

TEST_F(GOInkCoverageRenderedTest, GrayIsInvertedAndSpotsCount) {
    GOInkCoverageCalculator gray;
    gray.SetRenderedImage(Render(inktest::OnePage(20, 20, "0.25 g 0 0 20 20 re f"), true));
    EXPECT_TRUE(gray.IsInverted());
    EXPECT_EQ(AreasText(gray, 10, 4, 75), "0,0-20,20");
    // A spot at tint 1 over cyan 0.5: 150 %.
    GOInkCoverageCalculator spot;
    spot.SetRenderedImage(Render(
        inktest::OnePage(20, 20, "0.5 0 0 0 k 0 0 20 20 re f /OP gs /CS1 cs 1 scn 0 0 20 20 re f",
                "/ColorSpace << /CS1 [/Separation /Gold /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] "
                "/C1 [0 0.3 1 0] /N 1 >>] >> /ExtGState << /OP << /OP true /op true /OPM 1 >> >>")));
    EXPECT_FALSE(spot.IsInverted());
    EXPECT_EQ(AreasText(spot, 10, 4, 150), "0,0-20,20");
}

TEST_F(GOInkCoverageRenderedTest, NarrowRenderingsAndBridges) {
    // Five pixels of 400 % in a cell of ten: 200 % over the cell, 100 % over
    // a block with the blank column beside it.
    GOInkCoverageCalculator narrow;
    narrow.SetRenderedImage(Render(inktest::OnePage(5, 20, "0 0 0 1 k 1 1 1 1 k 0 0 5 20 re f")));
    EXPECT_EQ(AreasText(narrow, 10, 4, 100), "0,0-20,20");
    // Two far squares are two areas; a bridge of matching blocks makes one.
    const std::string squares = "1 1 1 1 k 0 0 20 20 re f 60 0 20 20 re f ";
    GOInkCoverageCalculator apart;
    apart.SetRenderedImage(Render(inktest::OnePage(80, 20, squares)));
    EXPECT_EQ(AreasText(apart, 10, 6, 400), "0,0-20,20|60,0-80,20");
    GOInkCoverageCalculator bridged;
    bridged.SetRenderedImage(Render(inktest::OnePage(80, 20, squares + "20 0 40 20 re f")));
    EXPECT_EQ(AreasText(bridged, 10, 6, 400), "0,0-80,20");
}

// With an RGB source and a CMYK target profile in the colour-management
// settings, colour management itself left off, RGB paths and images are
// measured as the profiles print them (transicc's values for the same
// profiles, rich black for black); gray and CMYK keep their inks. Without
// the profiles the device formulas hold. At "> 250 %" only the rich black
// is flagged.
TEST_F(GOInkCoverageRenderedTest, RGBIsMeasuredThroughTheProfilesSet) {
    if (!govmanaged::HaveRGBToCMYK()) GTEST_SKIP() << "needs transicc and the Ghostscript profiles";
    // 10-point squares: RGB black, RGB red, gray black, CMYK, an RGB image of
    // one black sample.
    const std::string content =
        "0 0 0 rg 0 0 10 10 re f 1 0 0 rg 10 0 10 10 re f 0 g 20 0 10 10 re f 0.2 0.3 0.4 0.5 k 30 0 10 10 re f "
        "q 10 0 0 10 40 0 cm BI /W 1 /H 1 /CS /RGB /BPC 8 ID\n" + std::string(3, '\0') + "\nEI Q";
    const std::vector<double> black = ovtest::TransiccValues(govmanaged::kRGBProfile, govmanaged::kCMYKProfile,
                                                             "0 0 0", fScratch.File("black.txt"));
    const std::vector<double> red = ovtest::TransiccValues(govmanaged::kRGBProfile, govmanaged::kCMYKProfile,
                                                           "255 0 0", fScratch.File("red.txt"));
    ASSERT_EQ(black.size(), 4u);
    ASSERT_EQ(red.size(), 4u);
    const std::vector<double> deviceBlack = {0, 0, 0, 100}, deviceRed = {0, 100, 100, 0}, plate = {20, 30, 40, 50};
    for (bool profiles : {false, true}) {
        SCOPED_TRACE(profiles ? "profiles set" : "no profiles");
        GCColorManipulation::Level level;
        if (profiles) {
            GCColorManipulation& settings = GCColorManipulation::Instance();
            for (int32_t stack : {GCColorManipulation::kObjects, GCColorManipulation::kImages}) {
                settings.SetProfile(3, 0, new GICCProfileReader(GPathName(govmanaged::kRGBProfile)), stack);
                settings.SetProfileMode(3, 0, 1, stack);
                settings.SetProfile(4, 1, new GICCProfileReader(GPathName(govmanaged::kCMYKProfile)), stack);
                settings.SetProfileMode(4, 1, 1, stack);
            }
            ASSERT_FALSE(settings.IsColorManaged(1));
        }
        GprRenderedImage& image = Render(inktest::OnePage(50, 10, content));
        const std::vector<double>* expected[] = {profiles ? &black : &deviceBlack, profiles ? &red : &deviceRed,
                                                 &deviceBlack, &plate, profiles ? &black : &deviceBlack};
        for (int32_t square = 0; square < 5; ++square) {
            GTable<double> values;
            const int64_t pixel = 5 * 50 + 10 * square + 5;
            image.ReadComponents(pixel, pixel + 1, values);
            ASSERT_GE(values.Count(), 4);
            for (int32_t k = 0; k < 4; ++k)
                EXPECT_NEAR(values[k], (*expected[square])[k] / 100, 1.5 / 255) << "square " << square << " ink " << k;
        }
        GOInkCoverageCalculator calculator;
        calculator.SetRenderedImage(image);
        EXPECT_EQ(AreasText(calculator, 5, 2, 250), profiles ? "0,0-10,10|40,0-50,10" : "");
    }
}

// CalRGB and Lab colours describe themselves: with a CMYK target profile in
// the colour-management settings (colour management itself off) they are
// measured as that profile prints them. A Lab colour gives transicc's
// values for the profile; a CalRGB red of the sRGB primaries and white
// point gives the sRGB profile's red. Without the profile the device
// formulas hold (a pure red has no black).
TEST_F(GOInkCoverageRenderedTest, CalRGBAndLabAreMeasuredThroughTheTargetProfile) {
    if (!govmanaged::HaveRGBToCMYK()) GTEST_SKIP() << "needs transicc and the Ghostscript profiles";
    const std::string resources =
        "/ColorSpace << /L [/Lab << /WhitePoint [0.9505 1 1.089] /Range [-128 127 -128 127] >>] "
        "/C [/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [2.2 2.2 2.2] "
        "/Matrix [0.4124 0.2126 0.0193 0.3576 0.7152 0.1192 0.1805 0.0722 0.9505] >>] >>";
    const std::string content = "/L cs 50 20 -30 sc 0 0 10 10 re f /C cs 1 0 0 sc 10 0 10 10 re f";
    const std::vector<double> lab = ovtest::TransiccValues("*Lab", govmanaged::kCMYKProfile, "50 20 -30",
                                                           fScratch.File("lab.txt"));
    const std::vector<double> red = ovtest::TransiccValues(govmanaged::kRGBProfile, govmanaged::kCMYKProfile,
                                                           "255 0 0", fScratch.File("red.txt"));
    ASSERT_EQ(lab.size(), 4u);
    ASSERT_EQ(red.size(), 4u);
    for (bool profile : {false, true}) {
        SCOPED_TRACE(profile ? "target profile set" : "no profiles");
        GCColorManipulation::Level level;
        if (profile) {
            GCColorManipulation& settings = GCColorManipulation::Instance();
            for (int32_t stack : {GCColorManipulation::kObjects, GCColorManipulation::kImages}) {
                settings.SetProfile(4, 1, new GICCProfileReader(GPathName(govmanaged::kCMYKProfile)), stack);
                settings.SetProfileMode(4, 1, 1, stack);
            }
        }
        GprRenderedImage& image = Render(inktest::OnePage(20, 10, content, resources));
        GTable<double> values;
        image.ReadComponents(5 * 20 + 5, 5 * 20 + 6, values);
        ASSERT_GE(values.Count(), 4);
        if (profile) {
            for (int32_t k = 0; k < 4; ++k) EXPECT_NEAR(values[k], lab[static_cast<size_t>(k)] / 100, 2.0 / 255) << k;
        }
        image.ReadComponents(5 * 20 + 15, 5 * 20 + 16, values);
        ASSERT_GE(values.Count(), 4);
        for (int32_t k = 0; k < 4; ++k) {
            if (profile) {
                EXPECT_NEAR(values[k], red[static_cast<size_t>(k)] / 100, 3.0 / 100) << k;
            } else if (k == 3) {
                EXPECT_EQ(values[k], 0);
            }
        }
    }
}

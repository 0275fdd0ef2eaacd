// The colour-information gatherer and its report: which spaces and values a
// page's objects file, how deep the walk collects, and which bases count.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GOColorInfoReport.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVGatherColorInfo.h"
#include "GTable.h"
#include "OvTestSupport.h"

namespace {

// A page with two Indexed spaces over DeviceRGB, a coloured pattern fill, one
// RGB value in two equal CalRGB arrays, a form painting DeviceCMYK and a
// Square annotation with a grey border colour and a DeviceCMYK interior; a
// Separation space with a DeviceGray alternate.
std::vector<std::string> GOVGCIPage() {
    const std::string cal = "[/CalRGB << /WhitePoint [0.9505 1 1.089] >>]";
    const std::string content =
        "/I1 cs 0 sc 0 0 5 5 re f /I2 cs 1 sc 0 0 5 5 re f\n"
        "/Pattern cs /P1 scn 0 0 5 5 re f\n"
        "/C1 cs 1 0 0 sc 0 0 5 5 re f /C2 cs 1 0 0 sc 0 0 5 5 re f /C2 cs 0 1 0 sc 0 0 5 5 re f\n"
        "/Fm1 Do\n"
        "/S1 cs 1 sc 0 0 5 5 re f\n";
    return {"<< /Type /Catalog /Pages 2 0 R >>",
            govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Annots [7 0 R] "
            "/Resources << /ColorSpace << /I1 [/Indexed /DeviceRGB 1 <ff000000ff00>] "
            "/I2 [/Indexed /DeviceRGB 0 <0000ff>] /C1 " + cal + " /C2 " + cal +
            " /S1 [/Separation /Spot /DeviceGray << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>] >> "
            "/Pattern << /P1 5 0 R >> /XObject << /Fm1 6 0 R >> >> >>",
            govfixture::Stream("", content),
            govfixture::Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] "
                               "/XStep 10 /YStep 10 /Resources << >>",
                               "0 0 1 rg 0 0 5 5 re f"),
            govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 0 1 k 0 0 5 5 re f"),
            "<< /Type /Annot /Subtype /Square /Rect [10 10 20 20] /C [0.5] /IC [0 0 0 1] >>"};
}

std::vector<int32_t> GOVGCISorted(std::vector<int32_t> types) {
    std::sort(types.begin(), types.end());
    return types;
}

class GOVGatherColorInfoTest : public govdoctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        const std::string path = fScratch.File("colours.pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(GOVGCIPage()));
        fOpened.reset(new GODocument(GPathName(path.c_str())));
    }
    void TearDown() override {
        fOpened.reset();
        DocumentTest::TearDown();
    }
    // The spaces gathered from the first page (of the test's document when
    // none is given), as their type codes in filing order.
    std::vector<int32_t> Gather(GOColorInfoReport& report, int32_t recursive, bool groups, bool annotations,
                                GODocument* document = nullptr) {
        GSharedObject<GOPage> page = (document ? document : fOpened.get())->GetPage(0);
        EXPECT_TRUE(page);
        if (!page) return {};
        GOVGatherColorInfo gatherer(&report, recursive, groups, annotations);
        page->Accept(gatherer);
        EXPECT_EQ(gatherer.GetDepth(), 0);
        std::vector<int32_t> types;
        for (int32_t i = 0; i < report.GetSpaceCount(); ++i) types.push_back(report.GetSpace(i)->GetColorSpaceType());
        return types;
    }
    ovtest::ScratchDir fScratch;
    std::unique_ptr<GODocument> fOpened;
};

TEST_F(GOVGatherColorInfoTest, DirectColoursOnlyWithoutRecursion) {
    GOColorInfoReport report(1);
    // DeviceRGB once for both Indexed spaces, the pattern files nothing, the
    // two CalRGB arrays are one space; the form's DeviceCMYK lies deeper.
    EXPECT_EQ(Gather(report, 0, false, false),
              std::vector<int32_t>({GOColorSpaceResource::kDeviceRGB, GOColorSpaceResource::kCalRGB,
                                    GOColorSpaceResource::kSeparation}));
    // The Indexed bases: red and blue; the CalRGB red twice and green.
    EXPECT_EQ(report.GetValueCount(0), 2);
    EXPECT_EQ(report.GetValueCount(1), 2);
    GOColorInfoReport::ColorIterator it = report.BeginColors();
    GOColorSpec color;
    int32_t colours = 0;
    while (report.NextColor(it, color)) {
        ++colours;
        EXPECT_TRUE(color.GetValue() != nullptr);
    }
    EXPECT_EQ(colours, 5);  // and the Separation tint
    EXPECT_FALSE(report.NextColor(it, color));
}

TEST_F(GOVGatherColorInfoTest, RecursionEntersFormsAndAnnotationsAreAskedFor) {
    struct Row {
        int32_t recursive;
        bool annotations;
        std::vector<int32_t> expected;
    };
    const int32_t rgb = GOColorSpaceResource::kDeviceRGB, cal = GOColorSpaceResource::kCalRGB,
                  cmyk = GOColorSpaceResource::kDeviceCMYK, gray = GOColorSpaceResource::kDeviceGray,
                  sep = GOColorSpaceResource::kSeparation;
    const Row rows[] = {
        {1, false, {rgb, cal, cmyk, sep}},
        {0, true, {rgb, cal, gray, cmyk, sep}},
        {1, true, {rgb, cal, cmyk, gray, sep}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.recursive) + " " + std::to_string(row.annotations));
        GOColorInfoReport report(0);
        EXPECT_EQ(GOVGCISorted(Gather(report, row.recursive, false, row.annotations)), GOVGCISorted(row.expected));
        // A report of spaces only yields no colour.
        GOColorInfoReport::ColorIterator it = report.BeginColors();
        GOColorSpec color;
        EXPECT_FALSE(report.NextColor(it, color));
        EXPECT_EQ(report.GetValueCount(0), 0);
    }
}

// An uncoloured pattern fill counts by its colour in the underlying space.
// What an uncoloured pattern's cell and a "d1" Type 3 glyph paint takes the
// colour of their use, so their own colour operators file nothing; a "d0"
// glyph files its own colours.
TEST_F(GOVGatherColorInfoTest, UncolouredContentsFileTheColourOfTheirUse) {
    const std::string path = fScratch.File("uncoloured.pdf");
    govfixture::WriteFile(
        path,
        govfixture::PdfOfObjects(
            {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
             "/Resources << /ColorSpace << /UP [/Pattern /DeviceCMYK] >> /Pattern << /P2 5 0 R >> "
             "/Font << /T3 6 0 R >> >> >>",
             govfixture::Stream("", "/UP cs 0.25 0.5 0.75 1 /P2 scn 0 0 5 5 re f\n"
                                    "BT /T3 10 Tf 0 g (ab) Tj ET"),
             govfixture::Stream("/Type /Pattern /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] "
                                "/XStep 10 /YStep 10 /Resources << >>",
                                "1 0 0 rg 0 0 5 5 re f"),
             "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 10 10] /FontMatrix [0.1 0 0 0.1 0 0] "
             "/CharProcs << /a 7 0 R /b 8 0 R >> /Encoding << /Type /Encoding /Differences [97 /a /b] >> "
             "/FirstChar 97 /LastChar 98 /Widths [10 10] "
             "/Resources << /ColorSpace << /L [/Lab << /WhitePoint [0.9505 1 1.089] >>] >> >> >>",
             govfixture::Stream("", "10 0 0 0 10 10 d1 0 0 1 rg 0 0 5 5 re f"),
             govfixture::Stream("", "10 0 d0 /L cs 50 0 0 sc 0 0 5 5 re f")}));
    GODocument document{GPathName(path.c_str())};
    const int32_t cmyk = GOColorSpaceResource::kDeviceCMYK, gray = GOColorSpaceResource::kDeviceGray,
                  lab = GOColorSpaceResource::kLab;
    struct Row {
        int32_t recursive;
        std::vector<int32_t> expected;
    };
    for (const Row& row : {Row{0, {cmyk, gray}}, Row{1, {cmyk, gray, lab}}}) {
        SCOPED_TRACE(row.recursive);
        GOColorInfoReport report(1);
        EXPECT_EQ(GOVGCISorted(Gather(report, row.recursive, false, false, &document)), GOVGCISorted(row.expected));
        // The pattern's colour is its CMYK value.
        GOColorInfoReport::ColorIterator it = report.BeginColors();
        GOColorSpec color;
        bool seen = false;
        while (report.NextColor(it, color)) {
            if (color.GetColorSpace()->GetColorSpaceType() != cmyk) continue;
            GTable<double> components;
            color.GetValue()->AppendComponents(components);
            ASSERT_EQ(components.Count(), 4);
            EXPECT_DOUBLE_EQ(components[0], 0.25);
            EXPECT_DOUBLE_EQ(components[3], 1);
            seen = true;
        }
        EXPECT_TRUE(seen);
    }
}

// The report counts its live space walks; a space filed during a walk is met
// by it, and a walk that outlives its report ends.
TEST_F(GOVGatherColorInfoTest, SpaceWalksAreCountedAndOutliveTheirReport) {
    std::unique_ptr<GOColorInfoReport> report(new GOColorInfoReport(0));
    Gather(*report, 0, false, false);
    ASSERT_EQ(report->GetSpaceCount(), 3);
    EXPECT_EQ(report->GetLiveIteratorCount(), 0);
    GOColorInfoReport::SpaceIterator outer = report->BeginSpaces();
    {
        GOColorInfoReport::SpaceIterator inner = report->BeginSpaces();
        EXPECT_EQ(report->GetLiveIteratorCount(), 2);
        int32_t met = 0;
        while (inner.Next()) ++met;
        EXPECT_EQ(met, 3);
        GOColorInfoReport other(0);
        EXPECT_EQ(other.NextSpace(inner), nullptr);  // a walk of another report
    }
    EXPECT_EQ(report->GetLiveIteratorCount(), 1);
    EXPECT_EQ(report->NextSpace(outer), report->GetSpace(0));
    // A space filed mid-walk comes at the end of it.
    Gather(*report, 1, false, false);
    ASSERT_EQ(report->GetSpaceCount(), 4);
    int32_t rest = 0;
    while (outer.Next()) ++rest;
    EXPECT_EQ(rest, 3);
    GOColorInfoReport::SpaceIterator orphan = report->BeginSpaces();
    report.reset();
    EXPECT_EQ(orphan.Next(), nullptr);
    EXPECT_EQ(outer.Next(), nullptr);
}

TEST_F(GOVGatherColorInfoTest, FamiliesCountSpecialSpacesByTheirAlternate) {
    GOColorInfoReport report(0);
    Gather(report, 1, false, false);
    bool gray, rgb, cmyk, cie;
    GOVGatherColorInfo::ClassifySpaces(report, gray, rgb, cmyk, cie);
    EXPECT_TRUE(gray);  // the Separation's alternate
    EXPECT_TRUE(rgb);
    EXPECT_TRUE(cmyk);
    EXPECT_TRUE(cie);
}

}  // namespace

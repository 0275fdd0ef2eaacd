// The highlight overlay of an ink-coverage hit: the colour of each rendered
// pixel by its distance from the reference, the stream that converts a
// render, and the form that greys out the MediaBox and lays the image over
// the checked page box.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GInStream.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOInkCoverageTestPages.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVCheckInkCoverageHighlighting.h"
#include "GOVDocumentTestSupport.h"
#include "GOXObjectResource.h"
#include "GPathName.h"
#include "GprLayer.h"
#include "GprRenderedImage.h"
#include "OvTestSupport.h"
#include "RenderOracle.h"

namespace {

class GOVCheckInkCoverageHighlightingTest : public govdoctest::DocumentTest {
protected:
    void SetUp() override {
        govdoctest::DocumentTest::SetUp();
        ASSERT_TRUE(GprLayerStart());
    }
    void TearDown() override {
        fPage = GSharedObject<GOPage>();
        fPageScope.reset();
        fDocumentScope.reset();
        fOpened.reset();
        GprLayerStop();
        govdoctest::DocumentTest::TearDown();
    }
    GOPage& Open(const std::string& pdf) {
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
        return *fPage;
    }
    // Every byte a stream gives, read in small pieces.
    static std::vector<uint8_t> ReadAll(GInStream& stream) {
        std::vector<uint8_t> bytes;
        GBuffer chunk;
        while (stream.Read(chunk, 7) > 0) bytes.insert(bytes.end(), chunk.Data(), chunk.Data() + chunk.Length());
        return bytes;
    }
    static std::string Rgb(const uint8_t* rgb) {
        return std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " + std::to_string(rgb[2]);
    }

    ovtest::ScratchDir fScratch;
    std::unique_ptr<GODocument> fOpened;
    std::unique_ptr<GOContextScope> fDocumentScope;
    GSharedObject<GOPage> fPage;
    std::unique_ptr<GOContextScope> fPageScope;
    int fCount = 0;
};

// A spot ink that the page lays over its process inks.
const char* const kGoldResources =
    "/ColorSpace << /CS1 [/Separation /Gold /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] "
    "/C1 [0 0.3 1 0] /N 1 >>] >> /ExtGState << /OP << /OP true /op true /OPM 1 >> >>";

}  // namespace

TEST_F(GOVCheckInkCoverageHighlightingTest, PixelsAreColouredByTheirDistanceFromTheReference) {
    struct Case {
        double sum;
        int32_t compare, reference;
        const char* rgb;
    } cases[] = {
        {3.0, 6, 300, "0 0 0"},          // at the reference, ">" leaves it transparent
        {3.0, 5, 300, "255 255 0"},      // ">=": yellow
        {3.009, 6, 300, "0 0 0"},        // 300.9 % is 300 per pixel
        {3.4, 6, 300, "255 51 0"},       // 40 points away
        {3.5, 6, 300, "255 0 0"},        // 50 points: red
        {4.0, 6, 300, "255 0 51"},       // 100 points: a fifth of the way to magenta
        {4.75, 6, 300, "255 0 127"},     // 175 points
        {6.0, 6, 300, "255 0 255"},      // as far as the reference: magenta
        {7.5, 6, 300, "255 0 255"},      // beyond
        {0.0, 1, 300, "255 0 255"},      // "<": blank paper is 300 points below
        {2.0, 2, 200, "255 255 0"},      // "<=" at the reference
        {2.0, 3, 200, "255 255 0"},      // "="
        {2.5, 3, 200, "0 0 0"},
        {2.2, 4, 200, "255 153 0"},      // "!=": 20 points
        {0.95, 6, 40, "255 0 255"},      // a reference of 50 or less: 55 points is magenta
        {1.01, 6, 50, "255 0 255"},      // 51 points from 50
        {0.9, 6, 50, "255 51 0"},        // 40 points from 50 stays on the yellow side
        {4.0, 0, 300, "0 0 0"},          // an unknown operator highlights nothing
        {4.0, 7, 300, "0 0 0"},
    };
    for (const Case& c : cases) {
        uint8_t rgb[3];
        GOVCheckInkCoverageHighlighting::DistanceColor(
            GOVCheckInkCoverageHighlighting::Distance(c.sum, c.compare, c.reference), c.reference, rgb);
        EXPECT_EQ(Rgb(rgb), c.rgb) << c.sum << " " << c.compare << " " << c.reference;
    }
    const GTable<int32_t> key = GOVCheckInkCoverageHighlighting::ColorKeyTable();
    ASSERT_EQ(key.Count(), 6);
    for (int32_t i = 0; i < key.Count(); ++i) EXPECT_EQ(key[i], 0);
}

TEST_F(GOVCheckInkCoverageHighlightingTest, TheStreamConvertsEveryChannelOfTheRender) {
    // Four points in a row: 340 %, 300 %, 400 %, and 400 % of process inks
    // with a spot at 100 % over them (500 %).
    GOPage& page = Open(inktest::OnePage(
        4, 1,
        "1 1 1 0.4 k 0 0 1 1 re f 0.75 0.75 0.75 0.75 k 1 0 1 1 re f 1 1 1 1 k 2 0 2 1 re f "
        "/OP gs /CS1 cs 1 scn 3 0 1 1 re f",
        kGoldResources));
    GprRenderedImage render(page, page.GetBox(1, true), 72);
    GOVCheckInkCoverageHighlighting stream(render, 6, 300);
    EXPECT_EQ(stream.GetProcessCount(), 4);
    EXPECT_EQ(stream.GetSpotCount(), 1);
    const std::vector<uint8_t> bytes = ReadAll(stream);
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(Rgb(&bytes[0]), "255 51 0");
    EXPECT_EQ(Rgb(&bytes[3]), "0 0 0");
    EXPECT_EQ(Rgb(&bytes[6]), "255 0 51");
    EXPECT_EQ(Rgb(&bytes[9]), "255 0 153");
    // A copy goes on from where the stream stood; a rewind starts again.
    stream.Rewind();
    GBuffer first;
    ASSERT_EQ(stream.Read(first, 4), 4);
    std::unique_ptr<GInStream> copy(stream.Clone());
    const std::vector<uint8_t> rest = ReadAll(*copy);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.end()), rest);
}

TEST_F(GOVCheckInkCoverageHighlightingTest, TheFormGreysTheMediaBoxAndLaysTheImageOverThePageBox) {
    // A heavy square inside the trim box of a larger page.
    GOPage& page =
        Open(inktest::OnePageWithBoxes("/MediaBox [0 0 30 20] /TrimBox [5 4 25 14]", "1 1 1 1 k 10 6 4 4 re f"));
    const GRectBase<double> trim = page.GetBox(4, true);
    const GRectBase<double> media = page.GetBox(1, false);
    GSharedObject<GOXObjectResource> resource;
    {
        // The image keeps its samples once the render has gone.
        GprRenderedImage render(page, trim, 72);
        resource = GOVCheckInkCoverageHighlighting::MakeForm(render, 6, 300, trim, media, *fOpened);
    }
    ASSERT_TRUE(resource);
    GOForm form(resource.Get());
    GRectBase<double> box;
    form.GetBBox(box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.bottom, 0);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.top, 20);
    GOContent* content = form.GetContent();
    ASSERT_EQ(content->GetCount(), 3);
    const char* blends[] = {"Multiply", "Saturation"};
    for (int32_t i = 0; i < 2; ++i) {
        auto* grey = dynamic_cast<GOPath*>(content->GetAt(i));
        ASSERT_TRUE(grey) << i;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(grey->GetBlendMode().Data()), grey->GetBlendMode().Length()),
                  blends[i]);
        EXPECT_TRUE(grey->IsFilled());
        EXPECT_FALSE(grey->IsStroked());
        GRectBase<double> painted;
        grey->GetBoundingBox(painted);
        EXPECT_EQ(painted.left, 0);
        EXPECT_EQ(painted.right, 30);
        EXPECT_EQ(painted.top, 20);
        const GOColorSpec& fill = grey->GetFillColor();
        ASSERT_TRUE(fill.GetColorSpace());
        EXPECT_EQ(fill.GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceGray);
    }
    auto* image = dynamic_cast<GOImage*>(content->GetAt(2));
    ASSERT_TRUE(image);
    int32_t width = 0, height = 0;
    image->GetSize(width, height);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 10);
    GMatrixBase<double> matrix;
    image->GetMatrix(matrix);
    EXPECT_EQ(matrix.a, 20);
    EXPECT_EQ(matrix.d, 10);
    EXPECT_EQ(matrix.e, 5);
    EXPECT_EQ(matrix.f, 4);
    EXPECT_EQ(image->GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);
    GTable<int32_t> key;
    ASSERT_TRUE(image->GetColorKeyMask(key));
    EXPECT_EQ(key.Count(), 6);
    std::unique_ptr<GInStream> samples(image->GetSampleStream(false));
    const std::vector<uint8_t> bytes = ReadAll(*samples);
    ASSERT_EQ(bytes.size(), 20u * 10 * 3);
    // 400 % is 100 points above 300: (255, 0, 51) on the square's pixels
    // (columns 5 to 8, rows 4 to 7 from the trim box's top), black elsewhere.
    int32_t coloured = 0;
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const bool inside = x >= 5 && x < 9 && y >= 4 && y < 8;
            EXPECT_EQ(Rgb(&bytes[(y * 20 + x) * 3]), inside ? "255 0 51" : "0 0 0") << x << "," << y;
            coloured += inside;
        }
    EXPECT_EQ(coloured, 16);
}

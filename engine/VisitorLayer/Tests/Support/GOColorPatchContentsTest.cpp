// The colour patch: one filled rectangle in a form of the scratch document
// that follows the pane's size, rewritten once per change; colours of other
// documents are copied with their spaces; pdftoppm shows the colour of a
// page that places the form.
#include "GOColorPatchContents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "GADoc.h"
#include "GAObject.h"
#include "GMemoryInStream.h"
#include "GOCMYKValue.h"
#include "GOColorValue.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOColorSpaceResource.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOTintValue.h"
#include "GOVFixtureSupport.h"
#include "GString.h"
#include "OvTestSupport.h"

namespace {

class GOColorPatchContentsTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> Blank(const std::string& name) {
        return Open(name, {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"});
    }

    // The first object of the patch's form: the rectangle.
    static GOPath* Patch(GOColorPatchContents& patch) {
        GOContextScope scope(GODocument::GetScratchDocument());
        GOContent* content = patch.GetForm()->GetContent();
        return content && content->GetCount() > 0 ? dynamic_cast<GOPath*>(content->GetAt(0)) : nullptr;
    }

    // The middle pixel of page 1 rendered at 72 dpi, as "r g b".
    static std::string MiddlePixel(const std::string& pdf, const std::string& out) {
        if (ovtest::RunTool({"pdftoppm", "-r", "72", "-singlefile", pdf, out}) != 0) return "";
        const std::string ppm = ovtest::ReadFileBytes(out + ".ppm");
        // P6, width, height, 255, then the samples.
        size_t at = 0;
        int fields = 0;
        while (fields < 4 && at < ppm.size()) {
            while (at < ppm.size() && isspace(static_cast<unsigned char>(ppm[at]))) ++at;
            while (at < ppm.size() && !isspace(static_cast<unsigned char>(ppm[at]))) ++at;
            ++fields;
        }
        ++at;
        const size_t middle = at + 3 * (5 * 10 + 5);
        if (middle + 2 >= ppm.size()) return "";
        return std::to_string(static_cast<unsigned char>(ppm[middle])) + " " +
               std::to_string(static_cast<unsigned char>(ppm[middle + 1])) + " " +
               std::to_string(static_cast<unsigned char>(ppm[middle + 2]));
    }

    // A page of a new document that places the patch's form over the page.
    std::string Place(GOColorPatchContents& patch, const std::string& name) {
        std::unique_ptr<GODocument> document = Blank(name + "-in.pdf");
        {
            GOContextScope scope(document.get());
            GSharedObject<GOPage> page = document->GetPage(0);
            GOCloneStrategyDeepRes deep(document->GetGADoc(), 1);
            GOForm* placed = static_cast<GOForm*>(patch.GetForm()->Clone(deep));
            placed->SetMatrix(GMatrixBase<double>(10, 0, 0, 10, 0, 0));
            page->GetContent()->Append(placed);
            EXPECT_TRUE(page->WriteContent(true));
        }
        return Save(*document, name + ".pdf");
    }
};

}  // namespace

TEST_F(GOColorPatchContentsTest, TheSameBoundsTwiceRewriteTheContentOnce) {
    GOColorPatchContents patch;
    ASSERT_NE(patch.GetForm(), nullptr);
    ASSERT_NE(Patch(patch), nullptr);
    patch.SetBounds(0, 0, 40, 20);
    const GAObject first = patch.GetFormObject();
    ASSERT_TRUE(first.IsValid());
    patch.SetBounds(0, 0, 40, 20);
    EXPECT_EQ(patch.GetFormObject().GetObjectImp(), first.GetObjectImp());
    patch.SetBounds(0, 0, 40, 21);
    EXPECT_NE(patch.GetFormObject().GetObjectImp(), first.GetObjectImp());
}

// The unit rectangle is scaled to w - 1 by h - 1, never below 1; an
// unbounded side makes it as large as an integer goes.
TEST_F(GOColorPatchContentsTest, TheScaleFollowsTheBoundsAndNeverFallsBelowOne) {
    const int32_t kMin = std::numeric_limits<int32_t>::min();
    const int32_t kMax = std::numeric_limits<int32_t>::max();
    const struct {
        int32_t left, top, right, bottom;
        double sx, sy;
    } rows[] = {
        {0, 0, 40, 20, 39, 19},
        {5, 5, 6, 5, 1, 1},
        {10, 10, 0, 0, 1, 1},
        {kMin, 0, 10, 10, double(kMax) - 1, double(kMax) - 1},
        {0, 0, kMax, 3, double(kMax) - 1, double(kMax) - 1},
        {-2000000000, 0, 2000000000, 2, 3999999999.0, 1},
    };
    for (const auto& row : rows) {
        GOColorPatchContents patch;
        patch.SetBounds(row.left, row.top, row.right, row.bottom);
        GOPath* path = Patch(patch);
        ASSERT_NE(path, nullptr);
        GMatrixBase<double> m;
        path->GetMatrix(m);
        EXPECT_DOUBLE_EQ(m.a, row.sx) << row.left << " " << row.right;
        EXPECT_DOUBLE_EQ(m.d, row.sy) << row.top << " " << row.bottom;
        EXPECT_EQ(m.b, 0);
        EXPECT_EQ(m.c, 0);
    }
}

// A Separation colour of another document is copied with its space into
// the scratch document; the rendered page shows its alternate's colour.
TEST_F(GOColorPatchContentsTest, AColourOfAnotherDocumentIsCopiedAndShown) {
    std::unique_ptr<GODocument> source = Blank("source.pdf");
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOColorSpaceResource* spot =
        factory->CreateCMYKSeparationSpace(source->GetGADoc(), GString("Spot"), 0, 1, 1, 0);
    ASSERT_NE(spot, nullptr);
    GOColorPatchContents patch;
    patch.SetBounds(0, 0, 10, 10);
    patch.SetColor(GOColorSpec(spot, new GOTintValue(1.0)));
    ASSERT_TRUE(patch.GetColor().HasColorSpace());
    GOColorSpaceResource* copied = patch.GetColor().GetColorSpace();
    EXPECT_NE(copied, spot);
    EXPECT_EQ(copied->GetObject().GetDoc().GetDocImp(), GADoc::GetScratchDoc().GetDocImp());
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "needs pdftoppm";
    const std::string pdf = Place(patch, "spot");
    const std::string pixel = MiddlePixel(pdf, fScratch.File("spot"));
    ASSERT_FALSE(pixel.empty());
    // Full magenta and yellow: a red.
    int r = 0, g = 0, b = 0;
    sscanf(pixel.c_str(), "%d %d %d", &r, &g, &b);
    EXPECT_GT(r, 200) << pixel;
    EXPECT_LT(g, 80) << pixel;
    EXPECT_LT(b, 80) << pixel;

    // CMYK cyan through the same patch: the form shows the new colour.
    patch.SetColor(GOColorSpec(factory->GetDeviceCMYKSpace(), new GOCMYKValue(1, 0, 0, 0)));
    const std::string cyan = MiddlePixel(Place(patch, "cyan"), fScratch.File("cyan"));
    sscanf(cyan.c_str(), "%d %d %d", &r, &g, &b);
    EXPECT_LT(r, 80) << cyan;
    EXPECT_GT(b, 200) << cyan;

    // An ICCBased RGB colour of the other document: its profile comes along.
    const char kRGB[] = "/usr/share/color/icc/sRGB.icc";
    const std::string profile = ovtest::ReadFileBytes(kRGB);
    if (profile.empty()) GTEST_SKIP() << "needs " << kRGB;
    const GBuffer bytes(profile.data(), static_cast<int32_t>(profile.size()));
    GMemoryInStream in(bytes);
    GTable<GORange> ranges;
    GOColorSpaceResource* icc = factory->CreateICCBasedSpace(source->GetGADoc(), in, 3, ranges);
    ASSERT_NE(icc, nullptr);
    GTable<double> components;
    for (double v : {1.0, 0.0, 0.0}) components.Append(v);
    patch.SetColor(GOColorSpec(icc, new GOColorNValue(components)));
    EXPECT_EQ(patch.GetColor().GetColorSpace()->GetObject().GetDoc().GetDocImp(),
              GADoc::GetScratchDoc().GetDocImp());
    const std::string shown = MiddlePixel(Place(patch, "icc"), fScratch.File("icc"));
    sscanf(shown.c_str(), "%d %d %d", &r, &g, &b);
    EXPECT_GT(r, 200) << shown;
    EXPECT_LT(g, 60) << shown;
    EXPECT_LT(b, 60) << shown;
}

// "Add copied graphics": copies pasted behind or in front of the page
// content in their own order, turned with a rotated page, aligned to the
// page box; the stored form's versions; the object table shared by copies;
// the preview that fits or centres the objects. Saved files are checked
// with qpdf, and pages before and after render alike outside the pasted
// area.
#include "GOVAddArbitraryObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GOObjectFactory.h"
#include "GOGraphicsContents.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOVActor.h"
#include "GOVScope.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "OvTestSupport.h"

namespace {

// Filled in pure red, so that the corpus test can look for the square as samples ff 00 00. The
// path comes back as a raw pointer, which the callers put straight into an object table.
GOPath* Square(double x, double y, double side) {
    GOPath* path = new GOPath();
    GOSubPath* square = new GOSubPath();
    square->SetRectangle(GRectBase<double>(x, y, x + side, y + side));
    path->AppendSubPath(square);
    path->SetFillRule(2);
    path->SetFillColor(GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceRGBSpace(), new GORGBValue(1, 0, 0)));
    return path;
}

// Lays the squares out along the x axis with gaps of 5: sides 10, 20 and 30 start at 0, 15 and 40,
// and the group ends at 70.
GOObjectTableRef Squares(std::initializer_list<double> sides) {
    GOObjectTableRef table(new GOObjectTable());
    double x = 0;
    for (double side : sides) {
        table->Append(Square(x, 0, side));
        x += side + 5;
    }
    return table;
}

class GOVAddArbitraryObjectTest : public govfixture::FixtureTest {
protected:
    // The page draws one 50 x 50 square at (300, 200), a size no pasted object shares, so it can
    // be told from the copies. rotate goes into the page dictionary as it stands and is empty for
    // an unturned page.
    std::unique_ptr<GODocument> PageWith(const std::string& name, const std::string& rotate) {
        return Open(name, {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] " + rotate + " /Contents 4 0 R >>",
                           govfixture::Stream("", "300 200 50 50 re f")});
    }

    // The action is not run itself: it expands into visitors, which follow a select-all operator
    // in the chain and run in their order on every page.
    static void Run(GODocument& document, const GOVAddArbitraryObject& action) {
        GTable<GOVisitorBase*> expansion;
        action.AppendExpansion(expansion);
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        for (int32_t i = 0; i < expansion.Count(); ++i) chain.Append(expansion[i]);
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    }

    // The boxes of the page's paths in content order, "w x h at x,y".
    static std::vector<std::string> Paths(GODocument& document) {
        std::vector<std::string> out;
        GOContextScope scope(&document);
        GSharedObject<GOPage> page = document.GetPage(0);
        GOContent* content = page->GetContent();
        // Null content gives an empty list, and objects other than paths are passed over.
        for (int32_t i = 0; content && i < content->GetCount(); ++i) {
            auto* path = dynamic_cast<GOPath*>(content->GetAt(i));
            if (!path) continue;
            GRectBase<double> box;
            path->GetBoundingBox(box);
            char text[96];
            // Rounded to whole points, so that small errors of the placing arithmetic do not reach
            // the compared strings.
            std::snprintf(text, sizeof text, "%gx%g at %g,%g", std::round(box.right - box.left),
                          std::round(box.top - box.bottom), std::round(box.left), std::round(box.bottom));
            out.push_back(text);
        }
        return out;
    }
};

}  // namespace

// Behind the content the copies keep their own order; the group is
// centred on the crop box (anchors 0).
TEST_F(GOVAddArbitraryObjectTest, CopiesGoBehindInTheirOwnOrderOrInFront) {
    for (bool foreground : {false, true}) {
        SCOPED_TRACE(foreground);
        std::unique_ptr<GODocument> document = PageWith("order.pdf", "");
        GOVAddArbitraryObject action;
        action.SetObjects(Squares({10, 20, 30}));
        action.SetForeground(foreground);
        Run(*document, action);
        const std::vector<std::string> paths = Paths(*document);
        ASSERT_EQ(paths.size(), 4u);
        // The group (70 wide, 30 high) centred on 400 x 300.
        const std::vector<std::string> copies = {"10x10 at 165,135", "20x20 at 180,135", "30x30 at 205,135"};
        // Centring puts the group's corner at ((400 - 70) / 2, (300 - 30) / 2) = (165, 135). The
        // squares keep their offsets 0, 15 and 40 and so start at 165, 180 and 205, on one bottom
        // edge because they all stood on y 0. Foreground just moves the page's own square from
        // last to first.
        const std::vector<std::string> expected =
            foreground ? std::vector<std::string>{"50x50 at 300,200", copies[0], copies[1], copies[2]}
                       : std::vector<std::string>{copies[0], copies[1], copies[2], "50x50 at 300,200"};
        EXPECT_EQ(paths, expected);
        const std::string saved = Save(*document, "order-out.pdf");
        if (ovtest::HaveTool("qpdf")) {
            EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        }
    }
}

// A page shown turned by 90 degrees gets copies turned with it: a wide
// bar stays wide as the page is shown.
TEST_F(GOVAddArbitraryObjectTest, APageRotationTurnsTheCopiesFirst) {
    std::unique_ptr<GODocument> document = PageWith("rotated.pdf", "/Rotate 90");
    GOVAddArbitraryObject action;
    GOObjectTableRef bar(new GOObjectTable());
    GOPath* path = new GOPath();
    GOSubPath* rect = new GOSubPath();
    rect->SetRectangle(GRectBase<double>(0, 0, 100, 20));
    path->AppendSubPath(rect);
    path->SetFillRule(2);
    bar->Append(path);
    action.SetObjects(bar);
    Run(*document, action);
    const std::vector<std::string> paths = Paths(*document);
    ASSERT_EQ(paths.size(), 2u);
    // The 100 x 20 bar is 20 x 100 in the page's own coordinates, which the rotation shows as 100
    // x 20 again. It is the second path because the copies go in front unless SetForeground says
    // otherwise. The position is not compared.
    EXPECT_EQ(paths[1].substr(0, 6), "20x100");
}

TEST_F(GOVAddArbitraryObjectTest, TheStoredVersionIsTheLowestThatHoldsTheSettings) {
    std::unique_ptr<GODocument> document = PageWith("stored.pdf", "");
    // Key 8, the page box, is written from version 2 on, and key 9, the scale, from version 3. A
    // scale of 100.00001 counts as 100 and stays at version 1. A scale of 50 needs version 3, and
    // then the box is written too, although it is still 2.
    const struct {
        double scale;
        int32_t box;
        int32_t version;
        bool key8;
        bool key9;
    } rows[] = {{100, 2, 1, false, false}, {100.00001, 2, 1, false, false}, {100, 3, 2, true, false},
                {50, 2, 3, true, true}};
    for (const auto& row : rows) {
        GOVAddArbitraryObject action;
        action.SetScale(row.scale);
        action.SetPlacement(0, 0, row.box);
        GOValueDict stored(GADict(document->GetGADoc(), kGADirect));
        action.SaveParameters(stored);
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{row.version}) << row.scale;
        EXPECT_EQ(stored.Has(8), row.key8);
        EXPECT_EQ(stored.Has(9), row.key9);
        EXPECT_TRUE(stored.Has(7));
        EXPECT_FALSE(stored.Has(GOVAddArbitraryObject::kObjectsKey));
    }
    // Version 1 leaves the box at 2 and the scale as it was.
    GOValueDict old(GADict(document->GetGADoc(), kGADirect));
    GTable<int32_t> versions;
    versions.Append(1);
    old.PutLongTable(GOVisitorBase::kKeyVersions, versions);
    // Keys 8 and 9 do not belong to version 1, so loading has to pass over these values, while key
    // 6, the degrees, is read.
    old.PutLong(8, 5);
    old.PutDouble(9, 20);
    old.PutDouble(6, 45);
    GOVAddArbitraryObject loaded;
    // Set to values unlike the stored ones, so that the checks tell what loading did: the box goes
    // back to 2, the scale stays at 70.
    loaded.SetScale(70);
    loaded.SetPlacement(0, 0, 4);
    loaded.LoadParameters(old);
    EXPECT_EQ(loaded.GetRelativeToPageBox(), 2);
    EXPECT_EQ(loaded.GetScale(), 70);
    EXPECT_EQ(loaded.GetDegrees(), 45);
}

TEST_F(GOVAddArbitraryObjectTest, CopiesShareTheTableAndNoSampleIsRefused) {
    GOVAddArbitraryObject empty;
    GString message;
    EXPECT_FALSE(empty.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1:No sample was grabbed");
    std::unique_ptr<GOVAddArbitraryObject> first(new GOVAddArbitraryObject());
    first->SetObjects(Squares({10}));
    std::unique_ptr<GOVisitorBase> copy(first->Clone());
    auto* second = static_cast<GOVAddArbitraryObject*>(copy.get());
    // The clone refers to the same table, not to a copy of its objects. Dropping the first action
    // next shows that the table lives on while another action still refers to it.
    EXPECT_EQ(second->GetObjects().Get(), first->GetObjects().Get());
    first.reset();
    ASSERT_TRUE(second->GetObjects());
    EXPECT_EQ(second->GetObjects()->Count(), 1);
    EXPECT_TRUE(second->IsReady(message));
    govdoctest::ExpectPrototype(2013, "Add copied graphics", 0x0C01F080);
}

// The preview: 1:1 and centred already does nothing; fitting scales to the
// view's smaller ratio and centres.
TEST_F(GOVAddArbitraryObjectTest, ThePreviewFitsOrCentresTheObjects) {
    GOGraphicsContents still(0);
    GOObjectTableRef one(new GOObjectTable());
    // The square runs from 40 to 60 both ways, so its middle is already the centre of the 100 x
    // 100 view set below and nothing has to move.
    one->Append(Square(40, 40, 20));
    still.SetObjects(one);
    const GRectBase<double> before = still.GetContentsBox();
    EXPECT_EQ(before.left, 40);
    EXPECT_EQ(before.right, 60);
    still.SetBounds(0, 0, 100, 100);
    EXPECT_EQ(still.GetContentsBox().left, 40);
    EXPECT_EQ(still.GetContentsBox().top, 60);

    GOGraphicsContents fitted(1);
    fitted.SetObjects(one);
    // The view is 10 times as wide and 5 times as high as the square. The smaller ratio makes it
    // 100 x 100, centred at (100, 50).
    fitted.SetBounds(0, 0, 200, 100);
    const GRectBase<double> box = fitted.GetContentsBox();
    EXPECT_NEAR(box.top - box.bottom, 100, 1e-6);
    EXPECT_NEAR((box.left + box.right) / 2, 100, 1e-6);
    EXPECT_NEAR((box.bottom + box.top) / 2, 50, 1e-6);
}

namespace {

// The samples of page 1 rendered at 72 dpi (P6), with the width and height.
std::string Render(const std::string& pdf, const std::string& out, int& width, int& height) {
    // With -singlefile pdftoppm adds no page number to the name, so the result is out plus .ppm.
    // An empty string stands for a failed run or a cut header and leaves the sizes unset.
    if (ovtest::RunTool({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile", pdf, out}) != 0) return "";
    const std::string ppm = ovtest::ReadFileBytes(out + ".ppm");
    size_t at = 0;
    std::vector<std::string> fields;
    // Reads the four header fields: the P6 mark, width, height and maximum value. The loop stops
    // right behind the last one, where a single whitespace byte comes before the samples, hence
    // the at + 1 below.
    while (fields.size() < 4 && at < ppm.size()) {
        while (at < ppm.size() && isspace(static_cast<unsigned char>(ppm[at]))) ++at;
        const size_t start = at;
        while (at < ppm.size() && !isspace(static_cast<unsigned char>(ppm[at]))) ++at;
        fields.push_back(ppm.substr(start, at - start));
    }
    if (fields.size() < 4) return "";
    width = std::stoi(fields[1]);
    height = std::stoi(fields[2]);
    return ppm.substr(at + 1);
}

}  // namespace

// Corpus pages with a square pasted in front, centred: qpdf finds no
// error, and the rendering differs from the page before only around the
// square.
TEST_F(GOVAddArbitraryObjectTest, CorpusPagesRenderAlikeOutsideThePastedArea) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "needs the corpus, qpdf and pdftoppm";
    for (const char* name : {"issue8702.pdf", "annotation-tx.pdf", "doc_2_3_pages.pdf"}) {
        SCOPED_TRACE(name);
        const std::string file = ovtest::CorpusDir() + "/" + name;
        std::unique_ptr<GODocument> document(new GODocument(GPathName(file.c_str())));
        const int32_t pages = document->GetPageCount();
        GOVAddArbitraryObject action;
        action.SetObjects(Squares({30}));
        Run(*document, action);
        const std::string saved = Save(*document, std::string("pasted-") + name);
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
        EXPECT_EQ(GODocument(GPathName(saved.c_str())).GetPageCount(), pages);
        int w0 = 0, h0 = 0, w1 = 0, h1 = 0;
        const std::string before = Render(file, fScratch.File("before"), w0, h0);
        const std::string after = Render(saved, fScratch.File("after"), w1, h1);
        // The pixel loop indexes both images with the sizes of the first, so a failed rendering or
        // a changed page size has to stop the test here.
        ASSERT_FALSE(before.empty());
        ASSERT_EQ(w0, w1);
        ASSERT_EQ(h0, h1);
        ASSERT_EQ(before.size(), after.size());
        // The square covers the middle 30 x 30 points; two pixels of
        // anti-aliasing around it.
        int outside = 0, inside = 0;
        for (int y = 0; y < h0; ++y)
            for (int x = 0; x < w0; ++x) {
                const size_t i = 3 * (static_cast<size_t>(y) * w0 + x);
                const bool differs = before.compare(i, 3, after, i, 3) != 0;
                // At 72 dpi a pixel is a point, so half the 30-point side plus the two pixels of
                // blending is 17. Image rows count from the top, but the square is centred, so the
                // same test serves for y.
                const bool near = std::abs(x - w0 / 2) <= 17 && std::abs(y - h0 / 2) <= 17;
                if (differs && !near) ++outside;
                // Looks at the inner 21 x 21 pixels, 441 of them, clear of the blended edge; more
                // than 300 have to be pure red. The red sample is built with its length because it
                // contains zero bytes.
                if (near && std::abs(x - w0 / 2) <= 10 && std::abs(y - h0 / 2) <= 10 &&
                    after.compare(i, 3, std::string("\xff\0\0", 3)) == 0)
                    ++inside;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 300);  // red inside the square
    }
}

// Marked content through a save with the whole document layer started: a
// page holding an unknown tag, a guide and a shading area under a clip is
// read, two of its squares are made a user group, every object is marked
// changed and written again, and the copy reads back with the group (a
// plain one, so that it is not marked again), the tag, the guide and the
// shading (in the clip's area), passes qpdf's check and prints as the
// original.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "Document.h"
#include "DocumentLayer.h"
#include "ErrorAggregator.h"
#include "LayerTestHome.h"
#include "OvTestSupport.h"
#include "Page.h"
#include "PdfBindings.h"
#include "PdfContentReader.h"
#include "ShadingPaint.h"
#include "WriteOptions.h"

using namespace KvelDoc;
using namespace kveldoc_layer_test;

namespace marks_round_trip_test {

std::string Stream(const std::string& dict, const std::string& data) {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

std::string MarkedPage() {
    const std::string content =
        "1 0 0 rg 10 10 40 40 re f 0 1 0 rg 60 10 40 40 re f\n"
        "/Odd BMC 0 0 1 rg 10 60 40 40 re f EMC\n"
        "/inpd:PathProps << /isGuide true >> BDC 0 G 0 w -8192 150 m 8191 150 l S EMC\n"
        "q 110 60 80 80 re W n /Sh0 sh Q";
    return ovtest::PdfOfBodies(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Shading << /Sh0 << /ShadingType 2 "
         "/ColorSpace /DeviceCMYK /Coords [110 0 190 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] "
         "/C1 [1 0 0 0] /N 1 >> >> >> >> /Contents 4 0 R >>",
         Stream("", content)});
}

// What a read page holds of each kind.
struct Marks {
    // Groups, user groups or not, that hold the two squares alone.
    int squareGroups = 0, userGroups = 0, odd = 0, oddChildren = 0, shadingAreas = 0, guides = 0;
};

bool IsSquare(ContentObject& object, double x, double y, double width, double height) {
    const KvelObj::Rectangle box = object.GetBoundingBox(16, 1.0);
    return std::abs(box.x - x) < 2 && std::abs(box.y - y) < 2 && std::abs(box.width - width) < 2 &&
           std::abs(box.height - height) < 2;
}

// The red and the green square, made a group as the make-group command
// makes one.
void GroupTheSquares(Content& content) {
    std::vector<ContentObject*> squares;
    ForEachContentObject(content, [&](ContentObject& object) {
        if (dynamic_cast<Path*>(&object) != nullptr &&
            (IsSquare(object, 10000, 10000, 40000, 40000) || IsSquare(object, 60000, 10000, 40000, 40000)))
            squares.push_back(&object);
        return true;
    });
    ASSERT_EQ(squares.size(), 2u);
    // In the page's order: the red square first.
    std::sort(squares.begin(), squares.end(), [](ContentObject* a, ContentObject* b) {
        return a->GetBoundingBox(16, 1.0).x < b->GetBoundingBox(16, 1.0).x;
    });
    auto* group = new Group(true);
    ASSERT_TRUE(group->InsertBefore(*squares[0]));
    for (ContentObject* square : squares) group->AddObject(square->Remove());
}

Marks Read(Document& document) {
    Marks marks;
    const auto content = (*document.PagesBegin())->GetContent();
    content->EnsureParsed();
    ForEachContentObject(*content, [&](ContentObject& object) {
        const auto countChildren = [&object]() {
            int children = 0;
            for (ObjectIterator at = object.ChildrenBegin(), end = object.ChildrenEnd(); at != end; ++at) ++children;
            return children;
        };
        auto* group = dynamic_cast<Group*>(&object);
        if (group != nullptr && dynamic_cast<Layer*>(group) == nullptr && dynamic_cast<MarkedGroup*>(group) == nullptr &&
            countChildren() == 2 && IsSquare(*group, 10000, 10000, 90000, 40000)) {
            ++marks.squareGroups;
            if (group->IsUserGroup()) ++marks.userGroups;
        }
        if (auto* marked = dynamic_cast<MarkedGroup*>(&object); marked && marked->GetTag() == "Odd") {
            ++marks.odd;
            marks.oddChildren += countChildren();
        }
        // Read as an unbounded box under the clip, written back as the
        // clip's area filled with the shading.
        if (auto* fillable = dynamic_cast<Fillable*>(&object);
            fillable && dynamic_cast<const KvelPaint::ShadingPaint*>(fillable->FillPaint().get()) != nullptr)
            ++marks.shadingAreas;
        return true;
    });
    marks.guides = static_cast<int>(document.GetGuides().GetCount());
    return marks;
}

std::string Errors(Document& document) {
    std::string texts;
    ErrorAggregator& errors = document.GetErrorAggregator();
    for (uint32_t index = 0; index < errors.GetCount(); ++index) texts += std::string(errors.GetError(index)->what()) + "; ";
    return texts;
}

std::string Render(const std::string& pdf, const std::string& prefix) {
    if (ovtest::RunTool({"pdftoppm", "-r", "36", "-singlefile", pdf, prefix}) != 0) return std::string();
    return ovtest::ReadFileBytes(prefix + ".ppm");
}

class MarksRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"qpdf", "pdftoppm"})
            if (!ovtest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing";
        fHome.reset(new LayerTestHome());
        CaptureErrorStream([this] { fLayer.reset(new DocumentLayer); });
    }
    void TearDown() override {
        CaptureErrorStream([this] { fLayer.reset(); });
        fHome.reset();
    }
    static OpenOptions Options() {
        OpenOptions options;
        options.flags = Document::kApplySecurity;
        return options;
    }

    std::unique_ptr<LayerTestHome> fHome;
    std::unique_ptr<DocumentLayer> fLayer;
};

TEST_F(MarksRoundTripTest, AUserGroupAnUnknownTagAGuideAndAShadingAreaComeBackFromARewrittenPage) {
    const std::string original = fHome->File("marks.pdf");
    std::ofstream(original, std::ios::binary) << MarkedPage();
    const std::string saved = fHome->File("marks-saved.pdf");
    Marks before;
    {
        Document document(KvelSys::FileSpec(original), Options());
        const auto content = (*document.PagesBegin())->GetContent();
        content->EnsureParsed();
        GroupTheSquares(*content);
        before = Read(document);
        EXPECT_EQ(before.squareGroups, 1);
        EXPECT_EQ(before.userGroups, 1);
        EXPECT_EQ(before.odd, 1);
        EXPECT_EQ(before.oddChildren, 1);
        EXPECT_EQ(before.shadingAreas, 1);
        EXPECT_EQ(before.guides, 1);
        if (const auto binding = content->GetSource()) binding->SetChanges(PdfContent::kModified);
        ForEachContentObject(*content, [](ContentObject& object) {
            if (const auto binding = GetPdfContentObject(object)) binding->SetChanges(PdfContentObject::kAllChanges);
            return true;
        });
        ASSERT_TRUE(document.SaveAs(KvelSys::FileSpec(saved), WriteOptions())) << Errors(document);
    }
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    {
        Document again(KvelSys::FileSpec(saved), Options());
        const Marks after = Read(again);
        EXPECT_EQ(after.squareGroups, 1);
        EXPECT_EQ(after.userGroups, 0);
        EXPECT_EQ(after.odd, before.odd);
        EXPECT_EQ(after.oddChildren, before.oddChildren);
        EXPECT_EQ(after.shadingAreas, before.shadingAreas);
        EXPECT_EQ(after.guides, before.guides);
    }
    // The guide is the document's, written where it prints nothing; the
    // rest prints as it did.
    const std::string a = Render(original, fHome->File("before")), b = Render(saved, fHome->File("after"));
    ASSERT_GT(a.size(), 100u);
    ASSERT_EQ(b.size(), a.size());
    // After "P6\n100 100\n255\n": the rows of 100 pixels.
    const size_t start = a.size() - 100 * 100 * 3;
    int off = 0;
    for (size_t at = start; at < a.size(); ++at) {
        const size_t row = (at - start) / 300;
        // The guide's row at y = 150 pt, 25 rows from the top.
        const bool guideRow = row >= 23 && row <= 27;
        if (!guideRow && std::abs(static_cast<unsigned char>(a[at]) - static_cast<unsigned char>(b[at])) > 2) ++off;
    }
    EXPECT_EQ(off, 0);
}

}  // namespace marks_round_trip_test

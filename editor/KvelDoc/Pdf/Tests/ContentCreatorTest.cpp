/*
 * Checks how an edited object tree is written back into the engine content it was read from. Tests
 * open a small PDF, change objects of the tree or mark them changed, run the writer, and then look
 * at both sides: which engine elements were kept, moved or replaced, and how the saved copy
 * renders beside the original. Tree objects and engine elements are tied by bindings that also
 * carry change marks, and those marks must be set before the write to have an effect. The first
 * fixture shares one page of four squares among its tests, while the second rewrites whole
 * contents, including masks and pattern cells that have contents of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ContentWriterTestSupport.h"
#include "DummyLayer.h"
#include "GAArray.h"
#include "GADict.h"
#include "GName.h"
#include "GOForm.h"
#include "GOMarkedContainer.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOPath.h"
#include "GRectBase.h"
#include "PathBuilder.h"
#include "PatternPaint.h"
#include "PdfContentCreator.h"
#include "PdfPaintWriter.h"
#include "Transparency.h"
#include "WriteOptions.h"

namespace content_creator_test {

using namespace KvelDoc;
using content_writer_test::RenderFirstPage;
using content_writer_test::SaveEngineDocument;
using content_writer_test::WriterOnePage;
using content_writer_test::WriterRender;
using content_writer_test::WriterStream;

// A red square, a green one under a clip, a blue one in a layer, and a form
// holding a black square.
std::string FourSquares() {
    // The extra objects are numbered from 5 in the order given, so the form is 5 and the layer's
    // group is 6; the resources and a test below rely on this. In page points the squares start at
    // (10, 10), (60, 60) and (120, 120), and the form's black one covers 10 to 30 by 120 to 140.
    return WriterOnePage(
        "1 0 0 rg 10 10 40 40 re f\n"
        "q 60 60 40 40 re W n 0 1 0 rg 60 60 40 40 re f Q\n"
        "/OC /L1 BDC 0 0 1 rg 120 120 40 40 re f EMC\n"
        "q 1 0 0 1 10 120 cm /F0 Do Q",
        "/XObject << /F0 5 0 R >> /Properties << /L1 6 0 R >>",
        {WriterStream("/Type /XObject /Subtype /Form /BBox [0 0 50 50]", "0 g 0 0 20 20 re f"),
         "<< /Type /OCG /Name (Blue) >>"},
        "/OCProperties << /OCGs [6 0 R] /D << /Order [6 0 R] >> >>");
}

// Pixels are compared as 0xRRGGBB.
constexpr long kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

class ContentCreatorTest : public content_writer_test::WriterFixture {
protected:
    void SetUp() override {
        content_writer_test::WriterFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be asked for here
        // before the engine is used.
        if (IsSkipped()) return;
        if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "no qpdf or pdftoppm";
        // The untouched bytes go to a file of their own, and the reference render is made from it,
        // never from the document being edited.
        fOriginal = fEngine.Scratch().File("original.pdf");
        std::ofstream(fOriginal, std::ios::binary) << FourSquares();
        fDocument = OpenPdf("squares.pdf", FourSquares());
        ASSERT_TRUE(fDocument);
        fContent = FirstContent(*fDocument);
        fTarget = EngineContent(*fContent);
        ASSERT_NE(fTarget, nullptr);
    }

    // The path whose engine path's box starts at the point.
    Path* PathAt(double left, double bottom) {
        // Engine boxes are in points, unlike the tree's thousandths, so callers give the numbers
        // of the page stream. Paths bound to no engine path are skipped. The first match wins, and
        // null means there was none.
        for (Path* path : ObjectsOf<Path>(*fContent)) {
            auto* engine = dynamic_cast<GOPath*>(GetPdfContentObject(*path)->GetEngineObject());
            if (engine == nullptr) continue;
            GRectBase<double> box;
            engine->GetBoundingBox(box);
            if (std::abs(box.left - left) < 0.01 && std::abs(box.bottom - bottom) < 0.01) return path;
        }
        return nullptr;
    }
    Layer* NamedLayer() {
        // Passes over the dummy layer, which leaves the single layer the page stream names.
        for (Layer* layer : ObjectsOf<Layer>(*fContent))
            if (!IsDummyLayer(*layer)) return layer;
        return nullptr;
    }

    bool Write() {
        // Each write gets an empty pattern cache, so nothing carries over from an earlier one. The
        // result is handed on because tests expect false when the content was left alone.
        PdfPatternCache patterns;
        return CreatePdfContent(*fTarget, *fContent, patterns, false, false, KvelObj::Transformation());
    }
    WriterRender SaveAndRender(const std::string& name) {
        const std::string path = fEngine.Scratch().File(name + ".pdf");
        // A failed check is recorded but doesn't stop the render, so callers assert on the width
        // before they trust any pixel.
        EXPECT_TRUE(SaveEngineDocument(*fDocument, path)) << "qpdf --check fails on " << path;
        return RenderFirstPage(path, fEngine.Scratch().File(name));
    }
    WriterRender Original() { return RenderFirstPage(fOriginal, fEngine.Scratch().File("original")); }

    using Links = std::map<ContentObject*, std::pair<GOContentObject*, GOObject*>>;
    Links AllLinks() {
        // Holds the engine addresses of every object, so comparing two of these maps tells whether
        // the same elements are still in use, not merely equal ones.
        Links out;
        for (ContentObject* object : AllObjects(*fContent)) {
            const auto binding = GetPdfContentObject(*object);
            out[object] = {binding->GetEngineObject(), binding->GetAuxiliaryObject()};
        }
        return out;
    }

    std::string fOriginal;
    // Members are destroyed from the last to the first, so the content is released before the
    // document it belongs to.
    std::unique_ptr<Document> fDocument;
    std::shared_ptr<PageContent> fContent;
    GOContent* fTarget = nullptr;
};

TEST_F(ContentCreatorTest, AnUnchangedContentKeepsItsVeryElements) {
    const Links before = AllLinks();
    const std::vector<GOContentObject*> items = EngineItems(*fTarget);
    // Clears what opening and reading may have marked, so that a modified flag found after the
    // write can only come from the write.
    fTarget->ClearModified();
    EXPECT_FALSE(Write());
    EXPECT_EQ(AllLinks(), before);
    EXPECT_EQ(EngineItems(*fTarget), items);
    EXPECT_FALSE(fTarget->IsModified());
    for (ContentObject* object : AllObjects(*fContent)) EXPECT_EQ(GetPdfContentObject(*object)->GetChanges(), 0u);
    const WriterRender original = Original(), written = SaveAndRender("unchanged");
    // Two failed renders would both be empty and compare equal, so the original must have a size
    // first.
    ASSERT_GT(original.width, 0);
    EXPECT_EQ(written.pixels, original.pixels);
}

TEST_F(ContentCreatorTest, ARecolouredPathKeepsItsElementAndChangesOnlyInItsBox) {
    Path* red = PathAt(10, 10);
    Path* blue = PathAt(120, 120);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    // Kept to show that the write changes the colour of this element in place instead of putting a
    // new one in its stead.
    auto* element = GetPdfContentObject(*red)->GetEngineObject();
    const int32_t subPaths = dynamic_cast<GOPath*>(element)->GetSubPathCount();
    red->SetFillPaint(blue->FillPaint());
    EXPECT_TRUE(GetPdfContentObject(*red)->HasChanges(0x8));
    Write();
    EXPECT_EQ(GetPdfContentObject(*red)->GetEngineObject(), element);
    EXPECT_EQ(dynamic_cast<GOPath*>(element)->GetSubPathCount(), subPaths);
    // The write takes back the marks it has dealt with, so a second write would find nothing to do
    // for this path.
    EXPECT_EQ(GetPdfContentObject(*red)->GetChanges(), 0u);
    const WriterRender original = Original(), written = SaveAndRender("recoloured");
    ASSERT_GT(written.width, 0);
    EXPECT_EQ(original.At(30, 30), kRed);
    // Red has to be gone and something has to be painted in its place; the exact shade is left
    // open.
    EXPECT_NE(written.At(30, 30), kRed);
    EXPECT_NE(written.At(30, 30), kWhite);
    // The middle of the green and blue squares, a point in the form's black square, and bare
    // paper.
    for (const auto& point : std::vector<std::pair<double, double>>{{80, 80}, {140, 140}, {15, 125}, {180, 20}})
        EXPECT_EQ(written.At(point.first, point.second), original.At(point.first, point.second));
}

TEST_F(ContentCreatorTest, MovingAClipGroupMovesItsClipAndItsPaths) {
    Path* green = PathAt(60, 60);
    ASSERT_NE(green, nullptr);
    auto* group = dynamic_cast<Group*>(green->GetParent());
    ASSERT_NE(group, nullptr);
    // 10000 thousandths are 10 points to the right, which takes the green square from 60-100 to
    // 70-110. At x = 64 it must vanish. At x = 106 it shows only if both clip and path moved:
    // either one left behind still ends at 100.
    group->SetTransformation(KvelObj::Transformation(1, 0, 0, 1, 10000, 0), Transformable::kEverything);
    Write();
    const WriterRender original = Original(), written = SaveAndRender("moved");
    ASSERT_GT(written.width, 0);
    EXPECT_EQ(original.At(64, 80), kGreen);
    EXPECT_EQ(written.At(64, 80), kWhite);
    // A moved object has its fill written again, as process colour.
    const long moved = written.At(106, 80);
    // Bits 8 to 15 are green and 16 to 23 are red. The bounds ask for a colour that is clearly
    // green without fixing its exact value.
    EXPECT_GT((moved >> 8) & 0xFF, 0x80);
    EXPECT_LT((moved >> 16) & 0xFF, 0x80);
    EXPECT_EQ(written.At(30, 30), kRed);
    EXPECT_EQ(written.At(140, 140), kBlue);
}

TEST_F(ContentCreatorTest, AHiddenLayerIsWrittenOffAndDisappears) {
    Layer* layer = NamedLayer();
    ASSERT_NE(layer, nullptr);
    layer->SetHidden(true);
    Write();
    GADict catalog, properties, defaults;
    // The hidden state is stored in the catalog and not in the page: OCProperties, then its
    // default configuration D, then the OFF array of group references.
    fDocument->GetEngineDocument()->GetGADoc().GetCatalog(catalog);
    catalog.GetDict(properties, GName("OCProperties"));
    properties.GetDict(defaults, GName("D"));
    GAArray off;
    defaults.GetArray(off, GName("OFF"));
    ASSERT_EQ(off.GetCount(), 1);
    GAObject group;
    off.Get(group, 0);
    // The layer's group is object 6 of the test page, so the array refers to the group that was
    // read and not to a new one.
    EXPECT_EQ(group.GetObjectNumber(), 6u);
    const WriterRender written = SaveAndRender("hidden");
    ASSERT_GT(written.width, 0);
    // The blue square is still part of the page but its group is off, so the paper shows through.
    EXPECT_EQ(written.At(140, 140), kWhite);
    EXPECT_EQ(written.At(30, 30), kRed);
}

TEST_F(ContentCreatorTest, AGroupThatGainsATransparencyBecomesAForm) {
    Path* green = PathAt(60, 60);
    ASSERT_NE(green, nullptr);
    auto* group = dynamic_cast<Group*>(green->GetParent());
    ASSERT_NE(group, nullptr);
    // Taken before the write, to show below that the same path element is moved into the new form.
    GOContentObject* path = GetPdfContentObject(*green)->GetEngineObject();
    group->SetTransparency(std::make_shared<KvelBlend::Transparency>(KvelBlend::BlendMode(0), 0.5f,
                                                                     0.5f, false, false, false));
    Write();
    auto* form = dynamic_cast<GOForm*>(GetPdfContentObject(*group)->GetEngineObject());
    ASSERT_NE(form, nullptr);
    // The form stands directly in the page content and the path now belongs to the form's content,
    // so the path is drawn through the form alone.
    EXPECT_EQ(form->GetParent(), fTarget);
    EXPECT_EQ(GetPdfContentObject(*green)->GetEngineObject(), path);
    EXPECT_EQ(path->GetParent(), form->GetContent());
    const WriterRender written = SaveAndRender("transparent");
    ASSERT_GT(written.width, 0);
    const long faded = written.At(80, 80);
    // Half-transparent green on white lies between the two, so either pure colour would mean that
    // the transparency was lost.
    EXPECT_NE(faded, kGreen);
    EXPECT_NE(faded, kWhite);
    EXPECT_EQ(written.At(30, 30), kRed);
}

TEST_F(ContentCreatorTest, AReadFailedContentKeepsItsEngineContent) {
    Path* red = PathAt(10, 10);
    Path* blue = PathAt(120, 120);
    ASSERT_NE(red, nullptr);
    // Fetched before the path is deleted, since the tree object isn't used after that.
    GOContentObject* element = GetPdfContentObject(*red)->GetEngineObject();
    const GOColorSpec before = dynamic_cast<GOPath*>(element)->GetFillColor();
    // The flag says that the tree may hold only part of the page. Writing such a tree would drop
    // what was never read, so the edits below must not reach the engine content.
    fContent->GetSource()->SetReadFailed(true);
    red->Delete();
    blue->SetFillPaint(nullptr);
    fTarget->ClearModified();
    EXPECT_FALSE(Write());
    EXPECT_FALSE(fTarget->IsModified());
    EXPECT_EQ(element->GetParent(), fTarget);
    // The edit stays marked as pending, because the write did nothing that would have settled it.
    EXPECT_NE(GetPdfContentObject(*blue)->GetChanges(), 0u);
}

TEST_F(ContentCreatorTest, AnElementPutNextToItsAnchorMovesOnlyWhenElsewhereAndAlwaysMarksTheContent) {
    const std::vector<GOContentObject*> items = EngineItems(*fTarget);
    // Three items keep the first, the second and the last apart, which the cases below take for
    // granted.
    ASSERT_GE(items.size(), 3u);
    struct Case {
        int element, anchor;  // indexes into the items; -1: no anchor
        bool before;
        std::vector<int> order;  // the items' order afterwards
    };
    std::vector<int> same(items.size());
    for (size_t i = 0; i < same.size(); ++i) same[i] = static_cast<int>(i);
    // With four items, 0 1 2 3, the orders become 1 0 2 3 for both swaps, 0 3 1 2 for the last put
    // after the first, and 3 0 1 2 for the last put at the front.
    std::vector<int> secondFirst = same, firstAfterSecond = same, lastAfterFirst = same, lastFirst = same;
    std::swap(secondFirst[0], secondFirst[1]);
    std::swap(firstAfterSecond[0], firstAfterSecond[1]);
    lastAfterFirst.pop_back();
    lastAfterFirst.insert(lastAfterFirst.begin() + 1, static_cast<int>(items.size()) - 1);
    const int last = static_cast<int>(items.size()) - 1;
    lastFirst.pop_back();
    lastFirst.insert(lastFirst.begin(), last);
    // With no anchor the element goes to the front, so {0, -1} leaves the order alone and {1, -1}
    // makes the second item the first.
    const std::vector<Case> cases = {
        {1, 0, false, same},           {0, -1, false, same},          {0, 1, true, same},
        {last, last - 1, false, same}, {1, -1, false, secondFirst},   {0, 1, false, firstAfterSecond},
        {last, 0, false, lastAfterFirst}, {last, 0, true, lastFirst},  {0, 0, false, same},
    };
    for (bool tracking : {true, false}) {
        for (const Case& c : cases) {
            PdfPatternCache patterns;
            PdfContentCreator creator(*fTarget, *fDocument->GetEngineDocument(), fContent.get(), patterns,
                                      KvelObj::Transformation(), false, ClipList(), nullptr, false, false);
            // Every case starts from the order read.
            while (fTarget->GetCount() > 0) fTarget->Remove(fTarget->GetAt(0));
            for (GOContentObject* item : items) fTarget->Append(item);
            if (!tracking) fTarget->DisableTracking();
            // Rebuilding the order marks the content too, so the flag is cleared right before the
            // one call under test.
            fTarget->ClearModified();
            creator.InsertAfterAnchor(items[c.element], c.anchor < 0 ? nullptr : items[c.anchor], c.before);
            std::vector<GOContentObject*> expected;
            for (int index : c.order) expected.push_back(items[index]);
            const std::string what = std::to_string(c.element) + " next to " + std::to_string(c.anchor) +
                                     (c.before ? " before" : " after") + (tracking ? "" : ", not tracking");
            EXPECT_EQ(EngineItems(*fTarget), expected) << what;
            // Putting an element back where it stands still changes the
            // content, as taking it out and in again did; putting it next to
            // itself changes nothing.
            EXPECT_EQ(fTarget->IsModified(), tracking && c.element != c.anchor) << what;
            EXPECT_EQ(items[c.element]->GetParent(), fTarget) << what;
            // Tracking is switched on again so that a case without it doesn't affect the next one.
            fTarget->EnableTracking();
        }
    }
}

TEST_F(ContentCreatorTest, AContentWithoutEngineContentIsWrittenFromScratch) {
    FormContent scratch(fDocument.get());
    Path* red = PathAt(10, 10);
    ASSERT_NE(red, nullptr);
    // A square of 20000 thousandths, 20 points, which fits well inside the 50-point box of the
    // form below.
    auto* made = new Path(KvelObj::MakeRectanglePath(KvelObj::Rectangle(0, 0, 20000, 20000)));
    made->SetFillPaint(red->FillPaint());
    scratch.AddObject(made);
    GOForm form(fDocument->GetEngineDocument()->GetGADoc(), GRectBase<double>(0, 0, 50, 50));
    GOContent* target = form.GetContent();
    ASSERT_NE(target, nullptr);
    PdfPatternCache patterns;
    CreatePdfContent(*target, scratch, patterns, false, false, KvelObj::Transformation());
    ASSERT_EQ(target->GetCount(), 1);
    auto* path = dynamic_cast<GOPath*>(target->GetAt(0));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetSubPathCount(), 1);
    EXPECT_TRUE(path->IsFilled());
    // The element was made in the target, but the tree object isn't tied to it: this content has
    // no engine content of its own to be bound to.
    EXPECT_FALSE(GetPdfContentObject(*made)->IsBound());
    // Written again, the same: the old elements go first.
    CreatePdfContent(*target, scratch, patterns, false, false, KvelObj::Transformation());
    EXPECT_EQ(target->GetCount(), 1);
}

// Every object of a page marked changed and written again: the colours,
// shadings and patterns keep the spaces they were read in (an RGB, gray or Lab colour
// read as process tints would come back as CMYK, a shade off), a form whose
// drawing
// reaches past its box keeps its box's clip in the form's own space, and a
// form in a form gets its box in its own space.
class ContentRewriteTest : public content_writer_test::WriterFixture {
protected:
    // The contents and every object of theirs marked changed.
    static void MarkAllChanged(const std::vector<Content*>& contents) {
        // Marks both the content and its objects; either may lack a binding and is then passed
        // over. Masks and pattern cells are contents of their own, so callers list them beside the
        // page.
        for (Content* content : contents) {
            if (const auto binding = content->GetSource()) binding->SetChanges(PdfContent::kModified);
            for (ContentObject* object : AllObjects(*content))
                if (const auto binding = GetPdfContentObject(*object))
                    binding->SetChanges(PdfContentObject::kAllChanges);
        }
    }
    // The document saved (and closed) as a copy qpdf accepts, which prints
    // as the file `pdf` at every point; the original's render.
    WriterRender ExpectSavedCopyPrintsAlike(std::unique_ptr<Document>& document, const std::string& pdf,
                                            const std::string& name,
                                            const std::vector<std::pair<double, double>>& points) {
        const std::string original = fEngine.Scratch().File(name + ".pdf");
        std::ofstream(original, std::ios::binary) << pdf;
        const std::string saved = fEngine.Scratch().File(name + "-saved.pdf");
        EXPECT_TRUE(document->SaveAs(KvelSys::FileSpec(saved), WriteOptions()))
            << document_files_test::ErrorsOf(*document);
        // Closes the document before other tools open the saved file. The caller's pointer is null
        // afterwards, so anything to be checked in the tree must be checked before this call.
        document.reset();
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        const WriterRender before = RenderFirstPage(original, fEngine.Scratch().File(name + "-before"));
        const WriterRender after = RenderFirstPage(saved, fEngine.Scratch().File(name + "-after"));
        // An ASSERT can't be used in a function that returns a value, so this only records the
        // failure and the comparison goes on.
        EXPECT_GT(before.width, 0);
        EXPECT_EQ(after.width, before.width);
        for (const auto& point : points)
            EXPECT_EQ(after.At(point.first, point.second), before.At(point.first, point.second))
                << point.first << ", " << point.second;
        return before;
    }
};

TEST_F(ContentRewriteTest, AContentWrittenAgainWholeKeepsItsColoursAndFormClips) {
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "no qpdf or pdftoppm";
    // The extra objects count from 5: the forms F0, F1 and F2 are 5 to 7, the shading pattern is 8
    // and the tiling pattern 9.
    const std::string pdf = WriterOnePage(
        "1 0 0 rg 10 10 40 40 re f\n"
        "0.5 g 60 10 40 40 re f\n"
        "/L cs 60 40 -30 sc 110 10 40 40 re f\n"
        "0 0 1 RG 4 w 10 70 m 190 70 l S\n"
        "q 1 0 0 1 120 120 cm /F0 Do Q\n"
        "q 1 0 0 1 10 120 cm /F1 Do Q\n"
        "/Pattern cs /Sh0 scn 160 10 30 30 re f\n"
        "/PB cs 0 0 1 /Ti0 scn 160 60 30 30 re f",
        "/XObject << /F0 5 0 R /F1 6 0 R >> "
        "/ColorSpace << /L [/Lab << /WhitePoint [0.9505 1 1.089] >>] /PB [/Pattern /DeviceRGB] >> "
        "/Pattern << /Sh0 8 0 R /Ti0 9 0 R >> ",
        {WriterStream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 g 0 0 40 40 re f"),
         // A form in a form: the inner one's box in its own space.
         WriterStream("/Type /XObject /Subtype /Form /BBox [0 0 60 60] /Resources << /XObject << /F2 7 0 R >> >>",
                      "/F2 Do"),
         WriterStream("/Type /XObject /Subtype /Form /BBox [0 0 40 40]", "1 0 0 rg 5 5 30 30 re f"),
         // An RGB shading from red to blue.
         "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [160 0 190 0] "
         "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >>",
         // An uncoloured pattern of half-filled cells, painted blue.
         WriterStream("/PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
                      "/Resources << >>",
                      "0 0 10 5 re f")});
    const std::string original = fEngine.Scratch().File("colours.pdf");
    std::ofstream(original, std::ios::binary) << pdf;
    std::unique_ptr<Document> document = OpenPdf("colours-read.pdf", pdf);
    ASSERT_TRUE(document);
    const auto content = FirstContent(*document);
    GOContent* target = EngineContent(*content);
    ASSERT_NE(target, nullptr);
    // Every binding is marked by hand although nothing was edited, which makes the writer build
    // each object again from the tree.
    for (ContentObject* object : AllObjects(*content))
        if (const auto binding = GetPdfContentObject(*object)) binding->SetChanges(PdfContentObject::kAllChanges);
    PdfPatternCache patterns;
    CreatePdfContent(*target, *content, patterns, false, false, KvelObj::Transformation());

    // The page's own paths, in order: the families their colours are in.
    std::vector<int32_t> families;
    // Goes over the page's direct items only, so paths inside the forms don't count. The line is
    // stroked and the rest are filled, so the colour is taken from whichever applies, and 0 stands
    // for a colour without a space.
    for (GOContentObject* item : EngineItems(*target))
        if (auto* path = dynamic_cast<GOPath*>(item)) {
            const GOColorSpec& color = path->IsStroked() ? path->GetStrokeColor() : path->GetFillColor();
            families.push_back(color.GetColorSpace() != nullptr ? color.GetColorSpace()->GetColorSpaceType() : 0);
        }
    EXPECT_EQ(families, (std::vector<int32_t>{GOColorSpaceResource::kDeviceRGB, GOColorSpaceResource::kDeviceGray,
                                              GOColorSpaceResource::kLab, GOColorSpaceResource::kDeviceRGB,
                                              GOColorSpaceResource::kShadingPattern,
                                              GOColorSpaceResource::kUncoloredTilingPattern}));

    const std::string saved = fEngine.Scratch().File("colours-saved.pdf");
    EXPECT_TRUE(SaveEngineDocument(*document, saved));
    const WriterRender before = RenderFirstPage(original, fEngine.Scratch().File("colours-before"));
    const WriterRender after = RenderFirstPage(saved, fEngine.Scratch().File("colours-after"));
    ASSERT_GT(before.width, 0);
    ASSERT_EQ(after.width, before.width);
    // Inside each square, on the line, and in and beside the form's box.
    const std::vector<std::pair<double, double>> points = {{30, 30},   {80, 30},   {130, 30},  {100, 70},
                                                           {126, 126}, {136, 136}, {150, 150}, {180, 180},
                                                           {30, 140},  {20, 130},  {50, 160},  {166, 25},
                                                           {175, 25},  {184, 25},  {165, 62},  {175, 72},
                                                           {185, 82}};
    for (const auto& point : points)
        EXPECT_EQ(after.At(point.first, point.second), before.At(point.first, point.second))
            << point.first << ", " << point.second;
    // Fixed values beside the comparison, since two renders that went wrong in the same way would
    // still agree.
    EXPECT_EQ(after.At(136, 136), 0x000000);
    EXPECT_EQ(after.At(150, 150), kWhite);
    EXPECT_EQ(after.At(30, 140), kRed);
}


// A mask group drawn under a scale and a move, whose box crops what it draws
// to its left half: its objects are read where they cover the page, the box
// becomes a clip around them, and a save with the page and the mask written
// again from the editable tree prints the masked square's left half alone.
// Without a backdrop the mask is black (nothing shows) where it draws
// nothing, in a gray group as in a CMYK one.
TEST_F(ContentRewriteTest, AMaskGroupKeepsItsPlaceAndTheCropOfItsBoxWhenWrittenAgain) {
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "no qpdf or pdftoppm";
    // The cm comes before the gs, so the scale and the move hold for the mask as well. The object
    // covers 20 to 120 by 50 to 150, and the mask's box, 25 wide and doubled, ends at x = 70.
    const std::string pdf = WriterOnePage(
        "q 2 0 0 1 20 50 cm /GS0 gs 0 0 1 rg 0 0 50 100 re f Q",
        "/ExtGState << /GS0 << /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G 5 0 R >> >> >>",
        {WriterStream("/Type /XObject /Subtype /Form /BBox [0 0 25 100] "
                      "/Group << /S /Transparency /CS /DeviceGray >>",
                      "1 g 0 0 50 100 re f")});
    std::unique_ptr<Document> document = OpenPdf("mask-read.pdf", pdf);
    ASSERT_TRUE(document);
    const auto content = FirstContent(*document);
    // The mask isn't among the page's objects; it hangs on the transparency of the object it is
    // applied to, so each blendable object is asked for one.
    std::shared_ptr<FormContent> mask;
    for (ContentObject* object : AllObjects(*content))
        if (auto* blendable = dynamic_cast<Blendable*>(object))
            if (const auto soft = KvelBlend::AsSoftMask(blendable->GetTransparency())) mask = soft->GetMaskSource();
    ASSERT_TRUE(mask);

    // In page space: the white square over the object, under a clip of the
    // box's place.
    const std::vector<ContentObject*> top = TopObjects(*mask);
    ASSERT_EQ(top.size(), 1u);
    Path* clip = nullptr;
    Path* white = nullptr;
    // Sorts the group's paths into the clip made from the box and the white square drawn under it.
    for (ContentObject* child : Children(*top[0]))
        if (auto* path = dynamic_cast<Path*>(child)) (path->IsClippingPath() ? clip : white) = path;
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(white, nullptr);
    // The tolerance is 2 thousandths of a point, enough for rounding and far too small to hide a
    // missed scale or move.
    const auto near = [](const KvelObj::Rectangle& box, double x, double y, double width, double height) {
        return std::abs(box.x - x) < 2 && std::abs(box.y - y) < 2 && std::abs(box.width - width) < 2 &&
               std::abs(box.height - height) < 2;
    };
    EXPECT_TRUE(near(white->GetBoundingBox(16, 1.0), 20000, 50000, 100000, 100000));
    EXPECT_TRUE(near(clip->GetBoundingBox(4, 1.0), 20000, 50000, 50000, 100000));

    MarkAllChanged({content.get(), mask.get()});
    // Inside the box, beside it within the object, and outside both.
    const WriterRender before = ExpectSavedCopyPrintsAlike(
        document, pdf, "mask", {{30, 60}, {45, 100}, {65, 140}, {80, 100}, {95, 100}, {115, 60}, {150, 100}, {45, 170}});
    // Blue left of x = 70 and paper right of it, within the same object, show that the crop is
    // real in the original render and not just equal in both.
    EXPECT_EQ(before.At(45, 100), kBlue);
    EXPECT_EQ(before.At(95, 100), kWhite);
}


// A tiling pattern's cell is written again on every save, except one whose
// reading failed: it holds only part of what the pattern paints, and the
// object filled with it keeps the pattern it came from.
TEST_F(ContentRewriteTest, APatternCellThatFailedToReadKeepsItsPattern) {
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "no qpdf or pdftoppm";
    // The cell is 20 points wide and high, red in its lower left quarter and blue in its upper
    // right one, with the other two left empty.
    const std::string pdf = WriterOnePage(
        "/Pattern cs /P0 scn 10 10 180 180 re f", "/Pattern << /P0 5 0 R >>",
        {WriterStream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 "
                      "/Resources << >>",
                      "1 0 0 rg 0 0 10 10 re f 0 0 1 rg 10 10 10 10 re f")});
    std::unique_ptr<Document> document = OpenPdf("pattern-read.pdf", pdf);
    ASSERT_TRUE(document);
    const auto content = FirstContent(*document);
    FormContent* cell = nullptr;
    // The cell's content is reached through the paint of the object filled with the pattern, as it
    // isn't part of the page's own tree.
    for (ContentObject* object : AllObjects(*content))
        if (auto* fillable = dynamic_cast<Fillable*>(object))
            if (const auto* pattern = dynamic_cast<const KvelPaint::PatternPaint*>(fillable->FillPaint().get()))
                cell = pattern->GetContent();
    ASSERT_NE(cell, nullptr);
    // The cell must be parsed before its source is asked for and before its objects are walked.
    cell->EnsureParsed();
    ASSERT_TRUE(cell->GetSource());
    // Its reading stopped short, and what was read (here: the squares
    // without their colours) is edited.
    cell->GetSource()->SetReadFailed(true);
    // Without their fills the squares would paint nothing, so writing this cell out would show at
    // once as missing colour in the saved copy.
    for (ContentObject* object : AllObjects(*cell))
        if (auto* fillable = dynamic_cast<Fillable*>(object)) fillable->SetFillPaint(nullptr);
    // Both contents are marked, so the changes alone would call for a rewrite and only the failed
    // reading holds the cell back.
    MarkAllChanged({content.get(), cell});
    // A red and a blue square of the cell, and the page outside the fill.
    const WriterRender before =
        ExpectSavedCopyPrintsAlike(document, pdf, "pattern", {{25, 25}, {35, 35}, {105, 105}, {115, 115}, {195, 195}});
    // The point (35, 35) lies at (15, 15) in its cell, in the blue quarter. This shows that the
    // original really paints there, so the comparison doesn't rest on blank paper.
    EXPECT_EQ(before.At(35, 35), kBlue);
}

}  // namespace content_creator_test

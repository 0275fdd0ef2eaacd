// Guide paths in contents: guide lines made and read back as records, the
// shapes that make no record still leaving the content, the guide flag's
// default, the change every consumption posts; and guide sections taken out
// of a page's engine content, checked in the saved file with pikepdf's
// content-stream parser.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ChangesNotifier.h"
#include "Compound.h"
#include "ContentClasses.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAObjectImp.h"
#include "GBuffer.h"
#include "GName.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOMarkedContainer.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOTilingColorSpace.h"
#include "GOTypeSet.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GotPageContentSaver.h"
#include "GuideMarks.h"
#include "GuideTestSupport.h"
#include "OvTestSupport.h"
#include "PathBuilder.h"
#include "PdfBindings.h"

using namespace KvelDoc;

namespace guide_marks_test {

// A guide-flagged path of one open line between two points (in points).
Path* GuideMarksLine(Content& content, double x0, double y0, double x1, double y1) {
    // The outline is finished, not closed, so it stays a single line with two ends.
    KvelObj::PathBuilder builder;
    builder.MoveTo(KvelObj::Point(KvelObj::PointsToCoordinate(x0), KvelObj::PointsToCoordinate(y0)));
    builder.LineTo(KvelObj::Point(KvelObj::PointsToCoordinate(x1), KvelObj::PointsToCoordinate(y1)));
    auto* path = new Path;
    // The path takes over the new compound, and the compound the outline.
    path->AddSourceGeometry(new KvelObj::Compound(KvelObj::AsOutline(builder.Finish())));
    SetGuide(*path, true);
    content.AddObject(path);
    return path;
}

size_t GuideMarksTopCount(Content& content) {
    size_t count = 0;
    for (auto at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at) ++count;
    return count;
}

// Starts the geometry library, the file layer and the engine before making a blank document. Tests
// that need page content write a file into a scratch directory and open a second document from it.
class GuideMarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        KvelObj::Initialize();
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument.reset(new Document());
    }
    void TearDown() override {
        // The document goes while the engine is still running. Documents local to a test body are
        // already gone by then.
        fDocument.reset();
        GOTerminate();
    }
    std::unique_ptr<Document> fDocument;
    ovtest::ScratchDir fScratch;
};

}  // namespace guide_marks_test

using namespace guide_marks_test;

TEST_F(GuideMarksTest, GuidePathsReadBackAsTheSameRecords) {
    // Positions are in thousandths of a point. Both directions occur, with negative values, 0 and
    // places near the edge of the plane: -8191999 lies one unit inside -8192000.
    const std::vector<Guide> placed = {Guide(Guide::kHorizontal, 100000), Guide(Guide::kVertical, 50000),
                                       Guide(Guide::kHorizontal, -7), Guide(Guide::kVertical, 0),
                                       Guide(Guide::kHorizontal, 8000000), Guide(Guide::kVertical, -8191999)};
    Content content(fDocument.get());
    AddGuidePaths(placed, content);
    EXPECT_EQ(GuideMarksTopCount(content), placed.size());
    for (auto at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at) {
        EXPECT_NE(dynamic_cast<Path*>(*at), nullptr);
        EXPECT_TRUE(IsGuide(**at));
    }
    // Starts listening after the paths were added, so what it counts comes from the consumption
    // alone.
    guide_test_support::GuideChanges changes(*fDocument);
    ConsumeGuides(content);
    // Equal vectors mean that the order is kept too, not just the set of records.
    EXPECT_EQ(fDocument->GetGuides().GetGuides(), placed);
    EXPECT_EQ(GuideMarksTopCount(content), 0u);
    // One change for the whole batch, not one for each of the six guides.
    EXPECT_EQ(changes.GuideCount(), 1);
    // Appended after what the list held.
    Content second(fDocument.get());
    // A second content for the same document: its record has to join the six already there, not
    // replace them.
    AddGuidePaths({Guide(0, 1)}, second);
    ConsumeGuides(second);
    ASSERT_EQ(fDocument->GetGuides().GetCount(), placed.size() + 1);
    EXPECT_EQ(fDocument->GetGuides().GetGuides().back(), Guide(0, 1));
}

TEST_F(GuideMarksTest, TheGuideLineSpansTheWholePlane) {
    std::unique_ptr<KvelObj::Outline> line(MakeGuideLine(Guide(Guide::kVertical, 50000)));
    ASSERT_NE(line, nullptr);
    Content content(fDocument.get());
    auto* path = new Path;
    // The compound takes over the outline, so the unique_ptr has to release it.
    path->AddSourceGeometry(new KvelObj::Compound(line.release()));
    content.AddObject(path);
    const KvelObj::Rectangle box = static_cast<KvelObj::Object*>(path)->GetBoundingBox(4, 1.0);
    EXPECT_EQ(box.x, 50000);
    // A vertical line has no width of its own; the 1 is the last unit that boxes take in.
    EXPECT_EQ(box.width, 1);
    // The line starts at -8192 points, the lower edge of the plane. It ends at 8191 points, so the
    // sum below is 8191000 plus the one extra unit.
    EXPECT_EQ(box.y, -8192000);
    // Boxes take in their last unit.
    EXPECT_EQ(int64_t(box.y) + box.height, 8191001);
}

TEST_F(GuideMarksTest, ShortOrSlantedGuideShapesLeaveWithoutARecord) {
    Content content(fDocument.get());
    // A full guide line runs from -8192 to 8191, that is 16383 points. This one is level but far
    // too short to be read as a guide.
    GuideMarksLine(content, -4000, 300, 4000, 300);  // 8,000 pt long
    // Reaches the full extent on both axes, but its slant leaves no single position to record.
    GuideMarksLine(content, -8192, -8192, 8191, 8191);
    GuideMarksLine(content, 10, -4000, 10, 4000);
    auto* plain = new Path;
    content.AddObject(plain);
    // The shape of a perfect guide without the flag. It has to stay, which shows that the flag
    // decides what is consumed and the shape decides only whether a record is made.
    plain->AddSourceGeometry(new KvelObj::Compound(MakeGuideLine(Guide(Guide::kHorizontal, 5000))));
    // A guide inside a group is found too.
    auto* group = new Group;
    content.AddObject(group);
    Content holder(fDocument.get());
    auto* inner = GuideMarksLine(holder, 20, -8192, 20, 8191);
    // The helper put the path into a temporary content. Remove takes it out without destroying it,
    // so that the group can have it.
    inner->Remove();
    group->AddObject(inner);
    ConsumeGuides(content);
    // Of the four flagged paths only the one in the group gives a record: vertical at 20 points,
    // which is 20000 units.
    EXPECT_EQ(fDocument->GetGuides().GetGuides(), (std::vector<Guide>{Guide(Guide::kVertical, 20000)}));
    std::vector<ContentObject*> left;
    for (auto at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at) left.push_back(*at);
    EXPECT_EQ(left, (std::vector<ContentObject*>{plain, group}));
    // The group itself stays although its only child was consumed; emptied groups are not cleaned
    // up.
    EXPECT_EQ(group->ChildrenBegin(), group->ChildrenEnd());
}

TEST_F(GuideMarksTest, TheFlagDefaultsToFalseAndAnEmptyContentStillTells) {
    Path path;
    // Asking is not free of effects: the property is absent before IsGuide is first called, and
    // the call leaves it behind with the value false.
    EXPECT_FALSE(path.HasProperty(u"IsGuide"));
    EXPECT_FALSE(IsGuide(path));
    EXPECT_TRUE(path.HasProperty(u"IsGuide"));
    SetGuide(path, true);
    EXPECT_TRUE(IsGuide(path));
    Content content(fDocument.get());
    guide_test_support::GuideChanges changes(*fDocument);
    ConsumeGuides(content);
    // The change is posted even when no guide was found, so a listener cannot take it as proof
    // that the list differs.
    EXPECT_EQ(changes.GuideCount(), 1);
    EXPECT_EQ(fDocument->GetGuides().GetCount(), 0u);
}

TEST_F(GuideMarksTest, GuideSectionsLeaveThePageContentAndNothingElseDoes) {
    // The result is read by outside tools; without them the test is skipped rather than failed.
    if (!guide_test_support::HaveGuideOracles()) GTEST_SKIP() << "python3 or qpdf missing";
    ovtest::ScratchDir scratch;
    // The first section is a guide with two sections nested in it, so the removal must run to the
    // matching EMC and not stop at the first. Then come three that must stay, because isGuide is
    // false, is a number, or is absent. Two adjacent guides follow, then a Span and a fill with
    // the pattern. The numbers before m identify the sections later.
    const std::string content =
        "q /inpd:PathProps <</isGuide true>> BDC 0 0 m 100 0 l S /X BMC 1 1 m 2 2 l S EMC /Y <</isGuide true>> BDC "
        "3 3 m 4 4 l S EMC EMC "
        "/inpd:PathProps <</isGuide false>> BDC 5 5 m 6 6 l S EMC "
        "/inpd:PathProps <</isGuide 1>> BDC 5 6 m 6 7 l S EMC "
        "/inpd:PathProps BMC 5 7 m 6 8 l S EMC "
        "/inpd:PathProps <</isGuide true>> BDC 7 7 m 8 8 l S EMC "
        "/inpd:PathProps <</isGuide true>> BDC 17 7 m 18 8 l S EMC "
        "/Span <</MCID 0 /Lang (en)>> BDC 9 9 m 10 10 l S EMC Q /Pattern cs /P0 scn 0 0 10 10 re f";
    // A guide section inside the pattern's own stream. It has to survive, as only the page's
    // content is searched.
    const std::string cell = "/inpd:PathProps <</isGuide true>> BDC 0 0 m 5 5 l S EMC";
    const std::string path = scratch.File("guides.pdf");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << ovtest::PdfOfBodies({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                                    "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Contents 4 0 R"
                                    "/Resources<</Pattern<</P0 5 0 R>>>>>>",
                                    "<</Length " + std::to_string(content.size()) + ">>stream\n" + content +
                                        "\nendstream",
                                    "<</Type/Pattern/PatternType 1/PaintType 1/TilingType 1/BBox[0 0 10 10]/XStep 10"
                                    "/YStep 10/Resources<<>>/Length " +
                                        std::to_string(cell.size()) + ">>stream\n" + cell + "\nendstream"});
    }
    std::unique_ptr<Document> document(new Document(KvelSys::FileSpec(path), OpenOptions()));
    Page& page = **document->PagesBegin();
    const std::shared_ptr<PageContent> pageContent = page.GetContent();
    // The sections are removed from the engine's content, so there has to be one before the call.
    ASSERT_NE(pageContent->GetSource()->GetEngineContent(), nullptr);
    RemoveGuideSections(*pageContent);
    GOPage* enginePage = page.GetPdfPage()->GetPage();
    // The removal changed the content objects in memory. They have to be written back into the
    // page before the document is saved, or the file would keep the old stream.
    GotPageContentSaver::Instance().SavePageContent(enginePage);
    // GetPage handed out a counted reference, which goes back once the content is written.
    enginePage->Release();
    const std::string saved = scratch.File("saved.pdf");
    guide_test_support::SaveEngineDocument(*document, saved);
    // Lists the page's operators, then the word cell, then the pattern's, so the two streams can
    // be told apart in one line. Of each it prints section begins with tag and properties, the x
    // of each m, and each EMC. Keys are sorted, which puts Lang before MCID whatever order the
    // file has.
    const std::string script =
        "import sys, pikepdf\n"
        "pdf = pikepdf.open(sys.argv[1])\n"
        "out = []\n"
        "pattern = pdf.pages[0].Resources.Pattern.P0\n"
        "for operands, op in list(pikepdf.parse_content_stream(pdf.pages[0])) + [([], 'cell')] + "
        "list(pikepdf.parse_content_stream(pattern)):\n"
        "    op = str(op)\n"
        "    if op in ('BDC', 'BMC'):\n"
        "        tag = str(operands[0])\n"
        "        props = ''\n"
        "        if op == 'BDC':\n"
        "            d = operands[1]\n"
        "            props = ','.join(sorted(k + '=' + str(d[k]) for k in d.keys()))\n"
        "        out.append(op + tag + '[' + props + ']')\n"
        "    elif op in ('m', 'EMC', 'cell'):\n"
        "        out.append(op + (str(int(operands[0])) if operands else ''))\n"
        "print(' '.join(out))\n";
    const std::string marks = guide_test_support::PikepdfAnswer(scratch, script, saved);
    // The moves to 0, 1, 3, 7 and 17 are gone from the page with their sections, while the three
    // to 5 and the one to 9 remain. After cell the pattern still has its guide.
    EXPECT_EQ(marks,
              "BDC/inpd:PathProps[/isGuide=False] m5 EMC BDC/inpd:PathProps[/isGuide=1] m5 EMC "
              "BMC/inpd:PathProps[] m5 EMC BDC/Span[/Lang=en,/MCID=0] m9 EMC "
              "cell BDC/inpd:PathProps[/isGuide=True] m0 EMC\n");
}

TEST_F(GuideMarksTest, TheSelectionCountsSectionsIntoGuidesAndItsCopyKeepsTheDepth) {
    SelectGuidesVisitor visitor;
    // Refusing tiling colour spaces keeps the walk out of pattern cells, so guide sections in a
    // cell are left alone.
    EXPECT_FALSE(visitor.GetProcessingStrategy()->WantsObject(GOTypeSet(GOTilingColorSpace::kKind)));
    EXPECT_TRUE(visitor.GetProcessingStrategy()->WantsObject(GOTypeSet(GOPath::kKind)));
    EXPECT_TRUE(visitor.GetProcessingStrategy()->WantsObject(GOTypeSet(GOMarkedContainer::kKind)));
    // It has the tag of a guide section but no properties, and the tag alone does not make a
    // guide.
    GOMarkedContainer other(GBuffer("inpd:PathProps"));
    GOMarkedContainer plain(GBuffer("Span"));
    EXPECT_FALSE(visitor.SelectBeginMarkedContainer(&other));
    EXPECT_FALSE(visitor.SelectBeginMarkedContainer(&plain));
    // Sections begun outside a guide are not counted, so the depth stays 0.
    EXPECT_EQ(visitor.GetDepth(), 0);
    // The answer depends on the depth and not on the object, which is why null will do here and
    // further down.
    EXPECT_FALSE(visitor.SelectObject(nullptr));
    // Inside a guide section everything is selected, nested sections too.
    const std::string path = fScratch.File("one.pdf");
    {
        // The page stays empty: the file is needed only because the property dictionary has to
        // belong to a document.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << ovtest::PdfOfBodies({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                                    "<</Type/Page/Parent 2 0 R/MediaBox[0 0 9 9]>>"});
    }
    Document document{KvelSys::FileSpec(path), OpenOptions()};
    const GADoc doc = document.GetEngineDocument()->GetGADoc();
    GADict properties(doc, kGADirect);
    properties.Put(GName("isGuide"), GABool(doc, true, kGADirect));
    GOMarkedContainer guide(GBuffer("inpd:PathProps"), properties);
    EXPECT_TRUE(visitor.SelectBeginMarkedContainer(&guide));
    // The same Span that was refused above is now taken. Inside a guide each begin raises the
    // depth, so that its own end is not mistaken for the end of the guide.
    EXPECT_TRUE(visitor.SelectBeginMarkedContainer(&plain));
    EXPECT_EQ(visitor.GetDepth(), 2);
    EXPECT_TRUE(visitor.SelectObject(nullptr));
    std::unique_ptr<GOVisitorBase> copy(visitor.Clone());
    EXPECT_EQ(dynamic_cast<SelectGuidesVisitor&>(*copy).GetDepth(), 2);
    // Each end lowers the depth by one, from 2 to 1 and then to 0, and answers false even while
    // the guide is still open.
    EXPECT_FALSE(visitor.SelectEndMarkedContainer(&plain));
    EXPECT_FALSE(visitor.SelectEndMarkedContainer(&guide));
    EXPECT_EQ(visitor.GetDepth(), 0);
    // An end without a begin leaves the depth at 0.
    visitor.SelectEndMarkedContainer(&plain);
    EXPECT_EQ(visitor.GetDepth(), 0);
}

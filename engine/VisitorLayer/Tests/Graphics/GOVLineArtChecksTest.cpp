// The line-art selections, checks and fixes over a page whose paths and
// texts cover each case (a form scaled ten times among them), the fixes'
// saved files checked by qpdf and reread, and corpus files against the
// widths that pikepdf's content-stream parser reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GOAnnotation.h"
#include "GOClipPath.h"
#include "GOContext.h"
#include "GOContextScope.h"
#include "GOVActor.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOVChangeFlatness.h"
#include "GOVChangeLineWidth.h"
#include "GOVCheckFlatness.h"
#include "GOVCheckLineWidth.h"
#include "GOVCheckPathLength.h"
#include "GOVDeclaredVisitor.h"
#include "GOVDefault.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVLineArtFacts.h"
#include "GOVRegistry.h"
#include "GOVSelectFlatness.h"
#include "GOVSelectLineWidth.h"
#include "GOVSelectOperator.h"
#include "GOVisitorExHandler.h"
#include "GOVisitorTestSupport.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GValue.h"
#include "OvTestSupport.h"

namespace {

// Paths and texts in walk order ("e" numbers of the comments):
//  e0 width 0      e1 0.1        e2 0.1 under a 4x matrix (0.4)   e3 1
//  e4 filled rectangle (no stroke, 4 nodes)   e5 stroked text 0.1
//  e6 filled text  e7 stroked and clipping text 0.1
//  e8, e9: in a form placed 10x: 0.02 (0.2) and 0.05 (0.5)
//  e10, e11: two paths sharing one line state, 0.1
//  e12 flatness 2  e13 flatness 150  e14 flatness 5 from an ExtGState
//  e15 7 nodes (after a clipping path of 4)  e16 2 nodes
// Every other flatness is 1; e12 to e16 are 1 wide.
const char* const kGOVLineArtContent =
    "0 w 10 10 m 100 10 l S\n"
    "0.1 w 10 20 m 100 20 l S\n"
    "q 4 0 0 4 0 0 cm 0.1 w 1 1 m 5 1 l S Q\n"
    "1 w 10 40 m 100 40 l S\n"
    "0.1 w 10 50 80 10 re f\n"
    "BT /F1 12 Tf 1 Tr 10 70 Td (Hi) Tj ET\n"
    "BT /F1 12 Tf 0 Tr 10 80 Td (Hi) Tj ET\n"
    "q BT /F1 12 Tf 5 Tr 10 90 Td (Hi) Tj ET Q\n"
    "q 10 0 0 10 0 0 cm /Fx Do Q\n"
    "10 100 m 50 100 l S 60 100 m 100 100 l S\n"
    "1 w 2 i 10 110 m 50 110 l S\n"
    "150 i 10 120 m 50 120 l S\n"
    "/G1 gs 10 130 m 50 130 l S\n"
    "q 0 0 m 10 0 l 10 10 l 0 10 l h W n 0 140 m 1 141 l 2 142 l h 5 145 10 10 re S 20 150 m 30 150 l S Q\n";

// The place in the vector is the object number that the references use: 1 the catalog, 2 the
// pages, 3 the page, 4 its content, 5 the form /Fx, 6 the font /F1, 7 the graphics state /G1. An
// object put in the middle shifts the numbers after it, so add new ones at the end.
std::vector<std::string> GOVLineArtObjects() {
    return {"<< /Type /Catalog /Pages 2 0 R >>",
            govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /Fx 5 0 R >> /Font "
            "<< /F1 6 0 R >> /ExtGState << /G1 7 0 R >> >> /Contents 4 0 R >>",
            govfixture::Stream("", kGOVLineArtContent),
            govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]",
                               "0.02 w 0 0 m 1 0 l S 0.05 w 0 1 m 1 1 l S"),
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
            "<< /Type /ExtGState /FL 5 >>"};
}

// The paths and texts of a document's pages in walk order, each with what
// a test asks of it while the walk stands at it (forms entered).
class GOVLineArtWalk : public GOVDefault {
public:
    // The question is put from inside the visit, so it may use whatever state the walk holds at
    // that moment, such as the forms entered so far. Asking after the walk would lose that.
    explicit GOVLineArtWalk(std::function<std::string(GOElement*)> ask) : fAsk(ask) {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // Clipping paths have no visit method here and so give no answer. That is why e15 and e16
    // follow e14 directly, although a clipping path stands between them in the content.
    void VisitPath(GOPath* object) override { answers.push_back(fAsk(object)); }
    void VisitText(GOText* object) override { answers.push_back(fAsk(object)); }
    std::vector<std::string> answers;

private:
    std::function<std::string(GOElement*)> fAsk;
    GOProcessingStrategyDefault fStrategy;
    govtest::GOVTestHandler fHandler{false};
};

// One answer comes back per path or text, over all pages, so the index in the result is the "e"
// number of the fixture. The context scope is opened before the first page and stays until the
// last one is done, as the questions depend on the context of the walk.
std::vector<std::string> GOVLineArtAsk(GODocument& document, std::function<std::string(GOElement*)> ask) {
    GOVLineArtWalk walk(ask);
    GOContextScope scope(&document);
    for (int32_t p = 0; p < document.GetPageCount(); ++p) {
        GSharedObject<GOPage> page = document.GetPage(p);
        page->Accept(walk);
    }
    return walk.answers;
}

// The stream's default of six significant digits hides the rounding of products: 0.02 under the
// 10x form prints as 0.2, whatever the last bits of the double are.
std::string GOVLineArtNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Which elements a selection picks, as "1" and "0".
template <class Select>
std::string GOVLineArtPicked(GODocument& document, Select select) {
    // One character per element, in walk order: "01..." means e0 was not picked and e1 was. The
    // selection is asked during the walk, because a visual width takes in the matrices of the
    // forms around the element.
    std::string out;
    for (const std::string& answer :
         GOVLineArtAsk(document, [&](GOElement* e) { return std::string(select.Selects(e) ? "1" : "0"); }))
        out += answer;
    return out;
}

// Runs a fix chain (owned by the table) as the actor does, page by page.
void GOVLineArtFix(GODocument& document, std::vector<GOVisitorBase*> steps) {
    // The select-all goes in first, so a chain starts from every object and the selections among
    // the steps narrow that. The steps have to come from new or Clone(), as the table deletes them
    // at the end of this function.
    GOVTable chain;
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    for (GOVisitorBase* step : steps) chain.Append(step);
    GOVDefaultActor actor;
    actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
}

}  // namespace

// Widths and Flatnesses reduce a document to one string per path or text, so that a test can
// compare a whole document, before or after saving, in a single expectation.
class GOVLineArtChecksTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> OpenFixture() { return Open("lineart.pdf", GOVLineArtObjects()); }
    // "-" stands for an element that has no visual width to give, such as the filled rectangle e4
    // or the filled text e6. It keeps the later indexes in step and differs from "0", which is a
    // real hairline width.
    static std::vector<std::string> Widths(GODocument& document) {
        return GOVLineArtAsk(document, [](GOElement* e) {
            double width = 0;
            return GOVLineArtFacts::GetVisualLineWidth(e, width) ? GOVLineArtNumber(width) : std::string("-");
        });
    }
    static std::vector<std::string> Flatnesses(GODocument& document) {
        return GOVLineArtAsk(document, [](GOElement* e) {
            double flatness = 0;
            return GOVLineArtFacts::GetFlatness(e, flatness) ? GOVLineArtNumber(flatness) : std::string("-");
        });
    }
};

TEST_F(GOVLineArtChecksTest, VisualWidthsCountTheFormsAboveTheElement) {
    std::unique_ptr<GODocument> document = OpenFixture();
    // Traced by the matrices: e2 is 0.1 x 4 = 0.4, e8 is 0.02 x 10 = 0.2 and e9 is 0.05 x 10 =
    // 0.5. e10 and e11 have no width operator of their own and still use the 0.1 set before the
    // filled rectangle.
    EXPECT_EQ(Widths(*document), std::vector<std::string>({"0", "0.1", "0.4", "1", "-", "0.1", "-", "0.1", "0.2",
                                                           "0.5", "0.1", "0.1", "1", "1", "1", "1", "1"}));
    // The 150 of e13 reads as 100, the upper end of the range. The 5 that /G1 sets for e14 stays
    // in force after the following q, so e15 and e16 have it too. Filled objects have a flatness
    // as well, unlike a line width.
    EXPECT_EQ(Flatnesses(*document), std::vector<std::string>({"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1",
                                                               "1", "2", "100", "5", "5", "5"}));
}

// The two selections take their arguments in opposite order and number their comparisons
// differently. For widths (code first) the rows show 1 less, 2 at most, 3 equal, 4 unequal, 5 at
// least, 6 greater. For flatness (value first) they show 1 less, 2 greater, 3 at most, 4 equal, 5
// unequal, 6 at least.
TEST_F(GOVLineArtChecksTest, SelectionsCompareByTheirCodes) {
    std::unique_ptr<GODocument> document = OpenFixture();
    struct Row {
        std::string picked, expected;
    };
    // e4 and e6 have no line width and stay "0" in all the width rows, even under "unequal". The
    // unknown code 9 picks nothing. Each row walks the document again, which is sound on one
    // document because selecting changes nothing in it.
    const Row rows[] = {
        {GOVLineArtPicked(*document, GOVSelectLineWidth(1, 0.25)), "11000101101100000"},
        // The form's 0.02 is 0.2 on the page: not thinner than 0.1.
        {GOVLineArtPicked(*document, GOVSelectLineWidth(1, 0.1)), "10000000000000000"},
        {GOVLineArtPicked(*document, GOVSelectLineWidth(2, 0.1)), "11000101001100000"},
        {GOVLineArtPicked(*document, GOVSelectLineWidth(3, 0.4)), "00100000000000000"},
        {GOVLineArtPicked(*document, GOVSelectLineWidth(4, 0.1)), "10110000110011111"},
        {GOVLineArtPicked(*document, GOVSelectLineWidth(5, 0.5)), "00010000010011111"},
        {GOVLineArtPicked(*document, GOVSelectLineWidth(6, 0.5)), "00010000000011111"},
        {GOVLineArtPicked(*document, GOVSelectLineWidth(9, 0.5)), "00000000000000000"},
        {GOVLineArtPicked(*document, GOVSelectFlatness(3, 2)), "00000000000001111"},
        {GOVLineArtPicked(*document, GOVSelectFlatness(2, 1)), "11111111111100000"},
        {GOVLineArtPicked(*document, GOVSelectFlatness(2, 3)), "11111111111110000"},
        {GOVLineArtPicked(*document, GOVSelectFlatness(5, 4)), "00000000000000111"},
        {GOVLineArtPicked(*document, GOVSelectFlatness(1, 5)), "00000000000011111"},
        {GOVLineArtPicked(*document, GOVSelectFlatness(5, 6)), "00000000000001111"},
        // 150 is taken as 100: the clamped 150 of e13 is not more than it.
        {GOVLineArtPicked(*document, GOVSelectFlatness(150, 2)), "00000000000000000"},
        {GOVLineArtPicked(*document, GOVSelectFlatness(150, 1)), "11111111111110111"},
    };
    // The row index goes into the message, since the strings alone do not tell which selection
    // failed.
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) EXPECT_EQ(rows[i].picked, rows[i].expected) << i;
    // Values outside 0 to 100 are pulled to the nearer end by the constructors: 150 becomes 100
    // and -4 becomes 0.
    EXPECT_DOUBLE_EQ(GOVSelectFlatness(150, 2).GetFlatness(), 100);
    EXPECT_DOUBLE_EQ(GOVCheckFlatness(-4, 2).GetFlatness(), 0);
    EXPECT_DOUBLE_EQ(GOVChangeFlatness(150).GetFlatness(), 100);
}

TEST_F(GOVLineArtChecksTest, ChecksReportTheFailingObjectsWithTheirValues) {
    std::unique_ptr<GODocument> document = OpenFixture();
    GOVCheckLineWidth thin(0.25, 1);
    govdoctest::RunVisitorOverPages(thin, *document);
    // The logged values are expected in text order, not in walk order: the 0.2 of e8 stands last
    // although e10 and e11 with 0.1 come after it on the page.
    EXPECT_EQ(govdoctest::LoggedValues(thin, "VisualLineWidth"),
              std::vector<std::string>({"0", "0.1", "0.1", "0.1", "0.1", "0.1", "0.2"}));
    // Mode 2 reports widths above the limit: the 0.5 of e9 and the six lines of width 1. The 0.4
    // of e2 lies below 0.45 and is left out.
    GOVCheckLineWidth thick(0.45, 2);
    govdoctest::RunVisitorOverPages(thick, *document);
    EXPECT_EQ(govdoctest::LoggedValues(thick, "VisualLineWidth"),
              std::vector<std::string>({"0.5", "1", "1", "1", "1", "1", "1"}));
    // Mode 3 is neither of the two comparisons and reports nothing, rather than falling back to
    // one of them.
    GOVCheckLineWidth other(0.25, 3);
    govdoctest::RunVisitorOverPages(other, *document);
    EXPECT_TRUE(govdoctest::Logged(other).empty());

    // Both limits are strict. e12 has exactly 2 and is not above 2; in the next check the many
    // objects with exactly 1 are not below 1.
    GOVCheckFlatness high(2, 2);
    govdoctest::RunVisitorOverPages(high, *document);
    EXPECT_EQ(govdoctest::LoggedValues(high, "ObjectFlatness"), std::vector<std::string>({"100", "5", "5", "5"}));
    GOVCheckFlatness low(1, 1);
    govdoctest::RunVisitorOverPages(low, *document);
    EXPECT_TRUE(govdoctest::Logged(low).empty());

    // The filled rectangle, the clipping path and the path of 7 nodes.
    GOVCheckPathLength nodes(3);
    // Closing a path adds no node and a rectangle counts four. e15 is three points plus a
    // rectangle, 3 + 4 = 7; the clipping path has four points and an h, so 4.
    govdoctest::RunVisitorOverPages(nodes, *document);
    EXPECT_EQ(govdoctest::LoggedValues(nodes, "NumberOfNodes"), std::vector<std::string>({"4", "4", "7"}));
    // The limit itself is put into the check's configuration next to the findings, so that a
    // report can name it.
    EXPECT_EQ(govdoctest::Pending(nodes.GetConfiguration(), "NumNodes"), "3");
}

TEST_F(GOVLineArtChecksTest, UnselectedObjectsAreNotReported) {
    std::unique_ptr<GODocument> document = OpenFixture();
    GOVCheckLineWidth thin(0.25, 1);
    // With a selection that clears everything, the check must stay silent on the very lines it
    // reports in the test before, so the selection is asked ahead of the width.
    thin.SetSelection(new GOVSelectOperator(GOVSelectOperator::kClear));
    govdoctest::RunVisitorOverPages(thin, *document);
    EXPECT_TRUE(govdoctest::Logged(thin).empty());
    // A selection in front narrows the check: the thin lines of width 0.1.
    GOVCheckLineWidth picked(0.25, 1);
    // Five objects are exactly 0.1 wide: e1, e5, e7, e10 and e11. The width 0 of e0 and the 0.2 of
    // e8 would also fail the check, but the selection keeps them out.
    picked.SetSelection(new GOVSelectLineWidth(3, 0.1));
    govdoctest::RunVisitorOverPages(picked, *document);
    EXPECT_EQ(govdoctest::LoggedValues(picked, "VisualLineWidth"), std::vector<std::string>(5, "0.1"));
}

// The fix changes the selected path only, though its neighbour shares its
// line state, and the saved content says so.
TEST_F(GOVLineArtChecksTest, AWidthSetOnOnePathNeverReachesItsNeighbour) {
    std::unique_ptr<GODocument> document = OpenFixture();
    // The box test singles out e10, which runs from x 10 to 50 at y 100. Its neighbour e11 lies at
    // the same height but starts at x 60, so the limit on the left edge is what keeps the two
    // apart.
    govfixture::PickSelect first([](GOObject* object) {
        auto* path = dynamic_cast<GOPath*>(object);
        if (!path) return false;
        GRectBase<double> box;
        path->GetBoundingBox(box);
        return box.bottom > 99 && box.top < 101 && box.left < 20;
    });
    // The selection lives on the stack while the chain deletes its steps, so the chain gets a
    // clone.
    GOVLineArtFix(*document, {first.Clone(), new GOVChangeLineWidth(0.25)});
    const std::string saved = Save(*document, "one.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    GODocument reread{GPathName(saved.c_str())};
    const std::vector<std::string> widths = Widths(reread);
    // Has to hold before the indexing below. It also shows that saving neither dropped nor added a
    // path or text, so index 10 is still e10 in the reread file.
    ASSERT_EQ(widths.size(), 17u);
    EXPECT_EQ(widths[10], "0.25");
    EXPECT_EQ(widths[11], "0.1");
    EXPECT_EQ(widths[1], "0.1");
}

TEST_F(GOVLineArtChecksTest, TheWidthFixGivesTheThinLinesTheVisualWidth) {
    std::unique_ptr<GODocument> document = OpenFixture();
    // The fix sets the width as seen on the page. For e8, inside the form placed 10x, 0.25 on the
    // page means 0.025 in the form's own units, while e9 in the same form keeps its 0.5.
    GOVLineArtFix(*document, {new GOVSelectLineWidth(1, 0.25), new GOVChangeLineWidth(0.25)});
    const std::string saved = Save(*document, "widths.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    GODocument reread{GPathName(saved.c_str())};
    EXPECT_EQ(Widths(reread), std::vector<std::string>({"0.25", "0.25", "0.4", "1", "-", "0.25", "-", "0.25", "0.25",
                                                        "0.5", "0.25", "0.25", "1", "1", "1", "1", "1"}));
    // The comparison needs a newly opened fixture, because the fix has already changed the objects
    // of the first document.
    EXPECT_EQ(Flatnesses(reread), Flatnesses(*OpenFixture()));
}

TEST_F(GOVLineArtChecksTest, TheFlatnessFixSetsTheSelectedObjects) {
    std::unique_ptr<GODocument> document = OpenFixture();
    // The selection takes flatness above 3, which is e13 (100) and e14 to e16 (5). e12 with 2 is
    // not selected and keeps its value, so the result shows both the change and its limit.
    GOVLineArtFix(*document, {new GOVSelectFlatness(3, 2), new GOVChangeFlatness(7)});
    const std::string saved = Save(*document, "flatness.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    GODocument reread{GPathName(saved.c_str())};
    EXPECT_EQ(Flatnesses(reread), std::vector<std::string>({"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1",
                                                            "1", "2", "7", "7", "7", "7"}));
    EXPECT_EQ(Widths(reread), Widths(*OpenFixture()));
}

TEST_F(GOVLineArtChecksTest, DamagedValuesAreNeitherJudgedNorReplaced) {
    GOPath path;
    // Without the stroke the path would have no visual width at all, and the refusals below would
    // say nothing about the damaged values.
    path.SetStroked(true);
    // Getters and setters both have to refuse. If a setter accepted such a path, a fix would put a
    // plausible number over a value that no check had been able to judge.
    for (double damaged : {std::nan(""), -1.0, std::numeric_limits<double>::infinity()}) {
        path.SetLineWidth(damaged);
        path.SetFlatness(damaged);
        double value = 0;
        EXPECT_FALSE(GOVLineArtFacts::GetVisualLineWidth(&path, value)) << damaged;
        EXPECT_FALSE(GOVLineArtFacts::GetFlatness(&path, value)) << damaged;
        EXPECT_FALSE(GOVLineArtFacts::SetVisualLineWidth(&path, 0.25)) << damaged;
        EXPECT_FALSE(GOVLineArtFacts::SetFlatness(&path, 3)) << damaged;
    }
    GString message;
    // IsReady is where a fix with an unusable argument is stopped, and a refusal has to come with
    // a message. Zero is the lowest value accepted, as the last two expectations show: a hairline
    // and a flatness of 0 are both valid settings.
    EXPECT_FALSE(GOVChangeLineWidth(std::nan("")).IsReady(message));
    EXPECT_FALSE(message.IsEmpty());
    EXPECT_FALSE(GOVChangeLineWidth(-0.5).IsReady(message));
    EXPECT_FALSE(GOVChangeFlatness(std::numeric_limits<double>::infinity()).IsReady(message) &&
                 GOVChangeFlatness(std::nan("")).IsReady(message));
    EXPECT_FALSE(GOVChangeFlatness(std::nan("")).IsReady(message));
    EXPECT_TRUE(GOVChangeLineWidth(0).IsReady(message));
    EXPECT_TRUE(GOVChangeFlatness(0).IsReady(message));
}

TEST_F(GOVLineArtChecksTest, PrototypesStoreTheirArgumentsUnderKeysFromZero) {
    for (int32_t identity : {1232, 3140, 1010, 3142, 3141, 1057, 1123}) {
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(identity));
        // An assertion, not an expectation, since the lines after it use the object. The registry
        // hands over ownership, which the unique_ptr takes.
        ASSERT_TRUE(made) << identity;
        EXPECT_EQ(dynamic_cast<GOVDeclaredVisitor*>(made.get()), nullptr) << identity;
        EXPECT_EQ(made->GetIdentityCode(), identity);
    }
    GOValueDict stored{GADict(Doc(), kGADirect)};
    // The keys follow the constructor's argument order: 0 holds the code and 1 the width. Stored
    // settings are read back by these numbers, so changing the order of the keys would give old
    // data a new meaning.
    GOVSelectLineWidth(6, 0.75).SaveParameters(stored);
    int32_t code = 0;
    double real = 0;
    EXPECT_TRUE(stored.GetLong(0, code));
    EXPECT_TRUE(stored.GetDouble(1, real));
    EXPECT_EQ(code, 6);
    EXPECT_DOUBLE_EQ(real, 0.75);
    // Starts from the default constructor, so the 6 and 0.75 found afterwards can only have come
    // from the dictionary.
    GOVSelectLineWidth loaded;
    loaded.LoadParameters(stored);
    EXPECT_EQ(loaded.GetComparator(), 6);
    EXPECT_DOUBLE_EQ(loaded.GetWidth(), 0.75);

    GOValueDict flat{GADict(Doc(), kGADirect)};
    // Written by hand and not by SaveParameters, to put an out-of-range value in the dictionary.
    // The limit of 100 has to be applied on loading too, not just in the constructor. For
    // flatness, key 0 is the value and key 1 the mode.
    flat.PutDouble(0, 150);
    flat.PutLong(1, 1);
    GOVCheckFlatness check;
    check.LoadParameters(flat);
    EXPECT_DOUBLE_EQ(check.GetFlatness(), 100);
    EXPECT_EQ(check.GetMode(), 1);

    GOValueDict nodes{GADict(Doc(), kGADirect)};
    GOVCheckPathLength(5000).SaveParameters(nodes);
    GOVCheckPathLength path;
    path.LoadParameters(nodes);
    EXPECT_EQ(path.GetNumNodes(), 5000);
}

TEST_F(GOVLineArtChecksTest, NamedParametersFollowTheSettings) {
    GOVSelectLineWidth select(1, 0.25);
    // The comparator kLess arrives as code 6, the code that picks widths above the reference in
    // the selection test. Read it as the reference being less than the width, not as "thinner
    // than".
    select.SetParameter(GBuffer("Operator"), GValue(GComparatorBase::kLess));
    select.SetParameter(GBuffer("RefVisualWidth"), GValue(2.0));
    // SetParameter stores a value under its name and ApplyParameters carries it into the settings,
    // so the getters are read after that call. For flatness the 150 is again limited to 100 on
    // this route.
    select.ApplyParameters();
    EXPECT_EQ(select.GetComparator(), 6);
    EXPECT_DOUBLE_EQ(select.GetWidth(), 2);
    GOVChangeFlatness change(1);
    change.SetParameter(GBuffer("Flatness"), GValue(150.0));
    change.ApplyParameters();
    EXPECT_DOUBLE_EQ(change.GetFlatness(), 100);
    GOVCheckLineWidth check(0.25, 1);
    check.SetParameter(GBuffer("Operator"), GValue(int32_t(2)));
    check.SetParameter(GBuffer("LineWidth"), GValue(0.5));
    check.ApplyParameters();
    EXPECT_EQ(check.GetMode(), 2);
    EXPECT_DOUBLE_EQ(check.GetWidth(), 0.5);
    GOVChangeLineWidth width(0.25);
    // The opposite direction: a constructor argument can be found under its parameter name without
    // any call to ApplyParameters.
    const GValue* value = width.FindParameter(GBuffer("NewVisualLineWidth"));
    ASSERT_NE(value, nullptr);
    double held = 0;
    value->GetValue(held);
    EXPECT_DOUBLE_EQ(held, 0.25);
    GOVCheckPathLength nodes(10);
    nodes.SetParameter(GBuffer("NumNodes"), GValue(int32_t(20)));
    nodes.ApplyParameters();
    EXPECT_EQ(nodes.GetNumNodes(), 20);
}

namespace {

// What the oracle reads of one page: thin stroked paths counted, the
// distinct thin widths of stroked text, the distinct flatness values of
// paths and of text, and the largest node count.
struct GOVLineArtPage {
    // Stroked paths are counted, but of texts just the distinct widths are kept. The comparison
    // therefore does not depend on how many text objects the walk and the oracle cut the same line
    // of text into.
    int thinPaths = 0;
    std::set<std::string> thinTexts, pathFlatness, textFlatness;
    int nodes = 0;
    bool operator==(const GOVLineArtPage& o) const {
        return thinPaths == o.thinPaths && thinTexts == o.thinTexts && pathFlatness == o.pathFlatness &&
               textFlatness == o.textFlatness && nodes == o.nodes;
    }
};

// Lets a failed EXPECT_EQ print both pages in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const GOVLineArtPage& page) {
    out << "thin paths " << page.thinPaths << ", thin texts";
    for (const std::string& w : page.thinTexts) out << " " << w;
    out << ", path flatness";
    for (const std::string& f : page.pathFlatness) out << " " << f;
    out << ", text flatness";
    for (const std::string& f : page.textFlatness) out << " " << f;
    return out << ", nodes " << page.nodes;
}

// Both sides pass through this function, so values that agree to four decimals give the same set
// member: 0.1 and 0.10000001 both become "0.1000".
std::string GOVLineArtRounded(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.4f", value);
    return text;
}

// The tolerance moves the limit slightly below 0.25, so a width of 0.25 that came out a little low
// from a matrix product is not counted as thin. Oracle values and walked values are judged by this
// same function.
bool GOVLineArtThin(double width) { return width < 0.25 - GOVLineArtFacts::WidthTolerance(); }

// The same of a page through the line-art facts, page content and forms
// only (the oracle enters neither annotations nor patterns).
class GOVLineArtPageWalk : public GOVDefault {
public:
    GOVLineArtPageWalk() { fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll)); }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitPath(GOPath* object) override {
        if (Outside()) return;
        double value = 0;
        // The value is used for the width first and then overwritten by the flatness, so the two
        // tests cannot be swapped or merged without a second variable.
        if (GOVLineArtFacts::GetVisualLineWidth(object, value) && GOVLineArtThin(value)) ++page.thinPaths;
        // Flatness counts for painted paths alone, whereas the node count below takes in every
        // path the walk meets, painted or not.
        if ((object->IsStroked() || object->IsFilled()) && GOVLineArtFacts::GetFlatness(object, value))
            page.pathFlatness.insert(GOVLineArtRounded(value));
        page.nodes = std::max(page.nodes, GOVLineArtFacts::GetNodeCount(object));
    }
    // Clipping paths add to the largest node count but have no stroke or flatness to compare.
    void VisitClipPath(GOClipPath* object) override {
        if (!Outside()) page.nodes = std::max(page.nodes, GOVLineArtFacts::GetNodeCount(object));
    }
    void VisitText(GOText* object) override {
        if (Outside()) return;
        double value = 0;
        if (GOVLineArtFacts::GetVisualLineWidth(object, value) && GOVLineArtThin(value))
            page.thinTexts.insert(GOVLineArtRounded(value));
        if (GOVLineArtFacts::GetFlatness(object, value)) page.textFlatness.insert(GOVLineArtRounded(value));
    }
    GOVLineArtPage page;

private:
    // Inside an annotation means that the top entry of the stack is not null; a null on top counts
    // as page content. The emptiness test must come first, since Count() - 1 would be -1 on an
    // empty stack. Patterns count at any depth, so a form drawn within a pattern is left out as
    // well.
    static bool Outside() {
        const GTable<GOAnnotation*>& annotations = GOContext::AnnotationStack();
        return GOContext::PatternLikeCount() > 0 ||
               (!annotations.IsEmpty() && annotations[annotations.Count() - 1] != nullptr);
    }
    GOProcessingStrategyDefault fStrategy;
    govtest::GOVTestHandler fHandler{false};
};

}  // namespace

// Thin-line verdicts, flatness and the largest path of corpus files agree
// with what pikepdf's content-stream parser reads of the same pages.
TEST_F(GOVLineArtChecksTest, CorpusVerdictsAgreeWithTheContentStreams) {
    const std::string corpus = ovtest::CorpusDir();
    if (ovtest::CorpusPdfFiles().empty() || !govdoctest::HavePython("pikepdf"))
        GTEST_SKIP() << "needs the corpus and pikepdf";
    const std::vector<std::string> names = {"zerowidthline.pdf", "pdkids.pdf",        "sizes.pdf",
                                            "vertical.pdf",      "issue6127.pdf",     "doc_2_3_pages.pdf",
                                            "bug1708041.pdf",    "issue12295.pdf"};
    std::vector<std::string> args{govdoctest::kPython,
                                  ovtest::SourceFile("engine/VisitorLayer/Tests/Graphics/GOVLineArtOracle.py")};
    for (const std::string& name : names) args.push_back(corpus + "/" + name);
    std::string text;
    ASSERT_EQ(ovtest::RunToolCapture(args, text), 0) << text;
    // Indexing the map creates an empty page when there is none, so a page about which the oracle
    // prints nothing is still compared, against zero counts and empty sets.
    std::map<std::pair<std::string, int>, GOVLineArtPage> expected;
    std::istringstream lines(text);
    std::string file, kind;
    int number = 0;
    double value = 0;
    // Each line has four fields parted by blanks: file, page, kind, value. The loop stops at the
    // first line that does not fit, so neither the corpus path nor a kind may contain a blank.
    while (lines >> file >> number >> kind >> value) {
        // The oracle prints the path it was given, and the key is the bare file name. Page numbers
        // count from 1 here, hence the p + 1 in the lookup further down.
        GOVLineArtPage& page = expected[{file.substr(file.rfind('/') + 1), number}];
        if (kind == "stroke" && GOVLineArtThin(value)) ++page.thinPaths;
        if (kind == "text" && GOVLineArtThin(value)) page.thinTexts.insert(GOVLineArtRounded(value));
        if (kind == "flat") page.pathFlatness.insert(GOVLineArtRounded(value));
        if (kind == "tflat") page.textFlatness.insert(GOVLineArtRounded(value));
        // Assigned, not taken as a maximum: the oracle is expected to give the largest count of a
        // page itself, and a second line would replace the first.
        if (kind == "nodes") page.nodes = static_cast<int>(value);
    }
    int thin = 0, flatness = 0;
    for (const std::string& name : names) {
        GODocument document{GPathName((corpus + "/" + name).c_str())};
        GOContextScope scope(&document);
        for (int32_t p = 0; p < document.GetPageCount(); ++p) {
            // A new walk for each page, as the counts and sets would otherwise add up over the
            // document.
            GOVLineArtPageWalk walk;
            GSharedObject<GOPage> page = document.GetPage(p);
            page->Accept(walk);
            const GOVLineArtPage& oracle = expected[{name, p + 1}];
            EXPECT_EQ(walk.page, oracle) << name << " page " << p + 1;
            thin += oracle.thinPaths + static_cast<int>(oracle.thinTexts.size());
            flatness += static_cast<int>(oracle.pathFlatness.size() + oracle.textFlatness.size());
        }
    }
    // Lower bounds on what the oracle found. Without them, two readers that both see nothing would
    // agree on every page and the test would pass empty.
    EXPECT_GT(thin, 100);
    EXPECT_GT(flatness, 10);
    EXPECT_EQ(expected[std::make_pair(std::string("issue12295.pdf"), 1)].nodes, 5);
}

namespace {

// A gray PGM (P5, 8 bits) read into rows.
struct GOVLineArtRaster {
    int width = 0, height = 0;
    std::string pixels;
};

// Reads the header as four fields parted by white space and returns false for another format,
// another depth or a file with too few pixels. A comment line in the header is not understood and
// also ends in false.
bool GOVLineArtReadPgm(const std::string& path, GOVLineArtRaster& out) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    if (!(in >> magic >> out.width >> out.height >> maximum) || magic != "P5" || maximum != 255) return false;
    // Takes the single white-space byte between the header and the pixels. Left in place, it would
    // shift the whole image by one pixel.
    in.get();
    // The cast comes before the product, so that width times height is computed in size_t and not
    // in int.
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, '\0');
    return static_cast<bool>(in.read(&out.pixels[0], static_cast<std::streamsize>(out.pixels.size())));
}

}  // namespace

// The thin lines of zerowidthline.pdf (and its stroked text) get the
// visual width 0.25: the saved
// content carries it on those paths only, qpdf finds the file sound, and
// its rendering differs from the original's only along those lines.
TEST_F(GOVLineArtChecksTest, TheCorpusHairlinesBecomeQuarterPointLines) {
    const std::string corpus = ovtest::CorpusDir();
    const std::string original = corpus + "/zerowidthline.pdf";
    if (ovtest::CorpusPdfFiles().empty() || !govdoctest::HavePython("pikepdf") || !ovtest::HaveTool("pdftoppm") ||
        !ovtest::HaveTool("qpdf"))
        GTEST_SKIP() << "needs the corpus, pikepdf, qpdf and pdftoppm";
    GODocument document{GPathName(original.c_str())};
    // The boxes of the lines the selection picks, in page space.
    std::vector<GRectBase<double>> thin;
    GOVSelectLineWidth select(1, 0.25);
    // The boxes have to be collected before the fix runs, because afterwards no line is thinner
    // than 0.25 and the selection would find nothing. The empty answers are of no interest; the
    // walk is used for its side effect on the list.
    GOVLineArtAsk(document, [&](GOElement* element) {
        if (select.Selects(element)) {
            GRectBase<double> box;
            element->GetBoundingBox(box);
            thin.push_back(box);
        }
        return std::string();
    });
    // Two hairlines and a stroked text of width 0.
    ASSERT_EQ(thin.size(), 3u);
    GOVLineArtFix(document, {new GOVSelectLineWidth(1, 0.25), new GOVChangeLineWidth(0.25)});
    const std::string saved = Save(document, "zerowidthline-fixed.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);

    std::string text;
    ASSERT_EQ(ovtest::RunToolCapture(
                  {govdoctest::kPython, ovtest::SourceFile("engine/VisitorLayer/Tests/Graphics/GOVLineArtOracle.py"),
                   saved},
                  text),
              0);
    std::vector<std::string> strokes;
    std::istringstream lines(text);
    // Keeps the stroke and text lines and cuts off everything up to the second blank, so "a.pdf 1
    // stroke 0.25" becomes "stroke 0.25".
    for (std::string line; std::getline(lines, line);)
        if (line.find(" stroke ") != std::string::npos || line.find(" text ") != std::string::npos)
            strokes.push_back(line.substr(line.find(' ', line.find(' ') + 1) + 1));
    // The 14.17 stroke was wide enough before and must come through unchanged, next to the two
    // hairlines and the text that were raised.
    EXPECT_EQ(strokes, std::vector<std::string>({"stroke 14.17", "stroke 0.25", "stroke 0.25", "text 0.25"}));

    // At 576 dpi a quarter-point line is two pixels wide, a hairline one.
    constexpr int kDpi = 576;
    GOVLineArtRaster before, after;
    // Both files are rendered with the same options. Smoothing of vector shapes is off, so a
    // line's edge does not spread as gray into the pixels beside it. The pointer comparison in the
    // loop just chooses the name of the output file.
    for (const auto& [pdf, raster] : {std::make_pair(original, &before), std::make_pair(saved, &after)}) {
        const std::string stem = fScratch.File(raster == &before ? "before" : "after");
        ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-gray", "-r", std::to_string(kDpi), "-aaVector", "no", "-f", "1", "-l",
                                   "1", "-singlefile", pdf, stem}),
                  0);
        ASSERT_TRUE(GOVLineArtReadPgm(stem + ".pgm", *raster));
    }
    // The pixels of both images are read with one index below, which is valid only if the sizes
    // are the same.
    ASSERT_EQ(before.width, after.width);
    ASSERT_EQ(before.height, after.height);
    GSharedObject<GOPage> page = document.GetPage(0);
    // pdftoppm renders the crop box.
    const GRectBase<double> media = page->GetBox(GOPage::kCropBox, true);
    // The size of a pixel in points: 72 / 576 = 0.125.
    const double unit = 72.0 / kDpi;
    int differing = 0, outside = 0;
    for (int row = 0; row < before.height; ++row)
        for (int column = 0; column < before.width; ++column) {
            const size_t at = static_cast<size_t>(row) * before.width + column;
            if (before.pixels[at] == after.pixels[at]) continue;
            ++differing;
            // The centre of the pixel in page space. Image rows run down from the top edge while y
            // runs up, hence the minus: row 0 lies 0.0625 points below the top.
            const double x = media.left + (column + 0.5) * unit, y = media.top - (row + 0.5) * unit;
            // A pixel counts as near within one point of a box, which is eight pixels at this
            // resolution. That leaves room for the wider line, as the boxes were taken before the
            // fix.
            bool near = false;
            for (const GRectBase<double>& box : thin)
                near = near || (x >= box.left - 1 && x <= box.right + 1 && y >= box.bottom - 1 && y <= box.top + 1);
            outside += !near;
        }
    // At least one pixel must differ, or a fix with no visible effect would pass the check for
    // changes elsewhere.
    EXPECT_GT(differing, 0);
    EXPECT_EQ(outside, 0);
}

// The selections, checks and fixes run over corpus files without a failure
// of their own.
TEST_F(GOVLineArtChecksTest, CorpusRunsRecordNoFailure) {
    const std::string corpus = ovtest::CorpusDir();
    if (ovtest::CorpusPdfFiles().empty()) GTEST_SKIP() << "needs the corpus";
    for (const char* name : {"zerowidthline.pdf", "pdkids.pdf", "vertical.pdf", "issue6127.pdf", "bug1708041.pdf",
                             "canvas.pdf", "tracemonkey_freetext.pdf", "issue9713.pdf", "simpletype3font.pdf"}) {
        SCOPED_TRACE(name);
        // Selections, checks and fixes are held by their common base and run alike, one at a time
        // and without a chain, so a failure is tied to one visitor; its identity code is printed
        // with it.
        std::vector<std::unique_ptr<GOVisitorBase>> visitors;
        visitors.emplace_back(new GOVSelectLineWidth(1, 0.25));
        visitors.emplace_back(new GOVCheckLineWidth(0.25, 1));
        visitors.emplace_back(new GOVChangeLineWidth(0.25));
        visitors.emplace_back(new GOVSelectFlatness(3, 2));
        visitors.emplace_back(new GOVCheckFlatness(3, 2));
        visitors.emplace_back(new GOVChangeFlatness(3));
        visitors.emplace_back(new GOVCheckPathLength(10));
        for (std::unique_ptr<GOVisitorBase>& visitor : visitors) {
            // Opened anew for each visitor, since a fix changes the document and the next visitor
            // would otherwise work on the result.
            GODocument document{GPathName((corpus + "/" + name).c_str())};
            govdoctest::RunVisitorOverPages(*visitor, document);
            auto* handler = dynamic_cast<GOVisitorExHandler*>(visitor->GetExceptionHandler());
            ASSERT_NE(handler, nullptr);
            // Looks at the configuration in which the handler records failures, not at the
            // visitor's findings. A check may report as many objects as it likes here.
            EXPECT_TRUE(govdoctest::Logged(*visitor, handler->GetFailureConfiguration()).empty())
                << visitor->GetIdentityCode();
        }
    }
}

// Layer assignment and removal: runs of selected objects become "OC"
// sequences, removal splits the sequences around the selected objects and
// the move pushes the marking of containers down; qpdf shows the content
// written, pdftoppm how it looks.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GADict.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVChangeOC.h"
#include "GOVActor.h"
#include "GOVChangeRemoveFromOC.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVSelectPrepareForOCMove.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "GSharedObject.h"
#include "GrReportDatabase.h"
#include "OvTestSupport.h"

// Runs the layer assignment, removal and move visitors over one-page documents built from PDF
// object strings and compares the result with short expected strings. PageObjects and Rects make
// the input, GOVAssignTestSelect pushes a selection onto the objects, RunSteps applies the steps
// in the given order and writes the page back, and PageContent and Shape reduce the saved page to
// braces and x values. The selecting step has to come first, because the changing visitors act on
// the selection it leaves behind. Where only the page pass matters, a test calls ChangeBeginPage
// directly.
class GOVLayerAssignmentTest : public govfixture::FixtureTest {};

namespace {

// Selects the paths whose walk index (from 0) is in the set; every other
// object is selected as `others` says.
class GOVAssignTestSelect : public GOVDefault {
public:
    GOVAssignTestSelect(std::set<int32_t> paths, bool others) : fPaths(std::move(paths)), fOthers(others) {}
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitObject(GOObject* object) override {
        // Without this return `others` would decide about the page too: with `others` false, the
        // page would be deselected on top of the selection RunSteps pushed before the walk.
        if (dynamic_cast<GOPage*>(object)) return;  // the page stays selected
        // The index advances on paths alone, so other objects between them do not shift the
        // numbering. It is never reset, so an instance fits one walk: in a second walk over six
        // paths the numbering would start at 6.
        if (dynamic_cast<GOPath*>(object))
            object->PushSelection(fPaths.count(fIndex++) > 0);
        else
            object->PushSelection(fOthers);
    }

private:
    std::set<int32_t> fPaths;
    bool fOthers;
    int32_t fIndex = 0;
    govtest::GOVTestAllKinds fStrategy;
    govtest::GOVTestHandler fHandler;
};

// Runs the steps over the one page of the document, each over the whole
// page as a chain does, and writes the page back.
void RunSteps(GODocument& document, const std::vector<GOVDefault*>& steps) {
    // The document's selection stays pushed while the steps run and is taken off again by the Pop
    // at the end.
    document.PushSelection(true);
    GSharedObject<GOPage> page = document.GetPage(0);
    page->PushSelection(true);
    for (GOVDefault* step : steps) {
        // Plain selectors derive only from GOVDefault and just walk the page. A GOVisitorBase also
        // needs the calls around the walk: configuration before the document visit, the document's
        // end after the page.
        GOVisitorBase* action = dynamic_cast<GOVisitorBase*>(step);
        if (!action) {
            page->Accept(*step);
            continue;
        }
        action->EnableLogging(true);
        action->PrepareConfiguration();
        action->VisitDocument(&document);
        page->Accept(*action);
        action->EndDocument(&document);
        action->FinishLogging();
    }
    // Content is written once, after the last step, so each step works on the object tree its
    // predecessors left; a Save without this call would miss the changes to the marking.
    page->WriteContent(false);
    document.Pop();
}

// The page's content in qpdf's QDF form, operators one a line, with the
// property names qpdf keeps; whitespace folded to single spaces.
std::string PageContent(const std::string& file, const std::string& scratch) {
    const std::string qdf = scratch + "/qdf.pdf";
    ovtest::RunTool({"qpdf", "--qdf", "--object-streams=disable", file, qdf});
    std::string pages;
    ovtest::RunToolCapture({"qpdf", "--show-pages", qdf}, pages);
    // The object number of the content stream is the first run of digits after "content:", so
    // "content: 4 0 R" gives "4". If the label is missing, the second search starts at npos and
    // finds nothing, and the function returns an empty string. Only the first stream listed is
    // read, which is enough for a page with one.
    const size_t at = pages.find("content:");
    const size_t ref = pages.find_first_of("0123456789", at);
    if (at == std::string::npos || ref == std::string::npos) return std::string();
    std::string contents;
    ovtest::RunToolCapture(
        {"qpdf", "--show-object=" + pages.substr(ref, pages.find(' ', ref) - ref), "--filtered-stream-data", qdf},
        contents);
    std::string out;
    for (char c : contents) {
        const bool space = c == ' ' || c == '\n' || c == '\r';
        // Leading whitespace is dropped and a run of it becomes one space, so "re\nf\n" ends as
        // "re f ". Shape relies on single spaces, since it splits at each one.
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    return out;
}

// Paths told apart by their rectangles: "re" of x = 0, 10, 20, ...
std::string Rects(int32_t count) {
    std::string out;
    // Rects(2) gives "0 0 5 5 re f" and "10 0 5 5 re f"; the rectangles are 5 wide and 10 apart,
    // so they never overlap.
    for (int32_t i = 0; i < count; ++i) out += std::to_string(i * 10) + " 0 5 5 re f\n";
    return out;
}

// The position in the vector fixes the object number: catalog 1, pages 2, page 3, content 4.
// Objects a test appends therefore start at 5, and the references in `extraPageEntries` and
// `properties` must count on from there.
std::vector<std::string> PageObjects(const std::string& content, const std::string& extraPageEntries = "",
                                     const std::string& properties = "") {
    return {"<< /Type /Catalog /Pages 2 0 R " + properties + ">>", govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R " + extraPageEntries + ">>",
            govfixture::Stream("", content)};
}

// The order of the markings and rectangles of a content: "{" for a
// sequence's start, "}" for its end and the x of each rectangle.
std::string Shape(const std::string& content) {
    std::vector<std::string> words;
    // A trailing space leaves `at` equal to the size, which ends the loop without adding an empty
    // word.
    for (size_t at = 0; at < content.size();) {
        const size_t space = content.find(' ', at);
        words.push_back(content.substr(at, space == std::string::npos ? std::string::npos : space - at));
        if (space == std::string::npos) break;
        at = space + 1;
    }
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "BDC" || words[i] == "BMC") out += "{";
        if (words[i] == "EMC") out += "} ";
        // The operands stand before the operator: in "10 0 5 5 re" the x is four words back. The
        // check on `i` keeps the index from wrapping in malformed content.
        if (words[i] == "re" && i >= 4) out += words[i - 4] + " ";
    }
    return out;
}

}  // namespace

TEST_F(GOVLayerAssignmentTest, RunsOfSelectedSiblingsBecomeOneSequenceEach) {
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "needs qpdf and pdftoppm";
    std::unique_ptr<GODocument> document = Open("assign.pdf", PageObjects(Rects(6)));
    // Path 3 is left out, which breaks the six paths into the runs 0 to 2 and 4 to 5; hence two
    // sequences with the rectangle at x = 30 bare between them.
    GOVAssignTestSelect select({0, 1, 2, 4, 5}, true);
    GOVChangeOC fix(govdoctest::Text("Red"), false);
    RunSteps(*document, {&select, &fix});
    const std::string saved = Save(*document, "assign-out.pdf");
    const std::string content = PageContent(saved, fScratch.Path());
    EXPECT_EQ(Shape(content), "{0 10 20 } 30 {40 50 } ") << content;
    // Both searches must hit the same place, so the first "/OC" has to be followed by a name and
    // not by an inline dictionary.
    EXPECT_EQ(content.find("/OC /"), content.find("/OC")) << content;  // named property lists
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
    const std::string before = fScratch.File("before");
    const std::string after = fScratch.File("after");
    ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", "36", "-singlefile", fScratch.File("assign.pdf"), before}), 0);
    ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", "36", "-singlefile", saved, after}), 0);
    // Marking must not alter the drawing, so the two renderings are compared byte for byte.
    EXPECT_EQ(ovtest::ReadFileBytes(before + ".ppm"), ovtest::ReadFileBytes(after + ".ppm"));
    // The layer was made once, under its name.
    const ovtest::Json json = govfixture::QpdfJson(saved);
    const ovtest::Json* catalog = govfixture::QpdfCatalog(json);
    const ovtest::Json* properties = govfixture::QpdfResolve(json, catalog->Find("/OCProperties"));
    ASSERT_NE(properties, nullptr);
    const ovtest::Json* groups = govfixture::QpdfResolve(json, properties->Find("/OCGs"));
    ASSERT_NE(groups, nullptr);
    // Two sequences were written, yet there must be a single group: the second run has to reuse
    // the layer made for the first. The "u:" in the name below is the prefix qpdf's JSON puts
    // before text strings.
    ASSERT_EQ(groups->items.size(), 1u);
    EXPECT_EQ(govfixture::QpdfResolve(json, &groups->items[0])->At("/Name").text, "u:Red");
}

TEST_F(GOVLayerAssignmentTest, RemovalSplitsTheSequenceAroundTheSelectedObject) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    const std::string layers = "/OCProperties << /OCGs [5 0 R] /D << >> >> ";
    std::vector<std::string> objects =
        PageObjects("/OC /MC0 BDC\n" + Rects(3) + "EMC\n", "/Resources << /Properties << /MC0 5 0 R >> >> ", layers);
    objects.push_back("<< /Type /OCG /Name (L) >>");
    std::unique_ptr<GODocument> document = Open("remove.pdf", objects);
    // Only the middle rectangle is selected and the sequence around it is not; the prepare step
    // runs between this selection and the removal.
    GOVAssignTestSelect select({1}, false);
    GOVSelectPrepareForOCMove prepare(2);
    GOVChangeRemoveFromOC fix;
    RunSteps(*document, {&select, &prepare, &fix});
    const std::string saved = Save(*document, "remove-out.pdf");
    const std::string content = PageContent(saved, fScratch.Path());
    EXPECT_EQ(Shape(content), "{0 } 10 {20 } ") << content;
    EXPECT_EQ(govfixture::QpdfJson(saved).kind, ovtest::Json::kObject);
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;

    // A page without layers is not changed and not reported as changed.
    std::unique_ptr<GODocument> plain = Open("plain.pdf", PageObjects(Rects(2)));
    GOVChangeRemoveFromOC again;
    GSharedObject<GOPage> page = plain->GetPage(0);
    GOVAssignTestSelect all({0, 1}, true);
    page->Accept(all);
    // The page pass is called directly here because its return value is what counts: 0 means
    // nothing was changed, even though every path is selected.
    EXPECT_EQ(again.ChangeBeginPage(page.Get()), 0);
}

// An annotation lies in a layer by its own /OC entry, not by any marked
// content: the removal run as a chain runs it takes the entry out of the
// annotations in a layer and leaves the others alone.
TEST_F(GOVLayerAssignmentTest, RemovalTakesAnnotationsOutOfTheirLayer) {
    const std::string layers = "/OCProperties << /OCGs [5 0 R] /D << >> >> ";
    std::vector<std::string> objects = PageObjects(Rects(1), "/Annots [6 0 R 7 0 R] ", layers);
    objects.push_back("<< /Type /OCG /Name (L) >>");
    objects.push_back("<< /Type /Annot /Subtype /Square /Rect [10 10 50 50] /OC 5 0 R >>");
    objects.push_back("<< /Type /Annot /Subtype /Circle /Rect [60 60 90 90] >>");
    std::unique_ptr<GODocument> document = Open("annotations.pdf", objects);
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    GOVTable chain;
    // Everything is selected, so the annotation without an entry reaches the removal as well and
    // must come through unharmed.
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    chain.Append(new GOVChangeRemoveFromOC());
    GOVDefaultActor actor;
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    GSharedObject<GOPage> page = document->GetPage(0);
    GTable<GOAnnotation*>& annotations = page->GetAnnotations();
    ASSERT_EQ(annotations.Count(), 2);
    // The entry is checked on the objects in memory, before saving, so a failure here points to
    // the removal and not to the writer.
    for (int32_t i = 0; i < annotations.Count(); ++i)
        EXPECT_FALSE(annotations[i]->GetDict().Has(GName("OC"))) << i;
    const std::string saved = Save(*document, "annotations-out.pdf");
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
}

TEST_F(GOVLayerAssignmentTest, MoveTakesTheMarkingIntoNestedContent) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    const std::string layers = "/OCProperties << /OCGs [5 0 R] /D << >> >> ";
    std::vector<std::string> objects = PageObjects("/OC /MC0 BDC /P BMC\n" + Rects(2) + "EMC EMC\n",
                                                   "/Resources << /Properties << /MC0 5 0 R >> >> ", layers);
    objects.push_back("<< /Type /OCG /Name (L) >>");
    std::unique_ptr<GODocument> document = Open("move.pdf", objects);
    GOVAssignTestSelect select({0}, false);
    GOVSelectPrepareForOCMove prepare(1);
    GOVChangeMoveOCToContents move;
    RunSteps(*document, {&select, &prepare, &move});
    const std::string saved = Save(*document, "move-out.pdf");
    const std::string content = PageContent(saved, fScratch.Path());
    // The /P sequence now stands outside, the layer around its objects.
    EXPECT_EQ(Shape(content), "{{0 10 } } ") << content;
    // The order has to be checked separately, because the input already has the shape "{{0 10 } }
    // ": Shape does not tell a /P sequence from a layer, and only the positions show that the two
    // changed places.
    EXPECT_LT(content.find("/P BMC"), content.find("/OC")) << content;
}

TEST_F(GOVLayerAssignmentTest, FormsThatDrawThemselvesEndTheirPasses) {
    std::vector<std::string> objects =
        PageObjects("/OC /MC0 BDC /F1 Do EMC", "/Resources << /XObject << /F1 5 0 R >> /Properties << /MC0 6 0 R >> >> ",
                    "/OCProperties << /OCGs [6 0 R] /D << >> >> ");
    // The form's own resources map /F1 to object 5, the form itself, so following each Do without
    // a stop would recurse without end. Reaching the end of the test is therefore the real check.
    objects.push_back(govfixture::Stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /F1 5 0 R >> >>", "/F1 Do 0 0 5 5 re f"));
    objects.push_back("<< /Type /OCG /Name (L) >>");
    std::unique_ptr<GODocument> document = Open("cycle.pdf", objects);
    GSharedObject<GOPage> page = document->GetPage(0);
    GOVAssignTestSelect select({0}, true);
    page->Accept(select);
    GOVChangeRemoveFromOC removal;
    EXPECT_NO_FATAL_FAILURE(removal.ChangeBeginPage(page.Get()));
    GOVChangeMoveOCToContents move;
    EXPECT_NO_FATAL_FAILURE(move.ChangeBeginPage(page.Get()));
}

TEST_F(GOVLayerAssignmentTest, SettingsNamesAndChain) {
    GString message;
    GOVChangeOC empty;
    // A default-constructed action has no layer name and must refuse to run with a message.
    EXPECT_FALSE(empty.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: Empty layer name is not allowed");
    govtest::GOVTStoredAction onlyNameHolder;
    GOValueDict& onlyName = onlyNameHolder.values;
    onlyName.PutString(1, govdoctest::Text("Red"));
    GOVChangeOC loaded(govdoctest::Text("x"), true);
    // Loading replaces all settings instead of merging them: the constructor set the flag to true,
    // but the stored values lack it, so it reads false afterwards.
    loaded.LoadParameters(onlyName);
    EXPECT_EQ(govdoctest::UTF8(loaded.GetLayerName()), "Red");
    EXPECT_FALSE(loaded.GetRemoveFromOtherLayers());
    EXPECT_TRUE(loaded.IsReady(message));
    govtest::GOVTStoredAction numberHolder;
    GOValueDict& number = numberHolder.values;
    number.PutLong(1, 5);
    // A number under the key of the name does not count as a name, and the "Red" loaded before
    // must not survive either.
    loaded.LoadParameters(number);
    EXPECT_TRUE(loaded.GetLayerName().IsEmpty());
    GString text;
    GOVChangeOC assign(govdoctest::Text("Red"), true);
    assign.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Assign objects to layer");
    GTable<GOVisitorBase*> chain;
    assign.AppendExpansion(chain);
    std::vector<int32_t> identities;
    for (int32_t i = 0; i < chain.Count(); ++i) {
        identities.push_back(chain[i]->GetIdentityCode());
        // AppendExpansion hands over newly made visitors, so the caller deletes them; the identity
        // codes are copied out first.
        delete chain[i];
    }
    ASSERT_EQ(identities.size(), 7u);
    // The order matters: containers pass their marking down first, then objects leave their old
    // layers, and the assignment comes last.
    EXPECT_EQ(identities[1], GOVChangeMoveOCToContents::kIdentity);
    EXPECT_EQ(identities[4], GOVChangeRemoveFromOC::kIdentity);
    EXPECT_EQ(identities[6], GOVChangeOC::kIdentity);
    EXPECT_NE(GOVRegistry::Find(GOVChangeOC::kIdentity), nullptr);
    EXPECT_NE(GOVRegistry::Find(GOVChangeRemoveFromOC::kIdentity), nullptr);
    // The move is a step inside the expansion but is not registered as an action of its own.
    EXPECT_EQ(GOVRegistry::Find(GOVChangeMoveOCToContents::kIdentity), nullptr);
}

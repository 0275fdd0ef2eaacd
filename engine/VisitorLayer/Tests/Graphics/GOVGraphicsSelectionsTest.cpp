// The selections by visibility, sub-path, form, mask and overlap, and the
// invisible-object check, over small files written object by object (qpdf
// accepts each): what each selects, how it stores its settings, and how the
// selection stacks stay balanced. A form moved by a program that deselects
// form contents is rendered by pdftoppm to show it moved once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "GOClippingObject.h"
#include "GOContentObject.h"
#include "GOContextScope.h"
#include "GOForm.h"
#include "GOPath.h"
#include "GORenderTestSupport.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOVActor.h"
#include "GOVChangeMatrix.h"
#include "GOVCheckInvisible.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectContentsFromForm.h"
#include "GOVSelectInvisible.h"
#include "GOVSelectOperator.h"
#include "GOVSelectOutsideMask.h"
#include "GOVSelectOverlapping.h"
#include "GOVSelectPathFromSubPath.h"
#include "GOVTable.h"
#include "GOVWalkTestSupport.h"
#include "GADict.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "OvTestSupport.h"

using govfixture::Stream;
using govwalktest::kCatalog;
using govwalktest::Page;

namespace {

typedef GRectBase<double> Box;

const char* const kFont = "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";

// The state of every text (T), path (P), sub-path (s) and form (F) of a
// page, in walk order, as "P1" for a selected path; clips are left out.
class GOVStateRecorder : public GOVDefault {
public:
    // Sub-paths are recorded on request because a test that is not about them expects a string of
    // texts, paths and forms alone.
    explicit GOVStateRecorder(bool subPaths) : fSubPaths(subPaths) {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContentObject));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitObject(GOObject* object) override {
        // The clip test comes before the kind tests, so a clip that is also a text or a path is
        // dropped here and never reaches the string. A null object is ignored as well.
        if (!object || dynamic_cast<GOClippingObject*>(object)) return;
        const char* kind = dynamic_cast<GOText*>(object)      ? "T"
                           : dynamic_cast<GOPath*>(object)    ? "P"
                           : dynamic_cast<GOSubPath*>(object) ? "s"
                           : dynamic_cast<GOForm*>(object)    ? "F"
                                                              : nullptr;
        // An object of none of the four kinds leaves no trace, so the expected strings need not
        // mention it.
        if (!kind || (*kind == 's' && !fSubPaths)) return;
        // The space goes before an entry, not after it, so the string has no trailing space and
        // can be compared whole, as in "P1 F0".
        if (!states.empty()) states += " ";
        states += std::string(kind) + (object->IsSelected() ? "1" : "0");
    }
    // A form arrives through its own callback, before its contents are walked. Passing it on puts
    // "F" ahead of what the form draws, which the expected strings depend on.
    void BeginForm(GOForm* form) override { VisitObject(form); }
    std::string states;

private:
    bool fSubPaths;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

// The invisible texts the selection selects on a page of a corpus file.
class GOVInvisibleTextCounter : public GOVDefault {
public:
    GOVInvisibleTextCounter() {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContentObject));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // Asks the selection for its verdict directly, so counting needs no marks on the page and no
    // second walk to read them back.
    void VisitText(GOText* text) override {
        if (fSelect.SelectText(text)) ++count;
    }
    int32_t count = 0;

private:
    GOVSelectInvisible fSelect;
    GOProcessingStrategyDefault fStrategy;
    // A content the parser refuses ends its own part of the walk only.
    GODefaultExHandler fHandler;
};

// The pages, by file, on which pikepdf finds "3 Tr" (GOVInvisibleOracle.py).
std::map<std::string, std::vector<bool>> GOVInvisibleOracle(const std::vector<std::string>& files) {
    std::map<std::string, std::vector<bool>> out;
    std::vector<std::string> args{govdoctest::kPython,
                                  ovtest::SourceFile("engine/VisitorLayer/Tests/Graphics/GOVInvisibleOracle.py")};
    args.insert(args.end(), files.begin(), files.end());
    std::string text;
    EXPECT_EQ(ovtest::RunToolCapture(args, text), 0);
    std::istringstream lines(text);
    std::string file, mode;
    int page = 0;
    // The script's output is read as three words at a time: file, page index from 0, and mode.
    // Line ends do not matter, but a word too many would shift the fields that follow.
    while (lines >> file >> page >> mode) {
        std::vector<bool>& pages = out[file];
        // Pages may come in any order. If page 3 comes first the vector grows to four entries, and
        // pages 0 to 2 count as having no "3 Tr" until their own lines are read.
        if (static_cast<int>(pages.size()) <= page) pages.resize(page + 1);
        pages[page] = mode == "tr3=1";
    }
    return out;
}

// Whether the object is the n-th of its kind met since the counter was made.
struct GOVNth {
    int n;
    int seen = 0;
    // The counter moves on for objects of the kind and stands still for others. With n = 1 the
    // first match compares 0 and fails, the second compares 1 and succeeds, and later ones fail.
    // The state lives in the object, so the lambdas below capture it by reference.
    bool operator()(bool isKind) { return isKind && seen++ == n; }
};

}  // namespace

class GOVGraphicsSelectionsTest : public govfixture::FixtureTest {
protected:
    // A one-page file with the content, more objects from 5 on.
    GOPage& Load(const std::string& name, const std::string& resources, const std::string& content,
                 const std::vector<std::string>& more = {}) {
        // These four bodies become objects 1 to 4, which is why the page is told that its content
        // is object 4 and why the first extra body can be named as 5 0 R.
        std::vector<std::string> bodies = {kCatalog, govfixture::kPagesObject, Page(resources, 4), Stream("", content)};
        bodies.insert(bodies.end(), more.begin(), more.end());
        fPath = fScratch.File(name);
        govfixture::WriteFile(fPath, govfixture::PdfOfObjects(bodies));
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", fPath}), 0) << name;
        // Loading again replaces the document, so selection entries left by an earlier run are
        // gone and a test can start over with the same content.
        fDoc.reset(new GODocument(GPathName(fPath.c_str())));
        fPage = fDoc->GetPage(0);
        return *fPage;
    }
    // Walks the page and pushes one selection entry on each object it meets, with the answer of
    // the pick as its value. The pick is called in walk order, so it may count objects, and it can
    // read the entries already there before its own is added.
    void Mark(std::function<bool(GOObject*)> pick) {
        govwalktest::SelectionMarker marker(pick);
        govwalktest::Walk(*fDoc, *fPage, marker);
    }
    // Runs the visitor over the page, then reads the result in a second walk. What is returned is
    // the newest entry of each object, the one the visitor has just left.
    std::string Run(GOVisitor& visitor, bool subPaths = false) {
        govwalktest::Walk(*fDoc, *fPage, visitor);
        return States(subPaths);
    }
    std::string States(bool subPaths) {
        GOVStateRecorder recorder(subPaths);
        govwalktest::Walk(*fDoc, *fPage, recorder);
        return recorder.states;
    }
    // Runs the steps in the order given, as one chain over all pages, so that a step can work on
    // the selection entries left by the steps before it.
    static void RunChain(GODocument& document, std::initializer_list<GOVisitorBase*> steps) {
        GOVTable chain;
        for (GOVisitorBase* step : steps) chain.Append(step);
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    }

    std::string fPath;
    std::unique_ptr<GODocument> fDoc;
    // Declared after the document, so the fixture lets go of its page before the document is
    // destroyed.
    GSharedObject<GOPage> fPage;
};

// Text rendering modes 0, 1 and 2 fill, stroke or do both, and mode 3 does neither. For paths the
// operator n is the counterpart of mode 3. The path in "W n" becomes a clip, which the recorder
// leaves out, so that case shows just the later filled path.
TEST_F(GOVGraphicsSelectionsTest, InvisibleMeansNeitherFilledNorStroked) {
    struct Case {
        const char* content;
        const char* want;
    } cases[] = {
        {"BT /F1 12 Tf 10 10 Td 3 Tr (a) Tj ET", "T1"},
        {"BT /F1 12 Tf 10 10 Td 0 Tr (a) Tj ET", "T0"},
        {"BT /F1 12 Tf 10 10 Td 1 Tr (a) Tj ET", "T0"},
        {"BT /F1 12 Tf 10 10 Td 2 Tr (a) Tj ET", "T0"},
        // Text that only clips is a clip, not text.
        {"BT /F1 12 Tf 10 10 Td 7 Tr (a) Tj ET 0 0 5 5 re f", "P0"},
        {"0 0 10 10 re n", "P1"},
        {"0 0 10 10 re f 0 0 10 10 re S 0 0 10 10 re B", "P0 P0 P0"},
        {"0 0 10 10 re W n 20 20 5 5 re f", "P0"},
    };
    for (const Case& c : cases) {
        Load("invisible.pdf", kFont, c.content);
        // Puts an unselected entry under the result, so a "1" in the string must come from the
        // selection under test.
        Mark([](GOObject*) { return false; });
        GOVSelectInvisible select;
        EXPECT_EQ(Run(select), c.want) << c.content;
    }
}

TEST_F(GOVGraphicsSelectionsTest, TheCheckReportsEachInvisibleObjectAndFailsTheSharedFlag) {
    // Of the four objects, the texts a and c use mode 3 while text b and the path are filled,
    // hence two log entries below.
    Load("check.pdf", kFont,
         "BT /F1 12 Tf 10 10 Td 3 Tr (a) Tj ET BT /F1 12 Tf 10 50 Td 0 Tr (b) Tj ET "
         "BT /F1 12 Tf 10 90 Td 3 Tr (c) Tj ET 0 0 10 10 re f");
    GOVCheckInvisible check;
    check.LinkNew();
    govdoctest::RunVisitorOverPages(check, *fDoc);
    EXPECT_EQ(govdoctest::Logged(check).size(), 2u);
    EXPECT_TRUE(check.HasFailed());
    EXPECT_EQ(check.GetIdentityCode(), GOVCheckInvisible::kIdentity);

    GOVCheckInvisible clean;
    clean.LinkNew();
    // No Tr operator is given here, so the text has the default mode 0 and is filled. This is the
    // counterpart that must leave the log empty and the flag unset.
    Load("clean.pdf", kFont, "BT /F1 12 Tf 10 50 Td (b) Tj ET 0 0 10 10 re f");
    govdoctest::RunVisitorOverPages(clean, *fDoc);
    EXPECT_TRUE(govdoctest::Logged(clean).empty());
    EXPECT_FALSE(clean.HasFailed());
}

TEST_F(GOVGraphicsSelectionsTest, PrototypesAreRegisteredUnderTheirIdentities) {
    for (int32_t identity : {GOVSelectInvisible::kIdentity, GOVCheckInvisible::kIdentity,
                             GOVSelectOutsideMask::kIdentity, GOVSelectOverlapping::kIdentity})
        EXPECT_NE(GOVRegistry::Find(identity), nullptr) << identity;
    // These two selections answer -1 instead of an identity of their own, so they are not among
    // those looked up in the registry above.
    EXPECT_EQ(GOVSelectPathFromSubPath(0).GetIdentityCode(), -1);
    EXPECT_EQ(GOVSelectContentsFromForm(1).GetIdentityCode(), -1);
}

TEST_F(GOVGraphicsSelectionsTest, APathIsSelectedWhenOneOfItsSubPathsIs) {
    Load("compound.pdf", "", "0 0 10 10 re 20 20 10 10 re f 50 50 10 10 re 70 70 10 10 re f");
    // Only the second sub-path of the first path.
    GOVNth second{1};
    Mark([&](GOObject* object) { return second(dynamic_cast<GOSubPath*>(object) != nullptr); });
    GOVSelectPathFromSubPath select(0);
    // A path comes after its sub-paths in the walk, so its verdict can rest on theirs: s0 s1 gives
    // P1, and s0 s0 gives P0.
    EXPECT_EQ(Run(select, true), "s0 s1 P1 s0 s0 P0");

    // Another mode is kept as given and selects as 0.
    GOValueDict stored{GADict(Doc(), kGADirect)};
    GOVSelectPathFromSubPath(3).SaveParameters(stored);
    GOVSelectPathFromSubPath loaded(0);
    loaded.LoadParameters(stored);
    EXPECT_EQ(loaded.GetMode(), 3);
    // Pushes a copy of the current state, so the loaded selection starts from the same one
    // selected sub-path as the first run.
    Mark([&](GOObject* object) { return object->IsSelected(); });
    EXPECT_EQ(Run(loaded, true), "s0 s1 P1 s0 s0 P0");
}

TEST_F(GOVGraphicsSelectionsTest, ContentsOfASelectedFormAreDeselected) {
    // The two bodies become objects 5 and 6, and the first form names the second as 6 0 R. The
    // walk therefore gives page path, outer form, its path, inner form, its path, page path.
    const std::vector<std::string> forms = {
        Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /XObject << /Fm2 6 0 R >> >>",
               "0 0 10 10 re f /Fm2 Do"),
        Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "5 5 5 5 re f")};
    // In mode 1 a selected outer form deselects all below it, the inner form included. If the
    // outer form is unselected, its path and the inner form keep their selection, and the inner
    // form, still selected, deselects its own path. Mode 0 leaves everything selected.
    struct Case {
        int mode;
        bool formSelected;
        const char* want;
    } cases[] = {
        {1, true, "P1 F1 P0 F0 P0 P1"},
        {1, false, "P1 F0 P1 F1 P0 P1"},
        {0, true, "P1 F1 P1 F1 P1 P1"},
    };
    for (const Case& c : cases) {
        Load("forms.pdf", "/XObject << /Fm1 5 0 R >>", "0 0 5 5 re f /Fm1 Do 90 90 5 5 re f", forms);
        // Every object selected, except the outer form when the case says so.
        GOVNth outer{0};
        // The counter is asked first for each object, so it advances whatever the case says. It
        // answers true for the outer form alone, and there the result is formSelected; for
        // everything else the result is true.
        Mark([&](GOObject* object) { return !outer(dynamic_cast<GOForm*>(object) != nullptr) || c.formSelected; });
        GOVSelectContentsFromForm select(c.mode);
        EXPECT_EQ(Run(select), c.want) << c.mode << c.formSelected;
    }
}

TEST_F(GOVGraphicsSelectionsTest, AFormMovedByAProgramThatDeselectsItsContentMovesOnce) {
    Load("move.pdf", "/XObject << /Fm1 5 0 R >>", "/Fm1 Do",
         {Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "0 0 20 20 re f")});
    typedef GMatrixBase<double> M;
    // The first step selects all, the second adds an entry without the form's contents, and kAnd
    // joins the two, so the matrix meets a selected form with unselected contents. The square at 0
    // to 20 must end at 50 to 70. Moving the contents as well would put it at 100 to 120. The last
    // step takes the remaining entry off again.
    RunChain(*fDoc, {new GOVSelectOperator(GOVSelectOperator::kSelectAll), new GOVSelectContentsFromForm(1),
                     new GOVSelectOperator(GOVSelectOperator::kAnd),
                     new GOVChangeMatrix(M(1, 0, 0, 1, 50, 0), false, GOPage::kCropBox, 1002),
                     new GOVSelectOperator(GOVSelectOperator::kPop)});
    const std::string saved = Save(*fDoc, "moved.pdf");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    gorendertest::Pnm image;
    ASSERT_TRUE(gorendertest::RenderPage(saved, 1, fScratch.File("moved"), image));
    // The inked columns, in points (150 dpi).
    int32_t left = image.width, right = -1;
    // The first sample of a pixel decides, and a value below 128 counts as ink.
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            if (image.pixels[(static_cast<size_t>(y) * image.width + x) * image.depth] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0);
    // At 150 dpi, 50 points is about pixel 104.2, and column 104 converts back to 49.92. The
    // tolerance of 1.5 points is about three pixels.
    EXPECT_NEAR(left * 72.0 / 150, 50, 1.5);
    // One is added because right is the last inked column and the edge of the square lies after
    // it: column 145 gives 146 * 0.48 = 70.08.
    EXPECT_NEAR((right + 1) * 72.0 / 150, 70, 1.5);
}

TEST_F(GOVGraphicsSelectionsTest, ObjectsWhollyOutsideTheirClipOrTheirFormAreSelected) {
    const std::vector<std::string> forms = {
        // The content lies beside the BBox.
        Stream("/Type /XObject /Subtype /Form /BBox [0 0 50 50]", "60 0 10 10 re f 10 10 10 10 re f")};
    const std::string content =
        "q 0 0 50 50 re W n 100 100 10 10 re f 10 10 10 10 re f 50 0 10 10 re f Q "
        "q 0 0 50 50 re W n /Fm1 Do Q 150 150 10 10 re f";
    Load("outside.pdf", "/XObject << /Fm1 5 0 R >>", content, forms);
    GOVSelectOutsideMask clipOnly(false);
    // Touching the clip's edge shows nothing either.
    EXPECT_EQ(Run(clipOnly), "P1 P0 P1 F0 P0 P0 P0");
    // Reloaded so that the entries of the first run do not lie under the second one.
    Load("outside.pdf", "/XObject << /Fm1 5 0 R >>", content, forms);
    GOVSelectOutsideMask withForms(true);
    // The one difference from the run above is the fifth entry: the path at 60 to 70 lies outside
    // the BBox, which ends at 50.
    EXPECT_EQ(Run(withForms), "P1 P0 P1 F0 P1 P0 P0");
    EXPECT_EQ(withForms.GetIdentityCode(), 2063);
    GOValueDict stored{GADict(Doc(), kGADirect)};
    withForms.SaveParameters(stored);
    // Starts from the opposite setting, so the true read back below can only come from the stored
    // values.
    GOVSelectOutsideMask loaded(false);
    loaded.LoadParameters(stored);
    EXPECT_TRUE(loaded.GetSelectOutsideForm());
}

TEST_F(GOVGraphicsSelectionsTest, OverlappingTakesTheTwoSelectionsAndLeavesOneAnswer) {
    // Paths 0 and 1 overlap, 2 touches 3 only along an edge, 4 is alone.
    Load("overlap.pdf", "",
         "0 0 20 20 re f 10 10 20 20 re f 50 0 10 10 re f 60 0 10 10 re f 100 100 10 10 re f");
    // First selection: paths 0, 2 and 4; second: paths 1 and 3.
    int index = 0;
    // The first selection is pushed first and lies below the second. The index advances for paths
    // alone, so its values match the drawing order however many other objects the walk meets.
    Mark([&](GOObject* object) {
        if (!dynamic_cast<GOPath*>(object)) return false;
        const int i = index++;
        return i == 0 || i == 2 || i == 4;
    });
    // The pick counts from 0 again in the second walk; without the reset no path would get index 1
    // or 3.
    index = 0;
    Mark([&](GOObject* object) {
        if (!dynamic_cast<GOPath*>(object)) return false;
        const int i = index++;
        return i == 1 || i == 3;
    });
    GOVSelectOverlapping select;
    // Path 1 overlaps as well, but the answer is given for members of the first selection that
    // meet one of the second. Path 2 ends at x = 60 where path 3 begins, and sharing an edge is
    // not enough.
    EXPECT_EQ(Run(select), "P1 P0 P0 P0 P0");
    // The two entries became one: a mark pushed on top shows it below.
    std::vector<int32_t> bits;
    Mark([&](GOObject* object) {
        if (dynamic_cast<GOPath*>(object)) bits.push_back(object->GetSelectionBits());
        return false;
    });
    // The bits are read before the new mark is added, so the overlap's answer is the lowest bit.
    // Had the first selection been left behind, paths 2 and 4 would show a higher bit and not 0.
    EXPECT_EQ(bits, (std::vector<int32_t>{1, 0, 0, 0, 0}));
}

TEST_F(GOVGraphicsSelectionsTest, UnusableBoxesNeverOverlap) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GTable<Box> first, second;
    // Box 0 meets the box from 5 to 15, and so does its duplicate at the end, which gets an answer
    // of its own. Box 4 meets the same one between x = 10 and 15. The box without width, the
    // infinite one and the one with a NaN edge answer 0.
    for (const Box& b : {Box(0, 0, 10, 10), Box(0, 0, 0, 10), Box(-inf, -inf, inf, inf), Box(nan, 0, 10, 10),
                         Box(10, 0, 20, 10), Box(0, 0, 10, 10)})
        first.Append(b);
    for (const Box& b : {Box(5, 5, 15, 15), Box(-inf, 0, inf, 10), Box(20, 0, 30, 10)}) second.Append(b);
    const GTable<bool> hits = GOVSelectOverlapping::Overlapping(first, second);
    std::string got;
    for (int32_t i = 0; i < hits.Count(); ++i) got += hits[i] ? '1' : '0';
    // The box touching (20..30) only along an edge does not overlap it.
    EXPECT_EQ(got, "100011");
}

TEST_F(GOVGraphicsSelectionsTest, TheGridFindsWhatComparingEveryPairFinds) {
    // Boxes of many sizes, some spanning many cells, against each other.
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // Gives 0 to 999.9 in steps of 0.1.
        return static_cast<double>((seed >> 8) % 10000) / 10;
    };
    GTable<Box> first, second;
    for (int i = 0; i < 1500; ++i) {
        // Every fiftieth box may be up to 999.9 wide, while the others stay below 10. As multiples
        // of 50 are even, all the wide boxes go to the first list, where one box has to be
        // compared with far more of the second. The draws happen in the order x, y, w, h.
        const double x = next(), y = next(), w = i % 50 == 0 ? next() : next() / 100, h = next() / 100;
        (i % 2 ? second : first).Append(Box(x, y, x + w, y + h));
    }
    const GTable<bool> hits = GOVSelectOverlapping::Overlapping(first, second);
    for (int32_t i = 0; i < first.Count(); ++i) {
        bool any = false;
        // The reference answer compares both axes strictly, so boxes that merely touch, and boxes
        // without height or width, are no hit.
        for (int32_t j = 0; j < second.Count() && !any; ++j)
            any = std::min(first[i].right, second[j].right) > std::max(first[i].left, second[j].left) &&
                  std::min(first[i].top, second[j].top) > std::max(first[i].bottom, second[j].bottom);
        EXPECT_EQ(hits[i], any) << i;
    }
}

// The mode-3 text of the named corpus files is found (and pdftotext still
// extracts text from them); on the pages of those files and of a spread of
// the corpus where pikepdf finds no "3 Tr", no text is selected.
TEST_F(GOVGraphicsSelectionsTest, CorpusInvisibleTextIsFoundAndNoVisibleTextIsSelected) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    std::set<std::string> named;
    std::vector<std::string> files;
    for (const char* name : {"blendmode", "issue12963", "issue2956", "issue4684", "issue9972-2", "zerowidthline"}) {
        files.push_back(corpus + "/" + name + ".pdf");
        named.insert(files.back());
    }
    const std::vector<std::string> all = ovtest::CorpusPdfFiles();
    // Takes one file in four to limit the running time. Named files are already in the list, and
    // leaving them out here keeps their pages from being counted twice.
    for (size_t i = 0; i < all.size(); i += 4)
        if (!named.count(all[i])) files.push_back(all[i]);
    const auto oracle = GOVInvisibleOracle(files);
    int32_t cleanPages = 0;
    for (const std::string& file : files) {
        auto facts = oracle.find(file);
        if (facts == oracle.end()) continue;  // a file pikepdf cannot read
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (...) {
            continue;  // a file the engine refuses to open
        }
        int32_t found = 0;
        // The two page counts may differ, and the lower one keeps the index into the oracle's
        // pages in range.
        const int32_t pages = std::min<int32_t>(document->GetPageCount(), static_cast<int32_t>(facts->second.size()));
        for (int32_t p = 0; p < pages && p < 20; ++p) {
            GOVInvisibleTextCounter counter;
            try {
                GOContextScope scope(document.get());
                document->GetPage(p)->Accept(counter);
            } catch (...) {
                // A page whose walk throws is left out altogether, including what was counted
                // before the exception.
                continue;
            }
            found += counter.count;
            // The reverse is not demanded page by page: a page may set mode 3 and then show no
            // text with it.
            if (!facts->second[p]) {
                ++cleanPages;
                EXPECT_EQ(counter.count, 0) << file << " page " << p;
            }
        }
        if (!named.count(file)) continue;
        EXPECT_GT(found, 0) << file;
        std::string text;
        EXPECT_EQ(ovtest::RunToolCapture({"pdftotext", file, "-"}, text), 0) << file;
        // Form feeds are among the skipped characters because pdftotext writes one at the end of a
        // page even if the page has no text.
        EXPECT_NE(text.find_first_not_of(" \n\f\r\t"), std::string::npos) << file;
    }
    // Skipped files and pages pass silently above, so this floor makes sure that enough pages were
    // really compared.
    EXPECT_GT(cleanPages, 20);
}

// Forms nested 64 deep end cleanly, and every object is left with exactly
// the one entry each step adds (two read and one left by the overlap).
TEST_F(GOVGraphicsSelectionsTest, DeeplyNestedFormsLeaveBalancedStacks) {
    std::vector<std::string> forms;
    const int depth = 64;
    for (int i = 0; i < depth; ++i) {
        const int self = 5 + i;
        const bool last = i == depth - 1;
        forms.push_back(Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]" +
                                   (last ? std::string() : " /Resources << /XObject << /Fm 1 0 R >> >>"),
                               last ? "0 0 10 10 re f 200 200 5 5 re f" : "1 0 0 1 1 1 cm /Fm Do 0 0 5 5 re f"));
        // The form is built with the placeholder 1 0 R, nine characters with its name, and then
        // pointed at the next object. Form 5 names 6, and so on up to 68, the last, which has no
        // resources and is left alone.
        if (!last) {
            std::string& body = forms.back();
            body.replace(body.find("/Fm 1 0 R"), 9, "/Fm " + std::to_string(self + 1) + " 0 R");
        }
    }
    const std::string resources = "/XObject << /Fm 5 0 R >>";
    const std::string content = "/Fm Do 0 0 20 20 re f";
    struct Step {
        const char* name;
        std::function<GOVisitor*()> make;
        // The number of entries a step expects to find before it runs: the overlap reads two,
        // while the outside and invisible selections need none.
        int marks;
    } steps[] = {
        {"contents", [] { return new GOVSelectContentsFromForm(1); }, 1},
        {"outside", [] { return new GOVSelectOutsideMask(true); }, 0},
        {"subpaths", [] { return new GOVSelectPathFromSubPath(0); }, 1},
        {"invisible", [] { return new GOVSelectInvisible(); }, 0},
        {"overlap", [] { return new GOVSelectOverlapping(); }, 2},
    };
    for (const Step& step : steps) {
        Load("nested.pdf", resources, content, forms);
        for (int m = 0; m < step.marks; ++m) Mark([](GOObject*) { return true; });
        std::unique_ptr<GOVisitor> visitor(step.make());
        govwalktest::Walk(*fDoc, *fPage, *visitor);
        int32_t objects = 0;
        std::vector<std::string> entries;
        Mark([&](GOObject* object) {
            // Shared colour spaces outlive the file: only its content counts.
            if (!dynamic_cast<GOContentObject*>(object)) return false;
            ++objects;
            const int32_t bits = object->GetSelectionBits();
            // The marks and the step leave (marks - read + 1) entries.
            const int32_t expected = step.name == std::string("overlap") ? 1 : step.marks + 1;
            if (bits >> expected != 0) entries.push_back(std::string(typeid(*object).name()) + " " + std::to_string(bits));
            return false;
        });
        // Makes sure that the walk went down through the forms; one that stopped near the top
        // would have nothing to report and would pass.
        EXPECT_GT(objects, 2 * depth) << step.name;
        EXPECT_TRUE(entries.empty()) << step.name << " " << entries.size() << " " << (entries.empty() ? "" : entries[0]);
    }
    // Outside the BBox of the deepest form: its second path.
    Load("nested.pdf", resources, content, forms);
    GOVSelectOutsideMask outside(true);
    const std::string states = Run(outside);
    // The digits occur in the string as states alone, so counting '1' counts selected objects. The
    // first path of the deepest form is shifted 63 times by 1, to 63 to 73 in the outermost form,
    // and is still inside each BBox.
    EXPECT_EQ(std::count(states.begin(), states.end(), '1'), 1) << states;
}

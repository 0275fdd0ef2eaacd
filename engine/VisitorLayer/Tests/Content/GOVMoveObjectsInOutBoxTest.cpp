// Moving the selected objects into or out of a page box: the shifts for
// objects inside, sticking out and wider than the box; the printing area
// with and without a BleedBox; annotations only when asked; one matrix
// change per page; the stored form in its two versions and the two
// registered prototypes. Boxes are measured by the bounding-box visitor.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GOAnnotation.h"
#include "GOContextScope.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVActor.h"
#include "GOVBoundingBoxes.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVMoveObjectsInOutBox.h"
#include "GOVPageBoxSupport.h"
#include "GOVPageTestPages.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GOVWalkTestSupport.h"
#include "GOVDocumentSupport.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GTable.h"
#include "GSharedObject.h"
#include "GString.h"
#include "OvTestSupport.h"
#include "GrRecordObject.h"
#include "GrRecordedTestSupport.h"
#include "GrReportDatabase.h"
#include "GrValueObjectInfo.h"
#include "XAReportRecordCursor.h"

namespace {

class GOVMoveObjectsInOutBoxTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> OnePage(const std::string& dict, const std::string& content) {
        return Open("page" + std::to_string(fCount++) + ".pdf", govpages::Objects({{dict, content}}));
    }
    // The box of each top-level path of the first page, measured alone.
    static std::vector<std::string> Boxes(GODocument& document) {
        GOContextScope scope(&document);
        GSharedObject<GOPage> page = document.GetPage(0);
        std::vector<std::string> out;
        GOContent* content = page->GetContent();
        for (int32_t i = 0; i < content->GetCount(); ++i) {
            GOVGetFixedBoundingBox measure(false, false, nullptr, nullptr);
            GOVisitorBase* const steps[] = {&measure};
            GOVPageBoxSupport::RunSteps(content->GetAt(i), steps, 1);
            GRectBase<double> box;
            measure.GetBoundingBox(box);
            out.push_back(govwalktest::RectText(box));
        }
        return out;
    }
    static std::string R(double l, double b, double r, double t) {
        return govwalktest::RectText(GRectBase<double>(l, b, r, t));
    }
    // What the predicate picks selected, then the fix (kept by the caller).
    static void Run(GODocument& document, GOVMoveObjectsInOutBox& fix,
                    std::function<bool(GOObject*)> pick = [](GOObject* o) {
                        return dynamic_cast<GOPath*>(o) != nullptr;
                    }) {
        fix.EnableLogging(true);
        fix.PrepareConfiguration();
        GOVTable chain;
        chain.Append(new govfixture::PickSelect(pick));
        chain.Append(&fix);
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        // The fix is the caller's: the table gives it back.
        GTable<GOVisitorBase*>& visitors = chain.GetVisitors();
        for (int32_t i = visitors.Count() - 1; i >= 0; --i)
            if (visitors[i] == &fix) visitors.RemoveAt(i);
    }
    int fCount = 0;
};

constexpr const char* kMedia = "/MediaBox [0 0 200 200]";

// Keeps the object lines as "<severity> k<kind> p<page> <box> <text><suffix>".
class MoveLines : public GODBInterpreter {
public:
    void WriteLine(int32_t severity, const GString& text, int32_t count, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + govdoctest::UTF8(text) + govdoctest::UTF8(CountSuffix(count)));
    }
    void WriteMessage(int32_t severity, const GString& text, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + govdoctest::UTF8(text));
    }
    void WriteCountedObjectLine(int32_t severity, const GString& text, int32_t count, int32_t kind, int32_t page,
                                const Box& box, int32_t) override {
        lines.push_back(std::to_string(severity) + " k" + std::to_string(kind) + " p" + std::to_string(page) + " " +
                        govwalktest::RectText(box) + " " + govdoctest::UTF8(text) +
                        govdoctest::UTF8(CountSuffix(count)));
    }
    std::vector<std::string> lines;
};

// A move recorded in the report store: the index of the page it was
// recorded on, and the box logged with it.
struct StoredMove {
    int32_t page;
    GRectBase<double> box;
};

std::vector<StoredMove> StoredMoves(GODocument& document, int32_t message) {
    std::vector<StoredMove> out;
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    if (!database) return out;
    grtest::ForEachPageObjectAt(*database, document.GetGADoc(), document.GetPageCount(),
                                [&](int32_t page, int32_t recorded, const GrRecordObject& object) {
                                    const auto* info =
                                        dynamic_cast<const GrValueObjectInfo*>(object.GetValue(GName("ObjectInfo")));
                                    if (recorded == message && info) out.push_back({page, info->GetBox()});
                                });
    return out;
}

}  // namespace

TEST(GOVMoveObjectsInOutBoxShift, ShiftsAgainstTheBox) {
    const GRectBase<double> box(0, 0, 200, 200);
    struct Case {
        GRectBase<double> object;
        bool into;
        double dx, dy;
    } cases[] = {
        {{50, 50, 70, 70}, true, 0, 0},             // inside: stays
        {{-10, 80, 10, 100}, true, 10.25, 0},       // out on the left
        {{190, 190, 210, 220}, true, -10.25, -20.25},  // out at the upper right
        {{-10, 10, 290, 30}, true, 10.25, 0},       // wider: the left edge wins
        {{50, 50, 70, 70}, false, 150.25, -70.25},  // inside: to the lower right
        {{50, -40, 70, -20}, false, 150.25, 0},     // below, overlapping across
        {{250, 250, 260, 260}, false, 0, 0},        // outside already
    };
    for (const Case& c : cases) {
        const GPointBase<double> t = GOVMoveObjectsInOutBox::Shift(c.object, box, c.into);
        EXPECT_DOUBLE_EQ(t.x, c.dx) << govwalktest::RectText(c.object) << " " << c.into;
        EXPECT_DOUBLE_EQ(t.y, c.dy) << govwalktest::RectText(c.object) << " " << c.into;
    }
}

TEST_F(GOVMoveObjectsInOutBoxTest, IntoTheMediaBoxWithOneMatrixChangePerPage) {
    std::unique_ptr<GODocument> document =
        OnePage(kMedia, "50 50 20 20 re f -10 80 20 20 re f -10 10 300 20 re f");
    GOVMoveObjectsInOutBox fix(GOPage::kMediaBox, true, false);
    // Run as it is, not as a copy, so that its count can be read.
    govdoctest::RunVisitorOverPages(fix, *document);
    EXPECT_EQ(Boxes(*document),
              (std::vector<std::string>{R(50, 50, 70, 70), R(0.25, 80, 20.25, 100), R(0.25, 10, 300.25, 30)}));
    // Two moves, one hit each, through one matrix change.
    EXPECT_EQ(fix.GetMatrixChangesMade(), 1);
    EXPECT_EQ(govdoctest::LoggedValues(fix, "ObjectInfo").size(), 2u);
}

TEST_F(GOVMoveObjectsInOutBoxTest, OutOfTheBoxToTheLowerRight) {
    std::unique_ptr<GODocument> document = OnePage(kMedia, "50 50 20 20 re f 50 -40 20 20 re f");
    GOVMoveObjectsInOutBox fix(GOPage::kMediaBox, false, false);
    Run(*document, fix);
    EXPECT_EQ(Boxes(*document),
              (std::vector<std::string>{R(200.25, -20.25, 220.25, -0.25), R(200.25, -40, 220.25, -20)}));
    EXPECT_EQ(fix.GetIdentityCode(), 3177);
}

// The printing area is the page's own BleedBox, else its TrimBox (which
// falls back to the CropBox and the MediaBox).
TEST_F(GOVMoveObjectsInOutBoxTest, ThePrintingArea) {
    struct Case {
        const char* dict;
        const char* box;
    } cases[] = {
        {"/MediaBox [0 0 200 200] /TrimBox [20 20 180 180]", "20.25"},
        {"/MediaBox [0 0 200 200] /TrimBox [20 20 180 180] /BleedBox [10 10 190 190]", "10.25"},
        {"/MediaBox [0 0 200 200] /CropBox [30 0 200 200]", "30.25"},
        {"/MediaBox [0 0 200 200]", "0.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dict);
        std::unique_ptr<GODocument> document = OnePage(c.dict, "-5 50 20 20 re f");
        GOVMoveObjectsInOutBox fix(GOPage::kMediaBox, true, false);
        fix.SetUsePrintingArea(true);
        Run(*document, fix);
        const std::string box = Boxes(*document).at(0);
        EXPECT_EQ(box.substr(0, box.find(' ')), c.box);
    }
}

TEST_F(GOVMoveObjectsInOutBoxTest, AnnotationsMoveOnlyWhenAsked) {
    const std::vector<std::string> bodies = govpages::Objects({{std::string(kMedia) + " /Annots [5 0 R]", ""}}, "<< >>",
                                                              {"<< /Type /Annot /Subtype /Square /Rect [-10 50 10 70] >>"});
    for (bool handle : {false, true}) {
        SCOPED_TRACE(handle);
        const std::string path = fScratch.File("annots" + std::to_string(handle) + ".pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        std::unique_ptr<GODocument> document(new GODocument(GPathName(path.c_str())));
        GOVMoveObjectsInOutBox fix(GOPage::kMediaBox, true, handle);
        Run(*document, fix, [](GOObject*) { return true; });
        GOContextScope scope(document.get());
        GSharedObject<GOPage> page = document->GetPage(0);
        ASSERT_EQ(page->GetAnnotationCount(), 1);
        GRectBase<double> rect;
        page->GetAnnotation(0)->GetRect(rect);
        EXPECT_EQ(govwalktest::RectText(rect), handle ? R(0.25, 50, 20.25, 70) : R(-10, 50, 10, 70));
    }
}

// Version 1 holds box and annotations; the printing area needs version 2,
// and a version 1 form never turns it on.
TEST_F(GOVMoveObjectsInOutBoxTest, StoredFormAndPrototypes) {
    GOVMoveObjectsInOutBox plain(GOPage::kTrimBox, false, true);
    GOValueDict first(GADict(Doc(), kGADirect));
    plain.SaveParameters(first);
    EXPECT_EQ(govdoctest::StoredVersions(first), std::vector<int32_t>{1});
    EXPECT_FALSE(first.Has(3));
    GOVMoveObjectsInOutBox area(GOPage::kCropBox, false, false);
    area.SetUsePrintingArea(true);
    GOValueDict second(GADict(Doc(), kGADirect));
    area.SaveParameters(second);
    EXPECT_EQ(govdoctest::StoredVersions(second), std::vector<int32_t>{2});

    GOVMoveObjectsInOutBox back(GOPage::kMediaBox, false, false);
    back.LoadParameters(first);
    EXPECT_EQ(back.GetPageBox(), GOPage::kTrimBox);
    EXPECT_TRUE(back.GetHandleAnnots());
    EXPECT_FALSE(back.GetUsePrintingArea());
    back.LoadParameters(second);
    EXPECT_EQ(back.GetPageBox(), GOPage::kCropBox);
    EXPECT_TRUE(back.GetUsePrintingArea());
    first.PutBool(3, true);
    back.LoadParameters(first);
    EXPECT_FALSE(back.GetUsePrintingArea());
    // A copy carries the member and publishes it; the original's published
    // value stays as the constructor put it.
    std::unique_ptr<GOVisitorBase> copy(area.Clone());
    EXPECT_TRUE(static_cast<GOVMoveObjectsInOutBox*>(copy.get())->GetUsePrintingArea());
    bool published = true;
    GOVDocumentSupport::ReadParameter(area, "UsePrintingArea", published);
    EXPECT_FALSE(published);
    GOVDocumentSupport::ReadParameter(*copy, "UsePrintingArea", published);
    EXPECT_TRUE(published);

    govdoctest::ExpectPrototype(3176, "Move objects into the page box", 0x4400);
    govdoctest::ExpectPrototype(3177, "Move objects out of the page box", 0x4400);
    GString description;
    area.GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Move objects out of printing area");
    plain.GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Move objects out of trim box");
}

// A move is recorded on the page it was made on, with the rectangle the
// object has after the move; the report line of such a record carries the
// page (counted from 1) and that rectangle.
TEST_F(GOVMoveObjectsInOutBoxTest, RecordsCarryThePageAndTheRectangle) {
    std::unique_ptr<GODocument> document =
        Open("twopages.pdf", govpages::Objects({{kMedia, "50 50 20 20 re f"}, {kMedia, "-10 80 20 20 re f"}}));
    GOVMoveObjectsInOutBox fix(GOPage::kMediaBox, true, false);
    Run(*document, fix);
    const std::vector<StoredMove> moves = StoredMoves(*document, 4308481);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].page, 1);
    EXPECT_EQ(govwalktest::RectText(moves[0].box), R(0.25, 80, 20.25, 100));

    // The stored form of that record: the count, and the area of page and
    // rectangle (field 9, page counted from 0).
    const GADoc doc = Doc();
    auto stored = [&doc](int32_t count, const StoredMove& move, const char* areaKey) {
        GADict record(doc, kGADirect);
        record.Put(GName("8"), GANumber(doc, count, kGADirect));
        GAArray area(doc, kGADirect);
        area.Append(GAName(doc, GBuffer("1"), kGADirect));
        for (double v : {double(move.page), 0.0, 0.0, 0.0, move.box.left, move.box.bottom, move.box.right,
                         move.box.top})
            area.Append(GANumber(doc, v, kGADirect));
        record.Put(GName(areaKey), area);
        return record;
    };
    MoveLines interpreter;
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    struct Case {
        GOVMoveObjectsInOutBox fix;
        int32_t count;
        const char* areaKey;
        const char* line;
    } cases[] = {
        {GOVMoveObjectsInOutBox(GOPage::kMediaBox, true, false), 1, "9",
         "301000 k1 p2 0.25 80 20.25 100 Moved objects into the media box"},
        {GOVMoveObjectsInOutBox(GOPage::kTrimBox, false, false), 3, "B",
         "301000 k1 p2 0.25 80 20.25 100 Moved objects out of the trim box (3x)"},
    };
    for (Case& c : cases) {
        XAReportRecordCursor cursor;
        cursor.SetRecord(stored(c.count, moves[0], c.areaKey), doc);
        interpreter.lines.clear();
        EXPECT_TRUE(c.fix.WriteRecordReport(cursor));
        EXPECT_EQ(interpreter.lines, std::vector<std::string>{c.line});
    }
    GODBInterpreter::ExchangeCurrent(previous);
}

// Whatever is shared or nested moves once, by the amount asked: a form used
// twice on a page or on two pages (moved whole, or its square moved on its
// own; moved on one page and met in place on the other, its square selected
// too), a form inside a form, an annotation with its appearance. The saved
// file renders as one written with the squares where they must end up.
TEST_F(GOVMoveObjectsInOutBoxTest, SharedAndNestedContentMovesOnce) {
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm missing";
    const std::string square = govfixture::Stream(
        "/Type /XObject /Subtype /Form /BBox [-100 -100 100 100]", "0 0 20 20 re f");
    const std::string appearance = govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]",
                                                      "0 0 20 20 re f");
    const auto all = [](GOObject*) { return true; };
    const auto paths = [](GOObject* o) { return dynamic_cast<GOPath*>(o) != nullptr; };
    const struct {
        const char* name;
        std::vector<std::string> pages;     // contents
        std::vector<std::string> expected;  // the contents moved
        bool wholeForms;                    // forms selected, or only their squares
        const char* annotation;             // the Rect of the page's annotation, before and after
        const char* movedAnnotation;
    } cases[] = {
        {"a form used twice, moved whole",
         {"q 1 0 0 1 -30 50 cm /Fm Do Q q 1 0 0 1 100 -10 cm /Fm Do Q q 1 0 0 1 50 50 cm /Fm Do Q"},
         {"q 1 0 0 1 0.25 50 cm /Fm Do Q q 1 0 0 1 100 0.25 cm /Fm Do Q q 1 0 0 1 50 50 cm /Fm Do Q"}, true,
         nullptr, nullptr},
        {"a form used twice, its square moved",
         {"q 1 0 0 1 -30 50 cm /Fm Do Q q 1 0 0 1 100 -10 cm /Fm Do Q"},
         {"q 1 0 0 1 0.25 50 cm /Fm Do Q q 1 0 0 1 100 0.25 cm /Fm Do Q"}, false, nullptr, nullptr},
        {"a form on two pages, its square moved",
         {"q 1 0 0 1 -30 50 cm /Fm Do Q", "q 1 0 0 1 100 -10 cm /Fm Do Q"},
         {"q 1 0 0 1 0.25 50 cm /Fm Do Q", "q 1 0 0 1 100 0.25 cm /Fm Do Q"}, false, nullptr, nullptr},
        {"a form moved whole on one page, in place on another",
         {"q 1 0 0 1 -30 50 cm /Fm Do Q", "q 1 0 0 1 50 50 cm /Fm Do Q"},
         {"q 1 0 0 1 0.25 50 cm /Fm Do Q", "q 1 0 0 1 50 50 cm /Fm Do Q"}, true, nullptr, nullptr},
        {"a form in a form, moved whole", {"q 1 0 0 1 -30 50 cm /Out Do Q"}, {"q 1 0 0 1 0.25 50 cm /Out Do Q"},
         true, nullptr, nullptr},
        {"a form in a form, its square moved", {"q 1 0 0 1 -30 50 cm /Out Do Q q 1 0 0 1 190 50 cm /Out Do Q"},
         {"q 1 0 0 1 0.25 50 cm /Out Do Q q 1 0 0 1 179.75 50 cm /Out Do Q"}, false, nullptr, nullptr},
        {"an annotation and its appearance", {"q 1 0 0 1 -30 50 cm /Fm Do Q"}, {"q 1 0 0 1 0.25 50 cm /Fm Do Q"},
         true, "[-20 120 0 140]", "[0.25 120 20.25 140]"},
    };
    const char* const compare =
        "import glob, subprocess, sys, tempfile\n"
        "from PIL import Image, ImageChops\n"
        "def render(pdf, folder):\n"
        "    subprocess.run(['pdftoppm', '-r', '72', '-gray', '-png', pdf, folder + '/p'], check=True)\n"
        "    return sorted(glob.glob(folder + '/p*.png'))\n"
        "with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:\n"
        "    one, two = render(sys.argv[1], a), render(sys.argv[2], b)\n"
        "    gray = lambda path: Image.open(path).convert('L')\n"
        "    largest = max(ImageChops.difference(gray(x), gray(y)).getextrema()[1]\n"
        "                  for x, y in zip(one, two)) if len(one) == len(two) else 255\n"
        "    print(len(one), largest)\n";
    // The pages, their annotation (object 5 + 2 n on a page of n pages) and
    // the forms after them.
    const auto file = [&](const std::string& name, const std::vector<std::string>& contents, const char* rect) {
        std::vector<govpages::PageSpec> pages;
        for (const std::string& content : contents)
            pages.push_back({std::string(kMedia) + (rect ? " /Annots [" + std::to_string(3 + 2 * contents.size() + 3) +
                                                              " 0 R]"
                                                        : std::string()),
                             content});
        const int32_t first = 3 + 2 * static_cast<int32_t>(contents.size());
        const std::string outer = govfixture::Stream("/Type /XObject /Subtype /Form /BBox [-100 -100 100 100] "
                                                     "/Resources << /XObject << /Fm " +
                                                         std::to_string(first) + " 0 R >> >>",
                                                     "/Fm Do");
        std::vector<std::string> extra = {square, outer, appearance};
        if (rect) extra.push_back("<< /Type /Annot /Subtype /Square /Rect " + std::string(rect) + " /AP << /N " +
                                  std::to_string(first + 2) + " 0 R >> >>");
        std::vector<std::string> bodies = govpages::Objects(
            pages, "<< /XObject << /Fm " + std::to_string(first) + " 0 R /Out " + std::to_string(first + 1) + " 0 R >> >>",
            extra);
        const std::string path = fScratch.File(name);
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        return path;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = file("shared" + std::to_string(fCount) + ".pdf", c.pages, c.annotation);
        const std::string reference = file("expected" + std::to_string(fCount++) + ".pdf", c.expected, c.movedAnnotation);
        ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", input}), 0);
        std::unique_ptr<GODocument> document(new GODocument(GPathName(input.c_str())));
        GOVMoveObjectsInOutBox fix(GOPage::kMediaBox, true, c.annotation != nullptr);
        if (c.wholeForms)
            Run(*document, fix, all);
        else
            Run(*document, fix, paths);
        const std::string saved = Save(*document, "moved" + std::to_string(fCount) + ".pdf");
        const std::string same = std::to_string(c.pages.size()) + " 0\n";
        std::string compared;
        ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", "-c", compare, reference, saved}, compared), 0);
        EXPECT_EQ(compared, same);
        // The comparison tells a move from none.
        ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", "-c", compare, reference, input}, compared), 0);
        EXPECT_NE(compared, same);
    }
}

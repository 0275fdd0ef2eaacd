// The matrix change over small files written object by object: where the
// change lands in forms, on sub-paths, in pattern cells and their
// replacement patterns, on annotations and OPI positions; the viewer's
// coordinates of rotated pages; the stored form. The oracles are the model
// read back, qpdf's JSON and check of the saved files, and pdftoppm
// renderings that must equal the original's shifted by the move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GAObjectImp.h"
#include "GOAnnotation.h"
#include "GOContext.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOPath.h"
#include "GOPathBase.h"
#include "GOSubPath.h"
#include "GOVActor.h"
#include "GOVChangeMatrix.h"
#include "GOVDefaultSelect.h"
#include "GOVFixtureSupport.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GPageSet.h"
#include "GORenderTestSupport.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

using govfixture::Stream;

namespace {

typedef GMatrixBase<double> ChangeMatrixM;

// Records, after the change, each path's matrix and the start of each of
// its sub-paths, with the depth of the content it stands in ("d1" page
// level, "d2" in a form...): "d2 1 0 0 1 5 10 | 0 0".
class ChangeMatrixRecorder : public GOVDefaultSelect {
public:
    explicit ChangeMatrixRecorder(std::vector<std::string>& lines) : fLines(lines) {}
    GOVisitorBase* Clone() const override { return new ChangeMatrixRecorder(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectPath(GOPath* path) override {
        ChangeMatrixM m;
        path->GetMatrix(m);
        std::string line = "d" + std::to_string(GOContext::ContentStack().Count() - 1) + " " + Numbers({m.a, m.b, m.c, m.d, m.e, m.f}) + " |";
        for (int32_t i = 0; i < path->GetSubPathCount(); ++i) {
            GPointBase<double> start;
            path->GetSubPath(i)->GetStartPoint(start);
            line += " " + Numbers({start.x, start.y});
        }
        fLines.push_back(line);
        return false;
    }
    static std::string Numbers(std::initializer_list<double> values) {
        std::string out;
        for (double value : values) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", std::fabs(value) < 1e-9 ? 0.0 : value);
            out += (out.empty() ? "" : " ") + std::string(text);
        }
        return out;
    }

private:
    std::vector<std::string>& fLines;
};

class GOVChangeMatrixTest : public govfixture::FixtureTest {
protected:
    // Selection, the change and the recorder over every page.
    std::vector<std::string> Run(GODocument& document, std::function<bool(GOObject*)> pick, GOVChangeMatrix* change) {
        std::vector<std::string> lines;
        GOVTable chain;
        chain.Append(new govfixture::PickSelect(pick));
        chain.Append(change);
        chain.Append(new ChangeMatrixRecorder(lines));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        return lines;
    }
    static GOVChangeMatrix* Move(double x, double y, bool viewer = false) {
        return new GOVChangeMatrix(ChangeMatrixM(1, 0, 0, 1, x, y), viewer, GOPage::kCropBox, GOVChangeMatrix::kIdentity);
    }
    static std::string Page(const std::string& resources, int contents, const std::string& extra = "") {
        return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << " + resources + " >> /Contents " +
               std::to_string(contents) + " 0 R " + extra + " >>";
    }
    static constexpr const char* kCatalog = "<< /Type /Catalog /Pages 2 0 R >>";
    static bool InForm(GOObject*) { return GOContext::ContentStack().Count() > 2; }
};

TEST_F(GOVChangeMatrixTest, MovesInPageSpaceWhateverFormHoldsTheObject) {
    auto document = Open("form.pdf", {kCatalog, govfixture::kPagesObject, Page("/XObject << /Fm 4 0 R >>", 5),
                                      Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "0 0 10 10 re f"),
                                      Stream("", "0 0 10 10 re f q 2 0 0 2 50 50 cm /Fm Do Q")});
    // Paths only: the form itself stays unselected.
    const auto lines = Run(*document, [](GOObject* o) { return dynamic_cast<GOPath*>(o) != nullptr; }, Move(10, 20));
    EXPECT_EQ(lines, (std::vector<std::string>{"d1 1 0 0 1 10 20 | 0 0", "d2 1 0 0 1 5 10 | 0 0"}));
}

TEST_F(GOVChangeMatrixTest, TheContentOfAMovedFormMovesOnlyWithIt) {
    auto document = Open("moved-form.pdf", {kCatalog, govfixture::kPagesObject, Page("/XObject << /Fm 4 0 R >>", 5),
                                            Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "0 0 10 10 re f"),
                                            Stream("", "0 0 10 10 re f q 2 0 0 2 50 50 cm /Fm Do Q")});
    const auto lines = Run(*document, [](GOObject*) { return true; }, Move(10, 20));
    EXPECT_EQ(lines, (std::vector<std::string>{"d1 1 0 0 1 10 20 | 0 0", "d2 1 0 0 1 0 0 | 0 0"}));
}

TEST_F(GOVChangeMatrixTest, EachFormGetsTheMatrixOfItsOwnPlacement) {
    // Two forms in a row at one level: the second must not inherit the
    // effective matrix of the first, wherever its content is made.
    auto document = Open("forms.pdf",
                         {kCatalog, govfixture::kPagesObject, Page("/XObject << /F1 4 0 R /F2 6 0 R >>", 5),
                          Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "0 0 10 10 re f"),
                          Stream("", "q 2 0 0 2 0 0 cm /F1 Do Q q 4 0 0 4 0 0 cm /F2 Do Q q 2 0 0 2 0 0 cm /F1 Do Q"),
                          Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "0 0 10 10 re f")});
    const auto lines = Run(*document, [](GOObject* o) { return dynamic_cast<GOPath*>(o) != nullptr; }, Move(8, 16));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "d2 1 0 0 1 4 8 | 0 0");
    EXPECT_EQ(lines[1], "d2 1 0 0 1 2 4 | 0 0");
}

TEST_F(GOVChangeMatrixTest, SubPathsMoveOnlyWhenTheirPathDoesNot) {
    struct Case {
        const char* name;
        std::function<bool(GOObject*)> pick;
        const char* want;
    } cases[] = {
        {"path and sub-paths", [](GOObject*) { return true; }, "d1 1 0 0 1 10 20 | 0 0 20 20"},
        {"first sub-path only",
         [](GOObject* o) {
             auto* sub = dynamic_cast<GOSubPath*>(o);
             return sub && sub->GetOwner()->IndexOf(sub) == 0;
         },
         "d1 1 0 0 1 0 0 | 10 20 20 20"},
    };
    for (const Case& c : cases) {
        auto document = Open(std::string(c.name) + ".pdf",
                             {kCatalog, govfixture::kPagesObject, Page("", 4), Stream("", "0 0 10 10 re 20 20 10 10 re f")});
        EXPECT_EQ(Run(*document, c.pick, Move(10, 20)), std::vector<std::string>{c.want}) << c.name;
    }
}

TEST_F(GOVChangeMatrixTest, SubPathsOfATransformedPathMoveInThePathsCoordinates) {
    // The path is drawn under "2 0 0 2 0 0 cm": its points move by half.
    auto document = Open("scaled.pdf", {kCatalog, govfixture::kPagesObject, Page("", 4),
                                        Stream("", "q 2 0 0 2 0 0 cm 0 0 10 10 re f Q")});
    const auto lines = Run(*document, [](GOObject* o) { return dynamic_cast<GOSubPath*>(o) != nullptr; }, Move(10, 20));
    EXPECT_EQ(lines, std::vector<std::string>{"d1 2 0 0 2 0 0 | 5 10"});
}

// Pattern cells keep their content; each (pattern, matrix) gets one copy.
const char* const kChangeMatrixPatterns = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
def patterns(resources):
    out = []
    for name, p in sorted(resources.get("/Pattern", {}).items()):
        out.append(" ".join("%g" % float(x) for x in p.get("/Matrix", [1, 0, 0, 1, 0, 0])) + " cell=" + p.read_bytes().decode().strip())
    return out
page = pdf.pages[0]
used = set()
for operands, op in pikepdf.parse_content_stream(page):
    if str(op) == "scn": used.add(str(operands[-1]))
print("page uses %d" % len(used))
for line in patterns(page.Resources): print("page " + line)
for name, xo in sorted(page.Resources.XObject.items()):
    for line in patterns(xo.get("/Resources", {})): print("form " + line)
)PY";

TEST_F(GOVChangeMatrixTest, PatternsAreCopiedOncePerMatrixAndTheirCellsStay) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "no pikepdf";
    const std::string pattern = Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >>",
                                       "0 0 5 5 re f");
    auto document = Open("patterns.pdf",
                         {kCatalog, govfixture::kPagesObject, Page("/Pattern << /P0 6 0 R >> /XObject << /Fm 4 0 R >>", 5),
                          Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /Pattern << /P0 6 0 R >> >>",
                                 "/Pattern cs /P0 scn 0 0 20 20 re f"),
                          Stream("", "/Pattern cs /P0 scn 0 0 50 50 re f 60 0 50 50 re f q 2 0 0 2 100 100 cm /Fm Do Q"),
                          pattern});
    // Everything but the form, so that the form's content moves on its own.
    Run(*document, [](GOObject* o) { return dynamic_cast<GOForm*>(o) == nullptr; }, Move(10, 20));
    const std::string saved = Save(*document, "patterns-moved.pdf");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    std::string out;
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", kChangeMatrixPatterns, saved}, out), 0);
    EXPECT_EQ(out,
              "page uses 1\n"
              "page 1 0 0 1 10 20 cell=0 0 5 5 re f\n"
              "form 1 0 0 1 5 10 cell=0 0 5 5 re f\n");
}

TEST_F(GOVChangeMatrixTest, AnnotationsMoveWithTheContent) {
    auto document = Open("annots.pdf",
                         {kCatalog, govfixture::kPagesObject, Page("", 4, "/Annots [5 0 R 6 0 R 7 0 R]"), Stream("", ""),
                          "<< /Type /Annot /Subtype /Line /Rect [10 10 50 30] /L [10 10 50 30] >>",
                          "<< /Type /Annot /Subtype /Link /Rect [0 0 20 10] /QuadPoints [0 10 20 10 20 0 0 0 "
                          "30 40 50 40 50 30 30 30] >>",
                          // A short array: the rectangle moves, the array stays as it was.
                          "<< /Type /Annot /Subtype /Highlight /Rect [0 0 1 1] /QuadPoints [1 2 3 4 5] >>"});
    // Scale by 2 about the origin, then move by (5, 7).
    Run(*document, [](GOObject*) { return true; },
        new GOVChangeMatrix(ChangeMatrixM(2, 0, 0, 2, 5, 7), false, GOPage::kCropBox, GOVChangeMatrix::kIdentity));
    const std::string saved = Save(*document, "annots-moved.pdf");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    // The annotations as qpdf reads them, through the page.
    const ovtest::Json json = govfixture::QpdfJson(saved);
    std::vector<std::string> found;
    const ovtest::Json* pages = govfixture::QpdfResolve(json, govfixture::QpdfCatalog(json)->Find("/Pages"));
    ASSERT_TRUE(pages);
    const ovtest::Json* page = govfixture::QpdfResolve(json, &pages->At("/Kids").items.at(0));
    ASSERT_TRUE(page);
    for (const ovtest::Json& reference : page->At("/Annots").items) {
        const ovtest::Json* annot = govfixture::QpdfResolve(json, &reference);
        ASSERT_TRUE(annot);
        for (const char* key : {"/Rect", "/L", "/QuadPoints"})
            if (const ovtest::Json* value = annot->Find(key)) found.push_back(std::string(key) + govfixture::JsonText(*value));
    }
    EXPECT_EQ(found, (std::vector<std::string>{"/Rect[25 27 105 67 ]", "/L[25 27 105 67 ]", "/Rect[5 7 45 27 ]",
                                               "/QuadPoints[5 27 45 27 45 7 5 7 65 87 105 87 105 67 65 67 ]",
                                               "/Rect[5 7 7 9 ]", "/QuadPoints[1 2 3 4 5 ]"}));
}

TEST_F(GOVChangeMatrixTest, ViewerSpaceFollowsThePageRotation) {
    struct Case {
        int rotate;
        const char* want;
    } cases[] = {{0, "d1 1 0 0 1 10 0 | 0 0"}, {90, "d1 1 0 0 1 0 10 | 0 0"}, {180, "d1 1 0 0 1 -10 0 | 0 0"},
                 {270, "d1 1 0 0 1 0 -10 | 0 0"}};
    for (const Case& c : cases) {
        auto document = Open("rotate" + std::to_string(c.rotate) + ".pdf",
                             {kCatalog, govfixture::kPagesObject,
                              Page("", 4, "/Rotate " + std::to_string(c.rotate) + " /CropBox [20 30 150 170]"),
                              Stream("", "0 0 10 10 re f")});
        EXPECT_EQ(Run(*document, [](GOObject*) { return true; }, Move(10, 0, true)), std::vector<std::string>{c.want})
            << c.rotate;
    }
}

// New settings replace the matrix, the space, the box and the sub-action
// of a visitor already made; the walk uses them.
TEST_F(GOVChangeMatrixTest, NewSettingsReplaceTheOldOnes) {
    auto document = Open("reset.pdf", {kCatalog, govfixture::kPagesObject,
                                       Page("", 4, "/Rotate 90 /CropBox [20 30 150 170]"), Stream("", "0 0 10 10 re f")});
    GOVChangeMatrix* change = Move(5, 0);
    change->SetMatrix(ChangeMatrixM(1, 0, 0, 1, 10, 0), true, GOPage::kMediaBox, GOVChangeMatrix::kMoveSelection);
    EXPECT_TRUE(change->GetInViewerSpace());
    EXPECT_EQ(change->GetPageBox(), GOPage::kMediaBox);
    EXPECT_EQ(change->GetSubActionID(), GOVChangeMatrix::kMoveSelection);
    EXPECT_EQ(change->GetChangeMatrix().e, 10);
    EXPECT_EQ(Run(*document, [](GOObject*) { return true; }, change),
              std::vector<std::string>{"d1 1 0 0 1 0 10 | 0 0"});
}

TEST_F(GOVChangeMatrixTest, NothingMovesInsideSoftMaskGroups) {
    auto document = Open("smask.pdf",
                         {kCatalog, govfixture::kPagesObject, Page("/ExtGState << /G 6 0 R >>", 4),
                          Stream("", "/G gs 0 0 10 10 re f"),
                          Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency >>",
                                 "0 0 100 100 re f"),
                          "<< /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G 5 0 R >> >>"});
    const auto lines = Run(*document, [](GOObject*) { return true; }, Move(10, 20));
    // The page's path moves; the mask group's path (a deeper level) does not.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "d1 1 0 0 1 10 20 | 0 0");
    for (const std::string& line : lines)
        if (line.rfind("d1", 0) != 0) {
            EXPECT_EQ(line.substr(3), "1 0 0 1 0 0 | 0 0") << line;
        }
}

// The OPI positions of a selected image and of an unselected image in a
// selected form; an image without OPI stays without.
const char* const kChangeMatrixOPI = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
def position(x):
    opi = x.get("/OPI")
    return "-" if opi is None else " ".join("%g" % float(n) for n in opi["/1.3"].Position)
# The writer may rename the resources: the page's XObjects by kind.
xobjects = pdf.pages[0].Resources.XObject
for x in sorted((xobjects[k] for k in xobjects.keys()), key=lambda x: (str(x.Subtype), "/OPI" in x)):
    print(str(x.Subtype)[1:] + " " + position(x))
    if x.Subtype == "/Form":
        inner = x.Resources.XObject
        for k in inner.keys(): print("inner " + position(inner[k]))
)PY";

TEST_F(GOVChangeMatrixTest, OPIPositionsFollowTheirObjects) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "no pikepdf";
    const std::string opi = "/OPI << /1.3 << /Type /OPI /Version 1.3 /F (pic.tif) /Position [0 10 10 10 10 0 0 0] >> >>";
    const std::string image = "/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray";
    auto document = Open("opi.pdf",
                         {kCatalog, govfixture::kPagesObject, Page("/XObject << /Im 4 0 R /Fm 6 0 R /No 8 0 R >>", 5),
                          Stream(image + " " + opi, "\x80"),
                          Stream("", "q 10 0 0 10 0 0 cm /Im Do Q /Fm Do q 10 0 0 10 0 0 cm /No Do Q"),
                          Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /XObject << /In 7 0 R >> >> " + opi,
                                 "q 10 0 0 10 0 0 cm /In Do Q"),
                          Stream(image + " " + opi, "\x40"), Stream(image, "\x20")});
    // The image Im and the form Fm are selected; In (inside Fm) and No are not.
    Run(*document,
        [](GOObject* o) {
            if (dynamic_cast<GOForm*>(o)) return true;
            auto* image = dynamic_cast<GOImage*>(o);
            if (!image || GOContext::ContentStack().Count() != 2) return false;
            GAObject opi;
            image->GetOPI(opi);
            return opi.IsValid() && opi.GetType() == kGADict;
        },
        Move(10, 20));
    const std::string saved = Save(*document, "opi-moved.pdf");
    std::string out;
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", kChangeMatrixOPI, saved}, out), 0);
    EXPECT_EQ(out,
              "Form 10 30 20 30 20 20 10 20\n"
              "inner 10 30 20 30 20 20 10 20\n"
              "Image -\n"
              "Image 10 30 20 30 20 20 10 20\n");
}

TEST_F(GOVChangeMatrixTest, StoredDefaultsAndNames) {
    govtest::GOVTStoredAction stored;
    GOVChangeMatrix prototype(GOPage::kCropBox, GOVChangeMatrix::kIdentity);
    EXPECT_EQ(prototype.GetPageBox(), GOPage::kCropBox);
    EXPECT_TRUE(prototype.GetInViewerSpace());
    stored.values.PutMatrix(1, ChangeMatrixM(1, 0, 0, 1, 3, 4));
    stored.values.PutLong(2, GOVChangeMatrix::kMoveSelection);
    GOVChangeMatrix loaded(GOPage::kCropBox, GOVChangeMatrix::kIdentity);
    loaded.LoadParameters(stored.values);
    EXPECT_EQ(loaded.GetPageBox(), GOPage::kMediaBox);
    EXPECT_TRUE(loaded.GetInViewerSpace());
    EXPECT_EQ(loaded.GetChangeMatrix().e, 3);
    EXPECT_EQ(loaded.GetSubActionID(), GOVChangeMatrix::kMoveSelection);

    // Saved and loaded again: every setting comes back.
    GOVChangeMatrix settings(ChangeMatrixM(0, 1, -1, 0, 5, 6), false, GOPage::kTrimBox, 1069);
    GOValueDict& values = stored.Renew();
    settings.SaveParameters(values);
    GOVChangeMatrix back(GOPage::kCropBox, GOVChangeMatrix::kIdentity);
    back.LoadParameters(values);
    EXPECT_TRUE(GOVChangeMatrix::IsEqualMatrix(back.GetChangeMatrix(), settings.GetChangeMatrix()));
    EXPECT_EQ(back.GetPageBox(), GOPage::kTrimBox);
    EXPECT_FALSE(back.GetInViewerSpace());
    EXPECT_EQ(back.GetSubActionID(), 1069);

    struct Case {
        int32_t subAction;
        const char* name;
        const char* description;
    } cases[] = {{1065, "Move selection", "Move selection"},       {1066, "Scale selection", "Scale selection"},
                 {1068, "Rotate selection", "Rotate selection"},   {1069, "Shear selection", "Shear selection"},
                 {1067, "Transform selection", "Change matrix"},  {1002, "Transform selection", "Change matrix"}};
    for (const Case& c : cases) {
        GOVChangeMatrix named(GOPage::kCropBox, c.subAction);
        GString name, description;
        named.GetName(name);
        named.GetDescription(description);
        EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), c.name);
        EXPECT_EQ(description.ToStdString(GUTF8Encoding::Instance()), c.description);
    }
}

TEST_F(GOVChangeMatrixTest, ParametersReadBackOnlyWithTheirTypes) {
    GOVChangeMatrix change(ChangeMatrixM(1, 0, 0, 1, 1, 2), false, GOPage::kCropBox, GOVChangeMatrix::kIdentity);
    change.SetParameter(GBuffer("PageBox"), GValue(GOPage::kBleedBox));
    change.SetParameter(GBuffer("InViewerSpace"), GValue(int32_t(1)));  // another type: ignored
    change.SetParameter(GBuffer("OriginalChangeMatrix"), GValue(ChangeMatrixM(1, 0, 0, 1, 7, 8)));
    change.ApplyParameters();
    EXPECT_EQ(change.GetPageBox(), GOPage::kBleedBox);
    EXPECT_FALSE(change.GetInViewerSpace());
    EXPECT_EQ(change.GetChangeMatrix().f, 8);
    std::unique_ptr<GOVisitorBase> copy(change.Clone());
    EXPECT_EQ(static_cast<GOVChangeMatrix&>(*copy).GetPageBox(), GOPage::kBleedBox);
}

// Renders page 1 of `pdf`; false when pdftoppm cannot or says its
// rendering varies.
bool ChangeMatrixRender(const std::string& pdf, const std::string& prefix, gorendertest::Pnm& out) {
    std::string messages;
    return gorendertest::RenderPage(pdf, 1, prefix, out, &messages) && !gorendertest::RenderingVaries(messages);
}

// How many pixels of `moved` differ from `original` shifted right by dx
// and up by dy pixels, over the part both cover; -1 for other sizes.
int64_t ChangeMatrixShiftedDifference(const gorendertest::Pnm& original, const gorendertest::Pnm& moved, int32_t dx,
                                      int32_t dy) {
    if (original.width != moved.width || original.height != moved.height || original.depth != moved.depth) return -1;
    // The columns both cover; rows alike byte for byte (most of them) are
    // passed over with one comparison, since pixel by pixel, unoptimised
    // under the sanitizers, the corpus pages took minutes.
    const int32_t firstCol = std::max(0, -dx), endCol = std::min(original.width, moved.width - dx);
    if (firstCol >= endCol) return 0;
    const size_t depth = size_t(original.depth), span = size_t(endCol - firstCol) * depth;
    int64_t differing = 0;
    for (int32_t row = 0; row < original.height; ++row) {
        const int32_t movedRow = row - dy;
        if (movedRow < 0 || movedRow >= moved.height) continue;
        const unsigned char* a = original.pixels.data() + (size_t(row) * original.width + firstCol) * depth;
        const unsigned char* b = moved.pixels.data() + (size_t(movedRow) * moved.width + firstCol + dx) * depth;
        if (std::memcmp(a, b, span) == 0) continue;
        for (size_t at = 0; at < span; at += depth)
            for (size_t k = 0; k < depth; ++k)
                if (std::abs(int(a[at + k]) - int(b[at + k])) > 8) {
                    ++differing;
                    break;
                }
    }
    return differing;
}

TEST_F(GOVChangeMatrixTest, RenderingShiftsByTheMove) {
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "no pdftoppm";
    // 24 units are 50 pixels at the renderer's 150 dpi. In viewer space a
    // move to the right is a move to the right of the rendered page,
    // whatever its rotation.
    struct Case {
        int rotate;
        bool viewer;
        double x, y;
        int32_t dx, dy;
    } cases[] = {{0, false, 24, 48, 50, 100}, {90, true, 24, 0, 50, 0}, {270, true, 0, 24, 0, 50}};
    const std::string pattern = Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 12 12] /XStep 12 /YStep 12 /Resources << >>",
                                       "1 0 0 rg 0 0 6 6 re f");
    for (const Case& c : cases) {
        const std::string name = "render" + std::to_string(c.rotate) + (c.viewer ? "v" : "");
        const std::vector<std::string> bodies = {
            kCatalog, govfixture::kPagesObject,
            Page("/Pattern << /P0 6 0 R >> /XObject << /Fm 4 0 R >>", 5, "/Rotate " + std::to_string(c.rotate)),
            Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /Pattern << /P0 6 0 R >> >>",
                   "0 0 1 rg 0 0 20 10 re f /Pattern cs /P0 scn 0 20 30 30 re f"),
            Stream("", "0 1 0 rg 20 20 60 40 re f 0 0 0 RG 4 w 100 30 m 150 90 l S /Pattern cs /P0 scn 30 110 50 50 re f "
                       "q 1.5 0 0 1.5 60 60 cm /Fm Do Q"),
            pattern};
        const std::string original = fScratch.File(name + ".pdf");
        govfixture::WriteFile(original, govfixture::PdfOfObjects(bodies));
        auto document = Open(name + "-in.pdf", bodies);
        Run(*document, [](GOObject*) { return true; }, Move(c.x, c.y, c.viewer));
        const std::string moved = Save(*document, name + "-moved.pdf");
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", moved}), 0) << name;
        gorendertest::Pnm before, after;
        if (!ChangeMatrixRender(original, fScratch.File(name + "-a"), before) ||
            !ChangeMatrixRender(moved, fScratch.File(name + "-b"), after))
            continue;
        const int64_t differing = ChangeMatrixShiftedDifference(before, after, c.dx, c.dy);
        EXPECT_GE(differing, 0) << name;
        EXPECT_LE(differing, int64_t(before.width) * before.height / 500) << name;
        // The move is visible: unshifted, the renderings differ widely.
        EXPECT_GT(ChangeMatrixShiftedDifference(before, after, 0, 0), differing) << name;
    }
}

}  // namespace

namespace {

// Corpus pages shown turned: each first page is given /Rotate 90 (or 270
// for every second file, since the corpus pages stand upright), and every
// object moved 24 units to the right in the viewer's coordinates renders
// 50 pixels to the right of the same page written back unmoved.
TEST_F(GOVChangeMatrixTest, TurnedCorpusPagesMoveAsTheyAreShown) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "no pdftoppm";
    GPageSet first;
    first.AddPage(0);
    int32_t compared = 0;
    // The renderings of one file after another, in the same memory: a page
    // at 150 dpi is megabytes, fresh pages of which cost more to map under
    // the sanitizers than to compare.
    gorendertest::Pnm still, moved;
    for (size_t index = 0; index < files.size(); ++index) {
        const std::string& file = files[index];
        // Written back twice: unmoved (a change by the identity) and moved.
        std::string written[2];
        bool usable = true;
        for (int32_t moved = 0; moved < 2 && usable; ++moved) {
            try {
                std::unique_ptr<GODocument> document(new GODocument(GPathName(file.c_str())));
                GSharedObject<GOPage> page = document->GetPage(0);
                usable = page.Get() != nullptr;
                if (!usable) break;
                page->SetRotate(index % 2 ? 270 : 90);
                GOVTable chain;
                chain.Append(new govfixture::PickSelect([](GOObject*) { return true; }));
                chain.Append(Move(moved ? 24 : 0, 0, true));
                GOVDefaultActor actor;
                actor.Run(document.get(), chain, GOVScope(GOVScope::kPageSet, first));
                written[moved] = Save(*document, "corpus" + std::to_string(moved) + ".pdf");
            } catch (GException&) {
                usable = false;  // a file the engine cannot read or write
            }
        }
        if (!usable) continue;
        if (!ChangeMatrixRender(written[0], fScratch.File("corpus-a"), still) ||
            !ChangeMatrixRender(written[1], fScratch.File("corpus-b"), moved))
            continue;
        // A page the content writer could not write back renders the same
        // both times: there is nothing moved to compare.
        if (ChangeMatrixShiftedDifference(still, moved, 0, 0) == 0) continue;
        const int64_t differing = ChangeMatrixShiftedDifference(still, moved, 50, 0);
        EXPECT_GE(differing, 0) << file;
        // Edges of shapes cut by the page box may differ; a move in the wrong
        // direction, or none, differs in far more.
        EXPECT_LE(differing, int64_t(still.width) * still.height * 3 / 100) << file << " " << differing;
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

}  // namespace

/*
 * Saves documents and inspects the resulting files with outside tools: mutool for single objects,
 * qpdf for soundness and pdftoppm for colours. The documents are either built in memory or opened
 * from a corpus file or a PDF put together in the test, then edited, saved into the scratch folder
 * and examined by path. Coordinates in the editable tree are thousandths of a point, while PDF
 * text and the points probed in renderings are whole points, so 10000 in one is 10 in the other.
 * Tests that call the creator's static calculations directly need no saved file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ContentClasses.h"
#include "Document.h"
#include "DocumentFilesTestSupport.h"
#include "DocumentSave.h"
#include "KvelColorTestResources.h"
#include "OvTestSupport.h"
#include "Page.h"
#include "PdfBindings.h"
#include "PdfContentReader.h"
#include "WriteOptions.h"

namespace {

using namespace KvelDoc;

// What mutool shows of an object path of the file; empty when it has none.
std::string ShownObject(const std::string& file, const std::string& path) {
    std::string out;
    // A failed run and a missing object both come back as an empty string.
    if (ovtest::RunToolCapture({"mutool", "show", file, path}, out) != 0) return std::string();
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    // mutool prints "null" for a path that leads nowhere. With that mapped to empty and the
    // trailing line break gone, results can be compared directly with text such as "/Popup".
    return out == "null" ? std::string() : out;
}

class DocumentCreatorTest : public ::testing::Test {
protected:
    // The engine and mutool are both required, and a skip leaves before the content reader is
    // registered. Tests that need pdftoppm have to look for it themselves.
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        if (!ovtest::HaveTool("mutool")) GTEST_SKIP() << "mutool is missing";
        RegisterPdfContentReader();
    }
    // A failed save is recorded with the document's errors but does not stop the test; the path is
    // returned either way, and the checks that follow then look at whatever is there.
    std::string Saved(Document& document, const std::string& name) {
        const std::string out = fEngine.Scratch().File(name);
        EXPECT_TRUE(document.SaveAs(KvelSys::FileSpec(out), WriteOptions())) << document_files_test::ErrorsOf(document);
        return out;
    }

    document_files_test::EngineFiles fEngine;
};

// PDF limits a page side to 14400 units, and a larger page needs a user unit above 1 to fit. The
// expected unit is the width in points divided by 13680, which is 95 percent of the limit, so the
// scaled page ends up clear of it.
TEST_F(DocumentCreatorTest, TheUserUnitKeepsTheBoxesInsideWhatPdfAllows) {
    struct Case {
        const char* what;
        int32_t width;  // units
        double current, expected;
    };
    // A width of 14399 points keeps unit 1, while exactly 14400 already gets 14400 / 13680, about
    // 1.053. Six metres are 17007.874 points and need about 1.243, which brings the width to 13680
    // units. The last page is 20000 points wide, but its present unit of 2 makes that 10000 units,
    // so the unit stays.
    const Case cases[] = {
        {"one point inside", 14399000, 1.0, 1.0},
        {"at the limit", 14400000, 1.0, 14400.0 / 13680.0},
        {"six metres", 17007874, 1.0, 17007.874 / 13680.0},
        {"inside a larger unit", 20000000, 2.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The height of 500 points is far below the limit, so the width alone decides the result.
        Page page(nullptr, KvelObj::Rectangle(0, 0, c.width, 500000));
        EXPECT_NEAR(PdfDocumentCreator::NeededUserUnit(page, c.current), c.expected, 1e-9);
    }
}

TEST_F(DocumentCreatorTest, AFileOfAnOldVersionGetsNoCatalogVersion) {
    const std::string old = fEngine.Scratch().File("old.pdf");
    // qpdf makes the old file by rewriting a corpus file under a forced version; without it there
    // is nothing to test, hence the assertion.
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--force-version=1.3", fEngine.Corpus("160F-2019.pdf"), old}), 0);
    std::unique_ptr<Document> document = document_files_test::EngineFiles::Open(old, 0);
    (*document->PagesBegin())->GetContent()->ContentBegin();
    const std::string out = Saved(*document, "old-saved.pdf");
    EXPECT_EQ(ShownObject(out, "trailer/Root/Version"), "");
    // Opened from a file: the maker's entries are the file's own.
    EXPECT_EQ(ShownObject(out, "trailer/Info/Producer"), ShownObject(old, "trailer/Info/Producer"));
    // Compared with the input and not with fixed text, so an entry absent from both files also
    // passes.
    EXPECT_EQ(ShownObject(out, "trailer/Info/Creator"), ShownObject(old, "trailer/Info/Creator"));
    EXPECT_EQ(document_files_test::QpdfCheck(out), 0);
}

// The same document object is saved twice with a different creator set in between. The second file
// still has to carry the first creator, which shows that the entry is not written again from the
// document's info.
TEST_F(DocumentCreatorTest, ANewDocumentGetsTheMakersEntriesOnItsFirstSaveOnly) {
    Document document(KvelObj::Rectangle(0, 0, 200000, 200000));
    // Info index 5 ends up as the Creator entry, as the check after the save shows.
    document.SetInfo(5, u"Creator of the test");
    const std::string first = Saved(document, "new.pdf");
    EXPECT_EQ(ShownObject(first, "trailer/Info/Creator"), "(Creator of the test)");
    // The first save must leave this flag false, before the creator is changed and the document
    // saved again.
    EXPECT_FALSE(document.GetPdfDocument()->IsBoundFlag());
    document.SetInfo(5, u"Another creator");
    const std::string second = Saved(document, "new-again.pdf");
    EXPECT_EQ(ShownObject(second, "trailer/Info/Creator"), "(Creator of the test)");
    EXPECT_EQ(document_files_test::QpdfPageCount(second), 1);
}

}  // namespace

#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "ContentWriterTestSupport.h"
#include "Paint.h"
#include "PathBuilder.h"
#include "Transparency.h"

namespace {

using namespace KvelDoc;

// Makes a filled black square one point on each side, with its lower left corner at the given
// position. The caller adds it to a page or group, and may replace its paint before doing so.
Path* CreatorSquare(int32_t x, int32_t y) {
    // A static local is initialised once, on the first call, so the geometry library is ready
    // before the first compound is made and is not set up again for each square.
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    auto* compound = new KvelObj::Compound;
    KvelObj::PathBuilder builder;
    builder.MoveTo({x, y});
    builder.LineTo({x + 1000, y});
    builder.LineTo({x + 1000, y + 1000});
    builder.LineTo({x, y + 1000});
    compound->Append(KvelObj::AsOutline(builder.Close()));
    auto* path = new Path;
    path->AddSourceGeometry(compound);
    KvelColor::TintList black;
    // The lookup result is dereferenced at once, so the ink must already be registered under this
    // name.
    black.GetEntries().emplace_back(1.0f, &*KvelColor::SeparationManager::Instance().Find(u"Black")->second);
    path->SetFillPaint(KvelPaint::MakeFlatPaint(black));
    return path;
}

bool Exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Hostile edits end in a file qpdf accepts or in a reported failure that
// leaves no file behind.
TEST_F(DocumentCreatorTest, HostileEditsGiveAGoodFileOrAReportedFailure) {
    // Each case uses one of two shapes: a single square at the bottom of a chain of groups, or a
    // number of squares directly on the page that all get the transformation.
    struct Case {
        const char* what;
        int nested, loose;
        KvelObj::Transformation transformation;
    };
    // The singular matrix has the determinant 1 * 1 - 1 * 1 = 0: it flattens the square to a line
    // and has no inverse. The other two cases strain depth and number instead.
    const Case cases[] = {
        {"an object in 10^4 nested groups", 10000, 0, {}},
        {"10^5 changed objects", 0, 100000, {}},
        {"a singular transformation", 0, 1, {1, 1, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document(KvelObj::Rectangle(0, 0, 612000, 792000));
        Content& content = *(*document.PagesBegin())->GetContent();
        Group* parent = nullptr;
        // Each group goes into the one made before it and only the first into the page, so the
        // depth equals the count. Code that walks this tree by recursion goes 10000 levels down.
        for (int i = 0; i < c.nested; ++i) {
            auto* group = new Group;
            if (parent == nullptr)
                content.AddObject(group);
            else
                parent->AddObject(group);
            parent = group;
        }
        if (parent != nullptr) parent->AddObject(CreatorSquare(0, 0));
        for (int i = 0; i < c.loose; ++i) {
            // Squares stand 500 to a row, 1.2 points apart, in rows 3 points apart. Square 1234
            // lands at x = 234 * 1200 = 280800 and y = 2 * 3000 = 6000. The last of 100000 is in
            // row 199, at y = 597000, so they all lie on the page and the remainder does not come
            // into play.
            Path* path = CreatorSquare((i % 500) * 1200, (i / 500) * 3000 % 780000);
            content.AddObject(path);
            path->SetTransformation(c.transformation, 0);
        }
        // The cases share this name, so the file is removed at the end of each turn. One left
        // behind would make the next refused save look as if it had written something.
        const std::string out = fEngine.Scratch().File("hostile.pdf");
        if (document.SaveAs(KvelSys::FileSpec(out), WriteOptions())) {
            EXPECT_EQ(document_files_test::QpdfCheck(out), 0);
        } else {
            // A refusal counts as a pass only if it is explained by at least one error and has
            // left no partial file.
            EXPECT_GT(document.GetErrorAggregator().GetCount(), 0u);
            EXPECT_FALSE(Exists(out));
        }
        ::unlink(out.c_str());
    }
}

// A page whose resources are not a dictionary, its objects written again
// and one given an opacity, which its graphics state resource carries: the
// copy holds the resources its stream names (qpdf accepts it, and the
// square prints at half opacity), or the save fails with a reported error
// and leaves no file.
TEST_F(DocumentCreatorTest, APageWhoseResourcesAreNoDictionaryGivesAGoodFileOrAReportedFailure) {
    // The text in "more" becomes object 5 when it is not empty, which is what the indirect case
    // refers to.
    struct Case {
        const char* what;
        const char* resources;
        const char* more;
    };
    const Case cases[] = {
        {"a number", "/Resources 7", ""},
        {"a reference to a number", "/Resources 5 0 R", "7"},
        {"an array", "/Resources [/PDF]", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A red square from x = 10 to 50 and a blue one from 60 to 100, both from y = 10 to 50.
        const std::string content = "1 0 0 rg 10 10 40 40 re f 0 0 1 rg 60 10 40 40 re f";
        std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 110 60] ") + c.resources + " /Contents 4 0 R >>",
            "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"};
        if (*c.more != 0) objects.push_back(c.more);
        const std::string in = fEngine.Scratch().File("resources.pdf");
        std::ofstream(in, std::ios::binary) << ovtest::PdfOfBodies(objects);
        std::unique_ptr<Document> document = document_files_test::EngineFiles::Open(in, 0);
        ASSERT_TRUE(document);
        const auto page = (*document->PagesBegin())->GetContent();
        page->EnsureParsed();
        // The page is marked as well as its objects, after parsing has made the bindings, so the
        // stream is written anew and not carried over from the input.
        if (const auto binding = page->GetSource()) binding->SetChanges(PdfContent::kModified);
        Path* first = nullptr;
        // Finds the red square by its left edge: 10 points is below the bound of 20000, and the
        // blue one at 60 points is above it. Returning true keeps the walk going, so the remaining
        // objects are marked as well.
        ForEachContentObject(*page, [&first](ContentObject& object) {
            if (const auto binding = GetPdfContentObject(object)) binding->SetChanges(PdfContentObject::kAllChanges);
            if (auto* path = dynamic_cast<Path*>(&object); path && object.GetBoundingBox(16, 1.0).x < 20000)
                first = path;
            return true;
        });
        ASSERT_NE(first, nullptr);
        // The opacity can't be expressed by operators in the stream alone; it needs a graphics
        // state entry in the resources, which is the very dictionary the input page lacks.
        first->SetTransparency(std::make_shared<KvelBlend::Transparency>(KvelBlend::BlendMode(0), 0.5f, 0.5f, false,
                                                                         false, false));
        const std::string out = fEngine.Scratch().File("resources-saved.pdf");
        ::unlink(out.c_str());
        // Either outcome is accepted. The printed line tells which one a case took, since the test
        // passes in both.
        if (document->SaveAs(KvelSys::FileSpec(out), WriteOptions())) {
            std::printf("[ %s ] saved\n", c.what);
            EXPECT_EQ(document_files_test::QpdfCheck(out), 0);
            const content_writer_test::WriterRender render =
                content_writer_test::RenderFirstPage(out, fEngine.Scratch().File("resources"));
            ASSERT_GT(render.width, 0);
            // The point (30, 30) is the centre of the red square. Red at half opacity over white
            // gives about (255, 128, 128), so green has to lie between 80 and 180. A lost opacity
            // would leave it near 0, and a lost square near 255.
            const long half = render.At(30, 30);
            EXPECT_GT((half >> 16) & 0xFF, 200) << std::hex << half;
            EXPECT_GT((half >> 8) & 0xFF, 80) << std::hex << half;
            EXPECT_LT((half >> 8) & 0xFF, 180) << std::hex << half;
        } else {
            std::printf("[ %s ] refused: %s\n", c.what, document_files_test::ErrorsOf(*document).c_str());
            EXPECT_GT(document->GetErrorAggregator().GetCount(), 0u);
            EXPECT_FALSE(Exists(out));
        }
    }
}

// Paths of two inks in turn: the page's resources name two colour spaces,
// each one object of the file, however many paths use them.
TEST_F(DocumentCreatorTest, PathsOfOneInkShareOneColourSpace) {
    Document document(KvelObj::Rectangle(0, 0, 612000, 792000));
    Content& content = *(*document.PagesBegin())->GetContent();
    const KvelColor::Separation& cyan = *KvelColor::SeparationManager::Instance().Find(u"Cyan")->second;
    // Even squares keep the black of CreatorSquare and odd ones turn to cyan, so the ink changes
    // with each path. A writer that compared only with the path before would make a new colour
    // space every time.
    for (int i = 0; i < 200; ++i) {
        Path* path = CreatorSquare((i % 20) * 1500, (i / 20) * 1500);
        if (i % 2 == 1) {
            KvelColor::TintList tints;
            // The tint is an operand of the colour operator and not part of the colour space, so
            // half cyan needs no space of its own.
            tints.GetEntries().emplace_back(0.5f, &cyan);
            path->SetFillPaint(KvelPaint::MakeFlatPaint(tints));
        }
        content.AddObject(path);
    }
    const std::string out = Saved(document, "two-inks.pdf");
    EXPECT_EQ(document_files_test::QpdfCheck(out), 0);
    const std::string spaces = ShownObject(out, "trailer/Root/Pages/Kids/1/Resources/ColorSpace");
    size_t names = 0, references = 0;
    // mutool prints each entry of a dictionary on its own line, indented by two spaces, so this
    // pattern counts the names at the top level. Entries nested deeper have more spaces before the
    // slash and don't match.
    for (size_t at = spaces.find("\n  /"); at != std::string::npos; at = spaces.find("\n  /", at + 1)) ++names;
    // Each name must point to an object of its own: two references for two names means that no
    // space is written inline in the resources.
    for (size_t at = spaces.find(" 0 R"); at != std::string::npos; at = spaces.find(" 0 R", at + 1)) ++references;
    EXPECT_EQ(names, 2u) << spaces;
    EXPECT_EQ(references, 2u) << spaces;
    EXPECT_NE(ShownObject(out, "trailer/Root/Pages/Kids/1/Resources/ColorSpace/CS2"), "") << spaces;
}

}  // namespace

#include <fstream>
#include <functional>

#include "ShadingPaint.h"

namespace {

using namespace KvelDoc;

// The red, green and blue of pdftoppm's render (72 dpi) of page 1 at a
// point of the page (y up).
std::vector<int> RenderedPixel(const std::string& file, int x, int y, const std::string& scratch) {
    // At 72 dpi one pixel is one point, so page coordinates serve as pixel positions without
    // scaling.
    if (ovtest::RunTool({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile", file, scratch}) != 0) return {};
    std::ifstream in(scratch + ".ppm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    in >> magic >> width >> height >> depth;
    // Takes the single whitespace byte after the header; without it every channel would be read
    // one byte too early.
    in.get();
    std::vector<char> data(static_cast<size_t>(width) * height * 3);
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    // Image rows start at the top. For a page of 110 by 60 points, the point (30, 30) is in row 60
    // - 1 - 30 = 29, at byte (29 * 110 + 30) * 3 = 9660.
    const size_t at = (static_cast<size_t>(height - 1 - y) * width + x) * 3;
    if (at + 2 >= data.size()) return {};
    return {static_cast<unsigned char>(data[at]), static_cast<unsigned char>(data[at + 1]),
            static_cast<unsigned char>(data[at + 2])};
}

// Two black squares; the first recoloured in each way shows the new paint
// inside its box, and the other square stays as it was.
TEST_F(DocumentCreatorTest, ARecolouredObjectShowsItsNewPaintAndNothingElseChanges) {
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is missing";
    // The colour is set once for both squares. Giving the first a new paint must therefore not
    // carry over to the second, which has no colour operator of its own in the input.
    const std::string content = "0 0 0 1 k 10 10 40 40 re f 60 10 40 40 re f";
    const std::string pdf = ovtest::PdfOfBodies(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 110 60] /Resources << >> /Contents 4 0 R >>",
         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"});
    const std::string source = fEngine.Scratch().File("squares.pdf");
    std::ofstream(source, std::ios::binary) << pdf;
    const auto& ink = [](const char16_t* name) { return &*KvelColor::SeparationManager::Instance().Find(name)->second; };
    // The paint is made by a function called inside the loop, so each case gets a fresh one. The
    // bounds are ranges because the conversion from ink to screen colour depends on the renderer.
    struct Case {
        const char* what;
        std::function<std::shared_ptr<const KvelPaint::Paint>()> paint;
        std::vector<int> low;   // the darkest each channel may be at the first square's centre
        std::vector<int> high;  // the lightest
    };
    const Case cases[] = {
        {"flat magenta",
         [&] {
             KvelColor::TintList magenta;
             magenta.GetEntries().emplace_back(1.0f, ink(u"Magenta"));
             return KvelPaint::MakeFlatPaint(magenta);
         },
         {150, 0, 60}, {255, 90, 200}},
        {"axial cyan",
         [&] {
             KvelColor::ChannelList channels;
             channels.GetEntries().emplace_back(0, ink(u"Cyan"));
             // Equal end values make the exponential function constant: 1 + t * (1 - 1) is 1 for
             // each t. The gradient is thus full cyan along its whole axis, and the probe doesn't
             // depend on where along it the square lies.
             const float c0 = 1.0f, c1 = 1.0f;
             return std::make_shared<KvelPaint::LinearShadingPaint>(
                 KvelPaint::Transformation(), nullptr, channels, KvelPaint::PdfRectangle(), nullptr,
                 KvelObj::Point(0, 0), KvelObj::Point(100000, 0), true, true,
                 std::make_shared<KvelPaint::ExponentialColorFunction>(&c0, &c1, 1, 1.0));
         },
         {0, 100, 150}, {90, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened anew for each case, so the paint of the case before is not in the document.
        std::unique_ptr<Document> document = document_files_test::EngineFiles::Open(source, 0);
        Content& page = *(*document->PagesBegin())->GetContent();
        std::vector<Fillable*> squares;
        ForEachContentObject(page, [&squares](ContentObject& object) {
            if (auto* fillable = dynamic_cast<Path*>(&object)) squares.push_back(fillable);
            return true;
        });
        ASSERT_EQ(squares.size(), 2u);
        // The left edges decide which square is the first one, so the test does not rely on the
        // order of the walk.
        Fillable* first = squares[0]->GetBoundingBox(4, 1.0).x < squares[1]->GetBoundingBox(4, 1.0).x ? squares[0] : squares[1];
        first->SetFillPaint(c.paint());
        const std::string out = Saved(*document, "recoloured.pdf");
        EXPECT_EQ(document_files_test::QpdfCheck(out), 0);
        // The three probes are the centre of the recoloured square, the centre of the other one,
        // and a spot above and between them where only paper shows.
        const std::vector<int> inside = RenderedPixel(out, 30, 30, fEngine.Scratch().File("inside"));
        const std::vector<int> other = RenderedPixel(out, 80, 30, fEngine.Scratch().File("other"));
        const std::vector<int> outside = RenderedPixel(out, 55, 55, fEngine.Scratch().File("outside"));
        // RenderedPixel returns an empty list when it fails, and the loop below indexes three
        // channels.
        ASSERT_EQ(inside.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_GE(inside[i], c.low[i]) << i;
            EXPECT_LE(inside[i], c.high[i]) << i;
            // Black ink alone may render as a dark grey, so values up to 59 pass, while the paper
            // has to be exactly white.
            EXPECT_LT(other[i], 60) << i;
            EXPECT_EQ(outside[i], 255) << i;
        }
    }
}

}  // namespace

#include "StatusReporting.h"

namespace {

using namespace KvelDoc;

// A page with a note and its pop-up, and a metadata packet carrying the
// maker's version mark; no modification date.
std::string NotedFile() {
    // The version mark is an attribute of the packet's description element. Taking it out must
    // leave the packet around it in place, which a later test checks.
    const std::string xmp =
        "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
        "xmlns:pnv=\"http://ns.palvenne.com/pdfnatversion/1.0/\" pnv:version=\"3\"/></rdf:RDF></x:xmpmeta>"
        "<?xpacket end=\"w\"?>";
    // The note is object 5 and its pop-up object 6, each naming the other, through Popup one way
    // and Parent the other. The metadata stream is object 7, which the catalog refers to.
    return ovtest::PdfOfBodies({
        "<< /Type /Catalog /Pages 2 0 R /Metadata 7 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [5 0 R 6 0 R] >>",
        "<< /Length 0 >>\nstream\n\nendstream",
        "<< /Type /Annot /Subtype /Text /Rect [20 150 40 170] /Contents (Look here) /T (Reviewer) /Popup 6 0 R >>",
        "<< /Type /Annot /Subtype /Popup /Rect [50 100 150 160] /Parent 5 0 R /Open true >>",
        "<< /Type /Metadata /Subtype /XML /Length " + std::to_string(xmp.size()) + " >>\nstream\n" + xmp +
            "\nendstream",
    });
}

// The entries of the first page's "Annots" (mutool counts from 1).
int AnnotationCount(const std::string& file) {
    // Counts upwards until an index shows nothing, so an entry that is null would end the count
    // early.
    int count = 0;
    while (!ShownObject(file, "pages/1/Annots/" + std::to_string(count + 1)).empty()) ++count;
    return count;
}

class DocumentCreatorNotesTest : public DocumentCreatorTest {
protected:
    std::unique_ptr<Document> OpenNoted() {
        const std::string path = fEngine.Scratch().File("noted.pdf");
        std::ofstream(path, std::ios::binary) << NotedFile();
        auto document = document_files_test::EngineFiles::Open(path, 0);
        // The iterator is not used; asking for it gets the page's content read before the test
        // goes on.
        if (document) (*document->PagesBegin())->GetContent()->ContentBegin();
        return document;
    }
};

// The notes move from an opened file into a document made in memory, so their annotations have to
// be built from the note objects and can't be copied along with an unchanged page.
TEST_F(DocumentCreatorNotesTest, NotesOfAnotherPageAreWrittenAsTextAnnotationsWithTheirPopups) {
    std::unique_ptr<Document> source = OpenNoted();
    ASSERT_TRUE(source);
    // The same size as the source page, 200 points each way, so the rectangles can be expected
    // unchanged.
    Document target(KvelObj::Rectangle(0, 0, 200000, 200000));
    (*source->PagesBegin())->AppendNotesTo(**target.PagesBegin());
    const std::string out = Saved(target, "notes.pdf");
    EXPECT_EQ(document_files_test::QpdfCheck(out), 0);
    EXPECT_EQ(AnnotationCount(out), 2);
    EXPECT_EQ(ShownObject(out, "pages/1/Annots/1/Subtype"), "/Text");
    EXPECT_EQ(ShownObject(out, "pages/1/Annots/1/Contents"), "(Look here)");
    EXPECT_EQ(ShownObject(out, "pages/1/Annots/1/T"), "(Reviewer)");
    EXPECT_EQ(ShownObject(out, "pages/1/Annots/1/Rect"), "[ 20 150 40 170 ]");
    EXPECT_EQ(ShownObject(out, "pages/1/Annots/2/Subtype"), "/Popup");
    EXPECT_EQ(ShownObject(out, "pages/1/Annots/2/Rect"), "[ 50 100 150 160 ]");
    EXPECT_EQ(ShownObject(out, "pages/1/Annots/2/Open"), "true");
    // Follows the link from the pop-up back to its note, and the check after it goes from the note
    // to the pop-up. Both must be right for a reader to pair them.
    EXPECT_EQ(ShownObject(out, "pages/1/Annots/2/Parent/Contents"), "(Look here)");
    EXPECT_EQ(ShownObject(out, "pages/1/Annots/1/Popup/Subtype"), "/Popup");
    // Written once: a second save adds nothing.
    const std::string again = Saved(target, "notes-again.pdf");
    EXPECT_EQ(AnnotationCount(again), 2);
}

// One save is checked for several effects on a file that came from disk: the date added, the mark
// removed, the rest of the packet kept and the annotations neither lost nor doubled.
TEST_F(DocumentCreatorNotesTest, ASaveDatesTheFileTakesOutTheMakersVersionMarkAndKeepsTheNotes) {
    std::unique_ptr<Document> document = OpenNoted();
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->GetPdfProperty(2));
    KvelSys::StatusReporting& status = document->GetStatusReporting();
    // Taken after the file is opened, so the comparison concerns only what the save itself opens
    // and closes.
    const size_t depth = status.GetDepth();
    const std::string out = Saved(*document, "dated.pdf");
    // Every page phase the save opened is closed.
    EXPECT_EQ(status.GetDepth(), depth);
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix of a PDF date string without fixing the time.
    EXPECT_EQ(ShownObject(out, "trailer/Info/ModDate").rfind("(D:", 0), 0u);
    const std::string metadata = ShownObject(out, "trailer/Root/Metadata");
    // Makes sure the packet still exists; otherwise the absence of the mark would prove nothing.
    EXPECT_NE(metadata.find("xmpmeta"), std::string::npos);
    EXPECT_EQ(metadata.find(":version"), std::string::npos);
    EXPECT_EQ(AnnotationCount(out), 2);
    EXPECT_EQ(ShownObject(out, "pages/1/Annots/1/Contents"), "(Look here)");
}

// The list has one entry more than the document has pages: page i runs from entry i to entry i +
// 1. The test needs the three pages of its corpus file for the thirds expected below.
TEST_F(DocumentCreatorTest, ProgressIsSharedByThePagesThatAreWritten) {
    std::unique_ptr<Document> document =
        document_files_test::EngineFiles::Open(fEngine.Corpus("knockout_groups_test.pdf"), 0);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->GetPageCount(), 3u);
    // No page read: every page takes its share.
    std::vector<float> fractions = PdfDocumentCreator::PageProgress(*document);
    ASSERT_EQ(fractions.size(), 4u);
    EXPECT_NEAR(fractions[1], 1.0 / 3, 1e-6);
    EXPECT_NEAR(fractions[2], 2.0 / 3, 1e-6);
    EXPECT_EQ(fractions[3], 1.0f);
    // The second page read: it takes the whole range.
    (*(document->PagesBegin() + 1))->GetContent()->ContentBegin();
    // Once a page has been read, those not read get no share. The first page runs from 0 to 0, the
    // second from 0 to 1 and the third from 1 to 1.
    fractions = PdfDocumentCreator::PageProgress(*document);
    EXPECT_EQ(fractions, (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
}

}  // namespace

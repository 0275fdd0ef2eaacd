// Fixes on whole pages: scaling a page to a target size, applying the page
// rotation to the content, moving one page box, tidying empty and oversized
// boxes, normalising /Rotate and fitting pages to rows and columns. Pages
// turned into their content render pixel for pixel as before (pdftoppm),
// pdfinfo reads the new boxes and qpdf accepts the files.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVActor.h"
#include "GOVBoundingBoxes.h"
#include "GOVChangeApplyPageRotation.h"
#include "GOVChangeFitPageToRowsCols.h"
#include "GOVChangeMovePageBox.h"
#include "GOVChangeNormalizeBox.h"
#include "GOVChangeNormalizePageRotateKey.h"
#include "GOVChangeScaleEntirePage.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVPageBoxSupport.h"
#include "GOVPageTestPages.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GOVWalkTestSupport.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GotPageContentSaver.h"
#include "OvTestSupport.h"

namespace {

// Each test feeds a page dictionary and a content string into a one-page PDF, runs a fix on it and
// reads the result back. Hits runs a fix as a bare visitor and counts its log, while Run puts a
// selection in front of it and executes both as a program. PageBox and Content look at the
// document in memory. Render, ExpectValid and InfoBox need a file, so a changed document goes
// through Save first.
class GOVPageFixesTest : public govfixture::FixtureTest {
protected:
    // Returns the path rather than a document, so that a test can open the file, change the
    // document and still render the untouched original for comparison.
    std::string Write(const std::string& dict, const std::string& content) {
        const std::string path = fScratch.File("page" + std::to_string(fCount++) + ".pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(govpages::Objects({{dict, content}})));
        return path;
    }
    // For tests that look only at the document in memory: the path is dropped, and the caller owns
    // the document.
    std::unique_ptr<GODocument> OnePage(const std::string& dict, const std::string& content) {
        const std::string path = Write(dict, content);
        return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
    }
    // Expected and actual boxes both pass through RectText, so an exact comparison is one of
    // formatted text, not of doubles. Values that come out of a division go to ExpectRect instead.
    static std::string R(double l, double b, double r, double t) {
        return govwalktest::RectText(GRectBase<double>(l, b, r, t));
    }
    static std::string PageBox(GODocument& document, int32_t kind) {
        return govwalktest::RectText(document.GetPage(0)->GetBox(kind, false));
    }
    // Measures what the content covers by running a bounding box visitor over page 0. The result
    // does not follow the page boxes: after a boxes-only scale to 306 x 396 it still reads 612 x
    // 792, which is how the tests tell moved content from moved boxes.
    static GRectBase<double> Content(GODocument& document) {
        // Declared before the page, so it is destroyed after it and stays open for the whole
        // measurement.
        GOContextScope scope(&document);
        GSharedObject<GOPage> page = document.GetPage(0);
        GOVGetFixedBoundingBox measure(false, false, nullptr, nullptr);
        GOVisitorBase* const steps[] = {&measure};
        GOVPageBoxSupport::RunSteps(page.Get(), steps, 1);
        GRectBase<double> box;
        measure.GetBoundingBox(box);
        return box;
    }
    // The tolerance of 0.001 absorbs rounding in scaled coordinates, such as 792 * 595 / 612.
    static void ExpectRect(const GRectBase<double>& box, double l, double b, double r, double t) {
        EXPECT_NEAR(box.left, l, 0.001);
        EXPECT_NEAR(box.bottom, b, 0.001);
        EXPECT_NEAR(box.right, r, 0.001);
        EXPECT_NEAR(box.top, t, 0.001);
    }
    // The hits the visitor logged when run over every page.
    static size_t Hits(GOVisitorBase& fix, GODocument& document) {
        govdoctest::RunVisitorOverPages(fix, document);
        size_t hits = 0;
        // Only the ten characters of the prefix are compared, so an entry adds one to the result
        // whatever number follows the equals sign.
        for (const std::string& value : govdoctest::Logged(fix))
            if (value.compare(0, 10, "Instances=") == 0) ++hits;
        return hits;
    }
    // What the predicate picks, then the fix (taken), as a program.
    static void Run(GODocument& document, GOVisitorBase* fix, std::function<bool(GOObject*)> pick) {
        // The selection has to come before the fix in the chain, since the steps form one program.
        // The predicate may keep state between calls; anything it captures by reference must live
        // until this function returns.
        GOVTable chain;
        chain.Append(new govfixture::PickSelect(pick));
        chain.Append(fix);
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    }
    // Hides the base class Save, which is called at the end. The content of every page is stored
    // first, so that changes made to the page objects are in the file the tools read.
    std::string Save(GODocument& document, const std::string& name) {
        for (int32_t i = 0; i < document.GetPageCount(); ++i)
            GotPageContentSaver::Instance().SavePageContent(document.GetPage(i).Get());
        return govfixture::FixtureTest::Save(document, name);
    }
    // At 36 dpi a point is half a pixel, so a 612 x 792 page becomes 306 x 396 pixels. With
    // -singlefile, pdftoppm adds no page number to the name, which is why the result can be read
    // from the prefix plus .ppm.
    std::string Render(const std::string& file) {
        const std::string prefix = fScratch.File("render" + std::to_string(fCount++));
        EXPECT_EQ(ovtest::RunTool({"pdftoppm", "-r", "36", "-singlefile", file, prefix}), 0);
        return ovtest::ReadFileBytes(prefix + ".ppm");
    }
    // qpdf exits with 0 only when it has neither errors nor warnings, so a mere warning fails the
    // test too. Its output is printed on failure.
    void ExpectValid(const std::string& file) {
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", file}, check), 0) << check;
    }
    // The text keeps the column padding of pdfinfo, so expected strings need the same runs of
    // spaces, as in "0.00     0.00   612.00   792.00".
    static std::string InfoBox(const std::string& file, const std::string& key) {
        std::string info;
        ovtest::RunToolCapture({"pdfinfo", "-box", file}, info);
        return govdoctest::ToolLine(info, key);
    }
    // Shared by Write and Render, so that repeated calls within a test do not overwrite earlier
    // files. GoogleTest builds a new fixture for each test, so it starts at 0 again.
    int fCount = 0;
};

// The crop box is written out although it equals the media box, so that tests reading the crop box
// find an entry of the page's own.
constexpr const char* kLetter = "/MediaBox [0 0 612 792] /CropBox [0 0 612 792]";
// Shapes in three colours, none symmetric, so a wrong turn shows.
constexpr const char* kShapes =
    "1 0 0 rg 36 36 216 72 re f 0 0 1 rg 360 504 144 216 re f 0 1 0 rg 72 648 72 72 re f";

TEST_F(GOVPageFixesTest, APageIsScaledToTheTargetSize) {
    // Already at the size within 0.001 of a factor: untouched, unreported.
    auto same = OnePage(kLetter, kShapes);
    GOVChangeScaleEntirePage unchanged;
    // The factors would be 612.2 / 612, about 1.00033, and 792.3 / 792, about 1.00038; both differ
    // from 1 by less than 0.001.
    unchanged.SetTarget(612.2, 792.3);
    EXPECT_EQ(Hits(unchanged, *same), 0u);
    EXPECT_EQ(PageBox(*same, GOPage::kCropBox), R(0, 0, 612, 792));

    // Hint 0: boxes and content by 595/612 both ways.
    const double f = 595.0 / 612.0;
    auto both = OnePage(kLetter, "0 0 612 792 re f");
    GOVChangeScaleEntirePage proportional;
    proportional.SetTarget(595, 842);
    EXPECT_EQ(Hits(proportional, *both), 1u);
    ExpectRect(both->GetPage(0)->GetBox(GOPage::kCropBox, false), 0, 0, 595, 792 * f);
    ExpectRect(Content(*both), 0, 0, 595, 792 * f);

    // Hint 1: the crop box exactly at the target, the content uniformly
    // scaled and centred on it.
    auto centred = OnePage(kLetter, "0 0 612 792 re f");
    GOVChangeScaleEntirePage boxes;
    boxes.SetTarget(595, 842);
    boxes.SetScaleHint(1);
    Hits(boxes, *centred);
    ExpectRect(centred->GetPage(0)->GetBox(GOPage::kCropBox, false), 0, 0, 595, 842);
    // The content is 770 high on a page of 842. The 72 points left over are split evenly, so it
    // runs from 36 to 806.
    ExpectRect(Content(*centred), 0, (842 - 792 * f) / 2, 595, (842 + 792 * f) / 2);

    // Boxes only: the content stays.
    auto only = OnePage(kLetter, "0 0 612 792 re f");
    GOVChangeScaleEntirePage boxesOnly;
    boxesOnly.SetTarget(306, 396);
    boxesOnly.SetScaleContent(false);
    Hits(boxesOnly, *only);
    ExpectRect(only->GetPage(0)->GetBox(GOPage::kMediaBox, false), 0, 0, 306, 396);
    ExpectRect(Content(*only), 0, 0, 612, 792);
    // Parameters are stored in the fixture's own document, apart from the page being fixed.
    GOValueDict stored(GADict(Doc(), kGADirect));
    boxesOnly.SaveParameters(stored);
    // Turning content scaling off is stored as version 2; the object with factors below is stored
    // as version 3.
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{2});

    // Mode 1: half the media box both ways, whatever the target says.
    auto half = OnePage("/MediaBox [0 0 612 792]", "0 0 612 792 re f");
    GOVChangeScaleEntirePage factors;
    factors.SetFactors(0.5, 0.5);
    factors.SetSourceBox(GOPage::kMediaBox);
    factors.SetScaleHint(2);
    Hits(factors, *half);
    ExpectRect(half->GetPage(0)->GetBox(GOPage::kMediaBox, false), 0, 0, 306, 396);
    ExpectRect(Content(*half), 0, 0, 306, 396);
    // Boxes the page does not have are not made.
    EXPECT_FALSE(half->GetPage(0)->HasBox(GOPage::kTrimBox));
    EXPECT_FALSE(half->GetPage(0)->HasBox(GOPage::kBleedBox));
    GOValueDict third(GADict(Doc(), kGADirect));
    factors.SaveParameters(third);
    EXPECT_EQ(govdoctest::StoredVersions(third), std::vector<int32_t>{3});
    // Starts from default values, so the mode, percentage and source box checked next must come
    // from the dictionary. The value 0.5 is exact in binary, which allows an exact comparison.
    GOVChangeScaleEntirePage loaded;
    loaded.LoadParameters(third);
    EXPECT_EQ(loaded.GetScaleMode(), 1);
    EXPECT_EQ(loaded.GetTargetPageWidthPercent(), 0.5);
    EXPECT_EQ(loaded.GetSourceBox(), GOPage::kMediaBox);
}

TEST_F(GOVPageFixesTest, ANegativeMediaBoxMovesFirstAndEmptyBoxesStay) {
    auto moved = OnePage("/MediaBox [-10 -20 602 772]", "0 0 100 100 re f");
    GOVChangeScaleEntirePage scale;
    scale.SetTarget(612, 792);
    // The box is already 612 x 792, so the factor is 1 and the move alone counts as the hit.
    // Shifting the corner from (-10, -20) to the origin adds 10 and 20, which takes the square
    // from 0..100 to 10..110 across and 20..120 up.
    EXPECT_EQ(Hits(scale, *moved), 1u);
    EXPECT_EQ(PageBox(*moved, GOPage::kMediaBox), R(0, 0, 612, 792));
    ExpectRect(Content(*moved), 10, 20, 110, 120);

    // A crop box without width, or a page with nothing on it to fit by its
    // content: no factor to scale by, the page stays as it is.
    auto flat = OnePage("/MediaBox [0 0 612 792] /CropBox [100 100 100 700]", "0 0 100 100 re f");
    GOVChangeScaleEntirePage zero;
    zero.SetTarget(595, 842);
    EXPECT_EQ(Hits(zero, *flat), 0u);
    EXPECT_EQ(PageBox(*flat, GOPage::kMediaBox), R(0, 0, 612, 792));
    auto empty = OnePage(kLetter, "");
    GOVChangeScaleEntirePage byContent;
    byContent.SetTarget(595, 842);
    byContent.SetScaleHint(7);
    EXPECT_EQ(Hits(byContent, *empty), 0u);
    EXPECT_EQ(PageBox(*empty, GOPage::kMediaBox), R(0, 0, 612, 792));
}

// The page looks as before at rotation 0, for every way of writing a
// quarter turn; the boxes turn with it.
TEST_F(GOVPageFixesTest, ThePageRotationIsAppliedToTheContent) {
    // Adding or taking away full turns makes -90 the same as 270, and 450 the same as 90. These
    // quarter turns swap width and height, while 180 keeps them. The media strings are in the
    // spacing pdfinfo prints.
    const struct {
        const char* rotate;
        std::string media;
    } rows[] = {{"90", "0.00     0.00   792.00   612.00"},
                {"-90", "0.00     0.00   792.00   612.00"},
                {"270", "0.00     0.00   792.00   612.00"},
                {"450", "0.00     0.00   792.00   612.00"},
                {"180", "0.00     0.00   612.00   792.00"}};
    for (const auto& row : rows) {
        // The original stays on disk unchanged, because the turned document is saved under another
        // name; both files are rendered below.
        const std::string original =
            Write(std::string("/MediaBox [0 0 612 792] /TrimBox [36 36 576 756] /Rotate ") + row.rotate, kShapes);
        std::unique_ptr<GODocument> document(new GODocument(GPathName(original.c_str())));
        // Only the page selected: its content turns all the same.
        Run(*document, new GOVChangeApplyPageRotation(),
            [](GOObject* o) { return dynamic_cast<GOPage*>(o) != nullptr; });
        EXPECT_EQ(document->GetPage(0)->GetRotate(), 0) << row.rotate;
        const std::string turned = Save(*document, std::string("applied") + row.rotate + ".pdf");
        EXPECT_EQ(InfoBox(turned, "MediaBox"), row.media) << row.rotate;
        ExpectValid(turned);
        const std::string before = Render(original), after = Render(turned);
        // Two empty strings would compare equal, so the original must have produced an image
        // before the comparison means anything.
        EXPECT_FALSE(before.empty());
        // Compared inside EXPECT_TRUE so that a failure prints the rotation and not two binary
        // images.
        EXPECT_TRUE(before == after) << "rotation " << row.rotate << " renders differently";
    }
    // Rotation 0: not changed, not reported; a rotation that is no quarter
    // turn is left alone.
    for (const char* rotate : {"0", "2147483647"}) {
        // 2147483647 leaves 127 after whole turns of 360, so it is no multiple of 90. It is also
        // the largest 32-bit signed value, where adding to the angle before reducing it would
        // overflow.
        auto document = OnePage(std::string(kLetter) + " /Rotate " + rotate, kShapes);
        // Measured before the fix runs, since Hits works on this same document.
        const GRectBase<double> before = Content(*document);
        GOVChangeApplyPageRotation apply;
        EXPECT_EQ(Hits(apply, *document), 0u) << rotate;
        EXPECT_EQ(govwalktest::RectText(Content(*document)), govwalktest::RectText(before)) << rotate;
    }
}

TEST_F(GOVPageFixesTest, ThePageRotationTurnsEveryObjectWhateverIsSelected) {
    const std::string original = Write("/MediaBox [0 0 612 792] /Rotate 90", kShapes);
    std::unique_ptr<GODocument> document(new GODocument(GPathName(original.c_str())));
    // Makes the predicate pick the page and only the first path it is asked about. A fix that
    // turned just the selected objects would leave the other two shapes of kShapes in place, and
    // the renderings would differ.
    bool first = true;
    Run(*document, new GOVChangeApplyPageRotation(), [&first](GOObject* o) {
        if (dynamic_cast<GOPage*>(o)) return true;
        if (!dynamic_cast<GOPath*>(o)) return false;
        const bool pick = first;
        first = false;
        return pick;
    });
    const std::string turned = Save(*document, "narrow.pdf");
    EXPECT_TRUE(Render(original) == Render(turned));
}

TEST_F(GOVPageFixesTest, APageBoxMovesWithoutTheContent) {
    // The bleed box is 630 x 810 and reaches 9 points past the media box on every side, so a move
    // that clipped it to the media box would change its size.
    const char* bleed = "/MediaBox [0 0 612 792] /BleedBox [-9 -9 621 801]";
    auto toOrigin = OnePage(bleed, "0 0 10 10 re f");
    GOVChangeMovePageBox corner(GOPage::kBleedBox, GOPage::kMediaBox, 1);
    corner.SetMoveType(GOVChangeMovePageBox::kToOrigin);
    corner.SetNewOrigin(GPointBase<double>(10, 20));
    EXPECT_EQ(Hits(corner, *toOrigin), 1u);
    // The lower left corner lands on (10, 20) and the size is kept: 10 + 630 = 640 and 20 + 810 =
    // 830, beyond the media box.
    EXPECT_EQ(PageBox(*toOrigin, GOPage::kBleedBox), R(10, 20, 640, 830));
    ExpectRect(Content(*toOrigin), 0, 0, 10, 10);

    // Along the displayed horizontal of a page shown turned by 90: page +y.
    auto turned = OnePage(std::string(bleed) + " /Rotate 90", "0 0 10 10 re f");
    GOVChangeMovePageBox offset(GOPage::kBleedBox, GOPage::kMediaBox, 1);
    offset.SetMoveType(GOVChangeMovePageBox::kByOffset);
    offset.SetTranslation(5, 0);
    Hits(offset, *turned);
    // Rotation 90 turns the page clockwise for display, so the page's upward axis points right on
    // screen. An offset of 5 to the right therefore raises bottom and top, from -9 to -4 and from
    // 801 to 806, and leaves left and right alone.
    EXPECT_EQ(PageBox(*turned, GOPage::kBleedBox), R(-9, -4, 621, 806));

    // Centred on the media box.
    auto centre = OnePage("/MediaBox [0 0 612 792] /TrimBox [0 0 500 700]", "");
    GOVChangeMovePageBox anchor(GOPage::kTrimBox, GOPage::kMediaBox, 0);
    Hits(anchor, *centre);
    // The margins are shared equally: (612 - 500) / 2 = 56 and (792 - 700) / 2 = 46.
    EXPECT_EQ(PageBox(*centre, GOPage::kTrimBox), R(56, 46, 556, 746));

    // Half a thousandth of a point: nothing moves, nothing is reported.
    auto tiny = OnePage(bleed, "");
    GOVChangeMovePageBox small(GOPage::kBleedBox, GOPage::kMediaBox, 1);
    small.SetMoveType(GOVChangeMovePageBox::kByOffset);
    small.SetTranslation(0.0005, 0.0005);
    EXPECT_EQ(Hits(small, *tiny), 0u);
    EXPECT_EQ(PageBox(*tiny, GOPage::kBleedBox), R(-9, -9, 621, 801));

    GOValueDict stored(GADict(Doc(), kGADirect));
    offset.SaveParameters(stored);
    // Both an empty version list and a dictionary without the versions key are accepted.
    EXPECT_TRUE(govdoctest::StoredVersions(stored).empty() || !stored.Has(GOVisitorBase::kKeyVersions));
    // Built with other boxes and another third argument than the stored object, so that the values
    // checked below can only come from LoadParameters.
    GOVChangeMovePageBox back(GOPage::kCropBox, GOPage::kCropBox, 4);
    back.LoadParameters(stored);
    EXPECT_EQ(back.GetMoveType(), GOVChangeMovePageBox::kByOffset);
    EXPECT_EQ(back.GetXTranslation(), 5);
    EXPECT_EQ(back.GetSourceBox(), GOPage::kBleedBox);
    GString description;
    back.GetDescription(description);
    // Only the first 17 characters are compared, which leaves the wording of the offset itself
    // open.
    EXPECT_EQ(govdoctest::UTF8(description).compare(0, 17, "Move bleed box by"), 0) << govdoctest::UTF8(description);
}

TEST_F(GOVPageFixesTest, EmptyAndOversizedBoxesAreTidied) {
    const std::string original =
        Write("/MediaBox [0 0 612 792] /CropBox [-10 -10 700 800] /TrimBox [36 36 576 36] "
              "/BleedBox [700 700 800 800] /ArtBox [10 10 600 780]",
              kShapes);
    std::unique_ptr<GODocument> document(new GODocument(GPathName(original.c_str())));
    GOVChangeNormalizeBox tidy;
    // The three hits are the crop box, cut to the media box, the trim box, removed because bottom
    // and top are both 36, and the bleed box, removed because it starts at 700 and so lies wholly
    // outside the media box. The art box fits inside and is neither changed nor counted.
    EXPECT_EQ(Hits(tidy, *document), 3u);
    GSharedObject<GOPage> page = document->GetPage(0);
    EXPECT_FALSE(page->HasBox(GOPage::kTrimBox));
    EXPECT_FALSE(page->HasBox(GOPage::kBleedBox));
    EXPECT_EQ(PageBox(*document, GOPage::kCropBox), R(0, 0, 612, 792));
    EXPECT_EQ(PageBox(*document, GOPage::kArtBox), R(10, 10, 600, 780));
    const std::string tidied = Save(*document, "tidied.pdf");
    EXPECT_EQ(InfoBox(tidied, "CropBox"), "0.00     0.00   612.00   792.00");
    EXPECT_EQ(InfoBox(tidied, "ArtBox"), "10.00    10.00   600.00   780.00");
    ExpectValid(tidied);
}

TEST_F(GOVPageFixesTest, TheRotateKeyIsNormalised) {
    // Method 1 on a landscape page at rotation 0: portrait geometry shown
    // through a rotation of 90, looking as before.
    const std::string original = Write("/MediaBox [0 0 792 612] /TrimBox [0 0 792 612]", kShapes);
    std::unique_ptr<GODocument> document(new GODocument(GPathName(original.c_str())));
    // The fix is the only step here; no selection comes before it, unlike in Run.
    GOVTable chain;
    chain.Append(new GOVChangeNormalizePageRotateKey(GOVChangeNormalizePageRotateKey::kPortraitGeometry,
                                                     GOPage::kTrimBox));
    GOVDefaultActor actor;
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    EXPECT_EQ(document->GetPage(0)->GetRotate(), 90);
    EXPECT_EQ(PageBox(*document, GOPage::kMediaBox), R(0, 0, 612, 792));
    const std::string normal = Save(*document, "normal.pdf");
    ExpectValid(normal);
    EXPECT_TRUE(Render(original) == Render(normal));

    // Methods 0 and 2: every page at rotation 0, turned into its content or
    // just cleared.
    for (int32_t method : {0, 2}) {
        auto turned = OnePage("/MediaBox [0 0 612 792] /Rotate 90", kShapes);
        GOVTable steps;
        steps.Append(new GOVChangeNormalizePageRotateKey(method, GOPage::kTrimBox));
        GOVDefaultActor run;
        run.Run(turned.get(), steps, GOVScope(GOVScope::kEveryPage));
        EXPECT_EQ(turned->GetPage(0)->GetRotate(), 0) << method;
        // Method 0 turns the page into its content, so the box becomes 792 x 612. Method 2 only
        // clears the key and leaves the box as it was, which means the page is then shown
        // differently.
        EXPECT_EQ(PageBox(*turned, GOPage::kMediaBox), method == 0 ? R(0, 0, 792, 612) : R(0, 0, 612, 792));
    }

    // With the media box as reference only key 1 and version 1 are stored.
    GOVChangeNormalizePageRotateKey media(2, GOPage::kMediaBox);
    GOValueDict stored(GADict(Doc(), kGADirect));
    media.SaveParameters(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{1});
    EXPECT_FALSE(stored.Has(2));
    // Starts with the trim box, so the load has to set the media box when key 2 is missing rather
    // than keep what the object had.
    GOVChangeNormalizePageRotateKey back(0, GOPage::kTrimBox);
    back.LoadParameters(stored);
    EXPECT_EQ(back.GetReferenceBox(), GOPage::kMediaBox);
    EXPECT_EQ(back.GetNormalizeMethod(), 2);
    GOVChangeNormalizePageRotateKey art(1, GOPage::kArtBox);
    GOValueDict second(GADict(Doc(), kGADirect));
    art.SaveParameters(second);
    EXPECT_EQ(govdoctest::StoredVersions(second), std::vector<int32_t>{2});
    // Loading into the same object again must replace the media box of the first load with the
    // stored art box.
    back.LoadParameters(second);
    EXPECT_EQ(back.GetReferenceBox(), GOPage::kArtBox);
    // An unknown method runs nothing.
    GTable<GOVisitorBase*> expansion;
    // Method 7 adds no visitor to the expansion, so running it would leave the page untouched.
    GOVChangeNormalizePageRotateKey(7, GOPage::kTrimBox).AppendExpansion(expansion);
    EXPECT_EQ(expansion.Count(), 0);
}

// A number of n cells takes n * cell + (n - 1) * spacing. For 600 with cells of 100 and gaps of
// 10, (600 + 10) / 110 is about 5.5, so five cells fit and the size becomes 500 + 40 = 540.
TEST_F(GOVPageFixesTest, ADimensionIsFittedToWholeCells) {
    // A size within the precision of a fit is returned as given: 540.2 stays 540.2, not 540. One
    // cell is the least, so 90 grows to 100. With the flag off, a cell of 0 or a negative spacing,
    // the size comes back unchanged.
    const struct {
        bool fit;
        double size, cell, spacing, precision, expected;
    } rows[] = {
        {true, 600, 100, 10, 0.25, 540},   {true, 540.2, 100, 10, 0.25, 540.2}, {true, 90, 100, 10, 0.25, 100},
        {true, 100.1, 100, 10, 0.25, 100.1}, {false, 600, 100, 10, 0.25, 600},  {true, 600, 0, 10, 0.25, 600},
        {true, 600, 100, -1, 0.25, 600},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(GOVChangeFitPageToRowsCols::FitSize(row.fit, row.size, row.cell, row.spacing, row.precision),
                    row.expected, 1e-9)
            << row.size;
}

TEST_F(GOVPageFixesTest, APageIsFittedToRowsAndColumns) {
    // One column wide already; the height is cut to three rows of 200 with
    // 20 between: 640.
    auto document = OnePage("/MediaBox [0 0 100 700] /TrimBox [0 0 100 700]", "0 0 100 700 re f");
    // The arguments are the flags for columns and rows, then column width and spacing, row height
    // and spacing, precision and reference box.
    GOVChangeFitPageToRowsCols fit(true, true, 100, 10, 200, 20, 0.25, GOPage::kMediaBox);
    EXPECT_EQ(Hits(fit, *document), 1u);
    EXPECT_EQ(PageBox(*document, GOPage::kMediaBox), R(0, 0, 100, 640));
    // The trim box loses the same 60 points in height as the media box. The content shrinks by 640
    // / 700, about 0.914, in both directions, so it is about 91.43 wide and, centred on x = 50,
    // runs from 4.29 to 95.71.
    EXPECT_EQ(PageBox(*document, GOPage::kTrimBox), R(0, 0, 100, 640));
    // Scaled to fit the new media box, proportionally and centred.
    ExpectRect(Content(*document), 50 - 50 * 640.0 / 700, 0, 50 + 50 * 640.0 / 700, 640);
    const std::string fitted = Save(*document, "fitted.pdf");
    EXPECT_EQ(InfoBox(fitted, "MediaBox"), "0.00     0.00   100.00   640.00");
    ExpectValid(fitted);

    // Shown turned by 90 (also written -90), rows measure the width.
    for (const char* rotate : {"90", "-90"}) {
        auto turned = OnePage(std::string("/MediaBox [0 0 600 400] /Rotate ") + rotate, "0 0 600 400 re f");
        // The column flag is off, so the zero width and spacing do not matter. Five rows of 100
        // with gaps of 10 make 540, taken from the 600 that is shown as the height; the 400 is
        // left alone.
        GOVChangeFitPageToRowsCols rows(false, true, 0, 0, 100, 10, 0.25, GOPage::kMediaBox);
        Hits(rows, *turned);
        EXPECT_EQ(PageBox(*turned, GOPage::kMediaBox), R(0, 0, 540, 400)) << rotate;
    }
    // Both flags off: nothing changes.
    auto off = OnePage("/MediaBox [0 0 600 400]", "0 0 600 400 re f");
    GOVChangeFitPageToRowsCols none(false, false, 100, 10, 100, 10, 0.25, GOPage::kMediaBox);
    EXPECT_EQ(Hits(none, *off), 0u);
    EXPECT_EQ(PageBox(*off, GOPage::kMediaBox), R(0, 0, 600, 400));
    // A box that the change would shrink to nothing: the page stays.
    auto narrow = OnePage("/MediaBox [0 0 600 400] /CropBox [0 0 600 400] /ArtBox [0 0 20 400]", "0 0 10 10 re f");
    // Fitting 600 to columns of 100 with gaps of 10 would take away 60, more than the 20 the art
    // box has. The whole fix is then dropped, not just the change to that box.
    GOVChangeFitPageToRowsCols cut(true, false, 100, 10, 0, 0, 0.25, GOPage::kMediaBox);
    EXPECT_EQ(Hits(cut, *narrow), 0u);
    EXPECT_EQ(PageBox(*narrow, GOPage::kMediaBox), R(0, 0, 600, 400));

    GOValueDict stored(GADict(Doc(), kGADirect));
    fit.SaveParameters(stored);
    // Both flags, the spacings and the box differ from those of the stored object, so the checks
    // below show what the load brought back.
    GOVChangeFitPageToRowsCols back(false, false, 0, 0, 0, 0, 0.25, GOPage::kCropBox);
    back.LoadParameters(stored);
    EXPECT_TRUE(back.GetFitToColumns() && back.GetFitToRows());
    EXPECT_EQ(back.GetRowSpacing(), 20);
    EXPECT_EQ(back.GetPageBoxType(), GOPage::kMediaBox);
}

}  // namespace

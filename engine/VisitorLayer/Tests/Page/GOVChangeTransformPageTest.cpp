// The page transformations over small pages: placing, fitting, scaling,
// flipping and turning the content in the page's displayed orientation;
// the saved files checked by qpdf, rendered by pdftoppm and measured by
// Ghostscript's bounding-box device; pages that cannot be fitted left
// alone; and the stored forms with their versions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GOAnnotation.h"
#include "GOContextScope.h"
#include "GADict.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVChangeTransformPage.h"
#include "GOVChangeTransformPageBox.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GotPageContentSaver.h"
#include "GString.h"
#include "GTable.h"
#include "OvTestSupport.h"

namespace {

// 10^308 written out: PDF numbers have no exponents.
std::string GOVCTPHuge() { return "1" + std::string(308, '0') + ".0"; }

using GOVCTPBox = GOVChangeTransformPage::Rect;

// One page: `page` is what its dictionary holds besides type, parent,
// resources and contents; a blue rectangle at `rect` and a form placed
// at (120, 120) drawing a red 20 by 10 bar when `form` is set; a square
// annotation at [10 10 30 30].
std::vector<std::string> GOVCTPObjects(const std::string& page, const std::string& content) {
    // The objects are numbered by their place in this vector: 1 the catalog, 2 the page tree, 3
    // the page, 4 the content, 5 the form. The references inside the strings rest on that order,
    // so an object put in between would make /Contents 4 0 R and /Fx 5 0 R point at the wrong
    // ones.
    return {"<< /Type /Catalog /Pages 2 0 R >>",
            govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R " + page +
                " /Resources << /XObject << /Fx 5 0 R >> >> /Contents 4 0 R"
                " /Annots [<< /Type /Annot /Subtype /Square /Rect [10 10 30 30] >>] >>",
            govfixture::Stream("", content),
            govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "1 0 0 rg 0 0 20 10 re f")};
}

// Gives left, bottom, right and top with two decimals, so that a box can be compared as one string
// and a failing test shows all four sides.
std::string GOVCTPRect(const GOVCTPBox& r) {
    std::ostringstream out;
    auto number = [](double v) {
        char text[40];
        // A value that rounds to nothing is replaced by 0.0 first: -0.001 would otherwise print as
        // "-0.00" and not match the "0.00" the tests expect.
        std::snprintf(text, sizeof text, "%.2f", std::fabs(v) < 0.005 ? 0.0 : v);
        return std::string(text);
    };
    out << number(r.left) << " " << number(r.bottom) << " " << number(r.right) << " " << number(r.top);
    return out.str();
}

// The usual path through the fixture is Page to write and open a small file, Run to apply a
// transformation, Content and Annotation to read the result from memory, and Reread to save and
// open it again. Render and the Ghostscript test then work on the file that Reread left in
// fLastSaved.
class GOVChangeTransformPageTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> Page(const std::string& page, const std::string& content) {
        // The counter gives each file of a test its own name, so a document opened earlier in the
        // same test does not have its file replaced by a later one.
        return Open("page" + std::to_string(fCount++) + ".pdf", GOVCTPObjects(page, content));
    }
    static GSharedObject<GOPage> First(GODocument& document) { return document.GetPage(0); }
    // The bounding box of the first page's content, as text.
    static std::string Content(GODocument& document) {
        // Each direct call of ContentBox in these tests runs inside a context scope for the
        // document that owns the page; a new helper that measures content should open one as well.
        GOContextScope scope(&document);
        GSharedObject<GOPage> page = First(document);
        // This transformation is never run on the page, it merely lends its ContentBox. The empty
        // rectangle matters: one with an extent, such as (1, 2, 3, 4), would be returned in place
        // of the measured content.
        GOVChangeTransformPage measure(kMeasureType, 0, GOVCTPBox(), GOPage::kMediaBox, false);
        return GOVCTPRect(measure.ContentBox(page.Get()));
    }
    static std::string Annotation(GODocument& document) {
        GSharedObject<GOPage> page = First(document);
        const GTable<GOAnnotation*>& annotations = page->GetAnnotations();
        // Kept apart from a rectangle's text, so that a lost annotation fails a comparison with
        // the word "none" instead of reading past the end of the table.
        if (annotations.Count() == 0) return "none";
        GOVCTPBox box;
        annotations[0]->GetRect(box);
        return GOVCTPRect(box);
    }
    // Runs the fix with logging on; the number of pages it reported.
    static size_t Run(GOVisitorBase& fix, GODocument& document) {
        // Counts the log entries that start with "Instances=", the ten characters compared below.
        // A page that the transformation leaves alone logs no such entry, so for these one-page
        // files the result is 1 for a change and 0 for none.
        govdoctest::RunVisitorOverPages(fix, document);
        size_t hits = 0;
        for (const std::string& value : govdoctest::Logged(fix))
            if (value.compare(0, 10, "Instances=") == 0) ++hits;
        return hits;
    }
    // Saved, checked by qpdf and read back.
    // `strict`: qpdf finds nothing to warn about; else it may warn, but
    // finds no error.
    std::unique_ptr<GODocument> Reread(GODocument& document, bool strict = true) {
        // As the actor does after a chain walked each page.
        for (int32_t i = 0; i < document.GetPageCount(); ++i)
            GotPageContentSaver::Instance().SavePageContent(document.GetPage(i).Get());
        // The save has to follow the loop above, which hands the content of each page to the
        // saver; the file is meant to hold the transformed content and not what the page was
        // opened with.
        const std::string path = Save(document, "saved" + std::to_string(fCount++) + ".pdf");
        ovtest::ToolStreams streams;
        // The output of qpdf goes to a file beside the saved one, with its error stream joined in,
        // so that the failure message below can quote what it complained about.
        streams.output = path + ".check";
        streams.errorsToOutput = true;
        const int status = ovtest::RunTool({"qpdf", "--check", path}, streams);
        // qpdf exits with 0 when it finds nothing, 2 for errors and 3 for warnings alone. A status
        // of 3 therefore passes when `strict` is off, while 2 fails in both cases.
        EXPECT_TRUE(status == 0 || (!strict && status == 3)) << ovtest::ReadFileBytes(streams.output);
        // Set even when the check has failed, since EXPECT_TRUE does not leave the function.
        // Callers that want just the file ignore the returned document and use this path.
        fLastSaved = path;
        return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
    }
    // Returns the bytes of a grey picture at 36 dots per inch, half a pixel per point, so a page
    // of 200 by 200 points becomes 100 by 100 pixels. With -singlefile pdftoppm adds no page
    // number to the prefix, which is why the name is simply the prefix and ".pgm".
    std::string Render(const std::string& path) {
        const std::string prefix = fScratch.File("render" + std::to_string(fCount++));
        EXPECT_EQ(ovtest::RunTool({"pdftoppm", "-r", "36", "-gray", "-singlefile", path, prefix}), 0);
        return ovtest::ReadFileBytes(prefix + ".pgm");
    }

    static constexpr int32_t kMeasureType = GOVChangeTransformPage::kCenter;
    // Shared by Page, Reread and Render for their file names. Google Test builds a new fixture for
    // each test, so the count starts at 0 again every time.
    int32_t fCount = 0;
    // Written by Reread alone. It is empty before the first Reread and changes with the next one,
    // so a picture of a given document has to be rendered before another document is saved.
    std::string fLastSaved;
};

TEST_F(GOVChangeTransformPageTest, CentringWithinOnePointChangesNothing) {
    // The content spans 50.5 to 150.5 and 50 to 150.9, so its centre is (100.5, 100.45) against
    // the page's (100, 100). Both offsets, 0.5 and 0.45, are below one point, and neither the
    // content nor the annotation may move.
    std::unique_ptr<GODocument> near = Page("/MediaBox [0 0 200 200]", "50.5 50 100 100.9 re f");
    GOVChangeTransformPage centre(GOVChangeTransformPage::kCenter, 0, GOVCTPBox(), GOPage::kMediaBox, true);
    EXPECT_EQ(Run(centre, *near), 0u);
    EXPECT_EQ(Content(*near), "50.50 50.00 150.50 150.90");
    EXPECT_EQ(Annotation(*near), "10.00 10.00 30.00 30.00");

    // Here the centre is (101.5, 100). One offset of 1.5 is enough for the page to be changed: the
    // content goes 1.5 to the left and stays where it is vertically.
    std::unique_ptr<GODocument> off = Page("/MediaBox [0 0 200 200]", "51.5 50 100 100 re f");
    GOVChangeTransformPage again(GOVChangeTransformPage::kCenter, 0, GOVCTPBox(), GOPage::kMediaBox, true);
    EXPECT_EQ(Run(again, *off), 1u);
    EXPECT_EQ(Content(*off), "50.00 50.00 150.00 150.00");
    // The annotation moves with the content.
    EXPECT_EQ(Annotation(*off), "8.50 10.00 28.50 30.00");
    // The same box has to come out of the saved file, which shows that the move was written and
    // does not live just in the open document.
    std::unique_ptr<GODocument> saved = Reread(*off);
    EXPECT_EQ(Content(*saved), "50.00 50.00 150.00 150.00");
}

// On a page turned a quarter, the corner that shows as upper left is the
// lower left of the unrotated page; 450 turns as 90 does.
TEST_F(GOVChangeTransformPageTest, CornersAndDirectionsFollowTheDisplayedPage) {
    // All three values stand for one quarter turn clockwise: 450 - 360 = 90 and -270 + 360 = 90.
    // In each case the content's lower left corner goes from (60, 70) to (0, 0).
    for (const char* rotate : {"90", "450", "-270"}) {
        std::unique_ptr<GODocument> document =
            Page(std::string("/MediaBox [0 0 200 300] /Rotate ") + rotate, "60 70 40 50 re f");
        GOVChangeTransformPage upperLeft(GOVChangeTransformPage::kUpperLeft, 0, GOVCTPBox(), GOPage::kMediaBox, true);
        EXPECT_EQ(Run(upperLeft, *document), 1u) << rotate;
        EXPECT_EQ(Content(*document), "0.00 0.00 40.00 50.00") << rotate;
    }
    // Without a turn the upper left corner is at x = 0 and y = 300. The content is 50 high, so its
    // bottom comes to 300 - 50 = 250.
    std::unique_ptr<GODocument> unrotated = Page("/MediaBox [0 0 200 300]", "60 70 40 50 re f");
    GOVChangeTransformPage upperLeft(GOVChangeTransformPage::kUpperLeft, 0, GOVCTPBox(), GOPage::kMediaBox, true);
    Run(upperLeft, *unrotated);
    EXPECT_EQ(Content(*unrotated), "0.00 250.00 40.00 300.00");
    // Displayed horizontally only: along the page's y axis.
    std::unique_ptr<GODocument> across = Page("/MediaBox [0 0 200 300] /Rotate 90", "60 70 40 50 re f");
    GOVChangeTransformPage horizontal(GOVChangeTransformPage::kUpperLeft, 0, GOVCTPBox(), GOPage::kMediaBox, true);
    // With the vertical direction off, one of the two shifts is dropped. The displayed left is the
    // low end of y on this page, so y goes from 70 to 0 while x stays at 60.
    horizontal.SetDirections(true, false);
    Run(horizontal, *across);
    EXPECT_EQ(Content(*across), "60.00 0.00 100.00 50.00");
    // Without the page rotation the stored corners hold.
    std::unique_ptr<GODocument> plain = Page("/MediaBox [0 0 200 300] /Rotate 90", "60 70 40 50 re f");
    // The last argument turns the page rotation off, so the corner is looked up in the unrotated
    // box: the right edge goes to 200, which puts the left one at 200 - 40 = 160, and the bottom
    // goes to 0.
    GOVChangeTransformPage lowerRight(GOVChangeTransformPage::kLowerRight, 0, GOVCTPBox(), GOPage::kMediaBox, false);
    Run(lowerRight, *plain);
    EXPECT_EQ(Content(*plain), "160.00 0.00 200.00 50.00");
}

TEST_F(GOVChangeTransformPageTest, MarginsNarrowTheBoxOnTheirDisplayedSides) {
    // A top margin of 20 is taken off whichever stored side shows as the top: the top at 0, the
    // left at 90, the bottom at 180, the right at 270. -90 gives the same as 270, and 45, which is
    // no quarter turn, gives the same as 0.
    const struct {
        const char* rotate;
        const char* box;
    } rows[] = {{"0", "0.00 0.00 200.00 280.00"},
                {"90", "20.00 0.00 200.00 300.00"},
                {"180", "0.00 20.00 200.00 300.00"},
                {"270", "0.00 0.00 180.00 300.00"},
                {"-90", "0.00 0.00 180.00 300.00"},
                {"45", "0.00 0.00 200.00 280.00"}};
    for (const auto& row : rows) {
        std::unique_ptr<GODocument> document =
            Page(std::string("/MediaBox [0 0 200 300] /Rotate ") + row.rotate, "0 0 1 1 re f");
        GOVChangeTransformPage centre(GOVChangeTransformPage::kCenter, 0, GOVCTPBox(), GOPage::kMediaBox, true);
        centre.SetMargins(0, 0, 20, 0);
        GSharedObject<GOPage> page = First(*document);
        // ReferenceBox is asked directly, without running the transformation, so the page keeps
        // its media box and the rows depend on nothing but the margins and the rotation.
        EXPECT_EQ(GOVCTPRect(centre.ReferenceBox(page.Get())), row.box) << row.rotate;
    }
    std::unique_ptr<GODocument> document = Page("/MediaBox [0 0 200 300]", "0 0 1 1 re f");
    GOVChangeTransformPage all(GOVChangeTransformPage::kCenter, 0, GOVCTPBox(), GOPage::kMediaBox, true);
    // Four different values pin down the argument order, which is left, right, top, bottom. From
    // [0 0 200 300] they leave left 1, right 200 - 2 = 198, top 300 - 3 = 297 and bottom 4.
    all.SetMargins(1, 2, 3, 4);
    GSharedObject<GOPage> page = First(*document);
    EXPECT_EQ(GOVCTPRect(all.ReferenceBox(page.Get())), "1.00 4.00 198.00 297.00");
}

TEST_F(GOVChangeTransformPageTest, FittingScalingAndTurning) {
    const std::string content = "60 70 40 50 re f";
    // Each row holds a factory and not a finished object, because the constructors differ in their
    // arguments. The loop below takes ownership of what `make` returns.
    const struct {
        std::function<GOVChangeTransformPage*()> make;
        const char* after;
    } rows[] = {
        // Smaller than the box: only placed at the corner (the centre).
        {[] { return new GOVChangeTransformPage(GOVChangeTransformPage::kShrinkToFit, 0, GOVCTPBox(), GOPage::kMediaBox, true); },
         "80.00 125.00 120.00 175.00"},
        {[] { return new GOVChangeTransformPage(GOVChangeTransformPage::kShrinkToFit, 1, GOVCTPBox(), GOPage::kMediaBox, true); },
         "0.00 0.00 40.00 50.00"},
        // Scaled by min(200 / 40, 300 / 50) = 5.
        {[] { return new GOVChangeTransformPage(GOVChangeTransformPage::kScaleToFit, 0, GOVCTPBox(), GOPage::kMediaBox, true); },
         "0.00 25.00 200.00 275.00"},
        // Halved and centred on the box.
        {[] { return new GOVChangeTransformPage(0.5, 0.5, 0, GOPage::kMediaBox, true, false); },
         "90.00 137.50 110.00 162.50"},
        // Halved towards the box's centre (100, 150), the offset halved.
        {[] { return new GOVChangeTransformPage(0.5, 0.5, 0, GOPage::kMediaBox, true, true); },
         "80.00 110.00 100.00 135.00"},
        // A quarter turn counter-clockwise about the lower left corner.
        {[] { return new GOVChangeTransformPage(90.0, 1, GOPage::kMediaBox, true); },
         "-120.00 60.00 -70.00 100.00"},
        {[] { return new GOVChangeTransformPage(GOVChangeTransformPage::kFlipHorizontally, 0, GOVCTPBox(), GOPage::kMediaBox, true); },
         "100.00 70.00 140.00 120.00"},
        {[] { return new GOVChangeTransformPage(GOVChangeTransformPage::kFlipVertically, 0, GOVCTPBox(), GOPage::kMediaBox, true); },
         "60.00 180.00 100.00 230.00"},
        {[] { return new GOVChangeTransformPage(GPointBase<double>(13, -17), false); }, "73.00 53.00 113.00 103.00"},
    };
    // Without a note in the table: the flips mirror about the middle of the box, so x = 60 to 100
    // becomes 200 - 100 = 100 to 200 - 60 = 140, and y = 70 to 120 becomes 180 to 230. The quarter
    // turn maps (x, y) to (-y, x), which takes 70 to 120 in y to -120 to -70 in x. The move adds
    // (13, -17).
    for (const auto& row : rows) {
        // A new document for each row, since the transformation changes the page it runs on and
        // the expected boxes start from the untouched content.
        std::unique_ptr<GODocument> document = Page("/MediaBox [0 0 200 300]", content);
        std::unique_ptr<GOVChangeTransformPage> fix(row.make());
        EXPECT_EQ(Run(*fix, *document), 1u) << row.after;
        EXPECT_EQ(Content(*document), row.after);
    }
    // Factors 1 by 1 do nothing.
    std::unique_ptr<GODocument> document = Page("/MediaBox [0 0 200 300]", content);
    // Placing is skipped along with scaling. The same constructor arguments with factors of 0.5
    // centre the content on the box; with factors of 1 it stays at (60, 70) and does not go to
    // (80, 125).
    GOVChangeTransformPage same(1.0, 1.0, 0, GOPage::kMediaBox, true, false);
    EXPECT_EQ(Run(same, *document), 0u);
    EXPECT_EQ(Content(*document), "60.00 70.00 100.00 120.00");
}

// An outline that neither fills nor strokes counts for the content's box
// unless only visible objects are asked for.
TEST_F(GOVChangeTransformPageTest, VisibleObjectsLeaveOutWhatPaintsNothing) {
    // The first rectangle ends with n, so it is a path that paints nothing; the second is filled.
    // Which of them sets the box depends on the setting under test.
    std::unique_ptr<GODocument> document = Page("/MediaBox [0 0 200 300]", "0 0 150 250 re n 60 70 40 50 re f");
    GSharedObject<GOPage> page = First(*document);
    // One scope serves the whole test, because ContentBox is called on the same page several
    // times.
    GOContextScope scope(document.get());
    GOVChangeTransformPage all(GOVChangeTransformPage::kCenter, 0, GOVCTPBox(), GOPage::kMediaBox, true);
    EXPECT_EQ(GOVCTPRect(all.ContentBox(page.Get())), "0.00 0.00 150.00 250.00");
    GOVChangeTransformPage visible(GOVChangeTransformPage::kCenter, 0, GOVCTPBox(), GOPage::kMediaBox, true);
    visible.SetUseVisibleObjects(true);
    EXPECT_EQ(GOVCTPRect(visible.ContentBox(page.Get())), "60.00 70.00 100.00 120.00");
    // The selection stacks are as they were: the whole content is measured again.
    EXPECT_EQ(GOVCTPRect(all.ContentBox(page.Get())), "0.00 0.00 150.00 250.00");
    // A rectangle that stands for the content is taken as it is.
    GOVChangeTransformPage given(GOVChangeTransformPage::kCenter, 0, GOVCTPBox(1, 2, 3, 4), GOPage::kMediaBox, true);
    EXPECT_EQ(GOVCTPRect(given.ContentBox(page.Get())), "1.00 2.00 3.00 4.00");
}

TEST_F(GOVChangeTransformPageTest, AMoveOnARotatedPageGoesTheDisplayedWay) {
    // On a page turned 90 (clockwise on screen) the displayed right is the
    // page's plus y, the displayed up its minus x.
    std::unique_ptr<GODocument> document = Page("/MediaBox [0 0 200 300] /Rotate 90", "60 70 40 50 re f");
    // The displayed 10 to the right adds 10 to y, 70 to 80, and the displayed 5 up takes 5 from x,
    // 60 to 55.
    GOVChangeTransformPage move(GPointBase<double>(10, 5), true);
    EXPECT_EQ(Run(move, *document), 1u);
    EXPECT_EQ(Content(*document), "55.00 80.00 95.00 130.00");
}

// Two flips, or four quarter turns, give the page back: the saved files
// render to the same pixels as the original.
TEST_F(GOVChangeTransformPageTest, FlipsAndTurnsThatCancelRenderTheSamePixels) {
    if (!ovtest::HaveTool("pdftoppm") || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs pdftoppm and qpdf";
    // A filled rectangle, a form and a stroked slanting line, so that three kinds of content have
    // to be carried along. No symmetry hides a wrong flip: the objects lie in different places and
    // have different shapes.
    const std::string content = "0 0 1 rg 50 50 40 30 re f q 1 0 0 1 120 120 cm /Fx Do Q 0 g 10 150 m 80 190 l 3 w S";
    const std::string page = "/MediaBox [0 0 200 200] /Rotate 90";
    std::unique_ptr<GODocument> original = Page(page, content);
    // The untouched document takes the same way through the saver and the file as the transformed
    // ones, so that a difference in the pictures can come from the transformations alone.
    Reread(*original);
    const std::string before = Render(fLastSaved);
    // Stops here when there is no picture, since comparing against an empty string would say
    // nothing about the flips and turns.
    ASSERT_FALSE(before.empty());
    // Kind 0 flips horizontally twice, kind 1 vertically twice, and kind 2 turns four times by 90
    // degrees, 360 in all.
    for (int32_t kind = 0; kind < 3; ++kind) {
        std::unique_ptr<GODocument> document = Page(page, content);
        const int32_t steps = kind == 2 ? 4 : 2;
        for (int32_t i = 0; i < steps; ++i) {
            std::unique_ptr<GOVChangeTransformPage> fix(
                kind == 2 ? new GOVChangeTransformPage(90.0, 0, GOPage::kMediaBox, true)
                          : new GOVChangeTransformPage(kind == 0 ? GOVChangeTransformPage::kFlipHorizontally
                                                                 : GOVChangeTransformPage::kFlipVertically,
                                                       0, GOVCTPBox(), GOPage::kMediaBox, true));
            // Each single step has to report a change. Without this a transformation that does
            // nothing would pass the comparison of the pictures as well.
            EXPECT_EQ(Run(*fix, *document), 1u);
        }
        std::unique_ptr<GODocument> saved = Reread(*document);
        EXPECT_EQ(Render(fLastSaved), before) << kind;
        // The left and top come from the line of width 3 from (10, 150) to (80, 190). Its length
        // is about 80.62, so half the width reaches 1.5 * 40 / 80.62 = 0.74 sideways and 1.5 * 70
        // / 80.62 = 1.30 upwards, giving 9.26 and 191.30. The right, 140, is the form's, and the
        // bottom, 50, the rectangle's.
        EXPECT_EQ(Content(*saved), "9.26 50.00 140.00 191.30") << kind;
    }
    // One flip does change the picture.
    std::unique_ptr<GODocument> flipped = Page(page, content);
    // The counter-check: if the rendering were blind to a flip, the equal pictures above would
    // prove nothing.
    GOVChangeTransformPage flip(GOVChangeTransformPage::kFlipHorizontally, 0, GOVCTPBox(), GOPage::kMediaBox, true);
    EXPECT_EQ(Run(flip, *flipped), 1u);
    Reread(*flipped);
    EXPECT_NE(Render(fLastSaved), before);
}

// Ghostscript's bounding-box device measures what the saved page paints.
TEST_F(GOVChangeTransformPageTest, GhostscriptAgreesWithTheMovedBox) {
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "needs Ghostscript";
    const std::string content = "0 0 1 rg 50 50 40 30 re f q 1 0 0 1 120 120 cm /Fx Do Q";
    std::unique_ptr<GODocument> document = Page("/MediaBox [0 0 300 300]", content);
    // Fractions of a point are used on purpose in both directions, since a shift rounded to whole
    // points would then miss the exact values compared at the end.
    GOVChangeTransformPage move(GPointBase<double>(13.25, 27.5), false);
    EXPECT_EQ(Run(move, *document), 1u);
    std::unique_ptr<GODocument> saved = Reread(*document);
    const std::string out = fScratch.File("bbox.txt");
    ovtest::ToolStreams streams;
    streams.output = out;
    // Ghostscript's bbox device prints its result on the error stream, so without joining the two
    // streams the file would lack the lines searched for below.
    streams.errorsToOutput = true;
    ASSERT_EQ(ovtest::RunTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox", fLastSaved}, streams), 0);
    const std::string text = ovtest::ReadFileBytes(out);
    // The device also prints a %%BoundingBox line in whole points; the high-resolution line keeps
    // the fractions needed here.
    const size_t at = text.find("%%HiResBoundingBox:");
    ASSERT_NE(at, std::string::npos) << text;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // In a scanf format "%%" matches one percent sign, so four of them are needed for the two at
    // the start of the line. A result of 4 means that all the sides were read.
    ASSERT_EQ(std::sscanf(text.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &x0, &y0, &x1, &y1), 4);
    GOContextScope scope(saved.get());
    GSharedObject<GOPage> page = First(*saved);
    // `move` is used here merely to measure. Calling ContentBox does not move the page a second
    // time.
    const GOVCTPBox ours = move.ContentBox(page.Get());
    // Half a point is allowed for the outside tool, which measures what it has painted. The
    // figures of ContentBox itself are held to 1e-9 further down.
    EXPECT_NEAR(x0, ours.left, 0.5);
    EXPECT_NEAR(y0, ours.bottom, 0.5);
    EXPECT_NEAR(x1, ours.right, 0.5);
    EXPECT_NEAR(y1, ours.top, 0.5);
    EXPECT_NEAR(ours.left, 63.25, 1e-9);
    // The top is that of the red bar, 120 + 10 + 27.5 = 157.5. The form's /BBox is 20 high and
    // would give 167.5, so the test also shows that the painted shape counts and not the form's
    // frame.
    EXPECT_NEAR(ours.top, 157.5, 1e-9);
}

// Nothing to fit, a factor of 0, boxes no number can span: the page stays
// as it was and is not reported.
TEST_F(GOVChangeTransformPageTest, PagesThatCannotBeTransformedAreLeftAlone) {
    // The rows cover empty content, shapes without height or width, factors of 0 in one or both
    // directions, media boxes with huge or reversed corners, and a reference rectangle without
    // width. The box from -10^308 to 10^308 has corners that fit a double but a width of 2 *
    // 10^308, beyond the largest double of about 1.8 * 10^308.
    const struct {
        std::string page;
        const char* content;
        std::function<GOVChangeTransformPage*()> make;
    } rows[] = {
        {"/MediaBox [0 0 200 200]", "", [] { return new GOVChangeTransformPage(GOVChangeTransformPage::kScaleToFit, 0, GOVCTPBox(), GOPage::kMediaBox, true); }},
        {"/MediaBox [0 0 200 200]", "", [] { return new GOVChangeTransformPage(GOVChangeTransformPage::kShrinkToFit, 0, GOVCTPBox(), GOPage::kMediaBox, true); }},
        {"/MediaBox [0 0 200 200]", "", [] { return new GOVChangeTransformPage(GOVChangeTransformPage::kCenter, 0, GOVCTPBox(), GOPage::kMediaBox, true); }},
        {"/MediaBox [0 0 200 200]", "10 10 m 100 10 l f", [] { return new GOVChangeTransformPage(GOVChangeTransformPage::kScaleToFit, 0, GOVCTPBox(), GOPage::kMediaBox, true); }},
        {"/MediaBox [0 0 200 200]", "10 10 0 90 re f", [] { return new GOVChangeTransformPage(GOVChangeTransformPage::kShrinkToFit, 0, GOVCTPBox(), GOPage::kMediaBox, true); }},
        {"/MediaBox [0 0 200 200]", "10 10 50 50 re f", [] { return new GOVChangeTransformPage(0.0, 0.0, 0, GOPage::kMediaBox, true, false); }},
        {"/MediaBox [0 0 200 200]", "10 10 50 50 re f", [] { return new GOVChangeTransformPage(0.0, 2.0, 0, GOPage::kMediaBox, true, false); }},
        {"/MediaBox [-" + GOVCTPHuge() + " -" + GOVCTPHuge() + " " + GOVCTPHuge() + " " + GOVCTPHuge() + "]", "10 10 50 50 re f", [] { return new GOVChangeTransformPage(GOVChangeTransformPage::kScaleToFit, 0, GOVCTPBox(), GOPage::kMediaBox, true); }},
        {"/MediaBox [0 0 " + GOVCTPHuge() + " " + GOVCTPHuge() + "]", "10 10 50 50 re f", [] { return new GOVChangeTransformPage(GOVChangeTransformPage::kScaleToFit, 0, GOVCTPBox(), GOPage::kMediaBox, true); }},
        {"/MediaBox [200 200 0 0]", "10 10 50 50 re f", [] { return new GOVChangeTransformPage(GOVChangeTransformPage::kScaleToFit, 0, GOVCTPBox(), GOPage::kMediaBox, true); }},
        {"/MediaBox [0 0 200 200]", "10 10 50 50 re f", [] { return new GOVChangeTransformPage(GOVChangeTransformPage::kScaleToFit, 0, GOVCTPBox(0, 0, 0, 1e-300), GOPage::kMediaBox, true); }},
    };
    for (const auto& row : rows) {
        std::unique_ptr<GODocument> document = Page(row.page, row.content);
        // The box is taken before the run and compared with the one after it, so the rows need no
        // expected text, not even those whose page has no content.
        const std::string before = Content(*document);
        std::unique_ptr<GOVChangeTransformPage> fix(row.make());
        EXPECT_EQ(Run(*fix, *document), 0u) << row.page << " " << row.content;
        EXPECT_EQ(Content(*document), before) << row.page << " " << row.content;
        // Content and annotations move together when a page is changed, so a page left alone must
        // have its annotation in the old place too.
        EXPECT_EQ(Annotation(*document), "10.00 10.00 30.00 30.00");
        // qpdf reads back the widest numbers the writer puts down only with a warning.
        Reread(*document, row.page.find(GOVCTPHuge()) == std::string::npos);
    }
    // A stored factor of 0.
    GOVChangeTransformPage stored(2.0, 2.0, 0, GOPage::kMediaBox, true, false);
    GOValueDict values;
    values.SetDict(GADict(Doc(), kGADirect));
    stored.SaveParameters(values);
    // Key 6 holds the horizontal factor. The 0 has to come through loading unchanged, as
    // GetTransformX shows, and it is the run that then declines to touch the page.
    values.PutDouble(6, 0);
    GOVChangeTransformPage loaded(1.0, 1.0, 0, GOPage::kMediaBox, true, false);
    loaded.LoadParameters(values);
    EXPECT_EQ(loaded.GetTransformX(), 0);
    std::unique_ptr<GODocument> document = Page("/MediaBox [0 0 200 200]", "10 10 50 50 re f");
    EXPECT_EQ(Run(loaded, *document), 0u);
    EXPECT_EQ(Content(*document), "10.00 10.00 60.00 60.00");
}

TEST_F(GOVChangeTransformPageTest, TheStoredVersionIsTheLowestThatHoldsTheSettings) {
    // One object is changed step by step and nothing is set back in between. Each new setting
    // needs a version one higher than the last, so moving a step changes the numbers expected
    // after it.
    GOVChangeTransformPage fix(GOVChangeTransformPage::kCenter, 3, GOVCTPBox(1, 2, 3, 4), GOPage::kTrimBox, true);
    // Saves into a new dictionary at each call, so that no key of an earlier and lower version can
    // be left over.
    const auto version = [&]() {
        GOValueDict stored;
        stored.SetDict(GADict(Doc(), kGADirect));
        fix.SaveParameters(stored);
        return govdoctest::StoredVersions(stored);
    };
    // The trim box needs version 2, as a form of version 1 is read back with the media box.
    EXPECT_EQ(version(), std::vector<int32_t>({2}));
    fix.SetMargins(0, 0, 5, 0);
    EXPECT_EQ(version(), std::vector<int32_t>({3}));
    // Set by name and not through a setter: SetParameter stores the value, and ApplyParameters has
    // to follow before the save takes the change in.
    fix.SetParameter(GBuffer("UsePageRotation"), GValue(false));
    fix.ApplyParameters();
    EXPECT_EQ(version(), std::vector<int32_t>({4}));
    fix.SetDirections(false, true);
    EXPECT_EQ(version(), std::vector<int32_t>({5}));
    fix.SetUseVisibleObjects(true);
    EXPECT_EQ(version(), std::vector<int32_t>({6}));
    // The last argument, which scales towards the box's centre and keeps the offset in proportion,
    // is what asks for version 7.
    GOVChangeTransformPage anchored(0.5, 2, 4, GOPage::kCropBox, true, true);
    GOValueDict stored;
    stored.SetDict(GADict(Doc(), kGADirect));
    anchored.SaveParameters(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>({7}));
    // The margins and directions of this object were not touched, yet their keys are expected as
    // well: a higher version also writes the values that came with the lower ones.
    for (int32_t key : {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}) EXPECT_TRUE(stored.Has(key)) << key;

    // Everything reads back; a version-2 form keeps the defaults of the rest.
    GOValueDict full;
    full.SetDict(GADict(Doc(), kGADirect));
    fix.SaveParameters(full);
    // Built with another operation, corner, box and rotation setting than the stored ones, so the
    // values checked below cannot simply be left from the constructor.
    GOVChangeTransformPage back(GOVChangeTransformPage::kRotate, 0, GOVCTPBox(), GOPage::kMediaBox, true);
    back.LoadParameters(full);
    EXPECT_EQ(back.GetOperationType(), GOVChangeTransformPage::kCenter);
    EXPECT_EQ(back.GetReferenceCorner(), 3);
    EXPECT_EQ(back.GetPageBoxType(), GOPage::kTrimBox);
    EXPECT_DOUBLE_EQ(back.GetTopMargin(), 5);
    EXPECT_FALSE(back.GetUsePageRotation());
    EXPECT_FALSE(back.GetTransformHorizontally());
    EXPECT_TRUE(back.GetUseVisibleObjects());
    EXPECT_DOUBLE_EQ(back.GetReferenceRect().top, 4);
    GOVChangeTransformPage two(GOVChangeTransformPage::kCenter, 0, GOVCTPBox(), GOPage::kBleedBox, true);
    GOValueDict twoStored;
    twoStored.SetDict(GADict(Doc(), kGADirect));
    two.SaveParameters(twoStored);
    twoStored.PutDouble(11, 9);  // beyond version 2: not read
    // `back` still holds the margin of 5 and the switched-off rotation and direction from the load
    // before. Loading version 2 must set them back to 0, true and true, not keep them.
    back.LoadParameters(twoStored);
    EXPECT_DOUBLE_EQ(back.GetTopMargin(), 0);
    EXPECT_TRUE(back.GetUsePageRotation());
    EXPECT_TRUE(back.GetTransformHorizontally());
    EXPECT_EQ(back.GetPageBoxType(), GOPage::kBleedBox);
    // Without a version table: version 1, the media box.
    twoStored.Remove(GOVisitorBase::kKeyVersions);
    back.LoadParameters(twoStored);
    EXPECT_EQ(back.GetPageBoxType(), GOPage::kMediaBox);

    // A move stored without its distance takes it from the rectangle's right and top.
    GOValueDict move;
    move.SetDict(GADict(Doc(), kGADirect));
    move.PutLong(1, GOVChangeTransformPage::kMove);
    // The top lies below the bottom on purpose. The sign carries the direction of the move, so
    // putting the corners in order while reading would turn -7 into something else.
    move.PutRect(2, GOVCTPBox(0, 0, 12, -7));
    GOVChangeTransformPage moved(GPointBase<double>(1, 1), true);
    moved.LoadParameters(move);
    EXPECT_DOUBLE_EQ(moved.GetTransformX(), 12);
    EXPECT_DOUBLE_EQ(moved.GetTransformY(), -7);
    // The fits clear their rectangle.
    GOValueDict fit;
    fit.SetDict(GADict(Doc(), kGADirect));
    fit.PutLong(1, GOVChangeTransformPage::kScaleToFit);
    fit.PutRect(2, GOVCTPBox(0, 0, 12, 7));
    // The object that has just loaded a move is used again, so what the earlier load left in it
    // must not show in the result. With the rectangle emptied, the fit measures the page's content
    // and does not take 12 by 7 for it.
    moved.LoadParameters(fit);
    EXPECT_TRUE(moved.GetReferenceRect().IsEmpty());
}

TEST_F(GOVChangeTransformPageTest, PrototypesTextsAndTheParameterCheck) {
    // The identities 1050 to 1053 share one name, so a prototype has to be told apart by its
    // number and not by its text.
    const struct {
        int32_t identity;
        const char* name;
    } rows[] = {{1049, "Center page content"}, {1050, "Move page content to corner"},
                {1051, "Move page content to corner"}, {1052, "Move page content to corner"},
                {1053, "Move page content to corner"}, {1054, "Shrink page content to fit"},
                {1056, "Move page content"}, {2017, "Scale page content to fit"},
                {2018, "Scale page content"}, {2067, "Flip content"}, {2068, "Rotate content"}};
    for (const auto& row : rows) govdoctest::ExpectPrototype(row.identity, row.name, 0x4000);
    govdoctest::ExpectPrototype(4702, "Scale page boxes", 0x20);
    GString text;
    // The description depends on the operation and its settings: the angle, the direction of the
    // flip and the corner appear in the text, unlike in the prototypes' names above.
    GOVChangeTransformPage(90.0, 0, GOPage::kMediaBox, true).GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Rotate content 90 degrees");
    GOVChangeTransformPage(GOVChangeTransformPage::kFlipVertically, 0, GOVCTPBox(), GOPage::kMediaBox, true)
        .GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Flip content vertically");
    GOVChangeTransformPage(GOVChangeTransformPage::kLowerLeft, 0, GOVCTPBox(), GOPage::kMediaBox, true).GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Move page content to lower left");
    GOVChangeTransformPage fix(GOVChangeTransformPage::kCenter, 0, GOVCTPBox(), GOPage::kMediaBox, true);
    GString message;
    EXPECT_TRUE(fix.IsReady(message));
    // With both directions off no shift would be left to apply, so the settings are refused before
    // a run. One direction switched off is accepted elsewhere in these tests.
    fix.SetDirections(false, false);
    EXPECT_FALSE(fix.IsReady(message));
    // The placeholder %1 is still in the text: IsReady gives the message without a line number
    // filled in.
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: Page content should be transformed horizontally or vertically");
}

TEST_F(GOVChangeTransformPageTest, PageBoxScalingTurnsWithThePageAndCreatesNoBox) {
    // The horizontal factor is 2 and the box 100 by 200. At 270 the displayed horizontal is the
    // page's y, so the height doubles to 400 downwards from the fixed corner (0, 200), giving -200
    // to 200. At 450 the width doubles to the left of the corner (100, 0), giving -100 to 100. At
    // 0 it doubles to the right of (0, 0).
    const struct {
        const char* rotate;
        const char* media;
    } rows[] = {// Turned a quarter: the factors go along the displayed axes, about
                // the displayed lower left (the unrotated upper left at 270).
                {"270", "0.00 -200.00 100.00 200.00"},
                // 450 is not exchanged, though it turns the corner.
                {"450", "-100.00 0.00 100.00 200.00"},
                {"0", "0.00 0.00 200.00 200.00"}};
    for (const auto& row : rows) {
        std::unique_ptr<GODocument> document =
            Page(std::string("/MediaBox [0 0 100 200] /TrimBox [10 10 90 190] /Rotate ") + row.rotate, "");
        GOVChangeTransformPageBox scale(2, 1, 1, GOPage::kMediaBox, true);
        EXPECT_EQ(Run(scale, *document), 1u);
        GSharedObject<GOPage> page = First(*document);
        EXPECT_EQ(GOVCTPRect(page->GetBox(GOPage::kMediaBox, false)), row.media) << row.rotate;
        // A page without these boxes falls back to others when asked for them. Storing such a
        // borrowed box while scaling would add an entry the page did not have, so their absence is
        // checked after the run.
        EXPECT_FALSE(page->HasBox(GOPage::kBleedBox));
        EXPECT_FALSE(page->HasBox(GOPage::kArtBox));
        EXPECT_FALSE(page->HasBox(GOPage::kCropBox));
        Reread(*document);
    }
    // Factors 1 by 1, and a factor of 0, change nothing.
    for (double factor : {1.0, 0.0}) {
        std::unique_ptr<GODocument> document = Page("/MediaBox [0 0 100 200]", "");
        GOVChangeTransformPageBox scale(factor, 1, 1, GOPage::kMediaBox, true);
        EXPECT_EQ(Run(scale, *document), 0u);
        EXPECT_EQ(GOVCTPRect(First(*document)->GetBox(GOPage::kMediaBox, false)), "0.00 0.00 100.00 200.00");
    }
    GOVChangeTransformPageBox stored(3, 4, 2, GOPage::kTrimBox, false);
    GOValueDict values;
    values.SetDict(GADict(Doc(), kGADirect));
    stored.SaveParameters(values);
    // Differs from the stored object in each of the five settings, so every value read back below
    // must have come from the dictionary.
    GOVChangeTransformPageBox back(1, 1, 1, GOPage::kMediaBox, true);
    back.LoadParameters(values);
    EXPECT_DOUBLE_EQ(back.GetScaleX(), 3);
    EXPECT_DOUBLE_EQ(back.GetScaleY(), 4);
    EXPECT_EQ(back.GetReferenceCorner(), 2);
    EXPECT_EQ(back.GetPageBoxType(), GOPage::kTrimBox);
    EXPECT_FALSE(back.GetUsePageRotation());
}

}  // namespace

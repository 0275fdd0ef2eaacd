// The varnish fix: what it inserts over paths, text, images, image masks,
// forms and shadings, the varnish space per document, its settings and
// report; run through the runner over small files whose saved form qpdf
// checks, and on a fixture whose varnish plate Ghostscript's tiffsep device
// separates (GOVChangeCreateVarnishPlates.py compares it with the process
// plates).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GODocument.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContent.h"
#include "GOElement.h"
#include "GOImage.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOTintValue.h"
#include "GOVActor.h"
#include "GODBInterpreter.h"
#include "XAReportRecordCursor.h"
#include "GOContextScope.h"
#include "GOVChangeCreateVarnish.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVSetLastAdded.h"
#include "GOVTable.h"
#include "GOVWalkTestSupport.h"
#include "GOVisitorTestSupport.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "OvTestSupport.h"

using govfixture::Stream;
using govwalktest::kCatalog;
using govwalktest::Page;

namespace {

// A 2 by 2 black image and a 2 by 2 image mask.
const std::string kGOVCVImage = Stream(
    "/Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray",
    std::string(4, '\0'));
// The length 2 is passed because the literal holds NUL bytes: built from the pointer alone, the
// string would end at the first one and be empty. Two bytes are right since each row of two
// one-bit samples is padded to a full byte, and there are two rows.
const std::string kGOVCVMask =
    Stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 1 /ImageMask true",
           std::string("\x00\x00", 2));
// A yellow axial shading.
const char* const kGOVCVShading =
    "<< /ShadingType 2 /ColorSpace /DeviceCMYK /Coords [0 0 200 0] /Extend [true true] /Function << "
    "/FunctionType 2 /Domain [0 1] /C0 [0 0 1 0] /C1 [0 0 1 0] /N 1 >> >>";
// A form box that the form fills in magenta.
const std::string kGOVCVForm =
    Stream("/Type /XObject /Subtype /Form /BBox [0 0 40 40]", "0 1 0 0 k 0 0 40 40 re f");
// The resources of the fixture pages: objects 5 to 9.
const char* const kGOVCVResources =
    "/XObject << /Im0 5 0 R /Mk0 6 0 R /Fm0 8 0 R >> /Shading << /Sh0 7 0 R >> /Font << /F1 9 0 R >>";

// Pointer casts give null for a colour whose value is no tint, so process colours simply answer
// false. The space's name is not looked at: a varnish of whatever name passes, and the name itself
// is checked in the saved file by EachDocumentGetsItsOwnSeparationAndTheFilesStaySound.
bool IsVarnish(const GOColorSpec& color) {
    const auto* tint = dynamic_cast<const GOTintValue*>(color.GetValue());
    return color.GetColorSpace() && color.GetColorSpace()->GetColorSpaceType() == 32 && tint && tint->GetTint() == 1.0;
}

// Most tests go through the same three steps: Make writes and opens a small file, Run changes it,
// and Objects lists what page one then holds, so that a source and what was inserted behind it can
// be compared by index.
class GOVChangeCreateVarnishTest : public govfixture::FixtureTest {
protected:
    // A file of one page per content, each page with the fixture resources.
    std::unique_ptr<GODocument> Make(const std::string& name, const std::vector<std::string>& contents) {
        std::string kids;
        // The entry at index n becomes object n + 1, so the order must agree with the numbers in
        // kGOVCVResources: image 5, mask 6, shading 7, form 8, font 9. The three empty strings
        // hold the places of the page tree, the first page and its content until the loop has
        // built them.
        std::vector<std::string> bodies = {kCatalog, "", "", "", kGOVCVImage, kGOVCVMask, kGOVCVShading, kGOVCVForm,
                                           "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
        // Pages 3, then from 10 on (page, content) pairs.
        for (size_t i = 0; i < contents.size(); ++i) {
            // The first page takes the reserved numbers 3 and 4. Later pages come after the font,
            // object 9: i = 1 gives page 10 and content 11, i = 2 gives 12 and 13. This holds only
            // while the fixed list has nine entries and each page is pushed just before its
            // content.
            const int page = i == 0 ? 3 : static_cast<int>(10 + 2 * (i - 1));
            const int content = i == 0 ? 4 : page + 1;
            kids += std::to_string(page) + " 0 R ";
            const std::string pageBody = Page(kGOVCVResources, content);
            const std::string contentBody = Stream("", contents[i]);
            if (i == 0) {
                bodies[2] = pageBody;
                bodies[3] = contentBody;
            } else {
                bodies.push_back(pageBody);
                bodies.push_back(contentBody);
            }
        }
        // Filled in last, as the kids are known only after the loop. Two contents give "3 0 R 10 0
        // R " and a count of 2.
        bodies[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) + " >>";
        const std::string path = fScratch.File(name + ".pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and so
        // cannot be used in a function that returns one. An unsound fixture marks the test as
        // failed, but the document is still opened.
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0);
        return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
    }
    // Runs the fix through the runner over every page, as an action list runs.
    void Run(GODocument& document, GOVisitorBase* fix) {
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        chain.Append(fix);
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    }
    // The objects of the first page's content.
    std::vector<GOContentObject*> Objects(GODocument& document) {
        // Kept in the fixture because the returned pointers are raw and lead into this page's
        // content. The next call replaces the page, so pointers from an earlier call should not be
        // used after it.
        fPage = document.GetPage(0);
        std::vector<GOContentObject*> out;
        GOContent* content = fPage->GetContent();
        for (int32_t i = 0; i < content->GetCount(); ++i) out.push_back(content->GetAt(i));
        return out;
    }
    GSharedObject<GOPage> fPage;
};

}  // namespace

// The operator B fills and strokes, so both colours of the copy have to turn to varnish while the
// source keeps its own. The overprint setting goes to the copy alone.
TEST_F(GOVChangeCreateVarnishTest, APathIsFollowedByItsVarnishCopy) {
    auto document = Make("path", {"1 0 0 0 K 0 1 0 0 k 10 10 50 50 re B"});
    Run(*document, new GOVChangeCreateVarnish(GString("Varnish"), true));
    const std::vector<GOContentObject*> objects = Objects(*document);
    // Fatal, since the indices below would otherwise run past the end; the same goes for the null
    // check on the casts.
    ASSERT_EQ(objects.size(), 2u);
    auto* source = dynamic_cast<GOPath*>(objects[0]);
    auto* copy = dynamic_cast<GOPath*>(objects[1]);
    ASSERT_TRUE(source && copy);
    EXPECT_FALSE(IsVarnish(source->GetFillColor()));
    EXPECT_TRUE(IsVarnish(copy->GetFillColor()));
    EXPECT_TRUE(IsVarnish(copy->GetStrokeColor()));
    EXPECT_TRUE(copy->IsStroked());
    EXPECT_EQ(copy->GetFillRule(), source->GetFillRule());
    EXPECT_TRUE(copy->GetFillOverprint());
    EXPECT_TRUE(copy->GetStrokeOverprint());
    EXPECT_FALSE(source->GetFillOverprint());
    // The mark is what tells the inserted object from its source for later steps of an action
    // list, so it must be on the copy and not on the source.
    EXPECT_TRUE((copy->GetFlags() & GOVSetLastAdded::kLastAddedFlag) != 0);
    EXPECT_FALSE((source->GetFlags() & GOVSetLastAdded::kLastAddedFlag) != 0);
}

// Text rendering mode 1 strokes the glyphs without filling them. The yellow fill colour is set but
// not painted, and the copy must leave it alone: varnish goes only where the source puts ink.
TEST_F(GOVChangeCreateVarnishTest, StrokedTextKeepsItsFill) {
    auto document = Make("text", {"0 0 1 0 k BT /F1 24 Tf 1 Tr 10 10 Td (Hi) Tj ET"});
    Run(*document, new GOVChangeCreateVarnish(GString("Varnish"), false));
    const std::vector<GOContentObject*> objects = Objects(*document);
    ASSERT_EQ(objects.size(), 2u);
    auto* source = dynamic_cast<GOText*>(objects[0]);
    auto* copy = dynamic_cast<GOText*>(objects[1]);
    ASSERT_TRUE(source && copy);
    EXPECT_TRUE(IsVarnish(copy->GetStrokeColor()));
    EXPECT_FALSE(IsVarnish(copy->GetFillColor()));
    EXPECT_FALSE(copy->IsFilled());
    EXPECT_FALSE(copy->GetStrokeOverprint());
}

// These sources have no single colour that a copy could swap for varnish, so a filled path over
// their area is expected instead of a second object of the same kind.
TEST_F(GOVChangeCreateVarnishTest, ImagesFormsAndShadingsAreCoveredByRectangles) {
    const struct {
        const char* name;
        const char* content;
        GRectBase<double> box;  // of the rectangle, in the content's space
        bool stroked;
    } cases[] = {
        {"image", "q 40 0 0 20 30 60 cm /Im0 Do Q", {30, 60, 70, 80}, false},
        {"form", "q 1 0 0 1 20 110 cm /Fm0 Do Q", {20, 110, 60, 150}, false},
        {"clipped shading", "q 110 10 60 60 re W n /Sh0 sh Q", {110, 10, 170, 70}, true},
        {"shading without clip", "/Sh0 sh", {-15000, -15000, 15000, 15000}, true},
    };
    // The expected boxes follow from the contents. The image's unit square under "40 0 0 20 30 60
    // cm" spans 30 to 70 and 60 to 80. The form's 40 by 40 box moved by 20, 110 spans 20 to 60 and
    // 110 to 150. The clipped shading takes its clip, 110 to 170 and 10 to 70. Without a clip the
    // shading has no bounds of its own, and a fixed square of 15000 to each side stands in.
    for (const auto& c : cases) {
        auto document = Make(c.name, {c.content});
        Run(*document, new GOVChangeCreateVarnish(GString("Varnish"), false));
        const std::vector<GOContentObject*> objects = Objects(*document);
        ASSERT_GE(objects.size(), 2u) << c.name;
        // The rectangle follows its source at the page's level.
        auto* rectangle = dynamic_cast<GOPath*>(objects[1]);
        ASSERT_TRUE(rectangle) << c.name;
        EXPECT_TRUE(IsVarnish(rectangle->GetFillColor())) << c.name;
        EXPECT_EQ(rectangle->GetFillRule(), 2) << c.name;
        EXPECT_EQ(rectangle->IsStroked(), c.stroked) << c.name;
        GRectBase<double> box;
        // The box of a stroked path includes the stroke. For the clipped shading it reads 109.5 to
        // 170.5 across, and taking 0.5 off each side brings back 110 to 170.
        rectangle->GetBoundingBox(box);
        if (c.stroked) {
            // The stroke's half width lies around the rectangle.
            box = GRectBase<double>(box.left + 0.5, box.bottom + 0.5, box.right - 0.5, box.top - 0.5);
        }
        EXPECT_NEAR(box.left, c.box.left, 1e-6) << c.name;
        EXPECT_NEAR(box.bottom, c.box.bottom, 1e-6) << c.name;
        EXPECT_NEAR(box.right, c.box.right, 1e-6) << c.name;
        EXPECT_NEAR(box.top, c.box.top, 1e-6) << c.name;
    }
}

// An image mask is painted in the current fill colour, so a copy with another mask colour covers
// the very same samples. That is why it is copied, whereas an ordinary image gets a rectangle.
TEST_F(GOVChangeCreateVarnishTest, AnImageMaskIsCopiedInTheVarnishColour) {
    auto document = Make("mask", {"0 0 0 1 k q 20 0 0 20 10 10 cm /Mk0 Do Q"});
    Run(*document, new GOVChangeCreateVarnish(GString("Varnish"), true));
    const std::vector<GOContentObject*> objects = Objects(*document);
    ASSERT_EQ(objects.size(), 2u);
    auto* source = dynamic_cast<GOImage*>(objects[0]);
    auto* copy = dynamic_cast<GOImage*>(objects[1]);
    ASSERT_TRUE(source && copy);
    EXPECT_TRUE(copy->IsImageMask());
    EXPECT_TRUE(IsVarnish(copy->GetMaskColor()));
    EXPECT_FALSE(IsVarnish(source->GetMaskColor()));
    EXPECT_TRUE(copy->GetFillOverprint());
}

TEST_F(GOVChangeCreateVarnishTest, EachDocumentGetsItsOwnSeparationAndTheFilesStaySound) {
    // One fix over two documents: a varnish space made in each.
    GOVChangeCreateVarnish fix(GString("Varnish"), false);
    // Both documents and both spaces are kept to the end of the test. Were the first space freed
    // early, the second could be given the same address and the comparison of pointers below would
    // mean nothing.
    std::vector<std::unique_ptr<GODocument>> documents;
    std::vector<GSharedObject<GOColorSpaceResource>> spaces;
    for (const char* name : {"first", "second"}) {
        documents.push_back(Make(name, {"0 1 0 0 k 10 10 50 50 re f"}));
        govdoctest::RunVisitorOverPages(fix, *documents.back());
        spaces.emplace_back(fix.GetVarnishColor().GetColorSpace());
        ASSERT_TRUE(spaces.back().Get()) << name;
        // The space has to be an object of the document it is used in; one carried over from the
        // first document would fail here on the second pass.
        EXPECT_EQ(spaces.back()->GetObject().GetDoc().GetObjectImp(), documents.back()->GetGADoc().GetObjectImp())
            << name;
    }
    EXPECT_NE(spaces[0].Get(), spaces[1].Get());

    // One chain run over two files: each saved file has its varnish
    // Separation and is sound.
    GOVTable chain;
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    chain.Append(new GOVChangeCreateVarnish(GString("Varnish"), false));
    GOVDefaultActor actor;
    // The chain is deliberately built once, outside the loop, so that anything the fix keeps from
    // the third file would show in the fourth.
    for (const char* name : {"third", "fourth"}) {
        auto document = Make(name, {"0 1 0 0 k 10 10 50 50 re f"});
        actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
        const std::string file = Save(*document, std::string(name) + "-varnish.pdf");
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", file}), 0) << file;
        std::string text;
        // The qdf form without object streams leaves the dictionaries and arrays as plain text, so
        // names can be searched for directly. The "-" sends the result to standard output, where
        // it is captured.
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", file, "-"}, text), 0);
        const size_t separation = text.find("/Separation");
        ASSERT_NE(separation, std::string::npos) << file;
        EXPECT_NE(text.find("/Varnish", separation), std::string::npos) << text.substr(separation, 200);
    }
}

// The path lives on the stack and is in no page content, so there is no place behind it for a
// copy. The fix must then return 0 and log nothing. The path is a proper filled rectangle, so
// emptiness cannot be the reason.
TEST_F(GOVChangeCreateVarnishTest, NothingIsRecordedWhenTheSourceIsNotInTheWalkedContent) {
    GOVChangeCreateVarnish fix(GString("Varnish"), false);
    // Without logging switched on, the empty log at the end would prove nothing.
    fix.EnableLogging(true);
    fix.PrepareConfiguration();
    GODocument document(true);
    GOContextScope scope(&document);
    GOPath path;
    auto* square = new GOSubPath();
    square->SetRectangle(GRectBase<double>(0, 0, 10, 10));
    path.AppendSubPath(square);
    path.SetFillRule(2);
    EXPECT_EQ(fix.ChangePath(&path), 0);
    EXPECT_TRUE(govdoctest::Logged(fix).empty());
}

TEST_F(GOVChangeCreateVarnishTest, SettingsStorageAndTexts) {
    GOVChangeCreateVarnish fix(GString("Varnish"), true);
    EXPECT_EQ(fix.GetIdentityCode(), 2060);
    GString text;
    fix.GetName(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Create varnish");
    fix.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Create varnish");
    EXPECT_EQ(fix.GetCertifyCategory(), 0xC01F080u);
    // Walking backwards matters because the copy is inserted behind its source, in the part
    // already passed. It is therefore not met in the same walk and varnished again.
    EXPECT_TRUE(fix.GetProcessingStrategy()->VisitsBackwards());

    govtest::GOVTStoredAction stored;
    fix.SaveParameters(stored.values);
    GAObject name;
    ASSERT_TRUE(stored.values.GetObject(1, name));
    EXPECT_EQ(name.GetType(), kGAString);
    GString read;
    EXPECT_TRUE(stored.values.GetString(1, read));
    EXPECT_EQ(govdoctest::UTF8(read), "Varnish");
    // Starts as the opposite of the stored value, so the check below passes only if GetBool really
    // writes it. The fix that loads the values starts with another name and overprint off for the
    // same reason.
    bool overprint = false;
    EXPECT_TRUE(stored.values.GetBool(2, overprint));
    EXPECT_TRUE(overprint);
    GOVChangeCreateVarnish back(GString("Other"), false);
    back.LoadParameters(stored.values);
    EXPECT_EQ(govdoctest::UTF8(back.GetVarnishName()), "Varnish");
    EXPECT_TRUE(back.GetOverprint());
    // Missing keys keep the members.
    govtest::GOVTStoredAction none;
    back.LoadParameters(none.values);
    EXPECT_EQ(govdoctest::UTF8(back.GetVarnishName()), "Varnish");

    // Named parameters of the wrong type are not taken.
    back.SetParameter(GBuffer("VarnishName"), GValue(GString("Gloss")));
    // An integer 0 would switch overprint off if it were converted. The flag staying true shows
    // that it is ignored, while the name, a proper string, is taken by ApplyParameters.
    back.SetParameter(GBuffer("Overprint"), GValue(int32_t(0)));
    back.ApplyParameters();
    EXPECT_EQ(govdoctest::UTF8(back.GetVarnishName()), "Gloss");
    EXPECT_TRUE(back.GetOverprint());
    std::unique_ptr<GOVisitorBase> copy(back.Clone());
    EXPECT_EQ(govdoctest::UTF8(dynamic_cast<GOVChangeCreateVarnish*>(copy.get())->GetVarnishName()), "Gloss");

    // The expansion: select all, clear the last-added marks, pop, the fix.
    GTable<GOVisitorBase*> expansion;
    // The caller has to delete the four entries, as the loop below does. Since fix itself is on
    // the stack, the last entry must be an object of its own.
    fix.AppendExpansion(expansion);
    ASSERT_EQ(expansion.Count(), 4);
    EXPECT_EQ(dynamic_cast<GOVSelectOperator*>(expansion[0])->GetCode(), 1);
    EXPECT_FALSE(dynamic_cast<GOVSetLastAdded*>(expansion[1])->GetSet());
    EXPECT_EQ(dynamic_cast<GOVSelectOperator*>(expansion[2])->GetCode(), 7);
    EXPECT_TRUE(dynamic_cast<GOVChangeCreateVarnish*>(expansion[3]));
    for (int32_t i = 0; i < expansion.Count(); ++i) delete expansion[i];

    // The prototype: an empty name, knocking out.
    std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(2060));
    auto* registered = dynamic_cast<GOVChangeCreateVarnish*>(prototype.get());
    ASSERT_TRUE(registered);
    EXPECT_TRUE(registered->GetVarnishName().IsEmpty());
    EXPECT_FALSE(registered->GetOverprint());

    // Report: "Fixed" and the message, counted from 2.
    govdoctest::LineCollector lines;
    // The collector is a local object, so the previous interpreter must be put back before it goes
    // out of scope. The check in between is an EXPECT for that reason: a fatal one would leave the
    // test with the collector still installed.
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&lines);
    XAReportRecordCursor record;
    EXPECT_TRUE(fix.WriteRecordReport(record));
    GODBInterpreter::ExchangeCurrent(previous);
    EXPECT_EQ(lines.lines, std::vector<std::string>{"301000 Created varnish"});
}

// The registered prototype starts with an empty name, so a fix made from it and not yet configured
// runs in just this state. It must still insert its varnish.
TEST_F(GOVChangeCreateVarnishTest, AnEmptyNameIsAccepted) {
    auto document = Make("empty", {"0 1 0 0 k 10 10 50 50 re f"});
    Run(*document, new GOVChangeCreateVarnish(GString(), false));
    const std::vector<GOContentObject*> objects = Objects(*document);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(IsVarnish(dynamic_cast<GOPath*>(objects[1])->GetFillColor()));
}

// Ghostscript's separations of a two-page fixture: the varnish plate has
// ink exactly where a process plate has (shapes, the image's unit square,
// the form's box, a clipped shading; on page 2 a shading without clip
// covers everything).
TEST_F(GOVChangeCreateVarnishTest, TheVarnishPlateCoversWhatIsPainted) {
    if (!ovtest::HaveTool("gs") || !govdoctest::HavePython("PIL")) GTEST_SKIP() << "gs or PIL missing";
    // The four areas on the first page do not overlap, so an error in one kind of object shows up
    // as differing pixels of its own and is not hidden beneath another.
    auto document = Make("plates", {"0.8 0 0 0 k 10 10 60 60 re f q 40 0 0 40 110 110 cm /Im0 Do Q "
                                    "q 1 0 0 1 20 110 cm /Fm0 Do Q q 110 10 60 60 re W n /Sh0 sh Q",
                                    "/Sh0 sh"});
    // Overprint must be on here. A varnish that knocks out would clear the process inks beneath
    // it, and the plates could no longer be compared.
    Run(*document, new GOVChangeCreateVarnish(GString("Varnish"), true));
    const std::string saved = Save(*document, "plates-varnish.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    // Ghostscript replaces %d with the page number. The script is given the same path up to "sep"
    // and the number of pages, so the two calls must be changed together.
    const std::string pattern = fScratch.File("sep%d.tif");
    ASSERT_EQ(ovtest::RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=tiffsep", "-r36", "-o",
                               pattern, saved}),
              0);
    const std::string script = ovtest::SourceFile("engine/VisitorLayer/Tests/Colour/GOVChangeCreateVarnishPlates.py");
    std::string out;
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, script, fScratch.File("sep"), "2"}, out), 0) << out;
    // Per page: pixels inked on a process plate, on the varnish plate, and
    // the pixels where the two differ.
    EXPECT_NE(out.find("page=1 "), std::string::npos) << out;
    EXPECT_EQ(out.find("differ=1"), std::string::npos) << out;
    // The 7 is the length of "differ=", and atoi stops at the first character that is no digit. A
    // difference of 0 would also come from two blank plates, hence the second check that the
    // varnish plate has ink. The blank after the 0 is part of the search text, so only a count of
    // exactly zero matches.
    for (const std::string& line : govdoctest::Lines(out)) {
        const size_t at = line.find("differ=");
        ASSERT_NE(at, std::string::npos) << out;
        EXPECT_EQ(std::atoi(line.c_str() + at + 7), 0) << line;
        EXPECT_EQ(line.find("varnish=0 "), std::string::npos) << line;
    }
}

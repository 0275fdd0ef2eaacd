// The check of objects that need PostScript LanguageLevel 3, over a page
// that pikepdf made with one object of each kind, LanguageLevel 2 ones
// beside them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GOContentParser.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOVCheckDocNeedsPostScript3.h"
#include "GOVDefault.h"
#include "GOVDocumentTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectPostScript3Objects.h"
#include "GOVisitorTestSupport.h"
#include "GOLexerTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;

namespace {

// The page draws, in order: an RGB path (2), an axial shading with sh (3),
// a path filled in DeviceN (3), a path stroked in Separation (2), a
// colour-key masked image (3), an image with a stencil mask image (3), a
// plain RGB image (2), a DeviceN image (3), an Indexed-over-DeviceN image
// (3), an inline gray image (2) and text in DeviceN (3).
const char* const kGOVPS3MakeFixture = R"PY(
import sys, pikepdf
pdf = pikepdf.new()
N = pikepdf.Name
tint = pikepdf.Dictionary(FunctionType=2, Domain=[0, 1], C0=[0, 0, 0, 0], C1=[0, 0, 0, 1], N=1)
devicen = pikepdf.Array([N.DeviceN, pikepdf.Array([N("/Spot1")]), N.DeviceCMYK, pdf.make_indirect(tint)])
separation = pikepdf.Array([N.Separation, N("/Spot2"), N.DeviceCMYK, pdf.make_indirect(tint)])
def image(cs, data, **extra):
    s = pikepdf.Stream(pdf, data)
    s.Type = N.XObject; s.Subtype = N.Image; s.Width = 2; s.Height = 2; s.BitsPerComponent = 8; s.ColorSpace = cs
    for k, v in extra.items(): s[N("/" + k)] = v
    return pdf.make_indirect(s)
mask = pikepdf.Stream(pdf, b"\x00\x00")
mask.Type = N.XObject; mask.Subtype = N.Image; mask.Width = 2; mask.Height = 2; mask.BitsPerComponent = 1
mask.ImageMask = True
xobjects = pikepdf.Dictionary({
  "/ImKey": image(N.DeviceRGB, b"\x10" * 12, Mask=pikepdf.Array([0, 20, 0, 20, 0, 20])),
  "/ImStencil": image(N.DeviceRGB, b"\x10" * 12, Mask=pdf.make_indirect(mask)),
  "/ImPlain": image(N.DeviceRGB, b"\x10" * 12),
  "/ImDeviceN": image(devicen, b"\x10" * 4),
  "/ImIndexed": image(pikepdf.Array([N.Indexed, devicen, 1, pikepdf.String(b"\x00\xff")]), b"\x00\x01\x00\x01"),
})
shading = pikepdf.Dictionary(ShadingType=2, ColorSpace=N.DeviceGray, Coords=[0, 0, 100, 0],
                             Function=pikepdf.Dictionary(FunctionType=2, Domain=[0, 1], C0=[0], C1=[1], N=1))
font = pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N.Helvetica)
resources = pikepdf.Dictionary(XObject=xobjects, Shading=pikepdf.Dictionary(Sh1=shading),
                               ColorSpace=pikepdf.Dictionary(CsN=devicen, CsS=separation),
                               Font=pikepdf.Dictionary(F1=font))
content = b"""
1 0 0 rg 0 0 10 10 re f
q /Sh1 sh Q
/CsN cs 1 scn 10 10 10 10 re f
/CsS CS 1 SCN 0 0 m 50 50 l S
q 10 0 0 10 0 0 cm /ImKey Do Q
q 10 0 0 10 0 0 cm /ImStencil Do Q
q 10 0 0 10 0 0 cm /ImPlain Do Q
q 10 0 0 10 0 0 cm /ImDeviceN Do Q
q 10 0 0 10 0 0 cm /ImIndexed Do Q
q 10 0 0 10 0 0 cm BI /W 2 /H 2 /CS /G /BPC 8 ID \x10\x10\x10\x10 EI Q
BT /F1 12 Tf /CsN cs 1 scn 10 50 Td (Spot) Tj ET
"""
page = pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200], Resources=resources,
                          Contents=pdf.make_stream(content))
pdf.pages.append(pikepdf.Page(page))
pdf.save(sys.argv[1])
)PY";

}  // namespace

// Builds small PDF files with pikepdf, parses their first page into recorded content and walks
// visitors over it to see which objects count as needing LanguageLevel 3. Both tests take the same
// path: script to file, file to GODocument, page stream through GOContentParser into a
// GOVTestPageContent, then Accept with the visitor under test. The selection is judged by one
// verdict per element in walk order, so the drawing order in a script and the expected list must
// change together. The check is judged by its log, which depends on selection marks laid on the
// content beforehand.
class GOVPostScript3Test : public DocumentTest {};

TEST_F(GOVPostScript3Test, PostScript3ObjectsAreSelectedAndReportedOneByOne) {
    // The fixture comes from a pikepdf script, so without that module there is nothing to parse
    // and the test is skipped, not failed.
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    ovtest::ScratchDir scratch;
    const std::string fixture = scratch.File("levels.pdf");
    // ASSERT ends the test here if the script fails, since everything below reads the file it
    // writes.
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVPS3MakeFixture, fixture}), 0);
    // qpdf is optional: where it is installed it confirms that the fixture is well formed, so a
    // wrong verdict below can be looked for in the engine. Without it the test simply goes on.
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", fixture}), 0);
    }
    GODocument document{GPathName(fixture.c_str())};
    GSharedObject<GOPage> page = document.GetPage(0);
    ASSERT_NE(page.Get(), nullptr);
    govtest::GOVTestPageContent content;
    GOContentParser parser;
    // The resource manager goes in with the stream because the content refers to colour spaces,
    // images and the font by resource key: /CsN, for one, is a DeviceN space only by way of the
    // page's ColorSpace resources.
    parser.Parse(golexertest::PageContents(page->GetDict()), page->GetResourceManager(), content);

    govdoctest::SelectionVerdicts<GOVSelectPostScript3Objects> verdicts;
    content.Accept(verdicts);
    // The vectors must agree in length as well as in value, so an element missed or walked twice
    // fails too. Read by position against the script: index 2 is the path filled in /CsN and true,
    // index 3 the path stroked in /CsS and false, index 9 the inline gray image and false.
    EXPECT_EQ(verdicts.verdicts,
              std::vector<bool>({false, true, true, false, true, true, false, true, true, false, true}));

    GOVCheckDocNeedsPostScript3 check;
    check.EnableLogging(true);
    check.PrepareConfiguration();
    // The two marking walks are matched by the two pop walks at the end. selectNone is laid on
    // while the marks of selectAll are still in place, so the second check must go by the newest
    // marks to report nothing.
    govdoctest::ElementMarks selectAll(true, true), selectNone(true, false), pop(false, false);
    content.Accept(selectAll);
    // The marks have to be on the content before the check walks it. Every element is marked, yet
    // only the seven that got true above may be logged, so the check also judges the level itself.
    content.Accept(check);
    std::vector<std::string> hits = Logged(check);
    EXPECT_EQ(hits.size(), 7u);
    for (const std::string& hit : hits) EXPECT_EQ(hit, "Instances=0");

    // Objects the chain did not select are not reported.
    GOVCheckDocNeedsPostScript3 unselected;
    unselected.EnableLogging(true);
    unselected.PrepareConfiguration();
    content.Accept(selectNone);
    content.Accept(unselected);
    EXPECT_TRUE(Logged(unselected).empty());
    content.Accept(pop);
    content.Accept(pop);

    // dynamic_cast yields null for a null pointer as well as for an object of another class, so
    // this one expectation covers both wrong results of Create.
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVCheckDocNeedsPostScript3::kIdentity));
    EXPECT_NE(dynamic_cast<GOVCheckDocNeedsPostScript3*>(made.get()), nullptr);
}

namespace {

// Paths and text painted with a shading pattern (3 each), beside a path
// filled with a tiling pattern (2) and a plain one (2): fill of a path,
// stroke of a path, filled text, stroked text (Tr 1), tiling (the path
// of its cell follows it in the walk), plain.
const char* const kGOVPS3MakePatternFixture = R"PY(
import sys, pikepdf
pdf = pikepdf.new()
N = pikepdf.Name
shading = pikepdf.Dictionary(ShadingType=2, ColorSpace=N.DeviceRGB, Coords=[0, 0, 100, 0],
                             Function=pikepdf.Dictionary(FunctionType=2, Domain=[0, 1], C0=[1, 0, 0], C1=[0, 0, 1], N=1))
smooth = pdf.make_indirect(pikepdf.Dictionary(Type=N.Pattern, PatternType=2, Shading=shading))
tile = pikepdf.Stream(pdf, b"0 0 5 5 re f")
tile.Type = N.Pattern; tile.PatternType = 1; tile.PaintType = 1; tile.TilingType = 1
tile.BBox = [0, 0, 10, 10]; tile.XStep = 10; tile.YStep = 10; tile.Resources = pikepdf.Dictionary()
font = pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N.Helvetica)
resources = pikepdf.Dictionary(Pattern=pikepdf.Dictionary(Sm=smooth, Ti=pdf.make_indirect(tile)),
                               Font=pikepdf.Dictionary(F1=font))
content = b"""
/Pattern cs /Sm scn 0 0 50 50 re f
/Pattern CS /Sm SCN 0 0 m 50 50 l S
BT /F1 12 Tf /Pattern cs /Sm scn 10 60 Td (Fill) Tj ET
BT /F1 12 Tf 1 Tr /Pattern CS /Sm SCN 0 g 10 80 Td (Stroke) Tj ET
/Pattern cs /Ti scn 0 0 50 50 re f
0 g 0 0 10 10 re f
"""
page = pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200], Resources=resources,
                          Contents=pdf.make_stream(content))
pdf.pages.append(pikepdf.Page(page))
pdf.save(sys.argv[1])
)PY";

}  // namespace

// The level hangs on the pattern's type and not on the use of /Pattern: /Sm has PatternType 2 and
// /Ti has PatternType 1, and the content sets both with the same operators.
TEST_F(GOVPostScript3Test, ShadingPatternFillsAndStrokesNeedLevel3) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    ovtest::ScratchDir scratch;
    const std::string fixture = scratch.File("patterns.pdf");
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVPS3MakePatternFixture, fixture}), 0);
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", fixture}), 0);
    }
    GODocument document{GPathName(fixture.c_str())};
    GSharedObject<GOPage> page = document.GetPage(0);
    ASSERT_NE(page.Get(), nullptr);
    govtest::GOVTestPageContent content;
    GOContentParser parser;
    parser.Parse(golexertest::PageContents(page->GetDict()), page->GetResourceManager(), content);
    govdoctest::SelectionVerdicts<GOVSelectPostScript3Objects> verdicts;
    content.Accept(verdicts);
    // Seven verdicts for six painting lines: four objects in /Sm, the path filled with /Ti, the 0
    // 0 5 5 rectangle inside the tile's cell, and the plain path. The stroked text also sets 0 g,
    // so its true can only come from the stroke colour, as Tr 1 paints outlines alone.
    EXPECT_EQ(verdicts.verdicts, std::vector<bool>({true, true, true, true, false, false, false}));
}

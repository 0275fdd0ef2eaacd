// Removing image alternates over a two-page file that pikepdf made, each
// choice of the image to keep, checked on the saved file with pikepdf and
// qpdf --check: what each placement shows, that the placements of one
// image still share one object, and that no Alternates remain.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GODocument.h"
#include "GOVChangeRemoveAlternates.h"
#include "GOVDocumentTestSupport.h"
#include "GOVImageFacts.h"
#include "GOVInformFactsTestSupport.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GValue.h"
#include "OvTestSupport.h"

namespace {

// Image A (10 wide) with alternates B (20, the default for printing) and C
// (5); image D (30) with alternate E (40), none the default. Page 1 draws
// A twice and D, page 2 draws A.
const char* const kGOVAlternatesFixture = R"PY(
import sys, pikepdf
N = pikepdf.Name
pdf = pikepdf.new()
def image(w):
    s = pikepdf.Stream(pdf, bytes([w]) * (w * 2))
    s.Type = N.XObject; s.Subtype = N.Image; s.Width = w; s.Height = 2; s.BitsPerComponent = 8
    s.ColorSpace = N.DeviceGray
    return pdf.make_indirect(s)
a, b, c, d, e = image(10), image(20), image(5), image(30), image(40)
a.Alternates = pikepdf.Array([pikepdf.Dictionary(Image=b, DefaultForPrinting=True), pikepdf.Dictionary(Image=c)])
d.Alternates = pikepdf.Array([pikepdf.Dictionary(Image=e)])
def page(content, **xobjects):
    p = pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200],
        Resources=pikepdf.Dictionary(XObject=pikepdf.Dictionary(**xobjects)), Contents=pikepdf.Stream(pdf, content))
    pdf.pages.append(pikepdf.Page(p))
page(b"q 50 0 0 50 0 0 cm /A Do Q q 50 0 0 50 60 0 cm /A Do Q q 50 0 0 50 120 0 cm /D Do Q", A=a, D=d)
page(b"q 50 0 0 50 0 0 cm /A Do Q", A=a)
pdf.save(sys.argv[1])
)PY";

// One line per placement: "page width object", then "alternates N" with
// the number of image streams that still have Alternates.
const char* const kGOVAlternatesDescribe = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
for i, page in enumerate(pdf.pages):
    xobjects = page.Resources.XObject
    for operands, operator in pikepdf.parse_content_stream(page):
        if str(operator) == "Do":
            x = xobjects[operands[0]]
            print(i + 1, int(x.Width), x.objgen[0])
print("alternates", sum(1 for o in pdf.objects if isinstance(o, pikepdf.Stream) and "/Alternates" in o))
)PY";

}  // namespace

class GOVChangeRemoveAlternatesTest : public govdoctest::DocumentTest {};

TEST_F(GOVChangeRemoveAlternatesTest, KeptImageBecomesTheImageAndStaysShared) {
    if (!govdoctest::HavePython("pikepdf") || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs pikepdf and qpdf";
    const struct {
        int32_t keep;
        int a, d;  // the widths the placements of A and D show afterwards
    } cases[] = {{0, 20, 30}, {1, 5, 30}, {2, 20, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keep);
        ovtest::ScratchDir scratch;
        const std::string fixture = scratch.File("alternates.pdf"), saved = scratch.File("saved.pdf");
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVAlternatesFixture, fixture}), 0);
        {
            GODocument document{GPathName(fixture.c_str())};
            GrReportDatabase database;
            GrReportDatabaseScope current(&database);
            GOVTable table;
            govinform::RunOverFile(document, table, {new GOVChangeRemoveAlternates(c.keep)});
            document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        }
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        std::string output;
        ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", kGOVAlternatesDescribe, saved}, output), 0);
        const std::vector<std::string> lines = govdoctest::Lines(output);
        ASSERT_EQ(lines.size(), 5u) << output;
        int page[4] = {}, width[4] = {}, object[4] = {};
        for (int i = 0; i < 4; ++i) ASSERT_EQ(std::sscanf(lines[i].c_str(), "%d %d %d", &page[i], &width[i], &object[i]), 3);
        EXPECT_EQ(width[0], c.a);
        EXPECT_EQ(width[1], c.a);
        EXPECT_EQ(width[2], c.d);
        EXPECT_EQ(width[3], c.a);
        // Both pages' placements of A name one object.
        EXPECT_EQ(object[0], object[1]);
        EXPECT_EQ(object[0], object[3]);
        EXPECT_EQ(lines[4], "alternates 0");
    }
}

TEST_F(GOVChangeRemoveAlternatesTest, IdentityStoredKeepAndNamedParameter) {
    GOVChangeRemoveAlternates fix(2);
    EXPECT_EQ(fix.GetIdentityCode(), 3134);
    govtest::GOVTStoredAction holder;
    fix.SaveParameters(holder.values);
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(3134));
    ASSERT_NE(made.get(), nullptr);
    const GOVisitorBase& created = *made;
    ASSERT_EQ(typeid(created), typeid(GOVChangeRemoveAlternates));
    made->LoadParameters(holder.values);
    EXPECT_EQ(static_cast<GOVChangeRemoveAlternates&>(*made).GetKeep(), 2);
    fix.SetParameter(GBuffer("Keep"), GValue(int32_t(1)));
    fix.ApplyParameters();
    EXPECT_EQ(fix.GetKeep(), 1);
}

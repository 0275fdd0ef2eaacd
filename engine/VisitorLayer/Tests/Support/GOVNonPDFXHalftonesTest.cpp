// The halftones PDF/X does not accept, on a page that pikepdf made with one
// graphics state per kind of halftone: selected, removed, and gone from the
// page written back (pikepdf reads the saved file; qpdf --check stays
// clean).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GOContent.h"
#include "GOContentParser.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GORenderTestSupport.h"
#include "GOVDefault.h"
#include "GOVDocumentTestSupport.h"
#include "GOVCheckPDFXHalftone.h"
#include "GOVNonPDFXHalftones.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "GOLexerTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;

namespace {

// One filled square per graphics state, in this order: a plain type 1
// halftone, a named type 1, a type 6 threshold stream, a type 5 of
// process colorants and Default, a type 5 with a spot colorant, the
// device's own (/Default).
const char* const kGOVHTMakeFixture = R"PY(
import sys, pikepdf
N = pikepdf.Name
pdf = pikepdf.new()
def t1(**extra):
    d = pikepdf.Dictionary(Type=N.Halftone, HalftoneType=1, Frequency=60, Angle=45, SpotFunction=N.Round)
    for k, v in extra.items(): d[N("/" + k)] = v
    return d
threshold = pikepdf.Stream(pdf, bytes(range(16)))
threshold.Type = N.Halftone; threshold.HalftoneType = 6; threshold.Width = 4; threshold.Height = 4
halftones = [
    t1(),
    t1(HalftoneName=pikepdf.String("Fine")),
    pdf.make_indirect(threshold),
    pikepdf.Dictionary({"/Type": N.Halftone, "/HalftoneType": 5, "/Cyan": t1(), "/Black": t1(), "/Default": t1()}),
    pikepdf.Dictionary({"/Type": N.Halftone, "/HalftoneType": 5, "/Spot1": t1(), "/Default": t1()}),
    N.Default,
]
states = pikepdf.Dictionary({"/GS%d" % i: pikepdf.Dictionary(Type=N.ExtGState, HT=ht) for i, ht in enumerate(halftones)})
content = b"".join(b"q /GS%d gs %d 0 10 10 re f Q\n" % (i, 10 * i) for i in range(len(halftones)))
page = pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 100, 100], Resources=pikepdf.Dictionary(ExtGState=states),
                          Contents=pdf.make_stream(content))
pdf.pages.append(pikepdf.Page(page))
pdf.save(sys.argv[1])
)PY";

// The halftone in effect for each square the page fills, in order
// ("Default" for the device's own, whether named or inherited), "T<type>"
// with "N" for a name, type 5 with its colorants.
const char* const kGOVHTDescribe = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
page = pdf.pages[0]
states = page.Resources.get("/ExtGState", pikepdf.Dictionary())
def describe(ht):
    if isinstance(ht, pikepdf.Name): return str(ht)[1:]
    d = ht if isinstance(ht, pikepdf.Dictionary) else ht.stream_dict
    out = "T%d" % int(d.HalftoneType) + ("N" if "/HalftoneName" in d else "")
    if int(d.HalftoneType) == 5:
        out += ":" + ",".join(sorted(k[1:] for k in d.keys() if k not in ("/Type", "/HalftoneType", "/HalftoneName")))
    return out
current, stack = "Default", []
for operands, op in pikepdf.parse_content_stream(page):
    op = str(op)
    if op == "q": stack.append(current)
    elif op == "Q": current = stack.pop()
    elif op == "gs" and "/HT" in states[operands[0]]: current = describe(states[operands[0]].HT)
    elif op in ("f", "F", "f*", "B", "B*", "b", "b*"): print(current)
)PY";

std::vector<std::string> GOVHTDescribe(const std::string& file) {
    std::string output;
    if (ovtest::RunToolCapture({govdoctest::kPython, "-c", kGOVHTDescribe, file}, output) != 0) return {};
    return govdoctest::Lines(output);
}

// Every element selected, then the fix over the content as a chain runs it.
void GOVHTRemove(GOVChangeRemoveNonPDFXHT& fix, GOContent& content) {
    govdoctest::ElementMarks selectAll(true, true);
    content.Accept(selectAll);
    fix.EnableLogging(true);
    fix.PrepareConfiguration();
    content.Accept(fix);
}

}  // namespace

class GOVNonPDFXHalftonesTest : public DocumentTest {};

TEST_F(GOVNonPDFXHalftonesTest, NonPDFXHalftonesAreSelectedAndRemoved) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    ovtest::ScratchDir scratch;
    const std::string fixture = scratch.File("halftones.pdf");
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVHTMakeFixture, fixture}), 0);
    EXPECT_EQ(GOVHTDescribe(fixture),
              std::vector<std::string>({"T1", "T1N", "T6", "T5:Black,Cyan,Default", "T5:Default,Spot1", "Default"}));

    // The selection on the parsed page; the fix over it; nothing left after.
    {
        GODocument document{GPathName(fixture.c_str())};
        GSharedObject<GOPage> page = document.GetPage(0);
        ASSERT_NE(page.Get(), nullptr);
        govtest::GOVTestPageContent content;
        GOContentParser parser;
        parser.Parse(golexertest::PageContents(page->GetDict()), page->GetResourceManager(), content);
        govdoctest::SelectionVerdicts<GOVSelectExtGState> before(GOVSelectExtGState(1));
        content.Accept(before);
        EXPECT_EQ(before.verdicts, std::vector<bool>({false, true, true, false, true, false}));
        GOVChangeRemoveNonPDFXHT fix;
        GOVHTRemove(fix, content);
        EXPECT_EQ(Logged(fix).size(), 3u);
        govdoctest::SelectionVerdicts<GOVSelectExtGState> after(GOVSelectExtGState(1));
        content.Accept(after);
        EXPECT_EQ(after.verdicts, std::vector<bool>(6, false));
    }

    // Written back: the accepted halftones stay, the others are gone.
    const std::string saved = scratch.File("saved.pdf");
    const std::vector<int32_t> written = gorendertest::WriteBackPages(fixture, saved, [](GOPage&, GOContent& content) {
        GOVChangeRemoveNonPDFXHT fix;
        GOVHTRemove(fix, content);
        return true;
    });
    ASSERT_EQ(written, std::vector<int32_t>({1}));
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    }
    EXPECT_EQ(GOVHTDescribe(saved), std::vector<std::string>({"T1", "Default", "Default", "T5:Black,Cyan,Default", "Default", "Default"}));

    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVChangeRemoveNonPDFXHT::kIdentity));
    EXPECT_NE(dynamic_cast<GOVChangeRemoveNonPDFXHT*>(made.get()), nullptr);
}

// PDF/A-2 asks for halftones of type 1 or 5 without a HalftoneName, and a
// type 5 halftone may screen a spot colorant: mode 2 selects the named and
// the threshold halftones alone. The check of that mode keeps it through
// its stored parameters; PDF/X's mode stores nothing.
TEST_F(GOVNonPDFXHalftonesTest, PDFA2HalftonesMayScreenSpotColorants) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    ovtest::ScratchDir scratch;
    const std::string fixture = scratch.File("halftones.pdf");
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVHTMakeFixture, fixture}), 0);
    GODocument document{GPathName(fixture.c_str())};
    GSharedObject<GOPage> page = document.GetPage(0);
    ASSERT_NE(page.Get(), nullptr);
    govtest::GOVTestPageContent content;
    GOContentParser parser;
    parser.Parse(golexertest::PageContents(page->GetDict()), page->GetResourceManager(), content);
    govdoctest::SelectionVerdicts<GOVSelectExtGState> pdfa(GOVSelectExtGState(2));
    content.Accept(pdfa);
    EXPECT_EQ(pdfa.verdicts, std::vector<bool>({false, true, true, false, false, false}));

    GOValueDict stored{GADict(Doc(), kGADirect)};
    GOVCheckPDFXHalftone(2).SaveParameters(stored);
    int32_t mode = 0;
    EXPECT_TRUE(stored.GetLong(0, mode));
    EXPECT_EQ(mode, 2);
    GOVCheckPDFXHalftone loaded;
    loaded.LoadParameters(stored);
    EXPECT_EQ(dynamic_cast<const GOVSelectExtGState*>(loaded.GetSelection())->GetMode(), 2);
    GOValueDict plain{GADict(Doc(), kGADirect)};
    GOVCheckPDFXHalftone().SaveParameters(plain);
    EXPECT_FALSE(plain.GetLong(0, mode));
}

// Removing structure information from page contents: the selected
// marked-content sequences are dissolved into the content around them,
// optional-content ones stay, and the saved page paints what it painted.
// The oracles are qpdf --check, pikepdf's reading of the written contents
// and pdftoppm renderings before and after.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GANumber.h"
#include "GODocument.h"
#include "GOMarkedContainer.h"
#include "GOTypeSet.h"
#include "GOVActor.h"
#include "GOContent.h"
#include "GOPage.h"
#include "GOVChangeBinding.h"
#include "GOVChangeRemoveMetaInfo.h"
#include "GOVCheckBinding.h"
#include "GOVDocumentIdentity.h"
#include "GOVSelectOperator.h"
#include "GOVSetLastAdded.h"
#include "GOVDefaultSelect.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFamilyTestSupport.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GORenderTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace {

// Selects every object, as the fix's own chain does.
class RemoveMetaInfoSelectAll : public GOVDefaultSelect {
public:
    GOVisitorBase* Clone() const override { return new RemoveMetaInfoSelectAll(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectObject(GOObject*) override { return true; }
};

// A page with: a Span sequence, a P sequence holding another one, a
// sequence tagged OC of a group that is off by default, an Artifact
// sequence whose properties are a membership dictionary, and a form whose
// content holds a Span sequence.
const char* const kRemoveMetaInfoFixture = R"PY(
import sys, pikepdf
pdf = pikepdf.new()
N = pikepdf.Name
ocg = pdf.make_indirect(pikepdf.Dictionary(Type=N.OCG, Name=pikepdf.String("Hidden")))
ocmd = pdf.make_indirect(pikepdf.Dictionary(Type=N.OCMD, OCGs=ocg))
pdf.Root.OCProperties = pikepdf.Dictionary(OCGs=[ocg], D=pikepdf.Dictionary(OFF=[ocg], Order=[ocg]))
form = pikepdf.Stream(pdf, b"/Span <</ActualText (f)>> BDC 1 1 0 rg 0 0 20 20 re f EMC")
form.Type = N.XObject; form.Subtype = N.Form; form.BBox = [0, 0, 20, 20]
content = b"""
/Span <</ActualText (a)>> BDC 1 0 0 rg 0 0 50 50 re f EMC
/P <</MCID 0>> BDC 0 1 0 rg 50 0 50 50 re f /Inner BMC 0 0 1 rg 100 0 20 20 re f EMC 0 1 1 rg 120 0 20 20 re f EMC
/OC /L1 BDC 0 0 1 rg 0 100 50 50 re f EMC
/Artifact /M1 BDC 1 0 1 rg 100 100 50 50 re f EMC
q 1 0 0 1 150 150 cm /Fm1 Do Q
"""
resources = pikepdf.Dictionary(Properties=pikepdf.Dictionary(L1=ocg, M1=ocmd),
                               XObject=pikepdf.Dictionary(Fm1=pdf.make_indirect(form)))
page = pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200], Resources=resources,
                          Contents=pdf.make_stream(content))
pdf.pages.append(pikepdf.Page(page))
pdf.save(sys.argv[1])
)PY";

// The tags of the sequences of each page and of the forms it names, one
// line each: "page N: tags" and "form: tags" (forms by name order; the
// writer may rename them).
const char* const kRemoveMetaInfoTags = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
def tags(stream):
    out = []
    for operands, op in pikepdf.parse_content_stream(stream):
        if str(op) in ("BDC", "BMC"): out.append(str(operands[0])[1:])
    return ",".join(out)
for number, page in enumerate(pdf.pages):
    print("page %d: %s" % (number + 1, tags(page)))
    xobjects = page.obj.get("/Resources", {}).get("/XObject", {})
    for name in sorted(xobjects.keys()):
        if xobjects[name].get("/Subtype") == "/Form": print("form: %s" % tags(xobjects[name]))
)PY";

std::string RemoveMetaInfoTagLines(const std::string& file) {
    std::string out;
    if (ovtest::RunToolCapture({govdoctest::kPython, "-c", kRemoveMetaInfoTags, file}, out) != 0) return "failed";
    return out;
}

class GOVRemoveMetaInfoContentTest : public govfamily::LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        SetChangeLogger(new govfamily::ChangeLog(changes));
    }
    // Selects everything, then the fix, over every page; saved to `out`.
    void RunAndSave(GODocument& document, int32_t flags, const std::string& out) {
        GOVTable chain;
        chain.Append(new RemoveMetaInfoSelectAll());
        chain.Append(new GOVChangeRemoveMetaInfo(flags));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        document.Save(GADocSaveParams(0, GPathName(out.c_str()), 0, 0));
    }
    int32_t Changes() const {
        int32_t count = 0;
        for (const std::string& line : changes) count += line == "LogChange";
        return count;
    }
    // Page `number` of both files renders alike; false when pdftoppm's
    // rendering of it does not repeat.
    bool RendersAlike(const std::string& before, const std::string& after, int32_t number, const std::string& name,
                      ovtest::ScratchDir& scratch) {
        gorendertest::Pnm a, b;
        std::string messages;
        EXPECT_TRUE(gorendertest::RenderPage(before, number, scratch.File("before"), a, &messages));
        if (gorendertest::RenderingVaries(messages)) return false;
        EXPECT_TRUE(gorendertest::RenderPage(after, number, scratch.File("after"), b));
        EXPECT_EQ(gorendertest::DifferingPixels(a, b), 0) << name;
        return true;
    }

    std::vector<std::string> changes;
};

}  // namespace

TEST_F(GOVRemoveMetaInfoContentTest, SequencesAreDissolvedAndOptionalContentStays) {
    if (!govdoctest::HavePython("pikepdf") || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "needs pikepdf, qpdf and pdftoppm";
    ovtest::ScratchDir scratch;
    const std::string fixture = scratch.File("marked.pdf");
    const std::string saved = scratch.File("saved.pdf");
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kRemoveMetaInfoFixture, fixture}), 0);
    ASSERT_EQ(RemoveMetaInfoTagLines(fixture), "page 1: Span,P,Inner,OC,Artifact\nform: Span\n");
    {
        GODocument document{GPathName(fixture.c_str())};
        RunAndSave(document, 0x40, saved);
    }
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    EXPECT_EQ(RemoveMetaInfoTagLines(saved), "page 1: OC,Artifact\nform: \n");
    EXPECT_EQ(Changes(), 4);  // Span, P, Inner and the form's Span
    // The hidden group stays hidden: a dissolved one would paint its square.
    EXPECT_TRUE(RendersAlike(fixture, saved, 1, "fixture", scratch));

    // Without the bit the contents are left as they are.
    changes.clear();
    const std::string untouched = scratch.File("untouched.pdf");
    {
        GODocument document{GPathName(fixture.c_str())};
        RunAndSave(document, 0x1 | 0x2 | 0x20, untouched);
    }
    EXPECT_EQ(RemoveMetaInfoTagLines(untouched), "page 1: Span,P,Inner,OC,Artifact\nform: Span\n");
    EXPECT_EQ(Changes(), 0);
}

TEST_F(GOVRemoveMetaInfoContentTest, OptionalContentIsToldByTagOrProperties) {
    GODocument document(true);
    const GADoc doc = document.GetGADoc();
    GADict group(doc, kGADirect), member(doc, kGADirect), plain(doc, kGADirect);
    group.Put(GName("Type"), GAName(doc, GBuffer("OCG"), kGADirect));
    member.Put(GName("Type"), GAName(doc, GBuffer("OCMD"), kGADirect));
    plain.Put(GName("MCID"), GANumber(doc, 3.0, kGADirect));
    struct Case {
        const char* tag;
        GADict properties;
        bool optional;
    };
    const std::vector<Case> cases = {
        {"OC", GADict(), true},          {"OC", plain, true},        {"Artifact", group, true},
        {"Span", member, true},          {"Span", plain, false},     {"P", GADict(), false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GOMarkedContainer> sequence(c.properties.IsValid()
                                                        ? new GOMarkedContainer(GBuffer(c.tag), c.properties)
                                                        : new GOMarkedContainer(GBuffer(c.tag)));
        EXPECT_EQ(GOVChangeRemoveMetaInfo::IsOptionalContent(sequence.get()), c.optional) << c.tag;
    }
}

// A tagged corpus page: after the fix the page holds no sequence but those
// of optional content, the file passes qpdf --check and renders as before.
TEST_F(GOVRemoveMetaInfoContentTest, CorpusPageLosesItsStructureSequences) {
    const std::string file = ovtest::CorpusDir() + "/bug1937438_from_word.pdf";
    if (access(file.c_str(), R_OK) != 0 || !govdoctest::HavePython("pikepdf") || !ovtest::HaveTool("qpdf") ||
        !ovtest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "needs the corpus, pikepdf, qpdf and pdftoppm";
    ovtest::ScratchDir scratch;
    const std::string saved = scratch.File("saved.pdf");
    const std::string before = RemoveMetaInfoTagLines(file);
    ASSERT_NE(before.find("page 1: "), std::string::npos) << before;
    ASSERT_NE(before.find("page 1: \n"), 0u) << "the page has marked content";
    ASSERT_EQ(before.find("OC"), std::string::npos) << "the page has no optional content";
    {
        GODocument document{GPathName(file.c_str())};
        RunAndSave(document, 0x40, saved);
    }
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    const std::string after = RemoveMetaInfoTagLines(saved);
    EXPECT_EQ(after.find("page 1: \n"), 0u) << after;
    EXPECT_GT(Changes(), 0);
    RendersAlike(file, saved, 1, "bug1937438_from_word.pdf 1", scratch);
}

TEST_F(GOVRemoveMetaInfoContentTest, ChangeKindsFollowTheFlags) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {0, 0},     {0x1, 8},     {0x2, 32},     {0x20, 32},    {0x4, 4},    {0x8, 4},
        {0x10, 4},  {0x40, 4},    {0x80, 4},     {0x100, 4},    {0x21, 40},  {0x1ff, 44},
    };
    for (const auto& c : cases) EXPECT_EQ(GOVChangeRemoveMetaInfo(c.first).GetChangeKinds(), c.second) << c.first;
    EXPECT_EQ(GOVChangeBinding(1).GetChangeKinds(), 32);
    EXPECT_EQ(GOVChangeTrappedFlag(false, 2).GetChangeKinds(), 4);
    EXPECT_EQ(GOVCheckBinding().GetChangeKinds(), 0);
    EXPECT_EQ(GOVSetLastAdded(false).GetChangeKinds(), 0);
}

TEST_F(GOVRemoveMetaInfoContentTest, ExpansionClearsTheLastAddedMarksFirst) {
    GOVChangeRemoveMetaInfo fix(0x41);
    GTable<GOVisitorBase*> steps;
    fix.AppendExpansion(steps);
    ASSERT_EQ(steps.Count(), 4);
    const auto* selectAll = dynamic_cast<GOVSelectOperator*>(steps[0]);
    const auto* clear = dynamic_cast<GOVSetLastAdded*>(steps[1]);
    const auto* pop = dynamic_cast<GOVSelectOperator*>(steps[2]);
    const auto* own = dynamic_cast<GOVChangeRemoveMetaInfo*>(steps[3]);
    ASSERT_TRUE(selectAll && clear && pop && own);
    EXPECT_EQ(selectAll->GetCode(), GOVSelectOperator::kSelectAll);
    EXPECT_FALSE(clear->GetSet());
    EXPECT_EQ(pop->GetCode(), GOVSelectOperator::kPop);
    EXPECT_EQ(own->GetFlags(), 0x41);
    EXPECT_NE(own, &fix);
    for (int32_t i = 0; i < steps.Count(); ++i) delete steps[i];
}

// Clearing takes the last-added mark off every object and leaves the other
// user flags; setting puts it back.
TEST_F(GOVRemoveMetaInfoContentTest, SetLastAddedTouchesOnlyItsMark) {
    std::unique_ptr<GODocument> document(
        govfamily::MakeDocument({"0 0 1 1 re f /Span BMC 0 0 2 2 re f EMC q 1 0 0 1 5 5 cm 0 0 3 3 re f Q"}));
    GSharedObject<GOPage> page = document->GetPage(0);
    GOContent* content = page->GetContent();
    ASSERT_NE(content, nullptr);
    ASSERT_GT(content->GetCount(), 1);
    std::vector<GOObject*> objects;
    for (int32_t i = 0; i < content->GetCount(); ++i) objects.push_back(content->GetAt(i));
    GOMarkedContainer* sequence = nullptr;
    for (GOObject* object : objects)
        if ((sequence = dynamic_cast<GOMarkedContainer*>(object)) != nullptr) break;
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->GetContent()->GetCount(), 1);
    objects.push_back(sequence->GetContent()->GetAt(0));
    for (GOObject* object : objects) object->SetFlags(0x1 | 0x2);

    GOVSetLastAdded clear(false);
    content->Accept(clear);
    for (GOObject* object : objects) EXPECT_EQ(object->GetFlags(), 0x1u);
    GOVSetLastAdded set(true);
    content->Accept(set);
    for (GOObject* object : objects) EXPECT_EQ(object->GetFlags(), 0x3u);
}

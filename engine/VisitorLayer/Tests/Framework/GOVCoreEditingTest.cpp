// The core editing visitors and the type and object selections over small
// files written object by object: which objects each selection picks, the
// stored form of the type selection, the user marks, copies added in front
// of or behind a content, texts and text clips split into characters (the
// split page must render as before), and the counted start of the layer
// that registers them. The oracles are the model read back, the report
// records, qpdf --check and pdftoppm renderings.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GOClipPath.h"
#include "GOContentParser.h"
#include "GOLexerTestSupport.h"
#include "GOClipText.h"
#include "GOContext.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOTextClippingGroup.h"
#include "GOVActor.h"
#include "GOVAddContentObject.h"
#include "GOVChangeMatrix.h"
#include "GOVChangeSplitInCharacters.h"
#include "GOVCoreLayer.h"
#include "GOVDefaultSelect.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectLastAdded.h"
#include "GOVSelectObjects.h"
#include "GOVSelectStackToUser.h"
#include "GOVSelectType.h"
#include "GOVSetLastAdded.h"
#include "GOVTable.h"
#include "GORenderTestSupport.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

using govfixture::Stream;

namespace {

// One letter per kind of object the recorder tells apart.
std::string CoreEditingKind(GOObject* object) {
    if (dynamic_cast<GOSubPath*>(object)) return "s";
    if (dynamic_cast<GOClipPath*>(object)) return "C";
    if (dynamic_cast<GOClipText*>(object)) return "T";
    if (dynamic_cast<GOTextClippingGroup*>(object)) return "G";
    if (dynamic_cast<GOPath*>(object)) return "p";
    if (dynamic_cast<GOText*>(object)) return "t";
    if (dynamic_cast<GOImage*>(object)) return "i";
    if (dynamic_cast<GOForm*>(object)) return "f";
    return "";
}

// Records, for every content object and sub-path it meets, its kind, the
// selection the earlier steps left and its user marks: "t1/2" is a
// selected text with mark 0x2; texts also show their bytes and text
// matrix translation ("t1/0(A@10,50)").
class CoreEditingRecorder : public GOVDefaultSelect {
public:
    explicit CoreEditingRecorder(std::vector<std::string>& lines) : fLines(lines) {}
    GOVisitorBase* Clone() const override { return new CoreEditingRecorder(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectObject(GOObject* object) override {
        const std::string kind = CoreEditingKind(object);
        if (kind.empty()) return false;
        std::string line = kind + (object->IsSelected() ? "1" : "0") + "/" + std::to_string(object->GetFlags());
        if (auto* text = dynamic_cast<GOTextBase*>(object)) {
            GBuffer bytes;
            text->GetBytes(bytes);
            const GMatrixBase<double>& m = text->GetTextMatrix();
            char where[64];
            std::snprintf(where, sizeof where, "@%g,%g", m.e, m.f);
            line += "(" + GBufferToStdString(bytes) + where + ")";
        }
        fLines.push_back(line);
        return false;
    }
    bool SelectSubPath(GOSubPath* object) override { return SelectObject(object); }

private:
    std::vector<std::string>& fLines;
};

GOTypeSet CoreEditingSet(std::initializer_list<int32_t> kinds) {
    GOTypeSet out;
    for (int32_t kind : kinds) out |= GOTypeSet(kind);
    return out;
}

std::vector<int32_t> CoreEditingCodes(const GTable<int32_t>& table) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < table.Count(); ++i) out.push_back(table[i]);
    return out;
}

std::string CoreEditingJoin(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += (out.empty() ? "" : " ") + line;
    return out;
}

class GOVCoreEditingTest : public govfixture::FixtureTest {
protected:
    // The steps, then the recorder, over every page; the recorder's lines.
    std::string Run(GODocument& document, std::vector<GOVisitorBase*> steps) {
        std::vector<std::string> lines;
        GOVTable chain;
        for (GOVisitorBase* step : steps) chain.Append(step);
        chain.Append(new CoreEditingRecorder(lines));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        return CoreEditingJoin(lines);
    }
    static std::string Page(const std::string& resources, int contents) {
        return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << " + resources + " >> /Contents " +
               std::to_string(contents) + " 0 R >>";
    }
    static constexpr const char* kCatalog = "<< /Type /Catalog /Pages 2 0 R >>";
    static constexpr const char* kHelvetica = "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";
    // A page of text, a path, a path clip (on the next path) and an image.
    std::unique_ptr<GODocument> Mixed(const std::string& name) {
        return Open(name, {kCatalog, govfixture::kPagesObject,
                           Page(std::string(kHelvetica) + " /XObject << /Im 5 0 R >>", 4),
                           Stream("", "BT /F1 20 Tf 10 50 Td (A) Tj ET 0 0 10 10 re f 0 0 50 50 re W n 5 5 5 5 re f "
                                      "q 10 0 0 10 100 100 cm /Im Do Q"),
                           Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 "
                                  "/ColorSpace /DeviceGray",
                                  "\x80")});
    }
};

TEST_F(GOVCoreEditingTest, TypeSelectionIdentitiesAndNames) {
    struct Case {
        GOTypeSet kinds;
        int32_t identity;
        const char* name;
    } cases[] = {
        {CoreEditingSet({28}), 1223, "Select forms"},
        {CoreEditingSet({53}), 1222, "Select images"},
        {CoreEditingSet({21, 17}), 1221, "Select line art"},
        {CoreEditingSet({15, 30}), 1225, "Select embedded PostScript fragments"},
        {CoreEditingSet({25}), 1220, "Select text segments"},
        {CoreEditingSet({24}), 4234, "Select clipping and non-clipping text"},
        {CoreEditingSet({27}), 1224, "Select XObjects"},
        {CoreEditingSet({3}), 4209, "Select all pages"},
        {GOTypeSet(GOTypeSet::kAnyClip), 4710, "Select clipping objects"},
        {GOTypeSet(GOTypeSet::kPaintingOrRetouch), 4233, "Select rendering objects"},
        {CoreEditingSet({17}), 4310, "Select subpaths"},
        {CoreEditingSet({23}), 4311, "Select shading objects"},
        {GOTypeSet(), 4740, "Select objects by type"},
        {CoreEditingSet({15}), 1225, "Select embedded PostScript fragments"},
        {CoreEditingSet({30, 25}), 1225, "Select embedded PostScript fragments"},
        {CoreEditingSet({6}), 4740, "Select objects by type"},
        {CoreEditingSet({25, 28}), 4740, "Select objects by type"},
    };
    for (const Case& c : cases) {
        GOVSelectType select(c.kinds);
        GString name;
        select.GetName(name);
        EXPECT_EQ(select.GetIdentityCode(), c.identity) << c.name;
        EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), c.name) << c.identity;
        EXPECT_EQ(select.GetVersion(), 2);
    }
}

TEST_F(GOVCoreEditingTest, TypeSelectionPicksByKind) {
    // The recorder sees, in walk order: the text, the path and its
    // sub-path, the clip path with its sub-path, the clipped path with its
    // sub-path, the image.
    struct Case {
        GOTypeSet kinds;
        const char* want;
    } cases[] = {
        {CoreEditingSet({25}), "t1/0(A@10,50) s0/0 p0/0 s0/0 C0/0 s0/0 p0/0 i0/0"},
        {CoreEditingSet({21, 17}), "t0/0(A@10,50) s1/0 p1/0 s0/0 C0/0 s1/0 p1/0 i0/0"},
        {CoreEditingSet({17}), "t0/0(A@10,50) s1/0 p0/0 s1/0 C0/0 s1/0 p0/0 i0/0"},
        {CoreEditingSet({53}), "t0/0(A@10,50) s0/0 p0/0 s0/0 C0/0 s0/0 p0/0 i1/0"},
    };
    for (const Case& c : cases) {
        auto document = Mixed("mixed.pdf");
        EXPECT_EQ(Run(*document, {new GOVSelectType(c.kinds)}), c.want) << c.want;
    }
}

TEST_F(GOVCoreEditingTest, TypeSelectionStoredForm) {
    govtest::GOVTStoredAction stored;
    GOTypeSet kinds(25);
    kinds |= GOTypeSet(28);
    GOVSelectType byType(kinds);
    ASSERT_EQ(byType.GetIdentityCode(), GOVSelectType::kByTypeIdentity);
    byType.SaveIdentity(stored.values);
    GTable<int32_t> codes, versions;
    ASSERT_TRUE(stored.values.GetLongTable(1, codes));
    EXPECT_EQ(CoreEditingCodes(codes), (std::vector<int32_t>{25, 28}));
    ASSERT_TRUE(stored.values.GetLongTable(GOVisitorBase::kKeyVersions, versions));
    EXPECT_EQ(CoreEditingCodes(versions), std::vector<int32_t>{2});

    // Loaded into the prototype's clone: the same kinds, the same identity.
    GOVSelectType prototype{GOTypeSet()};
    std::unique_ptr<GOVisitorBase> clone(prototype.Clone());
    clone->LoadIdentity(stored.values);
    auto& loaded = static_cast<GOVSelectType&>(*clone);
    EXPECT_TRUE(loaded.GetKinds() == kinds);
    EXPECT_EQ(loaded.GetIdentityCode(), GOVSelectType::kByTypeIdentity);

    // A named set stores only its version.
    GOValueDict& text = stored.Renew();
    GOVSelectType(GOTypeSet(25)).SaveIdentity(text);
    EXPECT_FALSE(text.Has(1));
    ASSERT_TRUE(text.GetLongTable(GOVisitorBase::kKeyVersions, versions));
    EXPECT_EQ(CoreEditingCodes(versions), std::vector<int32_t>{1});

    // Codes outside the model's kinds are ignored; no table selects nothing.
    struct Case {
        std::vector<int32_t> codes;
        bool put;
        GOTypeSet want;
    } cases[] = {{{0, -5, 97, 1000, 25}, true, GOTypeSet(25)}, {{}, true, GOTypeSet()}, {{}, false, GOTypeSet()}};
    for (const Case& c : cases) {
        GOValueDict& values = stored.Renew();
        GTable<int32_t> two;
        two.Append(2);
        values.PutLongTable(GOVisitorBase::kKeyVersions, two);
        GTable<int32_t> table;
        for (int32_t code : c.codes) table.Append(code);
        if (c.put) values.PutLongTable(1, table);
        GOVSelectType target{GOTypeSet(28)};
        target.LoadParameters(values);
        EXPECT_TRUE(target.GetKinds() == c.want);
    }
}

TEST_F(GOVCoreEditingTest, ObjectSelectionPicksTheListedObjects) {
    auto document = Mixed("listed.pdf");
    // First collect the paths, then select exactly them.
    GTable<GOObject*> paths;
    std::vector<GOVisitorBase*> steps;
    steps.push_back(new govfixture::PickSelect([&paths](GOObject* o) {
        if (dynamic_cast<GOPath*>(o)) paths.Append(o);
        return false;
    }));
    Run(*document, steps);
    ASSERT_EQ(paths.Count(), 2);
    // The same document, its pages still loaded: the pointers hold.
    EXPECT_EQ(Run(*document, {new GOVSelectObjects(paths)}), "t0/0(A@10,50) s0/0 p1/0 s0/0 C0/0 s0/0 p1/0 i0/0");
}

TEST_F(GOVCoreEditingTest, UserMarksFollowTheSelectionAndTheLastAddedFlag) {
    auto document = Mixed("marks.pdf");
    // Texts become user-selected; then a clearing last-added run keeps 0x1.
    EXPECT_EQ(Run(*document, {new GOVSelectType(GOTypeSet(25)), new GOVSelectStackToUser()}),
              "t1/1(A@10,50) s0/0 p0/0 s0/0 C0/0 s0/0 p0/0 i0/0");
    // The marker walks contents and clips, not sub-paths; a run without a
    // selection step finds everything selected.
    EXPECT_EQ(Run(*document, {new GOVSetLastAdded(true)}), "t1/3(A@10,50) s1/0 p1/2 s1/0 C1/2 s1/0 p1/2 i1/2");
    EXPECT_EQ(Run(*document, {new GOVSetLastAdded(false)}), "t1/1(A@10,50) s1/0 p1/0 s1/0 C1/0 s1/0 p1/0 i1/0");
    // Nothing selected: the user mark goes.
    EXPECT_EQ(Run(*document, {new govfixture::PickSelect([](GOObject*) { return false; }), new GOVSelectStackToUser()}),
              "t0/0(A@10,50) s0/0 p0/0 s0/0 C0/0 s0/0 p0/0 i0/0");
}

TEST_F(GOVCoreEditingTest, CopiesGoInFrontOrBehindMarkedAsAddedLast) {
    auto path = [](double x) {
        GOPath* made = new GOPath();
        GOSubPath* sub = new GOSubPath();
        sub->SetRectangle(GRectBase<double>(x, 0, x + 1, 1));
        made->AppendSubPath(sub);
        return made;
    };
    struct Case {
        int32_t position;
        const char* want;
    } cases[] = {
        // Sub-paths are walked before their path; the copies stand unselected.
        {GOVAddContentObject::kInFront, "s1/0 p1/0 s0/0 p0/2 s0/0 p0/2 | 0 1 2"},
        {GOVAddContentObject::kBehind, "s0/0 p0/2 s0/0 p0/2 s1/0 p1/0 | 2 1 0"},
        {5, "s1/0 p1/0 | 0"},
    };
    for (const Case& c : cases) {
        auto document = Open("add.pdf", {kCatalog, govfixture::kPagesObject, Page("", 4), Stream("", "0 0 1 1 re f")});
        GOVAddContentObject* add = new GOVAddContentObject(path(1), c.position);
        // A second object shared through a holder, as the page-number adder does.
        GOVAddContentObject::Holder holder = std::make_shared<GOVAddContentObject::Objects>();
        holder->Append(path(1));
        holder->Append(path(2));
        add->SetObjects(holder);
        std::unique_ptr<GOVisitorBase> clone(add->Clone());  // shares the objects, destroyed first
        const std::string walked = Run(*document, {new govfixture::PickSelect([](GOObject*) { return true; }), add});
        // The left edges of the paths in content order.
        std::vector<std::string> lefts;
        Run(*document, {new govfixture::PickSelect([&lefts](GOObject* o) {
                if (auto* p = dynamic_cast<GOPath*>(o)) {
                    GRectBase<double> box;
                    p->GetSubPath(0)->GetBoundingBox(box);
                    lefts.push_back(std::to_string(static_cast<int>(box.left)));
                }
                return false;
            })});
        EXPECT_EQ(walked + " | " + CoreEditingJoin(lefts), c.want) << c.position;
        clone.reset();
        // Only the copies are selected as added last.
        if (c.position == GOVAddContentObject::kInFront) {
            EXPECT_EQ(Run(*document, {new GOVSelectLastAdded()}), "s0/0 p0/0 s0/0 p1/2 s0/0 p1/2");
        }
    }
}

TEST_F(GOVCoreEditingTest, TheExpansionClearsEarlierMarksFirst) {
    GOVAddContentObject add;
    GTable<GOVisitorBase*> expansion;
    add.AppendExpansion(expansion);
    ASSERT_EQ(expansion.Count(), 4);
    EXPECT_NE(dynamic_cast<GOVSelectOperator*>(expansion[0]), nullptr);
    auto* clear = dynamic_cast<GOVSetLastAdded*>(expansion[1]);
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->GetSet());
    EXPECT_NE(dynamic_cast<GOVSelectOperator*>(expansion[2]), nullptr);
    EXPECT_NE(dynamic_cast<GOVAddContentObject*>(expansion[3]), nullptr);
    EXPECT_EQ(add.GetPosition(), GOVAddContentObject::kInFront);
    for (int32_t i = 0; i < expansion.Count(); ++i) delete expansion[i];
}

// Renders page 1; false when pdftoppm cannot or its rendering varies.
bool CoreEditingRender(const std::string& pdf, const std::string& prefix, gorendertest::Pnm& out) {
    std::string messages;
    return gorendertest::RenderPage(pdf, 1, prefix, out, &messages) && !gorendertest::RenderingVaries(messages);
}

TEST_F(GOVCoreEditingTest, TextsSplitIntoCharactersWhereTheyStood) {
    struct Case {
        const char* name;
        const char* content;
        const char* want;
    } cases[] = {
        // "A" is 13.34 units wide at 20 points in Helvetica.
        {"text", "BT /F1 20 Tf 10 50 Td (AB) Tj ET", "t1/0(A@10,50) t1/0(B@23.34,50)"},
        {"single", "BT /F1 20 Tf 10 50 Td (A) Tj ET", "t1/0(A@10,50)"},
        {"clip", "BT 7 Tr /F1 40 Tf 10 50 Td (AB) Tj ET 0 0 1 rg 0 0 200 200 re f",
         "G1/0 T1/0(A@10,50) T1/0(B@36.68,50) s1/0 p1/0"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> bodies = {kCatalog, govfixture::kPagesObject, Page(kHelvetica, 4), Stream("", c.content)};
        const std::string original = fScratch.File(std::string(c.name) + ".pdf");
        govfixture::WriteFile(original, govfixture::PdfOfObjects(bodies));
        auto document = Open(std::string(c.name) + "-in.pdf", bodies);
        EXPECT_EQ(Run(*document, {new govfixture::PickSelect([](GOObject*) { return true; }), new GOVChangeSplitInCharacters()}),
                  c.want)
            << c.name;
        const std::string split = Save(*document, std::string(c.name) + "-split.pdf");
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", split}), 0) << c.name;
        gorendertest::Pnm before, after;
        if (!ovtest::HaveTool("pdftoppm") || !CoreEditingRender(original, fScratch.File(std::string(c.name) + "-a"), before) ||
            !CoreEditingRender(split, fScratch.File(std::string(c.name) + "-b"), after))
            continue;
        EXPECT_EQ(gorendertest::DifferingPixels(before, after), 0) << c.name;
    }
}

TEST_F(GOVCoreEditingTest, SplitKeepsSelectionAndMarks) {
    auto document = Open("marks-split.pdf", {kCatalog, govfixture::kPagesObject, Page(kHelvetica, 4),
                                             Stream("", "BT /F1 20 Tf 10 50 Td (AB) Tj ET")});
    EXPECT_EQ(Run(*document, {new govfixture::PickSelect([](GOObject*) { return true; }), new GOVSelectStackToUser(),
                              new GOVSetLastAdded(true), new GOVChangeSplitInCharacters()}),
              "t1/3(A@10,50) t1/3(B@23.34,50)");
}

TEST_F(GOVCoreEditingTest, ATextWhoseCMapWasNotFoundStaysAndFails) {
    auto document = Open("nocmap.pdf",
                         {kCatalog, govfixture::kPagesObject,
                          Page("/Font << /F1 << /Type /Font /Subtype /Type0 /BaseFont /Missing /Encoding /NoSuchCMap-H "
                               "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Missing "
                               "/CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 2 >> >>] >> >>",
                               4),
                          Stream("", "BT /F1 20 Tf 10 50 Td <00410042> Tj ET")});
    // The page's content read on its own, every element selected, as the
    // family tests run their visitors.
    GSharedObject<GOPage> page = document->GetPage(0);
    ASSERT_NE(page.Get(), nullptr);
    govtest::GOVTestPageContent content;
    GOContentParser parser;
    parser.Parse(golexertest::PageContents(page->GetDict()), page->GetResourceManager(), content);
    govdoctest::ElementMarks selectAll(true, true);
    content.Accept(selectAll);
    GOVChangeSplitInCharacters split;
    split.EnableLogging(true);
    split.PrepareConfiguration();
    content.Accept(split);
    ASSERT_EQ(content.GetCount(), 1);
    EXPECT_NE(dynamic_cast<GOText*>(content.GetAt(0)), nullptr);
    // One record: its hit and its reason.
    EXPECT_EQ(govdoctest::Logged(split, split.GetFailedConfiguration()),
              (std::vector<std::string>{"Instances=0", "Reason=#4310090"}));
    EXPECT_TRUE(govdoctest::Logged(split, split.GetSplitConfiguration()).empty());
}

TEST_F(GOVCoreEditingTest, TheLayerRegistersItsPrototypesOnce) {
    const int32_t codes[] = {1002, 1100, 2065, 1021, 4342, 1223, 1222, 1221, 1225,
                             1220, 4234, 1224, 4209, 4710, 4233, 4310, 4311, 4740};
    // The fixture's visitor layer holds one start of the core layer.
    ASSERT_GE(GOVCoreLayerCount(), 1);
    for (int32_t code : codes) EXPECT_NE(GOVRegistry::Find(code), nullptr) << code;
    ASSERT_TRUE(GOVCoreLayerStart());
    ASSERT_TRUE(GOVCoreLayerStart());
    GOVCoreLayerStop();
    for (int32_t code : codes) EXPECT_NE(GOVRegistry::Find(code), nullptr) << code;
    GOVCoreLayerStop();
    for (int32_t code : codes) EXPECT_NE(GOVRegistry::Find(code), nullptr) << code;
    // Every prototype made from the registry is of its class and setting.
    std::unique_ptr<GOVisitorBase> move(GOVRegistry::Create(1002));
    ASSERT_NE(dynamic_cast<GOVChangeMatrix*>(move.get()), nullptr);
    EXPECT_EQ(static_cast<GOVChangeMatrix&>(*move).GetPageBox(), GOPage::kCropBox);
    std::unique_ptr<GOVisitorBase> lines(GOVRegistry::Create(1221));
    ASSERT_NE(dynamic_cast<GOVSelectType*>(lines.get()), nullptr);
    EXPECT_EQ(static_cast<GOVSelectType&>(*lines).GetKindCodes().Count(), 2);
}

}  // namespace

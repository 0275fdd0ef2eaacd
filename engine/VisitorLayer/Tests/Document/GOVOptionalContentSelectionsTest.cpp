// The selections by layer properties and by layer name over small files
// written object by object: the result stack of nested sequences and forms,
// default and overridden states, the name search, the dependency test of
// the name selection, stored parameters, corpus files read by qpdf too, and
// hostile layer structures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GAException.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOContextScope.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOMarkedContainer.h"
#include "GOOCConfigDict.h"
#include "GOOCGroup.h"
#include "GOOCMemberDict.h"
#include "GOOCProperties.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOTypeSet.h"
#include "GOVFixtureSupport.h"
#include "GOVOCSupport.h"
#include "GOVQueryVisitors.h"
#include "GOVRegistry.h"
#include "GOVSelectOCByName.h"
#include "GOVSelectOptionalContent.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "GSharedObject.h"

using govfixture::Stream;

namespace {

// Groups 6 A (on), 7 B (off), 8 C (on); 9 a membership dictionary given by
// the caller. Names /A /B /C /MD in the page's properties, /Fm a form
// hidden through B, /Im an image hidden through B.
std::vector<std::string> LayerFile(const std::string& content, const std::string& config = "<< /OFF [7 0 R] >>",
                                   const std::string& member = "<< /Type /OCMD /OCGs [6 0 R 7 0 R] /P /AnyOff >>",
                                   const std::string& names = "(A) (B) (C)") {
    std::vector<std::string> n;
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t open = names.find('(', at), close = names.find(')', open);
        n.push_back(names.substr(open, close - open + 1));
        at = close + 1;
    }
    return {"<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [6 0 R 7 0 R 8 0 R] /D " + config + " >> >>",
            govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Annots [5 0 R 12 0 R] "
            "/Resources << /Properties << /A 6 0 R /B 7 0 R /C 8 0 R /MD 9 0 R >> "
            "/XObject << /Fm 10 0 R /Im 11 0 R >> >> >>",
            Stream("", content),
            "<< /Type /Annot /Subtype /Square /Rect [1 1 2 2] /OC 7 0 R >>",
            "<< /Type /OCG /Name " + n[0] + " >>",
            "<< /Type /OCG /Name " + n[1] + " >>",
            "<< /Type /OCG /Name " + n[2] + " >>",
            member,
            Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /OC 7 0 R", "60 60 1 1 re f"),
            Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                   "/OC 7 0 R",
                   "x"),
            "<< /Type /Annot /Subtype /Square /Rect [1 1 2 2] >>"};
}

// Paths by their left edge ("p12"), sequences by tag ("m:OC", "m:P"),
// forms "F" and images "I".
std::string Label(GOObject* object) {
    if (auto* path = dynamic_cast<GOPath*>(object)) {
        GRectBase<double> box;
        path->GetBoundingBox(box);
        return "p" + std::to_string(static_cast<int>(box.left + 0.5));
    }
    if (auto* container = dynamic_cast<GOMarkedContainer*>(object))
        return "m:" + GBufferToStdString(container->GetTag());
    if (dynamic_cast<GOForm*>(object)) return "F";
    if (dynamic_cast<GOImage*>(object)) return "I";
    return std::string();
}

// The labels of what the selection picks on the first page, in the order
// of the walk.
std::vector<std::string> Picked(GODocument& document, GOVDefaultSelect& select) {
    GOContextScope scope(&document);
    select.VisitDocument(&document);
    GSharedObject<GOPage> page = document.GetPage(0);
    page->Accept(select);
    GOVGetSelectedObjects::Result result(new GTable<GOObject*>());
    GOVGetSelectedObjects collect(result, false);
    page->Accept(collect);
    std::vector<std::string> out;
    for (int32_t i = 0; i < result->Count(); ++i) {
        const std::string label = Label((*result)[i]);
        if (!label.empty()) out.push_back(label);
    }
    return out;
}

typedef std::vector<std::string> Labels;

// p1 outside layers; p2 in hidden B with p3 in visible A inside it; p4 in A;
// p5 in a sequence of another tag; the form (p60 inside) hidden through B;
// the image hidden through B inside visible A.
const char* kNested =
    "1 1 1 1 re f /OC /B BDC 2 2 1 1 re f /OC /A BDC 3 3 1 1 re f EMC EMC /OC /A BDC 4 4 1 1 re f EMC "
    "/P BMC 5 5 1 1 re f EMC /Fm Do /OC /A BDC /Im Do EMC";

}  // namespace

class GOVOptionalContentSelectionsTest : public govfixture::FixtureTest {};

TEST_F(GOVOptionalContentSelectionsTest, TypesSelectThroughNestedSequencesAndForms) {
    struct Case {
        int32_t type, what;
        Labels picked;
    };
    const Case cases[] = {
        // A visible sequence inside a hidden one is hidden content.
        {8, 3, {"m:OC", "p2", "m:OC", "p3", "F", "p60", "I"}},
        {4, 3, {"p1", "m:OC", "p4", "m:P", "p5", "m:OC"}},
        // The image's own hidden layer counts even without content bit.
        {8, 1, {"m:OC", "m:OC", "F", "I"}},
        {1, 2, {"p2", "p3", "p4", "F", "p60", "I"}},
        {2, 2, {"p1", "m:P", "p5"}},
        {16, 3, {"p1", "m:OC", "p4", "m:P", "p5", "m:OC"}},
        {32, 3, {"m:OC", "p2", "m:OC", "p3", "F", "p60", "I"}},
        {64, 3, {}},
    };
    auto document = Open("nested.pdf", LayerFile(kNested));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.what);
        GOVSelectOptionalContent select(c.type, c.what);
        EXPECT_EQ(Picked(*document, select), c.picked);
    }
}

TEST_F(GOVOptionalContentSelectionsTest, OverrideStatesReplaceTheDefaultOnesAndAreCopied) {
    auto document = Open("override.pdf", LayerFile("/OC /B BDC 2 2 1 1 re f EMC /OC /A BDC 4 4 1 1 re f EMC"));
    GOOCProperties* layers = document->GetOCProperties();
    GTable<GOOCGroup*> groups;
    layers->GetGroups(groups);
    GOVSelectOptionalContent visible(GOVSelectOptionalContent::kVisible, 2);
    visible.SetOverrideState(groups[1]->GetDict(), true);
    visible.SetOverrideState(groups[0]->GetDict(), false);
    std::unique_ptr<GOVisitorBase> copy(visible.Clone());
    EXPECT_EQ(Picked(*document, *static_cast<GOVSelectOptionalContent*>(copy.get())), Labels({"p2"}));
    GOVSelectOptionalContent hidden(GOVSelectOptionalContent::kInvisible, 2);
    hidden.SetOverrideState(groups[1]->GetDict(), true);
    EXPECT_TRUE(Picked(*document, hidden).empty());
    // The default types ignore overrides.
    GOVSelectOptionalContent byDefault(GOVSelectOptionalContent::kVisibleByDefault, 2);
    byDefault.SetOverrideState(groups[1]->GetDict(), true);
    EXPECT_EQ(Picked(*document, byDefault), Labels({"p4"}));
}

TEST_F(GOVOptionalContentSelectionsTest, DefaultStatesFollowBaseStateAndPolicies) {
    // BaseState OFF turns B off, ON turns A on; the AnyOff membership over A
    // and B is visible because B is off.
    auto document = Open("base.pdf", LayerFile("/OC /A BDC 1 1 1 1 re f EMC /OC /B BDC 2 2 1 1 re f EMC "
                                               "/OC /MD BDC 3 3 1 1 re f EMC",
                                               "<< /BaseState /OFF /ON [6 0 R] >>"));
    GOVSelectOptionalContent visible(4, 2);
    EXPECT_EQ(Picked(*document, visible), Labels({"p1", "p3"}));
    GOVSelectOptionalContent hidden(8, 2);
    EXPECT_EQ(Picked(*document, hidden), Labels({"p2"}));
}

TEST_F(GOVOptionalContentSelectionsTest, AnnotationsAndXObjectResourcesNeedTheirOwnEntry) {
    auto document = Open("annots.pdf", LayerFile("1 1 1 1 re f"));
    GOContextScope scope(document.get());
    GSharedObject<GOPage> page = document->GetPage(0);
    ASSERT_EQ(page->GetAnnotations().Count(), 2);
    GOAnnotation* layered = page->GetAnnotation(0);
    GOAnnotation* plain = page->GetAnnotation(1);
    for (int32_t type : {1, 2, 4, 8}) {
        SCOPED_TRACE(type);
        GOVSelectOptionalContent select(type, 3);
        select.VisitDocument(document.get());
        EXPECT_EQ(select.SelectAnnotation(layered), type == 1 || type == 8);
        EXPECT_FALSE(select.SelectAnnotation(plain));
    }
}

TEST_F(GOVOptionalContentSelectionsTest, WithoutLayersNoPageIsVisitedForTypesThatNeedThem) {
    auto document = Open("plain.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
                                       "/Resources << >> >>",
                                       Stream("", "1 1 1 1 re f /P BMC 2 2 1 1 re f EMC")});
    for (int32_t type : {1, 2, 4, 8, 16, 32}) {
        SCOPED_TRACE(type);
        GOVSelectOptionalContent select(type, 2);
        {
            GOContextScope scope(document.get());
            select.VisitDocument(document.get());
        }
        EXPECT_TRUE(document->IsSelected());
        document->Pop();
        const bool pages = select.GetProcessingStrategy()->WantsObject(GOTypeSet(GOPage::kKind));
        EXPECT_EQ(pages, type != 1 && type != 8 && type != 32);
    }
    GOVSelectOptionalContent notOptional(2, 2);
    EXPECT_EQ(Picked(*document, notOptional), Labels({"p1", "m:P", "p2"}));
}

TEST_F(GOVOptionalContentSelectionsTest, ParametersAreStoredPublishedAndRegistered) {
    govdoctest::ExpectPrototype(GOVSelectOptionalContent::kIdentity, "Select by layer properties", 0x10000000u);
    govdoctest::ExpectPrototype(GOVSelectOCByName::kIdentity, "Select layers by name", 0x10000000u);
    auto* prototype = dynamic_cast<const GOVSelectOptionalContent*>(GOVRegistry::Find(GOVSelectOptionalContent::kIdentity));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->GetSelectType(), 1);
    EXPECT_EQ(prototype->GetSelectWhat(), 3);
    auto* byName = dynamic_cast<const GOVSelectOCByName*>(GOVRegistry::Find(GOVSelectOCByName::kIdentity));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetSelectType(), 0);
    EXPECT_EQ(byName->GetSelectWhat(), 2);
    EXPECT_TRUE(byName->GetIgnoreCase() && byName->GetSubString() && !byName->GetNotContains());
    EXPECT_EQ(byName->GetGroupingClass(), GOVisitorBase::kGroupLastOnly);

    GOVSelectOptionalContent saved(16, 1);
    govtest::GOVTStoredAction storedHolder;
    GOValueDict& stored = storedHolder.values;
    saved.SaveParameters(stored);
    int32_t value = 0;
    EXPECT_TRUE(stored.GetLong(1, value) && value == 16);
    EXPECT_TRUE(stored.GetLong(2, value) && value == 1);
    GOVSelectOptionalContent loaded;
    loaded.LoadParameters(stored);
    EXPECT_EQ(loaded.GetSelectType(), 16);
    EXPECT_EQ(loaded.GetSelectWhat(), 1);
    // A named value of another type is not read.
    loaded.ReplaceParameter(GBuffer("SelectType"), GValue(GString("4")));
    loaded.ReplaceParameter(GBuffer("SelectWhat"), GValue(int32_t(2)));
    loaded.ApplyParameters();
    EXPECT_EQ(loaded.GetSelectType(), 16);
    EXPECT_EQ(loaded.GetSelectWhat(), 2);

    GOVSelectOCByName named(1, 3, govdoctest::Text("Lay"), false, true, true);
    govtest::GOVTStoredAction namedHolder;
    GOValueDict& namedStored = namedHolder.values;
    named.SaveParameters(namedStored);
    GOVSelectOCByName back(0, 0, GString(), true, false, false);
    back.LoadParameters(namedStored);
    EXPECT_EQ(back.GetSelectType(), 1);
    EXPECT_EQ(back.GetSelectWhat(), 3);
    EXPECT_EQ(govdoctest::UTF8(back.GetLayerName()), "Lay");
    EXPECT_FALSE(back.GetIgnoreCase());
    EXPECT_TRUE(back.GetSubString());
    EXPECT_TRUE(back.GetNotContains());
}

TEST_F(GOVOptionalContentSelectionsTest, NameSearchFollowsCaseSubStringAndNotContains) {
    struct Case {
        const char* pattern;
        bool ignoreCase, subString, notContains;
        std::vector<int32_t> groups;  // indices in "OCGs"
    };
    const Case cases[] = {
        {"", true, true, false, {0, 1, 2}},
        {"", false, false, false, {2}},
        {"alpha", false, false, false, {}},
        {"alpha", true, false, false, {0}},
        {"alpha", false, true, false, {1}},
        {"alpha", true, true, false, {0, 1}},
        {"alpha", true, true, true, {2}},
    };
    auto document = Open("names.pdf", LayerFile("1 1 1 1 re f", "<< >>",
                                                "<< /Type /OCMD /OCGs 6 0 R >>", "(Alpha) (alphabet) ()"));
    GTable<GOOCGroup*> all;
    document->GetOCProperties()->GetGroups(all);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + (c.ignoreCase ? " i" : "") + (c.subString ? " s" : "") +
                     (c.notContains ? " n" : ""));
        GOVSelectOCByName select(0, 2, govdoctest::Text(c.pattern), c.ignoreCase, c.subString, c.notContains);
        GOContextScope scope(document.get());
        select.VisitDocument(document.get());
        document->Pop();
        std::vector<int32_t> found;
        for (int32_t i = 0; i < select.GetMatchingGroups().Count(); ++i)
            found.push_back(all.Find(select.GetMatchingGroups()[i]));
        EXPECT_EQ(found, c.groups);
    }
}

TEST_F(GOVOptionalContentSelectionsTest, NameSelectionOfContentInsideMatchingLayers) {
    // p1 in A; p2 in C inside A; p3 in C; p4 outside; p5 in the membership
    // dictionary over A.
    auto document = Open("inside.pdf", LayerFile("/OC /A BDC 1 1 1 1 re f /OC /C BDC 2 2 1 1 re f EMC EMC "
                                                 "/OC /C BDC 3 3 1 1 re f EMC 4 4 1 1 re f /OC /MD BDC 5 5 1 1 re f EMC",
                                                 "<< >>", "<< /Type /OCMD /OCGs [6 0 R] >>"));
    GOVSelectOCByName inside(0, 3, govdoctest::Text("A"), true, false, false);
    EXPECT_EQ(Picked(*document, inside), Labels({"m:OC", "p1", "m:OC", "p2", "m:OC", "p5"}));
    GOVSelectOCByName others(0, 2, govdoctest::Text("A"), true, false, true);
    EXPECT_EQ(Picked(*document, others), Labels({"p2", "p3"}));
}

TEST_F(GOVOptionalContentSelectionsTest, DependencyTestFindsLayersThatSwitchContent) {
    struct Case {
        const char* member;
        int32_t type;
        bool selected;
    };
    const Case cases[] = {
        // A (matching) and B all on: A on with B on shows, A off hides.
        {"<< /Type /OCMD /OCGs [6 0 R 7 0 R] /P /AllOn >>", 1, true},
        {"<< /Type /OCMD /OCGs [6 0 R 7 0 R] /P /AllOn >>", 2, false},
        {"<< /Type /OCMD /VE [/Not 6 0 R] >>", 2, true},
        {"<< /Type /OCMD /VE [/Not 6 0 R] >>", 1, false},
        // A matters only when B is off: some state of B lets A switch.
        {"<< /Type /OCMD /VE [/Or 7 0 R [/And 6 0 R 8 0 R]] >>", 1, true},
        // A together with its negation: never shown, nothing switches.
        {"<< /Type /OCMD /VE [/And 6 0 R [/Not 6 0 R] 7 0 R] >>", 1, false},
        {"<< /Type /OCMD /VE [/And 6 0 R [/Not 6 0 R] 7 0 R] >>", 2, false},
        // Exclusive or of A and B: A switches both ways.
        {"<< /Type /OCMD /VE [/Or [/And 6 0 R [/Not 7 0 R]] [/And 7 0 R [/Not 6 0 R]]] >>", 1, true},
        {"<< /Type /OCMD /VE [/Or [/And 6 0 R [/Not 7 0 R]] [/And 7 0 R [/Not 6 0 R]]] >>", 2, true},
        // B only: the matching layer is not among the groups.
        {"<< /Type /OCMD /OCGs 7 0 R >>", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " type " + std::to_string(c.type));
        auto document = Open("depends.pdf", LayerFile("/OC /MD BDC 1 1 1 1 re f EMC", "<< >>", c.member));
        GOVSelectOCByName select(c.type, 2, govdoctest::Text("A"), false, false, false);
        EXPECT_EQ(Picked(*document, select), c.selected ? Labels({"p1"}) : Labels());
    }
    // Nested: the inner group B with the outer A; only A matches, and A on
    // shows both levels.
    auto document = Open("nesteddep.pdf", LayerFile("/OC /A BDC /OC /B BDC 1 1 1 1 re f EMC EMC"));
    GOVSelectOCByName nested(1, 2, govdoctest::Text("A"), false, false, false);
    EXPECT_EQ(Picked(*document, nested), Labels({"p1"}));
}

namespace {

// A text of qpdf's JSON without its "u:" or "b:" mark.
std::string GOVOCSText(const ovtest::Json* value) {
    if (!value || value->kind != ovtest::Json::kString) return std::string();
    const std::string& text = value->text;
    return text.size() >= 2 && text[1] == ':' ? text.substr(2) : text;
}

bool GOVOCSListed(const ovtest::Json* list, const std::string& reference) {
    if (!list) return false;
    for (const ovtest::Json& item : list->items)
        if (item.kind == ovtest::Json::kString && item.text == reference) return true;
    return false;
}

}  // namespace

// The groups and default states that the selections read agree with what
// qpdf reads from the same files.
TEST_F(GOVOptionalContentSelectionsTest, GroupsAndDefaultStatesAgreeWithQpdfOverTheCorpus) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    int32_t files = 0;
    for (const char* name : {"cid_cff.pdf", "cmykjpeg.pdf", "issue12706.pdf", "issue1453.pdf", "issue17679_2.pdf",
                             "issue269_1.pdf", "issue9949.pdf"}) {
        SCOPED_TRACE(name);
        const std::string path = ovtest::CorpusDir() + "/" + name;
        const ovtest::Json json = govfixture::QpdfJson(path);
        const ovtest::Json* catalog = govfixture::QpdfCatalog(json);
        ASSERT_NE(catalog, nullptr);
        const ovtest::Json* properties = govfixture::QpdfResolve(json, catalog->Find("/OCProperties"));
        if (!properties) continue;
        const ovtest::Json* groups = govfixture::QpdfResolve(json, properties->Find("/OCGs"));
        const ovtest::Json* config = govfixture::QpdfResolve(json, properties->Find("/D"));
        const bool baseOff = config && GOVOCSText(config->Find("/BaseState")) == "/OFF";
        const ovtest::Json* on = config ? govfixture::QpdfResolve(json, config->Find("/ON")) : nullptr;
        const ovtest::Json* off = config ? govfixture::QpdfResolve(json, config->Find("/OFF")) : nullptr;
        std::vector<std::string> names;
        std::vector<bool> states;
        if (groups) {
            for (const ovtest::Json& item : groups->items) {
                names.push_back(GOVOCSText(govfixture::QpdfResolve(json, govfixture::QpdfResolve(json, &item)->Find("/Name"))));
                states.push_back(baseOff ? GOVOCSListed(on, item.text) : !GOVOCSListed(off, item.text));
            }
        }
        ++files;

        std::unique_ptr<GODocument> document(new GODocument(GPathName(path.c_str())));
        GOContextScope scope(document.get());
        GOVSelectOCByName everyLayer(0, 2, GString(), true, true, false);
        everyLayer.VisitDocument(document.get());
        std::vector<std::string> ourNames;
        for (int32_t i = 0; i < everyLayer.GetMatchingGroups().Count(); ++i)
            ourNames.push_back(govdoctest::UTF8(everyLayer.GetMatchingGroups()[i]->GetName()));
        EXPECT_EQ(ourNames, names);
        GOVSelectOptionalContent visible(4, 2), hidden(8, 2);
        visible.VisitDocument(document.get());
        hidden.VisitDocument(document.get());
        std::vector<bool> ourStates;
        for (int32_t i = 0; i < everyLayer.GetMatchingGroups().Count(); ++i) {
            const GAObject group = everyLayer.GetMatchingGroups()[i]->GetDict();
            ourStates.push_back(visible.TestMarking(group));
            EXPECT_NE(hidden.TestMarking(group), ourStates.back()) << i;
        }
        EXPECT_EQ(ourStates, states);
    }
    EXPECT_GT(files, 3);
}

namespace {

// A page with `count` layers: each its own empty sequence, all named in the
// default order, the first off, and one membership dictionary (5) over all
// of them with policy AllOn around a path.
std::vector<std::string> ManyLayers(int32_t count) {
    std::string refs, names, content;
    for (int32_t i = 0; i < count; ++i) {
        const std::string ref = std::to_string(10 + i) + " 0 R ";
        refs += ref;
        names += "/L" + std::to_string(i) + " " + ref;
        content += "/OC /L" + std::to_string(i) + " BDC EMC\n";
    }
    content += "/OC /MD BDC 1 1 1 1 re f EMC";
    std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [" + refs + "] /D << /OFF [10 0 R] /Order [" + refs +
            "] >> >> >>",
        govfixture::kPagesObject,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /Properties << " +
            names + "/MD 5 0 R >> >> >>",
        Stream("", content),
        "<< /Type /OCMD /OCGs [" + refs + "] /P /AllOn >>",
        "null", "null", "null", "null"};
    for (int32_t i = 0; i < count; ++i) bodies.push_back("<< /Type /OCG /Name (L" + std::to_string(i) + ") >>");
    return bodies;
}

}  // namespace

TEST_F(GOVOptionalContentSelectionsTest, APageWithAHundredThousandLayersEnds) {
    const int32_t count = 100000;
    auto document = Open("many.pdf", ManyLayers(count));
    GOOCProperties* layers = document->GetOCProperties();
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->GetDefaultConfig()->GetChildCount(), count);
    GOVSelectOptionalContent hidden(8, 2);
    EXPECT_EQ(Picked(*document, hidden), Labels({"p1"}));
    // L1 (the first matching layer of the membership) shows the path when
    // on with every other layer on.
    GOVSelectOCByName switching(1, 2, govdoctest::Text("L1"), false, true, false);
    EXPECT_EQ(Picked(*document, switching), Labels({"p1"}));
    GOVSelectOCByName inside(0, 1, govdoctest::Text("L9999"), false, false, false);
    EXPECT_EQ(Picked(*document, inside), Labels({"m:OC", "m:OC"}));
}

// An expression nested 10^4 levels deep through indirect arrays, and one
// whose arrays are shared at every level, are invalid: visible, and the
// reading ends.
TEST_F(GOVOptionalContentSelectionsTest, DeepAndSharedExpressionsEnd) {
    const int32_t depth = 10000;
    std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [6 0 R] /D << /OFF [6 0 R] >> >> >>",
        govfixture::kPagesObject,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
        "/Resources << /Properties << /MD 5 0 R /MD2 7 0 R >> >> >>",
        Stream("", "/OC /MD BDC 1 1 1 1 re f EMC /OC /MD2 BDC 2 2 1 1 re f EMC"),
        "<< /Type /OCMD /VE 10 0 R >>",
        "<< /Type /OCG /Name (A) >>",
        "<< /Type /OCMD /VE " + std::to_string(10 + depth + 1) + " 0 R >>",
        "null", "null"};
    for (int32_t i = 0; i < depth; ++i) bodies.push_back("[/Not " + std::to_string(11 + i) + " 0 R]");
    bodies.push_back("[/And 6 0 R]");
    const int32_t shared = 60;
    for (int32_t i = 0; i < shared; ++i) {
        const std::string next = std::to_string(10 + depth + 2 + i) + " 0 R";
        bodies.push_back("[/And " + next + " " + next + "]");
    }
    bodies.push_back("[/And 6 0 R]");
    auto document = Open("deep.pdf", bodies);
    GOVSelectOptionalContent visible(4, 2);
    EXPECT_EQ(Picked(*document, visible), Labels({"p1", "p2"}));
    GOVSelectOptionalContent hidden(8, 2);
    EXPECT_TRUE(Picked(*document, hidden).empty());
    GOVSelectOCByName switching(1, 2, govdoctest::Text("A"), false, false, false);
    EXPECT_TRUE(Picked(*document, switching).empty());
}

// The parity of twelve layers written with shared arrays, and its negation:
// no states show both, yet each branch stays open until every layer has a
// state. The search stops at its bound with the engine's own exception.
TEST_F(GOVOptionalContentSelectionsTest, ADependencyBeyondTheSearchBoundIsReported) {
    const int32_t layers = 12;
    std::string ocgs;
    for (int32_t i = 0; i <= layers; ++i) ocgs += std::to_string(20 + i) + " 0 R ";
    // Objects 40 + i hold the parity of layers 1..i+1 (object 21 + i).
    std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [" + ocgs + "] /D << >> >> /T1 5 0 R /T2 6 0 R >>",
        govfixture::kPagesObject, govfixture::kPageObject, "null",
        "<< /Type /OCMD /VE [/And 20 0 R " + std::to_string(40 + layers - 1) + " 0 R] >>",
        "<< /Type /OCMD /VE [/Not " + std::to_string(40 + layers - 1) + " 0 R] >>"};
    while (bodies.size() < 19) bodies.push_back("null");
    for (int32_t i = 0; i <= layers; ++i) bodies.push_back("<< /Type /OCG /Name (L" + std::to_string(i) + ") >>");
    while (bodies.size() < 39) bodies.push_back("null");
    bodies.push_back("[/Or 21 0 R]");
    for (int32_t i = 1; i < layers; ++i) {
        const std::string previous = std::to_string(39 + i) + " 0 R", layer = std::to_string(21 + i) + " 0 R";
        bodies.push_back("[/Or [/And " + previous + " [/Not " + layer + "]] [/And [/Not " + previous + "] " + layer +
                         "]]");
    }
    auto document = Open("parity.pdf", bodies);
    GOOCProperties* properties = document->GetOCProperties();
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    GAObject first, second;
    catalog.Get(first, GName("T1"));
    catalog.Get(second, GName("T2"));
    GTable<GOOCGroupBase*> objects;
    objects.Append(properties->GetGroupOrMemberDict(first));
    objects.Append(properties->GetGroupOrMemberDict(second));
    ASSERT_NE(static_cast<GOOCMemberDict*>(objects[0])->GetExpression(), nullptr);
    GTable<GOOCGroup*> all;
    properties->GetGroups(all);
    GDict<GOOCGroup*, bool> chosen;
    chosen.Set(all[0], true);
    try {
        GOVOCSupport::SwitchesVisibility(objects, chosen, true);
        ADD_FAILURE() << "the search ended without reaching its bound";
    } catch (const GAException& e) {
        EXPECT_EQ(e.GetID(), GOVOCSupport::kMessageTooComplex);
    }
    // Either object alone is settled quickly: the parity switches with
    // any one layer.
    GTable<GOOCGroupBase*> one;
    one.Append(objects[1]);
    chosen.Set(all[5], true);
    EXPECT_TRUE(GOVOCSupport::SwitchesVisibility(one, chosen, true));
}

// Layers and marked groups: the layer reader's keys, the printed flag's
// change report, cloning, the layer type and common name, the hide and lock
// walks over subtrees and ancestors, and the marked group's tag, visits and
// clone.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChangeReports.h"
#include "ContentClasses.h"
#include "CopyContext.h"
#include "DocumentTexts.h"
#include "GAFileLayer.h"
#include "GOInitialize.h"
#include "Layer.h"
#include "GADict.h"
#include "GAObject.h"
#include "GBuffer.h"
#include "GOContent.h"
#include "GOMarkedContainer.h"
#include "OvTestSupport.h"
#include "PdfBindings.h"
#include "PdfValues.h"
#include "Uni16Conversions.h"

using namespace KvelDoc;

namespace layer_test {

// Gives each test a started engine, an empty document with a content, and a record of the change
// reports objects send. Tests that look at reports clear fReports after their set-up, since
// building the tree may report too.
class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument.reset(new Document());
        // The content is given a bare pointer to the document, so the document has to outlive it;
        // TearDown and the page test below both drop the content first.
        fContent.reset(new Content(fDocument.get()));
        // The observer is not tied to the fixture's life but captures this, so it must be replaced
        // before the fixture goes.
        SetReportObserver([this](const ContentObject& object, uint32_t flags) { fReports[object.GetID()].push_back(flags); });
    }
    void TearDown() override {
        // An empty observer comes first, so that nothing reported while the content and the
        // document are taken down reaches fReports.
        SetReportObserver(ReportObserver());
        fContent.reset();
        fDocument.reset();
        // The engine ends last, when no document is left that could still use it.
        GOTerminate();
    }
    template <class T>
    T* Bound(T* object) {
        // Puts a fresh binding under the object's ID, so that the document has a place to note the
        // object's changes. It does not add the object to the content or take it over, and returns
        // it so that the call can wrap a new expression.
        fDocument->GetObjectBindings()[object->GetID()] = std::make_shared<PdfContentObject>();
        return object;
    }
    // The content takes the layer over with AddObject; the pointer returned is for looking at and
    // must not be deleted.
    Layer* TopLayer() {
        auto* layer = new Layer(u"L");
        fContent->AddObject(layer);
        return layer;
    }
    template <class T>
    static T* LayerChild(Group& parent) {
        // The type cannot be deduced and has to be named, as in LayerChild<Path>(*group), and
        // needs a default constructor. The parent takes the child over.
        auto* child = new T;
        parent.AddObject(child);
        return child;
    }
    std::unique_ptr<ContentObject> Read(const std::string& tag, const Dictionary& properties) {
        // The reader is gone when this returns, so the object made has to stand without it. The
        // caller owns the object.
        std::unique_ptr<MarkReader> reader(NewLayerReader(tag, properties));
        return std::unique_ptr<ContentObject>(reader->CreateObject());
    }

    std::unique_ptr<Document> fDocument;
    std::unique_ptr<Content> fContent;
    // The flags of each report, in order, by object ID. Indexing with an unknown ID adds an empty
    // entry, so a check that there are no reports at all has to come before such a lookup.
    std::map<uint64_t, std::vector<uint32_t>> fReports;
};

// A key left out of the map stays out of the dictionary, which lets the tests tell a missing key
// from a false one.
Dictionary LayerKeys(const std::map<std::string, int>& booleans) {
    Dictionary properties;
    for (const auto& entry : booleans) properties.SetBooleanValue(entry.first, entry.second != 0);
    return properties;
}

// The names of the begin visits a visitor overriding only groups sees.
struct GroupOnlyVisitor : VisitorBase {
    bool VisitGroup(Group& group) override {
        // Returns true so that the walk goes on. The groups are kept as bare pointers and must
        // outlive the visitor's use.
        seen.push_back(&group);
        return true;
    }
    std::vector<Group*> seen;
};

}  // namespace layer_test

using namespace layer_test;

TEST_F(LayerTest, TheReaderAppliesEachKeyOfTheRightTypeAndIgnoresTheRest) {
    struct Case {
        const char* what;
        std::map<std::string, int> booleans;
        bool hidden, locked, printed;
    };
    // Two of the flags are the reverse of their keys: Visible false means hidden and Editable
    // false means locked, while Printed is taken as it is. A missing key leaves a shown, unlocked,
    // printed layer, so "locked only" expects false, true, true.
    const Case cases[] = {
        {"Logo: Visible false, Editable true, Printed false", {{"Visible", 0}, {"Editable", 1}, {"Printed", 0}},
         true, false, false},
        {"no further keys", {}, false, false, true},
        {"locked only", {{"Editable", 0}}, false, true, true},
        {"all on", {{"Visible", 1}, {"Editable", 1}, {"Printed", 1}}, false, false, true},
        {"all off", {{"Visible", 0}, {"Editable", 0}, {"Printed", 0}}, true, true, false},
    };
    for (const Case& c : cases) {
        Dictionary properties = LayerKeys(c.booleans);
        // Without a title string the reader would make a marked group and the cast below would
        // give null.
        properties.SetStringValue("Title", "Logo");
        const auto object = Read("Layer", properties);
        const auto* layer = dynamic_cast<const Layer*>(object.get());
        ASSERT_NE(layer, nullptr) << c.what;
        EXPECT_EQ(layer->GetName(), u"Logo") << c.what;
        EXPECT_EQ(layer->IsHidden(), c.hidden) << c.what;
        EXPECT_EQ(layer->IsLocked(), c.locked) << c.what;
        EXPECT_EQ(layer->IsPrinted(), c.printed) << c.what;
        EXPECT_FALSE(layer->IsUserGroup()) << c.what;
    }
    // Keys of other types are ignored: the layer keeps its defaults.
    Dictionary wrong;
    // Each wrong value is one that would switch its flag if it were converted: the integer 0 would
    // hide, the text "false" would lock and a list with false would stop printing. The defaults
    // after the read therefore show that nothing was converted.
    wrong.SetStringValue("Title", "Wrong types");
    wrong.SetIntegerValue("Visible", 0);
    wrong.SetStringValue("Editable", "false");
    wrong.CreateListValue("Printed").AppendBooleanValue(false);
    const auto object = Read("Layer", wrong);
    const auto* layer = dynamic_cast<const Layer*>(object.get());
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->IsHidden());
    EXPECT_FALSE(layer->IsLocked());
    EXPECT_TRUE(layer->IsPrinted());
}

TEST_F(LayerTest, TitlesAreUtf8AndOtherBytesStayOneCharacterEach) {
    Dictionary properties;
    // The bytes C3 BC are the UTF-8 form of U+00FC, so two bytes become one character.
    properties.SetStringValue("Title", "Ebene \xC3\xBC");
    auto object = Read("Layer", properties);
    EXPECT_EQ(object->GetName(), u"Ebene \u00FC");
    // A lone FC is not valid UTF-8. The title is then taken byte by byte, and FC becomes U+00FC,
    // the same name as before.
    properties.SetStringValue("Title", "Ebene \xFC");
    object = Read("Layer", properties);
    EXPECT_EQ(object->GetName(), u"Ebene \u00FC");
    // Having a title string decides, not what is in it: an empty one still makes a layer, with an
    // empty name.
    properties.SetStringValue("Title", "");
    object = Read("Layer", properties);
    ASSERT_NE(dynamic_cast<Layer*>(object.get()), nullptr);
    EXPECT_TRUE(object->GetName().empty());
}

TEST_F(LayerTest, WithoutATitleStringTheSequenceIsAMarkedGroupOfTheTag) {
    Dictionary numeric = LayerKeys({{"Visible", 0}});
    numeric.SetIntegerValue("Title", 3);
    Dictionary nested;
    // The inner dictionary has a title string of its own, which must not count: the title is
    // looked for in the sequence's own list and nowhere deeper.
    nested.CreateDictionaryValue("Title").SetStringValue("Title", "inner");
    // Four ways to lack a title: no such key, a number, a dictionary and an empty list.
    for (const Dictionary& properties : {LayerKeys({{"Visible", 0}}), numeric, nested, Dictionary()}) {
        const auto object = Read("Layer", properties);
        ASSERT_EQ(dynamic_cast<Layer*>(object.get()), nullptr);
        const auto* marked = dynamic_cast<const MarkedGroup*>(object.get());
        ASSERT_NE(marked, nullptr);
        EXPECT_EQ(marked->GetTag(), "Layer");
        // Its "Visible" key is not applied, only kept with the list.
        EXPECT_FALSE(marked->IsHidden());
        EXPECT_EQ(marked->GetProperties().size(), properties.size());
        EXPECT_FALSE(marked->IsUserGroup());
    }
}

TEST_F(LayerTest, ThePrintedFlagReportsOneLayerChangeOnlyWhenItChanges) {
    Layer* layer = Bound(new Layer(u"Print"));
    fContent->AddObject(layer);
    // Drops whatever adding the layer reported, so that the counts below belong to SetPrinted.
    fReports.clear();
    EXPECT_TRUE(layer->IsPrinted());
    // A new layer is printed already, so this sets the value it has and must stay silent.
    layer->SetPrinted(true);
    EXPECT_TRUE(fReports.empty());
    layer->SetPrinted(false);
    ASSERT_EQ(fReports[layer->GetID()].size(), 1u);
    EXPECT_EQ(fReports[layer->GetID()][0], static_cast<uint32_t>(kLayerChanged));
    // The change reaches two places, the observer and the binding that Bound made; without the
    // binding this lookup would throw.
    EXPECT_NE(fDocument->GetObjectBindings().at(layer->GetID())->GetChanges() & kLayerChanged, 0u);
    EXPECT_FALSE(layer->IsPrinted());
    // Setting false a second time changes nothing, so the count stays at one.
    layer->SetPrinted(false);
    EXPECT_EQ(fReports[layer->GetID()].size(), 1u);
}

TEST_F(LayerTest, ALayerClonesAsALayerWithItsNameAndPrintedFlag) {
    auto* layer = new Layer(u"Logo");
    fContent->AddObject(layer);
    // Set to the value that is not the default, since a copy that lost the flag would come out
    // printed.
    layer->SetPrinted(false);
    layer->AddObject(new Path);
    // A deep copy, so the one child has to be copied along with the layer.
    CopyContext context(fDocument.get(), kCopyDeep);
    std::unique_ptr<ContentObject> copy(layer->Clone(context));
    const auto* cloned = dynamic_cast<const Layer*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetName(), u"Logo");
    EXPECT_FALSE(cloned->IsPrinted());
    EXPECT_FALSE(cloned->IsUserGroup());
    size_t children = 0;
    for (auto at = copy->ChildrenBegin(), end = copy->ChildrenEnd(); at != end; ++at) ++children;
    EXPECT_EQ(children, 1u);
}

TEST_F(LayerTest, TheLayerTypeAcceptsLayersOnlyAndNamesWhatTheyShare) {
    const LayerType type;
    EXPECT_EQ(type.GetTypeCode(), 0x4C617965u);
    Layer a(u"Logo"), b(u"Logo"), c(u"Text");
    Group group;
    // Its tag says "Layer", but the type goes by the class of the object and not by a tag.
    MarkedGroup marked("Layer");
    Path path;
    EXPECT_TRUE(type.IsOfType(a));
    EXPECT_FALSE(type.IsOfType(group));
    EXPECT_FALSE(type.IsOfType(marked));
    EXPECT_FALSE(type.IsOfType(path));
    KvelSys::Core::uni16string localised;
    // The text GetName has to fall back on when the layers seen share no name or when there was no
    // layer. It is looked up instead of spelled out, so the test holds in any language.
    LocalizeDoc(localised, 0x4C617965, 0x436F6D6D, "LAYER");
    struct Case {
        const char* what;
        std::vector<const ContentObject*> objects;
        KvelSys::Core::uni16string name;
    };
    // A difference once seen is final: Logo, Logo, Text, Logo ends with the localised text
    // although the last name equals the first. Objects that are not layers neither set a name nor
    // break one, so path, Logo, group, Logo still gives Logo.
    const Case cases[] = {
        {"two of one name", {&a, &b}, u"Logo"},
        {"different names", {&a, &c}, localised},
        {"one layer", {&c}, u"Text"},
        {"non-layers are ignored", {&path, &a, &group, &b}, u"Logo"},
        {"nothing", {}, localised},
        {"a third name later", {&a, &b, &c, &a}, localised},
    };
    for (const Case& cs : cases) {
        // A new accumulator for each case, as it keeps what it has seen.
        std::unique_ptr<CommonBase> common(type.NewCommon());
        ASSERT_NE(dynamic_cast<LayerCommon*>(common.get()), nullptr);
        for (const ContentObject* object : cs.objects) common->Accumulate(*object);
        KvelSys::Core::uni16string name;
        common->GetName(name);
        EXPECT_EQ(name, cs.name) << cs.what;
    }
    // The state before any object: still waiting for the first name and with no shared one, which
    // is why the case without objects gets the localised text.
    LayerCommon fresh;
    EXPECT_TRUE(fresh.IsFirst());
    EXPECT_FALSE(fresh.IsSameName());
}

TEST_F(LayerTest, ShowingAnObjectShowsItsHiddenAncestorsAndHidingOnlyItsSubtree) {
    auto* layer = TopLayer();
    auto* group = LayerChild<Group>(*layer);
    auto* object = LayerChild<Group>(*group);
    auto* below = LayerChild<Path>(*object);
    auto* sibling = LayerChild<Path>(*group);
    // The tree is layer, group, then object and sibling side by side, with below inside object. It
    // starts out with everything hidden.
    for (Selectable* s : std::vector<Selectable*>{layer, group, object, below, sibling}) s->SetHidden(true);
    // Showing works in two directions: down over the object and what is below it, and up over its
    // ancestors, since a hidden ancestor would keep it out of sight. The sibling lies on neither
    // way and stays hidden.
    SetHiddenTree(*object, false);
    EXPECT_FALSE(object->IsHidden());
    EXPECT_FALSE(below->IsHidden());
    EXPECT_FALSE(group->IsHidden());
    EXPECT_FALSE(layer->IsHidden());
    EXPECT_TRUE(sibling->IsHidden());
    // Hiding goes down only. The group and the layer stay visible, because they may hold other
    // objects.
    SetHiddenTree(*object, true);
    EXPECT_TRUE(object->IsHidden());
    EXPECT_TRUE(below->IsHidden());
    EXPECT_FALSE(group->IsHidden());
    EXPECT_FALSE(layer->IsHidden());
    // The whole layer at once, groups and layers included.
    SetHiddenTree(*layer, true);
    for (Selectable* s : std::vector<Selectable*>{layer, group, object, below, sibling}) EXPECT_TRUE(s->IsHidden());
}

TEST_F(LayerTest, UnlockingStopsAtTheFirstAncestorThatIsNotLocked) {
    auto* grandparent = TopLayer();
    auto* parent = LayerChild<Group>(*grandparent);
    auto* object = LayerChild<Path>(*parent);
    // The parent between the two locked objects is left unlocked on purpose: it is the gap at
    // which the climb has to end.
    grandparent->SetLocked(true);
    object->SetLocked(true);
    // The climb looks at the parent, finds it unlocked and stops, so the lock on the grandparent
    // stays. This differs from the hidden flag, where the walk in the test above cleared every
    // ancestor, all of which were hidden.
    SetLockedTree(*object, false);
    EXPECT_FALSE(object->IsLocked());
    EXPECT_FALSE(parent->IsLocked());
    EXPECT_TRUE(grandparent->IsLocked());
    // Locking goes down from the grandparent and takes in the parent, which had no lock before.
    SetLockedTree(*grandparent, true);
    EXPECT_TRUE(parent->IsLocked());
    EXPECT_TRUE(object->IsLocked());
    EXPECT_FALSE(object->IsHidden());
}

TEST_F(LayerTest, ATreeWalkReportsOnlyTheObjectsItChanges) {
    auto* layer = Bound(new Layer(u"L"));
    fContent->AddObject(layer);
    auto* a = Bound(new Path);
    auto* b = Bound(new Path);
    layer->AddObject(a);
    layer->AddObject(b);
    // Hidden ahead of the walk, so the walk finds nothing to change here; the report of this call
    // itself is cleared next.
    a->SetHidden(true);
    fReports.clear();
    SetHiddenTree(*layer, true);
    // Uses count instead of indexing, which would add an entry for the ID.
    EXPECT_EQ(fReports.count(a->GetID()), 0u);
    EXPECT_EQ(fReports[b->GetID()].size(), 1u);
    EXPECT_EQ(fReports[layer->GetID()].size(), 1u);
}

TEST_F(LayerTest, AMarkedGroupKeepsItsTagAndPropertiesAndClonesAsAPlainGroup) {
    auto* marked = new MarkedGroup("Span");
    fContent->AddObject(marked);
    Dictionary properties;
    properties.SetIntegerValue("MCID", 4);
    properties.SetStringValue("ActualText", "fi");
    marked->SetProperties(properties);
    auto* first = new Path;
    auto* second = new Path;
    marked->AddObject(first);
    marked->AddObject(second);
    // Reads the tag through the Marked base, which a marked group has beside its Group side.
    const Marked& asMarked = *marked;
    EXPECT_EQ(asMarked.GetTag(), "Span");
    EXPECT_EQ(marked->GetProperties().GetIntegerValue("MCID"), 4);
    EXPECT_FALSE(marked->IsUserGroup());
    std::vector<ContentObject*> children;
    for (auto at = marked->ChildrenBegin(), end = marked->ChildrenEnd(); at != end; ++at) children.push_back(*at);
    EXPECT_EQ(children, (std::vector<ContentObject*>{first, second}));

    // The visitor overrides the visit for groups alone, so finding the marked group in its list
    // shows that marked groups arrive there by default. The two paths must not show up.
    GroupOnlyVisitor visitor;
    fContent->Accept(visitor);
    EXPECT_EQ(visitor.seen, (std::vector<Group*>{marked}));

    CopyContext context(fDocument.get(), kCopyDeep);
    // The copy is an ordinary group: the tag and the property list belong to the original and do
    // not come along, while the two paths do.
    std::unique_ptr<ContentObject> copy(marked->Clone(context));
    ASSERT_NE(dynamic_cast<Group*>(copy.get()), nullptr);
    EXPECT_EQ(dynamic_cast<MarkedGroup*>(copy.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Marked*>(copy.get()), nullptr);
    size_t count = 0;
    for (auto at = copy->ChildrenBegin(), end = copy->ChildrenEnd(); at != end; ++at) {
        EXPECT_NE(dynamic_cast<Path*>(*at), nullptr);
        ++count;
    }
    EXPECT_EQ(count, 2u);
}

// "Layer" sequences as the engine parses them from a page: their property
// lists, converted as the content reader converts them, make the layers
// and marked groups the keys say.
TEST_F(LayerTest, LayerSequencesOfAPageReadAsLayersAndMarkedGroups) {
    ovtest::ScratchDir scratch;
    // The four sequences cover every key false, an integer where a boolean belongs, a name as the
    // title, and no title. The integer 1 for Printed is ignored, so "Text" is printed by default;
    // the last one becomes a marked group, which stays visible in spite of its Visible key.
    const std::string content =
        "/Layer <</Title (Logo) /Visible false /Editable false /Printed false>> BDC 0 0 1 1 re f EMC "
        "/Layer <</Title (Text) /Visible true /Printed 1>> BDC 0 0 1 1 re f EMC "
        "/Layer <</Title /Name /Visible false>> BDC 0 0 1 1 re f EMC "
        "/Layer <</Visible false>> BDC 0 0 1 1 re f EMC";
    const std::string path = scratch.File("layers.pdf");
    {
        // The inner block closes the stream, so the whole file is on disk before the document
        // opens it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << ovtest::PdfOfBodies({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                                    "<</Type/Page/Parent 2 0 R/MediaBox[0 0 9 9]/Contents 4 0 R>>",
                                    "<</Length " + std::to_string(content.size()) + ">>stream\n" + content +
                                        "\nendstream"});
    }
    // The content points to the old document and must go before that document is replaced.
    fContent.reset();
    fDocument.reset(new Document(KvelSys::FileSpec(path), OpenOptions()));
    GOContent* engine = (*fDocument->PagesBegin())->GetContent()->GetSource()->GetEngineContent();
    ASSERT_NE(engine, nullptr);
    std::vector<std::string> read;
    for (int32_t i = 0; i < engine->GetCount(); ++i) {
        auto* section = dynamic_cast<GOMarkedContainer*>(engine->GetAt(i));
        // The page holds nothing but sequences at its top level, so anything else there means that
        // the page was parsed differently from what the test assumes.
        ASSERT_NE(section, nullptr);
        GAObject list;
        section->GetProperties(list);
        // The tag is a buffer with a length and is built from both, so it does not depend on a
        // closing zero byte.
        const auto object = Read(std::string(reinterpret_cast<const char*>(section->GetTag().Data()),
                                             section->GetTag().Length()),
                                 ConvertPdfDictionary(GADict(list)));
        // One line of words for each object, flags included, so that the whole page can be
        // compared in one go and a failure shows what was read.
        std::string line;
        if (const auto* layer = dynamic_cast<const Layer*>(object.get()))
            line = "layer " + KvelSys::Core::Uni16ToUtf8String(layer->GetName()) + (layer->IsHidden() ? " hidden" : "") +
                   (layer->IsLocked() ? " locked" : "") + (layer->IsPrinted() ? " printed" : "");
        else if (const auto* marked = dynamic_cast<const MarkedGroup*>(object.get()))
            line = "marked " + marked->GetTag() + (marked->IsHidden() ? " hidden" : "");
        read.push_back(line);
    }
    // Names come through as their bytes, so a name title still names.
    EXPECT_EQ(read, (std::vector<std::string>{"layer Logo hidden locked", "layer Text printed",
                                              "layer Name hidden printed", "marked Layer"}));
}

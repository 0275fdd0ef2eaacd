// Optional content: membership policies and visibility expressions, group
// lookups, creating and opening "OCProperties", configurations with their
// group states and "Order" trees, expressions or orders that contain
// themselves, and how expression trees are built and torn down.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOOCConfigDict.h"
#include "GOOCExpressionNode.h"
#include "GOOCGroup.h"
#include "GOOCMemberDict.h"
#include "GOOCProperties.h"
#include "GOOCVisibilityItem.h"
#include "GOPropertiesResource.h"
#include "GOOCPropertiesImp.h"
#include "GAException.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

// Converts to a UTF-8 std::string so that gtest can compare with plain literals and print readable
// text when a check fails.
std::string GOOCTestText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// Gives each test a fresh document and small builders for the objects in it. Open ties the pieces
// together: it writes "OCProperties" into the catalog and reads it back through GOOCProperties,
// whose groups and configurations the tests then ask about. Groups are looked up by dictionary, so
// tests keep the GADict handles returned by Group.
class GOOptionalContentTest : public ::testing::Test {
protected:
    // The file layer is registered and the library initialized before the document is made; fDoc
    // is only a handle to the document that GODocument holds.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDoc = fDocument->GetGADoc();
    }
    // Takes down in the reverse order of setup: the properties before the document they were built
    // on, and the fDoc handle before GOTerminate. A test that never called Open, or has deleted
    // the properties itself, leaves fProperties null, which delete accepts.
    void TearDown() override {
        delete fProperties;
        delete fDocument;
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    GAName Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    // Direct by default, so the array is written inside its holder. A test that puts an array into
    // itself or into several holders passes kGAIndirect, as such sharing needs a reference.
    GAArray Arr(std::initializer_list<GAObject> items, int32_t mode = kGADirect) const {
        GAArray array(fDoc, mode);
        for (const GAObject& item : items) array.Append(item);
        return array;
    }
    // Indirect by default, unlike Arr, so that one group dictionary can be named from "OCGs",
    // "OFF", "Order" and a membership dictionary and still be the same object.
    GADict Dict(std::initializer_list<std::pair<const char*, GAObject>> entries, int32_t mode = kGAIndirect) const {
        GADict dict(fDoc, mode);
        for (const auto& entry : entries) dict.Put(GName(entry.first), entry.second);
        return dict;
    }
    GADict Group(const char* name) const {
        return Dict({{"Type", Name("OCG")}, {"Name", GAString(fDoc, GString(name), kGADirect)}});
    }
    // "OCProperties" over the groups with the default configuration `d`,
    // opened as the document's properties.
    GOOCProperties* Open(const std::vector<GADict>& groups, const GADict& d, const GAObject& configs = GAObject()) {
        const GAArray ocgs(fDoc, kGADirect);
        for (const GADict& group : groups) ocgs.Append(group);
        GADict properties = Dict({{"OCGs", ocgs}});
        // An invalid `d` leaves "D" out altogether, which is how a test opens properties that have
        // no default configuration.
        if (d.IsValid()) properties.Put(GName("D"), d);
        if (configs.GetType() != kGANull) properties.Put(GName("Configs"), configs);
        GADict catalog;
        fDoc.GetCatalog(catalog);
        catalog.Put(GName("OCProperties"), properties);
        // The fixture owns this object and TearDown deletes it. There is one slot for it, so a
        // test calls Open once.
        fProperties = new GOOCProperties(fDocument, properties);
        return fProperties;
    }
    // A group that is not listed is absent from the table, which is not the same as being off: an
    // absent group counts as visible.
    GOOCStateTable States(std::initializer_list<std::pair<GOOCGroup*, bool>> entries) {
        GOOCStateTable states;
        for (const auto& entry : entries) states.Set(entry.first, entry.second);
        return states;
    }

    GODocument* fDocument = nullptr;
    GADoc fDoc;
    GOOCProperties* fProperties = nullptr;
};

}  // namespace

TEST_F(GOOptionalContentTest, MembershipPoliciesDecideVisibility) {
    const GADict g1 = Group("g1");
    const GADict g2 = Group("g2");
    GOOCProperties* properties = Open({g1, g2}, Dict({}));
    GOOCGroup* a = properties->GetGroup(g1);
    GOOCGroup* b = properties->GetGroup(g2);
    struct Case {
        const char* policy;  // null: no "P"
        bool emptyGroups;
        // Expected results for three tables: both groups on, only the first on, neither on. For
        // "AnyOff" they are false, true, true, since it needs at least one group that is off.
        bool bothOn, firstOn, noneOn;
    };
    // An unknown policy acts like the default, AnyOn. With an empty "OCGs" the All policies hold,
    // as no group contradicts them, and the Any policies fail, as no group satisfies them.
    const Case cases[] = {
        {nullptr, false, true, true, false},   // AnyOn by default
        {"AnyOn", false, true, true, false},   {"AllOn", false, true, false, false},
        {"AnyOff", false, false, true, true},  {"AllOff", false, false, false, true},
        {"Bogus", false, true, true, false},   {"AllOn", true, true, true, true},
        {"AnyOn", true, false, false, false},  {"AnyOff", true, false, false, false},
        {"AllOff", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.policy ? c.policy : "(none)") + (c.emptyGroups ? " empty" : ""));
        // Every case gets a dictionary of its own, so that no answer can come from a member made
        // for an earlier policy.
        GADict ocmd = Dict({{"Type", Name("OCMD")}, {"OCGs", c.emptyGroups ? Arr({}) : Arr({g1, g2})}});
        if (c.policy) ocmd.Put(GName("P"), Name(c.policy));
        GOOCGroupBase* member = properties->GetGroupOrMemberDict(ocmd);
        ASSERT_NE(member, nullptr);
        EXPECT_TRUE(member->IsMemberDict());
        EXPECT_EQ(member->IsVisible(States({{a, true}, {b, true}})), c.bothOn);
        EXPECT_EQ(member->IsVisible(States({{a, true}, {b, false}})), c.firstOn);
        EXPECT_EQ(member->IsVisible(States({{a, false}, {b, false}})), c.noneOn);
    }
    // Neither "VE" nor "OCGs": visible; a group the table lacks: visible.
    EXPECT_TRUE(properties->GetGroupOrMemberDict(Dict({{"Type", Name("OCMD")}}))->IsVisible(States({})));
    // The table holds only b, so a has no entry in it; b being off must not affect a.
    EXPECT_TRUE(a->IsVisible(States({{b, false}})));
    // A single dictionary as "OCGs".
    GOOCGroupBase* single = properties->GetGroupOrMemberDict(Dict({{"Type", Name("OCMD")}, {"OCGs", g2}}));
    // False here proves that the lone dictionary was taken as a group: had "OCGs" been ignored,
    // the member would be visible as in the case without it.
    EXPECT_FALSE(single->IsVisible(States({{b, false}})));
    EXPECT_TRUE(single->Contains(b));
    EXPECT_FALSE(single->Contains(a));
}

// The table starts as [b] and "OCGs" lists C, A, C, B. The first call appends c and a, and skips
// the second C and the B already there, giving [b, c, a].
TEST_F(GOOptionalContentTest, CollectingGroupsAddsEachMissingOneOnceInItsOrder) {
    const GADict g1 = Group("g1"), g2 = Group("g2"), g3 = Group("g3");
    GOOCProperties* properties = Open({g1, g2, g3}, Dict({}));
    GOOCGroup* a = properties->GetGroup(g1);
    GOOCGroup* b = properties->GetGroup(g2);
    GOOCGroup* c = properties->GetGroup(g3);
    GOOCGroupBase* member =
        properties->GetGroupOrMemberDict(Dict({{"Type", Name("OCMD")}, {"OCGs", Arr({g3, g1, g3, g2})}}));
    ASSERT_NE(member, nullptr);
    GTable<GOOCGroup*> groups;
    groups.Append(b);
    member->CollectGroups(groups);
    // Collecting again, through the member or through a group itself, must find everything present
    // and leave the table at three entries.
    member->CollectGroups(groups);
    a->CollectGroups(groups);
    ASSERT_EQ(groups.Count(), 3);
    EXPECT_EQ(groups[0], b);
    EXPECT_EQ(groups[1], c);
    EXPECT_EQ(groups[2], a);
}

TEST_F(GOOptionalContentTest, VisibilityExpressions) {
    const GADict g1 = Group("A");
    const GADict g2 = Group("B");
    GOOCProperties* properties = Open({g1, g2}, Dict({}));
    GOOCGroup* a = properties->GetGroup(g1);
    GOOCGroup* b = properties->GetGroup(g2);
    // Wraps an expression in a new membership dictionary without "OCGs", so the result comes from
    // "VE" alone, and evaluates it with the given states of A and B.
    auto visible = [&](const GAArray& ve, bool aOn, bool bOn) {
        GOOCGroupBase* member = properties->GetGroupOrMemberDict(Dict({{"Type", Name("OCMD")}, {"VE", ve}}));
        return member->IsVisible(States({{a, aOn}, {b, bOn}}));
    };
    // Not keeps its operands, only the first counts.
    EXPECT_TRUE(visible(Arr({Name("Not"), g1, g2}), false, true));
    // With the states swapped the result flips too: A on gives false although B is off, so the
    // second operand has no say.
    EXPECT_FALSE(visible(Arr({Name("Not"), g1, g2}), true, false));
    // Invalid expressions are visible.
    EXPECT_TRUE(visible(Arr({Name("Xor"), g1}), false, false));
    // An empty array has no operator, and the array after it starts with a group where the
    // operator name belongs; both count as invalid, not as false.
    EXPECT_TRUE(visible(Arr({}), false, false));
    EXPECT_TRUE(visible(Arr({g1}), false, false));
    // Nested: A and not B.
    const GAArray nested = Arr({Name("And"), g1, Arr({Name("Not"), g2})}, kGAIndirect);
    EXPECT_TRUE(visible(nested, true, false));
    // B on makes the inner Not false, and with it the whole And, although A is on.
    EXPECT_FALSE(visible(nested, true, true));
    // Empty operators: And true, Or false, Not false.
    EXPECT_TRUE(visible(Arr({Name("And")}), false, false));
    // Both groups are on in this call and the next, so false can only come from the operator
    // having no operands.
    EXPECT_FALSE(visible(Arr({Name("Or")}), true, true));
    EXPECT_FALSE(visible(Arr({Name("Not")}), true, true));
    // An invalid nested array is left out; the rest counts.
    EXPECT_FALSE(visible(Arr({Name("Or"), Arr({Name("Xor")}), g1}), false, true));

    // Descriptions.
    GString text;
    properties->GetGroupOrMemberDict(Dict({{"Type", Name("OCMD")}, {"OCGs", Arr({g1, g2})}, {"P", Name("AllOff")}}))
        ->GetDisplayName(text);
    // AllOff is described by its equivalent, the negation of "any is on". The default policy below
    // gives the bare OR, and a single group just its quoted name.
    EXPECT_EQ(GOOCTestText(text), "NOT ( 'A' OR 'B' )");
    properties->GetGroupOrMemberDict(Dict({{"Type", Name("OCMD")}, {"OCGs", Arr({g1, g2})}}))->GetDisplayName(text);
    EXPECT_EQ(GOOCTestText(text), "'A' OR 'B'");
    a->GetDisplayName(text);
    EXPECT_EQ(GOOCTestText(text), "'A'");
}

// An expression array that contains itself, or one nested far too deep, is
// invalid: visible, and reading it ends.
TEST_F(GOOptionalContentTest, SelfContainingOrDeepExpressionsAreVisible) {
    const GADict g1 = Group("A");
    GOOCProperties* properties = Open({g1}, Dict({}));
    GOOCGroup* a = properties->GetGroup(g1);
    const GAArray loop = Arr({Name("And"), g1}, kGAIndirect);
    // The array is now And(A, itself). It was made indirect so that it can hold a reference to
    // itself.
    loop.Append(loop);
    GOOCGroupBase* looped = properties->GetGroupOrMemberDict(Dict({{"Type", Name("OCMD")}, {"VE", loop}}));
    // A is off, so an And that had merely lost its inner operand would be false. Visible shows
    // that the whole expression was rejected.
    EXPECT_TRUE(looped->IsVisible(States({{a, false}})));
    GAArray deep = Arr({Name("Not"), g1});
    // Together with the innermost array this makes 1001 nested Nots. That is an odd number, so
    // with A on a full evaluation would give false; the visible result below therefore means that
    // the expression was dropped.
    for (int32_t i = 0; i < 1000; ++i) deep = Arr({Name("Not"), deep});
    GOOCGroupBase* deepMember = properties->GetGroupOrMemberDict(Dict({{"Type", Name("OCMD")}, {"VE", deep}}));
    EXPECT_TRUE(deepMember->IsVisible(States({{a, true}})));
    // The cast relies on an "OCMD" dictionary yielding a GOOCMemberDict. A rejected expression is
    // kept as null, not as a partial tree.
    EXPECT_EQ(static_cast<GOOCMemberDict*>(deepMember)->GetExpression(), nullptr);
}

TEST_F(GOOptionalContentTest, GroupsAreFoundByName) {
    GOOCProperties* properties =
        Open({Group("Ink"), Group("Paper"), Group("Pink"), Group("INKS"), Group("Varnish")}, Dict({}));
    GTable<GOOCGroup*> found;
    // With both switches on, "ink" matches regardless of case and inside longer names: "Ink",
    // "Pink" and "INKS", reported in the order of "OCGs".
    properties->FindGroupsByName(found, GString("ink"), true, true, false);
    std::vector<std::string> names;
    for (int32_t i = 0; i < found.Count(); ++i) names.push_back(GOOCTestText(found[i]->GetName()));
    EXPECT_EQ(names, (std::vector<std::string>{"Ink", "Pink", "INKS"}));
    // The last argument inverts the selection. The table is refilled, not added to: only the two
    // names that do not match remain.
    properties->FindGroupsByName(found, GString("ink"), true, true, true);
    names.clear();
    for (int32_t i = 0; i < found.Count(); ++i) names.push_back(GOOCTestText(found[i]->GetName()));
    EXPECT_EQ(names, (std::vector<std::string>{"Paper", "Varnish"}));
    // With both switches off the name must match exactly, and no group is spelled "ink" in lower
    // case.
    properties->FindGroupsByName(found, GString("ink"), false, false, false);
    EXPECT_EQ(found.Count(), 0);
    EXPECT_EQ(GOOCTestText(properties->FindGroupByName(GString("Paper"), false)->GetName()), "Paper");
    // Without the request to create, an unknown name gives null and adds nothing; the group count
    // checked further down relies on this.
    EXPECT_EQ(properties->FindGroupByName(GString("New"), false), nullptr);
    // A group's properties resource stands for the group's own dictionary,
    // one per dictionary.
    GOOCGroup* paper = properties->FindGroupByName(GString("Paper"), false);
    GOResource* resource = paper->GetPropertiesResource();
    ASSERT_NE(resource, nullptr);
    EXPECT_TRUE(resource->GetTypeSet().Intersects(GOTypeSet(GOPropertiesResource::kKind)));
    EXPECT_TRUE(resource->GetObject().IsSameObject(paper->GetDict()));
    // Asking again returns the same resource object, so callers may compare resources by pointer.
    EXPECT_EQ(paper->GetPropertiesResource(), resource);
    // Made on request: in "OCGs" and at the end of the default order, in
    // neither "ON" nor "OFF".
    GOOCGroup* made = properties->FindGroupByName(GString("New"), true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(properties->GetGroupCount(), 6);
    GAObject order;
    properties->GetDefaultConfig()->GetOrderObject(order);
    ASSERT_EQ(order.GetType(), kGAArray);
    GAObject last;
    // A new group is appended, so it is the last element of the array whatever stood there before.
    GAArray(order).Get(last, GAArray(order).GetCount() - 1);
    EXPECT_TRUE(last.IsSameObject(made->GetDict()));
    // The configuration had no "Order" before, so its single child is the new group; the five
    // older groups are not added along with it.
    EXPECT_EQ(properties->GetDefaultConfig()->GetChildCount(), 1);
    // No list needs to name the new group: without a "BaseState" the base state is on, and that
    // already covers it.
    EXPECT_FALSE(properties->GetDefaultConfig()->GetDict().Has(GName("ON")));
    EXPECT_FALSE(properties->GetDefaultConfig()->GetDict().Has(GName("OFF")));
}

TEST_F(GOOptionalContentTest, CreatingAndOpeningMakeTheDefaultConfiguration) {
    {
        // This constructor takes no dictionary: it makes "OCProperties" and enters it in the
        // catalog, where the test finds it. The block ends the object's life before Open puts
        // another dictionary under the same key.
        GOOCProperties created(fDocument);
        GADict catalog;
        fDoc.GetCatalog(catalog);
        GADict properties;
        catalog.GetDict(properties, GName("OCProperties"));
        EXPECT_TRUE(properties.IsIndirect());
        GAArray ocgs;
        properties.GetArray(ocgs, GName("OCGs"));
        EXPECT_EQ(ocgs.GetCount(), 0);
        EXPECT_EQ(GOOCTestText(created.GetDefaultConfig()->GetName()), "Default");
        // There are no groups here, yet the properties do not count as emptied. The flag reports
        // that the last group was removed, not that the count is zero.
        EXPECT_FALSE(created.IsEmptied());
    }
    // Opening without "D" makes it; removing the last group empties it.
    const GADict g = Group("only");
    // The invalid GADict makes Open leave out "D", so the configuration named "Default" has to
    // come from the opening itself.
    GOOCProperties* properties = Open({g}, GADict());
    EXPECT_EQ(GOOCTestText(properties->GetDefaultConfig()->GetName()), "Default");
    EXPECT_FALSE(properties->IsEmptied());
    properties->GetImp()->RemoveGroup(properties->GetGroup(g));
    GAArray ocgs;
    properties->GetDict().GetArray(ocgs, GName("OCGs"));
    EXPECT_EQ(ocgs.GetCount(), 0);
    EXPECT_TRUE(properties->IsEmptied());
    // A "D" the object layer cannot read as a dictionary when opening.
    GADict broken = Dict({{"OCGs", GANumber(fDoc, 1, kGADirect)}, {"D", GANumber(fDoc, 2, kGADirect)}});
    // Opened directly and on the stack, beside the properties the fixture still holds; this
    // dictionary is never entered in the catalog.
    GOOCProperties repaired(fDocument, broken);
    EXPECT_TRUE(broken.Has(GName("D")));
    // A number where the "OCGs" array belongs reads as no groups and does not make the opening
    // fail.
    EXPECT_EQ(repaired.GetGroupCount(), 0);
}

TEST_F(GOOptionalContentTest, ConfigurationsSetAndReportGroupStates) {
    const GADict g1 = Group("A");
    const GADict g2 = Group("B");
    const GADict g3 = Group("C");
    const GADict d = Dict({{"OFF", Arr({g2})}});
    // Starts from off and turns on what "ON" lists: A is on, while B, which this configuration
    // does not name, stays off. The "OFF" of the default configuration has no influence here.
    const GADict alt = Dict({{"BaseState", Name("OFF")}, {"ON", Arr({g1})}, {"Name", GAString(fDoc, GString("Print"), kGADirect)}});
    const GADict unchanged = Dict({{"BaseState", Name("Unchanged")}});
    GOOCProperties* properties = Open({g1, g2, g3}, d, Arr({alt, unchanged}));
    GTable<GOOCConfigDict*> configs;
    properties->GetConfigs(configs);
    // The default configuration comes first, then those of "Configs" in array order, so indexes 1
    // and 2 below are `alt` and `unchanged`.
    ASSERT_EQ(configs.Count(), 3);
    GOOCGroup* a = properties->GetGroup(g1);
    GOOCGroup* b = properties->GetGroup(g2);
    GOOCGroup* c = properties->GetGroup(g3);
    GOOCConfigDict* def = configs[0];
    // The default dictionary has no "BaseState", which means on; B is off only because "OFF" names
    // it.
    EXPECT_EQ(def->GetBaseState(), GOOCConfigDict::kOn);
    EXPECT_TRUE(def->IsGroupOn(a));
    EXPECT_FALSE(def->IsGroupOn(b));
    GOOCStateTable states;
    configs[1]->GetGroupStates(states);
    EXPECT_TRUE(*states.Lookup(a));
    EXPECT_FALSE(*states.Lookup(b));
    EXPECT_EQ(GOOCTestText(configs[1]->GetName()), "Print");
    // Unchanged: IsGroupOn says off, the table says on.
    EXPECT_FALSE(configs[2]->IsGroupOn(c));
    configs[2]->GetGroupStates(states);
    EXPECT_TRUE(*states.Lookup(c));
    // Turning B on under base state ON removes it from "OFF" (and the key
    // with its last group) and makes no "ON".
    def->SetGroupState(b, true);
    EXPECT_TRUE(def->IsGroupOn(b));
    EXPECT_FALSE(def->GetDict().Has(GName("ON")));
    def->SetGroupState(c, false);
    // The repeated call must not list C a second time, which is why "OFF" is expected to hold one
    // entry and not two.
    def->SetGroupState(c, false);
    GAArray off;
    def->GetDict().GetArray(off, GName("OFF"));
    EXPECT_EQ(off.GetCount(), 1);
    // Removing a group takes it out of the state lists as well. C was the only entry left in
    // "OFF", so the key goes with it.
    def->RemoveGroup(c);
    EXPECT_FALSE(def->GetDict().Has(GName("OFF")));
    // A "BaseState" that is no name.
    unchanged.Put(GName("BaseState"), GANumber(fDoc, 1, kGADirect));
    // The configuration works on the same dictionary as the handle `unchanged`, so the number just
    // put there is seen without reopening. A wrong type throws, while a missing key means on.
    EXPECT_THROW(configs[2]->GetBaseState(), GAException);
}

TEST_F(GOOptionalContentTest, OrderTreesReadWriteAndLoseRemovedGroups) {
    const GADict g1 = Group("A");
    const GADict g2 = Group("B");
    const GADict g3 = Group("C");
    // A label, a group, and a nested array that names A again, so that removal has to search more
    // than the top level.
    const GAArray order = Arr({GAString(fDoc, GString("Layers"), kGADirect), g1, Arr({g2, g3, g1})});
    GOOCProperties* properties = Open({g1, g2, g3}, Dict({{"Order", order}}));
    GOOCConfigDict* def = properties->GetDefaultConfig();
    EXPECT_EQ(GOOCTestText(def->GetLabel()), "Layers");
    // The leading string becomes the label of the node and not a child, so three elements give two
    // children.
    ASSERT_EQ(def->GetChildCount(), 2);
    EXPECT_EQ(def->GetChild(0)->GetGroup(), properties->GetGroup(g1));
    // A node made from a nested array has no group of its own; it only holds the three nodes below
    // it.
    EXPECT_EQ(def->GetChild(1)->GetGroup(), nullptr);
    EXPECT_EQ(def->GetChild(1)->GetChildCount(), 3);
    GAObject written;
    def->WriteOrder(written);
    const GAArray back(written);
    // Writing puts the label back in front of the two children, which restores the three elements
    // that were read.
    ASSERT_EQ(back.GetCount(), 3);
    GAObject first;
    back.Get(first, 0);
    EXPECT_EQ(first.GetType(), kGAString);
    GAArray nested;
    back.GetArray(nested, 2);
    EXPECT_EQ(nested.GetCount(), 3);
    // A group named at two places goes from both.
    def->RemoveGroup(properties->GetGroup(g1));
    // No Commit is needed after RemoveGroup: the dictionary already holds the shortened array.
    def->GetOrderObject(written);
    EXPECT_EQ(GAArray(written).GetCount(), 2);  // label, nested
    // With A gone the nested array has moved from index 2 to index 1, and it keeps B and C.
    GAArray(written).GetArray(nested, 1);
    EXPECT_EQ(nested.GetCount(), 2);
    // The last nodes removed: "Order" goes.
    def->RemoveGroup(properties->GetGroup(g2));
    def->RemoveGroup(properties->GetGroup(g3));
    // Taking out the groups leaves the node of the nested array behind, so the children are
    // deleted before Commit can find an empty tree and drop the key.
    def->DeleteChildren();
    def->Commit();
    EXPECT_FALSE(def->GetDict().Has(GName("Order")));
    // An "Order" that is a single dictionary: empty tree, left alone.
    def->GetDict().Put(GName("Order"), g1);
    // The tree is read when the properties are opened, so a value put straight into the dictionary
    // shows only after another ReadOrder.
    def->ReadOrder();
    EXPECT_EQ(def->GetChildCount(), 0);
    // An empty tree made Commit drop "Order" above. Here the tree is empty because the value was
    // no array, and Commit must keep that value.
    def->Commit();
    GAObject kept;
    def->GetOrderObject(kept);
    EXPECT_TRUE(kept.IsSameObject(g1));
}

TEST_F(GOOptionalContentTest, SelfContainingOrDeepOrdersEnd) {
    const GADict g1 = Group("A");
    const GAArray loop = Arr({g1}, kGAIndirect);
    // The array is now A followed by itself, so a reader that followed every reference would never
    // finish.
    loop.Append(loop);
    GOOCProperties* properties = Open({g1}, Dict({{"Order", loop}}));
    GOOCConfigDict* def = properties->GetDefaultConfig();
    EXPECT_EQ(def->GetChildCount(), 1);  // the group; the array in itself is left out
    GAArray deep = Arr({g1});
    // Gives 1001 arrays around one group, each with a single element, so the tree is one long
    // chain and the walk below can follow the first child.
    for (int32_t i = 0; i < 1000; ++i) deep = Arr({deep});
    def->GetDict().Put(GName("Order"), deep);
    def->ReadOrder();
    // Writing back has to cope with the shortened tree too, so Commit runs before the depth is
    // measured.
    def->Commit();
    int32_t depth = 0;
    // Counts the levels below the configuration, which is itself the root node of its tree. The
    // check allows at most kMaxOrderDepth of them.
    for (const GOOCOrderNode* node = def; node->GetChildCount() > 0; node = node->GetChild(0)) ++depth;
    EXPECT_LT(depth, GOOCConfigDict::kMaxOrderDepth + 1);
}

namespace {

// Nodes of the tree below the node, itself included.
int64_t GOOCTestNodeCount(const GOOCOrderNode* root) {
    int64_t count = 0;
    // A list of pending nodes takes the place of recursion, so the count does not depend on the
    // call stack however deep the tree is.
    std::vector<const GOOCOrderNode*> pending{root};
    while (!pending.empty()) {
        const GOOCOrderNode* node = pending.back();
        pending.pop_back();
        ++count;
        for (int32_t i = 0; i < node->GetChildCount(); ++i) pending.push_back(node->GetChild(i));
    }
    return count;
}

}  // namespace

// Arrays shared at every level without a cycle would be read once per path
// (2^60 times here); the reading stops at a bound and still keeps what an
// honest tree of that size holds.
TEST_F(GOOptionalContentTest, OrdersAndExpressionsSharingArraysAtEveryLevelEnd) {
    const GADict g1 = Group("A");
    GAArray order = Arr({g1}, kGAIndirect);
    GAArray ve = Arr({Name("And"), g1}, kGAIndirect);
    // Each round puts the array of the round before into a new one twice. That doubles the paths
    // down to the first array while adding just one array to the file, so 60 rounds give 2^60
    // paths.
    for (int32_t i = 0; i < 60; ++i) {
        order = Arr({order, order, g1}, kGAIndirect);
        ve = Arr({Name("And"), ve, ve}, kGAIndirect);
    }
    GOOCProperties* properties = Open({g1}, Dict({{"Order", order}}));
    GOOCConfigDict* def = properties->GetDefaultConfig();
    const int64_t nodes = GOOCTestNodeCount(def);
    EXPECT_GT(nodes, 1000);
    // The extra one is the configuration itself, which the count includes as the root.
    EXPECT_LE(nodes, GOOCConfigDict::kMaxOrderNodes + 1);

    GOOCGroup* a = properties->GetGroup(g1);
    GOOCGroupBase* shared = properties->GetGroupOrMemberDict(Dict({{"Type", Name("OCMD")}, {"VE", ve}}));
    ASSERT_NE(shared, nullptr);
    // An order cut off at its bound keeps what was read so far, but an expression is dropped
    // whole, since part of a condition could give a different answer.
    EXPECT_EQ(static_cast<GOOCMemberDict*>(shared)->GetExpression(), nullptr);
    // Every leaf is A, which is off, so a tree that had been kept would be false; visible follows
    // from having no expression.
    EXPECT_TRUE(shared->IsVisible(States({{a, false}})));

    // Shared arrays that stay within the bound are read as the tree they
    // stand for.
    GAArray small = Arr({Name("And"), g1}, kGAIndirect);
    // Four rounds stand for 1+2+4+8+16 = 31 And nodes over 16 leaves, 47 nodes in all, few enough
    // to be read completely.
    for (int32_t i = 0; i < 4; ++i) small = Arr({Name("And"), small, small}, kGAIndirect);
    GOOCGroupBase* honest = properties->GetGroupOrMemberDict(Dict({{"Type", Name("OCMD")}, {"VE", small}}));
    ASSERT_NE(static_cast<GOOCMemberDict*>(honest)->GetExpression(), nullptr);
    EXPECT_FALSE(honest->IsVisible(States({{a, false}})));
    EXPECT_TRUE(honest->IsVisible(States({{a, true}})));
    EXPECT_TRUE(honest->Contains(a));
}

namespace {

using GOOCNode = GOOCExpressionNode;
using GOOCNodePtr = GAutoPtr<GOOCExpressionNode>;

// The delete hook is a plain function without context, so the list it fills has to be reachable
// from here. It is null while no log lives, and only one log can be active at a time.
std::vector<const GOOCNode*>* sGOOCDeleted = nullptr;

// Keeps just the address and never looks into the node, as the entries outlive the nodes they
// stand for.
void GOOCRecordDeletion(const GOOCNode* node) {
    if (sGOOCDeleted) sGOOCDeleted->push_back(node);
}

// Names nodes and lists, while it lives, the names of the nodes deleted, in
// order.
class GOOCDeletionLog {
public:
    // The list is set before the hook is installed, and the destructor removes the hook before the
    // list, so the hook never runs with a stale pointer.
    GOOCDeletionLog() {
        sGOOCDeleted = &fDeleted;
        GOOCNode::SetDeleteHook(&GOOCRecordDeletion);
    }
    ~GOOCDeletionLog() {
        GOOCNode::SetDeleteHook(nullptr);
        sGOOCDeleted = nullptr;
    }
    // The static pointer refers to the list inside this object, and the destructor of a copy would
    // switch off the hook while the first log still needs it.
    GOOCDeletionLog(const GOOCDeletionLog&) = delete;
    GOOCDeletionLog& operator=(const GOOCDeletionLog&) = delete;

    // Hands out an owning pointer and names the node at once, so that its deletion can later be
    // told by name.
    GOOCNodePtr Make(const char* name, int32_t kind, GOOCGroup* group = nullptr) {
        GOOCVisibilityItem item;
        item.kind = kind;
        item.group = group;
        GOOCNodePtr node(new GOOCNode(item));
        Name(node.Get(), name);
        return node;
    }
    // Names are kept by address, and a later node at a reused address simply overwrites the old
    // name.
    void Name(const GOOCNode* node, const char* name) { fNames[node] = name; }
    // And(a, Or(b, c), d) over the groups.
    GOOCNodePtr SampleTree(GOOCGroup* const groups[4]) {
        GOOCNodePtr root = Make("And", GOOCNode::kAnd);
        root->AppendChild(Make("a", GOOCNode::kGroup, groups[0]));
        GOOCNodePtr either = Make("Or", GOOCNode::kOr);
        either->AppendChild(Make("b", GOOCNode::kGroup, groups[1]));
        either->AppendChild(Make("c", GOOCNode::kGroup, groups[2]));
        // The parent takes over the node together with the operands it already has; `either` no
        // longer owns anything afterwards.
        root->AppendChild(either);
        root->AppendChild(Make("d", GOOCNode::kGroup, groups[3]));
        return root;
    }
    // Looks the names up when called, not when nodes are deleted. It has to be read before new
    // nodes are named, since they may sit at the addresses of deleted ones.
    std::string Deleted() const {
        std::string out;
        for (const GOOCNode* node : fDeleted) {
            if (!out.empty()) out += " ";
            const auto found = fNames.find(node);
            out += found == fNames.end() ? "?" : found->second;
        }
        return out;
    }
    // Forgets only the deletions; the names stay.
    void Clear() { fDeleted.clear(); }

private:
    std::map<const GOOCNode*, std::string> fNames;
    std::vector<const GOOCNode*> fDeleted;
};

}  // namespace

TEST_F(GOOptionalContentTest, ExpressionNodesGrowAndTakeTheirChildren) {
    const GADict g1 = Group("a");
    GOOCProperties* properties = Open({g1}, Dict({}));
    GOOCGroup* a = properties->GetGroup(g1);
    GOOCDeletionLog log;
    GOOCVisibilityItem item;
    item.kind = GOOCNode::kGroup;
    item.group = a;
    const GOOCNode leaf(item);
    EXPECT_EQ(leaf.GetParent(), nullptr);
    EXPECT_EQ(leaf.GetItem().kind, GOOCNode::kGroup);
    EXPECT_EQ(leaf.GetGroup(), a);
    // A node without operands reserves no room for children.
    EXPECT_EQ(leaf.GetChildren().Capacity(), 0);
    EXPECT_EQ(leaf.GetChildCount(), 0);

    GOOCNodePtr root = log.Make("Or", GOOCNode::kOr);
    std::vector<int32_t> capacities{root->GetChildren().Capacity()};
    std::vector<GOOCNode*> appended;
    for (const char* name : {"x", "y", "z"}) {
        GOOCNodePtr child = log.Make(name, GOOCNode::kGroup, a);
        // The raw pointer is noted before the append, to check later that the very same node sits
        // at that place.
        appended.push_back(child.Get());
        root->AppendChild(child);
        EXPECT_FALSE(child.Owns());
        capacities.push_back(root->GetChildren().Capacity());
    }
    // Nothing is reserved at first, the first child brings room for two, the second fits, and the
    // third doubles it to four.
    EXPECT_EQ(capacities, (std::vector<int32_t>{0, 2, 2, 4}));
    ASSERT_EQ(root->GetChildCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(root->GetChild(i), appended[i]);
        EXPECT_EQ(root->GetChild(i)->GetParent(), root.Get());
    }
    EXPECT_EQ(root->GetParent(), nullptr);
    root->AppendChild(GOOCNodePtr());  // nothing to take
    EXPECT_EQ(root->GetChildCount(), 3);
    // The owning pointers of the appended children went and deleted nothing.
    EXPECT_EQ(log.Deleted(), "");
}

// A tree goes depth first, the last operand first, a node after its whole
// subtree, whether deleted, left in an owning pointer or torn down by its
// membership dictionary; the groups stay with the document's properties.
TEST_F(GOOptionalContentTest, ExpressionTreesGoLastOperandFirstAndLeaveTheirGroups) {
    const GADict dicts[4] = {Group("a"), Group("b"), Group("c"), Group("d")};
    GOOCProperties* properties = Open({dicts[0], dicts[1], dicts[2], dicts[3]}, Dict({}));
    GOOCGroup* groups[4];
    for (int32_t i = 0; i < 4; ++i) groups[i] = properties->GetGroup(dicts[i]);
    GOOCDeletionLog log;

    // Release gives up ownership first, so that the owning pointer does not delete the tree again.
    // From the end: d, then Or after its operands c and b, then a, and And last.
    GOOCNode::Delete(log.SampleTree(groups).Release());
    EXPECT_EQ(log.Deleted(), "d c b Or a And");
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(properties->GetGroup(dicts[i]), groups[i]);
        GString text;
        groups[i]->GetDisplayName(text);
        // Reading the display name through the old pointer shows that each group is still intact,
        // not merely still listed.
        EXPECT_EQ(GOOCTestText(text), std::string("'") + "abcd"[i] + "'");
    }
    log.Clear();
    { const GOOCNodePtr held = log.SampleTree(groups); }
    EXPECT_EQ(log.Deleted(), "d c b Or a And");
    log.Clear();
    // Null is accepted and does not reach the hook.
    GOOCNode::Delete(nullptr);
    EXPECT_EQ(log.Deleted(), "");

    GOOCGroupBase* member = properties->GetGroupOrMemberDict(Dict(
        {{"Type", Name("OCMD")}, {"VE", Arr({Name("And"), dicts[0], Arr({Name("Or"), dicts[1], dicts[2]}), dicts[3]})}}));
    const GOOCNode* root = static_cast<GOOCMemberDict*>(member)->GetExpression();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetChildCount(), 3);
    // These nodes were made by reading "VE" and not by Make, so they are named by hand; otherwise
    // the log would show them as "?".
    log.Name(root, "And");
    log.Name(root->GetChild(0), "a");
    log.Name(root->GetChild(1), "Or");
    log.Name(root->GetChild(1)->GetChild(0), "b");
    log.Name(root->GetChild(1)->GetChild(1), "c");
    log.Name(root->GetChild(2), "d");
    delete fProperties;
    // The properties were deleted here to watch the teardown; null keeps TearDown from deleting
    // them a second time.
    fProperties = nullptr;
    EXPECT_EQ(log.Deleted(), "d c b Or a And");
}

// Deleting the last node of a table of nodes takes its subtree with it and
// marks an iterator standing on it removed; one on an earlier node stays. A
// null slot goes without deleting anything.
TEST_F(GOOptionalContentTest, DeletingTheLastNodeOfANodeTable) {
    GOOCDeletionLog log;
    GTable<GOOCNode*> nodes;
    // The kinds matter little here and no groups are needed. Release passes the bare node on,
    // because the table deletes its nodes itself.
    GOOCNode* first = log.Make("a", GOOCNode::kNot).Release();
    nodes.Append(first);
    GOOCNodePtr either = log.Make("Or", GOOCNode::kOr);
    either->AppendChild(log.Make("b", GOOCNode::kAnd));
    either->AppendChild(log.Make("c", GOOCNode::kAnd));
    nodes.Append(either.Release());
    GTable<GOOCNode*>::Iterator onFirst(nodes);
    GTable<GOOCNode*>::Iterator onLast(nodes);
    ASSERT_TRUE(onFirst.Next());
    // Iterators start before the first element, so one step reaches index 0 and two steps reach
    // the last, index 1.
    ASSERT_TRUE(onLast.Next() && onLast.Next());

    nodes.DeleteAt(nodes.Count() - 1);
    // Deleting the slot deletes the node through the same tree order as before: c, b, then Or.
    EXPECT_EQ(log.Deleted(), "c b Or");
    EXPECT_EQ(nodes.Count(), 1);
    EXPECT_EQ(onLast.GetState(), GTable<GOOCNode*>::Iterator::kRemoved);
    EXPECT_EQ(onFirst.GetState(), GTable<GOOCNode*>::Iterator::kValid);
    EXPECT_EQ(*onFirst, first);

    nodes.Append(nullptr);
    // The null slot itself is removed and the count falls from two to one, but the log gains no
    // entry.
    nodes.DeleteAt(nodes.Count() - 1);
    EXPECT_EQ(nodes.Count(), 1);
    EXPECT_EQ(log.Deleted(), "c b Or");
    nodes.DeleteAll();
    EXPECT_EQ(log.Deleted(), "c b Or a");
    // A second call on the empty table has nothing to do and is allowed.
    nodes.DeleteAll();
    EXPECT_EQ(nodes.Count(), 0);
}

// The settings model over the XML store: the reserved default name, the
// searches for defaults, collections, imports and inherited groups, the
// iterators and the registry of configurators.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsModel.h"
#include "SettingsTestSupport.h"

using namespace SettingsConfigurator;
using settingstest::Store;
using settingstest::U8;

namespace {

// Records every setting and imported collection the search reaches, by
// collection name; stops at a named collection when told to.
class RecordingVisitor : public SearchVisitor {
public:
    // The name given here goes to SearchVisitor and is the setting the search looks for. The
    // collection where a search starts is chosen by the object Search is called on.
    explicit RecordingVisitor(const std::string& name) : SearchVisitor(name) {}
    // Answering true lets the search go on past a found setting, to its imports and ancestors, so
    // visits shows the whole route and not just the first hit.
    bool VisitSetting(RefPtr<Setting> setting) override {
        visits.push_back("setting " + U8(setting->GetCollection()->GetName()));
        return true;
    }
    // The import is recorded before the answer is given, so the collection that stops a search is
    // still the last entry in visits.
    bool VisitCollection(RefPtr<Collection> collection) override {
        visits.push_back("import " + U8(collection->GetName()));
        return U8(collection->GetName()) != stopAt;
    }
    std::vector<std::string> visits;
    std::string stopAt;
};

// The order of the two members matters: top is initialised from configurator, so configurator has
// to be declared first. Destruction runs the other way, so the top collection is released before
// the configurator it came from. Tests declare the Store ahead of the Tree so that the scratch
// folder outlives both.
struct Tree {
    explicit Tree(const Store& store) : configurator(store.Open()), top(configurator->GetRootCollection()) {}
    // EXPECT_TRUE does not end the test, so after a failure an empty pointer is returned and the
    // name in the message tells which collection was not made.
    RefPtr<Collection> Make(const RefPtr<Collection>& parent, const char16_t* name) {
        RefPtr<Collection> made = parent->CreateCollection(name);
        EXPECT_TRUE(made) << U8(name);
        return made;
    }
    std::unique_ptr<ConfiguratorXML> configurator;
    RefPtr<Collection> top;
};

}  // namespace

TEST(SettingsModelTest, ReservedDefaultNameInAnyCaseMakesNothing) {
    Store store;
    Tree tree(store);
    EXPECT_EQ(U8(GetDefaultCollectionName()), "Default");
    for (const char16_t* name : {u"Default", u"DEFAULT", u"default"}) {
        EXPECT_FALSE(tree.top->CreateCollection(name)) << U8(name);
        // A refusal must also leave no folder behind, which a check of the returned pointer alone
        // would not show.
        EXPECT_FALSE(settingstest::Exists(store.Root() + "/" + U8(name)));
    }
    // Only the whole name is reserved. A longer name that merely begins with it makes a collection
    // as usual.
    EXPECT_TRUE(tree.top->CreateCollection(u"Defaults"));
}

TEST(SettingsModelTest, DefaultSettingFoundInAGrandchildPastANonDefault) {
    Store store;
    Tree tree(store);
    RefPtr<Collection> a = tree.Make(tree.top, u"A");
    RefPtr<Collection> b = tree.Make(a, u"B");
    // The first setting of a name becomes the default by itself. The one made in A afterwards does
    // not, because a default called Inks already exists further down.
    RefPtr<Setting> deep = b->CreateSetting("Inks");
    EXPECT_TRUE(deep->IsDefault());
    RefPtr<Setting> middle = a->CreateSetting("Inks");
    EXPECT_FALSE(middle->IsDefault());
    // The top collection has no Inks and the one in A is not the default, so the search has to
    // pass over A's setting and go on down to B.
    EXPECT_EQ(tree.top->FindDefaultSetting("Inks"), deep);
    EXPECT_EQ(a->FindDefaultSetting("Inks"), deep);
    EXPECT_FALSE(tree.top->FindDefaultSetting("Other"));
    // Moving the default clears the old one.
    EXPECT_TRUE(middle->SetDefault(true));
    EXPECT_FALSE(deep->IsDefault());
    EXPECT_EQ(tree.top->FindDefaultSetting("Inks"), middle);
}

TEST(SettingsModelTest, TwoDefaultsInDifferentBranchesFirstChildWins) {
    Store store;
    Tree tree(store);
    RefPtr<Collection> a = tree.Make(tree.top, u"A");
    RefPtr<Collection> b = tree.Make(tree.top, u"B");
    RefPtr<Setting> first = a->CreateSetting("S");
    b->CreateSetting("S");
    // Another workstation marked the second one default as well.
    const std::string file = store.SettingFile("B", "S");
    std::string text = settingstest::ReadText(file);
    // 26 is the length of the text being replaced. If the flag is not in the file, find gives npos
    // and replace throws, so a changed file format fails the test instead of leaving the file as
    // it was.
    text.replace(text.find("<IsDefault Value=\"false\"/>"), 26, "<IsDefault Value=\"true\"/>");
    settingstest::WriteText(file, text);
    // This confirms that the edited file has been read again and that both settings are now
    // defaults. Without it the next check would also pass with a single default in A.
    EXPECT_TRUE(b->GetSetting("S")->IsDefault());
    EXPECT_EQ(tree.top->FindDefaultSetting("S"), first);
}

TEST(SettingsModelTest, CollectionsImportingEachOtherAreSearchedOnce) {
    Store store;
    Tree tree(store);
    RefPtr<Collection> a = tree.Make(tree.top, u"A");
    RefPtr<Collection> b = tree.Make(tree.top, u"B");
    a->CreateSetting("S");
    b->CreateSetting("S");
    a->AddImport(u"B");
    b->AddImport(u"A");
    RecordingVisitor visitor("S");
    EXPECT_TRUE(a->Search(visitor));
    // A's setting comes first, then its import B and B's setting. B's import A is still announced
    // to the visitor, but A is already in visitedCollections, so it is not searched again and the
    // cycle ends there.
    EXPECT_EQ(visitor.visits, (std::vector<std::string>{"setting A", "import B", "setting B", "import A"}));
    EXPECT_EQ(visitor.visitedCollections, (std::vector<uni16string>{u"A", u"B"}));
}

TEST(SettingsModelTest, SearchFromAChildSkipsTheTopSettingAndFromTheTopVisitsIt) {
    Store store;
    Tree tree(store);
    RefPtr<Collection> child = tree.Make(tree.top, u"Child");
    tree.top->CreateSetting("S");
    child->CreateSetting("S");
    RecordingVisitor fromChild("S");
    EXPECT_TRUE(child->Search(fromChild));
    // The walk up from Child leaves out the top collection's S, although that setting exists.
    EXPECT_EQ(fromChild.visits, (std::vector<std::string>{"setting Child"}));
    RecordingVisitor fromTop("S");
    EXPECT_TRUE(tree.top->Search(fromTop));
    // The top setting is visited when the search starts at the top. Child's S is missing from the
    // list because Search follows imports and parents and does not go down into child collections.
    EXPECT_EQ(fromTop.visits, (std::vector<std::string>{"setting SettingsConfigurator"}));
}

TEST(SettingsModelTest, SearchWithoutTheSettingFollowsImportsThenTheParent) {
    Store store;
    Tree tree(store);
    RefPtr<Collection> parent = tree.Make(tree.top, u"P");
    RefPtr<Collection> child = tree.Make(parent, u"C");
    RefPtr<Collection> other = tree.Make(tree.top, u"X");
    RefPtr<Collection> imported = tree.Make(tree.top, u"Y");
    parent->CreateSetting("S");
    other->CreateSetting("S");
    imported->CreateSetting("S");
    // C has no S of its own, so the search can only get on through C's import list and then
    // through its parent P.
    child->AddImport(u"X");
    // A setting that does not inherit ends the parent chain.
    RefPtr<Setting> own = other->GetSetting("S");
    own->AddImport(u"Y");
    // The flag is set on a setting reached through an import. It closes the way up from X only: P
    // is still visited, because that step belongs to C, where the search began.
    own->SetInherit(false);
    RecordingVisitor visitor("S");
    EXPECT_TRUE(child->Search(visitor));
    // The order is depth first. X is announced and its setting visited, the import Y listed by
    // that setting is followed at once, and only then does the search return to C and climb to P.
    EXPECT_EQ(visitor.visits,
              (std::vector<std::string>{"import X", "setting X", "import Y", "setting Y", "setting P"}));
}

TEST(SettingsModelTest, VisitCollectionAnsweringFalseStopsBeforeTheImportIsSearched) {
    Store store;
    Tree tree(store);
    RefPtr<Collection> a = tree.Make(tree.top, u"A");
    RefPtr<Collection> b = tree.Make(tree.top, u"B");
    a->CreateSetting("S");
    b->CreateSetting("S");
    a->AddImport(u"B");
    RecordingVisitor visitor("S");
    visitor.stopAt = "B";
    EXPECT_FALSE(a->Search(visitor));
    // B was announced but its setting is absent, and Search passes the refusal on by returning
    // false.
    EXPECT_EQ(visitor.visits, (std::vector<std::string>{"setting A", "import B"}));
}

TEST(SettingsModelTest, OnlyListedImportsResolveAndDeletedOnesResolveToNull) {
    Store store;
    Tree tree(store);
    RefPtr<Collection> a = tree.Make(tree.top, u"A");
    tree.Make(tree.top, u"B");
    RefPtr<Collection> c = tree.Make(tree.top, u"C");
    // B exists beside A, yet it does not resolve until A lists it. ResolveImport looks at the list
    // and not just at the store.
    EXPECT_FALSE(a->ResolveImport(u"B"));
    a->AddImport(u"B");
    a->AddImport(u"C");
    EXPECT_EQ(U8(a->ResolveImport(u"B")->GetName()), "B");
    RefPtr<Setting> setting = a->CreateSetting("S");
    // A setting keeps an import list apart from its collection's. A already lists B here, but the
    // setting resolves B only after its own AddImport.
    EXPECT_FALSE(setting->ResolveImport(u"B"));
    setting->AddImport(u"B");
    EXPECT_EQ(U8(setting->ResolveImport(u"B")->GetName()), "B");
    // The test gives up its own reference first, so that it no longer holds C when the collection
    // is deleted.
    c.Reset();
    tree.top->DeleteCollection(u"C");
    // A was given C as an import and never told to drop it. The deleted collection gives a null
    // pointer, so callers have to check the result even for a name they added themselves.
    EXPECT_FALSE(a->ResolveImport(u"C"));
}

// Each Corners group gets its own Depth, 3 in Far, 2 in Near and 1 in Here, so the number read
// back tells which collection answered.
TEST(SettingsModelTest, FindSettingGroupWithAndWithoutInheritance) {
    Store store;
    Tree tree(store);
    RefPtr<Collection> far = tree.Make(tree.top, u"Far");
    RefPtr<Collection> near = tree.Make(far, u"Near");
    RefPtr<Collection> here = tree.Make(near, u"Here");
    RefPtr<Setting> farSetting = far->CreateSetting("S");
    farSetting->GetRootGroup()->CreateGroup("Corners")->SetUInt32("Depth", 3);
    // Near has the setting but no Corners group yet, so the first lookup has to pass through it to
    // reach Far.
    RefPtr<Setting> nearSetting = near->CreateSetting("S");
    RefPtr<Setting> mine = here->CreateSetting("S");
    RefPtr<Group> root = mine->GetRootGroup();

    // Through the inheriting nearest ancestor to the farther one.
    RefPtr<Group> found = root->FindSettingGroup("Corners", mine);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetUInt32("Depth"), 3u);
    // The nearest ancestor's setting does not inherit: the farther one is
    // not consulted.
    nearSetting->SetInherit(false);
    EXPECT_FALSE(root->FindSettingGroup("Corners", mine));
    // Its own group answers first; without inheritance nothing else is seen.
    nearSetting->GetRootGroup()->CreateGroup("Corners")->SetUInt32("Depth", 2);
    EXPECT_EQ(root->FindSettingGroup("Corners", mine)->GetUInt32("Depth"), 2u);
    // Near still holds a Corners group with Depth 2, so the null result comes from this flag and
    // not from a missing group.
    mine->SetInherit(false);
    EXPECT_FALSE(root->FindSettingGroup("Corners", mine));
    root->CreateGroup("Corners")->SetUInt32("Depth", 1);
    EXPECT_EQ(root->FindSettingGroup("Corners", mine)->GetUInt32("Depth"), 1u);
}

namespace {

// An implementation of another back end, to compare against.
class ForeignCollectionIterator : public CollectionIteratorImpl {
public:
    CollectionIteratorImpl* Clone() const override { return new ForeignCollectionIterator(); }
    // Equality goes by type alone. The cast gives null for an iterator of the XML store, so a
    // comparison with one is false, while two foreign iterators are equal.
    bool Equals(const CollectionIteratorImpl& other) const override {
        return dynamic_cast<const ForeignCollectionIterator*>(&other) != nullptr;
    }
    void Increment() override {}
    void Decrement() override {}
    RefPtr<Collection> Dereference() const override { return RefPtr<Collection>(); }
};

}  // namespace

TEST(SettingsModelTest, IteratorsWalkTheirListsAndBothFormsAgree) {
    Store store;
    Tree tree(store);
    RefPtr<Collection> a = tree.Make(tree.top, u"A");
    tree.Make(tree.top, u"B");
    a->AddImport(u"B");
    RefPtr<Setting> setting = a->CreateSetting("S");
    a->CreateSetting("T");
    setting->AddImport(u"B");
    setting->GetRootGroup()->CreateGroup("G1");
    setting->GetRootGroup()->CreateGroup("G2");

    // The casts are unchecked and hold only because Store opens a ConfiguratorXML, whose
    // collections are CollectionXML objects. The const references made from them select the const
    // forms of the begin and end methods.
    auto& xml = static_cast<CollectionXML&>(*a);
    auto& top = static_cast<CollectionXML&>(*tree.top);
    const CollectionXML& constTop = top;
    EXPECT_TRUE(top.CollectionsBegin() == constTop.CollectionsBegin());
    EXPECT_TRUE(top.CollectionsEnd() == constTop.CollectionsEnd());
    const CollectionXML& constA = xml;
    EXPECT_TRUE(xml.ImportsBegin() == constA.ImportsBegin());
    EXPECT_TRUE(xml.SettingsBegin() == constA.SettingsBegin());
    EXPECT_TRUE(xml.SettingsEnd() == constA.SettingsEnd());
    const Setting& constSetting = *setting;
    EXPECT_TRUE(setting->ImportsBegin() == constSetting.ImportsBegin());
    EXPECT_TRUE(setting->ImportsEnd() == constSetting.ImportsEnd());
    RefPtr<Group> root = setting->GetRootGroup();
    const Group& constRoot = *root;
    EXPECT_TRUE(root->GroupsBegin() == constRoot.GroupsBegin());
    EXPECT_TRUE(root->GroupsEnd() == constRoot.GroupsEnd());

    std::vector<std::string> children;
    for (CollectionIterator it = tree.top->CollectionsBegin(); it != tree.top->CollectionsEnd(); ++it)
        children.push_back(U8((*it)->GetName()));
    EXPECT_EQ(children, (std::vector<std::string>{"A", "B"}));
    std::vector<std::string> settings;
    for (SettingsInCollectionIterator it = a->SettingsBegin(); it != a->SettingsEnd(); ++it)
        settings.push_back((*it)->GetName());
    EXPECT_EQ(settings, (std::vector<std::string>{"S", "T"}));
    std::vector<std::string> groups;
    for (GroupIterator it = root->GroupsBegin(); it != root->GroupsEnd(); ++it) groups.push_back(U8((*it)->GetName()));
    EXPECT_EQ(groups, (std::vector<std::string>{"G1", "G2"}));
    ImportCollectionIterator imports = a->ImportsBegin();
    EXPECT_EQ(U8(*imports), "B");
    ++imports;
    EXPECT_TRUE(imports == a->ImportsEnd());
    // Unlike a standard iterator, one at the end may be dereferenced and gives an empty name.
    // Stepping back from there lands on the last import again.
    EXPECT_TRUE(*imports == uni16string());
    --imports;
    EXPECT_EQ(U8(*imports), "B");
    ImportCollectionInSettingIterator copy = setting->ImportsBegin();
    // A copied iterator must stand at the same place as its source.
    ImportCollectionInSettingIterator other(copy);
    EXPECT_TRUE(copy == other);

    // Another back end's iterator is never equal; different owners neither.
    CollectionIterator foreign(new ForeignCollectionIterator());
    // Both orders are tried, so that the answer does not depend on which back end's iterator
    // stands on the left.
    EXPECT_FALSE(tree.top->CollectionsEnd() == foreign);
    EXPECT_FALSE(foreign == tree.top->CollectionsEnd());
    // A has no child collections, so its end differs from the top's end by owner.
    EXPECT_FALSE(a->CollectionsEnd() == tree.top->CollectionsEnd());
    EXPECT_TRUE(*tree.top->CollectionsEnd() == RefPtr<Collection>());
}

namespace {

// The count of deletions lives outside the object, in a variable of the test, so it can still be
// read after a configurator is gone. That variable has to outlive each configurator that refers to
// it.
class CountingConfigurator : public Configurator {
public:
    explicit CountingConfigurator(int& deleted) : fDeleted(deleted) {}
    ~CountingConfigurator() override { ++fDeleted; }
    bool Reload() override {
        ++reloads;
        return true;
    }
    bool Save() override { return true; }
    RefPtr<Collection> GetRootCollection() override { return RefPtr<Collection>(); }
    int reloads = 0;

private:
    int& fDeleted;
};

}  // namespace

TEST(SettingsModelTest, RegistryKeepsTheSameConfiguratorAndDeletesAReplacedOne) {
    int deleted = 0;
    auto* first = new CountingConfigurator(deleted);
    RegisterConfigurator("XML", first);
    // Registering the pointer that is already held must not delete it, or the registry would be
    // left with a dangling pointer.
    RegisterConfigurator("XML", first);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(GetConfigurator("XML"), first);
    // Two registrations and one lookup bring exactly one Reload. This is read before the
    // replacement below, since first is deleted by it.
    EXPECT_EQ(first->reloads, 1);
    auto* second = new CountingConfigurator(deleted);
    RegisterConfigurator("XML", second);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(GetConfigurator("XML"), second);
    EXPECT_EQ(GetConfigurator("MySQL"), nullptr);
    // Registering null deletes the held configurator and empties the entry. It also keeps the
    // registry from holding an object that refers to this test's local counter after the test
    // returns.
    RegisterConfigurator("XML", nullptr);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(GetConfigurator("XML"), nullptr);
}

TEST(SettingsModelTest, CaseInsensitiveNamesAndLowerCase) {
    struct Case {
        const char* a;
        const char* b;
        int32_t result;
    };
    // The results are exactly -1, 0 and 1, and a prefix sorts before the longer text. The pair a
    // and B shows the folding: by character code B (66) comes before a (97) and the answer would
    // be 1, but with case ignored it is -1.
    const Case cases[] = {{"abc", "ABC", 0}, {"ab", "abc", -1}, {"abc", "ab", 1}, {"a", "B", -1}, {"", "", 0}};
    for (const Case& c : cases) EXPECT_EQ(CompareNoCase(c.a, c.b), c.result) << c.a << " " << c.b;
    std::string text = "RootGroup";
    ToLower(text);
    EXPECT_EQ(text, "rootgroup");
    EXPECT_STREQ(ItemTypeTag(kItemBinary), "Binary");
    EXPECT_EQ(ItemTypeOfTag("UInt32"), kItemUInt32);
    // Tags are matched with regard to case, unlike the names above, and an unknown tag gives -1.
    EXPECT_EQ(ItemTypeOfTag("uint32"), -1);
}

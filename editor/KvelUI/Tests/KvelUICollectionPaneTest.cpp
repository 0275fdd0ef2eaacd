// Collections of item panes: "cadd" for each new item and one layout per
// batch, the display order with and without a comparator, filtered items
// hidden and deselected, alternate flags down to the panes inside the
// items, "cclc" for every click, selection by clicks, arrows and "sela"
// with one "selc" per change, and no selector without a "sele" record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BroadcastParameter.h"
#include "KvelUIApplication.h"
#include "KvelUIEvent.h"
#include "KvelUIPaneCollection.h"
#include "KvelUISelector.h"
#include "KvelUITestSupport.h"
#include "KvelUIPaneTestSupport.h"

namespace collection_pane_test {

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIPane;
using KvelUI::KvelUIPaneCollectionItem;
using KvelUI::MakeRect;

// Items 30 high with one pane inside; each notes its name in `gone` when
// it is deleted.
class NamedItem : public KvelUIPaneCollectionItem {
public:
    // The vector behind `gone` must outlive the item, whose destructor writes to it. The rectangle
    // is given as top, left, bottom, right, so the item starts 50 wide and 30 high.
    NamedItem(KvelUIPane* parent, uint32_t id, std::string name, std::vector<std::string>* gone)
        : KvelUIPaneCollectionItem(parent, id, nullptr), name(std::move(name)), fGone(gone) {
        SetFrame(MakeRect(0, 0, 30, 50));
        inner = new KvelUI::KvelUIPaneContaining(this, MakeRect(5, 5, 25, 45));
    }
    ~NamedItem() override {
        // Lists made without a vector pass null, and their items go unrecorded.
        if (fGone) fGone->push_back(name);
    }
    std::string name;
    KvelUIPane* inner = nullptr;

private:
    std::vector<std::string>* fGone;
};

class Names : public KvelUI::CollectionItemComparator {
public:
    // The cast is unchecked, so these helpers work only on collections whose items are all
    // NamedItem.
    static const std::string& Of(KvelUIPaneCollectionItem* item) { return static_cast<NamedItem*>(item)->name; }
    bool Equal(KvelUIPaneCollectionItem* a, KvelUIPaneCollectionItem* b) override { return Of(a) == Of(b); }
    bool Less(KvelUIPaneCollectionItem* a, KvelUIPaneCollectionItem* b) override { return Of(a) < Of(b); }
    bool Greater(KvelUIPaneCollectionItem* a, KvelUIPaneCollectionItem* b) override { return Of(a) > Of(b); }
};

class Refuse : public KvelUI::CollectionItemFilter {
public:
    // An empty `refused` lets every item through, since each name has one letter.
    bool Accept(KvelUIPaneCollectionItem* item) override { return Names::Of(item) != refused; }
    std::string refused;
};

// Items named from a list, in the order they are made; none once the list
// is used up.
class NamedList : public KvelUI::KvelUIPaneCollectionList {
public:
    // The id 600 matches the record in kSelectable; with another id that record would not apply to
    // this list.
    NamedList(KvelUIPane* parent, KvelUI::KvelUIDescription description)
        : KvelUIPaneCollectionList(parent, 600, description) {
        SetFrame(MakeRect(0, 0, 200, 80));
    }
    KvelUIPaneCollectionItem* CreateItem(uint32_t id) override {
        // `made` counts on and is not reset by a removal, so a later item gets the next unused
        // name. Null tells the collection that there are no more.
        if (made >= names.size()) return nullptr;
        ids.push_back(id);
        return new NamedItem(this, id, names[made++], gone);
    }
    void LayoutItems() override {
        // Counts the call and then leaves the real work to the base class.
        ++layouts;
        KvelUIPaneCollectionList::LayoutItems();
    }
    NamedItem* At(uint32_t index) { return static_cast<NamedItem*>(GetItem(index)); }
    // The visible items top to bottom.
    std::string Shown() {
        std::vector<NamedItem*> shown;
        for (uint32_t i = 0; i < GetItemCount(); ++i)
            if (At(i)->IsVisible()) shown.push_back(At(i));
        std::sort(shown.begin(), shown.end(),
                  [](NamedItem* a, NamedItem* b) { return a->GetFrame().top < b->GetFrame().top; });
        std::string text;
        for (NamedItem* item : shown) text += item->name;
        return text;
    }
    // Goes by index, the order of adding, and not by position. With a sorted display the letters
    // can therefore come in another order than in Shown.
    std::string Selected() {
        std::string text;
        for (uint32_t i = 0; i < GetItemCount(); ++i)
            if (At(i)->GetPaneState() & KvelUI::kDrawStateSelected) text += At(i)->name;
        return text;
    }

    std::vector<std::string> names;
    size_t made = 0;
    std::vector<uint32_t> ids;
    std::vector<std::string>* gone = nullptr;
    int layouts = 0;
};

// Notes the codes the collection broadcasts and the items "cadd" carries.
class Heard : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* payload) override {
        codes.push_back(code);
        // The cast gives null for a message without payload or with another kind, so only payloads
        // that carry an item are collected.
        if (auto* added = dynamic_cast<KvelSys::BroadcastSingleParameter<KvelUIPaneCollectionItem*>*>(payload))
            items.push_back(added->GetValue());
        return true;
    }
    // The parameter takes exactly four characters and the closing null, so a literal of another
    // length does not compile.
    int Count(const char (&code)[5]) const { return int(std::count(codes.begin(), codes.end(), FourCharCode(code))); }
    std::vector<uint32_t> codes;
    std::vector<KvelUIPaneCollectionItem*> items;
};

const KvelUI::KvelUIDescriptionRecord kSelectable[] = {{600, FourCharCode("sele"), 0}, {0, 0, 0}};

class CollectionPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        kveluitest::InstallTestFactory();
        application = std::make_unique<KvelUI::KvelUIApplication>();
        root = kveluitest::MakeTestRoot(MakeRect(0, 0, 400, 400));
    }
    // The listener and the `gone` vector are set before any item exists: "cadd" is sent while
    // items are added, and CreateItem passes `gone` on to each new item.
    NamedList* Make(const std::string& names, KvelUI::KvelUIDescription description = nullptr) {
        auto* list = new NamedList(root.get(), description);
        for (char name : names) list->names.push_back(std::string(1, name));
        list->AddListener(&heard);
        list->gone = &gone;
        return list;
    }
    // Destroying the window leaves item deletions in the application's queue. They must run while
    // the application still exists.
    void TearDown() override {
        root.window.reset();
        kveluitest::ImpOf(*application).RunQueued();
        application.reset();
    }
    // A single click at a point of the item (its own coordinates).
    static void ClickItem(KvelUIPaneCollectionItem* item, int32_t modifiers) { item->Click({10, 10, modifiers, 1}); }
    static bool Key(KvelUIPane* pane, uint32_t code, uint32_t modifiers) {
        KvelUI::KvelUIKeyboardEvent event(FourCharCode("keyd"), code, modifiers, 0, {});
        pane->HandleEvent(event);
        return event.IsHandled();
    }
    std::unique_ptr<KvelUI::KvelUIApplication> application;
    kveluitest::TestRoot root;
    Heard heard;
    std::vector<std::string> gone;
};

TEST_F(CollectionPaneTest, ItemCountBroadcastsEachAdditionAndLaysOutOncePerBatch) {
    NamedList* list = Make("abcde");
    EXPECT_EQ(FourCharCode("list"), list->GetKind());
    // Layouts are compared with this count, so one made during construction does not matter.
    const int before = list->layouts;
    list->SetItemCount(3);
    EXPECT_EQ(3u, list->GetItemCount());
    EXPECT_EQ(3, heard.Count("cadd"));
    // The payloads arrive in index order, one for each new item.
    EXPECT_EQ((std::vector<KvelUIPaneCollectionItem*>{list->At(0), list->At(1), list->At(2)}), heard.items);
    EXPECT_EQ(before + 1, list->layouts);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_GE(list->ids[i], KvelUI::kFirstGeneratedPaneID);
        EXPECT_EQ(list->ids[i], list->At(i)->GetID());
        EXPECT_EQ(int32_t(i * 30), list->At(i)->GetFrame().top);
        // The items were made 50 wide; the layout stretches them to the list's 80.
        EXPECT_EQ(80, KvelUI::RectWidth(list->At(i)->GetFrame()));  // the list's width
        EXPECT_EQ(FourCharCode("coli"), list->At(i)->GetKind());
        EXPECT_EQ(list, list->At(i)->GetCollection());
    }
    // Three items of 30 each.
    EXPECT_EQ(90, KvelUI::RectHeight(list->GetContentRect()));
    EXPECT_EQ(nullptr, list->GetItem(3));
    // Removal runs from the last item to the first, in one layout; the
    // items go when the application runs its posted events.
    list->SetItemCount(0);
    EXPECT_EQ(0u, list->GetItemCount());
    // Removing three items adds just one layout.
    EXPECT_EQ(before + 2, list->layouts);
    // The names appear in `gone` only now, because removal posts the deletion and does not carry
    // it out at once.
    kveluitest::ImpOf(*application).RunQueued();
    EXPECT_EQ((std::vector<std::string>{"c", "b", "a"}), gone);
    // A factory that runs dry ends the growth.
    list->SetItemCount(9);
    // Five names were given and three are used, so only "d" and "e" can still be made out of the
    // nine asked for.
    EXPECT_EQ(2u, list->GetItemCount());
    list->RemoveItemAt(7);  // out of range: nothing
    EXPECT_EQ(2u, list->GetItemCount());
}

TEST_F(CollectionPaneTest, OrderFollowsTheComparatorAndFilteredItemsAreHiddenAndDeselected) {
    NamedList* list = Make("dbca", kSelectable);
    list->SetItemCount(4);
    EXPECT_EQ("dbca", list->Shown());  // adding order
    list->SetItemComparator(new Names);
    EXPECT_EQ("dbca", list->Shown());  // no update of its own
    list->UpdateItems(true);
    EXPECT_EQ("abcd", list->Shown());
    // Items still compare through a comparator that does not sort.
    EXPECT_TRUE(list->At(1)->IsLessThan(list->At(0)));
    EXPECT_TRUE(list->At(0)->IsGreaterThan(list->At(1)));
    EXPECT_TRUE(list->At(0)->IsNotEqualTo(list->At(1)));
    list->SetItemComparator(nullptr);
    list->UpdateItems(true);
    EXPECT_EQ("dbca", list->Shown());
    EXPECT_TRUE(list->At(0)->IsEqualTo(list->At(0)));
    auto* sorting = new Names;
    // With fSorts false the comparator still answers comparisons but the display keeps the adding
    // order. Setting it back takes effect at the next update.
    sorting->fSorts = false;
    list->SetItemComparator(sorting);
    list->UpdateItems(true);
    EXPECT_EQ("dbca", list->Shown());
    sorting->fSorts = true;
    list->UpdateItems(true);
    EXPECT_EQ("abcd", list->Shown());

    list->GetSelector()->SelectAll(true);
    // Index order, although the display now reads "abcd".
    EXPECT_EQ("dbca", list->Selected());
    const int selc = heard.Count("selc");
    auto* filter = new Refuse;
    filter->refused = "b";
    list->SetItemFilter(filter);
    // The item asks the filter right away; hiding and deselecting wait for the next update.
    EXPECT_TRUE(list->At(1)->IsAccepted() == false);
    list->UpdateItems(false);
    EXPECT_EQ("acd", list->Shown());
    EXPECT_EQ("dca", list->Selected());
    // Hiding "b" takes it out of the selection and is announced once.
    EXPECT_EQ(selc + 1, heard.Count("selc"));
    filter->refused.clear();
    list->UpdateItems(false);
    EXPECT_EQ("abcd", list->Shown());
    // "b" is visible again but does not get its selection back.
    EXPECT_EQ("dca", list->Selected());
}

TEST_F(CollectionPaneTest, OddItemsAndThePanesInsideThemCarryTheAlternateFlag) {
    NamedList* list = Make("abcd");
    list->SetItemCount(4);
    for (uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const bool odd = i % 2 == 1;
        EXPECT_EQ(odd, (list->At(i)->GetPaneState() & KvelUI::kPaneStateAlternate) != 0);
        EXPECT_EQ(odd, (list->At(i)->inner->GetPaneState() & KvelUI::kPaneStateAlternate) != 0);
        // Focused and enabled from the start.
        EXPECT_EQ(6u, list->At(i)->GetPaneState() & 6u);
    }
    // The items left move up by 30 and are renumbered, so their flags flip: "b" was odd at index 1
    // and is even at index 0. The pane inside must follow as well.
    list->RemoveItemAt(0);
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(int32_t(i * 30), list->At(i)->GetFrame().top);
        EXPECT_EQ(i % 2 == 1, (list->At(i)->inner->GetPaneState() & KvelUI::kPaneStateAlternate) != 0);
    }
}

TEST_F(CollectionPaneTest, ClicksAndArrowsSelectOnlyWithASelector) {
    NamedList* plain = Make("abc");
    plain->SetItemCount(3);
    EXPECT_EQ(nullptr, plain->GetSelector());
    ClickItem(plain->At(1), 0);
    // A click is announced even without a selector; only the selecting is missing.
    EXPECT_EQ(1, heard.Count("cclc"));
    Key(plain, 40, 0);
    EXPECT_EQ("", plain->Selected());
    EXPECT_FALSE(plain->HandleCommand(KvelUI::kSelectAllCommand));

    // Both lists report to the same listener, so counts from here on are compared with the one
    // taken before each step.
    NamedList* list = Make("abcdef", kSelectable);
    list->SetItemCount(6);
    ASSERT_NE(nullptr, list->GetSelector());
    struct Step {
        const char* what;
        int item;       // clicked, or -1 for a key
        uint32_t code;  // the key
        int32_t modifiers;
        const char* selected;
    };
    // Each step starts from the selection the one before left. The shift click extends from "d",
    // the item still selected, to "f". The alt click drops that range. After "down" on "b" the
    // extension grows to "c" and "d", and shift up shrinks it again from the far end.
    const Step steps[] = {
        {"click", 1, 0, 0, "b"},
        {"control click", 3, 0, KvelUI::kModifierControl, "bd"},
        {"control click again", 1, 0, KvelUI::kModifierControl, "d"},
        {"shift click", 5, 0, KvelUI::kModifierShift, "def"},
        {"alt click is plain", 0, 0, KvelUI::kModifierAlt, "a"},
        {"down", -1, 40, 0, "b"},
        {"shift down", -1, 40, KvelUI::kModifierShift, "bc"},
        {"shift down", -1, 40, KvelUI::kModifierShift, "bcd"},
        {"shift up", -1, 38, KvelUI::kModifierShift, "bc"},
        {"up", -1, 38, 0, "b"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = heard.Count("selc");
        if (step.item >= 0)
            ClickItem(list->At(uint32_t(step.item)), step.modifiers);
        else
            EXPECT_TRUE(Key(list, step.code, uint32_t(step.modifiers)));
        EXPECT_EQ(step.selected, list->Selected());
        // One message for each step, however many items it changes.
        EXPECT_EQ(before + 1, heard.Count("selc"));
    }
    // A click below the items deselects everything.
    list->Click({195, 10, 0, 1});
    // Six items of 30 end at 180, so a click at 195 is inside the list, which is 200 high, but on
    // no item.
    EXPECT_EQ("", list->Selected());
    EXPECT_TRUE(list->HandleCommand(KvelUI::kSelectAllCommand));
    EXPECT_EQ("abcdef", list->Selected());
    KvelUI::KvelUIMenuItem selectAll(KvelUI::kSelectAllCommand);
    EXPECT_TRUE(list->UpdateCommandStatus(selectAll));
    // The command belongs to the list, so the call returns true, but with everything selected
    // there is nothing left to do and the menu item is disabled.
    EXPECT_FALSE(selectAll.IsEnabled());
    // Double clicks leave the selection alone.
    list->At(2)->Click({10, 10, 0, 2});
    EXPECT_EQ("abcdef", list->Selected());
}

TEST_F(CollectionPaneTest, AnItemDeletedDirectlyLeavesTheListsAndTheSelection) {
    NamedList* list = Make("abcd", kSelectable);
    list->SetItemCount(4);
    ClickItem(list->At(0), 0);
    // Extends from "a", which makes "a" the fixed end of the range and "b" the current item.
    EXPECT_TRUE(Key(list, 40, KvelUI::kModifierShift));
    EXPECT_EQ("ab", list->Selected());
    const int selc = heard.Count("selc");
    // The anchor of the extension goes.
    delete list->At(0);
    EXPECT_EQ(3u, list->GetItemCount());
    EXPECT_EQ("bcd", list->Shown());
    EXPECT_EQ("b", list->Selected());
    // Deleting a selected item changes the selection, which is announced once.
    EXPECT_EQ(selc + 1, heard.Count("selc"));
    // "b" moves into the freed place at the top.
    EXPECT_EQ(0, list->At(0)->GetFrame().top);
    // The extension starts again from the current item.
    EXPECT_TRUE(Key(list, 40, KvelUI::kModifierShift));
    // With the old fixed end gone, "b" takes that part, and the range reaches from it to "c".
    EXPECT_EQ("bc", list->Selected());
    // Drops the entry for "a", whose destructor ran at the direct deletion.
    gone.clear();
    delete list;
    // Deleting the list does not delete its items at once. They wait in the queue and then go from
    // the last to the first.
    EXPECT_TRUE(gone.empty());
    kveluitest::ImpOf(*application).RunQueued();
    EXPECT_EQ((std::vector<std::string>{"d", "c", "b"}), gone);
}

}  // namespace collection_pane_test

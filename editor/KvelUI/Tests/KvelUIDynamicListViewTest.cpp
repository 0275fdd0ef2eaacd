// The dynamic list view: the placeholder row of an empty list and when its
// add button works, adding after a row and scrolling to the new one,
// removing the last item, buttons of a list that cannot change, and a
// pool of row panes that scrolling re-binds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KvelUIPaneDynamicListView.h"
#include "KvelUIPaneImageButton.h"
#include "KvelUIPaneListView.h"
#include "KvelUIScrollTestSupport.h"
#include "KvelUIStringModels.h"
#include "KvelUITestSupport.h"
#include "KvelUIValueModels.h"

namespace dynamic_list_view_test {

using KvelSys::Core::uni16string;
using KvelUI::KvelUIPane;
using KvelUI::KvelUIPaneDynamicListView;
using KvelUI::KvelUIPaneDynamicListViewFrame;
using KvelUI::KvelUIPaneDynamicListViewItem;
using KvelUI::MakeRect;

uni16string Text(const std::string& text) { return uni16string(text.begin(), text.end()); }

// Contents 20 high that remember the text they show.
class TextCell : public KvelUI::KvelUIPaneContaining {
public:
    // The natural frame holds the height in its third value and a width of 60. The view has no
    // other measure of a row, so a renderer made with 20 leads to rows 20 high.
    explicit TextCell(KvelUIPane* parent, int32_t height) : KvelUIPaneContaining(parent, MakeRect(0, 0, 1, 1)) {
        kveluitest::RecordOf(*this).fNatural = MakeRect(0, 0, height, 60);
        ++made;
    }
    ~TextCell() override { --made; }
    uni16string text;
    // Counts the cells alive now, not all ever made, since the destructor takes one off. The
    // scrolling test compares it before and after.
    static int made;
};
int TextCell::made = 0;

class TextRenderer : public KvelUI::KvelUIModelRenderer {
public:
    explicit TextRenderer(int32_t height = 20) : fHeight(height) {}
    KvelUIPane* CreatePane(KvelUIPane* parent) override { return new TextCell(parent, fHeight); }
    // A null model or one that is no string model clears the text, so a cell bound again cannot
    // keep the words of its former row. The pane needs no check because CreatePane makes nothing
    // but TextCells.
    void Update(KvelUIPane* pane, KvelUI::KvelUIModel* model, uint32_t) override {
        auto* text = dynamic_cast<KvelUI::KvelUIStringModel*>(model);
        static_cast<TextCell*>(pane)->text = text ? text->GetValue() : uni16string();
    }

private:
    int32_t fHeight;
};

// New strings "new 1", "new 2", ...; remembers what each was made after.
class NewStrings : public KvelUI::KvelUIModelFactory {
public:
    // With fromNone false, Create is allowed only for a non-null context, that is, after an
    // existing row. contexts may be null; otherwise the vector must outlive the factory, which
    // keeps just the pointer.
    NewStrings(bool fromNone, std::vector<KvelUI::KvelUIModel*>* contexts) : fFromNone(fromNone), fContexts(contexts) {}
    bool CanCreate(void* context) override { return context || fFromNone; }
    // The counter belongs to the factory object and is raised before use, so each new factory
    // starts again at "new 1".
    KvelUI::KvelUIModel* Create(void* context) override {
        if (fContexts) fContexts->push_back(static_cast<KvelUI::KvelUIModel*>(context));
        return new KvelUI::KvelUIPersistentStringModel(Text("new " + std::to_string(++fMade)));
    }

private:
    bool fFromNone;
    std::vector<KvelUI::KvelUIModel*>* fContexts;
    int fMade = 0;
};

// A string list that may refuse to insert at 0.
class Strings : public KvelUI::KvelUIStringListModel {
public:
    explicit Strings(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) AppendString(Text("item " + std::to_string(i)));
    }
    // Only index 0 can be refused. That is the one place where an empty list can take an item, so
    // the flag decides about the placeholder's add button and leaves adding after a row alone.
    bool CanInsert(uint32_t index) override { return index != 0 || insertsAtStart; }
    bool insertsAtStart = true;
};

// A list that cannot change.
class FixedStrings : public KvelUI::KvelUIListModel {
public:
    // Only size and item are overridden here, so the base class's own answers about inserting and
    // removing apply.
    explicit FixedStrings(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i)
            fItems.push_back(std::make_unique<KvelUI::KvelUIPersistentStringModel>(Text("fixed " + std::to_string(i))));
    }
    uint32_t GetSize() override { return uint32_t(fItems.size()); }
    // The model keeps ownership of the item. An index past the end throws from at(), so a view
    // asking for a row that is not there fails the test loudly.
    KvelUI::KvelUIModel* GetItem(uint32_t index) override { return fItems.at(index).get(); }

private:
    std::vector<std::unique_ptr<KvelUI::KvelUIPersistentStringModel>> fItems;
};

// Sends the action straight from the button without asking whether it is enabled, which lets a
// test deliver a hit that a disabled button would not be expected to send.
void Hit(KvelUI::KvelUIPaneImageButton* button) { button->BroadcastHitAction({0, 0}); }

class DynamicListViewTest : public ::testing::Test {
protected:
    // The test factory goes in before any pane is made. The view starts with a renderer but
    // without model or model factory, so each test chooses those itself.
    void SetUp() override {
        kveluitest::InstallTestFactory();
        root = kveluitest::MakeTestRoot(MakeRect(0, 0, 400, 400));
        view = new KvelUIPaneDynamicListView(root.get(), 0, nullptr);
        view->SetFrame(MakeRect(0, 0, 200, 200));
        view->SetRenderer(new TextRenderer);
    }
    // Models are locals of the test bodies and are already destroyed when this runs, so the view
    // must have let go of them by then.
    void TearDown() override { view->SetModel(nullptr); }
    KvelUIPaneDynamicListViewFrame& Frame() { return *view->GetListFrame(); }
    KvelUIPaneDynamicListViewItem& Slot(int32_t slot) { return *Frame().GetItemPane(slot); }
    // Takes a pool slot, not a model index; the two differ by the first row once the list has
    // scrolled. The cast holds only while the content comes from TextRenderer.
    uni16string Shown(int32_t slot) { return static_cast<TextCell*>(Slot(slot).GetContent())->text; }
    // Pool size alone does not tell how many rows show, because a slot without an item stays in
    // the pool but is hidden.
    int32_t ShownRows() {
        int32_t shown = 0;
        for (int32_t slot = 0; slot < Frame().GetPoolSize(); ++slot) shown += Slot(slot).IsVisible() ? 1 : 0;
        return shown;
    }
    // The slot whose row shows the model index, -1 for none.
    int32_t SlotOfRow(int32_t modelIndex) {
        // With first row 1, model index 10 is in slot 9, and model index 0 gives -1, which is out
        // of view.
        const int32_t slot = modelIndex - Frame().GetFirstRow();
        // The bounds are tested first because Slot dereferences the pane it is given.
        return slot >= 0 && slot < Frame().GetPoolSize() && Slot(slot).IsVisible() ? slot : -1;
    }
    kveluitest::TestRoot root;
    KvelUIPaneDynamicListView* view = nullptr;
};

TEST_F(DynamicListViewTest, EmptyListShowsOnlyThePlaceholderWhoseAddButtonNeedsBothAnswers) {
    struct Case {
        bool insertsAtStart, factory, fromNone, addEnabled;
    };
    // The first case has every condition met. The second refuses insertion at 0, the third has a
    // factory that will not create without a context, and the last has no factory at all, so its
    // fromNone has no effect.
    const Case cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, true, false, false},
        {true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.insertsAtStart << c.factory << c.fromNone);
        Strings model(0);
        model.insertsAtStart = c.insertsAtStart;
        // A fresh factory for each case restarts the numbering, which is why an added row reads
        // "new 1".
        view->SetModelFactory(c.factory ? new NewStrings(c.fromNone, nullptr) : nullptr);
        view->SetModel(&model);
        KvelUIPaneDynamicListViewItem* placeholder = Frame().GetPlaceholder();
        ASSERT_NE(nullptr, placeholder);
        EXPECT_TRUE(placeholder->IsVisible());
        EXPECT_EQ(0, placeholder->GetFrame().top);
        EXPECT_EQ(c.addEnabled, placeholder->GetAddButton()->IsEnabled());
        EXPECT_FALSE(placeholder->GetRemoveButton()->IsEnabled());
        EXPECT_EQ(0, ShownRows());
        // A hit the button's state should not have allowed changes nothing.
        Hit(placeholder->GetAddButton());
        EXPECT_EQ(c.addEnabled ? 1u : 0u, model.GetSize());
        EXPECT_EQ(c.addEnabled, !placeholder->IsVisible());
        EXPECT_EQ(c.addEnabled ? 1 : 0, ShownRows());
        if (c.addEnabled) EXPECT_EQ(u"new 1", Shown(0));
        // The model ends with this pass of the loop, so it is detached while still alive.
        view->SetModel(nullptr);
    }
}

TEST_F(DynamicListViewTest, AddAfterRowInsertsBelowItAndScrollsToTheNewRow) {
    Strings model(30);
    std::vector<KvelUI::KvelUIModel*> contexts;
    // This factory refuses a null context, so the add can succeed only if the view passes on the
    // row's own model.
    view->SetModelFactory(new NewStrings(false, &contexts));
    view->SetModel(&model);
    EXPECT_EQ(20, view->GetRowHeight());
    // The division drops a row that is only partly shown: a frame 200 high would give fit 10 and
    // last 9.
    const int32_t fit = KvelUI::RectHeight(Frame().GetFrame()) / 20;
    const int32_t last = fit - 1;  // the lowest row wholly shown
    ASSERT_GE(SlotOfRow(last), 0);
    KvelUI::KvelUIModel* after = model.GetItem(uint32_t(last));
    Hit(Slot(SlotOfRow(last)).GetAddButton());
    ASSERT_EQ(31u, model.GetSize());
    // The factory was asked once, with the model of the row whose button was hit.
    EXPECT_EQ(std::vector<KvelUI::KvelUIModel*>{after}, contexts);
    EXPECT_EQ(u"new 1", model.GetString(uint32_t(last + 1)));
    // The first row moved just enough to show the new one.
    EXPECT_EQ(1, Frame().GetFirstRow());
    ASSERT_GE(SlotOfRow(last + 1), 0);
    EXPECT_EQ(u"new 1", Shown(SlotOfRow(last + 1)));
    // The bar counts rows, not pixels: the position is the first row and the total is the item
    // count, now 31.
    EXPECT_EQ(1, view->GetVerticalScrollBar()->GetValues().position);
    EXPECT_EQ(31, view->GetVerticalScrollBar()->GetValues().total);
    // A row in view: nothing scrolls.
    Hit(Slot(0).GetAddButton());
    // Slot 0 shows model index 1 after the scroll, so the new item lands at index 2, which is slot
    // 1 and already in view.
    EXPECT_EQ(u"new 2", model.GetString(2));
    EXPECT_EQ(1, Frame().GetFirstRow());
    EXPECT_EQ(u"new 2", Shown(1));
}

TEST_F(DynamicListViewTest, RemovingTheLastItemBringsBackThePlaceholder) {
    Strings model(2);
    view->SetModelFactory(new NewStrings(true, nullptr));
    view->SetModel(&model);
    // The placeholder may not exist yet or may exist hidden; a list with items allows both.
    EXPECT_TRUE(Frame().GetPlaceholder() == nullptr || !Frame().GetPlaceholder()->IsVisible());
    EXPECT_EQ(2, ShownRows());
    Hit(Slot(0).GetRemoveButton());
    EXPECT_EQ(u"item 1", model.GetString(0));
    EXPECT_EQ(1, ShownRows());
    // The remaining item moved up into slot 0, so the next hit on the same slot removes it and
    // empties the list.
    EXPECT_EQ(u"item 1", Shown(0));
    Hit(Slot(0).GetRemoveButton());
    EXPECT_EQ(0u, model.GetSize());
    EXPECT_EQ(0, ShownRows());
    ASSERT_NE(nullptr, Frame().GetPlaceholder());
    EXPECT_TRUE(Frame().GetPlaceholder()->IsVisible());
    EXPECT_TRUE(Frame().GetPlaceholder()->GetAddButton()->IsEnabled());
}

TEST_F(DynamicListViewTest, ListThatCannotChangeShowsEveryButtonDisabled) {
    FixedStrings model(4);
    // The factory would create even without a context, so the disabled buttons must come from the
    // model's refusal.
    view->SetModelFactory(new NewStrings(true, nullptr));
    view->SetModel(&model);
    ASSERT_EQ(4, ShownRows());
    for (int32_t slot = 0; slot < 4; ++slot) {
        EXPECT_FALSE(Slot(slot).GetAddButton()->IsEnabled());
        EXPECT_FALSE(Slot(slot).GetRemoveButton()->IsEnabled());
    }
    // Hits that reach the frame anyway change nothing and raise nothing.
    Hit(Slot(1).GetAddButton());
    Hit(Slot(1).GetRemoveButton());
    EXPECT_EQ(4u, model.GetSize());
    EXPECT_EQ(u"fixed 1", Shown(1));
    FixedStrings empty(0);
    view->SetModel(&empty);
    EXPECT_FALSE(Frame().GetPlaceholder()->GetAddButton()->IsEnabled());
}

TEST_F(DynamicListViewTest, ScrollingRebindsThePoolAndAWholeListChangeDropsTheCachedRows) {
    Strings model(100);
    view->SetModel(&model);
    const int32_t slots = Frame().GetPoolSize();
    EXPECT_GT(slots, 0);
    // Adding 19 before dividing rounds up, so a partly shown row may have a slot too: a height of
    // 185 allows 10 slots, while 180 allows 9.
    EXPECT_LE(slots, (KvelUI::RectHeight(Frame().GetFrame()) + 19) / 20);
    const int made = TextCell::made;
    KvelUI::KvelUIPaneScrollBar* bar = view->GetVerticalScrollBar();
    EXPECT_EQ(100, bar->GetValues().total);
    EXPECT_EQ(1, bar->GetLineStep());
    bar->Step(1);
    EXPECT_EQ(u"item 1", Shown(0));
    // The odd mark follows the model index, not the slot: slot 0 now shows item 1 and slot 1 shows
    // item 2.
    EXPECT_TRUE(Slot(0).GetPaneState() & KvelUI::kPaneStateOddRow);
    EXPECT_FALSE(Slot(1).GetPaneState() & KvelUI::kPaneStateOddRow);
    bar->Step(5);
    // At the end of the list the last wholly visible slot holds the last of the 100 items.
    EXPECT_EQ(u"item 99", Shown(bar->GetValues().visible - 1));
    // An unchanged count of live cells and an unchanged pool size show that the slots were given
    // other items instead of growing in number.
    EXPECT_EQ(made, TextCell::made);
    EXPECT_EQ(slots, Frame().GetPoolSize());
    // Emptied at once ("modc" with the list already empty): no row of the
    // old list is asked for again.
    model.RemoveAllItems();
    EXPECT_EQ(0, ShownRows());
    EXPECT_TRUE(Frame().GetPlaceholder()->IsVisible());
    EXPECT_EQ(0, bar->GetValues().total);
}

TEST_F(DynamicListViewTest, WithoutRendererOrListNothingButThePlaceholderShows) {
    auto* bare = new KvelUIPaneDynamicListView(root.get(), 0, nullptr);
    bare->SetFrame(MakeRect(0, 0, 100, 100));
    {
        Strings model(5);
        bare->SetModel(&model);
        // Five items are there, but without a renderer no cell can be made or measured, so both
        // pool and row height stay 0.
        EXPECT_EQ(0, bare->GetListFrame()->GetPoolSize());
        EXPECT_EQ(0, bare->GetRowHeight());
        bare->SetRenderer(new TextRenderer);
        // Setting the renderer after the model must build the rows as well: five rows of 20 fill
        // the height of 100.
        EXPECT_EQ(5, bare->GetListFrame()->GetPoolSize());
        // The list goes before the view: the view shows an empty list.
    }
    // Slots may outlive their list, but none may stay visible.
    for (int32_t slot = 0; slot < bare->GetListFrame()->GetPoolSize(); ++slot)
        EXPECT_FALSE(bare->GetListFrame()->GetItemPane(slot)->IsVisible());
    ASSERT_NE(nullptr, bare->GetListFrame()->GetPlaceholder());
    EXPECT_TRUE(bare->GetListFrame()->GetPlaceholder()->IsVisible());
    EXPECT_FALSE(bare->GetListFrame()->GetPlaceholder()->GetAddButton()->IsEnabled());
    // Contents without a height of their own: the buttons' margins make
    // the row's height, never a division by none.
    Strings model(5);
    view->SetModel(&model);
    view->SetRenderer(new TextRenderer(0));
    // This 10 is not added on top of a taller cell; a cell 20 high gives a row of exactly 20.
    EXPECT_EQ(10, view->GetRowHeight());
    view->SetModel(nullptr);
}

TEST_F(DynamicListViewTest, DescriptionRecordsSetTheParts) {
    Strings model(3);
    auto* renderer = new TextRenderer;
    auto* factory = new NewStrings(true, nullptr);
    auto* empty = new KvelUI::KvelUIStaticTextFactory(u"Nothing yet", 0, 0);
    // Each record carries the view's id 700, a four-character code and a pointer passed as an
    // integer. The all-zero record ends the array.
    const KvelUI::KvelUIDescriptionRecord records[] = {
        {700, KvelUI::FourCharCode("rndr"), reinterpret_cast<intptr_t>(renderer)},
        {700, KvelUI::FourCharCode("modl"), reinterpret_cast<intptr_t>(&model)},
        {700, KvelUI::FourCharCode("mfct"), reinterpret_cast<intptr_t>(factory)},
        {700, KvelUI::FourCharCode("pfct"), reinterpret_cast<intptr_t>(empty)},
        {0, 0, 0},
    };
    auto* described = new KvelUIPaneDynamicListView(root.get(), 700, records);
    EXPECT_EQ(KvelUI::FourCharCode("dlsv"), described->GetKind());
    EXPECT_EQ(KvelUI::FourCharCode("dlsf"), described->GetListFrame()->GetKind());
    described->SetFrame(MakeRect(0, 0, 100, 100));
    EXPECT_EQ(20, described->GetRowHeight());
    KvelUIPaneDynamicListViewItem* row = described->GetListFrame()->GetItemPane(0);
    EXPECT_EQ(KvelUI::FourCharCode("dlvi"), row->GetKind());
    // An enabled add button needs both the model and the model factory, so this covers two of the
    // records at once.
    EXPECT_TRUE(row->GetAddButton()->IsEnabled());
    described->SetModel(nullptr);
    ASSERT_NE(nullptr, described->GetListFrame()->GetPlaceholder());
    // The placeholder has content only because the "pfct" record supplied a factory for it.
    EXPECT_NE(nullptr, described->GetListFrame()->GetPlaceholder()->GetContent());
    EXPECT_TRUE(described->GetListFrame()->GetPlaceholder()->IsVisible());
}

}  // namespace dynamic_list_view_test

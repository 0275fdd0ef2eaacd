// A dynamic list view and a collection pane in a real window, driven by
// real clicks and keys: the placeholder row's add button, adding after a
// row with the view scrolling to the new one, the buttons of a list that
// cannot change; items selected by clicks with Control and Shift and by
// arrows, and hidden items deselected.
#include "OvGuiTest.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIDrawing.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIPaneCollection.h"
#include "KvelUIPaneDynamicListView.h"
#include "KvelUIPaneImageButton.h"
#include "KvelUIPaneStaticText.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIStringModels.h"
#include "KvelUIStringRenderers.h"
#include "KvelUIValueModels.h"
#include "KvelUIWindow.h"
#include "Listener.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;
using KvelUI::MakeRect;

// The second round of pumping handles messages that arrive during the sleep, such as those that
// follow real input, so a caller can check results right after it.
void Settle(int rounds = 30) {
    kveluiguitest::PumpFor(rounds);
    Sleep(30);
    kveluiguitest::PumpFor(rounds);
}

// Keys pressed in order and released in reverse order.
void PressKeys(std::initializer_list<WORD> keys) {
    kveluiguitest::SendKeys(keys);
    Settle();
}

// A left click in the middle of the pane, with a modifier key held (0 for
// none); clicks come apart enough not to make double clicks.
void ClickPane(KvelUI::KvelUIPane& pane, WORD modifier = 0) {
    // Shared by the tests that click, so the gap is kept across them too.
    static DWORD last = 0;
    // The unsigned subtraction stays right when the tick counter wraps. With a double-click time
    // of 500 ms, a click 200 ms after the last one sees 200 < 550 and waits a full 550 ms.
    if (GetTickCount() - last < GetDoubleClickTime() + 50) Sleep(GetDoubleClickTime() + 50);
    const KvelUI::KvelUIRect& frame = pane.GetScreenFrame();
    const int x = (frame.left + frame.right) / 2, y = (frame.top + frame.bottom) / 2;
    SetCursorPos(x, y);
    kveluiguitest::PumpFor(10);
    INPUT key = {};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = modifier;
    // The modifier goes down before the button and comes up after it, so both halves of the click
    // happen with it held. With modifier 0 neither key event is sent.
    if (modifier) SendInput(1, &key, sizeof(INPUT));
    kveluiguitest::SendPointerAt(x, y, MOUSEEVENTF_LEFTDOWN);
    kveluiguitest::SendPointerAt(x, y, MOUSEEVENTF_LEFTUP);
    key.ki.dwFlags = KEYEVENTF_KEYUP;
    if (modifier) SendInput(1, &key, sizeof(INPUT));
    Settle();
    // Taken after settling, not at the click itself, so the real gap between two clicks is longer
    // than the one measured.
    last = GetTickCount();
}

class GuiCollectionsTest : public kveluiguitest::ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        // The command chain as the application's run links it, so that keys
        // reach the focused pane.
        application->AppendToChain(&application->GetFirstSubChainCommander());
        application->AppendToChain(&application->GetWindowSubChainCommander());
        window = std::make_unique<KvelUI::KvelUIWindow>(0, FourCharCode("colw"), nullptr);
        window->MoveTo({100, 100});
        window->SetContentSize(360, 300);
        window->Show();
        // Injected keys go to the foreground window, so without this the key steps could land
        // elsewhere.
        SetForegroundWindow(static_cast<HWND>(window->GetImp()->GetNativeHandle()));
        Settle();
    }
    void TearDown() override {
        // The window goes while the application still exists, and the pumping after it lets
        // messages left by its destruction run before the application is torn down.
        window.reset();
        kveluiguitest::PumpFor(5);
        ApplicationTest::TearDown();
    }
    std::unique_ptr<KvelUI::KvelUIWindow> window;
};

// Dynamic list view.

class ItemStrings : public KvelUI::KvelUIModelFactory {
public:
    bool CanCreate(void*) override { return true; }
    // The number in the text tells which press made a row: the first call gives "Added 1", the
    // second "Added 2". The iterator constructor widens each char to 16 bits, which is enough for
    // this plain ASCII text.
    KvelUI::KvelUIModel* Create(void*) override {
        const std::string text = "Added " + std::to_string(++made);
        return new KvelUI::KvelUIPersistentStringModel(uni16string(text.begin(), text.end()));
    }
    // Counts the calls of Create, so a test can also show that a click made no model.
    int made = 0;
};

// Overrides the size and the access to items but nothing about adding or removing, and the test
// expects both buttons of its rows to be disabled. The items belong to the model, so pointers from
// GetItem last as long as it does.
class FixedRows : public KvelUI::KvelUIListModel {
public:
    FixedRows() {
        for (int i = 0; i < 3; ++i) fItems.push_back(std::make_unique<KvelUI::KvelUIPersistentStringModel>(u"Fixed"));
    }
    uint32_t GetSize() override { return uint32_t(fItems.size()); }
    KvelUI::KvelUIModel* GetItem(uint32_t index) override { return fItems.at(index).get(); }

private:
    std::vector<std::unique_ptr<KvelUI::KvelUIPersistentStringModel>> fItems;
};

// Asks the content pane first and, if it has no text, walks its pane tree until a pane gives some.
// The result is empty when none does.
uni16string ContentText(KvelUI::KvelUIPaneDynamicListViewItem& item) {
    uni16string text;
    item.GetContent()->GetText(text);
    for (KvelUI::PaneTreeIterator walk(item.GetContent()); text.empty();) {
        KvelUI::KvelUIPane* pane = walk.Next();
        if (!pane) break;
        pane->GetText(text);
        if (!text.empty()) break;
    }
    return text;
}

// Asks the native control instead of the pane, so the check covers what a real click would meet.
bool NativeEnabled(KvelUI::KvelUIPane& pane) {
    return IsWindowEnabled(static_cast<HWND>(pane.GetImp()->GetNativeHandle())) != FALSE;
}

// Three stages on one view: an empty list, a list grown past the view's height, and a list that
// cannot change. They depend on their order, because the factory's numbering and the row counts
// run on from stage to stage.
TEST_F(GuiCollectionsTest, DynamicListViewPlaceholderAddingAndAListThatCannotChange) {
    auto* view = new KvelUI::KvelUIPaneDynamicListView(window->GetContentPane(), 0, nullptr);
    // MakeRect takes top, left, bottom, right, so this view is 150 high and 280 wide.
    view->SetFrame(MakeRect(20, 20, 170, 300));
    view->SetRenderer(new KvelUI::KvelUIStringModelRenderer(2, 0));
    auto* factory = new ItemStrings;
    view->SetModelFactory(factory);
    view->SetEmptyPaneFactory(new KvelUI::KvelUIStaticTextFactory(u"No marks yet", 0, 0));
    KvelUI::KvelUIStringListModel model;
    view->SetModel(&model);
    Settle();
    KvelUI::KvelUIPaneDynamicListViewFrame& frame = *view->GetListFrame();
    KvelUI::KvelUIPaneDynamicListViewItem* placeholder = frame.GetPlaceholder();
    ASSERT_NE(nullptr, placeholder);
    EXPECT_TRUE(placeholder->IsEffectivelyVisible());
    EXPECT_EQ(u"No marks yet", ContentText(*placeholder));
    // The shipped pictures: the buttons have a size of their own.
    ASSERT_NE(nullptr, placeholder->GetAddButton()->GetNormalImage());
    EXPECT_EQ(16, KvelUI::RectWidth(placeholder->GetAddButton()->GetFrame()));
    EXPECT_TRUE(NativeEnabled(*placeholder->GetAddButton()));
    // The placeholder stands for no row, so there is nothing to remove.
    EXPECT_FALSE(NativeEnabled(*placeholder->GetRemoveButton()));
    ovguitest::SaveScreenshot("dynamic-list-empty");

    ClickPane(*placeholder->GetAddButton());
    ASSERT_EQ(1u, model.GetSize());
    EXPECT_FALSE(placeholder->IsVisible());
    // Asserted because the next lines dereference the first pane of the pool.
    ASSERT_GT(frame.GetPoolSize(), 0);
    EXPECT_TRUE(frame.GetItemPane(0)->IsEffectivelyVisible());
    EXPECT_EQ(u"Added 1", ContentText(*frame.GetItemPane(0)));

    // Eleven more rows make twelve, which the assertions below require to be more than the view
    // can show.
    for (int i = 0; i < 11; ++i) model.AppendString(u"Mark");
    Settle();
    // The division rounds down, which leaves out a row only partly shown: a frame 150 high with
    // rows of 20 gives 7.
    const int32_t fit = KvelUI::RectHeight(frame.GetFrame()) / view->GetRowHeight();
    ASSERT_GT(fit, 1);
    ASSERT_LT(fit, 12);
    EXPECT_TRUE(view->GetVerticalScrollBar()->IsVisible());
    // The add button of the lowest row wholly shown: the new row lies
    // below the view until it scrolls.
    ClickPane(*frame.GetItemPane(fit - 1)->GetAddButton());
    ASSERT_EQ(13u, model.GetSize());
    // The new row follows the clicked one. With a fit of 7 the click is on row 6 and the new row
    // is row 7; the view scrolls by one, so its first row is 1 and slot 6 shows row 7. Item panes
    // are counted from the top of the view, not of the list.
    EXPECT_EQ(u"Added 2", model.GetString(uint32_t(fit)));
    EXPECT_EQ(1, frame.GetFirstRow());
    EXPECT_EQ(u"Added 2", ContentText(*frame.GetItemPane(fit - 1)));
    // Reads the position back from the native scroll bar, to show that it moved along with the
    // list. SB_CTL is needed because the handle is the bar's own window.
    const HWND bar = static_cast<HWND>(view->GetVerticalScrollBar()->GetImp()->GetNativeHandle());
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    GetScrollInfo(bar, SB_CTL, &info);
    EXPECT_EQ(1, info.nPos);
    ovguitest::SaveScreenshot("dynamic-list-added");

    FixedRows fixed;
    view->SetModel(&fixed);
    Settle();
    for (int32_t slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        KvelUI::KvelUIPaneDynamicListViewItem& row = *frame.GetItemPane(slot);
        EXPECT_TRUE(row.IsEffectivelyVisible());
        EXPECT_FALSE(NativeEnabled(*row.GetAddButton()));
        EXPECT_FALSE(NativeEnabled(*row.GetRemoveButton()));
    }
    // A real click on a disabled button changes nothing.
    ClickPane(*frame.GetItemPane(0)->GetAddButton());
    EXPECT_EQ(3u, fixed.GetSize());
    // Still the two models made by the earlier clicks.
    EXPECT_EQ(2, factory->made);
    ovguitest::SaveScreenshot("dynamic-list-fixed");
    // Both models are locals that end with this body, while the view stays in the window until
    // TearDown, so it must not keep a pointer to either.
    view->SetModel(nullptr);
}

// Collection pane.

// Items that fill themselves blue while selected, light grey on
// alternate rows, and show their name.
class ColourItem : public KvelUI::KvelUIPaneCollectionItem {
public:
    ColourItem(KvelUI::KvelUIPane* parent, uint32_t id, const std::string& name)
        : KvelUIPaneCollectionItem(parent, id, nullptr), name(name) {
        SetFrame(MakeRect(0, 0, 30, 200));
        auto* label = new KvelUI::KvelUIPaneStaticText(this, 0, uni16string(name.begin(), name.end()), 0);
        // The label starts 30 from the left and leaves a margin of plain fill, where LooksSelected
        // reads its pixel.
        label->SetFrame(MakeRect(7, 30, 23, 80));
    }
    void Draw(const KvelUI::KvelUIRect&) override {
        KvelUI::KvelUIDrawing drawing(this, 2);
        if (!drawing.BeginDrawing()) return;
        const uint32_t state = GetPaneState();
        // Selection is tested first, so a selected item on an alternate row is blue, not grey.
        drawing.SetFillColor(state & KvelUI::kDrawStateSelected ? KvelUI::KvelUIRGBColor(0, 0, 1)
                             : state & KvelUI::kPaneStateAlternate ? KvelUI::KvelUIRGBColor(0.85f, 0.85f, 0.85f)
                                                                  : KvelUI::KvelUIRGBColor::White());
        drawing.FillRect(MakeRect(0, 0, KvelUI::RectHeight(GetFrame()), KvelUI::RectWidth(GetFrame())));
        drawing.EndDrawing();
    }
    std::string name;
};

class ColourList : public KvelUI::KvelUIPaneCollectionList {
public:
    // The id 610 is the one the description records in the test refer to.
    ColourList(KvelUI::KvelUIPane* parent, KvelUI::KvelUIDescription description)
        : KvelUIPaneCollectionList(parent, 610, description) {
        // A height of 240 holds six items of 30 without scrolling, so each of them can be clicked.
        SetFrame(MakeRect(10, 10, 250, 210));
    }
    KvelUI::KvelUIPaneCollectionItem* CreateItem(uint32_t id) override {
        // The count does not yet include the item being made, so the names run from "a" to "f" in
        // order of creation.
        const std::string name = std::string(1, char('a' + GetItemCount()));
        return new ColourItem(this, id, name);
    }
    ColourItem* At(uint32_t index) { return static_cast<ColourItem*>(GetItem(index)); }
    // Joins the names in list order, not in the order of selection, and includes hidden items, so
    // a hidden item left selected would show up.
    std::string Selected() {
        std::string text;
        for (uint32_t i = 0; i < GetItemCount(); ++i)
            if (At(i)->GetPaneState() & KvelUI::kDrawStateSelected) text += At(i)->name;
        return text;
    }
};

class HideOne : public KvelUI::CollectionItemFilter {
public:
    bool Accept(KvelUI::KvelUIPaneCollectionItem* item) override { return static_cast<ColourItem*>(item)->name != "c"; }
};

// Counts the selection messages, so a test can tell one change from several or none.
class SelectionCount : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        if (code == FourCharCode("selc")) ++changes;
        return true;
    }
    int changes = 0;
};

// The blue of a selected item at the middle of its left margin.
bool LooksSelected(ColourItem& item) {
    const kveluiguitest::Shown shown = kveluiguitest::ReadBack(static_cast<HWND>(item.GetImp()->GetNativeHandle()));
    // A capture too small to hold the pixel counts as not selected.
    if (shown.width < 5 || shown.height < 5) return false;
    return shown.At(4, shown.height / 2) == 0x0000ff;
}

TEST_F(GuiCollectionsTest, CollectionSelectsByControlAndShiftClicksAndArrowsAndDeselectsHiddenItems) {
    const KvelUI::KvelUIDescriptionRecord selectable[] = {{610, FourCharCode("sele"), 0}, {0, 0, 0}};
    auto* list = new ColourList(window->GetContentPane(), selectable);
    SelectionCount heard;
    list->AddListener(&heard);
    list->SetItemCount(6);
    Settle();
    ASSERT_EQ(6u, list->GetItemCount());
    EXPECT_EQ(150, list->At(5)->GetFrame().top);

    struct Step {
        const char* what;
        int item;   // clicked, or -1 for keys
        WORD key;   // the modifier of a click, or the key
        WORD held;  // held with the key
        const char* selected;
    };
    // Each step starts from the selection the one before it left, so the order matters. The shift
    // click on "f" fills from "b", not from "d", the item clicked last. Shift with Down extends
    // from "b", and Shift with Up takes the last item back.
    const Step steps[] = {
        {"click", 1, 0, 0, "b"},
        {"control click", 3, VK_CONTROL, 0, "bd"},
        {"shift click", 5, VK_SHIFT, 0, "bcdef"},
        {"control click again", 2, VK_CONTROL, 0, "bdef"},
        {"click", 0, 0, 0, "a"},
        {"down", -1, VK_DOWN, 0, "b"},
        {"shift down", -1, VK_DOWN, VK_SHIFT, "bc"},
        {"shift down", -1, VK_DOWN, VK_SHIFT, "bcd"},
        {"shift up", -1, VK_UP, VK_SHIFT, "bc"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = heard.changes;
        if (step.item >= 0)
            ClickPane(*list->At(uint32_t(step.item)), step.key);
        else if (step.held)
            PressKeys({step.held, step.key});
        else
            PressKeys({step.key});
        EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return list->Selected() == step.selected; }));
        // Repeats the awaited condition so that a failure prints both strings.
        EXPECT_EQ(step.selected, list->Selected());
        // One gesture sends one message however many items it changes: the shift click adds "c",
        // "e" and "f" and still counts once.
        EXPECT_EQ(before + 1, heard.changes);
    }
    Settle();
    EXPECT_TRUE(LooksSelected(*list->At(1)));
    EXPECT_TRUE(LooksSelected(*list->At(2)));
    EXPECT_FALSE(LooksSelected(*list->At(3)));
    ovguitest::SaveScreenshot("collection-selected");

    // Hiding a selected item deselects it; the items below move up and
    // swap their alternate flags.
    list->SetItemFilter(new HideOne);
    list->UpdateItems(false);
    Settle();
    EXPECT_FALSE(list->At(2)->IsVisible());
    EXPECT_EQ("b", list->Selected());
    // With "c" hidden, "d" moves from fourth row to third, from 90 to 60, and so loses its
    // alternate flag.
    EXPECT_EQ(60, list->At(3)->GetFrame().top);
    EXPECT_EQ(0u, list->At(3)->GetPaneState() & KvelUI::kPaneStateAlternate);
    EXPECT_TRUE(LooksSelected(*list->At(1)));
    // The arrows skip the hidden item.
    ClickPane(*list->At(0));
    PressKeys({VK_DOWN});
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return list->Selected() == "b"; }));
    PressKeys({VK_DOWN});
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return list->Selected() == "d"; }));
    ovguitest::SaveScreenshot("collection-filtered");
    // The listener is a local and ends before the list does.
    list->RemoveListener(&heard);
}

}  // namespace

// Drop-down choices under Wine, driven by real keys and clicks: popups with
// separators and pictures, a popup view over a value model, the popup menu
// pane and the combo box.
#include "OvGuiTest.h"

#include <memory>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIComboBoxImpWin.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIEvent.h"
#include "KvelUIListModel.h"
#include "KvelUIMenu.h"
#include "KvelUIPaneComboBox.h"
#include "KvelUIPanePopup.h"
#include "KvelUIPanePopupMenu.h"
#include "KvelUIPopupImpsWin.h"
#include "KvelUIStringModels.h"
#include "KvelUIValueModels.h"
#include "KvelUIWindow.h"
#include "Listener.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;
using KvelUI::MakeRect;
using ChoiceHeard = std::vector<std::string>;

// Takes the bytes from the highest down, with shifts of 24, 16, 8 and 0, so 0x7076616C becomes
// "pval".
std::string ChoiceCodeText(uint32_t code) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) text[static_cast<size_t>(i)] = static_cast<char>(code >> (24 - 8 * i));
    return text;
}

// Keeps six message codes and drops the others, so that unrelated broadcasts do not upset the
// exact comparisons in the tests.
class ChoiceGuiLog : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        const std::string text = ChoiceCodeText(code);
        if (text == "pval" || text == "pvlu" || text == "lslc" || text == "vala" || text == "vale" || text == "valc")
            fHeard.push_back(text);
        return true;
    }
    // The swap leaves the log empty, so a call returns just what was heard since the call before.
    ChoiceHeard Take() {
        ChoiceHeard heard;
        heard.swap(fHeard);
        return heard;
    }
    ChoiceHeard fHeard;
};

// Stands in the command chain, notes each command that reaches it and reports it as handled.
class ChoiceGuiCommander : public KvelUI::KvelUICommander {
public:
    bool HandleCommand(uint32_t command) override {
        fCommands.push_back(ChoiceCodeText(command));
        return true;
    }
    ChoiceHeard fCommands;
};

// Notes the key codes the framework hands it.
class KeyNotingComboBox : public KvelUI::KvelUIPaneComboBox {
public:
    using KvelUIPaneComboBox::KvelUIPaneComboBox;
    // The key is noted before the base class sees the event, so it is recorded whatever the base
    // class then does with it.
    void HandleEvent(KvelUI::KvelUIEvent& event) override {
        if (event.GetCode() == FourCharCode("keyd"))
            if (auto* key = dynamic_cast<KvelUI::KvelUIKeyboardEvent*>(&event)) fKeys.push_back(key->GetKeyCode());
        KvelUIPaneComboBox::HandleEvent(event);
    }
    std::vector<uint32_t> fKeys;
};

HWND ChoiceHandle(KvelUI::KvelUIPane& pane) { return static_cast<HWND>(pane.GetImp()->GetNativeHandle()); }

void ChoicePump(int rounds = 30) { kveluiguitest::PumpFor(rounds); }

// The second pump handles what arrives during the 40 ms pause, such as input that is still on its
// way and the repainting it causes.
void ChoiceSettle() {
    ChoicePump();
    Sleep(40);
    ChoicePump();
}

// Sends a press and a release through the system's input queue, so the key goes to whatever window
// has the focus; callers set that first. The extended flag tells the keypad's Enter from the main
// Return, as both have the code VK_RETURN.
void ChoiceKey(WORD key, bool extended = false) {
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = extended ? KEYEVENTF_EXTENDEDKEY : 0;
    }
    // Added with |= so that the release keeps the extended flag of its press.
    inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
    ChoiceSettle();
}

void ChoiceClickAt(int x, int y) {
    static DWORD last = 0;
    // Two clicks close together would count as a double click. With a double-click time of 500 ms,
    // a click less than 550 ms after the last one waits another 550 ms.
    if (GetTickCount() - last < GetDoubleClickTime() + 50) Sleep(GetDoubleClickTime() + 50);
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    SetCursorPos(x, y);
    ChoicePump(10);
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        // Absolute mouse input runs from 0 to 65535 across the screen whatever its size. On a
        // screen 1024 wide, x = 512 becomes 32800 and the last column, 1023, becomes 65535.
        input.mi.dx = MulDiv(x, 65535, width - 1);
        input.mi.dy = MulDiv(y, 65535, height - 1);
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
    last = GetTickCount();
    ChoiceSettle();
}

void ChoiceClickOn(HWND window) {
    RECT area;
    GetWindowRect(window, &area);
    ChoiceClickAt((area.left + area.right) / 2, (area.top + area.bottom) / 2);
}

// The colour shown at a point of the screen.
COLORREF ScreenColour(int x, int y) {
    // Reads the screen itself and not a window's own drawing, so the point must be visible and not
    // covered.
    const HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

std::vector<uni16string> ChoiceTexts(std::initializer_list<const char16_t*> texts) {
    std::vector<uni16string> result;
    for (const char16_t* text : texts) result.emplace_back(text);
    return result;
}

class GuiChoicesTest : public kveluiguitest::PaletteWindowTest {
protected:
    // The palette comes after the base class's own set-up, and the settling lets it appear before
    // a test sends input to it.
    void SetUp() override {
        PaletteWindowTest::SetUp();
        OpenPalette(FourCharCode("chcs"), 420, 320);
        ChoiceSettle();
    }

    ChoiceGuiLog log;
};

// Goes through the closed field with the arrow keys first, then through the open list with the
// mouse. In both, the separator and the disabled item must be passed over without a message.
TEST_F(GuiChoicesTest, PopupSkipsSeparatorsDrawsPicturesAndCommitsOnce) {
    auto* popup = Place(new KvelUI::KvelUIPanePopup(root, 0), 10, 10, 30, 200);
    const HWND handle = ChoiceHandle(*popup);
    // A field of 14 pixels (the control adds 2 of padding around it) in a
    // frame of 20, over a window with the list's room below.
    EXPECT_EQ(SendMessageW(handle, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 14 + 2);
    RECT area, dropped;
    GetWindowRect(handle, &area);
    EXPECT_EQ(area.bottom - area.top, 20);
    SendMessageW(handle, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    // The list gets the room below the field that the window was made with.
    EXPECT_GT(dropped.bottom - area.bottom, 100);
    EXPECT_LE(dropped.bottom - area.top, 170);
    // The indices are 0 Apple, 1 the separator made by an empty text, 2 Cherry and 3 Damson. The
    // separator counts as an item, so Down from Apple has to arrive at 2.
    popup->AppendItem(u"Apple", 1);
    popup->AppendItem(u"", 0);
    popup->AppendItem(u"Cherry", 3);
    popup->AppendItem(u"Damson", 4);
    popup->SetItemEnabled(3, false);
    auto* imp = dynamic_cast<KvelUI::KvelUIPanePopupImpWin*>(popup->GetImp());
    ASSERT_NE(imp, nullptr);
    // Nobody disabled this item: being a separator is enough.
    EXPECT_FALSE(imp->IsItemEnabled(1));
    // A red square before the first text.
    std::vector<uint8_t> argb(8 * 8 * 4, 0);
    // Each pixel is four bytes in the order alpha, red, green, blue. Setting the first two to 255
    // and leaving the others 0 gives opaque red.
    for (size_t i = 0; i < argb.size(); i += 4) argb[i] = argb[i + 1] = 255;
    auto* red = new KvelUI::KvelUIDrawingImage;
    ASSERT_TRUE(red->SetPixels(argb.data(), argb.size(), KvelUI::KvelUIDrawingImage::kARGB, 8, 8));
    popup->SetItemImage(0, red, true);
    popup->Invalidate();
    log.Take();
    // Attached after the items are in place, so the log holds only what the keys and clicks cause.
    popup->AddListener(&log);
    ChoiceSettle();
    KvelUI::KvelUIRect natural;
    imp->GetNaturalFrame(natural);
    EXPECT_GE(KvelUI::RectHeight(natural), 8 + 8);

    SetFocus(handle);
    ChoiceSettle();
    ChoiceKey(VK_DOWN);
    EXPECT_EQ(popup->GetSelectedIndex(), 2);
    // One choice gives exactly this pair, in this order. A key that cannot move the selection
    // gives nothing, as the checks after the second Down and the second Up show.
    EXPECT_EQ(log.Take(), (ChoiceHeard{"pvlu", "pval"}));
    // The last item is disabled: Down stays, Up goes back over the line.
    ChoiceKey(VK_DOWN);
    EXPECT_EQ(popup->GetSelectedIndex(), 2);
    EXPECT_EQ(log.Take(), ChoiceHeard());
    ChoiceKey(VK_UP);
    EXPECT_EQ(popup->GetSelectedIndex(), 0);
    EXPECT_EQ(log.Take(), (ChoiceHeard{"pvlu", "pval"}));
    ChoiceKey(VK_UP);
    EXPECT_EQ(log.Take(), ChoiceHeard());

    // The picture draws in the field before the text.
    GetWindowRect(handle, &area);
    // Ten pixels down is the middle of the 20 pixel field. The scan across the left edge accepts
    // any pure red pixel, so the picture's exact place may vary.
    const int middle = area.top + 10;
    bool redShown = false;
    for (int x = area.left + 2; x < area.left + 20; ++x)
        if (ScreenColour(x, middle) == RGB(255, 0, 0)) redShown = true;
    EXPECT_TRUE(redShown);

    // In the open list the line and the disabled item take no click.
    ChoiceClickOn(handle);
    const HWND list = imp->GetListWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_TRUE(ovguitest::SaveScreenshot("popup-open"));
    const LRESULT itemHeight = SendMessageW(handle, CB_GETITEMHEIGHT, 0, 0);
    RECT listArea;
    GetWindowRect(list, &listArea);
    // One pixel of border, one whole row, then half a row reaches the middle of the second item.
    // With rows of 16 pixels that is 1 + 16 + 8 = 25 below the top of the list. The two pixels
    // scanned on either side allow for where the line is drawn.
    const int lineY = listArea.top + 1 + static_cast<int>(itemHeight) * 1 + static_cast<int>(itemHeight) / 2;
    bool lineShown = false;
    for (int dy = -2; dy <= 2; ++dy)
        if (ScreenColour(listArea.left + 20, lineY + dy) == RGB(0, 0, 0)) lineShown = true;
    EXPECT_TRUE(lineShown);
    ChoiceClickAt(listArea.left + 20, lineY);
    // Three rows and three pixels down lies inside the fourth item, the disabled one.
    ChoiceClickAt(listArea.left + 20, listArea.top + 1 + static_cast<int>(itemHeight) * 3 + 3);
    // A click that chose something would have closed the list, so the open list and the empty log
    // together show that both clicks were refused.
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(log.Take(), ChoiceHeard());
    // Escape leaves the list without a choice, so the index from before it was opened stays.
    ChoiceKey(VK_ESCAPE);
    EXPECT_EQ(popup->GetSelectedIndex(), 0);
    popup->RemoveListener(&log);
}

// The value model holds the chosen string.
class StringValueMapper : public KvelUI::KvelUIListModelMapper {
public:
    // A negative index, meaning no selection, or a list that is not a string list leaves the value
    // as it was.
    void MapIndexToValue(KvelUI::KvelUIModel* value, KvelUI::KvelUIListModel* list, int32_t index) override {
        auto* strings = dynamic_cast<KvelUI::KvelUIStringListModel*>(list);
        if (strings && index >= 0)
            dynamic_cast<KvelUI::KvelUIStringModel*>(value)->SetValue(strings->GetString(uint32_t(index)));
    }
    // Searches from the start, so the first of equal strings wins. In red, green, blue the value
    // "green" gives 1, and a string that is not in the list gives -1, no selection.
    int32_t MapValueToIndex(KvelUI::KvelUIListModel* list, KvelUI::KvelUIModel* value) override {
        auto* strings = dynamic_cast<KvelUI::KvelUIStringListModel*>(list);
        const uni16string wanted = dynamic_cast<KvelUI::KvelUIStringModel*>(value)->GetValue();
        for (uint32_t i = 0; strings && i < strings->GetSize(); ++i)
            if (strings->GetString(i) == wanted) return int32_t(i);
        return -1;
    }
};

TEST_F(GuiChoicesTest, PopupViewAndPopupMenuFollowTheUser) {
    KvelUI::KvelUIStringListModel list;
    list.AppendString(u"red");
    list.AppendString(u"green");
    list.AppendString(u"blue");
    KvelUI::KvelUIPersistentStringModel value(u"green");
    auto* view = Place(new KvelUI::KvelUIPanePopupView(root, 0, nullptr), 10, 10, 30, 200);
    view->SetFormatter(new KvelUI::KvelUIStringModelFormatter);
    view->SetModel(&list);
    view->SetValueModel(&value);
    view->SetMapper(new StringValueMapper);
    // The view has found the selection from the value: "green" is at index 1, although no one
    // selected it.
    EXPECT_EQ(SendMessageW(ChoiceHandle(*view), CB_GETCURSEL, 0, 0), 1);
    SetFocus(ChoiceHandle(*view));
    ChoiceSettle();
    ChoiceKey(VK_DOWN);
    EXPECT_EQ(value.GetValue(), u"blue");
    // The other direction: changing the value model alone must move the selection in the native
    // control.
    value.SetValue(u"red");
    EXPECT_EQ(SendMessageW(ChoiceHandle(*view), CB_GETCURSEL, 0, 0), 0);

    ChoiceGuiCommander commander;
    application->AppendToChain(&commander);
    auto* menu = new KvelUI::KvelUIMenu;
    for (const auto& entry :
         {std::make_pair(u"Left", FourCharCode("left")), std::make_pair(u"Right", FourCharCode("rght"))}) {
        auto* item = new KvelUI::KvelUIMenuItem(entry.first, menu);
        item->SetCommand(entry.second);
        item->Enable();
    }
    auto* pane = Place(new KvelUI::KvelUIPanePopupMenu(root, 0), 50, 10, 70, 200);
    pane->SetMenu(menu, true);
    // The command of the first item is already there before any key was pressed, so SetMenu itself
    // sent it.
    EXPECT_EQ(commander.fCommands, ChoiceHeard({"left"}));
    pane->AddListener(&log);
    SetFocus(ChoiceHandle(*pane));
    ChoiceSettle();
    ChoiceKey(VK_DOWN);
    EXPECT_EQ(commander.fCommands, ChoiceHeard({"left", "rght"}));
    EXPECT_EQ(log.Take(), (ChoiceHeard{"pvlu", "pval"}));
    EXPECT_TRUE(ovguitest::SaveScreenshot("popup-view-menu"));
    pane->RemoveListener(&log);
    // The commander is a local, so it leaves the chain before it goes out of scope.
    commander.RemoveFromChain();
}

TEST_F(GuiChoicesTest, ComboBoxCommitsKeepsItsTextAndHandsOnItsKeys) {
    KvelUI::KvelUIPersistentStringModel value(u"alpha");
    auto* box = Place(new KeyNotingComboBox(root, 0, nullptr), 10, 10, 34, 220);
    auto* imp = dynamic_cast<KvelUI::KvelUIPaneComboBoxImpWin*>(box->GetImp());
    ASSERT_NE(imp, nullptr);
    ASSERT_NE(imp->GetEditHandle(), nullptr);
    // The edit field is a window of its own inside the combo box. Its user data must lead back to
    // the pane, as the field receives the keys.
    EXPECT_EQ(reinterpret_cast<KvelUI::KvelUIPane*>(GetWindowLongPtrW(imp->GetEditHandle(), GWLP_USERDATA)), box);
    box->SetItems(ChoiceTexts({u"alpha", u"beta", u"gamma"}));
    box->SetModel(&value);
    box->AddListener(&log);
    ChoiceClickOn(imp->GetEditHandle());
    // Down in the closed box commits the next entry at once.
    ChoiceKey(VK_DOWN);
    EXPECT_EQ(value.GetValue(), u"beta");
    // Tab, Return and Escape never go into the text.
    SendMessageW(imp->GetEditHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"typed"));
    // Puts the caret after the third letter with nothing selected, a place that neither the start
    // nor the end of the text would give by chance. The selection read further down must still be
    // 3 to 3.
    SendMessageW(imp->GetEditHandle(), EM_SETSEL, 3, 3);
    // 9, 13 and 27 are the characters of Tab, Return and Escape. They are sent straight to the
    // edit field, so it is the field's own handling that must keep them out.
    for (WPARAM c : {WPARAM(9), WPARAM(13), WPARAM(27)}) SendMessageW(imp->GetEditHandle(), WM_CHAR, c, 0);
    char16_t shown[64] = {};
    GetWindowTextW(imp->GetEditHandle(), reinterpret_cast<LPWSTR>(shown), 64);
    EXPECT_EQ(uni16string(shown), u"typed");
    // New entries and a new size keep the text, the caret and the entries.
    box->SetItems(ChoiceTexts({u"one", u"two"}));
    DWORD start = 0, end = 0;
    SendMessageW(ChoiceHandle(*box), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 3u);
    // Only the width changes, from 210 to 250.
    box->SetFrame(MakeRect(10, 10, 34, 260));
    GetWindowTextW(imp->GetEditHandle(), reinterpret_cast<LPWSTR>(shown), 64);
    EXPECT_EQ(uni16string(shown), u"typed");
    EXPECT_EQ(SendMessageW(ChoiceHandle(*box), CB_GETCOUNT, 0, 0), 2);
    // The keypad's Enter is a key of its own, and commits.
    box->fKeys.clear();
    log.Take();
    SetFocus(imp->GetEditHandle());
    ChoiceSettle();
    ChoiceKey(VK_RETURN, true);
    ChoiceKey(VK_RETURN);
    // The extended Return arrives as 43 and the main one as 13, although both were sent as
    // VK_RETURN.
    EXPECT_EQ(box->fKeys, (std::vector<uint32_t>{43, 13}));
    EXPECT_EQ(value.GetValue(), u"typed");
    // Return in the open list keeps the text shown before it closed.
    SendMessageW(imp->GetEditHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"kept"));
    SendMessageW(ChoiceHandle(*box), CB_SHOWDROPDOWN, TRUE, 0);
    ChoiceSettle();
    ASSERT_NE(SendMessageW(ChoiceHandle(*box), CB_GETDROPPEDSTATE, 0, 0), 0);
    EXPECT_TRUE(ovguitest::SaveScreenshot("combo-open"));
    ChoiceKey(VK_RETURN);
    EXPECT_EQ(SendMessageW(ChoiceHandle(*box), CB_GETDROPPEDSTATE, 0, 0), 0);
    GetWindowTextW(imp->GetEditHandle(), reinterpret_cast<LPWSTR>(shown), 64);
    // "kept" is not among the entries "one" and "two", so a box that copied its list selection
    // into the field on closing would fail here.
    EXPECT_EQ(uni16string(shown), u"kept");
    box->RemoveListener(&log);
}

}  // namespace

// Dialog controls under Wine, driven by real clicks and keys: buttons,
// check boxes and radio buttons, the answer row, text fields, the rich
// text area, static texts and the clipboard shared with X.
#include "OvGuiTest.h"

#include <commctrl.h>
#include <richedit.h>

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "FileSpec.h"
#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIConvertors.h"
#include "KvelUIDragAndDrop.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIMenu.h"
#include "KvelUIPaneButton.h"
#include "KvelUIPaneCheckBox.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneDataEntry.h"
#include "KvelUIPaneEditEntry.h"
#include "KvelUIPaneEditText.h"
#include "KvelUIPaneImpWin.h"
#include "KvelUIPaneLabel.h"
#include "KvelUIPaneRadioButton.h"
#include "KvelUIPaneStaticText.h"
#include "KvelUIPaneStaticTextImpWin.h"
#include "KvelUIPaneStaticTextLightweight.h"
#include "KvelUIPaneYesNo.h"
#include "KvelUIValueModels.h"
#include "KvelUIWindow.h"
#include "KvelUIWindowImpWin.h"
#include "Listener.h"
#include "QuantityManager.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;
using KvelUI::MakeRect;

// Takes the bytes from the highest down, with shifts of 24, 16, 8 and 0: 0x70686974 gives "phit".
std::string CodeOf(uint32_t code) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) text[static_cast<size_t>(i)] = static_cast<char>(code >> (24 - 8 * i));
    return text;
}

// The messages of the panes it listens to, "name:code".
class GuiControlsLog : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t code, KvelSys::BroadcastParameter* payload) override {
        const std::string text = CodeOf(code);
        // These codes are left out of the log, so the exact lists the tests compare hold only the
        // messages they are about.
        if (text == "pgfo" || text == "plfo" || text == "pgeo" || text == "pmen" || text == "pmex" || text == "pclc")
            return true;
        std::string name;
        // A sender not registered through Listen keeps an empty name and is logged as ":code".
        for (const auto& named : fNames)
            if (named.first == sender) name = named.second;
        std::string entry = name + ":" + text;
        // Only this code has its payload read, as a 32-bit integer, and the number is appended: a
        // value of 2 gives "ynca2". The cast is unchecked, so it must stay behind this test of the
        // code.
        if (text == "ynca")
            entry += std::to_string(static_cast<KvelSys::BroadcastSingleParameter<int32_t>*>(payload)->GetValue());
        fHeard.push_back(entry);
        return true;
    }
    void Listen(KvelSys::Broadcaster* sender, const std::string& name) {
        sender->AddListener(this);
        fNames.emplace_back(sender, name);
    }
    // Hands over what was heard and leaves the log empty. Tests also call it just to drop the
    // messages of their preparation before the step they check.
    std::vector<std::string> Take() {
        std::vector<std::string> heard;
        heard.swap(fHeard);
        return heard;
    }
    std::vector<std::string> fHeard;
    std::vector<std::pair<KvelSys::Broadcaster*, std::string>> fNames;
};

using Heard = std::vector<std::string>;

HWND HandleOf(KvelUI::KvelUIPane& pane) { return static_cast<HWND>(pane.GetImp()->GetNativeHandle()); }

// Empties the queue in each round, then sleeps 2 ms, so 30 rounds take at least 60 ms.
// PeekMessageW returns at once on an empty queue, where GetMessageW would block. TranslateMessage
// is needed for typed characters to reach the controls. No accelerators are translated here, which
// is why the shortcut test runs the application's own loop.
void Pump(int rounds = 30) {
    MSG message;
    for (int round = 0; round < rounds; ++round) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(2);
    }
}

void ClickOn(HWND control) {
    // A second click on the same place soon after would be a double click.
    static HWND last = nullptr;
    // Only a repeated click on the same control has to wait; different controls lie in different
    // places and do not make a double click.
    if (control == last) Sleep(GetDoubleClickTime() + 50);
    last = control;
    RECT area;
    GetWindowRect(control, &area);
    kveluiguitest::ClickAtScreenPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2);
}

// Keys pressed in order and released in reverse order.
void PressKeys(std::initializer_list<WORD> keys) {
    kveluiguitest::SendKeys(keys);
    // Pumps twice with a pause between, so that messages the first round sets off are handled
    // before the caller looks.
    Pump();
    Sleep(10);
    Pump(10);
}

void TypeText(const char* text) {
    for (const char* c = text; *c; ++c) {
        // The low byte of the result is the virtual key and bit 0x100 says that Shift is needed.
        // Other modifier bits are ignored, so the text may hold only characters the current layout
        // types with Shift or without any modifier.
        const SHORT scan = VkKeyScanA(*c);
        if (scan & 0x100)
            PressKeys({VK_SHIFT, static_cast<WORD>(scan & 0xFF)});
        else
            PressKeys({static_cast<WORD>(scan & 0xFF)});
    }
}

// Reads the native control's text, cut at 511 characters. TextOf asks the pane instead, and the
// two can differ: a button shows "a&&b" for "a&b", and a shortened path differs from the full one.
uni16string WindowText(HWND window) {
    char16_t text[512] = {};
    GetWindowTextW(window, reinterpret_cast<LPWSTR>(text), 512);
    return text;
}

uni16string TextOf(KvelUI::KvelUIPane& pane) {
    uni16string text;
    pane.GetText(text);
    return text;
}

class GuiControlsTest : public kveluiguitest::PaletteWindowTest {
protected:
    void SetUp() override {
        PaletteWindowTest::SetUp();
        OpenPalette(FourCharCode("ctls"), 500, 360);
        Pump();
        // The pause lets messages that follow the opening of the window arrive, and the second
        // pumping handles them before the test starts.
        Sleep(100);
        Pump();
    }

    GuiControlsLog log;
};

// Covers a commit set off by a button, the three states of a check box, and radio groups made by a
// common parent or by an explicit group.
TEST_F(GuiControlsTest, ButtonsCheckBoxesAndRadioButtonsAnswerClicks) {
    KvelUI::KvelUIPersistentStringModel text;
    auto* entry = Place(new KvelUI::KvelUIPaneEditEntry(root, 0, false), 10, 10, 34, 200);
    entry->SetModel(&text);
    auto* button = Place(new KvelUI::KvelUIPaneButton(root, 11, u"a&b"), 10, 220, 36, 320);
    log.Listen(entry, "entry");
    log.Listen(button, "ok");
    // The ampersand shows; the pane reads its own text back.
    EXPECT_EQ(WindowText(HandleOf(*button)), u"a&&b");
    EXPECT_EQ(TextOf(*button), u"a&b");
    EXPECT_EQ(GetWindowLongW(HandleOf(*button), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
    button->SetDefault(true);
    EXPECT_NE(GetWindowLongW(HandleOf(*button), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
    button->SetDefault(false);
    EXPECT_EQ(GetWindowLongW(HandleOf(*button), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);

    ClickOn(HandleOf(*entry));
    TypeText("ab");
    // Drops the messages of the typing, so that the commit found below belongs to the click on the
    // button.
    log.Take();
    ClickOn(HandleOf(*button));
    // The field's commit goes out before the button's hit.
    const Heard heard = log.Take();
    // Asserted because back() on an empty vector is undefined.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "ok:phit");
    EXPECT_NE(std::find(heard.begin(), heard.end(), "entry:vala"), heard.end());
    EXPECT_EQ(text.GetValue(), u"ab");

    KvelUI::KvelUIPersistentIntModel state(0);
    auto* box = Place(new KvelUI::KvelUIPaneCheckBox(root, 0, u"Box"), 50, 10, 70, 120);
    box->SetModel(&state);
    log.Listen(box, "box");
    ClickOn(HandleOf(*box));
    EXPECT_EQ(box->GetState(), 1);
    EXPECT_EQ(state.GetValue(), 1);
    EXPECT_EQ(log.Take(), (Heard{"box:pvlu", "box:pval", "box:phit"}));
    // State 2 is the mixed one: the model holds it as -1 and the native box shows it as
    // indeterminate. The next click leads from mixed to off, not to on.
    box->SetState(2);
    EXPECT_EQ(state.GetValue(), -1);
    EXPECT_EQ(SendMessageW(HandleOf(*box), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    log.Take();
    ClickOn(HandleOf(*box));
    EXPECT_EQ(box->GetState(), 0);
    EXPECT_EQ(state.GetValue(), 0);
    EXPECT_EQ(log.Take(), (Heard{"box:pvlu", "box:pval", "box:phit"}));

    // Two parents, two groups; an explicit group joins across them.
    auto* left = Place(new KvelUI::KvelUIPaneContaining(root, MakeRect(0, 0, 10, 10)), 80, 10, 160, 150);
    auto* right = Place(new KvelUI::KvelUIPaneContaining(root, MakeRect(0, 0, 10, 10)), 80, 160, 160, 300);
    auto* a = Place(new KvelUI::KvelUIPaneRadioButton(left, 0, u"A"), 0, 0, 20, 100);
    auto* b = Place(new KvelUI::KvelUIPaneRadioButton(left, 0, u"B"), 30, 0, 50, 100);
    auto* c = Place(new KvelUI::KvelUIPaneRadioButton(right, 0, u"C"), 0, 0, 20, 100);
    log.Listen(b, "b");
    c->Select();
    a->Select();
    ClickOn(HandleOf(*b));
    // The two value messages come in the opposite order to the check box's, so the lists cannot be
    // shared.
    EXPECT_EQ(log.Take(), (Heard{"b:pval", "b:pvlu", "b:phit"}));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_TRUE(c->IsSelected());
    KvelUI::KvelUIRadioButtonGroup group;
    group.Add(b);
    group.Add(c);
    // The button is already on, yet the click still turns off the other member of the new group.
    // ClickOn waits first, because this control was also the last one clicked.
    ClickOn(HandleOf(*b));
    EXPECT_FALSE(c->IsSelected());
    a->SetMixed({0, 1});
    // A mixed radio button shows as off.
    EXPECT_EQ(SendMessageW(HandleOf(*a), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // The group is a local that ends before the buttons do, so they leave it first.
    group.Remove(b);
    group.Remove(c);
    EXPECT_TRUE(ovguitest::SaveScreenshot("buttons"));
}

TEST_F(GuiControlsTest, ReturnAndEscapePressTheWindowsButtons) {
    auto* ok = Place(new KvelUI::KvelUIPaneButton(root, 21, u"OK"), 10, 10, 36, 100);
    auto* cancel = Place(new KvelUI::KvelUIPaneButton(root, 22, u"Cancel"), 10, 110, 36, 200);
    auto* entry = Place(new KvelUI::KvelUIPaneDataEntry(root, 0, false), 50, 10, 74, 200);
    // The window finds its default and cancel buttons by pane id, here 21 and 22.
    window->SetDefaultButton(21);
    window->SetCancelButton(22);
    log.Listen(ok, "ok");
    log.Listen(cancel, "cancel");
    log.Listen(entry, "entry");
    ClickOn(HandleOf(*entry));
    log.Take();
    // The field takes the key first; the button then commits the field
    // it finds focused before its hit.
    PressKeys({VK_RETURN});
    EXPECT_EQ(log.Take(), (Heard{"entry:vala", "entry:vala", "ok:phit"}));
    PressKeys({VK_ESCAPE});
    EXPECT_EQ(log.Take(), (Heard{"entry:valc", "entry:vala", "cancel:phit"}));
    // With the focus on the window itself (no pane has it), the keys still
    // reach the window's buttons, which deal with the field the window
    // keeps as its focused one as before.
    const HWND own = static_cast<HWND>(window->GetImp()->GetNativeHandle());
    SetFocus(own);
    ASSERT_TRUE(kveluiguitest::PumpUntil([&] { return GetFocus() == own; }));
    Pump();
    log.Take();
    PressKeys({VK_RETURN});
    // One message fewer than with the field focused, because the field no longer gets the key
    // itself; the commit comes from the button alone. The same holds for Escape below.
    EXPECT_EQ(log.Take(), (Heard{"entry:vala", "ok:phit"}));
    PressKeys({VK_ESCAPE});
    EXPECT_EQ(log.Take(), (Heard{"entry:valc", "cancel:phit"}));
}

TEST_F(GuiControlsTest, TabAndShiftTabWalkTheFocusByRowsAndWrap) {
    // Made out of order: the second row first.
    auto* c = Place(new KvelUI::KvelUIPaneDataEntry(root, 0, false), 50, 10, 74, 100);
    auto* a = Place(new KvelUI::KvelUIPaneDataEntry(root, 0, false), 10, 10, 34, 100);
    auto* b = Place(new KvelUI::KvelUIPaneDataEntry(root, 0, false), 10, 110, 34, 200);
    // The walk goes by position, top row first and then from left to right, so its order is a, b,
    // c although c was made first.
    ClickOn(HandleOf(*a));
    ASSERT_EQ(GetFocus(), HandleOf(*a));
    PressKeys({VK_SHIFT, VK_TAB});
    EXPECT_EQ(GetFocus(), HandleOf(*c)) << "backwards from the first wraps to the last";
    PressKeys({VK_SHIFT, VK_TAB});
    EXPECT_EQ(GetFocus(), HandleOf(*b));
    PressKeys({VK_TAB});
    EXPECT_EQ(GetFocus(), HandleOf(*c));
    PressKeys({VK_TAB});
    EXPECT_EQ(GetFocus(), HandleOf(*a)) << "forwards from the last wraps to the first";
}

TEST_F(GuiControlsTest, AnswerRowPlacesItsButtonsTheWindowsWay) {
    // The description carries these strings as bare pointers cast to integers, so they must
    // outlive each reading of the records.
    static const char16_t yes[] = u"Yes";
    static const char16_t cancel[] = u"Cancel";
    // The records of id 30 give the row its button ids, 31 and 32; the records under those ids
    // give the titles. The zero record ends the list.
    const KvelUI::KvelUIDescriptionRecord description[] = {{30, FourCharCode("yes "), 31},
                                                           {30, FourCharCode("cncl"), 32},
                                                           {31, FourCharCode("titu"), reinterpret_cast<intptr_t>(yes)},
                                                           {32, FourCharCode("titu"), reinterpret_cast<intptr_t>(cancel)},
                                                           {0, 0, 0}};
    // The default button is named by its id before it exists, and the row's yes button still comes
    // out with the default style.
    window->SetDefaultButton(31);
    window->SetCancelButton(32);
    auto* row = new KvelUI::KvelUIPaneYesNo(root, 30, description);
    row->SetFrame(MakeRect(300, 0, 330, 500));
    row->Show();
    row->Layout();
    Pump();
    ASSERT_NE(row->GetYesButton(), nullptr);
    ASSERT_NE(row->GetCancelButton(), nullptr);
    const KvelUI::KvelUIRect yesFrame = row->GetYesButton()->GetFrame();
    const KvelUI::KvelUIRect cancelFrame = row->GetCancelButton()->GetFrame();
    // The row runs from 0 to 500, so the cancel button ends flush with its right edge and the yes
    // button stands to the left of it.
    EXPECT_EQ(cancelFrame.right, 500);
    EXPECT_LT(yesFrame.right, cancelFrame.left);
    EXPECT_NE(GetWindowLongW(HandleOf(*row->GetYesButton()), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);

    row->SetExtraText(u"Details");
    KvelUI::KvelUIPaneButton* help = row->AddButton(u"Help", 0);
    KvelUI::KvelUIPaneButton* more = row->AddButton(u"More", 1);
    // Added buttons need a new layout. From the left the order is then Help, More, and the extra
    // button.
    row->Layout();
    Pump();
    EXPECT_EQ(help->GetFrame().left, 0);
    EXPECT_LT(help->GetFrame().right, more->GetFrame().left);
    EXPECT_LT(more->GetFrame().right, row->GetExtraButton()->GetFrame().left);
    log.Listen(row, "row");
    ClickOn(HandleOf(*row->GetExtraButton()));
    EXPECT_EQ(log.Take(), (Heard{"row:ynpa"}));
    ClickOn(HandleOf(*row->GetCancelButton()));
    // The 2 is the message's payload, added by the log.
    EXPECT_EQ(log.Take(), (Heard{"row:ynca2"}));
    EXPECT_TRUE(ovguitest::SaveScreenshot("answers"));
}

TEST_F(GuiControlsTest, EditEntryChecksCommitsAndCancels) {
    KvelUI::KvelUIPersistentStringModel number;
    number.SetValue(u"1.5");
    auto* entry = Place(new KvelUI::KvelUIPaneEditEntry(root, 0, false), 10, 10, 34, 200);
    // Gives Tab another field to move the focus to.
    auto* other = Place(new KvelUI::KvelUIPaneDataEntry(root, 0, false), 50, 10, 74, 200);
    entry->SetValidator(new KvelUI::KvelUIDecimalValidator);
    entry->SetModel(&number);
    log.Listen(entry, "entry");
    ClickOn(HandleOf(*entry));
    // Moves the caret behind the text, so the typed point would make "1.5." and not land somewhere
    // inside the number.
    PressKeys({VK_END});
    TypeText(".");
    // The second point never stays.
    EXPECT_EQ(TextOf(*entry), u"1.5");
    TypeText("2");
    EXPECT_EQ(TextOf(*entry), u"1.52");
    log.Take();
    // Escape brings back the model's value: "1.52" was only in the field and never reached the
    // model, so the model still holds "1.5". The log must show a cancel and no commit.
    PressKeys({VK_ESCAPE});
    EXPECT_EQ(TextOf(*entry), u"1.5");
    EXPECT_EQ(number.GetValue(), u"1.5");
    const Heard cancelled = log.Take();
    EXPECT_NE(std::find(cancelled.begin(), cancelled.end(), "entry:valc"), cancelled.end());
    EXPECT_EQ(std::find(cancelled.begin(), cancelled.end(), "entry:vala"), cancelled.end());

    PressKeys({VK_END});
    TypeText("7");
    // Tab leaves the field, which commits.
    PressKeys({VK_TAB});
    // Tab commits without Return: "1.5" with "7" behind it.
    EXPECT_EQ(number.GetValue(), u"1.57");
    (void)other;

    // A units change shows the model's value again.
    SetWindowTextW(HandleOf(*entry), u"typed");
    KvelSys::QuantityManager::Instance().BroadcastMessage(KvelSys::QuantityManager::kQuantityChanged);
    EXPECT_EQ(TextOf(*entry), u"1.57");
}

// Keys that reach the application's chain past a focused field.
TEST_F(GuiControlsTest, DataEntryGrowsWithItsTextAndKeepsItsKeys) {
    // The field starts 40 wide and may grow to 100, the value of "strc". The checks below find it
    // narrower than 100 with two characters and exactly 100 with a text too long for it.
    static const KvelUI::KvelUIDescriptionRecord description[] = {{50, FourCharCode("strc"), 100},
                                                                  {50, FourCharCode("left"), 0},
                                                                  {50, FourCharCode("righ"), 40},
                                                                  {50, FourCharCode("bott"), 24},
                                                                  {0, 0, 0}};
    // The spy is the field's parent, so a key the field passes on arrives here.
    auto* spy = Place(new kveluiguitest::KeySpy(root, MakeRect(0, 0, 10, 10)), 0, 0, 200, 400);
    auto* entry = new KvelUI::KvelUIPaneDataEntry(spy, 50, description);
    entry->Show();
    ClickOn(HandleOf(*entry));
    TypeText("12");
    const int32_t narrow = KvelUI::RectWidth(entry->GetFrame());
    EXPECT_LT(narrow, 100);
    // Text put in by the control's own editing counts as typed.
    SendMessageW(HandleOf(*entry), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"123456789012345"));
    Pump();
    EXPECT_EQ(KvelUI::RectWidth(entry->GetFrame()), 100);
    // Selects from the third character to the end and replaces it with nothing, which leaves "12".
    // The width must come back to the one noted for "12", so the field shrinks as well as grows.
    SendMessageW(HandleOf(*entry), EM_SETSEL, 2, -1);
    SendMessageW(HandleOf(*entry), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u""));
    Pump();
    EXPECT_EQ(TextOf(*entry), u"12");
    EXPECT_EQ(KvelUI::RectWidth(entry->GetFrame()), narrow);

    spy->keys.clear();
    PressKeys({VK_F8});
    TypeText("q");
    // 119 is the virtual key of F8. The function key passes through the field, while "q" is text
    // and stays with it.
    EXPECT_EQ(spy->keys, (std::vector<uint32_t>{119}));

    DWORD start = 1, end = 1;
    // Control with Alt is what AltGr sends on many keyboard layouts, so it must not act as
    // Control+A. Equal start and end mean that nothing is selected.
    PressKeys({VK_CONTROL, VK_MENU, 'A'});
    SendMessageW(HandleOf(*entry), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, end);
    PressKeys({VK_CONTROL, 'A'});
    SendMessageW(HandleOf(*entry), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(TextOf(*entry).size()));
}

// A native container that notes its clicks' counts and the drags asked of
// it, giving a text from its press point.
class PressedPane : public KvelUI::KvelUIPaneContaining {
public:
    using KvelUIPaneContaining::KvelUIPaneContaining;
    void ClickAction(const KvelUI::KvelUIClickRecord& click) override { counts.push_back(click.clickCount); }
    void StartDrag(KvelUI::KvelUIDragStartParameter& start) override {
        // The pointer's place, in screen coordinates, when the current message was posted. The
        // halves are read as signed because coordinates left of or above the main screen are
        // negative.
        const DWORD at = GetMessagePos();
        asked.push_back({static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))});
        // In the pane's own coordinates, and the point of the press, not the one where the drag
        // was noticed.
        pressPoint = start.GetPoint();
        auto* map = new KvelUI::KvelUIMimeDataMap;
        map->Add(new KvelUI::KvelUIStringMimeData(u"pressed"));
        start.SetData(map);
    }
    void DragFinished(const KvelUI::KvelUIDragEndRecord&) override { finished = true; }
    std::vector<int32_t> counts;
    std::vector<POINT> asked;  // where the pointer was, on the screen
    KvelUI::KvelUIPointD pressPoint;
    bool finished = false;
};

// A field that notes the keys reaching it and takes every character but x.
class PickyEntry : public KvelUI::KvelUIPaneDataEntry {
public:
    PickyEntry(KvelUI::KvelUIPane* parent) : KvelUIPaneDataEntry(parent, 0, false) { SetAcceptsText(true); }
    // Notes the key before passing the event on, so the field still acts on it.
    void HandleEvent(KvelUI::KvelUIEvent& event) override {
        if (event.GetCode() == FourCharCode("keyd"))
            if (auto* key = dynamic_cast<KvelUI::KvelUIKeyboardEvent*>(&event)) keys.push_back(key->GetKeyCode());
        KvelUIPaneDataEntry::HandleEvent(event);
    }
    bool HandleTextInput(const KvelUI::KvelUITextRecord& text) override { return text.text != u"x"; }
    std::vector<uint32_t> keys;
};

// Deletes itself later from its own click.
class SelfDeletingPane : public KvelUI::KvelUIPaneContaining {
public:
    // Keeps a reference to the caller's flag, which therefore has to outlive the pane.
    SelfDeletingPane(KvelUI::KvelUIPane* parent, bool& gone) : KvelUIPaneContaining(parent, MakeRect(0, 0, 10, 10)), gone(gone) {}
    ~SelfDeletingPane() override { gone = true; }
    // The click is still being handled by this object, so it must not be destroyed before the
    // handler has returned.
    void ClickAction(const KvelUI::KvelUIClickRecord&) override { DeleteLater(); }
    bool& gone;
};

// Starts with a space so that pieces can be joined straight into an xdotool command: {120, 80}
// gives " mousemove 120 80".
std::string At(POINT point) { return " mousemove " + std::to_string(point.x) + " " + std::to_string(point.y); }

// One window serves several checks in turn: clicks, drag, tooltip, keys and deletion. The tooltip
// count at the end relies on the panes made in between being gone by then.
TEST_F(GuiControlsTest, PanesCountClicksDragPastFourPixelsTakeTheirKeysAndGoCleanly) {
    auto* pressed = Place(new PressedPane(root, MakeRect(0, 0, 10, 10)), 10, 10, 110, 210);
    Pump();
    RECT area;
    GetWindowRect(HandleOf(*pressed), &area);
    const POINT centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    // Half the double-click box and 6 more: a box 4 wide gives 8 pixels, outside the box but still
    // well inside the pane.
    const int away = GetSystemMetrics(SM_CXDOUBLECLK) / 2 + 6;
    // Two quick clicks in one place are a double click; after a pause, a
    // quick second click outside half the double-click box is a first one.
    EXPECT_TRUE(kveluiguitest::RunGestureUntil(
        "xdotool" + At(centre) + " click --repeat 2 --delay 60 1 sleep 0.9 click 1" + At({centre.x + away, centre.y}) +
            " click 1",
        [&] { return pressed->counts.size() == 4; }));
    // The second click comes 60 ms after the first and counts 2. The third comes after 0.9 s,
    // longer than the usual double-click time, and the fourth is quick but too far away, so both
    // count 1.
    EXPECT_EQ(pressed->counts, (std::vector<int32_t>{1, 2, 1, 1}));

    // Held and moved 4 pixels down nothing is dragged; 5 across, the pane
    // is asked at that point for what travels from its press, and the drag
    // runs to its release.
    Sleep(GetDoubleClickTime() + 50);
    EXPECT_TRUE(kveluiguitest::RunGestureUntil("xdotool" + At(centre) + " mousedown 1 sleep 0.3" +
                                                   At({centre.x, centre.y + 4}) + " sleep 0.3" +
                                                   At({centre.x + 5, centre.y}) + " sleep 0.3 mouseup 1",
                                               [&] { return pressed->finished; }));
    // One request for the whole gesture, and asserted because its entry is read next. A request at
    // 4 pixels down would have been noted with another place.
    ASSERT_EQ(pressed->asked.size(), 1u);
    EXPECT_EQ(pressed->asked[0].x, centre.x + 5);
    EXPECT_EQ(pressed->asked[0].y, centre.y);
    // The press was at the centre, so that point is expected in client coordinates, not the place
    // 5 pixels across where the drag was asked for.
    POINT local = centre;
    ScreenToClient(HandleOf(*pressed), &local);
    EXPECT_EQ(pressed->pressPoint.h, local.x);
    EXPECT_EQ(pressed->pressPoint.v, local.y);

    // The control joined its window's tooltip control, which asks the pane
    // for its text; with the tooltip disabled none is given, and a pane that
    // goes leaves the tooltip control.
    const HWND tips = KvelUI::KvelUIWindowImpWin::FromWindow(window.get())->GetToolTipWindow();
    ASSERT_NE(tips, nullptr);
    // Taken while this pane is registered. The last check compares against it once the pane is
    // deleted.
    const LRESULT tools = SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0);
    EXPECT_GE(tools, 1);
    pressed->SetTooltip(u"Drag me out");
    // Plays the tooltip control's part: it sends the pane the notification that asks for a tip's
    // text, with the pane's window handle as the tool's id. A null text pointer in the answer
    // counts as empty.
    auto askText = [&] {
        NMTTDISPINFOW request = {};
        request.hdr.hwndFrom = tips;
        request.hdr.idFrom = reinterpret_cast<UINT_PTR>(HandleOf(*pressed));
        request.hdr.code = TTN_GETDISPINFOW;
        SendMessageW(HandleOf(*pressed), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
        return request.lpszText ? uni16string(reinterpret_cast<const char16_t*>(request.lpszText)) : uni16string();
    };
    EXPECT_EQ(askText(), u"Drag me out");
    pressed->SetTooltipEnabled(false);
    EXPECT_EQ(askText(), u"");
    pressed->SetTooltipEnabled(true);
    // Held still over the pane, the pointer shows the tip.
    SetCursorPos(centre.x, centre.y);
    // Two moves one pixel apart, since a tooltip control reacts to the pointer moving over its
    // tool.
    kveluiguitest::SendPointerAt(centre.x, centre.y, 0);
    kveluiguitest::SendPointerAt(centre.x + 1, centre.y, 0);
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return IsWindowVisible(tips) != FALSE; }, 2000));
    char16_t shown[64] = {};
    TTTOOLINFOW current = {};
    current.cbSize = sizeof(current);
    // The message copies the tip's text through this pointer, so it needs a buffer of its own.
    current.lpszText = reinterpret_cast<LPWSTR>(shown);
    SendMessageW(tips, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&current));
    EXPECT_EQ(current.uId, reinterpret_cast<UINT_PTR>(HandleOf(*pressed)));
    EXPECT_TRUE(ovguitest::SaveScreenshot("pane-tooltip"));
    // Takes the pointer off the pane and below the places of the panes made next, so that no tip
    // lies over them.
    kveluiguitest::SendPointerAt(centre.x, centre.y + 200, 0);
    Pump();

    // Keypad Enter is a key of its own; a character the command chain
    // refuses never reaches the control.
    auto* entry = Place(new PickyEntry(root), 130, 10, 154, 210);
    ClickOn(HandleOf(*entry));
    // Waits until the application itself counts the field as focused, because the characters are
    // offered to its command chain first.
    ASSERT_TRUE(kveluiguitest::PumpUntil([&] { return application->GetFocusPane() == entry; }));
    TypeText("axb");
    EXPECT_EQ(TextOf(*entry), u"ab");
    entry->keys.clear();
    INPUT enter[2] = {};
    for (INPUT& input : enter) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = VK_RETURN;
        // Windows tells keypad Enter from the main Return key only by this extended flag; the
        // virtual key is the same.
        input.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    }
    enter[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, enter, sizeof(INPUT));
    PressKeys({VK_RETURN});
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return entry->keys.size() >= 2; }));
    // Keypad Enter arrives as 43 and the main key as 13, in the order they were pressed.
    EXPECT_EQ(entry->keys, (std::vector<uint32_t>{43, 13}));

    // The focused field deleted: the application forgets it, and the focus
    // messages of its window's end reach no pane.
    const HWND entryHandle = HandleOf(*entry);
    KvelUI::KvelUIPane* const deleted = entry;
    delete entry;
    EXPECT_FALSE(IsWindow(entryHandle));
    EXPECT_NE(application->GetFocusPane(), deleted);
    Pump();
    // Checked again after pumping, because a focus message handled late must not bring the deleted
    // pane back.
    EXPECT_NE(application->GetFocusPane(), deleted);

    // A pane that deletes itself later from its own click goes once the
    // posted events run, with its window.
    bool gone = false;
    auto* deleting = Place(new SelfDeletingPane(root, gone), 170, 10, 210, 210);
    Pump();
    const HWND deletingHandle = HandleOf(*deleting);
    ClickOn(deletingHandle);
    // The deletion runs from a posted event, after the click has been handled, so it has to be
    // waited for.
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return gone; }));
    EXPECT_FALSE(IsWindow(deletingHandle));
    Pump();
    delete pressed;
    // The field and the self-deleting pane made since the first count are gone already, so only
    // this pane's tool is missing.
    EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), tools - 1);
}

TEST_F(GuiControlsTest, AnotherProgramsTextPastesAndStaticTextCopiesOut) {
    auto* entry = Place(new KvelUI::KvelUIPaneDataEntry(root, 0, false), 10, 10, 34, 300);
    ASSERT_EQ(ovguitest::RunProgram({"/bin/sh", "-c", "printf 'from X' | xclip -selection clipboard -i"}), 0);
    // Gives the clipboard's change of owner time to get from the X server to Wine before the test
    // asks about it.
    Sleep(200);
    ClickOn(HandleOf(*entry));
    auto* imp = dynamic_cast<KvelUI::KvelUIPaneDataEntryImp*>(entry->GetImp());
    ASSERT_NE(imp, nullptr);
    EXPECT_TRUE(imp->CanPaste());
    PressKeys({VK_CONTROL, 'V'});
    EXPECT_EQ(TextOf(*entry), u"from X");

    auto* text = Place(new KvelUI::KvelUIPaneStaticText(root, 0, u"copied out", 0), 50, 10, 70, 300);
    text->SetSelectable(true);
    EXPECT_EQ(WindowText(HandleOf(*text)), u"copied out");
    // Nothing has been selected, so the command copies the whole text.
    ASSERT_TRUE(text->ExecuteContextMenu(FourCharCode("copy")));
    Pump();
    const char* out = "/tmp/ov-gui-clipboard.txt";
    // A file left by an earlier run must not satisfy the check.
    std::remove(out);
    ASSERT_EQ(ovguitest::RunProgram({"/bin/sh", "-c", std::string("xclip -selection clipboard -o > ") + out}), 0);
    std::ifstream read(out);
    // The extra parentheses keep this from being read as the declaration of a function.
    std::string copied((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copied, "copied out");
}

struct FontDialogAnswer {
    WPARAM button;
};

// Presses a button of the font dialog once it shows.
DWORD WINAPI AnswerFontDialog(LPVOID parameter) {
    const WPARAM button = static_cast<FontDialogAnswer*>(parameter)->button;
    // Tries for about 4 seconds, 200 times 20 ms, which is less than the 5 seconds the test waits
    // for the thread.
    for (int tries = 0; tries < 200; ++tries) {
        Sleep(20);
        // "#32770" is the window class of standard Windows dialogs. The search goes by class
        // alone, so no other dialog may be open at the time.
        HWND dialog = FindWindowW(u"#32770", nullptr);
        if (dialog && IsWindowVisible(dialog)) {
            // Posted, not sent, so the thread does not wait for the dialog to deal with it. A
            // command message with the button's id is what a press would give.
            PostMessageW(dialog, WM_COMMAND, button, 0);
            return 1;
        }
    }
    return 0;
}

TEST_F(GuiControlsTest, RichTextAreaEditsLoadsAndChoosesFonts) {
    auto* wrapped = Place(new KvelUI::KvelUIPaneEditText(root, 0, true), 10, 10, 110, 240);
    auto* wide = Place(new KvelUI::KvelUIPaneEditText(root, 0, false), 10, 250, 110, 490);
    char className[64] = {};
    GetClassNameA(HandleOf(*wrapped), className, sizeof(className));
    EXPECT_STREQ(className, "RichEdit20W");
    // Wrapped text needs no sideways scrolling, so neither style may be set; the unwrapped area
    // has it.
    EXPECT_EQ(GetWindowLongW(HandleOf(*wrapped), GWL_STYLE) & (WS_HSCROLL | ES_AUTOHSCROLL), 0);
    EXPECT_NE(GetWindowLongW(HandleOf(*wide), GWL_STYLE) & ES_AUTOHSCROLL, 0);

    log.Listen(wrapped, "text");
    ClickOn(HandleOf(*wrapped));
    TypeText("hi");
    const Heard typed = log.Take();
    EXPECT_NE(std::find(typed.begin(), typed.end(), "text:vale"), typed.end());

    // A missing file changes nothing.
    wrapped->LoadRichTextFile(KvelSys::FileSpec("/tmp/ov-gui-missing.rtf"));
    EXPECT_EQ(TextOf(*wrapped), u"hi");
    // The failed load must not have stopped the edit messages, unlike the successful load below.
    TypeText("x");
    EXPECT_FALSE(log.Take().empty());

    const char* good = "/tmp/ov-gui-good.rtf";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(good) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello {\\b bold} world\\par}";
    wrapped->LoadRichTextFile(KvelSys::FileSpec(good));
    // Searched for, not compared whole, because the paragraph mark can leave a line end behind the
    // text.
    EXPECT_NE(TextOf(*wrapped).find(u"Hello bold world"), uni16string::npos);
    log.Take();
    TypeText("y");
    // Loaded text reports no more edits.
    EXPECT_TRUE(log.Take().empty());

    const char* damaged = "/tmp/ov-gui-damaged.rtf";
    // Ends inside an open group, with its braces never closed; the part before the break must
    // still be shown.
    std::ofstream(damaged) << "{\\rtf1\\ansi Kept part {\\b of";
    wide->LoadRichTextFile(KvelSys::FileSpec(damaged));
    EXPECT_NE(TextOf(*wide).find(u"Kept part"), uni16string::npos);

    wrapped->SetReadOnly(true);
    wrapped->SetSelection(0, 3);
    KvelUI::KvelUIMenu menu;
    wrapped->SetupContextMenu(menu);
    ASSERT_EQ(menu.GetItemCount(), 3);
    EXPECT_FALSE(menu.GetItem(0)->IsEnabled());
    EXPECT_TRUE(menu.GetItem(1)->IsEnabled());
    wrapped->SetReadOnly(false);

    // The font dialog, answered from another thread: OK applies, Cancel
    // gives 0.
    auto* imp = dynamic_cast<KvelUI::KvelUIPaneEditTextImp*>(wide->GetImp());
    ASSERT_NE(imp, nullptr);
    wide->SetSelection(0, 4);
    // Cancel comes first, so the font read afterwards is the one left by OK.
    for (const WPARAM button : {WPARAM(IDCANCEL), WPARAM(IDOK)}) {
        FontDialogAnswer answer{button};
        // The thread has to start first, because the next call does not return until the dialog is
        // answered.
        HANDLE thread = CreateThread(nullptr, 0, &AnswerFontDialog, &answer, 0, nullptr);
        const int32_t result = imp->ChooseSelectionFont();
        // Also keeps "answer", which the thread reads through a pointer, alive until it has
        // finished.
        WaitForSingleObject(thread, 5000);
        CloseHandle(thread);
        EXPECT_EQ(result, button == IDOK ? 1 : 0);
    }
    CHARFORMATW format = {};
    format.cbSize = sizeof(format);
    SendMessageW(HandleOf(*wide), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    // The face bit is set in the mask only when the whole selection has the same font face.
    EXPECT_NE(format.dwMask & CFM_FACE, 0u);
    std::remove(good);
    std::remove(damaged);
}

TEST_F(GuiControlsTest, StaticTextsShortenAlignAndMeasureOnce) {
    const uni16string path = u"/home/someone/projects/prepress/packaging/outlines/final/cover.pdf";
    auto* label = Place(new KvelUI::KvelUIPaneStaticText(root, 0, u"", 0), 10, 10, 30, 130);
    label->SetTruncation(1);
    label->SetText(path);
    // The pane keeps the full path; only the text given to the native control is shortened to fit.
    EXPECT_EQ(TextOf(*label), path);
    const uni16string shown = WindowText(HandleOf(*label));
    EXPECT_LT(shown.size(), path.size());
    EXPECT_NE(shown.find(u"..."), uni16string::npos);
    EXPECT_NE(GetWindowLongW(HandleOf(*label), GWL_STYLE) & SS_PATHELLIPSIS, 0);
    label->SetTruncation(0);
    EXPECT_EQ(GetWindowLongW(HandleOf(*label), GWL_STYLE) & (SS_PATHELLIPSIS | SS_ENDELLIPSIS), 0);

    auto* text = Place(new KvelUI::KvelUIPaneStaticText(root, 0, u"some words to wrap in a narrow column", 0), 40, 10,
                       100, 110);
    // The low bits of a static control's style hold its kind as a number, not as separate flags,
    // so they are masked and compared whole.
    EXPECT_EQ(GetWindowLongW(HandleOf(*text), GWL_STYLE) & 0xF, SS_LEFTNOWORDWRAP);
    text->SetWordWrap(true);
    EXPECT_EQ(GetWindowLongW(HandleOf(*text), GWL_STYLE) & 0xF, SS_LEFT);
    text->SetAlignment(1);
    EXPECT_EQ(GetWindowLongW(HandleOf(*text), GWL_STYLE) & 0xF, SS_CENTER);
    auto* imp = dynamic_cast<KvelUI::KvelUIPaneStaticTextImpWin*>(text->GetImp());
    ASSERT_NE(imp, nullptr);
    // Counted before and after two requests for the same width: the second must be answered from
    // the first measurement. The check has to come before the request for another width, which may
    // measure again.
    const int32_t measures = imp->GetMeasureCount();
    const int32_t height = text->GetHeightForWidth(80);
    EXPECT_EQ(text->GetHeightForWidth(80), height);
    EXPECT_EQ(imp->GetMeasureCount(), measures + 1);
    // At 80 the words wrap onto several lines, while at 1000 they fit on one.
    EXPECT_GT(height, text->GetHeightForWidth(1000));

    auto* caption = Place(new KvelUI::KvelUIPaneLabel(root, 0, u"Name:"), 110, 10, 130, 110);
    // Labels are aligned to the right without being asked.
    EXPECT_EQ(GetWindowLongW(HandleOf(*caption), GWL_STYLE) & 0xF, SS_RIGHT);

    // The selectable form is another control in the same place; the old
    // one is gone.
    const HWND before = HandleOf(*text);
    text->SetSelectable(true);
    EXPECT_FALSE(IsWindow(before));
    char className[32] = {};
    GetClassNameA(HandleOf(*text), className, sizeof(className));
    EXPECT_STREQ(className, "Edit");
    EXPECT_EQ(TextOf(*text), u"some words to wrap in a narrow column");
    text->SetSelectable(false);

    // The windowless text draws into its parent's window.
    auto* holder = Place(new KvelUI::KvelUIPaneContaining(root, MakeRect(0, 0, 10, 10)), 150, 10, 200, 300);
    auto* drawn = new KvelUI::KvelUIPaneStaticTextLightweight(holder, 0, u"WWWWWWWW", 0);
    drawn->SetFrame(MakeRect(5, 5, 25, 200));
    drawn->Show();
    holder->Invalidate();
    // Paints what is pending at once instead of waiting for the queue to run empty.
    UpdateWindow(HandleOf(*holder));
    Pump();
    // Counts the pixels of the container's window with all three channels under 100, within the
    // part of the text's frame where the letters start.
    auto darkPixels = [&] {
        HDC context = GetDC(HandleOf(*holder));
        int dark = 0;
        for (int y = 5; y < 25; ++y)
            for (int x = 5; x < 80; ++x) {
                const COLORREF pixel = GetPixel(context, x, y);
                if (pixel != CLR_INVALID && GetRValue(pixel) < 100 && GetGValue(pixel) < 100 && GetBValue(pixel) < 100)
                    ++dark;
            }
        ReleaseDC(HandleOf(*holder), context);
        return dark;
    };
    EXPECT_GT(darkPixels(), 10);
    EXPECT_TRUE(ovguitest::SaveScreenshot("static-texts"));
    // Hidden, it asks its container's window to paint again, which then
    // shows the container's face where the text was.
    ValidateRect(HandleOf(*holder), nullptr);
    drawn->Hide();
    RECT pending;
    EXPECT_TRUE(GetUpdateRect(HandleOf(*holder), &pending, FALSE));
    UpdateWindow(HandleOf(*holder));
    Pump();
    EXPECT_EQ(darkPixels(), 0);
}

}  // namespace

namespace {

// Control+S typed through the X server while the application's own loop
// runs: the menu item's shortcut runs its command, and the focused field's
// control sees the key as well.
class ShortcutApplication : public KvelUI::KvelUIApplication {
public:
    bool HandleCommand(uint32_t command) override {
        commands.push_back(command);
        // Ends the loop as soon as the command arrives, so a passing test does not wait for the
        // timer that stops it.
        if (command == FourCharCode("save")) Quit();
        return true;
    }
    bool UpdateCommandStatus(KvelUI::KvelUIMenuItem& item) override {
        item.Enable();
        return true;
    }
    std::vector<uint32_t> commands;
};

// Window and timer procedures are plain functions that get no object of the test's, so what they
// share with it lives in globals.
WNDPROC gFieldProcedure = nullptr;
int gFieldSawS = 0;
HWND gShortcutTarget = nullptr;

LRESULT CALLBACK CountFieldKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The high bit of the key state says that Control was down when this message was made. The key
    // is counted and still passed on to the field's own procedure.
    if (message == WM_KEYDOWN && wParam == 'S' && (GetKeyState(VK_CONTROL) & 0x8000)) ++gFieldSawS;
    return CallWindowProcW(gFieldProcedure, window, message, wParam, lParam);
}

// Inside the loop: no pumping of our own, so every key goes through the
// loop's accelerator translation.
void CALLBACK TypeControlS(HWND, UINT, UINT_PTR timer, DWORD) {
    // Timers repeat until they are killed, and the keys must be typed once.
    KillTimer(nullptr, timer);
    SetForegroundWindow(GetAncestor(gShortcutTarget, GA_ROOT));
    SetFocus(gShortcutTarget);
    INPUT inputs[4] = {};
    // Two presses and then their releases in reverse order, so Control is held around the whole of
    // S. Entries from index 2 on get the release flag.
    const WORD keys[4] = {VK_CONTROL, 'S', 'S', VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = keys[i];
        if (i >= 2) inputs[i].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    // One call for all four events, so that no other input can come between them.
    SendInput(4, inputs, sizeof(INPUT));
}

// Whatever happens, the loop ends.
void CALLBACK EndTheLoop(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    // Without the shortcut's command the loop would run on for ever. This way the test goes on to
    // its checks and fails there.
    PostQuitMessage(0);
}

TEST(GuiShortcutTest, ControlSRunsTheItemsCommandInTheLoopAndReachesTheFocusedField) {
    // Sets up and finalizes an application of its own instead of using the fixture, because it
    // needs this subclass and its real loop.
    KvelUI::InstallWin32UI();
    ShortcutApplication application;
    application.Initialize();
    auto* bar = new KvelUI::KvelUIMenuBar(2);
    auto* file = new KvelUI::KvelUIMenu(u"File");
    auto* save = new KvelUI::KvelUIMenuItem(u"Save", file);
    save->SetCommand(FourCharCode("save"));
    save->SetShortcut(u'S', 1);
    bar->AppendMenu(file);
    KvelUI::KvelUIMenuBar::SetCurrentMenuBar(bar);
    {
        // The block destroys the window before the menu bar is deleted and the application
        // finalized.
        KvelUI::KvelUIWindow window(KvelUI::kWindowClassPalette | 4, FourCharCode("shrt"), nullptr);
        window.MoveTo({100, 100});
        window.SetContentSize(300, 100);
        window.Show();
        auto* field = new KvelUI::KvelUIPaneEditEntry(window.GetContentPane(), 0, false);
        field->SetFrame(MakeRect(10, 10, 34, 200));
        field->Show();
        gShortcutTarget = HandleOf(*field);
        gFieldSawS = 0;
        // Puts the counting procedure in front of the field's own and keeps the old one, which
        // receives each message next.
        gFieldProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(gShortcutTarget, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountFieldKeys)));
        field->GiveFocus();
        // Both timers fire only once Run handles messages: the keys after 300 ms, the forced end
        // after 5 seconds.
        SetTimer(nullptr, 0, 300, &TypeControlS);
        SetTimer(nullptr, 0, 5000, &EndTheLoop);
        application.Run();
        // Gives the field its own procedure back before the window and the field are destroyed.
        SetWindowLongPtrW(gShortcutTarget, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gFieldProcedure));
        // The whole list is compared, so a command run twice fails as well as one that never came.
        EXPECT_EQ(application.commands, std::vector<uint32_t>{FourCharCode("save")});
        EXPECT_EQ(gFieldSawS, 1);
    }
    delete bar;
    application.Finalize();
}

}  // namespace

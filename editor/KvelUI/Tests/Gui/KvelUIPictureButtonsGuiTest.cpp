// Picture buttons under Wine, driven by real clicks: image push, menu and
// toggle buttons, icon buttons, the disclosure button and the busy
// indicator.
#include "OvGuiTest.h"

#include <chrono>
#include <memory>
#include <string>
#include <algorithm>
#include <thread>
#include <vector>

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIDrawingImpWin.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIMenu.h"
#include "KvelUIPaneBusyIndicator.h"
#include "KvelUIPaneDisclosureButton.h"
#include "KvelUIPaneImageButton.h"
#include "KvelUIPictureButtonImpsWin.h"
#include "KvelUISearchFieldImpWin.h"
#include "KvelUISegmentedButtonImpWin.h"
#include "KvelUIResourceManager.h"
#include "KvelUIWindow.h"
#include "Listener.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIDrawingImage;
using KvelUI::MakeRect;

// What it hears, with the modifiers of "phit".
class PictureGuiLog : public KvelSys::Listener {
public:
    // Turns the code into its four letters, highest byte first, so that tests can compare readable
    // lists. The order of arrival is kept, and the tests rely on it.
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* payload) override {
        std::string text(4, ' ');
        for (int i = 0; i < 4; ++i) text[size_t(i)] = char(code >> (24 - 8 * i));
        // These codes are answered but not recorded. Otherwise the exact lists in the tests would
        // have to name them as well.
        if (text == "pgfo" || text == "plfo" || text == "pgeo" || text == "pmen" || text == "pmex" || text == "pclc")
            return true;
        if (text == "phit") {
            // The payload's type follows from the code alone, so the cast is valid only inside
            // this branch. Modifiers and part keep the last hit's values; Take does not reset
            // them.
            auto* hit = static_cast<KvelUI::KvelUIPane::BroadcastHitActionParameters*>(payload);
            fModifiers = hit->fModifiers;
            fPart = hit->fPart;
        }
        if (text == "pops") {
            // The moment the menu is asked for serves as its opening time when a test measures the
            // hold delay.
            fOpenedAt = std::chrono::steady_clock::now();
            // The item is made straight into the menu that came with the message. With fFillMenus
            // off the menu stays empty, and the button tests use that to see a menu asked for but
            // not opened.
            if (fFillMenus) new KvelUI::KvelUIMenuItem(u"Bleed", static_cast<KvelUI::BroadcastSetupPopupMenuParameters*>(payload)->fMenu);
        }
        fHeard.push_back(text);
        return true;
    }
    // Hands over what was heard and leaves the log empty, so each check covers only what happened
    // since the previous one.
    std::vector<std::string> Take() {
        std::vector<std::string> heard;
        heard.swap(fHeard);
        return heard;
    }
    std::vector<std::string> fHeard;
    // Looks without emptying the log, so it can be asked again and again while waiting and the
    // full list is still there for Take.
    bool Heard(const char* text) const { return std::find(fHeard.begin(), fHeard.end(), text) != fHeard.end(); }
    int32_t fModifiers = -1;
    int32_t fPart = -1;
    // Listeners that fill the menus they are asked to set up.
    bool fFillMenus = false;
    std::chrono::steady_clock::time_point fOpenedAt;
};

// Picks the first item of the next pop-up menu that opens, from its own
// thread: the UI thread is inside the menu's modal loop meanwhile.
struct MenuPicker {
    std::string screenshot;
    // Written by the helper thread and read by the test only after EndPicker has waited for that
    // thread, so it needs no lock.
    bool opened = false;
    HANDLE thread = nullptr;
};

HWND OpenPopupMenu() {
    // "#32768" is the window class Windows gives to menus. Hidden windows of that class are passed
    // over, since only a menu on the screen can take the keys.
    for (HWND menu = FindWindowExW(nullptr, nullptr, u"#32768", nullptr); menu;
         menu = FindWindowExW(nullptr, menu, u"#32768", nullptr))
        if (IsWindowVisible(menu)) return menu;
    return nullptr;
}

DWORD WINAPI PickFirstMenuItem(LPVOID parameter) {
    auto* picker = static_cast<MenuPicker*>(parameter);
    // A thousand rounds of 10 milliseconds give a limit of roughly ten seconds. If no menu appears
    // the thread ends with `opened` still false, so the wait in EndPicker comes to an end too.
    for (int round = 0; round < 1000; ++round) {
        if (HWND menu = OpenPopupMenu()) {
            picker->opened = true;
            Sleep(50);
            if (!picker->screenshot.empty()) ovguitest::SaveScreenshot(picker->screenshot);
            // Posted to the menu window itself, so the keys reach it whichever window has the
            // keyboard. Down highlights the first item and Return chooses it.
            PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
            PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
            return 0;
        }
        Sleep(10);
    }
    return 0;
}

// The thread works on the caller's picker through its address, so the picker must stay alive until
// EndPicker has returned.
void StartPicker(MenuPicker& picker) { picker.thread = CreateThread(nullptr, 0, PickFirstMenuItem, &picker, 0, nullptr); }

// Waits for the helper and closes its handle; clearing the handle makes a second call do nothing.
// Call it once the menu has been dealt with, because this thread handles no messages while it
// waits.
void EndPicker(MenuPicker& picker) {
    if (!picker.thread) return;
    WaitForSingleObject(picker.thread, INFINITE);
    CloseHandle(picker.thread);
    picker.thread = nullptr;
}

using Heard = std::vector<std::string>;

HWND HandleOf(KvelUI::KvelUIPane& pane) { return static_cast<HWND>(pane.GetImp()->GetNativeHandle()); }

void Pump(int rounds = 30) { kveluiguitest::PumpFor(rounds); }

// A left press or release (or both) at the middle of the control.
void MouseAt(HWND control, bool down, bool up) {
    static HWND last = nullptr;
    // A second press on the same control within the double-click time would arrive as a double
    // click. The static remembers the last control across calls, and a press on another control
    // needs no wait.
    if (down && control == last) Sleep(GetDoubleClickTime() + 50);
    if (down) last = control;
    RECT area;
    GetWindowRect(control, &area);
    const int x = (area.left + area.right) / 2, y = (area.top + area.bottom) / 2;
    SetCursorPos(x, y);
    Pump(10);
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    std::vector<INPUT> inputs;
    // A flag of 0 stands for the half that was not asked for and is skipped, so a click gives two
    // inputs and a lone press or release gives one.
    for (DWORD flag : {DWORD(down ? MOUSEEVENTF_LEFTDOWN : 0), DWORD(up ? MOUSEEVENTF_LEFTUP : 0)}) {
        if (!flag) continue;
        INPUT input = {};
        input.type = INPUT_MOUSE;
        // Absolute mouse positions run from 0 to 65535 over the main screen, whatever its size. On
        // a screen 1024 wide, x 1023 becomes 65535 and x 0 stays 0.
        input.mi.dx = MulDiv(x, 65535, width - 1);
        input.mi.dy = MulDiv(y, 65535, height - 1);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flag;
        inputs.push_back(input);
    }
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
    Pump();
    // Injected input reaches the window's queue with some delay, so messages are handled once,
    // then again after a short sleep, before the caller checks anything.
    Sleep(30);
    Pump();
}

void ClickOn(HWND control) { MouseAt(control, true, true); }

// Press and release are separate so that a test can hold a key, such as Shift, around a click. The
// extended flag tells keys with the same code apart: with VK_RETURN it means Enter on the number
// pad.
void Key(WORD key, bool down, bool extended = false) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    if (!down) input.ki.dwFlags = KEYEVENTF_KEYUP;
    if (extended) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    SendInput(1, &input, sizeof(INPUT));
    Pump(10);
}

// An opaque picture of one red level, kept by the resource manager.
KvelUIDrawingImage* AddPicture(const std::string& name, const char* group, uint32_t size, uint8_t red) {
    // The image is handed to the resource manager, which keeps it; the returned pointer is not for
    // the caller to delete.
    auto* image = new KvelUIDrawingImage(KvelUIDrawingImage::kARGB, size, size);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            // Each pixel has four bytes with alpha first. The distinct red levels let RedAtMiddle
            // tell which picture a button is showing.
            image->Row(y)[x * 4] = 255;
            image->Row(y)[x * 4 + 1] = red;
        }
    // Called once the rows are written and before the picture is handed over, so what is drawn
    // from it is based on the finished pixels.
    image->UpdatePlatformImage();
    KvelUI::KvelUIResourceManager::Instance().AddImage(image, name, group);
    return image;
}

// Reads from the window's own context, so the control must be visible and painted; tests call
// UpdateNow and Pump first where its look has just changed. For a 24 x 24 button the point is 12,
// 12.
int RedAtMiddle(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    HDC context = GetDC(control);
    const COLORREF color = GetPixel(context, client.right / 2, client.bottom / 2);
    ReleaseDC(control, context);
    return GetRValue(color);
}

// Thread entry that calls SetBusy away from the UI thread. The indicator must outlive the thread,
// which the test ensures by waiting for it.
DWORD WINAPI ReportBusy(LPVOID parameter) {
    static_cast<KvelUI::KvelUIPaneBusyIndicator*>(parameter)->SetBusy(true);
    return 0;
}

class GuiPictureButtonsTest : public kveluiguitest::ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        // The command chain as the application's run links it.
        application->AppendToChain(&application->GetFirstSubChainCommander());
        application->AppendToChain(&application->GetWindowSubChainCommander());
        window = std::make_unique<KvelUI::KvelUIWindow>(KvelUI::kWindowClassPalette | 4, FourCharCode("pics"), nullptr);
        window->MoveTo({100, 100});
        window->SetContentSize(400, 200);
        window->Show();
        root = window->GetContentPane();
        // Injected keys go to the foreground window, so the window is brought to the front, and
        // the pumping and sleep after it give the change time to take effect.
        SetForegroundWindow(static_cast<HWND>(window->GetImp()->GetNativeHandle()));
        Pump();
        Sleep(100);
        Pump();
    }
    void TearDown() override {
        // The panes hold the address of `log`, so the window goes here, while the fixture's
        // members still exist. Messages left over from closing are handled before the base takes
        // down the rest.
        window.reset();
        Pump();
        ApplicationTest::TearDown();
    }
    template <class Pane>
    Pane* Place(Pane* pane, int32_t left, int32_t size = 24) {
        pane->SetFrame(MakeRect(10, left, 10 + size, left + size));
        pane->Show();
        // The listener is added only after the frame and the showing, so what those steps tell is
        // not in the log and each test starts from an empty list.
        pane->AddListener(&log);
        Pump();
        return pane;
    }

    // Presses the control and keeps it down until its menu has opened (not
    // before `delay` seconds) and a helper has picked its first item; then
    // releases it.
    void HoldUntilTheMenuIsPicked(HWND control, double delay, const std::string& screenshot) {
        log.fFillMenus = true;
        MenuPicker picker;
        picker.screenshot = screenshot;
        // The helper must be running before the press: once the menu is open this thread stays in
        // the menu's loop and could not start it.
        StartPicker(picker);
        // Taken before the press, so the measured time also holds the moving of the pointer and
        // cannot come out shorter than the real delay. The 0.01 seconds allow for timer rounding.
        const auto pressed = std::chrono::steady_clock::now();
        MouseAt(control, true, false);
        // "pope" arrives when the menu is done with. Waiting for it keeps the release that follows
        // from reaching the button too early.
        EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return log.Heard("pope"); }));
        EndPicker(picker);
        EXPECT_TRUE(picker.opened);
        EXPECT_GE(std::chrono::duration<double>(log.fOpenedAt - pressed).count(), delay - 0.01);
        MouseAt(control, false, true);
    }

    std::unique_ptr<KvelUI::KvelUIWindow> window;
    KvelUI::KvelUIPane* root = nullptr;
    PictureGuiLog log;
};

// Follows one button through normal, pressed and over by the red levels 40, 160 and 80. The names
// "_Over" and "_Pressed" are found from the base name the button is given.
TEST_F(GuiPictureButtonsTest, ImagePushButtonShowsItsPressedLookAndClicksOnRelease) {
    AddPicture("Push", "gui-push", 24, 40);
    AddPicture("Push_Over", "gui-push", 24, 80);
    AddPicture("Push_Pressed", "gui-push", 24, 160);
    auto* button = Place(new KvelUI::KvelUIPaneImagePushButton(root, 1, "Push", "gui-push"), 10);
    ASSERT_NE(HandleOf(*button), nullptr);
    MouseAt(HandleOf(*button), true, false);
    button->UpdateNow();
    Pump();
    EXPECT_EQ(button->GetPointerState(), KvelUI::kImageButtonPressed);
    EXPECT_EQ(RedAtMiddle(HandleOf(*button)), 160);
    // The press alone changes the look but tells listeners nothing; "pvlu" and "phit" come with
    // the release.
    EXPECT_TRUE(log.Take().empty());
    MouseAt(HandleOf(*button), false, true);
    EXPECT_EQ(log.Take(), (Heard{"pvlu", "phit"}));
    button->UpdateNow();
    Pump();
    // The pointer still rests on the button after the release, so the over picture with 80 shows
    // and not the normal one.
    EXPECT_EQ(RedAtMiddle(HandleOf(*button)), 80);
    // A second button of the same base name makes no picture of its own: it
    // shows the ones the first stored back.
    auto* second = Place(new KvelUI::KvelUIPaneImagePushButton(root, 2, "Push", "gui-push"), 50);
    EXPECT_EQ(second->GetNormalImage(), button->GetNormalImage());
    EXPECT_EQ(second->GetOverImage(), button->GetOverImage());
    EXPECT_EQ(second->GetPressedImage(), button->GetPressedImage());
    EXPECT_EQ(second->GetDisabledImage(), button->GetDisabledImage());
    // The pointer is on the first button, so the second shows its normal picture with level 40.
    EXPECT_EQ(RedAtMiddle(HandleOf(*second)), 40);
}

TEST_F(GuiPictureButtonsTest, MenuButtonOpensItsMenuOnlyWhenHeld) {
    auto* button = Place(new KvelUI::KvelUIPaneImageMenuButton(root, 1, "", ""), 10);
    // Until the held press, a menu that opened by mistake stays empty: it
    // is heard ("pops") and does not wait for a pick.
    ClickOn(HandleOf(*button));
    EXPECT_EQ(log.Take(), (Heard{"pvlu", "phit"}));
    EXPECT_EQ(KvelUI::KvelUIPaneImageMenuButton::GetArmedButton(), nullptr);

    // Leaving the button while it is held cancels the delay.
    MouseAt(HandleOf(*button), true, false);
    RECT area;
    GetWindowRect(HandleOf(*button), &area);
    // Only moves the pointer, with the button still held, to a point 60 pixels beyond the
    // control's lower right corner.
    kveluiguitest::SendPointerAt(area.right + 60, area.bottom + 60, 0);
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return button->GetPointerState() != KvelUI::kImageButtonPressed; }));
    EXPECT_EQ(KvelUI::KvelUIPaneImageMenuButton::GetArmedButton(), nullptr);
    // Gives a delay that was still running the chance to open the menu; the empty log further down
    // shows that none did.
    Pump(200);
    kveluiguitest::SendPointerAt(area.right + 60, area.bottom + 60, MOUSEEVENTF_LEFTUP);
    Pump();
    EXPECT_TRUE(log.Take().empty());

    // Held: the menu opens after the delay; the release it took completes
    // the click, then the chosen item is told.
    HoldUntilTheMenuIsPicked(HandleOf(*button), 0.3, "menu-button-menu");
    // The list fixes the order: the menu is asked for, the click is completed, and only then is
    // the end of the menu told.
    EXPECT_EQ(log.Take(), (Heard{"pops", "pvlu", "phit", "pope"}));
    EXPECT_EQ(button->GetPointerState(), KvelUI::kImageButtonOver);
}

TEST_F(GuiPictureButtonsTest, AMenuButtonSetToOpenOnThePressShowsItsOwnMenuAtOnce) {
    auto* button = Place(new KvelUI::KvelUIPaneImageMenuButton(root, 1, "", ""), 10);
    auto* owned = new KvelUI::KvelUIPopupMenu;
    auto* item = new KvelUI::KvelUIMenuItem(u"Owned", owned);
    item->Enable();
    button->SetMenu(owned);
    button->SetMenuOnPress(true);
    MenuPicker picker;
    // Started before the press, because the menu opens within it and MouseAt does not return until
    // the menu has been closed.
    StartPicker(picker);
    // The press itself opens the menu, the helper picks its item.
    MouseAt(HandleOf(*button), true, false);
    EndPicker(picker);
    EXPECT_TRUE(picker.opened);
    EXPECT_EQ(KvelUI::KvelUIPaneImageMenuButton::GetArmedButton(), nullptr) << "no hold delay was armed";
    MouseAt(HandleOf(*button), false, true);
    const Heard heard = log.Take();
    EXPECT_EQ(std::find(heard.begin(), heard.end(), "pops"), heard.end()) << "its own menu is never asked for";
    // fFillMenus is off in this test, so the item picked can only be the one in the button's own
    // menu.
    EXPECT_EQ(heard, (Heard{"pvlu", "phit", "pope"}));
}

TEST_F(GuiPictureButtonsTest, ToggleWritesItsStateOnClicks) {
    auto* toggle = Place(new KvelUI::KvelUIPaneImageToggleButton(root, 1, "", ""), 10);
    ClickOn(HandleOf(*toggle));
    EXPECT_TRUE(toggle->IsChecked());
    EXPECT_EQ(log.Take(), (Heard{"pval", "pvlu", "phit"}));
    ClickOn(HandleOf(*toggle));
    EXPECT_FALSE(toggle->IsChecked());
}

TEST_F(GuiPictureButtonsTest, IconButtonsClickToggleAndKeepOneIcon) {
    AddPicture("Icon", "gui-icon", 16, 200);
    AddPicture("Other", "gui-icon", 16, 100);
    auto* button = Place(new KvelUI::KvelUIPaneIconButton(root, 1, "Icon", "gui-icon"), 10, 28);
    auto* imp = dynamic_cast<KvelUI::KvelUIPaneIconButtonImpWin*>(button->GetImp());
    ASSERT_NE(imp, nullptr);
    KvelUI::KvelUIRect natural;
    imp->GetNaturalFrame(natural);
    // The 16 x 16 picture gets 2 pixels on each side, which gives 20 x 20. The 28 passed to Place
    // sets the actual frame and has no part in this.
    EXPECT_EQ(natural, MakeRect(0, 0, 20, 20));
    const HICON first = imp->GetIcon();
    ASSERT_NE(first, nullptr);
    button->SetImage("Other", "gui-icon");
    button->SetImage("Icon", "gui-icon");
    EXPECT_NE(imp->GetIcon(), nullptr);
    ICONINFO info{};
    // GetIconInfo fails on an icon that has been destroyed. Changing the picture to "Other" and
    // back must have freed the first icon rather than kept it beside the new one.
    EXPECT_FALSE(GetIconInfo(first, &info));

    ClickOn(HandleOf(*button));
    EXPECT_EQ(log.Take(), (Heard{"phit"}));
    button->SetButtonType(KvelUI::kIconButtonToggle);
    ClickOn(HandleOf(*button));
    EXPECT_TRUE(imp->IsChecked());
    EXPECT_EQ(log.Take(), (Heard{"phit"}));
    button->SetButtonType(KvelUI::kIconButtonPush);
    EXPECT_EQ(GetWindowLongPtrW(HandleOf(*button), GWL_STYLE) & BS_PUSHLIKE, 0);
    // Drops whatever the changes of type may have told, so the next list holds only the click.
    log.Take();

    // A menu whose listeners add nothing opens nothing and ends nothing.
    button->SetButtonType(KvelUI::kIconButtonMenu);
    ClickOn(HandleOf(*button));
    // Nothing fills the menu yet, so it is asked for with "pops" and there is no "pope".
    // HoldUntilTheMenuIsPicked turns the filling on further down.
    EXPECT_EQ(log.Take(), (Heard{"pops"}));
    // Released before the hold delay: a plain click.
    button->SetButtonType(KvelUI::kIconButtonHoldMenu);
    ClickOn(HandleOf(*button));
    EXPECT_EQ(log.Take(), (Heard{"phit"}));
    EXPECT_FALSE(imp->IsHoldPending());
    // Held for the delay: the menu opens and the release reports nothing.
    HoldUntilTheMenuIsPicked(HandleOf(*button), 0.5, "");
    EXPECT_EQ(log.Take(), (Heard{"pops", "pope"}));
    EXPECT_FALSE(imp->IsHoldPending());
}

TEST_F(GuiPictureButtonsTest, ImageRadioButtonsSelectAndMix) {
    std::vector<KvelUI::KvelUIPaneImageRadioButton*> radios;
    for (int32_t i = 0; i < 3; ++i)
        radios.push_back(Place(new KvelUI::KvelUIPaneImageRadioButton(root, uint32_t(10 + i), "", ""), 10 + 30 * i));
    ClickOn(HandleOf(*radios[1]));
    // Button 1 was clicked but button 0 is asked: the selection belongs to the whole group, so any
    // member can answer for it.
    EXPECT_EQ(radios[0]->GetSelectedIndex(), 1);
    EXPECT_EQ(log.Take(), (Heard{"pval", "pvlu", "phit"}));
    radios[0]->SetMixedIndices({0, 2});
    ClickOn(HandleOf(*radios[2]));
    EXPECT_TRUE(radios[2]->IsSelected());
    // Buttons 0 and 2 were both mixed. The click on 2 selects it and ends the mixed state of the
    // other, which falls back to not selected.
    EXPECT_EQ(radios[0]->GetSelectionState(), KvelUI::kImageRadioNotSelected);
}

TEST_F(GuiPictureButtonsTest, DisclosureButtonFlipsOnThePressWithItsModifiers) {
    auto* button = Place(new KvelUI::KvelUIPaneDisclosureButton(root, 1, nullptr), 10, 8);
    KvelUI::KvelUIRect natural;
    button->GetImp()->GetNaturalFrame(natural);
    EXPECT_EQ(natural, MakeRect(0, 0, 8, 8));
    // Without its stock pictures it draws the cross over its 8 x 8.
    button->UpdateNow();
    Pump();
    const kveluiguitest::Shown cross = kveluiguitest::ReadBack(HandleOf(*button));
    ASSERT_EQ(cross.width, 8);
    ASSERT_EQ(cross.height, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_LT(cross.Red(i, i), 128) << i;
        EXPECT_LT(cross.Red(7 - i, i), 128) << i;
    }
    // Between the corners the edges must stay light. This tells a cross from a frame or a filled
    // square, which would also pass the checks on the diagonals.
    for (int i : {2, 3, 4, 5}) {
        EXPECT_GT(cross.Red(i, 0), 160) << i;
        EXPECT_GT(cross.Red(0, i), 160) << i;
        EXPECT_GT(cross.Red(i, 7), 160) << i;
    }
    MouseAt(HandleOf(*button), true, false);
    EXPECT_TRUE(button->IsDisclosed());
    // This button acts on the press, so the full list is there before the release, which then adds
    // nothing. Here "pvlu" comes before "pval", the reverse of the toggle button.
    EXPECT_EQ(log.Take(), (Heard{"pvlu", "pval", "phit"}));
    MouseAt(HandleOf(*button), false, true);
    EXPECT_TRUE(log.Take().empty());
    Key(VK_SHIFT, true);
    ClickOn(HandleOf(*button));
    Key(VK_SHIFT, false);
    EXPECT_FALSE(button->IsDisclosed());
    // Shift was held around the click, and the hit reports it as 2.
    EXPECT_EQ(log.fModifiers, 2);
}

TEST_F(GuiPictureButtonsTest, BusyIndicatorFollowsAWorkersBusyPhase) {
    auto* busy = Place(new KvelUI::KvelUIPaneBusyIndicator(root, 1, nullptr), 10, 16);
    auto* imp = dynamic_cast<KvelUI::KvelUIPaneBusyIndicatorImpWin*>(busy->GetImp());
    ASSERT_NE(imp, nullptr);
    // Starts hidden and still, so that being visible and moving afterwards must come from the
    // worker's call.
    busy->Hide();
    Pump();
    EXPECT_FALSE(imp->IsAnimating());
    HANDLE worker = CreateThread(nullptr, 0, ReportBusy, busy, 0, nullptr);
    ASSERT_NE(worker, nullptr);
    // This thread handles no messages while it waits. SetBusy must therefore return without
    // needing an answer from the UI thread, or both would wait for each other; the Pump afterwards
    // lets the change take effect.
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
    Pump();
    EXPECT_TRUE(busy->IsVisible());
    EXPECT_TRUE(imp->IsAnimating());
    const int32_t frame = imp->GetFrameNumber();
    EXPECT_GE(frame, 1);
    // Eight steps lead back to the same frame. No messages are handled in the loop, so only these
    // calls move the animation.
    for (int step = 0; step < 8; ++step) imp->Advance();
    EXPECT_EQ(imp->GetFrameNumber(), frame);
    busy->SetBusy(false);
    // Called on the UI thread, the end of the busy phase takes effect at once, so no pumping is
    // needed before the check.
    EXPECT_FALSE(busy->IsVisible());
    EXPECT_FALSE(imp->IsAnimating());
}

TEST_F(GuiPictureButtonsTest, SegmentedButtonGroupsChoicesAndReportsSegments) {
    auto* row = new KvelUI::KvelUIPaneSegmentedButton(root, 1);
    row->SetSegmentCount(4);
    for (int32_t i = 0; i < 4; ++i) row->SetSegmentType(i, i == 2 ? KvelUI::kSegmentPush : KvelUI::kSegmentChoice);
    row->SetSegmentType(3, KvelUI::kSegmentChoice);
    for (int32_t i = 0; i < 4; ++i) row->SetSegmentText(i, u"Seg");
    row->SetFrame(MakeRect(10, 10, 40, 330));
    row->Show();
    row->AddListener(&log);
    Pump();
    auto* imp = dynamic_cast<KvelUI::KvelUIPaneSegmentedButtonImpWin*>(row->GetImp());
    ASSERT_NE(imp, nullptr);
    // A reference to the live list, not a copy: the later checks on tool tips read the changed
    // values through it.
    const auto& segments = imp->GetSegments();
    ASSERT_EQ(segments.size(), 4u);
    for (const auto& segment : segments) ASSERT_NE(segment.button, nullptr);
    auto style = [&](size_t i) { return GetWindowLongPtrW(segments[i].button, GWL_STYLE); };
    // WS_GROUP marks where a group of choices begins. Segments 0 and 1 form one group; segment 3
    // begins another because the push segment 2 lies between them.
    EXPECT_NE(style(0) & WS_GROUP, 0);
    EXPECT_EQ(style(1) & WS_GROUP, 0);
    // The push segment starts a new group.
    EXPECT_NE(style(3) & WS_GROUP, 0);
    EXPECT_EQ(GetWindowLongPtrW(segments[1].button, GWLP_ID), 1001);

    ClickOn(segments[0].button);
    ClickOn(segments[1].button);
    // fPart carries the index of the segment hit, counted from 0. Selecting 1 clears 0, since both
    // are in the same group.
    EXPECT_EQ(log.fPart, 1);
    EXPECT_FALSE(row->IsSegmentSelected(0));
    EXPECT_TRUE(row->IsSegmentSelected(1));
    ClickOn(segments[3].button);
    // Segment 3 is in a group of its own, so selecting it leaves the choice in the first group
    // alone.
    EXPECT_TRUE(row->IsSegmentSelected(1));
    EXPECT_TRUE(row->IsSegmentSelected(3));
    log.Take();
    row->SetSegmentSelected(0, true);
    Pump();
    // Selecting from code is told like a click, with a "phit" naming the segment. A listener that
    // selects segments itself will hear its own change.
    EXPECT_EQ(log.Take(), (Heard{"phit"}));
    EXPECT_EQ(log.fPart, 0);
    // With four segments the valid indices are 0 to 3. Both -1 and 4 are ignored: nothing is
    // selected and nothing is told.
    row->SetSegmentSelected(-1, true);
    row->SetSegmentSelected(4, true);
    EXPECT_FALSE(row->IsSegmentSelected(-1));
    EXPECT_TRUE(log.Take().empty());

    row->SetSegmentToolTip(2, u"First");
    const HWND firstTip = segments[2].tipWindow;
    ASSERT_NE(firstTip, nullptr);
    row->SetSegmentToolTip(2, u"Second");
    EXPECT_NE(segments[2].tipWindow, nullptr);
    // A new text replaces the tool tip window instead of adding one. The old handle is kept aside
    // to check that its window is gone.
    EXPECT_FALSE(IsWindow(firstTip));

    row->SetSegmentType(2, KvelUI::kSegmentMenu);
    ClickOn(segments[2].button);
    EXPECT_EQ(log.Take(), (Heard{"pops"}));
}

TEST_F(GuiPictureButtonsTest, NarrowSegmentedButtonNeverGivesANegativeWidth) {
    auto* row = new KvelUI::KvelUIPaneSegmentedButton(root, 1);
    row->SetSegmentCount(3);
    for (int32_t i = 0; i < 3; ++i) row->SetSegmentText(i, u"A long segment text");
    // The row is only 10 pixels wide for three long texts, so what is left for a segment after
    // margins could fall below zero; each width must stop at 0.
    row->SetFrame(MakeRect(10, 10, 30, 20));
    row->Show();
    Pump();
    auto* imp = dynamic_cast<KvelUI::KvelUIPaneSegmentedButtonImpWin*>(row->GetImp());
    for (const auto& segment : imp->GetSegments()) {
        RECT area;
        ASSERT_TRUE(GetWindowRect(segment.button, &area));
        EXPECT_GE(area.right - area.left, 0);
    }
}

void Tap(WORD key, bool extended = false) {
    Key(key, true, extended);
    Key(key, false, extended);
    Pump();
}

TEST_F(GuiPictureButtonsTest, SearchFieldSwapsPlaceholderAndCancelIcon) {
    // The pictures stay in the resource manager after the test, so a repeated run in the same
    // process must not add the same names again.
    static bool added = false;
    if (!added) {
        added = true;
        AddPicture("Do_Search", "KvelUI", 16, 10);
        AddPicture("CancelSearch", "KvelUI", 16, 20);
    }
    // The spy is the field's parent, so keys the field passes on arrive there and can be told from
    // those it keeps.
    auto* spy = new kveluiguitest::KeySpy(root, MakeRect(0, 0, 200, 400));
    spy->Show();
    auto* field = new KvelUI::KvelUIPaneSearchField(spy, 1);
    field->SetPlaceholder(u"Find inks");
    field->SetFrame(MakeRect(10, 10, 34, 200));
    field->Show();
    field->AddListener(&log);
    Pump();
    auto* imp = dynamic_cast<KvelUI::KvelUIPaneSearchFieldImpWin*>(field->GetImp());
    ASSERT_NE(imp, nullptr);
    ASSERT_NE(imp->GetEdit(), nullptr);
    KvelSys::Core::uni16string text;
    field->GetText(text);
    // The placeholder is only shown; the field's text stays empty.
    EXPECT_TRUE(text.empty());
    log.Take();

    ClickOn(imp->GetEdit());
    EXPECT_TRUE(imp->IsEditing());
    EXPECT_EQ(log.Take(), (Heard{"vale"}));
    spy->keys.clear();
    Tap('K');
    EXPECT_TRUE(imp->ShowsCancel());
    EXPECT_EQ(log.Take(), (Heard{"vale"}));
    // The letter stays in the field; the palette key goes on along the chain.
    EXPECT_TRUE(spy->keys.empty());
    Tap(VK_F8);
    // 119 is the key code of F8. The field sends it on to its parent and tells its own listeners
    // nothing, the opposite of the letter before it.
    EXPECT_EQ(spy->keys, (std::vector<uint32_t>{119}));
    EXPECT_TRUE(log.Take().empty());
    Tap(VK_RETURN, true);
    // Enter is told as "vala", while each change of the text is told as "vale".
    EXPECT_EQ(log.Take(), (Heard{"vala"}));
    // The cancel icon empties the focused field.
    RECT area;
    GetWindowRect(HandleOf(*field), &area);
    SetCursorPos(area.right - 6, area.top + 6);
    Pump(10);
    // Sent in client coordinates: 195 - 10 - 8 = 177, which is 13 pixels in from the right edge of
    // the 190 wide field.
    SendMessageW(HandleOf(*field), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(195 - 10 - 8, 4));
    SendMessageW(HandleOf(*field), WM_LBUTTONUP, 0, MAKELPARAM(195 - 10 - 8, 4));
    Pump();
    EXPECT_FALSE(imp->ShowsCancel());
    field->GetText(text);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(log.Take(), (Heard{"vale"}));

    Tap('Q');
    log.Take();
    Tap(VK_ESCAPE);
    field->GetText(text);
    EXPECT_TRUE(text.empty());
    // Escape empties the field like the cancel icon does, but is also told as "pval" after the
    // "vale".
    EXPECT_EQ(log.Take(), (Heard{"vale", "pval"}));
}

TEST_F(GuiPictureButtonsTest, SearchFieldPrefersSevenPixelsACharacter) {
    auto* field = new KvelUI::KvelUIPaneSearchField(root, 1);
    field->SetPlaceholder(u"0123456789");
    KvelUI::KvelUIRect natural;
    field->GetImp()->GetNaturalFrame(natural);
    // Ten placeholder characters at 7 pixels make 70; the other 26 pixels are a fixed addition to
    // the text's width.
    EXPECT_EQ(KvelUI::RectWidth(natural), 96);
}

}  // namespace

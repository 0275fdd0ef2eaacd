// Modal sessions, menus and the window list as a user meets them under
// Wine: menu commands greyed while the whole application is modal, pop-up
// menus answered by keys, shortcuts typed and menus clicked in the running
// loop, the window menu in the menu bar, a blocking alert closed by its
// user, and the window list told as the active document window closes.
#include "OvGuiTest.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIAlertWindow.h"
#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIDesktop.h"
#include "KvelUIEvent.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIMenu.h"
#include "KvelUIMenuImpWin.h"
#include "KvelUIWindow.h"
#include "KvelUIWindowList.h"
#include "Listener.h"
#include "Preferences.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIWindow;
using KvelUI::MakeRect;

// Stands in for the program's commander: it accepts and records each command it gets, and enables
// just the two items of the File menu that the fixture builds.
class CommandApplication : public KvelUI::KvelUIApplication {
public:
    bool HandleCommand(uint32_t command) override {
        commands.push_back(command);
        // Called after the command is recorded, so a callback that looks at the size of commands
        // already counts the current one.
        if (onCommand) onCommand(command);
        return true;
    }
    bool UpdateCommandStatus(KvelUI::KvelUIMenuItem& item) override {
        if (item.GetCommand() != FourCharCode("open") && item.GetCommand() != FourCharCode("runn")) return false;
        item.Enable();
        return true;
    }
    // Activation events as the application commander receives them.
    void HandleEvent(KvelUI::KvelUIEvent& event) override {
        // Noted before the base class handles the event, so the code stands ahead of whatever that
        // handling broadcasts into the same vector.
        if (activations && (event.GetCode() == FourCharCode("actw") || event.GetCode() == FourCharCode("dacw")))
            activations->push_back(event.GetCode());
        KvelUIApplication::HandleEvent(event);
    }
    std::vector<uint32_t> commands;
    std::function<void(uint32_t)> onCommand;
    // Borrowed and null by default; a test that sets it has to reset it before its vector goes.
    std::vector<uint32_t>* activations = nullptr;
};

HWND HandleOf(KvelUIWindow& window) { return static_cast<HWND>(window.GetImp()->GetNativeHandle()); }

bool Greyed(HMENU menu, UINT position) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    // TRUE means the item is named by position, not by command ID. The zeroed structure makes a
    // failed query read as not greyed.
    GetMenuItemInfoW(menu, position, TRUE, &info);
    return (info.fState & MFS_GRAYED) != 0;
}

std::u16string MenuItemText(HMENU menu, UINT position) {
    char16_t text[128] = {};
    // The buffer takes 127 characters and the terminator; longer titles are cut, and a failed call
    // leaves the zeroed buffer, hence an empty string. The cast holds because wchar_t is 16 bits
    // wide on Windows.
    GetMenuStringW(menu, position, reinterpret_cast<LPWSTR>(text), 128, MF_BYPOSITION);
    return text;
}

// What xdotool types once a window of the class shows (null class: once
// `ready` says so), from a thread of its own while the UI thread is held
// in a modal loop.
struct Typist {
    const char16_t* windowClass = nullptr;
    // Runs on the typing thread, so it may touch only what is safe to read there, such as an
    // atomic flag or a window's state.
    std::function<bool()> ready;
    // Each inner vector is one program followed by its arguments; they are run in order.
    std::vector<std::vector<std::string>> commands;
    // Written by the typing thread and read by the test's. It is set before the first command
    // runs, so it says that the wait succeeded, not that the keys had an effect.
    std::atomic<bool> found{false};
};

// Looks every 25 ms, at most 400 times, so it gives up after about ten seconds, returning 1 with
// found still false.
DWORD WINAPI TypeWhenShown(void* parameter) {
    auto* typist = static_cast<Typist*>(parameter);
    for (int i = 0; i < 400; ++i) {
        const bool shown = typist->windowClass
                               ? FindWindowW(reinterpret_cast<LPCWSTR>(typist->windowClass), nullptr) != nullptr
                               : typist->ready();
        if (shown) {
            typist->found = true;
            // A window can be found before its modal loop is reading input, so the first key waits
            // a little.
            Sleep(150);
            for (const auto& command : typist->commands) {
                ovguitest::RunProgram(command);
                Sleep(100);
            }
            return 0;
        }
        Sleep(25);
    }
    return 1;
}

// Ties the typing thread to a scope: the constructor starts it and the destructor waits for it.
// The Typist must therefore be declared outside that scope. The wait pumps no messages, so the
// modal call being typed at has to sit inside the scope; afterwards the Typist's fields can be
// read without a race.
class Typing {
public:
    explicit Typing(Typist& typist) : fThread(CreateThread(nullptr, 0, &TypeWhenShown, &typist, 0, nullptr)) {}
    ~Typing() {
        WaitForSingleObject(fThread, INFINITE);
        CloseHandle(fThread);
    }

private:
    HANDLE fThread;
};

std::vector<std::string> Key(const char* key) { return {"xdotool", "key", "--clearmodifiers", key}; }

class GuiModalMenuTest : public testing::Test {
protected:
    // The application is made once the platform's factories are in.
    GuiModalMenuTest() : fApplication((KvelUI::InstallWin32UI(), std::make_unique<CommandApplication>())),
                         application(*fApplication) {}
    void SetUp() override {
        application.Initialize();
        frame = KvelUI::GetFrameWindowHandle(&application);
        ShowWindow(frame, SW_SHOW);
        // Synthetic keys go to whichever window has the focus, so the frame is brought to the
        // front before a test types.
        SetForegroundWindow(frame);
        bar = new KvelUI::KvelUIMenuBar(0);
        file = new KvelUI::KvelUIMenu(u"File");
        open = new KvelUI::KvelUIMenuItem(u"Open", file);
        open->SetCommand(FourCharCode("open"));
        open->SetShortcut('O', KvelUI::kModifierControl);
        run = new KvelUI::KvelUIMenuItem(u"Run", file);
        run->SetCommand(FourCharCode("runn"));
        bar->AppendMenu(file);
        KvelUI::KvelUIMenuBar::SetCurrentMenuBar(bar);
        // Has to follow SetCurrentMenuBar, which puts the native menu on the frame; File was the
        // first menu appended, hence position 0.
        fileHandle = GetSubMenu(GetMenu(frame), 0);
    }
    void TearDown() override {
        // The bar is deleted and pending messages are pumped while the application still runs;
        // Finalize comes last.
        delete bar;
        kveluiguitest::PumpFor(20);
        application.Finalize();
    }
    // Windows sends this message just before a pop-up opens. Sending it by hand has the items'
    // states brought up to date without opening the menu, so it is repeated after each change the
    // test wants to see.
    void ShowStatus() { SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(fileHandle), 0); }

    // Declared before the reference below, since members are initialised in that order and the
    // reference is bound to what this pointer holds.
    std::unique_ptr<CommandApplication> fApplication;
    CommandApplication& application;
    HWND frame = nullptr;
    KvelUI::KvelUIMenuBar* bar = nullptr;
    KvelUI::KvelUIMenu* file = nullptr;
    KvelUI::KvelUIMenuItem* open = nullptr;
    KvelUI::KvelUIMenuItem* run = nullptr;
    HMENU fileHandle = nullptr;
};

TEST_F(GuiModalMenuTest, AnApplicationWideSessionGreysEveryMenuCommandAndEndsCleanly) {
    KvelUIWindow window(0, FourCharCode("mdl1"), nullptr);
    window.Show();
    ShowStatus();
    ASSERT_EQ(GetMenuItemCount(fileHandle), 2);
    EXPECT_FALSE(Greyed(fileHandle, 0));
    EXPECT_FALSE(Greyed(fileHandle, 1));
    // The session belongs to a bare modalizer object rather than a window, so it is the whole
    // application that becomes modal.
    KvelUI::KvelUIModalizerObject picker;
    application.BeginModal(&picker);
    EXPECT_TRUE(window.IsModallyDisabled());
    // UpdateCommandStatus would still enable both items here, so the grey state has to come from
    // the modal session.
    ShowStatus();
    EXPECT_TRUE(Greyed(fileHandle, 0));
    EXPECT_TRUE(Greyed(fileHandle, 1));
    EXPECT_TRUE(application.EndModal(&picker));
    EXPECT_FALSE(window.IsModallyDisabled());
    ShowStatus();
    EXPECT_FALSE(Greyed(fileHandle, 0));
    const UINT openID = static_cast<KvelUI::KvelUIMenuItemImpWin*>(open->GetImp())->GetCommandID();
    // A high word of 1 marks the command as coming from an accelerator, 0 as coming from a menu.
    // SendMessageW returns once it is handled, so the record can be checked at once.
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(openID, 1), 0);
    EXPECT_EQ(application.commands, std::vector<uint32_t>{FourCharCode("open")});
}

TEST_F(GuiModalMenuTest, APopUpMenuReturnsTheItemChosenByKeysAndNullOnEscape) {
    KvelUI::KvelUIPopupMenu popup;
    auto* copy = new KvelUI::KvelUIMenuItem(u"Copy", &popup);
    auto* paste = new KvelUI::KvelUIMenuItem(u"Paste", &popup);
    copy->SetCommand(FourCharCode("copy"));
    paste->SetCommand(FourCharCode("past"));
    // Enabled by hand, because the application's UpdateCommandStatus does not know these two
    // commands.
    copy->Enable();
    paste->Enable();
    Typist choosing;
    choosing.windowClass = u"#32768";  // the class of an open pop-up menu
    // The first Down highlights Copy and the second Paste, which Return then chooses.
    choosing.commands = {Key("Down"), Key("Down"), Key("Return")};
    {
        Typing typing(choosing);
        // PopUp holds this thread until the menu closes, which is why the keys must come from
        // another one.
        EXPECT_EQ(popup.PopUp(KvelUI::KvelUIPoint{200, 200}), paste);
    }
    EXPECT_TRUE(choosing.found);
    Typist escaping;
    escaping.windowClass = u"#32768";
    escaping.commands = {Key("Escape")};
    {
        Typing typing(escaping);
        EXPECT_EQ(popup.PopUp(KvelUI::KvelUIPoint{200, 200}), nullptr);
    }
    EXPECT_TRUE(escaping.found);
    // Choosing returns the item; its command runs only when the caller
    // invokes it.
    EXPECT_TRUE(application.commands.empty());
}

// Clicks the second item of the pop-up menu once one shows.
DWORD WINAPI ClickSecondItemOfTheOpenMenu(void* clicked) {
    for (int i = 0; i < 400; ++i) {
        const HWND menu = FindWindowW(reinterpret_cast<LPCWSTR>(u"#32768"), nullptr);
        // The class has to be matched by a visible window, since the position read below is used
        // for a click.
        if (menu && IsWindowVisible(menu)) {
            Sleep(200);
            RECT area;
            GetWindowRect(menu, &area);
            const int itemHeight = GetSystemMetrics(SM_CYMENU);
            // Skips 3 pixels and one whole item, then goes to the middle of the second: items 20
            // high give 3 + 20 + 10 = 33 pixels below the window's top.
            const int x = (area.left + area.right) / 2, y = area.top + 3 + itemHeight + itemHeight / 2;
            ovguitest::RunProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
            // Tells that the menu was found and the click sent; whether the item took it shows in
            // the recorded commands.
            static_cast<std::atomic<bool>*>(clicked)->store(true);
            return 0;
        }
        Sleep(25);
    }
    return 1;
}

// Ends the message loop from a timer, which the loop itself dispatches.
void CALLBACK EndTheRun(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); }

TEST_F(GuiModalMenuTest, ATypedShortcutAndAClickOnTheMenuReachTheCommandsInTheRunningLoop) {
    RECT barArea = {};
    // For a menu bar item the rectangle comes in screen coordinates, as xdotool needs them.
    ASSERT_TRUE(GetMenuItemRect(frame, GetMenu(frame), 0, &barArea));
    application.onCommand = [&](uint32_t) {
        // The second command ends the run, so Run returns without waiting for the timer.
        if (application.commands.size() == 2) application.Quit();
    };
    // Ctrl+O, then a click on File in the bar; the item below Open is
    // clicked once the menu shows.
    Typist user;
    // Set by the event posted below, which is delivered once events are being dispatched; the
    // typing thread holds back its first key until then.
    std::atomic<bool> running{false};
    user.ready = [&] { return running.load(); };
    user.commands = {Key("ctrl+o"),
                     {"xdotool", "mousemove", std::to_string((barArea.left + barArea.right) / 2),
                      std::to_string((barArea.top + barArea.bottom) / 2), "click", "1"}};
    application.PostEvent(nullptr, [&](KvelUI::KvelUIEvent&) { running = true; });
    std::atomic<bool> clicked{false};
    {
        Typing typing(user);
        // The click on File opens a menu that holds the UI thread in its own loop, so this second
        // thread, already watching, clicks the item.
        const HANDLE clicker = CreateThread(nullptr, 0, &ClickSecondItemOfTheOpenMenu, &clicked, 0, nullptr);
        // Should the clicks go astray, the run still ends.
        const UINT_PTR stop = SetTimer(nullptr, 0, 15000, &EndTheRun);
        application.Run();
        // A timer without a window is known by the ID SetTimer returned, so that ID is what stops
        // it.
        KillTimer(nullptr, stop);
        // The thread writes to clicked on this stack frame, so it has to finish before the test
        // can leave.
        WaitForSingleObject(clicker, INFINITE);
        CloseHandle(clicker);
    }
    EXPECT_TRUE(clicked);
    EXPECT_EQ(application.commands, (std::vector<uint32_t>{FourCharCode("open"), FourCharCode("runn")}));
}

TEST_F(GuiModalMenuTest, TheWindowMenuOfTheMenuBarListsPalettesASeparatorAndFloatingWindows) {
    KvelUI::KvelUIDesktop* desktop = KvelUI::AcquireDesktop();
    // B is made before A, so finding A first in the menu shows that the order is not that of
    // creation.
    KvelUIWindow b(KvelUI::kWindowClassPalette | 4, FourCharCode("pb01"), nullptr);
    b.SetTitle(u"B");
    KvelUIWindow a(KvelUI::kWindowClassPalette | 4, FourCharCode("pa01"), nullptr);
    a.SetTitle(u"A");
    KvelUIWindow floating(KvelUI::kWindowClassFloating, FourCharCode("fl01"), nullptr);
    floating.SetTitle(u"Float");
    // Only the floating window is shown; the palettes stay hidden and must be listed all the same.
    floating.Show();
    desktop->RebuildWindowMenu();
    KvelUI::KvelUIMenu* menu = desktop->GetWindowMenu();
    ASSERT_NE(menu, nullptr);
    const HMENU handle = static_cast<KvelUI::KvelUIMenuImpWin*>(menu->GetImp())->GetHandle();
    // Two palettes, one separator and one floating window.
    ASSERT_EQ(GetMenuItemCount(handle), 4);
    EXPECT_EQ(MenuItemText(handle, 0), u"A");
    EXPECT_EQ(MenuItemText(handle, 1), u"B");
    EXPECT_EQ(GetMenuState(handle, 2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(MenuItemText(handle, 3), u"Float");
    // The menu stands in the frame's bar.
    bool inBar = false;
    for (int i = 0; i < GetMenuItemCount(GetMenu(frame)); ++i) inBar = inBar || GetSubMenu(GetMenu(frame), i) == handle;
    EXPECT_TRUE(inBar);
    // Choosing the hidden palette A shows it.
    const UINT aID = static_cast<KvelUI::KvelUIMenuItemImpWin*>(menu->GetItem(0)->GetImp())->GetCommandID();
    // Sent to the frame with a high word of 0, the form in which Windows reports a choice from a
    // menu.
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(aID, 0), 0);
    kveluiguitest::PumpFor(10);
    EXPECT_TRUE(IsWindowVisible(HandleOf(a)));
    KvelUI::ReleaseDesktop();
}

TEST_F(GuiModalMenuTest, ABlockingAlertClosedByItsUserReturnsCancelToTheCodeThatShowedIt) {
    auto* alert = new KvelUI::KvelUIBlockingAlertWindow(6, FourCharCode("tsbc"), FourCharCode("test"), nullptr);
    alert->SetMessageText(u"Go on?");
    // Kept because the alert deletes itself later, and the handle can still be asked about after
    // the object is gone.
    const HWND handle = HandleOf(*alert);
    Typist user;
    // Alt+F4 closes whichever window is in front, so typing waits until that is the alert and not
    // the frame. The handle is captured by value, so the other thread does not touch the alert
    // object.
    user.ready = [handle] { return IsWindowVisible(handle) && GetForegroundWindow() == handle; };
    user.commands = {Key("alt+F4")};
    {
        Typing typing(user);
        // Returns only when the alert's own loop ends.
        alert->Show();
    }
    EXPECT_TRUE(user.found);
    // The alert outlives its own loop, which lets the caller read the result after Show returns.
    EXPECT_EQ(alert->GetResultCode(), 2);
    EXPECT_TRUE(alert->IsClosing());
    // The object goes during this pumping, so the alert pointer must not be used from here on.
    kveluiguitest::PumpFor(20);
    EXPECT_FALSE(IsWindow(handle));
}

// Drags by the real pointer from a thread of its own: the UI thread runs
// the system's move loop meanwhile.
struct PointerDrag {
    // Both are in screen coordinates; the button goes down at from and comes up at to.
    POINT from, to;
    std::atomic<bool> done{false};
};

DWORD WINAPI DragThePointer(void* parameter) {
    auto* drag = static_cast<PointerDrag*>(parameter);
    auto text = [](LONG value) { return std::to_string(value); };
    ovguitest::RunProgram({"xdotool", "mousemove", text(drag->from.x), text(drag->from.y), "mousedown", "1"});
    for (int step = 1; step <= 10; ++step) {
        Sleep(40);
        // Multiplying before dividing keeps the steps even and the end exact: a drag of -94 pixels
        // moves -9 at step 1, -47 at step 5 and the full -94 at step 10.
        const LONG x = drag->from.x + (drag->to.x - drag->from.x) * step / 10;
        const LONG y = drag->from.y + (drag->to.y - drag->from.y) * step / 10;
        ovguitest::RunProgram({"xdotool", "mousemove", text(x), text(y)});
    }
    Sleep(100);
    ovguitest::RunProgram({"xdotool", "mouseup", "1"});
    // Set after the button is released; the test pumps messages until it sees this.
    drag->done = true;
    return 0;
}

TEST_F(GuiModalMenuTest, AWindowDraggedByItsTitleToSixPixelsOfAnothersEdgeSnapsToItAndTwelveDoesNot) {
    ASSERT_NE(KvelUI::AcquireDesktop(), nullptr);
    KvelUIWindow fixed(0, FourCharCode("fix2"), nullptr);
    KvelUIWindow moving(0, FourCharCode("mov2"), nullptr);
    // Top, left, bottom, right: the window spans 100 to 300 across, so its right edge is at 300.
    fixed.SetFrameRect(MakeRect(200, 100, 400, 300));
    fixed.FrameChanged();
    fixed.Show();
    moving.Show();
    // Where the moving window's left edge lands when its title bar is
    // dragged so that the edge would come `gap` pixels right of the fixed
    // one's right edge (300).
    auto dragTo = [&](LONG gap) {
        // Each drag starts from the same place, with the left edge at 400, so the second result
        // does not depend on the first.
        moving.SetFrameRect(MakeRect(200, 400, 400, 600));
        moving.FrameChanged();
        SetForegroundWindow(HandleOf(moving));
        kveluiguitest::PumpFor(10);
        RECT area;
        GetWindowRect(HandleOf(moving), &area);
        PointerDrag drag;
        // Aims 60 pixels in from the left edge and at the middle of the title bar, below the
        // sizing border.
        drag.from = POINT{area.left + 60, area.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
        // Moves the pointer by as much as the window should move: from 400 with a gap of 6 that is
        // 400 - 306 = 94 pixels to the left.
        drag.to = POINT{drag.from.x - (area.left - (300 + gap)), drag.from.y};
        const HANDLE thread = CreateThread(nullptr, 0, &DragThePointer, &drag, 0, nullptr);
        // Pumping delivers the button press that starts the system's move loop on this thread. The
        // count keeps a drag that never ends from looping here for good.
        for (int i = 0; i < 400 && !drag.done; ++i) kveluiguitest::PumpFor(1);
        // The thread works on drag in this stack frame, so it must be over before the lambda
        // returns.
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        kveluiguitest::PumpFor(20);
        GetWindowRect(HandleOf(moving), &area);
        return area.left;
    };
    // Unsnapped, the edge would land at 306 and at 312; the first is drawn to 300 and the second
    // stays where it was dropped.
    EXPECT_EQ(dragTo(6), 300);
    EXPECT_EQ(dragTo(12), 312);
    KvelUI::ReleaseDesktop();
}

// Adds its number to a vector shared with the other notifiers, so the vector shows the order in
// which the sessions ended.
class EndLog : public KvelUI::KvelUIModalizableObjectNotifier {
public:
    EndLog(std::vector<int>& ends, int name) : fEnds(ends), fName(name) {}
    void ModalSessionEnded(KvelUI::KvelUIModalizerObject*) override { fEnds.push_back(fName); }

private:
    std::vector<int>& fEnds;
    int fName;
};

TEST_F(GuiModalMenuTest, TwoModalWindowsOverOneParentEndInReverseOrderAsTheirUserClosesThem) {
    KvelUIWindow parent(0, FourCharCode("mpar"), nullptr);
    parent.Show();
    // A window its user closes deletes itself.
    auto* first = new KvelUIWindow(KvelUI::kWindowClassModalDialog | 6, FourCharCode("mfst"), nullptr);
    auto* second = new KvelUIWindow(KvelUI::kWindowClassModalDialog | 6, FourCharCode("msnd"), nullptr);
    // Taken now because both windows delete themselves when closed, leaving the handles as the
    // means to check that they are gone.
    const HWND firstHandle = HandleOf(*first), secondHandle = HandleOf(*second);
    std::vector<int> ends;
    // Declared before the sessions begin and alive to the end of the test, since each session
    // calls its notifier when it ends.
    EndLog one(ends, 1), two(ends, 2);
    parent.BeginModal(first, &one);
    // A second session is begun on the same parent while the first is still open.
    parent.BeginModal(second, &two);
    kveluiguitest::PumpFor(5);
    EXPECT_TRUE(IsWindowVisible(firstHandle));
    EXPECT_TRUE(IsWindowVisible(secondHandle));
    EXPECT_FALSE(IsWindowEnabled(HandleOf(parent)));
    // The close box, as the user clicks it.
    SendMessageW(secondHandle, WM_SYSCOMMAND, SC_CLOSE, 0);
    kveluiguitest::PumpFor(5);
    EXPECT_EQ(ends, std::vector<int>{2});
    EXPECT_FALSE(IsWindow(secondHandle));
    // The first session is still running, so the parent must stay disabled until that one ends
    // too.
    EXPECT_TRUE(parent.IsModallyDisabled());
    SendMessageW(firstHandle, WM_SYSCOMMAND, SC_CLOSE, 0);
    kveluiguitest::PumpFor(5);
    EXPECT_EQ(ends, (std::vector<int>{2, 1}));
    EXPECT_FALSE(IsWindow(firstHandle));
    EXPECT_FALSE(parent.IsModallyDisabled());
    EXPECT_TRUE(IsWindowEnabled(HandleOf(parent)));
}

// Keeps the code of each broadcast it hears. The test also points the application's activations at
// this vector, which merges both sources into one sequence.
class Heard : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        codes.push_back(code);
        return true;
    }
    std::vector<uint32_t> codes;
};

TEST_F(GuiModalMenuTest, ClosingTheActiveDocumentWindowTellsTheWindowListInOrder) {
    auto* other = new KvelUIWindow(KvelUI::kWindowTypeDocument, FourCharCode("doc1"), nullptr);
    auto* window = new KvelUIWindow(KvelUI::kWindowTypeDocument, FourCharCode("doc2"), nullptr);
    other->Show();
    window->Show();
    // The MDI client is told directly which child to activate, so the window closed below is sure
    // to be the active one.
    SendMessageW(KvelUI::GetMDIClientHandle(&application), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(HandleOf(*window)),
                 0);
    kveluiguitest::PumpFor(10);
    ASSERT_EQ(application.GetActiveWindow(), window);
    // The window list's broadcasts and the application's activation events
    // in one sequence.
    Heard heard;
    application.activations = &heard.codes;
    KvelUI::AddWindowListListener(&heard);
    const HWND handle = HandleOf(*window);
    // The window deletes itself on closing, so what follows uses the saved handle and not the
    // pointer.
    SendMessageW(handle, WM_CLOSE, 0, 0);
    kveluiguitest::PumpFor(20);
    // Both sources are cut off before the checks, so deleting the other window at the end adds
    // nothing and neither is left pointing at heard.
    KvelUI::GetWindowListBroadcaster().RemoveListener(&heard);
    application.activations = nullptr;
    EXPECT_FALSE(IsWindow(handle));
    const std::vector<uint32_t> expected{FourCharCode("pwin"), FourCharCode("rwin"), FourCharCode("dacw"),
                                         FourCharCode("wlch"), FourCharCode("wlch"), FourCharCode("fdwc")};
    // Guards the begin() + 6 below, which would run past the end of a shorter vector.
    ASSERT_GE(heard.codes.size(), expected.size());
    EXPECT_EQ(std::vector<uint32_t>(heard.codes.begin(), heard.codes.begin() + 6), expected);
    std::string after;
    // Unpacks the remaining codes into text from the highest byte down, with shifts 24, 16, 8 and
    // 0, so that a mismatch prints readable letters.
    for (size_t i = 6; i < heard.codes.size(); ++i)
        for (int shift = 24; shift >= 0; shift -= 8) after += static_cast<char>(heard.codes[i] >> shift);
    EXPECT_EQ(after, "actwwlch") << "then the other document window comes to the front";
    // This one was never closed by a user, so the test deletes it.
    delete other;
}

// Window frames kept in a real preferences file, read from it afresh as a
// new run of the program would.
class GuiFramesTest : public testing::Test {
protected:
    void SetUp() override {
        KvelUI::InstallWin32UI();
        application = std::make_unique<KvelUI::KvelUIApplication>();
        application->Initialize();
        // mkdtemp writes the unique name over the X characters in place, which is why folder is a
        // writable array and not a literal.
        ASSERT_NE(nullptr, mkdtemp(folder));
        file = std::string(folder) + "/Preferences";
    }
    void TearDown() override {
        // The store is taken out of use first. The file then goes before its folder, because rmdir
        // removes only an empty one.
        KvelSys::RegisterUserPreferences(nullptr);
        unlink(file.c_str());
        rmdir(folder);
        application->Finalize();
        application.reset();
    }
    // Registers a new store loaded from the file. The first call finds no file yet; a later one
    // sees just what Save wrote, so nothing carries over in memory.
    KvelSys::PreferencesBasic* UseFile() {
        auto* store = new KvelSys::PreferencesBasic;
        store->SetFile(KvelSys::FileSpec(file));
        store->Load();
        KvelSys::RegisterUserPreferences(store);
        return store;
    }
    // Number 0 gives the group of the window tag itself and a higher one a numbered group below
    // it: ("fram", 2) is the second window's. A missing tag group comes back as null.
    KvelSys::PreferencesGroupRef Group(const char* tag, int32_t number) {
        auto kind = KvelUI::GetUIPreferences()->GetGroup("Windows")->GetGroup(tag);
        return number == 0 || !kind ? kind : kind->GetGroup(number);
    }
    // A file that cannot be opened gives an empty string.
    std::string Text() {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<KvelUI::KvelUIApplication> application;
    char folder[32] = "/tmp/ov-frames-XXXXXX";
    std::string file;
};

// The top left corner of the content on the screen, not of the outer frame; this is what the
// stored origin is compared with.
POINT ContentOrigin(KvelUIWindow& window) {
    POINT origin{0, 0};
    ClientToScreen(HandleOf(window), &origin);
    return origin;
}

// The outer height, title bar included, so a shaded window still measures more than nothing.
LONG FrameHeight(KvelUIWindow& window) {
    RECT area;
    GetWindowRect(HandleOf(window), &area);
    return area.bottom - area.top;
}

TEST_F(GuiFramesTest, WindowsComeBackFromTheirGroupsShadedAndOnTheScreen) {
    const uint32_t tag = FourCharCode("fram");
    KvelSys::PreferencesBasic* store = UseFile();
    {
        // Both windows are alive together while they save, so the second gets a group of its own
        // instead of writing over the first.
        std::vector<std::unique_ptr<KvelUIWindow>> windows;
        for (int i = 0; i < 2; ++i) {
            windows.push_back(std::make_unique<KvelUIWindow>(0, tag, nullptr));
            windows.back()->SetFrameFlags(KvelUI::kFrameKeepFrame);
            windows.back()->SetContentSize(200, 120);
            // The positions are {80, 60} and {180, 210}; differing in both coordinates, they let a
            // restored window be traced to its group.
            windows.back()->MoveTo({80 + 100 * i, 60 + 150 * i});
            windows.back()->Show();
        }
        for (auto& window : windows) window->SaveFrame();
        auto palette = std::make_unique<KvelUIWindow>(KvelUI::kWindowClassPalette | 4, FourCharCode("shpa"), nullptr);
        palette->SetContentSize(200, 150);
        palette->Show();
        // Measured before shading, to have a height to compare with.
        const LONG open = FrameHeight(*palette);
        palette->Shade();
        kveluiguitest::PumpFor(5);
        ASSERT_TRUE(palette->IsShaded());
        EXPECT_LT(FrameHeight(*palette), open) << "shaded to its title";
        // Saved while shaded, so that the state goes into the preferences along with the frame.
        palette->SaveFrame();
    }
    ASSERT_TRUE(store->Save());
    const std::string text = Text();
    for (const char* key : {"OriginX", "OriginY", "Width", "Height", "Visible", "WindowShaded"})
        EXPECT_NE(text.find(key), std::string::npos) << key << " in\n" << text;

    UseFile();
    // Read before any window is restored, so the expected values come from the file and not from
    // windows moved meanwhile.
    const int32_t firstX = Group("fram", 1)->GetInteger("OriginX"), secondX = Group("fram", 2)->GetInteger("OriginX");
    // With equal origins the checks below could not tell one group from the other.
    ASSERT_NE(firstX, secondX);
    {
        std::vector<std::unique_ptr<KvelUIWindow>> windows;
        // Three windows for two saved groups. They stay alive together in the vector, so the third
        // finds both groups already taken.
        for (int i = 0; i < 3; ++i) {
            windows.push_back(std::make_unique<KvelUIWindow>(0, tag, nullptr));
            windows.back()->SetFrameFlags(KvelUI::kFrameKeepFrame);
            EXPECT_TRUE(windows.back()->RestoreFrame());
            windows.back()->Show();
        }
        kveluiguitest::PumpFor(5);
        EXPECT_EQ(ContentOrigin(*windows[0]).x, firstX);
        EXPECT_EQ(ContentOrigin(*windows[1]).x, secondX);
        EXPECT_EQ(ContentOrigin(*windows[2]).x, firstX) << "a third takes the first group";
        EXPECT_EQ(ContentOrigin(*windows[1]).y, Group("fram", 2)->GetInteger("OriginY"));
    }
    {
        // Neither RestoreFrame nor Show is called on the palette: being shaded and visible has to
        // come from its saved state alone.
        auto palette = std::make_unique<KvelUIWindow>(KvelUI::kWindowClassPalette | 4, FourCharCode("shpa"), nullptr);
        kveluiguitest::PumpFor(5);
        EXPECT_TRUE(palette->IsShaded());
        EXPECT_TRUE(IsWindowVisible(HandleOf(*palette)));
        // The content was made 150 high, so a total below 100 cannot include it.
        EXPECT_LT(FrameHeight(*palette), 100) << "it came back shaded";
    }

    // Moved far off the screen in the file itself.
    auto group = Group("fram", 1);
    // The values are changed in the loaded store and not saved; the next window to restore itself
    // takes group 1, since no other window of this tag is alive.
    group->SetInteger("OriginX", 5000);
    group->SetInteger("OriginY", -4000);
    {
        KvelUIWindow window(0, tag, nullptr);
        window.SetFrameFlags(KvelUI::kFrameKeepFrame);
        EXPECT_TRUE(window.RestoreFrame());
        window.Show();
        kveluiguitest::PumpFor(5);
        RECT area;
        GetWindowRect(HandleOf(window), &area);
        // At least 10 pixels must remain inside the right edge: on a screen 1024 wide, the left
        // edge may be at 1014 at most.
        EXPECT_LE(area.left, GetSystemMetrics(SM_CXSCREEN) - 10);
        // The top of the outer frame must not lie above the screen, or the title bar could not be
        // reached to move the window.
        EXPECT_GE(area.top, 0);
    }
}

}  // namespace

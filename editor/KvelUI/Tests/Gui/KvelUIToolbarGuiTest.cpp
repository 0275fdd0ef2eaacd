// The toolbar under Wine: one toolbar shown by two windows, clicks and
// double clicks down the command chain, button states from update handlers
// and the chain, the drop-down menu, customising, the search field.
#include "OvGuiTest.h"

#include <memory>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIEvent.h"
#include "KvelUIMenu.h"
#include "KvelUIPaneImpWin.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIResourceManager.h"
#include "KvelUIToolbar.h"
#include "KvelUIToolbarImpWin.h"
#include "KvelUIWindow.h"
#include "OvMemoryPreferences.h"
#include "Preferences.h"

namespace {

using KvelSys::Core::FourCharCode;
using ToolbarHeard = std::vector<std::string>;

// Takes the code's bytes from the highest down, with shifts of 24, 16, 8 and 0, so 0x6F70656E
// reads "open". The tests can then compare what was heard with plain four-letter strings.
std::string ToolbarCodeText(uint32_t code) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) text[static_cast<size_t>(i)] = static_cast<char>(code >> (24 - 8 * i));
    return text;
}

void ToolbarPump(int rounds = 30) { kveluiguitest::PumpFor(rounds); }

// Sleep dispatches no messages, so the second pump handles whatever arrived during the 40
// milliseconds, such as input that was still on its way after SendInput.
void ToolbarSettle() {
    ToolbarPump();
    Sleep(40);
    ToolbarPump();
}

// Presses and releases each key before the next, so three keys make six inputs. They go out in a
// single SendInput call, which keeps other input from falling between them. Nothing is pumped
// here: the keys wait until some message loop reads them, and the "utbm" handler relies on that.
void ToolbarSendKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys)
        for (DWORD flags : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Clicks at a screen point; the clicks follow each other at once, so two
// make a double click.
void ToolbarClicks(int x, int y, int count) {
    // Absolute mouse input is scaled to the primary screen, whose size these two metrics give.
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    SetCursorPos(x, y);
    ToolbarPump(10);
    std::vector<INPUT> inputs;
    for (int i = 0; i < count; ++i)
        for (DWORD flags : {DWORD(MOUSEEVENTF_LEFTDOWN), DWORD(MOUSEEVENTF_LEFTUP)}) {
            INPUT input = {};
            input.type = INPUT_MOUSE;
            // Absolute coordinates run from 0 to 65535 over the screen, so its last pixel, width -
            // 1, has to give 65535. On a screen 1024 wide, x = 100 becomes 100 * 65535 / 1023,
            // rounded to 6406. MulDiv holds the product in 64 bits, so it does not overflow.
            input.mi.dx = MulDiv(x, 65535, width - 1);
            input.mi.dy = MulDiv(y, 65535, height - 1);
            // Press and release both carry the position, so neither depends on where the pointer
            // was left before.
            input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
            inputs.push_back(input);
        }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    ToolbarSettle();
}

// Gives the middle of a button in screen coordinates, ready for ToolbarClicks. The button is named
// by its command identifier, not by its index.
POINT ButtonCentre(HWND control, int identifier) {
    RECT area = {};
    SendMessageW(control, TB_GETRECT, static_cast<WPARAM>(identifier), reinterpret_cast<LPARAM>(&area));
    // TB_GETRECT answers in the control's client coordinates. The rectangle is mapped to the
    // screen as two points, its upper left and its lower right corner.
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&area), 2);
    return POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

// Reads the command identifiers from left to right. A divider shows up as 0, which is why the
// expected orders below hold a 0 where the "divi" item stands.
std::vector<int> ButtonOrder(HWND control) {
    std::vector<int> order;
    const LRESULT count = SendMessageW(control, TB_BUTTONCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        TBBUTTON button = {};
        // TB_GETBUTTON takes an index, unlike TB_GETRECT above, which takes the identifier.
        SendMessageW(control, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        order.push_back(button.idCommand);
    }
    return order;
}

// Records commands and toolbar events; "bold" is set by its update
// handler, "open" and "save" enabled by the status pass, the menu gets two
// items.
class ToolbarGuiCommander : public KvelUI::KvelUICommander {
public:
    // Answers true for whatever code comes, so commands from buttons and from menu items end up in
    // the same list in the order they were sent.
    bool HandleCommand(uint32_t command) override {
        fHeard.push_back(ToolbarCodeText(command));
        return true;
    }
    // Answers for "save" and "open" alone. "bold" gets false here, because its state comes from
    // the "utbi" branch of HandleEvent.
    bool UpdateCommandStatus(KvelUI::KvelUIMenuItem& item) override {
        if (item.GetCommand() == FourCharCode("save")) {
            item.Enable();
            return true;
        }
        if (item.GetCommand() != FourCharCode("open")) return false;
        item.SetEnabled(fOpenEnabled);
        return true;
    }
    void HandleEvent(KvelUI::KvelUIEvent& event) override {
        const uint32_t code = event.GetCode();
        if (code == FourCharCode("utbi")) {
            // The event code tells the event's class, so a static cast will do. The item inside
            // may be of another kind, such as the search field, and is therefore checked with a
            // dynamic cast.
            auto& update = static_cast<KvelUI::KvelUIToolbarItemUpdateEvent&>(event);
            auto* button = dynamic_cast<KvelUI::KvelUIToolbarIconButton*>(update.GetItem());
            // Leaving without SetHandled keeps the event open for the other items, so the state of
            // "open" can still come from UpdateCommandStatus.
            if (!button || button->GetIdentifier() != FourCharCode("bold")) return;
            button->SetEnabled(fBoldEnabled);
            // Pressed is set whatever fBoldEnabled says, so the button can be checked and disabled
            // at once. The first test looks for that pair of states.
            button->SetPressed(true);
            event.SetHandled();
        } else if (code == FourCharCode("utbm")) {
            auto& update = static_cast<KvelUI::KvelUIToolbarItemMenuUpdateEvent&>(event);
            for (const auto& entry : {std::make_pair(u"First", FourCharCode("mnu1")),
                                      std::make_pair(u"Second", FourCharCode("mnu2"))}) {
                auto* item = new KvelUI::KvelUIMenuItem(entry.first, update.GetMenu());
                item->SetCommand(entry.second);
                item->Enable();
            }
            // Noted before the keys are queued, so "utbm" stands ahead of the chosen command. The
            // first VK_DOWN selects "First", the second "Second", and VK_RETURN picks it, which
            // sends "mnu2".
            fHeard.push_back("utbm");
            // Chosen in the menu once it shows.
            ToolbarSendKeys({VK_DOWN, VK_DOWN, VK_RETURN});
        } else if (code == FourCharCode("tbch")) {
            auto& change = static_cast<KvelUI::KvelUIToolbarItemChangedEvent&>(event);
            auto* search = dynamic_cast<KvelUI::KvelUIToolbarSearchField*>(change.GetItem());
            // A change reported by anything but a search field is noted as an empty text instead
            // of being dropped, so it shows up when the list is compared.
            fSearches.push_back(search ? search->GetSearchText() : KvelSys::Core::uni16string());
        }
    }
    // Commands and "utbm" share this list, which lets a test check their order against each other.
    // The tests clear it between steps.
    ToolbarHeard fHeard;
    // One entry for each "tbch" event, holding the field's whole text at that moment and not just
    // the character typed.
    std::vector<KvelSys::Core::uni16string> fSearches;
    bool fOpenEnabled = true;
    bool fBoldEnabled = false;
};

// Fills 32 by 32 pixels of four bytes, 4096 bytes in all, in the order alpha, red, green, blue.
// Alpha is 255, so the picture is opaque.
KvelUI::KvelUIDrawingImage* SolidPicture(uint8_t red, uint8_t green, uint8_t blue) {
    std::vector<uint8_t> argb(32 * 32 * 4, 0);
    for (size_t i = 0; i < argb.size(); i += 4) {
        argb[i] = 255;
        argb[i + 1] = red;
        argb[i + 2] = green;
        argb[i + 3] = blue;
    }
    auto* picture = new KvelUI::KvelUIDrawingImage;
    picture->SetPixels(argb.data(), argb.size(), KvelUI::KvelUIDrawingImage::kARGB, 32, 32);
    return picture;
}

class GuiToolbarTest : public testing::Test {
protected:
    // The Win32 backend and the preferences are in place before the application is built. The
    // commander joins the chain after the application's own two sub-chains, and the windows come
    // last.
    void SetUp() override {
        KvelUI::InstallWin32UI();
        KvelSys::RegisterUserPreferences(new ovtest::MemoryPreferences);
        application = std::make_unique<KvelUI::KvelUIApplication>();
        application->Initialize();
        application->AppendToChain(&application->GetFirstSubChainCommander());
        application->AppendToChain(&application->GetWindowSubChainCommander());
        application->AppendToChain(&commander);
        KvelUI::KvelUIResourceManager::Instance().AddImage(SolidPicture(200, 0, 0), "ToolbarTestOpen");
        KvelUI::KvelUIResourceManager::Instance().AddImage(SolidPicture(0, 0, 200), "ToolbarTestSave");
        // The windows start at x = 100 and x = 360 and have contents 600 wide, so the second one,
        // shown later, covers much of the first. A test has to activate windows[0] before it
        // clicks there.
        for (int i = 0; i < 2; ++i) {
            windows[i] = std::make_unique<KvelUI::KvelUIWindow>(KvelUI::kWindowTypeDocument, FourCharCode("tbar"),
                                                                nullptr);
            windows[i]->MoveTo({100 + 260 * i, 60});
            windows[i]->SetContentSize(600, 200);
            windows[i]->Show();
        }
        ToolbarSettle();
    }
    // Runs after a failed ASSERT too. The fixture lets go of its toolbar reference first, then of
    // the windows; a window already deleted by a test is an empty pointer, on which reset does
    // nothing. The pump handles what their closing left in the queue while the application still
    // exists.
    void TearDown() override {
        toolbar.reset();
        for (auto& window : windows) window.reset();
        ToolbarPump();
        // The commander is a member of the fixture and outlives the application, so it is taken
        // out of the chain before the application is finalized.
        commander.RemoveFromChain();
        application->Finalize();
        application.reset();
        KvelSys::RegisterUserPreferences(nullptr);
    }
    // Builds the toolbar without showing it in a window. Each test calls this first and then
    // chooses how to attach it, through the imp or through SetToolbar. Host and Control below
    // serve the tests from there on.
    void MakeToolbar() {
        toolbar = std::make_shared<KvelUI::KvelUIToolbar>(FourCharCode("tbgt"));
        auto* open = new KvelUI::KvelUIToolbarIconButton(FourCharCode("open"));
        open->SetIcon("ToolbarTestOpen", "");
        open->SetLabel(u"Open");
        open->SetCommand(FourCharCode("open"));
        // A code of its own for the double click, so that the log can tell it from the two single
        // clicks that make it up.
        open->SetDoubleClickCommand(FourCharCode("opn2"));
        auto* save = new KvelUI::KvelUIToolbarIconButton(FourCharCode("save"));
        save->SetIcon("ToolbarTestSave", "");
        save->SetLabel(u"Save");
        save->SetCommand(FourCharCode("save"));
        // The arrow part of this button asks for a menu, which the "utbm" branch of the commander
        // fills.
        save->SetButtonKind(KvelUI::KvelUIToolbarIconButton::kArrowButton);
        auto* bold = new KvelUI::KvelUIToolbarIconButton(FourCharCode("bold"));
        bold->SetIcon("ToolbarTestOpen", "");
        bold->SetLabel(u"Bold");
        bold->SetCommand(FourCharCode("bold"));
        // Needed for the pressed state: the handler's SetPressed is later read back as
        // TBSTATE_CHECKED.
        bold->SetToggle(true);
        auto* find = new KvelUI::KvelUIToolbarSearchField(FourCharCode("find"));
        find->SetPlaceholder(u"Search");
        toolbar->AddItem(open);
        toolbar->AddItem(new KvelUI::KvelUIToolbarDivider);
        toolbar->AddItem(save);
        toolbar->AddItem(bold);
        toolbar->AddItem(find);
        toolbar->AddItem(new KvelUI::KvelUIToolbarArea);
        // This list, not the order of the AddItem calls, is what a reset returns to. Its last
        // entry, "none", does not appear among the items that GetItems gives back later.
        toolbar->SetDefaultItems({FourCharCode("open"), FourCharCode("divi"), FourCharCode("save"),
                                  FourCharCode("bold"), FourCharCode("find"), FourCharCode("none")});
        // A plain pointer into the toolbar's own imp, good only as long as the toolbar lives.
        imp = dynamic_cast<KvelUI::KvelUIToolbarImpWin*>(toolbar->GetImp());
        ASSERT_NE(imp, nullptr);
    }
    HWND Host(int i) { return static_cast<HWND>(windows[i]->GetImp()->GetNativeHandle()); }
    // Asks the imp anew on each call, so the answer turns null once the toolbar has left the
    // window and is a new handle after it is attached again.
    HWND Control(int i) { return static_cast<HWND>(imp->GetPlatformToolbar(windows[i].get())); }
    // Sends the host window the notice a toolbar control sends its parent when the user customises
    // it. SendMessage returns only after the host has handled it, so the result can be checked on
    // the next line.
    void NotifyChange(int i, UINT code) {
        NMHDR notice = {};
        notice.hwndFrom = Control(i);
        notice.idFrom = 0;
        notice.code = code;
        SendMessageW(Host(i), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
    }

    std::unique_ptr<KvelUI::KvelUIApplication> application;
    std::unique_ptr<KvelUI::KvelUIWindow> windows[2];
    std::shared_ptr<KvelUI::KvelUIToolbar> toolbar;
    KvelUI::KvelUIToolbarImpWin* imp = nullptr;
    ToolbarGuiCommander commander;
};

TEST_F(GuiToolbarTest, TwoWindowsShareOneToolbarAndItsOrder) {
    MakeToolbar();
    // Identifiers are given out in the order codes are first asked for, so "open" must stay the
    // first of these three calls. The 50001 expected below also needs that nothing in the same
    // process has asked for a code earlier.
    const int open = KvelUI::ToolbarButtonIdentifier(FourCharCode("open"));
    const int save = KvelUI::ToolbarButtonIdentifier(FourCharCode("save"));
    const int bold = KvelUI::ToolbarButtonIdentifier(FourCharCode("bold"));
    // The first code asked for in the program.
    EXPECT_EQ(open, 50001);
    // Kept from before attaching, to be compared once the toolbar has been detached and the window
    // should have this procedure back.
    const LONG_PTR windowProc = GetWindowLongPtrW(Host(0), GWLP_WNDPROC);
    for (auto& window : windows) toolbar->GetImp()->AttachToWindow(window.get());
    ASSERT_NE(Control(0), nullptr);
    ASSERT_NE(Control(1), nullptr);
    // Four buttons for five items: the search field is a window of its own and has no button in
    // the control.
    EXPECT_EQ(ButtonOrder(Control(0)), (std::vector<int>{open, 0, save, bold}));
    EXPECT_EQ(ButtonOrder(Control(1)), ButtonOrder(Control(0)));

    // States: the handler's for "bold", the chain's for "open".
    windows[0]->Activate();
    ToolbarSettle();
    // fBoldEnabled is still false from the start, so the first update finds both buttons disabled,
    // one through the chain and one through the handler. The second update, with both flags set,
    // shows that the states follow and are not kept from before.
    commander.fOpenEnabled = false;
    toolbar->Update(windows[0].get());
    EXPECT_EQ(SendMessageW(Control(0), TB_GETSTATE, open, 0) & TBSTATE_ENABLED, 0);
    EXPECT_EQ(SendMessageW(Control(0), TB_GETSTATE, bold, 0) & TBSTATE_ENABLED, 0);
    EXPECT_NE(SendMessageW(Control(0), TB_GETSTATE, bold, 0) & TBSTATE_CHECKED, 0);
    commander.fOpenEnabled = true;
    commander.fBoldEnabled = true;
    toolbar->Update(windows[0].get());
    EXPECT_NE(SendMessageW(Control(0), TB_GETSTATE, open, 0) & TBSTATE_ENABLED, 0);
    EXPECT_NE(SendMessageW(Control(0), TB_GETSTATE, bold, 0) & TBSTATE_ENABLED, 0);
    EXPECT_TRUE(ovguitest::SaveScreenshot("toolbars"));

    // A click, then a double click.
    POINT at = ButtonCentre(Control(0), open);
    // The two windows overlap, so this makes sure that the clicks below reach the first window's
    // control.
    EXPECT_EQ(WindowFromPoint(at), Control(0));
    ToolbarClicks(at.x, at.y, 1);
    EXPECT_EQ(commander.fHeard, ToolbarHeard({"open"}));
    // Waits past the double-click time. Otherwise the first press of the coming pair would count
    // as the second half of the click just made.
    Sleep(GetDoubleClickTime() + 100);
    commander.fHeard.clear();
    // Both clicks send the button's own command, and the second one adds the double-click command,
    // hence three entries.
    ToolbarClicks(at.x, at.y, 2);
    EXPECT_EQ(commander.fHeard, (ToolbarHeard{"open", "open", "opn2"}));

    // The arrow of "save" shows the menu its handler filled.
    commander.fHeard.clear();
    RECT area = {};
    SendMessageW(Control(0), TB_GETRECT, save, reinterpret_cast<LPARAM>(&area));
    MapWindowPoints(Control(0), nullptr, reinterpret_cast<POINT*>(&area), 2);
    Sleep(GetDoubleClickTime() + 100);
    // Four pixels in from the right edge lies on the arrow. "save" itself is missing from the
    // expected list, since the arrow opens the menu without sending the button's command.
    ToolbarClicks(area.right - 4, (area.top + area.bottom) / 2, 1);
    ToolbarSettle();
    EXPECT_EQ(commander.fHeard, (ToolbarHeard{"utbm", "mnu2"}));

    // Customising one control reorders the other; reset brings the
    // defaults back, and a new toolbar restores the saved order.
    SendMessageW(Control(0), TB_MOVEBUTTON, 0, 2);
    // The button was moved by message and not by a user, so the notice is sent by hand. Moving
    // index 0 to 2 turns open, 0, save, bold into 0, save, open, bold, and the second control has
    // to show the same.
    NotifyChange(0, TBN_TOOLBARCHANGE);
    EXPECT_EQ(ButtonOrder(Control(1)), (std::vector<int>{0, save, open, bold}));
    EXPECT_EQ(toolbar->GetItems(), (std::vector<uint32_t>{FourCharCode("divi"), FourCharCode("save"),
                                                          FourCharCode("open"), FourCharCode("bold"),
                                                          FourCharCode("find")}));
    // Saved while the divider is in front and before the reset puts "open" there again. That
    // difference lets the check on the restored toolbar tell the saved order from the defaults.
    toolbar->SaveSettings();
    NotifyChange(1, TBN_RESET);
    EXPECT_EQ(ButtonOrder(Control(0)), (std::vector<int>{open, 0, save, bold}));
    // Built with the same code as the first toolbar, "tbgt", so that it finds the settings stored
    // by that one.
    KvelUI::KvelUIToolbar restored(FourCharCode("tbgt"));
    restored.LoadSettings();
    EXPECT_EQ(restored.GetItems().front(), FourCharCode("divi"));

    // Detaching gives the window its own procedure back; attaching again
    // works.
    toolbar->GetImp()->DetachFromWindow(windows[0].get());
    EXPECT_EQ(GetWindowLongPtrW(Host(0), GWLP_WNDPROC), windowProc);
    EXPECT_EQ(Control(0), nullptr);
    toolbar->GetImp()->AttachToWindow(windows[0].get());
    EXPECT_NE(Control(0), nullptr);
    EXPECT_NE(GetWindowLongPtrW(Host(0), GWLP_WNDPROC), windowProc);

    // A window that goes while it shows the toolbar leaves the other one
    // working.
    windows[1].reset();
    // The window was deleted without being detached first. The pump lets the messages of its
    // closing run before the toolbar is changed.
    ToolbarPump();
    toolbar->SetItems({FourCharCode("save"), FourCharCode("open")});
    EXPECT_EQ(ButtonOrder(Control(0)), (std::vector<int>{save, open}));
}

// The window's content and its toolbar's band, by their native windows.
struct ToolbarBand {
    // Both rectangles are in screen coordinates, as GetWindowRect gives them, so their edges can
    // be compared directly.
    RECT content;
    RECT band;
};

// A part that is not there keeps a rectangle of zeros. The tests pass a null control once the
// toolbar is gone and then look at the content alone.
ToolbarBand ReadToolbarBand(KvelUI::KvelUIWindow& window, HWND control) {
    ToolbarBand read = {};
    KvelUI::KvelUIPaneImpWin* content = KvelUI::KvelUIPaneImpWin::PaneImpFor(window.GetContentPane());
    if (content) GetWindowRect(content->GetHandle(), &read.content);
    if (control) GetWindowRect(control, &read.band);
    return read;
}

// An empty content shows one colour down its middle: no edge of the band
// was carried into it when it moved.
bool ToolbarContentIsPlain(KvelUI::KvelUIWindow& window) {
    KvelUI::KvelUIPaneImpWin* content = KvelUI::KvelUIPaneImpWin::PaneImpFor(window.GetContentPane());
    if (!content) return false;
    const kveluiguitest::Shown shown = kveluiguitest::ReadBack(content->GetHandle());
    // Without this an empty picture would pass as plain, because the loop below would have no rows
    // to compare.
    if (shown.width <= 0 || shown.height <= 0) return false;
    // Compares each row with the top one in a single column. The edge of a band runs across the
    // whole width, so it would cross the middle column.
    for (int y = 0; y < shown.height; ++y)
        if (shown.At(shown.width / 2, y) != shown.At(shown.width / 2, 0)) return false;
    return true;
}

TEST_F(GuiToolbarTest, TheContentLiesBelowTheToolbarBandAndFollowsItsHeight) {
    MakeToolbar();
    KvelUI::KvelUIWindow& window = *windows[0];
    RECT client = {};
    GetClientRect(Host(0), &client);
    // Brought to screen coordinates for comparison with the window rectangles. The band takes its
    // room inside the client area, so this rectangle stays good until the window is resized.
    MapWindowPoints(Host(0), nullptr, reinterpret_cast<POINT*>(&client), 2);
    const LONG_PTR windowProc = GetWindowLongPtrW(Host(0), GWLP_WNDPROC);
    window.SetToolbar(toolbar);
    ToolbarSettle();
    ASSERT_NE(Control(0), nullptr);
    EXPECT_TRUE(IsWindowVisible(Control(0)));
    ToolbarBand read = ReadToolbarBand(window, Control(0));
    // The band may begin above the client's top edge, so only its lower edge is held to an exact
    // place. The toolbar height checked below is counted from the client's top for the same
    // reason.
    EXPECT_LE(read.band.top, client.top);
    EXPECT_GT(read.band.bottom, read.band.top);
    EXPECT_EQ(read.content.top, read.band.bottom);
    EXPECT_EQ(read.content.bottom, client.bottom);
    EXPECT_EQ(window.GetContentRect().top, read.band.bottom);
    EXPECT_EQ(window.GetToolbarHeight(), read.band.bottom - client.top);
    EXPECT_TRUE(ToolbarContentIsPlain(window));
    EXPECT_TRUE(ovguitest::SaveScreenshot("toolbar-band"));

    // A larger text makes the buttons, and the band, taller; the content
    // follows.
    const LONG low = read.band.bottom - read.band.top;
    LOGFONTW large = {};
    // A negative height asks for characters 40 pixels tall, not for a line cell of that height.
    large.lfHeight = -40;
    const HFONT font = CreateFontIndirectW(&large);
    SendMessageW(Control(0), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The list is the one already set, so the order stays and the font alone can account for a
    // taller band.
    toolbar->SetItems(toolbar->GetItems());
    ToolbarSettle();
    read = ReadToolbarBand(window, Control(0));
    EXPECT_GT(read.band.bottom - read.band.top, low);
    EXPECT_EQ(read.content.top, read.band.bottom);
    EXPECT_EQ(window.GetContentRect().top, read.band.bottom);
    EXPECT_TRUE(ToolbarContentIsPlain(window));
    EXPECT_TRUE(ovguitest::SaveScreenshot("toolbar-band-tall"));

    // A resize keeps the content below the band.
    window.SetContentSize(500, 150);
    ToolbarSettle();
    read = ReadToolbarBand(window, Control(0));
    EXPECT_EQ(read.content.top, read.band.bottom);
    EXPECT_EQ(window.GetContentRect().top, read.band.bottom);

    // Without its toolbar the window has its content at the top again.
    window.SetToolbar(nullptr);
    ToolbarSettle();
    EXPECT_EQ(Control(0), nullptr);
    // Read again, because the resize has moved the lower right corner since the first reading.
    GetClientRect(Host(0), &client);
    MapWindowPoints(Host(0), nullptr, reinterpret_cast<POINT*>(&client), 2);
    read = ReadToolbarBand(window, nullptr);
    EXPECT_EQ(read.content.top, client.top);
    EXPECT_EQ(window.GetContentRect().top, client.top);
    EXPECT_EQ(window.GetToolbarHeight(), 0);
    EXPECT_EQ(GetWindowLongPtrW(Host(0), GWLP_WNDPROC), windowProc);
    // The font has to live as long as the control uses it. It is deleted only now that the control
    // has been removed from this window.
    DeleteObject(font);

    // A document window, a child of the frame's client, lays its content
    // out the same way, and at its client's top again without a toolbar.
    auto document = std::make_unique<KvelUI::KvelUIWindow>(KvelUI::kWindowTypeDocument, FourCharCode("tbdc"), nullptr);
    const HWND documentHost = static_cast<HWND>(document->GetImp()->GetNativeHandle());
    // Makes sure that this window really is an MDI child, the case the following checks are meant
    // for.
    EXPECT_NE(GetWindowLongPtrW(documentHost, GWL_EXSTYLE) & WS_EX_MDICHILD, 0);
    document->SetContentSize(400, 200);
    document->Show();
    document->SetToolbar(toolbar);
    ToolbarSettle();
    const HWND documentControl = static_cast<HWND>(imp->GetPlatformToolbar(document.get()));
    ASSERT_NE(documentControl, nullptr);
    read = ReadToolbarBand(*document, documentControl);
    EXPECT_EQ(read.content.top, read.band.bottom);
    EXPECT_EQ(document->GetContentRect().top, read.band.bottom);
    document->SetToolbar(nullptr);
    ToolbarSettle();
    GetClientRect(documentHost, &client);
    MapWindowPoints(documentHost, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_EQ(ReadToolbarBand(*document, nullptr).content.top, client.top);
    document.reset();
    ToolbarPump();

    // A window deleted while it shows the toolbar gives it back: the
    // toolbar goes on serving the other window.
    windows[1]->SetToolbar(toolbar);
    window.SetToolbar(toolbar);
    // Both windows hold the toolbar now, so deleting one of them tests the sharing.
    ASSERT_NE(Control(1), nullptr);
    windows[1].reset();
    ToolbarPump();
    toolbar->SetItems({FourCharCode("save"), FourCharCode("open")});
    EXPECT_EQ(ButtonOrder(Control(0)), (std::vector<int>{KvelUI::ToolbarButtonIdentifier(FourCharCode("save")),
                                                         KvelUI::ToolbarButtonIdentifier(FourCharCode("open"))}));
    // Setting the items after the other window went must not disturb the layout here: the content
    // still begins where the band ends.
    read = ReadToolbarBand(window, Control(0));
    EXPECT_EQ(read.content.top, read.band.bottom);
}

TEST_F(GuiToolbarTest, SearchFieldHidesWhenNarrowAndReportsEachCharacter) {
    MakeToolbar();
    toolbar->GetImp()->AttachToWindow(windows[0].get());
    // The field is made of two windows: the frame is placed and hidden, while the edit inside it
    // holds text, font and focus.
    const HWND frame = imp->GetSearchFrame(windows[0].get());
    const HWND edit = imp->GetSearchEdit(windows[0].get());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(IsWindowVisible(frame));
    RECT client, placed;
    GetClientRect(Host(0), &client);
    GetWindowRect(frame, &placed);
    MapWindowPoints(nullptr, Host(0), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.right - placed.left, 100);
    // The field is 100 wide and keeps 5 pixels free on its right. In a client 600 wide it runs
    // from 495 to 595.
    EXPECT_EQ(placed.left, client.right - 105);
    // In 150 pixels the field and its margin would take 105 and leave 45 for the buttons, so the
    // frame is hidden. Widening the window below brings it back.
    windows[0]->SetContentSize(150, 200);
    ToolbarSettle();
    EXPECT_FALSE(IsWindowVisible(frame));
    windows[0]->SetContentSize(600, 200);
    ToolbarSettle();
    EXPECT_TRUE(IsWindowVisible(frame));

    // The placeholder shows in italics while the field is empty.
    LOGFONTW font = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), sizeof(font), &font);
    EXPECT_EQ(font.lfItalic, 1);
    char16_t shown[64] = {};
    GetWindowTextW(edit, reinterpret_cast<LPWSTR>(shown), 64);
    EXPECT_EQ(KvelSys::Core::uni16string(shown), u"Search");
    windows[0]->Activate();
    SetFocus(edit);
    ToolbarSettle();
    // The focus alone has emptied the field, before any key: the placeholder is the edit's actual
    // text and must not mix with what is typed.
    GetWindowTextW(edit, reinterpret_cast<LPWSTR>(shown), 64);
    EXPECT_EQ(KvelSys::Core::uni16string(shown), u"");
    // Without the shift key these give small letters. Each one reports a change with the whole
    // text so far, hence "a" and then "ab".
    ToolbarSendKeys({'A', 'B'});
    ToolbarSettle();
    EXPECT_EQ(commander.fSearches, (std::vector<KvelSys::Core::uni16string>{u"a", u"ab"}));
    EXPECT_TRUE(ovguitest::SaveScreenshot("toolbar-search"));
    // Emptied and left: the placeholder comes back in italics.
    SetWindowTextW(edit, u"");
    // The text was emptied by message, so a backspace follows to let the field go through the key
    // handling of a user's erasing. The focus then moves away, which is when the placeholder
    // returns.
    SendMessageW(edit, WM_CHAR, VK_BACK, 0);
    SetFocus(Host(0));
    ToolbarSettle();
    GetWindowTextW(edit, reinterpret_cast<LPWSTR>(shown), 64);
    EXPECT_EQ(KvelSys::Core::uni16string(shown), u"Search");
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), sizeof(font), &font);
    EXPECT_EQ(font.lfItalic, 1);
}

}  // namespace

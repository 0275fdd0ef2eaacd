// Windows and panes under Wine: MDI children and tool windows, sizes,
// limits, titles, closing, placement, modal dialogs and native containers.
#include "OvGuiTest.h"

#include <shlobj.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIDesktop.h"
#include "KvelUIEvent.h"
#include "KvelUIMenu.h"
#include "KvelUIMenuImpWin.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneImpWin.h"
#include "KvelUIWindow.h"
#include "KvelUIWindowImpWin.h"
#include "KvelUIWindowList.h"
#include "OvMemoryPreferences.h"
#include "Preferences.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIWindow;
using KvelUI::MakeRect;

// Fixture for the tests that need one running application with the Win32 implementation. Windows a
// test holds on the stack are destroyed when its body ends, before TearDown runs, so they go while
// the application still exists. Windows made with new must be deleted, or closed through their
// events, inside the test.
class GuiWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // The Win32 implementation is installed before the application object is constructed; the
        // other set-ups here keep the same order.
        KvelUI::InstallWin32UI();
        application = std::make_unique<KvelUI::KvelUIApplication>();
        application->Initialize();
    }
    void TearDown() override {
        application->Finalize();
        application.reset();
    }
    std::unique_ptr<KvelUI::KvelUIApplication> application;
};

// The native handle comes untyped from the implementation object, and the cast is unchecked. It
// holds because the Win32 implementation was installed before the window was made.
HWND HandleOf(KvelUIWindow& window) { return static_cast<HWND>(window.GetImp()->GetNativeHandle()); }

HWND HandleOf(KvelUI::KvelUIPane& pane) { return static_cast<HWND>(pane.GetImp()->GetNativeHandle()); }

// Runs what the message queue holds, posted events included.
void Pump() {
    MSG message;
    // An empty queue does not end the wait: all 50 rounds run, with 2 ms of sleep in each, so a
    // call takes at least about 100 ms. Messages that arrive a little late, such as those sent on
    // by other messages or by the window system, are thus handled too. A quit message met here is
    // taken off the queue and does not stop the rounds.
    for (int round = 0; round < 50; ++round) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(2);
    }
}

// The left and top of a client rectangle are 0, so right and bottom can be read directly as width
// and height.
RECT ClientOf(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return client;
}

KvelSys::Core::uni16string TitleOf(HWND window) {
    // The buffer starts zeroed, so a failed call gives an empty string. With the ending zero
    // counted, a title longer than 127 units comes back cut.
    char16_t text[128] = {};
    GetWindowTextW(window, reinterpret_cast<LPWSTR>(text), 128);
    return text;
}

TEST_F(GuiWindowTest, DocumentWindowsAreMDIChildrenAndPalettesTopLevelToolWindows) {
    // Both are made with new because their lives end inside the test: the document window is
    // destroyed by its own close box, the palette by the delete at the end.
    auto* document = new KvelUIWindow(KvelUI::kWindowTypeDocument, FourCharCode("docu"), nullptr);
    auto* palette = new KvelUIWindow(KvelUI::kWindowClassPalette | 4, FourCharCode("pale"), nullptr);
    const HWND documentHandle = HandleOf(*document), paletteHandle = HandleOf(*palette);
    ASSERT_NE(documentHandle, nullptr);
    ASSERT_NE(paletteHandle, nullptr);
    EXPECT_EQ(GetParent(documentHandle), KvelUI::GetMDIClientHandle(application.get()));
    EXPECT_NE(GetWindowLongPtrW(documentHandle, GWL_EXSTYLE) & WS_EX_MDICHILD, 0);
    // GetParent would return the owner for an owned top-level window. GA_PARENT gives the true
    // parent, which for a top-level window is the desktop.
    EXPECT_EQ(GetAncestor(paletteHandle, GA_PARENT), GetDesktopWindow());
    EXPECT_NE(GetWindowLongPtrW(paletteHandle, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    // The root pane is a container child of the window itself.
    EXPECT_EQ(GetParent(HandleOf(*document->GetContentPane())), documentHandle);
    document->Show();
    palette->Show();
    Pump();
    EXPECT_TRUE(IsWindowVisible(documentHandle));
    EXPECT_TRUE(IsWindowVisible(paletteHandle));

    const LONG width = ClientOf(documentHandle).right;
    // A width of 0 means that the width stays as it is. The client width is therefore compared
    // with the one read before the call, while the height becomes 123 in the native window and in
    // the root pane alike.
    document->SetContentSize(0, 123);
    EXPECT_EQ(ClientOf(documentHandle).right, width);
    EXPECT_EQ(ClientOf(documentHandle).bottom, 123);
    EXPECT_EQ(KvelUI::RectHeight(document->GetContentPane()->GetFrame()), 123);

    document->SetTitle(u"Report");
    document->SetModified(true);
    // The repeated call checks that the mark is not added twice: the title must be "Report*" and
    // not "Report**".
    document->SetModified(true);
    EXPECT_EQ(TitleOf(documentHandle), u"Report*");
    document->SetModified(false);
    EXPECT_EQ(TitleOf(documentHandle), u"Report");

    // The limits are given for the content, but Windows asks for the size of the whole window, so
    // the difference between frame and content is added. If the borders take 16 pixels across, a
    // content minimum of 220 must be reported as 236.
    document->SetSizeLimits(220, 160, 0, 0);
    MINMAXINFO limits = {};
    // The message is sent straight to the window and the structure starts zeroed, so the minimum
    // sizes read below come from the window's own answer.
    SendMessageW(documentHandle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    const auto frame = document->GetFrameRect(), content = document->GetContentRect();
    EXPECT_EQ(limits.ptMinTrackSize.x, 220 + KvelUI::RectWidth(frame) - KvelUI::RectWidth(content));
    EXPECT_EQ(limits.ptMinTrackSize.y, 160 + KvelUI::RectHeight(frame) - KvelUI::RectHeight(content));
    EXPECT_TRUE(ovguitest::SaveScreenshot("windows"));

    // The close box: a palette only hides; a document window goes once the
    // posted events have run.
    SendMessageW(paletteHandle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(paletteHandle));
    // Hiding leaves the palette in the window list, which is why the pointer is still good for the
    // delete further down.
    EXPECT_GE(KvelUI::IndexOfWindow(palette), 0);
    SendMessageW(documentHandle, WM_CLOSE, 0, 0);
    // The document window is destroyed by a posted event, so it is gone only after the queue has
    // run. From here on its pointer serves merely as a value to look up in the list and must not
    // be dereferenced; the handle was saved earlier for the same reason.
    Pump();
    EXPECT_EQ(KvelUI::IndexOfWindow(document), -1);
    EXPECT_FALSE(IsWindow(documentHandle));
    delete palette;
    EXPECT_FALSE(IsWindow(paletteHandle));
}

TEST_F(GuiWindowTest, PointerTrackingFindsTheWindowUnderTheScreenPoint) {
    KvelUIWindow palette(KvelUI::kWindowClassPalette | 4, FourCharCode("ptrk"), nullptr);
    palette.MoveTo({200, 200});
    palette.SetContentSize(200, 150);
    palette.Show();
    Pump();
    const HWND handle = HandleOf(palette);
    RECT client;
    GetClientRect(handle, &client);
    // The middle of the client area is taken so that borders and caption, whose sizes depend on
    // the system, cannot affect the hit. The point is then turned into screen coordinates, which
    // the pointer record holds with v as the vertical and h as the horizontal part.
    POINT inside{client.right / 2, client.bottom / 2};
    ClientToScreen(handle, &inside);
    KvelUI::KvelUIPointerRecord record;
    record.v = inside.y;
    record.h = inside.x;
    // The window under the pointer is shared by the whole application class and is brought up to
    // date as a side effect of PointerMoved. The return value is false whether or not a window was
    // found.
    EXPECT_FALSE(application->PointerMoved(record));
    EXPECT_EQ(KvelUI::KvelUIApplication::GetWindowUnderPointer(), &palette);
    // Over the frame only: no listed window is there.
    POINT outside{client.right + 150, client.bottom + 150};
    ClientToScreen(handle, &outside);
    record.v = outside.y;
    record.h = outside.x;
    EXPECT_FALSE(application->PointerMoved(record));
    EXPECT_EQ(KvelUI::KvelUIApplication::GetWindowUnderPointer(), nullptr);
}

TEST_F(GuiWindowTest, PositionOnParentPutsTheWindowAThirdOfTheSpareHeightDown) {
    KvelUIWindow parent(0, FourCharCode("prnt"), nullptr);
    KvelUIWindow child(0, FourCharCode("chld"), nullptr);
    child.SetContentSize(200, 100);
    const auto childFrame = child.GetFrameRect();
    // The parent is made exactly 300 higher than the child, whatever borders the system gives. A
    // third of the spare height is 100, so the child's top lands at 50 + 100 = 150. Across, the
    // child is centred in the parent's width of 500, starting from the parent's left edge at 60.
    parent.SetFrameRect(MakeRect(50, 60, 50 + KvelUI::RectHeight(childFrame) + 300, 60 + 500));
    parent.FrameChanged();
    child.PositionOnParent(&parent);
    RECT placed;
    GetWindowRect(HandleOf(child), &placed);
    EXPECT_EQ(placed.top, 150);
    EXPECT_EQ(placed.left, 60 + (500 - KvelUI::RectWidth(childFrame)) / 2);
}

TEST_F(GuiWindowTest, AModalDialogDisablesTheOthersAndHidingEnablesThemAlsoAfterTheOwnerDied) {
    // The owner is made with new because it has to die while the dialog is showing; the palette
    // and the dialog live until the end of the test.
    auto* owner = new KvelUIWindow(0, FourCharCode("ownr"), nullptr);
    KvelUIWindow palette(KvelUI::kWindowClassPalette | 4, FourCharCode("pal2"), nullptr);
    KvelUIWindow dialog(KvelUI::kWindowClassModalDialog | 6, FourCharCode("dlog"), nullptr);
    owner->Show();
    palette.Show();
    const HWND ownerHandle = HandleOf(*owner);
    // BeginModal both shows the dialog and disables the other windows, the palette as well as the
    // owner. The dialog itself has to stay enabled to take input.
    owner->BeginModal(&dialog);
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_FALSE(IsWindowEnabled(ownerHandle));
    EXPECT_FALSE(IsWindowEnabled(HandleOf(palette)));
    EXPECT_TRUE(IsWindowEnabled(HandleOf(dialog)));
    owner->EndModal(&dialog);
    EXPECT_TRUE(IsWindowEnabled(ownerHandle));
    // The dialog comes up a second time through Show, and its former owner is deleted before it is
    // hidden. Enabling the remaining windows must therefore hang on the dialog's hiding and not on
    // a call to the owner's EndModal.
    dialog.Show();
    delete owner;
    dialog.Hide();
    EXPECT_TRUE(IsWindowEnabled(HandleOf(palette)));
}

TEST_F(GuiWindowTest, ContainersAreNativeChildrenAtTheirFramesAndBordersInsetThem) {
    KvelUIWindow window(0, FourCharCode("cont"), nullptr);
    window.SetContentSize(300, 200);
    window.Show();
    // MakeRect takes top, left, bottom, right, unlike a Win32 RECT. The inner pane's (5, 6, 25,
    // 46) therefore means left 6, top 5 and a width of 46 - 6 = 40, the values expected below.
    auto* box = new KvelUI::KvelUIPaneContaining(window.GetContentPane(), MakeRect(10, 20, 110, 220));
    auto* inner = new KvelUI::KvelUIPaneContaining(box, MakeRect(5, 6, 25, 46));
    Pump();
    const HWND boxHandle = HandleOf(*box), innerHandle = HandleOf(*inner);
    ASSERT_NE(innerHandle, nullptr);
    EXPECT_EQ(GetParent(innerHandle), boxHandle);
    EXPECT_TRUE(IsWindowVisible(innerHandle));
    RECT placed;
    GetWindowRect(innerHandle, &placed);
    // GetWindowRect answers in screen coordinates. Mapping from nullptr, the screen, with a count
    // of 2 converts both corners, so the result is relative to the box's client area.
    MapWindowPoints(nullptr, boxHandle, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 6);
    EXPECT_EQ(placed.top, 5);
    EXPECT_EQ(placed.right - placed.left, 40);
    box->SetBorderStyle(1);
    KvelUI::KvelUIRect insets;
    box->GetInsets(insets);
    // The whole border is counted at the bottom and the right, both sides together, and nothing at
    // the top and left. With an edge of 2 pixels the insets are 4 at the bottom and 4 at the
    // right.
    EXPECT_EQ(insets.bottom, 2 * GetSystemMetrics(SM_CYEDGE));
    EXPECT_EQ(insets.right, 2 * GetSystemMetrics(SM_CXEDGE));
    EXPECT_EQ(insets.top + insets.left, 0);
    EXPECT_NE(GetWindowLongPtrW(boxHandle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    // Deleting a container takes its native children with it, cleanly.
    delete box;
    EXPECT_FALSE(IsWindow(innerHandle));
}

}  // namespace

namespace {

TEST_F(GuiWindowTest, StopModalInAHandlerEndsTheNestedLoopAfterThatMessage) {
    KvelUIWindow dialog(KvelUI::kWindowClassModalDialog | 6, FourCharCode("modl"), nullptr);
    KvelUI::KvelUIApplicationModalLoop loop(&dialog);
    int ran = 0;
    // Both events are queued before the loop starts. The first handler stops the loop, so Run
    // returns with the second event still waiting, and Pump then runs that one in the ordinary
    // way. The handlers capture loop and ran by reference, so both events have to run before the
    // test ends.
    application->PostEvent(nullptr, [&](KvelUI::KvelUIEvent&) {
        ++ran;
        loop.Stop();
    });
    application->PostEvent(nullptr, [&](KvelUI::KvelUIEvent&) { ++ran; });
    EXPECT_EQ(loop.Run(), 0);
    EXPECT_EQ(ran, 1);
    Pump();
    EXPECT_EQ(ran, 2);
}

}  // namespace

namespace {


std::string PathOf(const KvelSys::FileSpec& file) {
    std::string path;
    file.GetPath(path);
    return path;
}

// Records each OpenFiles call as one entry: the outer size counts the open events, the inner size
// the files in one event. This lets a test tell one event with two files from two events with one
// file each.
class OpeningApplication : public KvelUI::KvelUIApplication {
public:
    bool OpenFiles(const std::vector<KvelSys::FileSpec>& files) override {
        opened.push_back(files);
        return true;
    }
    std::vector<std::vector<KvelSys::FileSpec>> opened;
};

// Creates no application, because the tests make their own: one runs several in turn, the other
// needs a subclass. The preferences belong to the fixture, so what one application stores is there
// for the next within a test, and each test starts with a new set.
class GuiFrameTest : public testing::Test {
protected:
    void SetUp() override {
        KvelUI::InstallWin32UI();
        KvelSys::RegisterUserPreferences(new ovtest::MemoryPreferences);
    }
    void TearDown() override { KvelSys::RegisterUserPreferences(nullptr); }
};

WINDOWPLACEMENT PlacementOf(HWND window) {
    WINDOWPLACEMENT placement = {};
    // Windows requires the length to be set before the call; without it the call may fail and
    // leave the placement zeroed.
    placement.length = sizeof(placement);
    GetWindowPlacement(window, &placement);
    return placement;
}

// Quit posts the end of the loop; these tests run no loop.
void DropQuit() {
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

TEST_F(GuiFrameTest, ThePlacementSavedAtQuitComesBackAndATinyOneIsIgnored) {
    {
        KvelUI::KvelUIApplication first;
        first.Initialize();
        const HWND frame = KvelUI::GetFrameWindowHandle(&first);
        WINDOWPLACEMENT placement = PlacementOf(frame);
        // The normal rectangle is 500 wide and 400 high while the frame is shown maximized. The
        // stored width of 500 checked below thus proves that the restored size is saved and not
        // the size of the maximized frame.
        placement.rcNormalPosition = RECT{120, 90, 620, 490};
        placement.showCmd = SW_SHOWMAXIMIZED;
        SetWindowPlacement(frame, &placement);
        first.GetImp()->Quit();
        // The quit message belongs to the thread and not to the application object. Left in the
        // queue, it would still be there for the applications made after this one.
        DropQuit();
        first.Finalize();
    }
    // This group is kept for the rest of the test: each later block changes a stored value through
    // it and then starts a new application, which reads the value while initializing.
    auto geometry = KvelSys::GetUserPreferences()->GetGroup("Application")->GetGroup("Geometry");
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->GetInteger("Width"), 500);
    EXPECT_TRUE(geometry->GetBool("Maximized"));
    {
        KvelUI::KvelUIApplication second;
        second.Initialize();
        const HWND frame = KvelUI::GetFrameWindowHandle(&second);
        EXPECT_TRUE(IsZoomed(frame));
        // A maximized frame's window rectangle says nothing about its restored place, so the
        // normal position is read from the placement, here and in the blocks below.
        const RECT normal = PlacementOf(frame).rcNormalPosition;
        EXPECT_EQ(normal.left, 120);
        EXPECT_EQ(normal.top, 90);
        EXPECT_EQ(normal.right - normal.left, 500);
        second.Finalize();
    }
    geometry->SetInteger("Width", 40);
    {
        KvelUI::KvelUIApplication third;
        third.Initialize();
        const RECT normal = PlacementOf(KvelUI::GetFrameWindowHandle(&third)).rcNormalPosition;
        EXPECT_NE(normal.right - normal.left, 40);
        third.Finalize();
    }
    // Stored values are outside input: a negative size is no size, and a
    // place far off the screen comes back on it.
    geometry->SetInteger("Width", -600);
    {
        KvelUI::KvelUIApplication fourth;
        fourth.Initialize();
        const RECT normal = PlacementOf(KvelUI::GetFrameWindowHandle(&fourth)).rcNormalPosition;
        EXPECT_GT(normal.right - normal.left, 50);
        fourth.Finalize();
    }
    // A usable width is put back first, so that the next application has just the place to
    // correct. The size must survive that correction: the width is still 500 while left and top
    // are brought back into range.
    geometry->SetInteger("Width", 500);
    geometry->SetInteger("X", 900000);
    geometry->SetInteger("Y", -900000);
    {
        KvelUI::KvelUIApplication fifth;
        fifth.Initialize();
        const RECT normal = PlacementOf(KvelUI::GetFrameWindowHandle(&fifth)).rcNormalPosition;
        EXPECT_EQ(normal.right - normal.left, 500);
        EXPECT_LT(normal.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
        EXPECT_GE(normal.top, 0);
        fifth.Finalize();
    }
}

TEST_F(GuiFrameTest, ASecondProcesssCommandLineAndDroppedFilesOpenAsOneEvent) {
    OpeningApplication application;
    application.Initialize();
    const HWND frame = KvelUI::GetFrameWindowHandle(&application);
    // The block ends without a zero and is followed by more text.
    const char16_t text[] = u"prog.exe \"Z:\\tmp\\ov cmdl a.pdf\" /tmp/b.pdf NOT-IN-THE-BLOCK";
    COPYDATASTRUCT data = {};
    data.dwData = FourCharCode("cmdl");
    data.lpData = const_cast<char16_t*>(text);
    // The length is counted in bytes and stops before " NOT": 42 units, or 84 bytes. A receiver
    // that looked for an ending zero would read on and take the following word as a third path.
    data.cbData = static_cast<DWORD>(std::u16string(text).find(u" NOT") * sizeof(char16_t));
    SendMessageW(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    ASSERT_EQ(application.opened.size(), 1u);
    // The program name is skipped, and the quotes keep the path with spaces together as one
    // argument. Under Wine drive Z: stands for the root of the file system, so Z:\tmp becomes
    // /tmp.
    ASSERT_EQ(application.opened[0].size(), 2u);
    EXPECT_EQ(PathOf(application.opened[0][0]), "/tmp/ov cmdl a.pdf");
    EXPECT_EQ(PathOf(application.opened[0][1]), "/tmp/b.pdf");
    // Only the program: nothing to open, the frame is shown.
    const char16_t alone[] = u"prog.exe";
    data.lpData = const_cast<char16_t*>(alone);
    // Here the size includes the ending zero, 9 units or 18 bytes, so a block with a zero at its
    // end is covered as well as one without.
    data.cbData = sizeof(alone);
    // The frame is hidden first, so that the visibility check below can pass only if the message
    // itself shows it.
    ShowWindow(frame, SW_HIDE);
    SendMessageW(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(application.opened.size(), 1u);
    EXPECT_TRUE(IsWindowVisible(frame));

    // Three files dropped on the frame.
    const std::u16string names[] = {u"Z:\\tmp\\d1.pdf", u"Z:\\tmp\\d2.pdf", u"Z:\\tmp\\d3.pdf"};
    std::u16string list;
    // A drop list holds names that each end with a zero, and one more zero ends the list. Three
    // names of 13 units make 3 * 14 + 1 = 43 units, or 86 bytes, placed right after the header.
    for (const auto& name : names) list += name + u'\0';
    list += u'\0';
    const SIZE_T bytes = sizeof(DROPFILES) + list.size() * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the distance in bytes from the start of the structure to the names, and fWide
    // marks them as UTF-16. GHND zeroed the block, so the remaining fields need no setting.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size() * sizeof(char16_t));
    GlobalUnlock(memory);
    // By the convention of WM_DROPFILES the receiver releases the memory with DragFinish, so the
    // test does not free it. It has to be unlocked before it is handed over.
    SendMessageW(frame, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    ASSERT_EQ(application.opened.size(), 2u);
    ASSERT_EQ(application.opened[1].size(), 3u);
    EXPECT_EQ(PathOf(application.opened[1][2]), "/tmp/d3.pdf");
    application.Finalize();
}

}  // namespace

namespace {

// Claims and records whatever command reaches it, but in the status pass it answers for "open"
// alone. Any other item is refused with false, which leaves its state to the menu's default.
class CommandApplication : public KvelUI::KvelUIApplication {
public:
    bool HandleCommand(uint32_t command) override {
        commands.push_back(command);
        return true;
    }
    bool UpdateCommandStatus(KvelUI::KvelUIMenuItem& item) override {
        if (item.GetCommand() != FourCharCode("open")) return false;
        item.Enable();
        return true;
    }
    std::vector<uint32_t> commands;
};

UINT StateOf(HMENU menu, UINT position) {
    // The state is read by position and not by command number. Because the structure starts
    // zeroed, a failed call gives 0, which looks like an enabled item without a check mark.
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    GetMenuItemInfoW(menu, position, TRUE, &info);
    return info.fState;
}

std::u16string MenuItemText(HMENU menu, UINT position) {
    char16_t text[128] = {};
    GetMenuStringW(menu, position, reinterpret_cast<LPWSTR>(text), 128, MF_BYPOSITION);
    return text;
}

// A hidden item comes back where it stood; "& " shows an ampersand; the
// command of an item deleted meanwhile runs nothing.
TEST(GuiMenuTest, HiddenItemsComeBackInTheirPlaceAndADeletedItemsCommandRunsNothing) {
    KvelUI::InstallWin32UI();
    CommandApplication application;
    application.Initialize();
    const HWND frame = KvelUI::GetFrameWindowHandle(&application);
    auto* bar = new KvelUI::KvelUIMenuBar(2);
    auto* edit = new KvelUI::KvelUIMenu(u"Edit");
    auto* first = new KvelUI::KvelUIMenuItem(u"First", edit);
    auto* middle = new KvelUI::KvelUIMenuItem(u"Cut & paste", edit);
    auto* last = new KvelUI::KvelUIMenuItem(u"Last", edit);
    first->SetCommand(FourCharCode("frst"));
    middle->SetCommand(FourCharCode("midl"));
    last->SetCommand(FourCharCode("last"));
    bar->AppendMenu(edit);
    KvelUI::KvelUIMenuBar::SetCurrentMenuBar(bar);
    const HMENU editHandle = GetSubMenu(GetMenu(frame), 0);
    ASSERT_EQ(GetMenuItemCount(editHandle), 3);
    // Doubled in the native text, which shows one ampersand and no mnemonic.
    EXPECT_EQ(MenuItemText(editHandle, 1), u"Cut && paste");
    // The values run against the method's name: 1 hides the item and 0 shows it again. Hiding
    // takes it out of the native menu altogether, so the count drops from 3 to 2 and "Last" moves
    // up to position 1.
    middle->SetVisibility(1);
    EXPECT_EQ(GetMenuItemCount(editHandle), 2);
    EXPECT_EQ(MenuItemText(editHandle, 1), u"Last");
    middle->SetVisibility(0);
    ASSERT_EQ(GetMenuItemCount(editHandle), 3);
    EXPECT_EQ(MenuItemText(editHandle, 1), u"Cut && paste");

    // The number has to be read before the delete, since the item's implementation cannot be asked
    // afterwards. Sending it later stands for a click that was already on its way when the item
    // went.
    const UINT lastID = static_cast<KvelUI::KvelUIMenuItemImpWin*>(last->GetImp())->GetCommandID();
    delete last;
    EXPECT_EQ(GetMenuItemCount(editHandle), 2);
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(lastID, 0), 0);
    EXPECT_TRUE(application.commands.empty());
    const UINT firstID = static_cast<KvelUI::KvelUIMenuItemImpWin*>(first->GetImp())->GetCommandID();
    // The same route with a living item's number does deliver a command, so the empty list above
    // is not due to the message going nowhere.
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(firstID, 0), 0);
    EXPECT_EQ(application.commands, std::vector<uint32_t>{FourCharCode("frst")});
    delete bar;
    application.Finalize();
}

TEST(GuiMenuTest, AMenuBarFromADescriptionAndCodeRunsItsCommandsAndShowsTheirStatus) {
    KvelUI::InstallWin32UI();
    CommandApplication application;
    application.Initialize();
    const HWND frame = KvelUI::GetFrameWindowHandle(&application);
    // The table is read in order: the first record names the menu, each title begins an item, and
    // the records after it apply to that item until the next title. The "----" entry counts as an
    // item of its own, which puts "Hidden" at index 2. Texts travel as pointers cast to integers,
    // and a zero record ends the table.
    const KvelUI::KvelUIDescriptionRecord table[] = {
        {0, FourCharCode("mtiu"), reinterpret_cast<intptr_t>(u"File")},
        {0, FourCharCode("titu"), reinterpret_cast<intptr_t>(u"Open")},
        {0, FourCharCode("id  "), static_cast<intptr_t>(FourCharCode("open"))},
        {0, FourCharCode("cmkc"), 'O'},
        {0, FourCharCode("cmkm"), 1},
        {0, FourCharCode("titl"), static_cast<intptr_t>(FourCharCode("----"))},
        {0, FourCharCode("titu"), reinterpret_cast<intptr_t>(u"Hidden")},
        {0, FourCharCode("id  "), static_cast<intptr_t>(FourCharCode("hidn"))},
        {0, FourCharCode("cmkc"), 'H'},
        {0, FourCharCode("cmkm"), 3},
        {0, 0, 0},
    };
    auto* bar = new KvelUI::KvelUIMenuBar(2);
    auto* file = new KvelUI::KvelUIMenu(table);
    auto* tools = new KvelUI::KvelUIMenu(u"Tools");
    auto* run = new KvelUI::KvelUIMenuItem(u"Run && check", tools);
    run->SetCommand(FourCharCode("runn"));
    bar->InsertMenu(file, nullptr);
    bar->AppendMenu(tools);
    // Hidden before the bar becomes current, so the native menu is built without the item from the
    // start. Its shortcut must still reach the accelerator table, as checked below.
    file->GetItem(2)->SetVisibility(1);
    KvelUI::KvelUIMenuBar::SetCurrentMenuBar(bar);
    const HMENU barHandle = GetMenu(frame);
    ASSERT_NE(barHandle, nullptr);
    ASSERT_EQ(GetMenuItemCount(barHandle), 3);
    // The standard help menu stays last.
    const HMENU fileHandle = GetSubMenu(barHandle, 0), toolsHandle = GetSubMenu(barHandle, 1);
    EXPECT_EQ(GetSubMenu(barHandle, 2), static_cast<KvelUI::KvelUIMenuImpWin*>(
                                            KvelUI::FindStandardMenu(FourCharCode("help"), bar)->GetImp())->GetHandle());
    EXPECT_EQ(GetMenuItemCount(fileHandle), 2);  // the hidden item is left out

    // The status pass: claimed items come out enabled, the others take the
    // menu's default (disabled).
    SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(fileHandle), 0);
    SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(toolsHandle), 0);
    EXPECT_EQ(StateOf(fileHandle, 0) & MFS_GRAYED, 0u);
    EXPECT_NE(StateOf(toolsHandle, 0) & MFS_GRAYED, 0u);
    // The mark appears in the native menu at once, with no further status pass.
    run->SetMark(18);
    EXPECT_NE(StateOf(toolsHandle, 0) & MFS_CHECKED, 0u);

    // Shortcuts, the hidden item's among them, are in the accelerator table.
    const HACCEL accelerators = KvelUI::GetMenuBarAccelerators();
    ASSERT_NE(accelerators, nullptr);
    ACCEL keys[8] = {};
    const int count = CopyAcceleratorTableW(accelerators, keys, 8);
    ASSERT_EQ(count, 2);
    // A high word of 1 in WM_COMMAND says that the command came from an accelerator; a menu click
    // has 0 there. Both keys deliver their commands in table order, so a hidden item still works
    // through its shortcut.
    for (int i = 0; i < count; ++i) SendMessageW(frame, WM_COMMAND, MAKEWPARAM(keys[i].cmd, 1), 0);
    EXPECT_EQ(application.commands, (std::vector<uint32_t>{FourCharCode("open"), FourCharCode("hidn")}));
    // Stays false if no entry for 'O' is found, so a missing key fails the test too. The modifier
    // value 1 in the table must come out as Control without Shift.
    bool control = false;
    for (int i = 0; i < count; ++i)
        if (keys[i].key == 'O') control = (keys[i].fVirt & FCONTROL) != 0 && (keys[i].fVirt & FSHIFT) == 0;
    EXPECT_TRUE(control);
    // A click on the item reaches the command chain the same way.
    const UINT runID = static_cast<KvelUI::KvelUIMenuItemImpWin*>(run->GetImp())->GetCommandID();
    EXPECT_GE(runID, KvelUI::kFirstMenuCommand);
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(runID, 0), 0);
    EXPECT_EQ(application.commands.back(), FourCharCode("runn"));
    // Deleting the current bar also takes it off the frame, which is left without a menu.
    delete bar;
    EXPECT_EQ(GetMenu(frame), nullptr);
    application.Finalize();
}

}  // namespace

namespace {

TEST_F(GuiWindowTest, AWindowMovedToSixPixelsOfAnothersEdgeSnapsToItAndTwelveDoesNot) {
    // The desktop is acquired for the time of the test and released at its end; each acquire needs
    // its release.
    KvelUI::KvelUIDesktop* desktop = KvelUI::AcquireDesktop();
    ASSERT_NE(desktop, nullptr);
    KvelUIWindow fixed(0, FourCharCode("fix1"), nullptr);
    KvelUIWindow moving(0, FourCharCode("mov1"), nullptr);
    fixed.SetFrameRect(MakeRect(200, 100, 400, 300));
    fixed.FrameChanged();
    moving.SetFrameRect(MakeRect(200, 400, 400, 600));
    moving.FrameChanged();
    fixed.Show();
    moving.Show();
    const HWND handle = HandleOf(moving);
    // Plays one move as the system would: enter, one proposed rectangle, exit. The window answers
    // WM_MOVING by changing the rectangle it was handed, so the left edge read back is where the
    // system would put it. The proposal is a Win32 RECT with left before top, and it keeps the
    // width and height at 200.
    auto dragTo = [&](LONG left) {
        SendMessageW(handle, WM_ENTERSIZEMOVE, 0, 0);
        RECT proposed{left, 200, left + 200, 400};
        SendMessageW(handle, WM_MOVING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&proposed));
        SendMessageW(handle, WM_EXITSIZEMOVE, 0, 0);
        return proposed.left;
    };
    // The fixed window's right edge is at 300.
    EXPECT_EQ(dragTo(306), 300);
    EXPECT_EQ(dragTo(312), 312);
    KvelUI::ReleaseDesktop();
}

}  // namespace

namespace {

// Closes only when it has been told it may, and counts the asking.
class AskedWindow : public KvelUIWindow {
public:
    // The flag belongs to the test and is held by reference, so the destruction can still be seen
    // once the window object no longer exists. It has to outlive the window.
    AskedWindow(bool& gone) : KvelUIWindow(0, FourCharCode("askd"), nullptr), fGone(gone) {}
    ~AskedWindow() override { fGone = true; }
    bool AllowClose() override {
        ++asked;
        // While mayClose is false the base class is not asked at all. The count goes up before the
        // answer, so refused attempts are counted too.
        return mayClose && KvelUIWindow::AllowClose();
    }
    int asked = 0;
    bool mayClose = false;
    bool& fGone;
};

// Snaps a moved window's left edge to x = 300 from 5 pixels away.
class SnapsAtThreeHundred : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* parameter) override {
        auto* move = dynamic_cast<KvelUI::BroadcastMoveWindowParameters*>(parameter);
        if (code != FourCharCode("mwim") || !move) return true;
        // The frame in the parameter is both the proposal and the answer. With left at 304 the
        // shift is -4 and both edges move by it, so the width stays the same; at 306 the shift is
        // -6 and nothing changes. A distance of exactly 5 still snaps.
        const int32_t shift = 300 - move->fFrame.left;
        if (shift != 0 && std::abs(shift) <= 5) {
            move->fFrame.left += shift;
            move->fFrame.right += shift;
        }
        return true;
    }
};

TEST_F(GuiWindowTest, TheCloseBoxAsksTheWindowAndASnappingMoveListenerHoldsItUntilThePointerIsPast) {
    bool gone = false;
    auto* window = new AskedWindow(gone);
    window->SetFrameRect(MakeRect(200, 320, 400, 520));
    window->FrameChanged();
    window->Show();
    Pump();
    const HWND handle = HandleOf(*window);

    // The system proposes each step of a move one pixel left of where the
    // window was last put, as its move loop does while the pointer goes left.
    SnapsAtThreeHundred snap;
    window->AddListener(&snap);
    SendMessageW(handle, WM_ENTERSIZEMOVE, 0, 0);
    RECT placed{320, 200, 520, 400};
    std::vector<LONG> lefts;
    for (int step = 0; step < 30; ++step) {
        // Once the window is held at 300, the next proposal is 299, which is again within reach of
        // the snap. Judged by the proposal alone, the window would be put back each time and could
        // not get past 300. It has to keep count of how far the pointer has really gone.
        RECT proposed{placed.left - 1, placed.top, placed.right - 1, placed.bottom};
        SendMessageW(handle, WM_MOVING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&proposed));
        placed = proposed;
        lefts.push_back(placed.left);
    }
    SendMessageW(handle, WM_EXITSIZEMOVE, 0, 0);
    // Removed here so that the listener, a local object, has no part in the closing that follows.
    window->RemoveListener(&snap);
    // The pointer went from 320 to 290: the window stays at 300 while the
    // pointer is within 5 pixels of it and then is where the pointer is.
    for (int step = 0; step < 30; ++step) {
        const LONG pointer = 319 - step;
        // The pointer is at 305 in step 14 and at 295 in step 24, and in between the window is
        // held at 300. In step 25 the pointer is at 294 and the window jumps straight there.
        EXPECT_EQ(lefts[size_t(step)], std::abs(pointer - 300) <= 5 ? 300 : pointer) << step;
    }

    SendMessageW(handle, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(window->asked, 1);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(IsWindowVisible(handle));
    // The first attempt was refused and left the window alive and visible. After the second the
    // object has deleted itself, so the checks use the flag and the saved handle and no longer the
    // pointer.
    window->mayClose = true;
    SendMessageW(handle, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_TRUE(gone);
    EXPECT_FALSE(IsWindow(handle));
}

}  // namespace

namespace {

TEST_F(GuiWindowTest, AMovedFrameMovesItsDocumentsPanesAndReadsItsPointerLeftOfItSigned) {
    const HWND frame = KvelUI::GetFrameWindowHandle(application.get());
    // A maximized or minimized frame is restored first, so that the position set next is the one
    // it really takes.
    ShowWindow(frame, SW_RESTORE);
    SetWindowPos(frame, nullptr, 300, 150, 600, 450, SWP_NOZORDER | SWP_NOACTIVATE);
    auto* document = new KvelUIWindow(KvelUI::kWindowTypeDocument, FourCharCode("mdim"), nullptr);
    document->Show();
    Pump();
    auto contentOnScreen = [&] {
        RECT client;
        GetClientRect(HandleOf(*document), &client);
        MapWindowPoints(HandleOf(*document), nullptr, reinterpret_cast<POINT*>(&client), 2);
        return client;
    };
    // The frame moves; the document window stays where it is in the client
    // and so moves on the screen, and its root pane with it.
    const RECT before = contentOnScreen();
    // The size is unchanged and the frame goes 40 to the right and 20 down. Windows sends a child
    // no move message when its parent moves, because its place in the parent is the same. The root
    // pane's frame is kept in screen coordinates, though, so it has to follow.
    SetWindowPos(frame, nullptr, 340, 170, 600, 450, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    const RECT after = contentOnScreen();
    EXPECT_EQ(after.left - before.left, 40);
    const auto root = document->GetContentPane()->GetFrame();
    EXPECT_EQ(root.left, after.left);
    EXPECT_EQ(root.top, after.top);

    // A palette left of the frame: a pointer the frame reports there (as
    // while it holds the capture) has negative words.
    KvelUIWindow palette(KvelUI::kWindowClassPalette | 4, FourCharCode("lftp"), nullptr);
    palette.MoveTo({200, 40});
    palette.SetContentSize(200, 150);
    palette.Show();
    Pump();
    RECT client;
    GetClientRect(HandleOf(palette), &client);
    POINT inside{client.right / 2, client.bottom / 2};
    ClientToScreen(HandleOf(palette), &inside);
    ScreenToClient(frame, &inside);
    // Without a negative x the message below would not test the sign at all, so the test stops
    // here if the palette is not left of the frame's client area.
    ASSERT_LT(inside.x, 0);
    // The coordinates travel as 16-bit words. An x of -200 is packed as 65336, and read back
    // without its sign it would place the pointer far to the right, away from the palette.
    SendMessageW(frame, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    EXPECT_EQ(KvelUI::KvelUIApplication::GetWindowUnderPointer(), &palette);
    delete document;
}

}  // namespace

namespace {

// Sunken, so that the screenshot shows where each one lies.
KvelUI::KvelUIPane* MakeNativeBox(KvelUI::KvelUIPane* parent, uint32_t id, KvelUI::KvelUIDescription description) {
    auto* box = new KvelUI::KvelUIPaneContaining(parent, id, description);
    box->SetBorderStyle(1);
    return box;
}

// Labels described 40 and 70 wide end on one shared guide; the fields on
// its other side start past the wider label, in the real window.
TEST_F(GuiWindowTest, ADescribedDialogPutsItsFieldsPastItsWiderLabelOnTheGuide) {
    const intptr_t box = reinterpret_cast<intptr_t>(&MakeNativeBox);
    const uint32_t G = 300;
    const uint32_t gofl = FourCharCode("gofl"), gidt = FourCharCode("gidt"), goft = FourCharCode("goft"),
                   gidr = FourCharCode("gidr"), gofr = FourCharCode("gofr"), gidb = FourCharCode("gidb"),
                   gofb = FourCharCode("gofb"), clsf = FourCharCode("clsf"), righ = FourCharCode("righ"),
                   bott = FourCharCode("bott"), gico = FourCharCode("gico"), giel = FourCharCode("giel");
    // Four boxes in two rows, each with the function that makes it, a width and a height of 20.
    // Boxes 1 and 3 are the labels and share guide 300; boxes 2 and 4 are the fields beside them.
    const KvelUI::KvelUIDescriptionRecord table[] = {
        {0, FourCharCode("ctxt"), static_cast<intptr_t>(FourCharCode("grid"))},
        {0, FourCharCode("titu"), reinterpret_cast<intptr_t>(u"Described on guides")},
        {0, FourCharCode("pani"), 0},
        {1, clsf, box}, {1, righ, 40}, {1, bott, 20}, {1, gico, G}, {0, gofl, 0}, {0, gidt, 0}, {0, goft, 0},
        {0, gidr, 0}, {0, gofr, 0}, {0, gidb, 0}, {0, gofb, 0},
        {2, clsf, box}, {2, righ, 100}, {2, bott, 20}, {2, giel, 0}, {0, gofl, 0}, {0, gidt, 0}, {0, goft, 0},
        {0, gidr, 0}, {0, gofr, 0}, {0, gidb, 0}, {0, gofb, 0},
        {3, clsf, box}, {3, righ, 70}, {3, bott, 20}, {3, gico, G}, {0, gofl, 0}, {0, gidt, 0}, {0, goft, 0},
        {0, gidr, 0}, {0, gofr, 0}, {0, gidb, 0}, {0, gofb, 0},
        {4, clsf, box}, {4, righ, 100}, {4, bott, 20}, {4, giel, 0}, {0, gofl, 0}, {0, gidt, 0}, {0, goft, 0},
        {0, gidr, 0}, {0, gofr, 0}, {0, gidb, 0}, {0, gofb, 0},
        {0, 0, 0},
        {0, 0, 0},
    };
    KvelUIWindow window(table);
    window.Show();
    Pump();
    KvelUI::KvelUIPane* root = window.GetContentPane();
    auto placeOf = [&](uint32_t id) {
        KvelUI::KvelUIPane* pane = root->FindPaneByID(id);
        RECT placed{};
        // An id that is not found gives a rectangle of zeros, so the position checks fail instead
        // of a null pane being used.
        if (!pane) return placed;
        GetWindowRect(HandleOf(*pane), &placed);
        MapWindowPoints(nullptr, HandleOf(*root), reinterpret_cast<POINT*>(&placed), 2);
        return placed;
    };
    const RECT shortLabel = placeOf(1), firstField = placeOf(2), longLabel = placeOf(3), secondField = placeOf(4);
    // Both labels end on the guide, where the wider one puts it.
    EXPECT_EQ(shortLabel.left, 10);
    EXPECT_EQ(longLabel.left, 10);
    EXPECT_EQ(longLabel.right, 80);
    // The narrower label, described as 40 wide, is stretched and not shifted: it keeps its left
    // edge at 10 and ends at 80, as the label of 70 does.
    EXPECT_EQ(shortLabel.right, 80);
    // 10 + 70, and the spacing on both sides of the guide.
    EXPECT_EQ(firstField.left, 90);
    EXPECT_EQ(secondField.left, 90);
    EXPECT_GT(longLabel.top, shortLabel.bottom);
    EXPECT_EQ(secondField.top, longLabel.top);
    // A border style given to a made control shows at its next frame
    // change; the screenshot shows every box.
    for (uint32_t id = 1; id <= 4; ++id) {
        const HWND handle = HandleOf(*root->FindPaneByID(id));
        EXPECT_TRUE(IsWindowVisible(handle)) << id;
        // Position, size and stacking order are all left alone. The one effect wanted is
        // SWP_FRAMECHANGED, which makes the window work out its frame again and so show the new
        // border.
        SetWindowPos(handle, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    Pump();
    EXPECT_TRUE(ovguitest::SaveScreenshot("described-on-guides"));
}

}  // namespace

namespace {

// A palette used and left: the frame's activation goes back to its active
// document window, which the system does not tell.
TEST_F(GuiWindowTest, TheFramesActivationIsItsActiveDocumentWindows) {
    const HWND frame = KvelUI::GetFrameWindowHandle(application.get());
    SetForegroundWindow(frame);
    auto* document = new KvelUIWindow(KvelUI::kWindowTypeDocument, FourCharCode("actd"), nullptr);
    document->Show();
    Pump();
    EXPECT_EQ(application->GetActiveWindow(), document);
    KvelUIWindow palette(KvelUI::kWindowClassPalette | 4, FourCharCode("actp"), nullptr);
    palette.Show();
    SetActiveWindow(HandleOf(palette));
    Pump();
    EXPECT_EQ(application->GetActiveWindow(), &palette);
    // The document window stayed the active one inside the frame while the palette was in use, so
    // nothing changes among the MDI children and no activation message reaches it. The application
    // has to work out the active window from the frame's own activation.
    SetActiveWindow(frame);
    Pump();
    EXPECT_EQ(application->GetActiveWindow(), document);
    delete document;
    Pump();
}

}  // namespace

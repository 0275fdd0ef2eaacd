// Windows and panes under Wine: MDI children and tool windows, sizes,
// limits, titles, closing, placement, modal dialogs and native containers.
#include "OvGuiTest.h"

#include <shlobj.h>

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

class GuiWindowTest : public testing::Test {
protected:
    void SetUp() override {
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

HWND HandleOf(KvelUIWindow& window) { return static_cast<HWND>(window.GetImp()->GetNativeHandle()); }

HWND HandleOf(KvelUI::KvelUIPane& pane) { return static_cast<HWND>(pane.GetImp()->GetNativeHandle()); }

// Runs what the message queue holds, posted events included.
void Pump() {
    MSG message;
    for (int round = 0; round < 50; ++round) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(2);
    }
}

RECT ClientOf(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return client;
}

KvelSys::Core::uni16string TitleOf(HWND window) {
    char16_t text[128] = {};
    GetWindowTextW(window, reinterpret_cast<LPWSTR>(text), 128);
    return text;
}

TEST_F(GuiWindowTest, DocumentWindowsAreMDIChildrenAndPalettesTopLevelToolWindows) {
    auto* document = new KvelUIWindow(KvelUI::kWindowTypeDocument, FourCharCode("docu"), nullptr);
    auto* palette = new KvelUIWindow(KvelUI::kWindowClassPalette | 4, FourCharCode("pale"), nullptr);
    const HWND documentHandle = HandleOf(*document), paletteHandle = HandleOf(*palette);
    ASSERT_NE(documentHandle, nullptr);
    ASSERT_NE(paletteHandle, nullptr);
    EXPECT_EQ(GetParent(documentHandle), KvelUI::GetMDIClientHandle(application.get()));
    EXPECT_NE(GetWindowLongPtrW(documentHandle, GWL_EXSTYLE) & WS_EX_MDICHILD, 0);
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
    document->SetContentSize(0, 123);
    EXPECT_EQ(ClientOf(documentHandle).right, width);
    EXPECT_EQ(ClientOf(documentHandle).bottom, 123);
    EXPECT_EQ(KvelUI::RectHeight(document->GetContentPane()->GetFrame()), 123);

    document->SetTitle(u"Report");
    document->SetModified(true);
    document->SetModified(true);
    EXPECT_EQ(TitleOf(documentHandle), u"Report*");
    document->SetModified(false);
    EXPECT_EQ(TitleOf(documentHandle), u"Report");

    document->SetSizeLimits(220, 160, 0, 0);
    MINMAXINFO limits = {};
    SendMessageW(documentHandle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    const auto frame = document->GetFrameRect(), content = document->GetContentRect();
    EXPECT_EQ(limits.ptMinTrackSize.x, 220 + KvelUI::RectWidth(frame) - KvelUI::RectWidth(content));
    EXPECT_EQ(limits.ptMinTrackSize.y, 160 + KvelUI::RectHeight(frame) - KvelUI::RectHeight(content));
    EXPECT_TRUE(ovguitest::SaveScreenshot("windows"));

    // The close box: a palette only hides; a document window goes once the
    // posted events have run.
    SendMessageW(paletteHandle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(paletteHandle));
    EXPECT_GE(KvelUI::IndexOfWindow(palette), 0);
    SendMessageW(documentHandle, WM_CLOSE, 0, 0);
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
    POINT inside{client.right / 2, client.bottom / 2};
    ClientToScreen(handle, &inside);
    KvelUI::KvelUIPointerRecord record;
    record.v = inside.y;
    record.h = inside.x;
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
    parent.SetFrameRect(MakeRect(50, 60, 50 + KvelUI::RectHeight(childFrame) + 300, 60 + 500));
    parent.FrameChanged();
    child.PositionOnParent(&parent);
    RECT placed;
    GetWindowRect(HandleOf(child), &placed);
    EXPECT_EQ(placed.top, 150);
    EXPECT_EQ(placed.left, 60 + (500 - KvelUI::RectWidth(childFrame)) / 2);
}

TEST_F(GuiWindowTest, AModalDialogDisablesTheOthersAndHidingEnablesThemAlsoAfterTheOwnerDied) {
    auto* owner = new KvelUIWindow(0, FourCharCode("ownr"), nullptr);
    KvelUIWindow palette(KvelUI::kWindowClassPalette | 4, FourCharCode("pal2"), nullptr);
    KvelUIWindow dialog(KvelUI::kWindowClassModalDialog | 6, FourCharCode("dlog"), nullptr);
    owner->Show();
    palette.Show();
    const HWND ownerHandle = HandleOf(*owner);
    owner->BeginModal(&dialog);
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_FALSE(IsWindowEnabled(ownerHandle));
    EXPECT_FALSE(IsWindowEnabled(HandleOf(palette)));
    EXPECT_TRUE(IsWindowEnabled(HandleOf(dialog)));
    owner->EndModal(&dialog);
    EXPECT_TRUE(IsWindowEnabled(ownerHandle));
    dialog.Show();
    delete owner;
    dialog.Hide();
    EXPECT_TRUE(IsWindowEnabled(HandleOf(palette)));
}

TEST_F(GuiWindowTest, ContainersAreNativeChildrenAtTheirFramesAndBordersInsetThem) {
    KvelUIWindow window(0, FourCharCode("cont"), nullptr);
    window.SetContentSize(300, 200);
    window.Show();
    auto* box = new KvelUI::KvelUIPaneContaining(window.GetContentPane(), MakeRect(10, 20, 110, 220));
    auto* inner = new KvelUI::KvelUIPaneContaining(box, MakeRect(5, 6, 25, 46));
    Pump();
    const HWND boxHandle = HandleOf(*box), innerHandle = HandleOf(*inner);
    ASSERT_NE(innerHandle, nullptr);
    EXPECT_EQ(GetParent(innerHandle), boxHandle);
    EXPECT_TRUE(IsWindowVisible(innerHandle));
    RECT placed;
    GetWindowRect(innerHandle, &placed);
    MapWindowPoints(nullptr, boxHandle, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 6);
    EXPECT_EQ(placed.top, 5);
    EXPECT_EQ(placed.right - placed.left, 40);
    box->SetBorderStyle(1);
    KvelUI::KvelUIRect insets;
    box->GetInsets(insets);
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

class OpeningApplication : public KvelUI::KvelUIApplication {
public:
    bool OpenFiles(const std::vector<KvelSys::FileSpec>& files) override {
        opened.push_back(files);
        return true;
    }
    std::vector<std::vector<KvelSys::FileSpec>> opened;
};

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
        placement.rcNormalPosition = RECT{120, 90, 620, 490};
        placement.showCmd = SW_SHOWMAXIMIZED;
        SetWindowPlacement(frame, &placement);
        first.GetImp()->Quit();
        DropQuit();
        first.Finalize();
    }
    auto geometry = KvelSys::GetUserPreferences()->GetGroup("Application")->GetGroup("Geometry");
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->GetInteger("Width"), 500);
    EXPECT_TRUE(geometry->GetBool("Maximized"));
    {
        KvelUI::KvelUIApplication second;
        second.Initialize();
        const HWND frame = KvelUI::GetFrameWindowHandle(&second);
        EXPECT_TRUE(IsZoomed(frame));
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
    data.cbData = static_cast<DWORD>(std::u16string(text).find(u" NOT") * sizeof(char16_t));
    SendMessageW(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    ASSERT_EQ(application.opened.size(), 1u);
    ASSERT_EQ(application.opened[0].size(), 2u);
    EXPECT_EQ(PathOf(application.opened[0][0]), "/tmp/ov cmdl a.pdf");
    EXPECT_EQ(PathOf(application.opened[0][1]), "/tmp/b.pdf");
    // Only the program: nothing to open, the frame is shown.
    const char16_t alone[] = u"prog.exe";
    data.lpData = const_cast<char16_t*>(alone);
    data.cbData = sizeof(alone);
    ShowWindow(frame, SW_HIDE);
    SendMessageW(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(application.opened.size(), 1u);
    EXPECT_TRUE(IsWindowVisible(frame));

    // Three files dropped on the frame.
    const std::u16string names[] = {u"Z:\\tmp\\d1.pdf", u"Z:\\tmp\\d2.pdf", u"Z:\\tmp\\d3.pdf"};
    std::u16string list;
    for (const auto& name : names) list += name + u'\0';
    list += u'\0';
    const SIZE_T bytes = sizeof(DROPFILES) + list.size() * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size() * sizeof(char16_t));
    GlobalUnlock(memory);
    SendMessageW(frame, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    ASSERT_EQ(application.opened.size(), 2u);
    ASSERT_EQ(application.opened[1].size(), 3u);
    EXPECT_EQ(PathOf(application.opened[1][2]), "/tmp/d3.pdf");
    application.Finalize();
}

}  // namespace

namespace {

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
    middle->SetVisibility(1);
    EXPECT_EQ(GetMenuItemCount(editHandle), 2);
    EXPECT_EQ(MenuItemText(editHandle, 1), u"Last");
    middle->SetVisibility(0);
    ASSERT_EQ(GetMenuItemCount(editHandle), 3);
    EXPECT_EQ(MenuItemText(editHandle, 1), u"Cut && paste");

    const UINT lastID = static_cast<KvelUI::KvelUIMenuItemImpWin*>(last->GetImp())->GetCommandID();
    delete last;
    EXPECT_EQ(GetMenuItemCount(editHandle), 2);
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(lastID, 0), 0);
    EXPECT_TRUE(application.commands.empty());
    const UINT firstID = static_cast<KvelUI::KvelUIMenuItemImpWin*>(first->GetImp())->GetCommandID();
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
    run->SetMark(18);
    EXPECT_NE(StateOf(toolsHandle, 0) & MFS_CHECKED, 0u);

    // Shortcuts, the hidden item's among them, are in the accelerator table.
    const HACCEL accelerators = KvelUI::GetMenuBarAccelerators();
    ASSERT_NE(accelerators, nullptr);
    ACCEL keys[8] = {};
    const int count = CopyAcceleratorTableW(accelerators, keys, 8);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < count; ++i) SendMessageW(frame, WM_COMMAND, MAKEWPARAM(keys[i].cmd, 1), 0);
    EXPECT_EQ(application.commands, (std::vector<uint32_t>{FourCharCode("open"), FourCharCode("hidn")}));
    bool control = false;
    for (int i = 0; i < count; ++i)
        if (keys[i].key == 'O') control = (keys[i].fVirt & FCONTROL) != 0 && (keys[i].fVirt & FSHIFT) == 0;
    EXPECT_TRUE(control);
    // A click on the item reaches the command chain the same way.
    const UINT runID = static_cast<KvelUI::KvelUIMenuItemImpWin*>(run->GetImp())->GetCommandID();
    EXPECT_GE(runID, KvelUI::kFirstMenuCommand);
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(runID, 0), 0);
    EXPECT_EQ(application.commands.back(), FourCharCode("runn"));
    delete bar;
    EXPECT_EQ(GetMenu(frame), nullptr);
    application.Finalize();
}

}  // namespace

namespace {

TEST_F(GuiWindowTest, AWindowMovedToSixPixelsOfAnothersEdgeSnapsToItAndTwelveDoesNot) {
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

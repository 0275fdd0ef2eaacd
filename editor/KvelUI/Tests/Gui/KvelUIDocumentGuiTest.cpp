// Documents and their windows under Wine: native titles with the window
// numbers, the save-changes question before the last window of a modified
// document goes, the splash screen's minimum time on the Win32 loop, the
// about window, and a floating window hidden with the palettes.
#include "OvGuiTest.h"

#include <commctrl.h>

#include <chrono>
#include <memory>
#include <string>

#include "ApplicationFolders.h"
#include "KvelUIAlertWindow.h"
#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIDesktop.h"
#include "KvelUIDocument.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIEvent.h"
#include "KvelUIExtendedAboutWindow.h"
#include "KvelUIFloatingWindow.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIHUDCheckBox.h"
#include "KvelUIMessagePane.h"
#include "KvelUIPaneButton.h"
#include "KvelUIPaneCheckBox.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneGradientBar.h"
#include "KvelUIPaneStaticText.h"
#include "KvelUIPaneTabs.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUISplashScreenWindow.h"
#include "KvelUIWindow.h"
#include "KvelUIWindowImpWin.h"
#include "KvelUIWindowList.h"
#include "Uni16Conversions.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIWindow;

// Gives each test an application of its own. SetUp installs the Win32 side, then constructs the
// application, then initializes it; TearDown takes the last two steps back in reverse, so Finalize
// still runs on a whole object.
class GuiDocumentTest : public testing::Test {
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

// A document whose windows are plain, empty document windows. The tests never call CreateWindow
// themselves; they ask for windows through MakeWindow. The window is shown before it is returned,
// so its native title can be read as soon as messages have been pumped.
class GuiTestDocument : public KvelUI::KvelUIDocumentOnDisk {
public:
    using KvelUIDocumentOnDisk::KvelUIDocumentOnDisk;
    KvelUIWindow* CreateWindow() override {
        auto* window = new KvelUIWindow(KvelUI::kWindowTypeDocument, FourCharCode("docu"), nullptr);
        window->Show();
        return window;
    }
};

HWND DocumentHandleOf(KvelUIWindow& window) { return static_cast<HWND>(window.GetImp()->GetNativeHandle()); }

// Drains the thread's queue, sleeps 2 ms and repeats, so that timers and input from other
// processes that arrive late are handled too. The default 50 rounds take at least about 100 ms, 5
// rounds about 10 ms. It waits for no condition: a check after it relies on the work fitting into
// that time.
void PumpDocumentMessages(int rounds = 50) {
    MSG message;
    for (int round = 0; round < rounds; ++round) {
        // The null window means messages for every window of this thread. A WM_QUIT would be
        // removed here like the rest and would not end the loop.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(2);
    }
}

// Works for top-level windows and for controls such as buttons. The buffer starts zeroed, so a
// window without text or a handle already destroyed gives an empty string; text beyond 299
// characters is cut off to leave room for the terminator.
KvelSys::Core::uni16string NativeTitleOf(HWND window) {
    char16_t text[300] = {};
    GetWindowTextW(window, reinterpret_cast<LPWSTR>(text), 300);
    return text;
}

// Returns the first save-changes alert that is not on its way out, or null when there is none.
// Skipping the closing ones matters when a question was just answered: its window may still be in
// the list while a new one opens.
KvelUI::KvelUISaveChangesAlertWindow* OpenSaveChangesAlert() {
    for (KvelUIWindow* window : KvelUI::CopyWindowList())
        if (auto* alert = dynamic_cast<KvelUI::KvelUISaveChangesAlertWindow*>(window))
            if (!alert->IsClosing()) return alert;
    return nullptr;
}

// A real click of the pointer in the middle of a native control.
void ClickWithThePointer(HWND control) {
    // GetWindowRect gives screen coordinates, and xdotool takes them as they are, so Wine's screen
    // and the X display must share one origin. The click comes from another process: the caller
    // has to pump messages before looking at its effect.
    RECT area;
    GetWindowRect(control, &area);
    ovguitest::RunProgram({"xdotool", "mousemove", std::to_string((area.left + area.right) / 2),
                           std::to_string((area.top + area.bottom) / 2), "click", "1"});
}

TEST_F(GuiDocumentTest, TwoWindowsAreNumberedAndTheLastOfAModifiedDocumentAsks) {
    // Not deleted by the test: the document goes away by itself once its last window is closed
    // with Don't Save, which the checks at the end confirm.
    auto* document = new GuiTestDocument(u"Plan");
    KvelUIWindow* first = document->MakeWindow();
    KvelUIWindow* second = document->MakeWindow();
    // The handles are kept apart from the window objects because IsWindow can still be asked about
    // a handle after its window has closed, when the object may no longer be touched.
    const HWND firstHandle = DocumentHandleOf(*first), secondHandle = DocumentHandleOf(*second);
    PumpDocumentMessages();
    EXPECT_EQ(NativeTitleOf(firstHandle), u"Plan:1");
    EXPECT_EQ(NativeTitleOf(secondHandle), u"Plan:2");
    // The document is unmodified and has another window left, so this one closes without a
    // question. The remaining window then loses its number, from "Plan:1" back to "Plan".
    SendMessageW(secondHandle, WM_CLOSE, 0, 0);
    PumpDocumentMessages();
    EXPECT_FALSE(IsWindow(secondHandle));
    EXPECT_EQ(NativeTitleOf(firstHandle), u"Plan");

    // Set only now that a single window is left, so the next close is both the last one and one
    // with changes to lose.
    document->SetModified(true);
    SendMessageW(firstHandle, WM_CLOSE, 0, 0);
    PumpDocumentMessages();
    KvelUI::KvelUISaveChangesAlertWindow* alert = OpenSaveChangesAlert();
    ASSERT_NE(alert, nullptr);
    const HWND alertHandle = DocumentHandleOf(*alert);
    EXPECT_TRUE(IsWindowVisible(alertHandle));
    EXPECT_TRUE(IsWindow(firstHandle));
    // Found by its title, in words from the shipped tables.
    const KvelSys::Core::uni16string title = NativeTitleOf(alertHandle);
    EXPECT_EQ(title, KvelSys::GetApplicationName());
    char16_t alertClass[100] = {};
    GetClassNameW(alertHandle, reinterpret_cast<LPWSTR>(alertClass), 100);
    // FindWindowW looks only at top-level windows, so getting the same handle back shows that the
    // alert is a top-level window which other programs can find by class and title.
    EXPECT_EQ(FindWindowW(reinterpret_cast<LPCWSTR>(alertClass), reinterpret_cast<LPCWSTR>(title.c_str())),
              alertHandle);
    ASSERT_NE(alert->GetNoButton(), nullptr);
    EXPECT_EQ(NativeTitleOf(static_cast<HWND>(alert->GetNoButton()->GetImp()->GetNativeHandle())), u"Don't Save");
    EXPECT_EQ(NativeTitleOf(static_cast<HWND>(alert->GetYesButton()->GetImp()->GetNativeHandle())), u"Save");
    EXPECT_EQ(NativeTitleOf(static_cast<HWND>(alert->GetCancelButton()->GetImp()->GetNativeHandle())), u"Cancel");
    // Over the document's window, not in a corner of the desktop.
    RECT over = {}, shown = {};
    GetWindowRect(firstHandle, &over);
    GetWindowRect(alertHandle, &shown);
    // (The document's window is narrower than the question, near the
    // desktop's left edge: the question stays whole on the desktop.)
    EXPECT_LE(shown.left, (over.left + over.right) / 2);
    // Together with the check before it, this asks that the vertical middle line of the document's
    // window runs through the alert. With a document from 20 to 220 the line is at 120, and an
    // alert from 0 to 400 passes while one from 150 to 550 does not.
    EXPECT_GE(shown.right, (over.left + over.right) / 2);
    EXPECT_GE(shown.left, 0);
    EXPECT_GE(shown.top, over.top);
    EXPECT_LE(shown.right, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_TRUE(ovguitest::SaveScreenshot("save-changes"));
    // Cancel and Don't Save, clicked by the pointer.
    ClickWithThePointer(static_cast<HWND>(alert->GetCancelButton()->GetImp()->GetNativeHandle()));
    PumpDocumentMessages();
    EXPECT_FALSE(IsWindow(alertHandle));
    // Cancel ends only the question: the document lives on, still modified, and its window stays
    // visible, so the next WM_CLOSE must ask again.
    EXPECT_TRUE(KvelUI::KvelUIDocument::IsLiveDocument(document));
    EXPECT_TRUE(IsWindowVisible(firstHandle));

    SendMessageW(firstHandle, WM_CLOSE, 0, 0);
    PumpDocumentMessages();
    // The cancelled alert is gone, so the old pointer is replaced by the newly opened one before
    // any of its buttons are used.
    alert = OpenSaveChangesAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(alert->GetNoButton(), nullptr);
    const HWND dontSave = static_cast<HWND>(alert->GetNoButton()->GetImp()->GetNativeHandle());
    ASSERT_NE(dontSave, nullptr);
    ClickWithThePointer(dontSave);
    PumpDocumentMessages();
    // The document may be deleted by now. The pointer is only handed to the static IsLiveDocument
    // and must not be dereferenced from here on.
    EXPECT_FALSE(KvelUI::KvelUIDocument::IsLiveDocument(document));
    EXPECT_FALSE(IsWindow(firstHandle));
}

TEST_F(GuiDocumentTest, ASplashStaysThreeSecondsOrUntilItsStartUpEnds) {
    // Two start-ups side by side: one over after a second, one after five.
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    // Neither splash window is deleted by the test; both close themselves. From here on the test
    // watches their handles.
    auto* early = new KvelUI::KvelUISplashScreenWindow(FourCharCode("spla"), nullptr);
    auto* late = new KvelUI::KvelUISplashScreenWindow(FourCharCode("splb"), nullptr);
    const HWND earlyHandle = DocumentHandleOf(*early), lateHandle = DocumentHandleOf(*late);
    early->ShowSplash();
    late->ShowSplash();
    PumpDocumentMessages();
    EXPECT_TRUE(IsWindowVisible(earlyHandle));
    EXPECT_TRUE(IsWindowVisible(lateHandle));
    double earlyClosedAt = 0, lateClosedAt = 0;
    bool earlyFinished = false, lateFinished = false;
    // The 12 second limit keeps a splash that never closes from hanging the test; the IsWindow
    // checks after the loop then fail instead.
    while ((IsWindow(earlyHandle) || IsWindow(lateHandle)) && seconds() < 12) {
        PumpDocumentMessages(5);
        const double now = seconds();
        // The flag makes the call happen once. At one second the minimum time is still running, so
        // the window must outlive this call by about two seconds; a later call could reach a
        // window that has already closed itself.
        if (!earlyFinished && now >= 1.0) {
            earlyFinished = true;
            early->StartupFinished();
        }
        if (!lateFinished && now >= 5.0) {
            lateFinished = true;
            // Its timer has run out already: the start-up's end closes it.
            EXPECT_TRUE(IsWindowVisible(lateHandle));
            late->StartupFinished();
        }
        // Zero stands for "not seen closed yet", so only the first round that finds the window
        // gone sets the time. It is accurate to about one round of pumping.
        if (earlyClosedAt == 0 && !IsWindow(earlyHandle)) earlyClosedAt = now;
        if (lateClosedAt == 0 && !IsWindow(lateHandle)) lateClosedAt = now;
    }
    EXPECT_FALSE(IsWindow(earlyHandle));
    EXPECT_FALSE(IsWindow(lateHandle));
    // The tenth of a second below three allows for a coarse timer. A splash that was never seen
    // closing still has 0 here and fails too. The upper limit of 5 shows that the early splash did
    // not wait for the late one.
    EXPECT_GE(earlyClosedAt, 2.9);
    EXPECT_LT(earlyClosedAt, 5.0);
    EXPECT_GE(lateClosedAt, 5.0);
}

// An about window whose version line is a static text in its first tab.
class GuiAboutWindow : public KvelUI::KvelUIExtendedAboutWindow {
public:
    GuiAboutWindow() {
        KvelUI::KvelUIPaneContaining* page = AddTab(u"Version");
        page->SetMinimumSize(260, 90);
        fVersion = new KvelUI::KvelUIPaneStaticText(page, 7, u"Click for the version", 0);
        // MakeRect takes top, left, bottom, right: the line is 220 wide and 20 high and fits into
        // the page's 260 by 90.
        fVersion->SetFrame(KvelUI::MakeRect(30, 20, 50, 240));
        fVersion->Show();
        SetVersionPane(fVersion);
    }
    KvelUI::KvelUIPaneStaticText* fVersion = nullptr;
};

KvelUI::KvelUIDrawingImage* AboutPicture() {
    auto* image = new KvelUI::KvelUIDrawingImage(KvelUI::KvelUIDrawingImage::kARGB, 100, 140);
    for (uint32_t y = 0; y < 140; ++y)
        for (uint32_t x = 0; x < 100; ++x) {
            // Four bytes a pixel, alpha first and blue last: each pixel becomes opaque with a blue
            // of 200. The test later compares only the low byte of a pixel read back, which is
            // that blue.
            image->Row(y)[x * 4] = 255;
            image->Row(y)[x * 4 + 3] = 200;
        }
    // The rows were written directly, so the platform's image has to be brought up to date before
    // the picture is drawn.
    image->UpdatePlatformImage();
    return image;
}

TEST_F(GuiDocumentTest, TheAboutWindowShowsItsTitleTabsAndVersionLine) {
    // The about window gets a plain pointer. The test keeps the picture until after the window has
    // been closed at its end.
    std::unique_ptr<KvelUI::KvelUIDrawingImage> picture(AboutPicture());
    auto* about = new GuiAboutWindow;
    about->SetImage(picture.get());
    about->Show();
    const HWND handle = DocumentHandleOf(*about);
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return IsWindowVisible(handle) != FALSE; }));
    PumpDocumentMessages();
    EXPECT_EQ(NativeTitleOf(handle), u"About " + KvelSys::GetApplicationName());
    const HWND tabs = static_cast<HWND>(about->GetTabs()->GetImp()->GetNativeHandle());
    ASSERT_NE(tabs, nullptr);
    char16_t tabText[64] = {};
    // TCM_GETITEMW copies the text of tab 0 into the buffer given here, at most 64 characters with
    // the terminator, and returns zero when it fails.
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = reinterpret_cast<LPWSTR>(tabText);
    tab.cchTextMax = 64;
    ASSERT_TRUE(SendMessageW(tabs, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tab)));
    EXPECT_EQ(KvelSys::Core::uni16string(tabText), u"Version");
    const HWND version = static_cast<HWND>(about->fVersion->GetImp()->GetNativeHandle());
    ASSERT_NE(version, nullptr);
    ASSERT_TRUE(IsWindowVisible(version));
    // The picture is drawn at the left.
    RECT client{};
    GetClientRect(handle, &client);
    const kveluiguitest::Shown shown = kveluiguitest::ReadBack(handle);
    // Makes sure column 50 exists in the pixels read back before one is taken from it. The point
    // (50, 70) is halfway across and halfway down a picture of 100 by 140.
    ASSERT_GT(shown.width, 60);
    EXPECT_EQ(shown.At(50, 70) & 0xff, 200u);
    EXPECT_TRUE(ovguitest::SaveScreenshot("about-window"));

    RECT line{};
    GetWindowRect(version, &line);
    const int x = line.left + 20, y = (line.top + line.bottom) / 2;
    kveluiguitest::ClickAtScreenPoint(x, y);
    const KvelSys::Core::uni16string versionText = AnsiStringToUni16(KvelSys::GetVersionString());
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return NativeTitleOf(version) == versionText; }))
        << KvelSys::Core::Uni16ToUtf8String(NativeTitleOf(version));
    // Waits out the double-click time, 550 ms with the usual setting of 500, so that the second
    // press counts as a new click and not as the second half of a double click. The first click
    // turned the line into the version, this one turns it into the build code.
    Sleep(GetDoubleClickTime() + 50);
    kveluiguitest::ClickAtScreenPoint(x, y);
    const KvelSys::Core::uni16string buildCode = AnsiStringToUni16(KvelSys::GetBuildCode());
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return NativeTitleOf(version) == buildCode; }))
        << KvelSys::Core::Uni16ToUtf8String(NativeTitleOf(version));
    SendMessageW(handle, WM_CLOSE, 0, 0);
    PumpDocumentMessages();
    EXPECT_FALSE(IsWindow(handle));
}

// Sends press and release in one call, so no other input comes between them. The zeroed flags of
// the first record mean key down. SendInput names no window: the keys go wherever the focus is,
// which the caller must have set.
void PressF8() {
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_F8;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

TEST_F(GuiDocumentTest, AFloatingWindowHidesAndShowsWithThePalettes) {
    // The chain as the application's run links it, the desktop in it.
    application->AppendToChain(&application->GetFirstSubChainCommander());
    application->AppendToChain(&application->GetWindowSubChainCommander());
    KvelUI::KvelUIDesktop* desktop = KvelUI::AcquireDesktop();
    // F8 is handled along the command chain, so the desktop has to be linked into it for the key
    // to reach it.
    application->AddToSubChain(desktop);
    auto* floating = new KvelUI::KvelUIFloatingWindow(KvelUI::kWindowClassPalette | 4, FourCharCode("flot"), nullptr);
    floating->MoveTo({300, 120});
    floating->SetContentSize(160, 120);
    floating->Show();
    const HWND floatingHandle = DocumentHandleOf(*floating);
    auto* document = new KvelUIWindow(KvelUI::kWindowTypeDocument, FourCharCode("docu"), nullptr);
    document->Show();
    const HWND documentHandle = DocumentHandleOf(*document);
    SetForegroundWindow(documentHandle);
    // The keys go to the document's content.
    SetFocus(static_cast<HWND>(document->GetContentPane()->GetImp()->GetNativeHandle()));
    PumpDocumentMessages();
    ASSERT_TRUE(IsWindowVisible(floatingHandle));
    // The desktop listens to the floating window.
    EXPECT_TRUE(floating->HasListener(desktop));

    PressF8();
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return !IsWindowVisible(floatingHandle); }));
    EXPECT_TRUE(desktop->ArePalettesHidden());
    // Only the palette goes: the document's window is no floating window and stays where it is.
    EXPECT_TRUE(IsWindowVisible(documentHandle));
    PressF8();
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return IsWindowVisible(floatingHandle) != FALSE; }));
    EXPECT_FALSE(desktop->ArePalettesHidden());

    // The windows go first, while the desktop that listens to the floating one still exists. Then
    // the desktop leaves the chain, and only after that is it released, so the chain never holds a
    // released desktop. All this happens before TearDown finalizes the application.
    delete document;
    delete floating;
    desktop->RemoveFromChain();
    KvelUI::ReleaseDesktop();
    PumpDocumentMessages();
}

TEST_F(GuiDocumentTest, AYesNoWindowClosedByItsCloseBoxKeepsCancel) {
    auto* window = new KvelUI::KvelUIYesNoWindow(6, FourCharCode("tsyn"), FourCharCode("test"), nullptr);
    window->Show();
    const HWND handle = DocumentHandleOf(*window);
    PumpDocumentMessages();
    ASSERT_TRUE(IsWindowVisible(handle));
    SendMessageW(handle, WM_CLOSE, 0, 0);
    // SendMessageW returns only after the close was handled, so the result is already set. It is
    // read before the next pumping because the window is destroyed during that.
    EXPECT_EQ(window->GetResultCode(), 2);
    PumpDocumentMessages();
    EXPECT_FALSE(IsWindow(handle));
}

TEST_F(GuiDocumentTest, ABlockingAlertReturnsItsAnswerToTheCodeThatShowedIt) {
    auto* alert = new KvelUI::KvelUIBlockingAlertWindow(6, FourCharCode("tsba"), FourCharCode("test"), nullptr);
    alert->SetMessageText(u"Go on?");
    // The answer arrives through the loop the alert runs itself.
    application->PostEvent(nullptr, [alert](KvelUI::KvelUIEvent&) { alert->OnYes(); });
    // Does not return until the alert is answered. The event with the answer therefore had to be
    // posted before this line; posted after it, it would never be reached.
    alert->Show();
    EXPECT_EQ(alert->GetResultCode(), 0);
    // The alert is closing but its object still exists, which is why the result could be read
    // after Show. The pumping that follows lets the closing finish.
    EXPECT_TRUE(alert->IsClosing());
    PumpDocumentMessages();
}

TEST_F(GuiDocumentTest, AMessageOfThreeLinesAndAHUDCheckBoxInAPalette) {
    auto* palette = new KvelUIWindow(KvelUI::kWindowClassPalette | 4, FourCharCode("hudp"), nullptr);
    palette->MoveTo({100, 100});
    palette->SetContentSize(360, 240);
    auto* message = new KvelUI::KvelUIMessagePane(palette->GetContentPane());
    message->SetFrame(KvelUI::MakeRect(0, 0, 200, 360));
    // Each __NEWLINE__ marker ends a line. Two in a row leave an empty line between them, so this
    // gives "No", an empty line and "connection": three lines.
    message->SetText(u"No__NEWLINE____NEWLINE__connection");
    EXPECT_EQ(message->GetLines().size(), 3u);
    auto* hud = new KvelUI::HUDCheckBox(palette->GetContentPane(), 0, u"Overprint");
    hud->SetFrame(KvelUI::MakeRect(210, 10, 230, 200));
    hud->SetValue(1);
    // A gradient bar with an item along the bottom, led by its divider.
    auto* bar = new KvelUI::KvelUIPaneGradientBar(palette->GetContentPane());
    bar->SetFrame(KvelUI::MakeRect(212, 210, 238, 360));
    auto* item = new KvelUI::KvelUIPaneStaticText(bar, 0, u"Inks", 0);
    bar->AddPane(item, 1, 0, 0);
    bar->Show();
    palette->Show();
    PumpDocumentMessages();
    EXPECT_TRUE(ovguitest::SaveScreenshot("message-and-hud"));
    // The HUD check box's own check box stands where the HUD check box
    // does, and the palette keeps its background around it (the buffer a
    // windowless label draws into was copied to the window from the
    // label's place, which turned it black).
    RECT hudArea, checkArea;
    GetWindowRect(static_cast<HWND>(hud->GetCheckBox()->GetImp()->GetNativeHandle()), &checkArea);
    const HWND content = static_cast<HWND>(palette->GetContentPane()->GetImp()->GetNativeHandle());
    GetClientRect(content, &hudArea);
    // Turns both corners of the content's client area into screen coordinates, the same system as
    // the check box's rectangle. With the content's corner at (110, 130) on the screen, a check
    // box at (120, 340) gives the expected 10 and 210.
    MapWindowPoints(content, nullptr, reinterpret_cast<POINT*>(&hudArea), 2);
    EXPECT_EQ(checkArea.top - hudArea.top, 210);
    EXPECT_EQ(checkArea.left - hudArea.left, 10);
    const kveluiguitest::Shown around = kveluiguitest::ReadBack(content);
    ASSERT_GT(around.height, 235);
    // Both points lie on bare palette: (300, 205) between the message, which ends at 200, and the
    // bar, which starts at 212; (5, 235) to the left of the HUD check box and below it. The check
    // of the height above makes sure row 235 exists.
    EXPECT_EQ(around.At(300, 205), around.At(5, 235)) << "one background between the panes";
    // Equal colours alone would also pass if both points were black.
    EXPECT_GT(around.Red(300, 205), 200) << "not black";
    // The lines are drawn large enough to read: a good share of the pane is
    // text, not the white background.
    const kveluiguitest::Shown drawn = kveluiguitest::ReadBack(static_cast<HWND>(message->GetImp()->GetNativeHandle()));
    ASSERT_GT(drawn.width, 0);
    int inked = 0;
    // Counts pixels whose blue is clearly below white. The limit of 400 is little more than half a
    // percent of the 360 by 200 pane, yet too much for a few stray specks.
    for (uint32_t pixel : drawn.pixels)
        if ((pixel & 0xff) < 0xf0) ++inked;
    EXPECT_GT(inked, 400);
    EXPECT_TRUE(IsWindowVisible(static_cast<HWND>(item->GetImp()->GetNativeHandle())));
    EXPECT_GT(item->GetFrame().top, 0) << "below the bar's divider";
    // The panes were created with the palette or the bar as their parent and are not deleted one
    // by one.
    delete palette;
}

}  // namespace

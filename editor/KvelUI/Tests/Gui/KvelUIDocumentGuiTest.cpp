// Documents and their windows under Wine: native titles with the window
// numbers, the save-changes question before the last window of a modified
// document goes, and the splash screen's minimum time on the Win32 loop.
#include "OvGuiTest.h"

#include <chrono>
#include <memory>

#include "ApplicationFolders.h"
#include "KvelUIAlertWindow.h"
#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIDocument.h"
#include "KvelUIEvent.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIHUDCheckBox.h"
#include "KvelUIMessagePane.h"
#include "KvelUIPaneButton.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUISplashScreenWindow.h"
#include "KvelUIWindow.h"
#include "KvelUIWindowImpWin.h"
#include "KvelUIWindowList.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIWindow;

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

void PumpDocumentMessages(int rounds = 50) {
    MSG message;
    for (int round = 0; round < rounds; ++round) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(2);
    }
}

KvelSys::Core::uni16string NativeTitleOf(HWND window) {
    char16_t text[300] = {};
    GetWindowTextW(window, reinterpret_cast<LPWSTR>(text), 300);
    return text;
}

KvelUI::KvelUISaveChangesAlertWindow* OpenSaveChangesAlert() {
    for (KvelUIWindow* window : KvelUI::CopyWindowList())
        if (auto* alert = dynamic_cast<KvelUI::KvelUISaveChangesAlertWindow*>(window))
            if (!alert->IsClosing()) return alert;
    return nullptr;
}

TEST_F(GuiDocumentTest, TwoWindowsAreNumberedAndTheLastOfAModifiedDocumentAsks) {
    auto* document = new GuiTestDocument(u"Plan");
    KvelUIWindow* first = document->MakeWindow();
    KvelUIWindow* second = document->MakeWindow();
    const HWND firstHandle = DocumentHandleOf(*first), secondHandle = DocumentHandleOf(*second);
    PumpDocumentMessages();
    EXPECT_EQ(NativeTitleOf(firstHandle), u"Plan:1");
    EXPECT_EQ(NativeTitleOf(secondHandle), u"Plan:2");
    SendMessageW(secondHandle, WM_CLOSE, 0, 0);
    PumpDocumentMessages();
    EXPECT_FALSE(IsWindow(secondHandle));
    EXPECT_EQ(NativeTitleOf(firstHandle), u"Plan");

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
    EXPECT_GE(shown.right, (over.left + over.right) / 2);
    EXPECT_GE(shown.left, 0);
    EXPECT_GE(shown.top, over.top);
    EXPECT_LE(shown.right, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_TRUE(ovguitest::SaveScreenshot("save-changes"));
    alert->OnCancel();
    PumpDocumentMessages();
    EXPECT_TRUE(KvelUI::KvelUIDocument::IsLiveDocument(document));
    EXPECT_TRUE(IsWindowVisible(firstHandle));

    SendMessageW(firstHandle, WM_CLOSE, 0, 0);
    PumpDocumentMessages();
    alert = OpenSaveChangesAlert();
    ASSERT_NE(alert, nullptr);
    // Don't Save, clicked on its native button.
    ASSERT_NE(alert->GetNoButton(), nullptr);
    const HWND dontSave = static_cast<HWND>(alert->GetNoButton()->GetImp()->GetNativeHandle());
    ASSERT_NE(dontSave, nullptr);
    SendMessageW(dontSave, BM_CLICK, 0, 0);
    PumpDocumentMessages();
    EXPECT_FALSE(KvelUI::KvelUIDocument::IsLiveDocument(document));
    EXPECT_FALSE(IsWindow(firstHandle));
}

TEST_F(GuiDocumentTest, ASplashWhoseStartUpEndsEarlyClosesAfterItsThreeSeconds) {
    const auto start = std::chrono::steady_clock::now();
    auto* splash = new KvelUI::KvelUISplashScreenWindow(FourCharCode("spla"), nullptr);
    const HWND handle = DocumentHandleOf(*splash);
    splash->ShowSplash();
    PumpDocumentMessages();
    EXPECT_TRUE(IsWindowVisible(handle));
    splash->StartupFinished();
    double closedAt = 0;
    while (IsWindow(handle)) {
        PumpDocumentMessages(5);
        closedAt = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (closedAt > 10) break;
    }
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_GE(closedAt, 2.9);
    EXPECT_LT(closedAt, 5.0);
}

TEST_F(GuiDocumentTest, AYesNoWindowClosedByItsCloseBoxKeepsCancel) {
    auto* window = new KvelUI::KvelUIYesNoWindow(6, FourCharCode("tsyn"), FourCharCode("test"), nullptr);
    window->Show();
    const HWND handle = DocumentHandleOf(*window);
    PumpDocumentMessages();
    ASSERT_TRUE(IsWindowVisible(handle));
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(window->GetResultCode(), 2);
    PumpDocumentMessages();
    EXPECT_FALSE(IsWindow(handle));
}

TEST_F(GuiDocumentTest, ABlockingAlertReturnsItsAnswerToTheCodeThatShowedIt) {
    auto* alert = new KvelUI::KvelUIBlockingAlertWindow(6, FourCharCode("tsba"), FourCharCode("test"), nullptr);
    alert->SetMessageText(u"Go on?");
    // The answer arrives through the loop the alert runs itself.
    application->PostEvent(nullptr, [alert](KvelUI::KvelUIEvent&) { alert->OnYes(); });
    alert->Show();
    EXPECT_EQ(alert->GetResultCode(), 0);
    EXPECT_TRUE(alert->IsClosing());
    PumpDocumentMessages();
}

TEST_F(GuiDocumentTest, AMessageOfThreeLinesAndAHUDCheckBoxInAPalette) {
    auto* palette = new KvelUIWindow(KvelUI::kWindowClassPalette | 4, FourCharCode("hudp"), nullptr);
    palette->MoveTo({100, 100});
    palette->SetContentSize(360, 240);
    auto* message = new KvelUI::KvelUIMessagePane(palette->GetContentPane());
    message->SetFrame(KvelUI::MakeRect(0, 0, 200, 360));
    message->SetText(u"No__NEWLINE____NEWLINE__connection");
    EXPECT_EQ(message->GetLines().size(), 3u);
    auto* hud = new KvelUI::HUDCheckBox(palette->GetContentPane(), 0, u"Overprint");
    hud->SetFrame(KvelUI::MakeRect(210, 10, 230, 200));
    hud->SetValue(1);
    palette->Show();
    PumpDocumentMessages();
    EXPECT_TRUE(ovguitest::SaveScreenshot("message-and-hud"));
    // The lines are drawn large enough to read: a good share of the pane is
    // text, not the white background.
    const kveluiguitest::Shown drawn = kveluiguitest::ReadBack(static_cast<HWND>(message->GetImp()->GetNativeHandle()));
    ASSERT_GT(drawn.width, 0);
    int inked = 0;
    for (uint32_t pixel : drawn.pixels)
        if ((pixel & 0xff) < 0xf0) ++inked;
    EXPECT_GT(inked, 400);
    delete palette;
}

}  // namespace

#pragma once
// The Win32 application part: the MDI frame, the hidden window that
// receives posted events, and the message loop. The platform is installed
// once at start (InstallWin32UI), before the first application is made.
#include <windows.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "KvelUIApplication.h"
#include "KvelUIImpFactory.h"

namespace KvelUI {

// The message that carries a post event's address to the hidden window.
constexpr UINT kPostEventMessage = WM_USER + 4;
// The command of the MDI client's first child in its window menu.
constexpr UINT kFirstMDIChild = 400;

class KvelUIApplicationImpWin : public KvelUIApplicationImp {
public:
    explicit KvelUIApplicationImpWin(KvelUIApplication* owner);
    ~KvelUIApplicationImpWin() override;

    void SetFrameWindow(KvelUIWindow* window) override;
    void SetTitle(const KvelSys::Core::uni16string& title) override;
    void Initialize() override;
    void Run() override;
    void Quit() override;
    void Finalize() override;
    void PostEvent(KvelUIPostEvent* event) override;
    void RequestAttention(bool on) override;

    HINSTANCE GetInstance() const { return fInstance; }
    HWND GetFrameWindow() const { return fFrame; }
    HWND GetMDIClient() const { return fMDIClient; }
    HWND GetMessageWindow() const { return fMessageWindow; }
    // The number of the hidden window's class, -1 before Initialize.
    int32_t GetMessageWindowNumber() const { return fMessageWindowNumber; }

    // The file names of a command line (every argument after the
    // program's that is not an option), as Unix paths; of the process's.
    static std::vector<KvelSys::FileSpec> ParseCommandLineFiles(const KvelSys::Core::uni16string& line);
    static std::vector<KvelSys::FileSpec> CommandLineFiles();
    // The frame's placement under "Application"/"Geometry" of the user's
    // preferences.
    void SaveFrameGeometry();
    void RestoreFrameGeometry();

private:
    static LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MessageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static DWORD WINAPI WakerMain(void* imp);
    void Wake();
    void StopWaker();

    HINSTANCE fInstance = nullptr;
    HWND fFrame = nullptr;
    HWND fMDIClient = nullptr;
    HWND fMessageWindow = nullptr;
    int32_t fMessageWindowNumber = -1;

    // Threads other than the UI thread do not call Win32 themselves (a
    // thread Wine did not start has no Win32 state): their posts go to a
    // thread made by CreateThread, which posts the messages in order.
    std::mutex fWakeGuard;
    std::condition_variable fWakeSignal;
    std::deque<KvelUIPostEvent*> fToWake;
    bool fWakerStop = false;
    HANDLE fWaker = nullptr;
};

// Installs the Win32 platform: the default imp factory, the assert dialog,
// and Win32 thread timers for timers started on the UI thread.
void InstallWin32UI();

class KvelUIDefaultImpFactory : public KvelUIImpFactory {
public:
#define OV_PANE_IMP(name) KvelUIPaneImp* name(KvelUIPane* pane) override;
    OV_KVELUI_PANE_IMPS(OV_PANE_IMP)
#undef OV_PANE_IMP
    KvelUIToolbarImp* CreateToolbarImp(KvelUIToolbar* toolbar) override;
    KvelUIWindowImp* CreateWindowImp(KvelUIWindow* window) override;
    KvelUIWindowImp* CreatePreferencesWindowImp(KvelUIWindow* window) override;
    KvelUIApplicationImp* CreateApplicationImp(KvelUIApplication* application) override;
    KvelUIPlatformListSelectorImp* CreatePlatformListSelectorImp(KvelUIListSelection* selection) override;
    KvelUIPlatformTreeSelectorImp* CreatePlatformTreeSelectorImp(KvelUITreeSelection* selection) override;
    KvelUIClipboardImp* CreateClipboardImp() override;
    KvelUIDragSourceImp* CreateDragSourceImp(KvelUIPane* pane) override;
    KvelUIDragManagerImp* CreateDragManagerImp() override;
};

// The handles of the Win32 application part; null when the application's
// imp is of another class.
HINSTANCE GetApplicationInstance(KvelUIApplication* application);
HWND GetFrameWindowHandle(KvelUIApplication* application);
HWND GetMDIClientHandle(KvelUIApplication* application);

// A keyboard event from a key message (WM_KEYDOWN, WM_KEYUP, WM_CHAR,
// anything else): the key down's character is the key's unshifted one,
// kept as its full 16-bit unit; events whose text the character message
// brings (or whose key came already) are marked handled at once.
std::unique_ptr<KvelUIKeyboardEvent> MakeKeyboardEvent(UINT message, WPARAM keyOrCharacter);

// Who took a key message (WM_KEYDOWN or WM_KEYUP) offered first to the
// command chain as a keyboard event and then, unless a link handled it, to
// the application's key entry with the keyboard's modifiers.
enum class KeyTaker { kNobody, kChain, kApplication };
KeyTaker RouteKeyMessage(KvelUIApplication& application, UINT message, uint32_t key);
// Whether the character of a WM_CHAR may reach its control: the command
// chain's character check refuses it otherwise.
bool CharacterPasses(KvelUIApplication& application, WPARAM character);

}  // namespace KvelUI

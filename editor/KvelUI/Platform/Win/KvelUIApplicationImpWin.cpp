/*
 * Runs the Win32 side of the application: an MDI frame for document windows, a hidden window that
 * runs posted events, and the message loop that feeds both. Initialize creates the windows and
 * then the waker thread, Run pumps messages until Quit posts the end, and Finalize stops the
 * thread before its target window goes. Events posted on the main thread go straight to the hidden
 * window, the others through a locked queue that the waker empties. FrameProc turns frame messages
 * into framework events, file openings and menu commands. The functions at the end turn key
 * messages into keyboard events and offer them to the application.
 */
#include "KvelUIApplicationImpWin.h"
#include "KvelUIWebViewImpWin.h"

#include "KvelUIScreensWin.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "KvelUIClipboardImpWin.h"
#include "KvelUIMenuImpWin.h"
#include "KvelUIMimeConvertorsWin.h"
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"
#include "KvelUIPaneImpWin.h"
#include "KvelUIWindow.h"
#include "KvelUIWin32Support.h"
#include "Uni16Conversions.h"

namespace KvelUI {

namespace {

const char16_t kFrameClass[] = u"ZRNMDIFrameWindowClass";
constexpr int32_t kMessageWindowNumbers = 100;

KvelSys::Core::uni16string MessageWindowClass(int32_t number) {
    return u"ZRNMessageWindowClass" + KvelSys::Core::IntToUni16(number);
}

// Null until WM_NCCREATE has been through KeepImp. Windows sends a top-level window some messages
// before that one, so FrameProc tests the result before using it.
KvelUIApplicationImpWin* ImpOfWindow(HWND window) {
    return reinterpret_cast<KvelUIApplicationImpWin*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Both window procedures call this first. It relies on CreateWindowExW being given the imp as its
// last argument, which comes back here as lpCreateParams.
void KeepImp(HWND window, UINT message, LPARAM lParam) {
    if (message != WM_NCCREATE) return;
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
}

// Gives null for a null application, for one without an imp and for an imp of another class, so
// the handle getters below need just one test.
KvelUIApplicationImpWin* AsWin(KvelUIApplication* application) {
    return application ? dynamic_cast<KvelUIApplicationImpWin*>(application->GetImp()) : nullptr;
}

}  // namespace

KvelUIApplicationImpWin::KvelUIApplicationImpWin(KvelUIApplication* owner)
    : KvelUIApplicationImp(owner), fInstance(GetModuleHandleW(nullptr)) {}

// Finalize comes first so that the waker thread, which holds a pointer to this object, has ended
// before any member goes. DestroyWindow then sends WM_DESTROY to FrameProc while the imp is still
// whole.
KvelUIApplicationImpWin::~KvelUIApplicationImpWin() {
    Finalize();
    if (fFrame) {
        DestroyWindow(fFrame);
        fFrame = nullptr;
        fMDIClient = nullptr;
    }
}

void KvelUIApplicationImpWin::SetFrameWindow(KvelUIWindow* window) {
    // Windows of the framework come with their own part; until then the
    // frame made by Initialize stays.
}

// A title that arrives before Initialize has made the frame is dropped, not kept for later.
void KvelUIApplicationImpWin::SetTitle(const KvelSys::Core::uni16string& title) {
    if (fFrame) SetWindowTextW(fFrame, reinterpret_cast<LPCWSTR>(title.c_str()));
}

// Each part is made only if it is still missing, so a second call leaves existing windows and the
// thread alone. The hidden window must exist before the waker starts, because the thread posts to
// it.
void KvelUIApplicationImpWin::Initialize() {
    EnsureOleInitializedWin();
    InstallStandardMimeConvertorsWin();
    // One clipboard for the engine and the UI: the system's.
    RouteEngineClipboardToWin32();
    if (!fFrame) {
        // Win32 takes a system colour in place of a brush as its index plus one, so that index 0
        // does not look like a null brush.
        RegisterWindowClassOnce(kFrameClass, &FrameProc, fInstance, reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
        fFrame = CreateWindowExW(WS_EX_ACCEPTFILES, reinterpret_cast<LPCWSTR>(kFrameClass), u"",
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, nullptr, nullptr, fInstance, this);
        if (fFrame) {
            // The client is made with no size: DefFrameProcW fits it to the frame on WM_SIZE. That
            // needs fMDIClient to be set before the frame is shown, since FrameProc passes it on
            // from there.
            CLIENTCREATESTRUCT client;
            std::memset(&client, 0, sizeof(client));
            client.idFirstChild = kFirstMDIChild;
            fMDIClient = CreateWindowExW(WS_EX_CLIENTEDGE, u"MDICLIENT", nullptr,
                                         WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0, 0,
                                         0, fFrame, nullptr, fInstance, &client);
            DragAcceptFiles(fFrame, TRUE);
            // The frame always opens maximised; the stored placement is
            // where it goes back to.
            RestoreFrameGeometry();
            ShowWindow(fFrame, SW_SHOWMAXIMIZED);
            UpdateWindow(fFrame);
        }
    }
    if (!fMessageWindow) {
        // The first number no hidden window of this desktop holds.
        for (int32_t number = 0; number < kMessageWindowNumbers && !fMessageWindow; ++number) {
            // If other windows hold numbers 0 and 1, this one gets the class
            // ZRNMessageWindowClass2 and fMessageWindowNumber becomes 2. A failed registration or
            // creation moves on to the next number too. When all 100 fail, the window stays null
            // and the waker is not started.
            const KvelSys::Core::uni16string name = MessageWindowClass(number);
            const LPCWSTR className = reinterpret_cast<LPCWSTR>(name.c_str());
            if (FindWindowExW(HWND_MESSAGE, nullptr, className, nullptr)) continue;
            if (!RegisterWindowClassOnce(name.c_str(), &MessageWindowProc, fInstance, nullptr)) continue;
            fMessageWindow =
                CreateWindowExW(0, className, className, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, fInstance, this);
            if (fMessageWindow) fMessageWindowNumber = number;
        }
    }
    if (fMessageWindow && !fWaker) {
        // What was posted before there was a window to post to, in order.
        std::deque<KvelUIPostEvent*> early;
        {
            // The lock covers just the swap. An event another thread queues during the posting
            // below lands in the emptied fToWake and waits for the waker, which starts after the
            // early ones are posted, so the order holds.
            std::lock_guard<std::mutex> lock(fWakeGuard);
            early.swap(fToWake);
        }
        for (KvelUIPostEvent* event : early) {
            PostMessageW(fMessageWindow, kPostEventMessage, 0, reinterpret_cast<LPARAM>(event));
        }
        // StopWaker leaves this flag set. Without the reset, a waker started after a Finalize
        // would return at once.
        fWakerStop = false;
        fWaker = CreateThread(nullptr, 0, &WakerMain, this, 0, nullptr);
    }
}

namespace {

// A Windows path (Z:\...) as the engine's Unix path; a Unix path as it is.
bool UnixFile(const char16_t* name, std::vector<KvelSys::FileSpec>& files) {
    if (!name || name[0] == u'\0') return false;
    const KvelSys::Core::uni16string text(name);
    KvelSys::FileSpec file;
    if (UnixFileOfDosPath(text, file)) {
        files.push_back(file);
        return true;
    }
    // Wine maps only paths whose folder exists; a Unix path is taken as it
    // is, anything else is left out.
    if (text[0] == u'/') {
        files.emplace_back(KvelSys::Core::Uni16ToUtf8String(text));
        return true;
    }
    std::clog << "KvelUI: " << KvelSys::Core::Uni16ToUtf8String(text) << " names no file" << std::endl;
    return false;
}

// Sends one event for the whole list and none for an empty list, so a start without file arguments
// opens nothing.
void OpenFiles(KvelUIApplication* application, const std::vector<KvelSys::FileSpec>& files) {
    if (files.empty() || !application) return;
    KvelUIOpenFilesEvent event(files);
    application->HandleEvent(event);
}

const uint32_t kCommandLineTag = FourCharCode("cmdl");

}  // namespace

// For the line "prog -x Z:\a.txt /tmp/b.txt", argument 0 is passed over, -x is skipped for its
// dash, and the other two go to UnixFile. A leading slash marks a path here, not an option.
// Arguments that name no file are left out without ending the loop.
std::vector<KvelSys::FileSpec> KvelUIApplicationImpWin::ParseCommandLineFiles(const KvelSys::Core::uni16string& line) {
    std::vector<KvelSys::FileSpec> files;
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(reinterpret_cast<LPCWSTR>(line.c_str()), &count);
    if (!arguments) return files;
    for (int i = 1; i < count; ++i) {
        const char16_t* argument = reinterpret_cast<const char16_t*>(arguments[i]);
        if (!argument || argument[0] == u'\0' || argument[0] == u'-') continue;
        UnixFile(argument, files);
    }
    // CommandLineToArgvW returns the pointers and their text as one block, so a single LocalFree
    // releases it all. The list holds its own FileSpec values by now.
    LocalFree(arguments);
    return files;
}

std::vector<KvelSys::FileSpec> KvelUIApplicationImpWin::CommandLineFiles() {
    return ParseCommandLineFiles(reinterpret_cast<const char16_t*>(GetCommandLineW()));
}

// Needs a live frame, which is why Quit calls it before anything is taken down. rcNormalPosition
// is the frame's unmaximised place even while it is maximised, so the size to return to survives.
// With left 100 and right 900, X is 100 and Width 800.
void KvelUIApplicationImpWin::SaveFrameGeometry() {
    KvelSys::PreferencesGroupRef user = KvelSys::GetUserPreferences();
    if (!fFrame || !user) return;
    KvelSys::PreferencesGroupRef geometry = user->GetOrCreateGroup("Application")->GetOrCreateGroup("Geometry");
    WINDOWPLACEMENT placement;
    std::memset(&placement, 0, sizeof(placement));
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(fFrame, &placement)) return;
    const RECT& normal = placement.rcNormalPosition;
    geometry->SetBool("Maximized", placement.showCmd == SW_SHOWMAXIMIZED || IsZoomed(fFrame));
    geometry->SetInteger("X", normal.left);
    geometry->SetInteger("Y", normal.top);
    geometry->SetInteger("Width", normal.right - normal.left);
    geometry->SetInteger("Height", normal.bottom - normal.top);
}

void KvelUIApplicationImpWin::RestoreFrameGeometry() {
    KvelSys::PreferencesGroupRef user = KvelSys::GetUserPreferences();
    if (!fFrame || !user) return;
    KvelSys::PreferencesGroupRef application = user->GetGroup("Application");
    KvelSys::PreferencesGroupRef geometry = application ? application->GetGroup("Geometry") : application;
    if (!geometry) return;
    const int32_t width = geometry->GetInteger("Width"), height = geometry->GetInteger("Height");
    // Stored values are outside input: compared signed (a negative size
    // is no size), and kept on the screen.
    if (width <= 50 || height <= 50) return;
    // A stored width of 5000 on a virtual screen 1920 wide becomes 1920.
    const int32_t w = std::min(width, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    const int32_t h = std::min(height, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    const int64_t storedX = geometry->GetInteger("X"), storedY = geometry->GetInteger("Y");
    // Bounding the position to 2^30 either way keeps left + w and top + h below within 32 bits:
    // 2^30 plus a screen's width is still far from 2^31.
    const int32_t left = int32_t(std::clamp<int64_t>(storedX, -(int64_t(1) << 30), int64_t(1) << 30));
    const int32_t top = int32_t(std::clamp<int64_t>(storedY, -(int64_t(1) << 30), int64_t(1) << 30));
    KvelUIRect frame = MakeRect(top, left, top + h, left + w);
    KeepRectOnScreen(frame);
    // Just the corner is taken back from the adjusted rectangle; the size stays w by h.
    const int32_t x = frame.left, y = frame.top;
    WINDOWPLACEMENT placement;
    std::memset(&placement, 0, sizeof(placement));
    placement.length = sizeof(placement);
    // Fills in the fields not set below, such as the minimised and maximised positions, so that
    // SetWindowPlacement does not overwrite them with zeros.
    GetWindowPlacement(fFrame, &placement);
    placement.showCmd = geometry->GetBool("Maximized") ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement.rcNormalPosition.left = x;
    placement.rcNormalPosition.top = y;
    placement.rcNormalPosition.right = x + w;
    placement.rcNormalPosition.bottom = y + h;
    SetWindowPlacement(fFrame, &placement);
}

// The order of the takers matters: MDI system keys first, then menu accelerators, then the web
// view, and only what none of them took is translated and dispatched. A message taken early never
// becomes a WM_CHAR, because TranslateMessage is not reached.
void KvelUIApplicationImpWin::Run() {
    OpenFiles(GetOwner(), CommandLineFiles());
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // GetMessageW gives 0 for WM_QUIT and -1 for an error. Testing it as a plain truth value
        // would take -1 for a message and dispatch an unfilled one.
        if (got == 0 || got == -1) break;
        if (fMDIClient && TranslateMDISysAccel(fMDIClient, &message)) continue;
        if (HACCEL accelerators = GetMenuBarAccelerators()) {
            // TranslateAcceleratorW returns after the frame has processed the WM_COMMAND, so the
            // command has already run when the focus pane is looked up. The pane asked for is the
            // one focused afterwards.
            if (fFrame && TranslateAcceleratorW(fFrame, accelerators, &message)) {
                // The focused pane's control sees the raw key as well.
                KvelUIPane* focus = GetOwner()->GetFocusPane();
                if (focus && focus->GetImp() && focus->GetImp()->GetNativeHandle())
                    SendMessageW(static_cast<HWND>(focus->GetImp()->GetNativeHandle()), message.message,
                                 message.wParam, message.lParam);
                continue;
            }
        }
        if (TranslateWebViewAccelerator(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Must run on the thread that is in Run, since PostQuitMessage marks the calling thread's own
// queue. It returns at once; the loop ends when GetMessageW next reports the quit.
void KvelUIApplicationImpWin::Quit() {
    SaveFrameGeometry();
    PostQuitMessage(0);
}

// The waker posts to the hidden window, so it is stopped before the window is destroyed. Both
// steps check for what they take down, which lets the destructor call this again after an explicit
// call.
void KvelUIApplicationImpWin::Finalize() {
    StopWaker();
    if (fMessageWindow) {
        DestroyWindow(fMessageWindow);
        fMessageWindow = nullptr;
        fMessageWindowNumber = -1;
    }
}

void KvelUIApplicationImpWin::PostEvent(KvelUIPostEvent* event) {
    // The thread test comes first, so other threads never read fMessageWindow here. Before
    // Initialize, even the main thread's events go to the queue, from which Initialize posts them.
    if (IsMainThread() && fMessageWindow) {
        PostMessageW(fMessageWindow, kPostEventMessage, 0, reinterpret_cast<LPARAM>(event));
        return;
    }
    std::lock_guard<std::mutex> lock(fWakeGuard);
    fToWake.push_back(event);
    fWakeSignal.notify_one();
}

DWORD WINAPI KvelUIApplicationImpWin::WakerMain(void* imp) {
    static_cast<KvelUIApplicationImpWin*>(imp)->Wake();
    return 0;
}

// Body of the waker thread. It takes one event at a time from the front, which keeps the order of
// the queue. A stop request wins over waiting events: they are left in fToWake for StopWaker to
// clear.
void KvelUIApplicationImpWin::Wake() {
    std::unique_lock<std::mutex> lock(fWakeGuard);
    for (;;) {
        fWakeSignal.wait(lock, [this] { return fWakerStop || !fToWake.empty(); });
        if (fWakerStop) return;
        KvelUIPostEvent* event = fToWake.front();
        fToWake.pop_front();
        const HWND target = fMessageWindow;
        // Posting can retry for 10000 rounds with a sleep of at least a millisecond each. Holding
        // the lock through that would block every thread calling PostEvent.
        lock.unlock();
        // A full queue refuses a message for a moment; none is lost. An
        // event left unposted stays listed and runs at shut-down.
        for (int attempt = 0; attempt < 10000; ++attempt) {
            if (PostMessageW(target, kPostEventMessage, 0, reinterpret_cast<LPARAM>(event))) break;
            // A destroyed window would refuse each further attempt, so the retries end here.
            if (!IsWindow(target)) break;
            Sleep(1);
        }
        lock.lock();
    }
}

void KvelUIApplicationImpWin::StopWaker() {
    if (!fWaker) return;
    {
        // Setting the flag under the lock keeps the waker from missing it between testing its
        // condition and going to sleep. The block ends before the wait below because Wake needs
        // the same lock to return.
        std::lock_guard<std::mutex> lock(fWakeGuard);
        fWakerStop = true;
        fWakeSignal.notify_all();
    }
    WaitForSingleObject(fWaker, INFINITE);
    CloseHandle(fWaker);
    fWaker = nullptr;
    std::lock_guard<std::mutex> lock(fWakeGuard);
    // Drops only the pointers; the events themselves are not deleted here.
    fToWake.clear();
}

void KvelUIApplicationImpWin::RequestAttention(bool on) {
    if (!fFrame) return;
    FLASHWINFO flash;
    std::memset(&flash, 0, sizeof(flash));
    flash.cbSize = sizeof(flash);
    flash.hwnd = fFrame;
    // FLASHW_TIMERNOFG keeps the taskbar button flashing until the frame comes to the foreground;
    // turning attention off ends it earlier.
    flash.dwFlags = on ? (FLASHW_TRAY | FLASHW_TIMERNOFG) : FLASHW_STOP;
    FlashWindowEx(&flash);
}

// Branches that return have dealt with the message; the others fall through to DefFrameProcW,
// which an MDI frame needs in place of DefWindowProcW. The catch keeps C++ exceptions from
// unwinding through the system's calling code.
LRESULT CALLBACK KvelUIApplicationImpWin::FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    KeepImp(window, message, lParam);
    KvelUIApplicationImpWin* imp = ImpOfWindow(window);
    // Read once at the top, so the final DefFrameProcW still gets the client's handle after the
    // WM_DESTROY branch has cleared the member.
    HWND client = imp ? imp->fMDIClient : nullptr;
    try {
        if (imp && message == WM_CLOSE) {
            // Closing is only a request: the quit command goes through the application, and
            // returning 0 keeps the default handling from destroying the frame.
            imp->GetOwner()->CommandWalk(FourCharCode("quit"));
            return 0;
        }
        // The high word is 0 for a menu choice and 1 for an accelerator; larger values are control
        // notifications. A command RunMenuCommand does not take goes on to DefFrameProcW, which
        // handles the window menu's child entries, numbered from kFirstMDIChild.
        if (imp && message == WM_COMMAND && HIWORD(wParam) <= 1 && RunMenuCommand(LOWORD(wParam))) return 0;
        if (imp && message == WM_INITMENU) return 0;
        if (message == WM_MEASUREITEM && MeasureMenuItemImage(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
        if (message == WM_DRAWITEM && DrawMenuItemImage(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
        if (imp && message == WM_INITMENUPOPUP) {
            UpdatePopupMenu(reinterpret_cast<HMENU>(wParam));
            return 0;
        }
        if (imp && message == WM_ACTIVATEAPP) {
            KvelUIEvent event(FourCharCode(wParam ? "acta" : "daca"));
            imp->GetOwner()->HandleEvent(event);
        }
        if (imp && message == WM_COPYDATA) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            if (data && data->dwData == kCommandLineTag) {
                // Read within the block: the text ends at its first zero or
                // at the block's end, whichever comes first.
                const auto* text = static_cast<const char16_t*>(data->lpData);
                // cbData counts bytes: a block of 11 bytes gives 5 whole units, and the odd byte
                // is not read. The text must start with a program name, because
                // ParseCommandLineFiles passes over the first argument.
                const size_t units = text ? data->cbData / sizeof(char16_t) : 0;
                size_t length = 0;
                while (length < units && text[length] != u'\0') ++length;
                OpenFiles(imp->GetOwner(), ParseCommandLineFiles(KvelSys::Core::uni16string(text ? text : u"", length)));
                ShowWindow(window, SW_SHOW);
                return TRUE;
            }
        }
        if (imp && message == WM_DROPFILES) {
            const HDROP drop = reinterpret_cast<HDROP>(wParam);
            std::vector<KvelSys::FileSpec> files;
            // The index 0xFFFFFFFF asks for the number of files. All names are read before
            // DragFinish, which frees the drop handle.
            const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                char16_t name[MAX_PATH + 1] = {};
                if (DragQueryFileW(drop, i, reinterpret_cast<LPWSTR>(name), MAX_PATH + 1) > 0) UnixFile(name, files);
            }
            DragFinish(drop);
            if (!files.empty()) {
                OpenFiles(imp->GetOwner(), files);
                ShowWindow(window, SW_SHOWNORMAL);
            }
            return 0;
        }
        if (imp && message == WM_MOUSEMOVE) {
            // The words read signed: a captured pointer left of or above the
            // frame has negative places, not ones near 65535.
            POINT at{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
            ClientToScreen(window, &at);
            KvelUIPointerRecord record;
            record.v = at.y;
            record.h = at.x;
            record.modifiers = GetMouseKeyModifiers(wParam);
            imp->GetOwner()->PointerMoved(record);
        }
        if (imp && message == WM_ACTIVATE && client) {
            // The frame's activation is its active document window's: the
            // system tells the child nothing when the frame alone changes.
            auto* document = reinterpret_cast<KvelUIWindow*>(GetWindowLongPtrW(
                reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0)), GWLP_USERDATA));
            // The user data may be null, as when no document is active, or may not belong to a
            // living window, so it is checked before any use.
            if (!KvelUIWindow::IsLiveWindow(document)) document = nullptr;
            KvelUIApplication* application = imp->GetOwner();
            if (LOWORD(wParam) != WA_INACTIVE) {
                // The default handling runs first here, so the document's activation event follows
                // the system's own. Returning its result keeps the call at the end from handling
                // the message twice.
                const LRESULT result = DefFrameProcW(window, client, message, wParam, lParam);
                if (document) {
                    KvelUIPointerEvent<KvelUIWindow> activated(FourCharCode("actw"), document);
                    application->HandleEvent(activated);
                }
                return result;
            }
            // On leaving, the focused pane is told before its window is, and the default handling
            // comes last, the reverse of the way in.
            if (KvelUIPane* focus = application->GetFocusPane()) {
                KvelUIPointerEvent<KvelUIPane> left(FourCharCode("foou"), focus);
                application->HandleEvent(left);
            }
            if (document) {
                KvelUIPointerEvent<KvelUIWindow> deactivated(FourCharCode("dacw"), document);
                application->HandleEvent(deactivated);
            }
        }
        if (imp && message == WM_MOVE && client) {
            // Document windows keep their place in the client as the frame
            // moves; their panes' places on the screen change all the same.
            for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                auto* document = reinterpret_cast<KvelUIWindow*>(GetWindowLongPtrW(child, GWLP_USERDATA));
                if (KvelUIWindow::IsLiveWindow(document)) document->FrameChanged();
            }
        }
        if (imp && message == WM_DESTROY) {
            imp->fFrame = nullptr;
            imp->fMDIClient = nullptr;
        }
    } catch (...) {
        ReportWin32Failure("the frame window");
    }
    return DefFrameProcW(window, client, message, wParam, lParam);
}

LRESULT CALLBACK KvelUIApplicationImpWin::MessageWindowProc(HWND window, UINT message, WPARAM wParam,
                                                            LPARAM lParam) {
    KeepImp(window, message, lParam);
    if (message == kPostEventMessage) {
        KvelUIApplicationImpWin* imp = ImpOfWindow(window);
        try {
            // The message carries only the event's address, and RunPostedEvent decides whether it
            // is run. An exception ends with this event and the loop goes on.
            if (imp && imp->GetOwner()->RunPostedEvent(reinterpret_cast<KvelUIPostEvent*>(lParam))) return 0;
        } catch (...) {
            ReportWin32Failure("a posted event");
            return 0;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HINSTANCE GetApplicationInstance(KvelUIApplication* application) {
    KvelUIApplicationImpWin* imp = AsWin(application);
    return imp ? imp->GetInstance() : nullptr;
}

HWND GetFrameWindowHandle(KvelUIApplication* application) {
    KvelUIApplicationImpWin* imp = AsWin(application);
    return imp ? imp->GetFrameWindow() : nullptr;
}

HWND GetMDIClientHandle(KvelUIApplication* application) {
    KvelUIApplicationImpWin* imp = AsWin(application);
    return imp ? imp->GetMDIClient() : nullptr;
}

namespace {

// GetKeyState is negative when the key is down; its lowest bit is only the toggle state. It
// reports the keys as of the message being handled, not of this instant.
uint32_t CurrentModifiers() {
    uint32_t state = 0;
    if (GetKeyState(VK_CONTROL) < 0) state |= kModifierControl;
    if (GetKeyState(VK_SHIFT) < 0) state |= kModifierShift;
    if (GetKeyState(VK_MENU) < 0) state |= kModifierAlt;
    return state;
}

// Covers 0 to 31 and 127 to 159, so Enter (13) counts and a no-break space (160) does not. Zero
// counts too, which is how a key without a character is sorted with the control keys.
bool IsControlCharacter(char16_t c) { return c < 32 || (c >= 127 && c <= 159); }

// A character message brings the character but not its virtual key, so the key is remembered here
// from the last key message.
uint32_t gLastKey = 0;

}  // namespace

// Each press should act once though it may bring two messages. For the A key, the key down is
// marked handled and the following WM_CHAR is left open. For Enter it is the other way round: the
// key down stays open and the WM_CHAR with 13 is marked. F1 maps to character 0, so its key down
// stays open as well. A key up is never marked.
std::unique_ptr<KvelUIKeyboardEvent> MakeKeyboardEvent(UINT message, WPARAM keyOrCharacter) {
    const uint32_t keyDown = FourCharCode("keyd");
    std::unique_ptr<KvelUIKeyboardEvent> event;
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP || message == WM_SYSKEYUP) {
        gLastKey = static_cast<uint32_t>(keyOrCharacter);
        // The whole unit: a character beyond Latin-1's first half stays
        // itself (é is U+00E9, not a sign-extended byte).
        const char16_t character =
            static_cast<char16_t>(MapVirtualKeyW(static_cast<UINT>(keyOrCharacter), MAPVK_VK_TO_CHAR) & 0xFFFF);
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        event = std::make_unique<KvelUIKeyboardEvent>(down ? keyDown : FourCharCode("keyu"), gLastKey,
                                                      CurrentModifiers(), character,
                                                      KvelSys::Core::uni16string(1, character));
        if (down && !IsControlCharacter(character)) event->SetHandled();
    } else if (message == WM_CHAR || message == WM_SYSCHAR) {
        const char16_t character = static_cast<char16_t>(keyOrCharacter & 0xFFFF);
        event = std::make_unique<KvelUIKeyboardEvent>(keyDown, gLastKey, 0, character,
                                                      KvelSys::Core::uni16string(1, character));
        if (IsControlCharacter(character)) event->SetHandled();
    } else {
        event = std::make_unique<KvelUIKeyboardEvent>(keyDown, gLastKey, 0, u'\0', KvelSys::Core::uni16string());
    }
    return event;
}

// Call it with WM_KEYDOWN or WM_KEYUP only: any other message, WM_SYSKEYDOWN included, would end
// in KeyUp.
KeyTaker RouteKeyMessage(KvelUIApplication& application, UINT message, uint32_t key) {
    if (std::unique_ptr<KvelUIKeyboardEvent> event = MakeKeyboardEvent(message, key)) {
        application.ProcessEvent(*event);
        if (event->IsHandled()) return KeyTaker::kChain;
    }
    const KvelUIKeyRecord record{key, static_cast<uint32_t>(GetKeyModifiers())};
    const bool taken = message == WM_KEYDOWN ? application.KeyDown(record) : application.KeyUp(record);
    return taken ? KeyTaker::kApplication : KeyTaker::kNobody;
}

// Checks one UTF-16 unit at a time, so a character outside the basic plane is checked as two
// separate halves.
bool CharacterPasses(KvelUIApplication& application, WPARAM character) {
    KvelUITextRecord text;
    text.text.push_back(static_cast<char16_t>(character));
    return application.FilterTextInput(text);
}

}  // namespace KvelUI

/*
 * Carries a portable window on a real HWND. Create chooses between an MDI child and a top-level
 * window, and both kinds share one window procedure, which finds the portable window through
 * GWLP_USERDATA and passes the message to Handle. Handle turns messages into events, broadcasts
 * and calls on that window, then mostly lets the system's default procedure run as well.
 * Rectangles are in screen coordinates throughout, and the content rectangle leaves out the
 * toolbar's band. A modal dialog remembers the windows it disabled, and they must be enabled again
 * before it is hidden or destroyed.
 */
#include "KvelUIWindowImpWin.h"

#include <commctrl.h>

#include <algorithm>

#include "KvelUIMenuImpWin.h"

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIEvent.h"
#include "KvelUIPane.h"
#include "KvelUIPaneImpWin.h"
#include "KvelUIToolbar.h"
#include "KvelUIWin32Support.h"
#include "KvelUIWindowList.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

const char16_t kWindowClass[] = u"ZRNWindowClass";
const char16_t kMDIChildClass[] = u"ZRNMDIChildWindowClass";

// The pointer stored in the window is checked against the live windows before use, so a message
// that comes after its owner has gone finds null.
KvelUIWindow* WindowOf(HWND window) {
    KvelUIWindow* owner = reinterpret_cast<KvelUIWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return KvelUIWindow::IsLiveWindow(owner) ? owner : nullptr;
}

struct DisableOthers {
    HWND keep;
    std::vector<HWND>* disabled;
};

BOOL CALLBACK DisableOne(HWND window, LPARAM parameter) {
    auto* request = reinterpret_cast<DisableOthers*>(parameter);
    // Only windows that are visible and enabled now are taken and remembered. One that an outer
    // dialog has already disabled is left off the list, so closing the inner dialog does not wake
    // it too early.
    if (window != request->keep && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        request->disabled->push_back(window);
    }
    return TRUE;
}

bool AcceptsInput(KvelUIWindow* window) {
    KvelUIWindowImp* imp = window->GetImp();
    const HWND handle = imp ? static_cast<HWND>(imp->GetNativeHandle()) : nullptr;
    // An MDI child keeps its own enabled state when the frame around it is disabled, so the root
    // window is asked as well.
    return handle && IsWindowEnabled(handle) && IsWindowEnabled(GetAncestor(handle, GA_ROOT));
}

// The work area or the whole of the screen that holds most of the
// rectangle (the main screen when none does).
KvelUIRect MonitorRect(const KvelUIRect& rect, bool workArea) {
    RECT area = ToRECT(rect);
    MONITORINFO info;
    info.cbSize = sizeof(info);
    const HMONITOR monitor = MonitorFromRect(&area, MONITOR_DEFAULTTOPRIMARY);
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return MakeRect(0, 0, GetSystemMetrics(SM_CYSCREEN), GetSystemMetrics(SM_CXSCREEN));
    return FromRECT(workArea ? info.rcWork : info.rcMonitor);
}

}  // namespace

KvelUIWindowImpWin::~KvelUIWindowImpWin() {
    // The other windows are enabled before this one goes. If they were still disabled at that
    // moment, Windows could not activate any of them and might bring another program forward.
    EnableDisabled();
    if (fToolTip) DestroyWindow(fToolTip);
    fToolTip = nullptr;
    if (!fHandle) return;
    const HWND handle = fHandle;
    // Both links are cut before the window is destroyed, because destruction sends more messages.
    // With the user data at zero, WindowProc finds no owner and gives them to the default
    // procedure; otherwise it would reach a half-destroyed object and take the handle again.
    fHandle = nullptr;
    SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
    // An MDI child has to be destroyed through its client, which keeps its own record of the
    // children and of the active one.
    if (fMDIChild && fMDIClient && IsWindow(fMDIClient))
        SendMessageW(fMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(handle), 0);
    else
        DestroyWindow(handle);
}

KvelUIWindowImpWin* KvelUIWindowImpWin::FromWindow(KvelUIWindow* window) {
    return window ? dynamic_cast<KvelUIWindowImpWin*>(window->GetImp()) : nullptr;
}

// The flags, the client and fMDIChild are set before the window is made, since messages already
// reach Handle during creation and DefaultProc picks its procedure by fMDIChild. A document window
// becomes an MDI child only when the application has a client; without one it is made as an
// ordinary top-level window.
bool KvelUIWindowImpWin::Create(uint32_t flags, const KvelUIRect& frame) {
    fFlags = flags;
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const HWND frameWindow = GetFrameWindowHandle(application);
    const uint32_t type = flags & kWindowTypeMask;
    const uint32_t behaviour = flags & kWindowClassMask;
    fMDIClient = GetMDIClientHandle(application);
    fMDIChild = type == kWindowTypeDocument && fMDIClient != nullptr;
    if (fMDIChild) {
        if (!RegisterWindowClassOnce(kMDIChildClass, &WindowProc, instance,
                                     reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
            return false;
        // The frame comes in screen coordinates, but an MDI child is placed relative to its
        // client. With the client's origin at (50, 80), a frame at left 150, top 200 gives x 100,
        // y 120.
        POINT origin{frame.left, frame.top};
        ScreenToClient(fMDIClient, &origin);
        MDICREATESTRUCTW create = {};
        create.szClass = reinterpret_cast<LPCWSTR>(kMDIChildClass);
        create.szTitle = u"";
        create.hOwner = instance;
        create.x = origin.x;
        create.y = origin.y;
        create.cx = RectWidth(frame);
        create.cy = RectHeight(frame);
        create.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
        // The portable window travels in lParam here, and as the creation parameter for top-level
        // windows. WindowProc unpacks both forms in WM_NCCREATE.
        create.lParam = reinterpret_cast<LPARAM>(GetWindow());
        fHandle = reinterpret_cast<HWND>(SendMessageW(fMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
        // The client shows a new child at once; the portable window shows
        // it when it wants.
        if (fHandle) ShowWindow(fHandle, SW_HIDE);
        return fHandle != nullptr;
    }
    if (!RegisterWindowClassOnce(kWindowClass, &WindowProc, instance, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
        return false;
    DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    DWORD extended = 0;
    // The type decides the style, except that a palette gets the tool window look whatever its
    // type. Of these only type 5 also stays above all ordinary windows. Types that match neither
    // branch keep the overlapped style.
    if (type == 3 || type == 4 || type == 5 || behaviour == kWindowClassPalette) {
        style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
        extended = WS_EX_TOOLWINDOW | (type == 5 ? WS_EX_TOPMOST : 0);
    } else if (type >= 6 && type <= 8) {
        style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
        extended = WS_EX_DLGMODALFRAME;
    }
    fHandle = CreateWindowExW(extended, reinterpret_cast<LPCWSTR>(kWindowClass), u"", style, frame.left, frame.top,
                              RectWidth(frame), RectHeight(frame), frameWindow, nullptr, instance, GetWindow());
    return fHandle != nullptr;
}

// SetToolbar compares with the toolbar the portable window still holds, so that window must not
// have let go of it before this call.
void KvelUIWindowImpWin::Destroy() { SetToolbar(nullptr); }

void KvelUIWindowImpWin::CreateTooltips() {
    if (!fHandle || fToolTip) return;
    fToolTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, fHandle, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (!fToolTip) return;
    SetWindowPos(fToolTip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Setting a maximum width is what lets the control break a long tip into several lines;
    // without it a tip stays on one line.
    SendMessageW(fToolTip, TTM_SETMAXTIPWIDTH, 0, 600);
}

HWND KvelUIWindowImpWin::ToolbarControl() {
    const std::shared_ptr<KvelUIToolbar>& toolbar = GetWindow()->GetToolbar();
    if (!fHandle || !toolbar || !toolbar->GetImp()) return nullptr;
    return static_cast<HWND>(toolbar->GetImp()->GetPlatformToolbar(GetWindow()));
}

// The present toolbar is read from the portable window, so this has to run before the window
// stores the new one. Passing the same toolbar again does nothing, and null only detaches. Without
// a window handle the old one is still detached but the new one is not attached.
void KvelUIWindowImpWin::SetToolbar(KvelUIToolbar* toolbar) {
    KvelUIToolbar* current = GetWindow()->GetToolbar().get();
    if (current == toolbar) return;
    if (current && current->GetImp()) current->GetImp()->DetachFromWindow(GetWindow());
    if (!toolbar || !toolbar->GetImp() || !fHandle) return;
    toolbar->GetImp()->AttachToWindow(GetWindow());
    if (const HWND control = static_cast<HWND>(toolbar->GetImp()->GetPlatformToolbar(GetWindow())))
        ShowWindow(control, SW_SHOWNORMAL);
}

bool KvelUIWindowImpWin::HasToolbar() { return GetWindow()->GetToolbar() != nullptr; }

int32_t KvelUIWindowImpWin::GetToolbarHeight() {
    // The band ends where the control does, whatever its buttons made of
    // its height; a hidden control takes none (asked by
    // its own style: a window not yet shown has its band all the same).
    const HWND control = ToolbarControl();
    // IsWindowVisible would also ask the parents and answer no for a window not yet shown, so the
    // control's own style bit is read instead.
    if (!control || !(GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE)) return 0;
    RECT band;
    GetWindowRect(control, &band);
    POINT origin{0, 0};
    ClientToScreen(fHandle, &origin);
    // Measured from the top of the client area to the bottom of the control: a client origin at y
    // 130 and a control ending at y 166 give 36. A control that ends above the client area counts
    // as 0.
    return std::max<int32_t>(0, band.bottom - origin.y);
}

KvelUIRect KvelUIWindowImpWin::GetContentRect() {
    if (!fHandle) return KvelUIRect();
    RECT client;
    GetClientRect(fHandle, &client);
    MapWindowPoints(fHandle, nullptr, reinterpret_cast<POINT*>(&client), 2);
    // The toolbar's band is taken off the top, but never past the bottom, so a window lower than
    // its toolbar has an empty content and not one of negative height.
    client.top = std::min<LONG>(client.bottom, client.top + GetToolbarHeight());
    return FromRECT(client);
}

KvelUIRect KvelUIWindowImpWin::GetFrameRect() {
    if (!fHandle) return KvelUIRect();
    RECT frame;
    GetWindowRect(fHandle, &frame);
    return FromRECT(frame);
}

// The borders are measured from the present frame and content and laid around the new content.
// With a frame top of 100 and a content top of 130, a wanted content top of 200 gives a frame top
// of 170. fFrameOnly has to be set first, because SetFrameRect makes the system ask for the size
// limits, and WM_GETMINMAXINFO reads the flag.
void KvelUIWindowImpWin::SetContentRect(const KvelUIRect& rect) {
    const KvelUIRect frame = GetFrameRect(), content = GetContentRect();
    fFrameOnly = RectWidth(rect) <= 0 || RectHeight(rect) <= 0;
    SetFrameRect(MakeRect(rect.top - (content.top - frame.top), rect.left - (content.left - frame.left),
                          rect.bottom + (frame.bottom - content.bottom), rect.right + (frame.right - content.right)));
}

void KvelUIWindowImpWin::SetFrameRect(const KvelUIRect& rect) {
    if (!fHandle) return;
    RECT place = ToRECT(rect);
    // SetWindowPos places a child relative to its parent's client area, so the screen rectangle is
    // converted for an MDI child.
    if (fMDIChild) MapWindowPoints(nullptr, fMDIClient, reinterpret_cast<POINT*>(&place), 2);
    SetWindowPos(fHandle, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void KvelUIWindowImpWin::Show(KvelUIWindow* parent) {
    if (!fHandle) return;
    // The list is filled once per showing. A second Show without a Hide between them finds it
    // filled and keeps the first set. Only the windows of the calling thread are gone through, and
    // MDI children are not among them: they are blocked by their disabled frame.
    if ((fFlags & kWindowClassMask) == kWindowClassModalDialog && fDisabled.empty()) {
        DisableOthers request{fHandle, &fDisabled};
        EnumThreadWindows(GetCurrentThreadId(), &DisableOne, reinterpret_cast<LPARAM>(&request));
    }
    ShowWindow(fHandle, SW_SHOW);
}

void KvelUIWindowImpWin::EnableDisabled() {
    // Windows that died meanwhile are skipped.
    for (HWND window : fDisabled)
        if (IsWindow(window)) EnableWindow(window, TRUE);
    fDisabled.clear();
}

// The other windows are enabled before this one disappears, so that Windows can hand the
// activation back to one of them.
void KvelUIWindowImpWin::Hide() {
    EnableDisabled();
    if (fHandle) ShowWindow(fHandle, SW_HIDE);
}

bool KvelUIWindowImpWin::IsVisible() { return fHandle && IsWindowVisible(fHandle); }

bool KvelUIWindowImpWin::IsMinimized() { return fHandle && IsIconic(fHandle); }

void KvelUIWindowImpWin::BringToFront() {
    if (!fHandle) return;
    if (fMDIChild) {
        SendMessageW(fMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(fHandle), 0);
        return;
    }
    SetWindowPos(fHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(fHandle);
}

void KvelUIWindowImpWin::ShowTitle() {
    if (!fHandle) return;
    // The star is added only to the text shown. fTitle stays as it was given, so GetTitle returns
    // it without the mark.
    const KvelSys::Core::uni16string shown = fModified ? fTitle + u"*" : fTitle;
    SetWindowTextW(fHandle, reinterpret_cast<LPCWSTR>(shown.c_str()));
}

void KvelUIWindowImpWin::SetTitle(const KvelSys::Core::uni16string& title) {
    fTitle = title;
    ShowTitle();
}

void KvelUIWindowImpWin::SetModified(bool modified) {
    if (modified == fModified) return;
    fModified = modified;
    ShowTitle();
}

bool KvelUIWindowImpWin::IsActive() {
    if (!fHandle) return false;
    // A palette counts as active whichever window has the activation.
    if ((fFlags & kWindowClassMask) == kWindowClassPalette) return true;
    if (fMDIChild) return reinterpret_cast<HWND>(SendMessageW(fMDIClient, WM_MDIGETACTIVE, 0, 0)) == fHandle;
    return GetActiveWindow() == fHandle;
}

KvelUIRect KvelUIWindowImpWin::GetWholeScreenRect(const KvelUIRect& rect) { return MonitorRect(rect, false); }

KvelUIRect KvelUIWindowImpWin::GetScreenRect(const KvelUIRect& rect) { return MonitorRect(rect, true); }

void KvelUIWindowImpWin::BroadcastRect(uint32_t code) {
    BroadcastMoveWindowParameters parameter(GetWindow(), GetFrameRect());
    GetWindow()->BroadcastMessage(code, &parameter);
}

LRESULT KvelUIWindowImpWin::DefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return fMDIChild ? DefMDIChildProcW(window, message, wParam, lParam)
                     : DefWindowProcW(window, message, wParam, lParam);
}

// Cases that break go on to the default procedure after the portable window has been told; cases
// that return have dealt with the message completely. An exception thrown here is caught in
// WindowProc.
LRESULT KvelUIWindowImpWin::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    KvelUIWindow* owner = GetWindow();
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    auto activation = [&](bool active) {
        KvelUIPointerEvent<KvelUIWindow> event(FourCharCode(active ? "actw" : "dacw"), owner);
        // The application hands the event on to the window itself.
        if (application)
            application->HandleEvent(event);
        else
            owner->HandleEvent(event);
    };
    switch (message) {
        case WM_MEASUREITEM:
            if (MeasureMenuItemImage(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case WM_DRAWITEM:
            if (DrawMenuItemImage(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case WM_ACTIVATE:
            // An MDI child reports its activation through WM_MDIACTIVATE below, so this message is
            // left to the other windows.
            if (!fMDIChild) activation(LOWORD(wParam) != WA_INACTIVE);
            break;
        case WM_MDIACTIVATE:
            // The client sends this to both children concerned: wParam is the one losing the
            // activation, lParam the one gaining it. Each window therefore compares both with
            // itself and reports only its own side.
            if (reinterpret_cast<HWND>(wParam) == window) activation(false);
            if (reinterpret_cast<HWND>(lParam) == window) activation(true);
            break;
        case WM_CLOSE:
            // Returning 0 keeps the default procedure from destroying the window by itself. If
            // AttemptClose refuses, the window simply stays open.
            if (owner->AttemptClose()) owner->Close();
            return 0;
        case WM_GETMINMAXINFO: {
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            uint32_t minimumWidth = 0, minimumHeight = 0, maximumWidth = 0, maximumHeight = 0;
            owner->GetSizeLimits(minimumWidth, minimumHeight, maximumWidth, maximumHeight);
            const KvelUIRect frame = GetFrameRect(), content = GetContentRect();
            // The portable limits are for the content, while Windows wants them for the frame, so
            // the difference is added; it includes the toolbar's band. A minimum width of 300 with
            // a frame of 408 around a content of 400 becomes 308. A limit of 0 means none and
            // leaves the system's value alone.
            const LONG extraWidth = RectWidth(frame) - RectWidth(content);
            const LONG extraHeight = RectHeight(frame) - RectHeight(content);
            if (minimumWidth) limits->ptMinTrackSize.x = static_cast<LONG>(minimumWidth) + extraWidth;
            if (minimumHeight) limits->ptMinTrackSize.y = static_cast<LONG>(minimumHeight) + extraHeight;
            if (maximumWidth) limits->ptMaxTrackSize.x = static_cast<LONG>(maximumWidth) + extraWidth;
            if (maximumHeight) limits->ptMaxTrackSize.y = static_cast<LONG>(maximumHeight) + extraHeight;
            // A shaded window keeps only its frame, also when it is moved.
            if (fFrameOnly) {
                // This comes after the minimum from the window's own limits, so that a shaded
                // window may go below that as well.
                limits->ptMinTrackSize.x = std::min(limits->ptMinTrackSize.x, extraWidth);
                limits->ptMinTrackSize.y = std::min(limits->ptMinTrackSize.y, extraHeight);
            }
            break;
        }
        case WM_ENTERSIZEMOVE:
            fMoveTracker.Begin();
            BroadcastRect(FourCharCode("mwis"));
            break;
        case WM_EXITSIZEMOVE:
            BroadcastRect(FourCharCode("mwie"));
            break;
        case WM_MOVING:
        case WM_SIZING: {
            auto* proposed = reinterpret_cast<RECT*>(lParam);
            // The tracker is given the proposed frame and its answer is written back. Windows uses
            // the changed rectangle for the drag, and TRUE tells it that the message was handled.
            if (!proposed) break;
            *proposed = ToRECT(
                fMoveTracker.Track(*owner, FourCharCode(message == WM_MOVING ? "mwim" : "mwsi"), FromRECT(*proposed)));
            return TRUE;
        }
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL: {
            // The wheel scrolls what lies under the pointer, which need not
            // be in the window that has the focus.
            KvelUIPointerRecord record;
            // The halves are read as signed numbers, since a screen left of or above the main one
            // has negative coordinates: 0xFF38 means -200, not 65336.
            record.v = static_cast<short>(HIWORD(lParam));
            record.h = static_cast<short>(LOWORD(lParam));
            record.modifiers = GetMouseKeyModifiers(LOWORD(wParam));
            const int32_t notches = WheelNotchesFromDelta(GET_WHEEL_DELTA_WPARAM(wParam));
            // A tilt to the right has a positive delta and moves the view right.
            record.wheelAxis = message == WM_MOUSEWHEEL ? 1 : 0;
            record.wheelDelta = message == WM_MOUSEWHEEL ? notches : -notches;
            KvelUIWindow* target =
                WindowAtScreenPoint({static_cast<int32_t>(record.v), static_cast<int32_t>(record.h)});
            // A window a modal session disabled is not scrolled from outside.
            if (target && target != owner && !AcceptsInput(target)) target = nullptr;
            // Where no window of the program lies under the pointer, or the one there takes no
            // input, the window that got the message is scrolled. If nothing scrolled, the default
            // procedure gets the message.
            if ((target ? target : owner)->ScrollWheel(record)) return 0;
            break;
        }
        case WM_SIZE:
        case WM_MOVE:
            // The default procedure must still see these messages: for an MDI child it keeps the
            // client's scroll bars and the maximized state up to date.
            owner->FrameChanged();
            break;
        // The window itself holds the focus while none of its panes does:
        // its keys go to the command chain all the same.
        case WM_KEYDOWN:
        case WM_KEYUP: {
            if (!application) break;
            const KeyTaker taker = RouteKeyMessage(*application, message, static_cast<uint32_t>(wParam));
            // A document window's client still sees keys only a link took
            // (its own window shortcuts among them).
            if (taker == KeyTaker::kApplication || (taker == KeyTaker::kChain && !fMDIChild)) return 0;
            break;
        }
        case WM_CHAR:
            if (application && !CharacterPasses(*application, wParam)) return 0;
            break;
        default:
            break;
    }
    return DefaultProc(window, message, wParam, lParam);
}

LRESULT CALLBACK KvelUIWindowImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A few messages, such as WM_GETMINMAXINFO, can come before this one. The user data is still
    // zero then, so they find no owner and get the default answer.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        LPARAM owner = reinterpret_cast<LPARAM>(create->lpCreateParams);
        // An MDI child gets its creation record through the client.
        if (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_MDICHILD)
            owner = reinterpret_cast<const MDICREATESTRUCTW*>(create->lpCreateParams)->lParam;
        SetWindowLongPtrW(window, GWLP_USERDATA, owner);
    }
    KvelUIWindow* owner = WindowOf(window);
    KvelUIWindowImpWin* imp = FromWindow(owner);
    // Read from the window before Handle runs, so that the default answer after an exception does
    // not depend on the imp.
    const bool child = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
    if (!imp || (imp->fHandle && imp->fHandle != window)) {
        return child ? DefMDIChildProcW(window, message, wParam, lParam)
                     : DefWindowProcW(window, message, wParam, lParam);
    }
    // The handle is taken from the first message that finds its imp, because creation sends
    // messages before the creating call returns, and methods such as GetFrameRect need fHandle by
    // then.
    if (!imp->fHandle) imp->fHandle = window;
    try {
        return imp->Handle(window, message, wParam, lParam);
    } catch (...) {
        ReportWin32Failure("a window");
    }
    return child ? DefMDIChildProcW(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace KvelUI

/*
 * Joins a pane to its native window: Subclass stores the pane in the window's user data and puts
 * SharedProc in front of the control's own procedure. SharedProc finds the pane's imp and calls
 * WindowProc, which turns native messages into pane, window and application events and passes what
 * it does not consume to the previous procedure. Notices that controls send to their parents are
 * reflected to the imp of the control. Buffered painting runs from BeginBuffer through the pane
 * tree to EndBuffer. Click counting and the last mouse place are shared by all panes, so this code
 * belongs to the UI thread.
 */
#include "KvelUIPaneImpWin.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIEvent.h"
#include "KvelUIMenu.h"
#include "KvelUICursor.h"
#include "KvelUIDragAndDrop.h"
#include "KvelUIDrawingImpWin.h"
#include "KvelUIThemeImpWin.h"
#include "KvelUIWin32Support.h"
#include "KvelUIWindow.h"
#include "KvelUIWindowImpWin.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

// The shared statics of the pane procedure (UI thread).
KvelUIPointD gLastMouse;
// Where the current series of clicks began; later presses of the same series do not move it.
KvelUIPointD gLastClick;
int32_t gClickCount = 0;
DWORD gLastClickTime = 0;

// With an application the event goes to it alone. Without one, the window hears of a gained focus
// before the pane does, and a lost focus reaches just the pane.
void SendFocusEvent(KvelUIPane* pane, uint32_t code) {
    KvelUIPointerEvent<KvelUIPane> event(code, pane);
    // The application hands the event on to the pane and its window.
    if (KvelUIApplication* application = KvelUIApplication::GetApplication()) {
        application->HandleEvent(event);
        return;
    }
    if (code == FourCharCode("foin") && pane->GetWindow()) pane->GetWindow()->HandleEvent(event);
    pane->HandleEvent(event);
}

}  // namespace

// Builds a bit set: 1 for Control, 2 for Shift and 8 for Alt, so Control with Alt gives 9. A
// negative key state means that the key is down.
int32_t GetKeyModifiers() {
    int32_t modifiers = 0;
    if (GetKeyState(VK_CONTROL) < 0) modifiers |= 1;
    if (GetKeyState(VK_SHIFT) < 0) modifiers |= 2;
    if (GetKeyState(VK_MENU) < 0) modifiers |= 8;
    return modifiers;
}

// The same bits for a mouse message. Control and Shift come from the message itself; Alt is not
// part of it and has to be asked for.
int32_t GetMouseKeyModifiers(WPARAM wParam) {
    int32_t modifiers = 0;
    if (wParam & MK_CONTROL) modifiers |= 1;
    if (wParam & MK_SHIFT) modifiers |= 2;
    if (GetKeyState(VK_MENU) < 0) modifiers |= 8;
    return modifiers;
}

// The vertical value comes first. The halves are read as signed numbers, because a captured mouse
// can be left of or above the window: 0xFFFF is -1, not 65535.
KvelUIPointD PointFromLParam(LPARAM lParam) {
    return {static_cast<double>(static_cast<int16_t>(HIWORD(lParam))),
            static_cast<double>(static_cast<int16_t>(LOWORD(lParam)))};
}

// The buffer and the tooltip go first, as both still need the handle. The window then gets its own
// procedure back and loses its link to the pane, so that the messages sent while it is destroyed
// do not come back to this object.
KvelUIPaneImpWin::~KvelUIPaneImpWin() {
    EndBuffer();
    if (!fHandle) return;
    UnregisterTooltip();
    const HWND handle = fHandle;
    fHandle = nullptr;
    SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
    if (fPreviousProc) SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fPreviousProc));
    DestroyWindow(handle);
}

// Completes a new control with its tooltip, the default font and the pane's visibility. The
// containers below are created hidden and first show through this call.
void KvelUIPaneImpWin::Attach() {
    if (!fHandle) return;
    RegisterTooltip();
    SendMessageW(fHandle, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SetVisible(GetPane()->IsVisible());
}

void KvelUIPaneImpWin::SetText(const KvelSys::Core::uni16string& text) {
    if (fHandle) SetWindowTextW(fHandle, reinterpret_cast<LPCWSTR>(text.c_str()));
}

void KvelUIPaneImpWin::GetText(KvelSys::Core::uni16string& text) {
    text.clear();
    if (!fHandle) return;
    const int length = GetWindowTextLengthW(fHandle);
    if (length <= 0) return;
    // One place more for the terminator. The reported length can exceed the real one, so the text
    // takes the count that was actually copied.
    std::vector<char16_t> buffer(static_cast<size_t>(length) + 1);
    const int got = GetWindowTextW(fHandle, reinterpret_cast<LPWSTR>(buffer.data()), length + 1);
    text.assign(buffer.data(), static_cast<size_t>(got > 0 ? got : 0));
}

void KvelUIPaneImpWin::SetFrame(const KvelUIRect& frame) {
    // An unchanged frame is skipped, which saves a move and a repaint. The remembered frame is
    // valid for the current handle alone, so ReplaceHandle forgets it.
    if (!fHandle || (fHasLastFrame && frame == fLastFrame)) return;
    MoveWindow(fHandle, frame.left, frame.top, RectWidth(frame), RectHeight(frame), TRUE);
    fLastFrame = frame;
    fHasLastFrame = true;
}

void KvelUIPaneImpWin::RemoveChild(KvelUIPane* child) {
    KvelUIPaneImpWin* imp = PaneImpFor(child);
    // The child's window is detached but not destroyed; it still belongs to the child's imp.
    if (imp && imp->fHandle) SetParent(imp->fHandle, nullptr);
}

// Marks the area, or the whole window for null, together with the child windows. Nothing is
// painted here: that waits for the next WM_PAINT or for Update.
void KvelUIPaneImpWin::Invalidate(const KvelUIRect* rect) {
    if (!fHandle) return;
    RECT area;
    if (rect) {
        area.left = rect->left;
        area.top = rect->top;
        area.right = rect->right;
        area.bottom = rect->bottom;
    }
    RedrawWindow(fHandle, rect ? &area : nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void KvelUIPaneImpWin::SetEnabled(bool on) {
    if (fHandle) EnableWindow(fHandle, on ? TRUE : FALSE);
}

bool KvelUIPaneImpWin::IsEnabled() { return fHandle && IsWindowEnabled(fHandle); }

void KvelUIPaneImpWin::SetFocus() {
    if (fHandle) ::SetFocus(fHandle);
}

bool KvelUIPaneImpWin::HasFocus() { return GetPane()->GetWindow() && fHandle && GetFocus() == fHandle; }

void KvelUIPaneImpWin::SetVisible(bool on) {
    if (fHandle) ShowWindow(fHandle, on ? SW_SHOW : SW_HIDE);
}

// Windows counts the parents too, so a shown pane inside a hidden one is not visible.
bool KvelUIPaneImpWin::IsVisible() { return fHandle && IsWindowVisible(fHandle); }

// Takes over a new native window and destroys the old one; a null handle changes nothing. The old
// window is unhooked before it goes, so that its last messages miss this imp, and the new one is
// hooked afterwards.
void KvelUIPaneImpWin::ReplaceHandle(HWND handle) {
    if (!handle) return;
    // Has to be read first, because unregistering clears the field.
    const bool hadTooltip = fToolTip != nullptr;
    UnregisterTooltip();
    if (const HWND old = fHandle) {
        SetWindowLongPtrW(old, GWLP_USERDATA, 0);
        if (fPreviousProc) SetWindowLongPtrW(old, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fPreviousProc));
        fPreviousProc = nullptr;
        fHandle = nullptr;
        DestroyWindow(old);
    }
    fHandle = handle;
    fHasLastFrame = false;
    Subclass();
    if (hadTooltip) RegisterTooltip();
}

// Does nothing when already registered or while the window has no tooltip control, so it can be
// called again later.
void KvelUIPaneImpWin::RegisterTooltip() {
    KvelUIWindowImpWin* windowImp = KvelUIWindowImpWin::FromWindow(GetPane()->GetWindow());
    const HWND tips = windowImp ? windowImp->GetToolTipWindow() : nullptr;
    if (!fHandle || !tips || fToolTip) return;
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = fHandle;
    tool.uId = reinterpret_cast<UINT_PTR>(fHandle);
    // The text is not stored in the tooltip: it asks for it by TTN_GETDISPINFOW, sent to the
    // window named above and answered in WindowProc.
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    if (SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) fToolTip = tips;
}

void KvelUIPaneImpWin::UnregisterTooltip() {
    const HWND tips = fToolTip;
    fToolTip = nullptr;
    // The window may have taken its tooltip control along already.
    if (!tips || !fHandle || !IsWindow(tips)) return;
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    // The window and the id must be the ones used at registration, so this has to run while the
    // handle is still the old one.
    tool.hwnd = fHandle;
    tool.uId = reinterpret_cast<UINT_PTR>(fHandle);
    SendMessageW(tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Call it once for each handle. A second call would store SharedProc as the previous procedure,
// and passing a message on would then never end.
void KvelUIPaneImpWin::Subclass() {
    if (!fHandle) return;
    // The pane is stored before the procedure is swapped, since SharedProc finds its imp through
    // it.
    SetWindowLongPtrW(fHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(GetPane()));
    fPreviousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(fHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KvelUIPaneImpWin::SharedProc)));
}

LRESULT KvelUIPaneImpWin::CallPreviousProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (fPreviousProc) return CallWindowProcW(fPreviousProc, window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Hands a notice that a control sent to its parent over to that control's own imp, with the
// control as the window. Senders without an imp are left to this window's previous procedure.
LRESULT KvelUIPaneImpWin::ReflectToControl(HWND window, HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    // A reflected message still names the control as its sender, so the base WindowProc comes here
    // again. Stopping now keeps it from reflecting to itself forever.
    if (control == window) return 0;
    KvelUIPane* pane = PaneForWindow(control);
    KvelUIPaneImpWin* imp = pane ? PaneImpFor(pane) : nullptr;
    if (!imp) return CallPreviousProc(window, message, wParam, lParam);
    return imp->WindowProc(control, message, wParam, lParam);
}

KvelUIPaneImpWin* KvelUIPaneImpWin::PaneImpFor(KvelUIPane* pane) {
    return pane ? dynamic_cast<KvelUIPaneImpWin*>(pane->GetImp()) : nullptr;
}

KvelUIPane* KvelUIPaneImpWin::PaneForWindow(HWND window) {
    // The user data holds what Subclass stored, or 0 after the unhooking. It must not be used for
    // anything else on a pane's window.
    return reinterpret_cast<KvelUIPane*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Starts with the pane itself and climbs to the first one that has a native window; null when none
// has.
HWND KvelUIPaneImpWin::NativeParentOf(KvelUIPane* pane) {
    for (KvelUIPane* above = pane; above; above = above->GetParent()) {
        if (above->GetImp() && above->GetImp()->GetNativeHandle())
            return static_cast<HWND>(above->GetImp()->GetNativeHandle());
    }
    return nullptr;
}

// Opens the paint and an off-screen bitmap, once until EndBuffer. BeginPaint validates the window,
// so the update area must be asked for before this call, as WM_PAINT and Update do.
void KvelUIPaneImpWin::BeginBuffer() {
    if (fMemoryDC || !fHandle) return;
    fPaint = PAINTSTRUCT{};
    fPaintDC = BeginPaint(fHandle, &fPaint);
    if (!fPaintDC) return;
    fMemoryDC = CreateCompatibleDC(fPaintDC);
    // World transforms work in this mode alone, and EndBuffer resets one.
    SetGraphicsMode(fMemoryDC, GM_ADVANCED);
    const KvelUIRect& frame = GetPane()->GetFrame();
    // The bitmap covers the whole frame, so drawing uses the window's own coordinates. An empty
    // frame still gets one pixel, because a size of 0 would give a monochrome bitmap.
    fBufferBitmap = CreateCompatibleBitmap(fPaintDC, std::max(1, RectWidth(frame)), std::max(1, RectHeight(frame)));
    fDisplacedBitmap = SelectObject(fMemoryDC, fBufferBitmap);
    // Without a theme of this platform the dialog face shows, never an
    // uninitialised bitmap.
    KvelUIThemeImpWin* theme = KvelUIThemeImpWin::ForPane(GetPane());
    ::FillRect(fMemoryDC, &fPaint.rcPaint, theme ? theme->GetBackgroundBrush(GetPane()) : GetSysColorBrush(COLOR_BTNFACE));
}

// Copies the painted area to the window and releases what BeginBuffer made. It does nothing when
// no paint is open, and a paint that got no memory context is still ended.
void KvelUIPaneImpWin::EndBuffer() {
    if (!fMemoryDC) {
        if (fPaintDC && fHandle) EndPaint(fHandle, &fPaint);
        fPaintDC = nullptr;
        return;
    }
    const RECT& area = fPaint.rcPaint;
    // A drawing leaves its place in the window and its clip on the buffer's
    // context; the copy must read the buffer where it lies.
    ModifyWorldTransform(fMemoryDC, nullptr, MWT_IDENTITY);
    SelectClipRgn(fMemoryDC, nullptr);
    BitBlt(fPaintDC, area.left, area.top, area.right - area.left, area.bottom - area.top, fMemoryDC, area.left,
           area.top, SRCCOPY);
    // The first bitmap goes back in before the delete, since GDI does not delete a bitmap that is
    // selected. EndPaint comes last because the copy needs its context.
    SelectObject(fMemoryDC, fDisplacedBitmap);
    DeleteObject(fBufferBitmap);
    DeleteDC(fMemoryDC);
    fMemoryDC = nullptr;
    fBufferBitmap = nullptr;
    fDisplacedBitmap = nullptr;
    if (fHandle) EndPaint(fHandle, &fPaint);
    fPaintDC = nullptr;
}

// Opens the buffer on demand for a drawing. The caller does not close it: WM_PAINT and Update do
// after the tree has drawn.
HDC KvelUIPaneImpWin::GetBufferContext() {
    BeginBuffer();
    return fMemoryDC;
}

void KvelUIPaneImpWin::Draw(const KvelUIRect&) {
    if (!fDoubleBuffered || !fHandle) return;
    BeginBuffer();
    // Lets the control paint its client area into the buffer. WindowProc passes this message
    // straight to the previous procedure, so it does not start another paint.
    if (fMemoryDC) SendMessageW(fHandle, WM_PRINT, reinterpret_cast<WPARAM>(fMemoryDC), PRF_CLIENT);
}

// Paints a pending area at once instead of waiting for WM_PAINT; without one it does nothing.
void KvelUIPaneImpWin::Update() {
    RECT area;
    if (!fHandle || !GetUpdateRect(fHandle, &area, FALSE)) return;
    GetPane()->DrawTree(FromRECT(area));
    EndBuffer();
}

// Copies what the window shows now, without asking the pane to draw again. The answer is null for
// an empty frame or when a step fails.
KvelUIDrawingImage* KvelUIPaneImpWin::Snapshot() {
    const KvelUIRect& frame = GetPane()->GetFrame();
    const int32_t width = RectWidth(frame), height = RectHeight(frame);
    if (!fHandle || width <= 0 || height <= 0) return nullptr;
    HDC window = GetDC(fHandle);
    if (!window) return nullptr;
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(window, width, height) : nullptr;
    KvelUIDrawingImage* image = nullptr;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        const bool copied = BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY) != FALSE;
        // The bitmap leaves the context before it is converted and deleted.
        SelectObject(memory, old);
        if (copied) image = ImageFromBitmap(bitmap, nullptr, memory, true);
        DeleteObject(bitmap);
    }
    if (memory) DeleteDC(memory);
    ReleaseDC(fHandle, window);
    return image;
}

// Windows sends the colour question to the control's parent, so it is reflected first. On the
// second pass the control is this window: the theme's text colour is set on its context, and the
// brush returned fills its background.
LRESULT KvelUIPaneImpWin::ControlColor(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND control = reinterpret_cast<HWND>(lParam);
    if (control && control != window) return ReflectToControl(window, control, message, wParam, lParam);
    KvelUIThemeImpWin* theme = KvelUIThemeImpWin::ForPane(GetPane());
    if (!theme) return CallPreviousProc(window, message, wParam, lParam);
    const HDC context = reinterpret_cast<HDC>(wParam);
    SetBkMode(context, TRANSPARENT);
    SetTextColor(context, theme->GetTextColor(GetPane()));
    return reinterpret_cast<LRESULT>(theme->GetBackgroundBrush(GetPane()));
}

LRESULT CALLBACK KvelUIPaneImpWin::SharedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    KvelUIPane* pane = PaneForWindow(window);
    KvelUIPaneImpWin* imp = PaneImpFor(pane);
    if (!imp) return DefWindowProcW(window, message, wParam, lParam);
    try {
        return imp->WindowProc(window, message, wParam, lParam);
    } catch (...) {
        // An exception must not leave a window procedure, as the callers above it are the
        // system's. It is reported, and the message then gets its default handling.
        ReportWin32Failure("a pane window");
    }
    // The stored procedure belongs to the current handle, which may have been replaced while the
    // message was handled.
    return imp->fHandle == window ? imp->CallPreviousProc(window, message, wParam, lParam)
                                  : DefWindowProcW(window, message, wParam, lParam);
}

// Order matters here: the capture and the click count, then the control's own handling, the focus,
// the window and last the pane.
LRESULT KvelUIPaneImpWin::LeftButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    KvelUIPane* pane = GetPane();
    if (fUsesCapture) SetCapture(window);
    const DWORD now = GetTickCount();
    const double halfWidth = GetSystemMetrics(SM_CXDOUBLECLK) / 2.0, halfHeight = GetSystemMetrics(SM_CYDOUBLECLK) / 2.0;
    // The distance is measured from the first press of the series. A double-click width of 4
    // allows less than 2 to either side, so an offset of 1 counts and one of 2 does not.
    const bool closeBy = std::abs(gLastMouse.v - gLastClick.v) < halfHeight && std::abs(gLastMouse.h - gLastClick.h) < halfWidth;
    // Time runs from the previous press: at a limit of 500, presses at 0, 400 and 800 count 1, 2
    // and 3. The unsigned difference also holds when the tick counter wraps.
    if (now - gLastClickTime < GetDoubleClickTime() && closeBy) {
        ++gClickCount;
    } else {
        gClickCount = 1;
        gLastClick = gLastMouse;
    }
    gLastClickTime = now;
    const LRESULT result = CallPreviousProc(window, message, wParam, lParam);
    if (!HasFocus()) {
        // The focus goes to the nearest pane, this one included, that is enabled, visible and has
        // bit 1 in its focus options.
        for (KvelUIPane* above = pane; above; above = above->GetParent()) {
            if (above->IsEffectivelyEnabled() && above->IsEffectivelyVisible() && (above->GetFocusOptions() & 1)) {
                above->GiveFocus();
                break;
            }
        }
    }
    const KvelUIPointD content = pane->ViewToContent(PointFromLParam(lParam));
    const KvelUIPointD screen = pane->ContentToScreen(content);
    const int32_t modifiers = GetMouseKeyModifiers(wParam);
    fPressPoint = content;
    fPressed = true;
    // Taken before the window and the pane hear of the press, so that a drag started by either
    // shows later as a changed count.
    fDragsAtPress = KvelUIDragSource::GetDragCount();
    if (KvelUIWindow* owner = pane->GetWindow()) {
        KvelUIPointerRecord record;
        record.buttonDown = 1;
        record.v = screen.v;
        record.h = screen.h;
        record.modifiers = modifiers;
        record.button = 0;
        record.clickCount = gClickCount;
        owner->MouseDown(record);
    }
    pane->Click({content.v, content.h, modifiers, gClickCount});
    return result;
}

// Returning from a case consumes the message; breaking out of it passes the message to the
// control's previous procedure at the end.
LRESULT KvelUIPaneImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    KvelUIPane* pane = GetPane();
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    switch (message) {
        case WM_ACTIVATE:
            pane->WindowActivated(LOWORD(wParam) != WA_INACTIVE);
            break;
        case WM_SETFOCUS:
            SendFocusEvent(pane, FourCharCode("foin"));
            break;
        case WM_KILLFOCUS:
            if (application && application->GetFocusPane()) SendFocusEvent(pane, FourCharCode("foou"));
            break;
        case WM_PAINT: {
            RECT area;
            if (window != fHandle || !GetUpdateRect(window, &area, FALSE)) break;
            // An unbuffered control paints itself through the previous procedure, after the pane
            // tree has drawn.
            if (!fDoubleBuffered) {
                pane->DrawTree(FromRECT(area));
                EndBuffer();
                break;
            }
            // Opened first, so that the paint is validated even when no
            // pane of the tree draws.
            BeginBuffer();
            pane->DrawTree(FromRECT(area));
            EndBuffer();
            return 0;
        }
        case WM_ERASEBKGND:
            // Claims the erase as done, because BeginBuffer fills the background off screen and a
            // separate erase would flicker.
            if (fDoubleBuffered) return 1;
            break;
        case WM_PRINTCLIENT:
        case WM_PRINT:
            // Printing into the buffer is the previous procedure's own
            // painting, never ours again.
            return CallPreviousProc(window, message, wParam, lParam);
        case WM_SETCURSOR:
            // The answer 1 stops further handling, which would set the class's cursor again.
            if (pane->GetCursorID() != 0 && LOWORD(lParam) == HTCLIENT &&
                KvelUICursorManager::Instance().SetCursor(int32_t(pane->GetCursorID())))
                return 1;
            break;
        case WM_CONTEXTMENU: {
            if (window != fHandle) break;
            const KvelUIPointD screen{double(static_cast<int16_t>(HIWORD(lParam))),
                                      double(static_cast<int16_t>(LOWORD(lParam)))};
            const KvelUIPointD content = pane->ScreenToContent(screen);
            KvelUIContextualMenu menu;
            pane->PrepareContextMenu(menu, content);
            // An empty menu leaves the message to the previous procedure; the default handling
            // sends it up to the parent window, whose pane can then offer its own menu.
            if (menu.GetItemCount() == 0) break;
            const KvelUIPointD at = pane->ContentToScreen(content);
            SetForegroundWindow(window);
            KvelUIMenuItem* chosen = menu.PopUp(KvelUIPoint{int32_t(at.v), int32_t(at.h)});
            // A chosen item is invoked as a command first. The pane performs it when there is no
            // application, when the command is 0 or when Invoke refuses.
            if (chosen && !(application && chosen->GetCommand() != 0 && chosen->Invoke()))
                pane->PerformContextMenuItem(chosen);
            return 1;
        }
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
            return ControlColor(window, message, wParam, lParam);
        case WM_DRAWITEM:
            return ReflectToControl(window, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem, message, wParam,
                                    lParam);
        case WM_COMMAND: {
            const WORD code = HIWORD(wParam);
            // Menu and accelerator commands carry no control in lParam and are not reflected. The
            // code 0x300 is EN_CHANGE, which the text fields need in order to report changes.
            if (lParam != 0 && (code <= 1 || (code >= 3 && code <= 5) || code == 0x100 || code == 0x200 || code == 0x300))
                return ReflectToControl(window, reinterpret_cast<HWND>(lParam), message, wParam, lParam);
            break;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            // A null lParam means the window's own scroll bar, which the previous procedure
            // handles.
            if (lParam != 0) return ReflectToControl(window, reinterpret_cast<HWND>(lParam), message, wParam, lParam);
            break;
        case WM_NOTIFY: {
            const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
            // The last test matters when no tooltip is registered: a null sender would otherwise
            // match the null field.
            if (notice && notice->code == TTN_GETDISPINFOW && notice->hwndFrom == fToolTip && fToolTip) {
                // The text stays here while the tooltip shows it.
                auto* request = reinterpret_cast<NMTTDISPINFOW*>(lParam);
                if (pane->IsTooltipEnabled()) {
                    pane->GetTooltip(fTooltipText);
                    request->lpszText = reinterpret_cast<LPWSTR>(fTooltipText.data());
                }
                break;
            }
            if (notice && notice->hwndFrom && notice->hwndFrom != window && PaneForWindow(notice->hwndFrom))
                return ReflectToControl(window, notice->hwndFrom, message, wParam, lParam);
            break;
        }
        case WM_KEYDOWN:
        case WM_KEYUP: {
            if (!application) break;
            if (wParam >= VK_SHIFT && wParam <= VK_MENU) {
                application->NotifyModifiersChanged(static_cast<uint32_t>(GetKeyModifiers()));
                break;
            }
            // The numeric keypad's Enter is a key of its own.
            const uint32_t key = wParam == VK_RETURN && (lParam & (1 << 24)) ? 43 : static_cast<uint32_t>(wParam);
            const KeyTaker taker = RouteKeyMessage(*application, message, key);
            // A key taken by the chain still reaches the control where NativeGetsHandledKeys says
            // so, as in the text fields. A key taken by the application stops here.
            if (taker == KeyTaker::kChain)
                return NativeGetsHandledKeys() ? CallPreviousProc(window, message, wParam, lParam) : 0;
            if (taker == KeyTaker::kApplication) return 0;
            break;
        }
        case WM_CHAR:
            // A refused character never reaches the control.
            if (application && !CharacterPasses(*application, wParam)) return 0;
            break;
        case WM_MOUSEMOVE: {
            const KvelUIPointD point = PointFromLParam(lParam);
            // Windows also sends this message when the mouse has not moved, for example after a
            // window appears under it. Such repeats do not count as movement.
            if (point.v == gLastMouse.v && point.h == gLastMouse.h) break;
            gLastMouse = point;
            const uint64_t dragsBefore = KvelUIDragSource::GetDragCount();
            if (KvelUIWindow* owner = pane->GetWindow()) {
                const KvelUIPointD screen = pane->ContentToScreen(pane->ViewToContent(point));
                KvelUIPointerRecord record;
                record.buttonDown = (wParam & MK_LBUTTON) ? 1 : 0;
                record.v = screen.v;
                record.h = screen.h;
                record.modifiers = GetMouseKeyModifiers(wParam);
                record.button = record.buttonDown ? 1 : 0;
                // Entering and leaving panes and windows first.
                if (application) {
                    if (record.buttonDown)
                        application->PointerDragged(record);
                    else
                        application->PointerMoved(record);
                }
                owner->MouseMovedOver(record);
            }
            // A pane that starts its drags itself did so with this move: its
            // loop may have taken the pane, and this imp with it.
            if (KvelUIDragSource::GetDragCount() != dragsBefore) return 0;
            // Or it did so earlier, from this press.
            if (KvelUIDragSource::GetDragCount() != fDragsAtPress) fPressed = false;
            // A drag needs the button still down, a press that began in this pane and enough
            // distance from it.
            if ((wParam & MK_LBUTTON) && fPressed && window == fHandle &&
                MovedFarEnoughToDrag(fPressPoint, pane->ViewToContent(point))) {
                const bool dragged = RunDragFromPress(*pane, fPressPoint, [this, window] {
                    // The capture is given up for the drag, and the press is forgotten so that it
                    // cannot start another one. After a drag the function returns without touching
                    // the pane or this imp again.
                    if (fUsesCapture && GetCapture() == window) ReleaseCapture();
                    fPressed = false;
                });
                if (dragged) return 0;
            }
            break;
        }
        case WM_LBUTTONDOWN:
        // Controls of classes that take double clicks (static texts among
        // them) get the second press as this; the count is ours.
        case WM_LBUTTONDBLCLK:
            return LeftButtonDown(window, message, wParam, lParam);
        case WM_LBUTTONUP: {
            // Released only while it is still this window's, as something else may have taken the
            // capture since the press.
            if (fUsesCapture && GetCapture() == window) ReleaseCapture();
            fPressed = false;
            if (KvelUIWindow* owner = pane->GetWindow()) {
                const KvelUIPointD screen = pane->ContentToScreen(pane->ViewToContent(PointFromLParam(lParam)));
                KvelUIPointerRecord record;
                record.v = screen.v;
                record.h = screen.h;
                record.modifiers = GetMouseKeyModifiers(wParam);
                record.clickCount = gClickCount;
                owner->MouseUp(record);
            }
            break;
        }
        default:
            break;
    }
    return CallPreviousProc(window, message, wParam, lParam);
}

// Containers.

bool KvelUIPaneContainingImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame) {
    const HWND parentHandle = parent ? NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    // SS_NOTIFY makes the static control take the mouse; without it, hits would fall through to
    // the parent. Clipping the children keeps the container from painting over them.
    const HWND handle = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_NOTIFY,
                                        frame.left, frame.top, RectWidth(frame), RectHeight(frame), parentHandle,
                                        nullptr, nullptr, nullptr);
    if (!handle) return false;
    SetHandle(handle);
    Subclass();
    SetUsesCapture(true);
    return true;
}

// Removes the three edge styles before setting one, so styles do not add up. Style 1 is the sunken
// client edge, and other values leave no edge.
void KvelUIPaneContainingImpWin::SetBorderStyle(int32_t style) {
    const HWND handle = GetHandle();
    if (!handle) return;
    LONG_PTR extended = GetWindowLongPtrW(handle, GWL_EXSTYLE);
    extended &= ~static_cast<LONG_PTR>(WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE);
    if (style == 1) extended |= WS_EX_CLIENTEDGE;
    SetWindowLongPtrW(handle, GWL_EXSTYLE, extended);
}

void KvelUIPaneContainingImpWin::GetInsets(KvelUIRect& insets) {
    insets = KvelUIRect();
    auto* container = dynamic_cast<KvelUIPaneContaining*>(GetPane());
    if (!container || container->GetBorderStyle() != 1) return;
    // The right and bottom values hold both edges together: an edge 2 thick gives 4.
    insets.bottom = 2 * GetSystemMetrics(SM_CYEDGE);
    insets.right = 2 * GetSystemMetrics(SM_CXEDGE);
}

bool KvelUIPaneWindowPaneImpWin::Create(KvelUIWindow* window, const KvelUIRect& frame) {
    if (!window || !window->GetImp()) return false;
    const HWND parentHandle = static_cast<HWND>(window->GetImp()->GetNativeHandle());
    if (!parentHandle) return false;
    // Starts in the window's corner; SetFrame moves it below the toolbar later.
    const HWND handle = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_CLIPCHILDREN | SS_NOTIFY, 0, 0,
                                        RectWidth(frame), RectHeight(frame), parentHandle, nullptr, nullptr, nullptr);
    if (!handle) return false;
    SetHandle(handle);
    Subclass();
    SetUsesCapture(true);
    return true;
}

namespace {

// The place of a child in its parent's client area.
bool WindowPaneOrigin(HWND child, POINT& origin) {
    RECT area;
    if (!child || !GetWindowRect(child, &area)) return false;
    // The rectangle is in screen coordinates, so its corner is turned into the parent's own.
    origin = POINT{area.left, area.top};
    return ScreenToClient(GetParent(child), &origin) != FALSE;
}

}  // namespace

// Shifts the frame down by the toolbar: with a height of 30, a pane from 0 to 400 lies from 30 to
// 430. The base class remembers the shifted frame, so a new toolbar height moves the pane even
// when the frame passed in is the same.
void KvelUIPaneWindowPaneImpWin::SetFrame(const KvelUIRect& frame) {
    KvelUIWindow* window = GetPane() ? GetPane()->GetWindow() : nullptr;
    const int32_t band = window ? window->GetToolbarHeight() : 0;
    POINT before = {}, after = {};
    const bool placed = WindowPaneOrigin(GetHandle(), before);
    KvelUIPaneImpWin::SetFrame(MakeRect(frame.top + band, frame.left, frame.bottom + band, frame.right));
    // Moving within the window carries the old pixels along (the band's
    // edge among them), and a buffered pane never erases: all of it paints
    // again.
    if (placed && WindowPaneOrigin(GetHandle(), after) && (after.x != before.x || after.y != before.y))
        RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace KvelUI

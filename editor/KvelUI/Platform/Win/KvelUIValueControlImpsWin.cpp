/*
 * Creates the track bar, up-down and progress bar windows behind panes and carries values and user
 * actions between the two. Each Create makes a hidden child window, stores its handle and then
 * subclasses it. The slider and the spin button turn scroll and notify messages into calls on the
 * pane and then let the base class procedure run, while the progress bar only receives values.
 * Methods that exchange values check the handle first, so without a window they do nothing or give
 * default values.
 */
#include "KvelUIValueControlImpsWin.h"

#include <commctrl.h>

#include <cstring>

#include "KvelUIScreensWin.h"

namespace KvelUI {

bool KvelUIPaneSliderImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame, bool horizontal) {
    const HWND parentHandle = parent ? NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | TBS_NOTICKS;
    if (!horizontal) style |= TBS_VERT;
    const HWND handle = CreateWindowExW(WS_EX_LEFT, TRACKBAR_CLASSW, nullptr, style, frame.left, frame.top,
                                        RectWidth(frame), RectHeight(frame), parentHandle, nullptr, nullptr, nullptr);
    if (!handle) return false;
    SetHandle(handle);
    Subclass();
    return true;
}

// The range goes in before the position because a track bar clamps a new position to the range it
// has at that moment. Moving from 0..100 to 200..300 with position 250 would otherwise leave the
// thumb at an end. Only the last message asks for a redraw.
void KvelUIPaneSliderImpWin::SetValues(const KvelUISliderValues& values) {
    const HWND handle = GetHandle();
    if (!handle) return;
    SendMessageW(handle, TBM_SETRANGEMIN, FALSE, values.minimum);
    SendMessageW(handle, TBM_SETRANGEMAX, FALSE, values.maximum);
    SendMessageW(handle, TBM_SETPOS, TRUE, values.position);
}

KvelUISliderValues KvelUIPaneSliderImpWin::GetValues() {
    const HWND handle = GetHandle();
    if (!handle) return KvelUISliderValues();
    return KvelUISliderValues{int32_t(SendMessageW(handle, TBM_GETRANGEMIN, 0, 0)),
                              int32_t(SendMessageW(handle, TBM_GETRANGEMAX, 0, 0)),
                              int32_t(SendMessageW(handle, TBM_GETPOS, 0, 0))};
}

// Only the thickness comes from the font: a text height of 16 gives 24. The other extent is the
// pane's present width.
void KvelUIPaneSliderImpWin::GetNaturalFrame(KvelUIRect& frame) {
    frame = MakeRect(0, 0, GetWindowTextMetrics(GetHandle()).tmHeight + 8, RectWidth(GetPane()->GetFrame()));
}

LRESULT KvelUIPaneSliderImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A track bar sends its scroll messages to its parent, so this branch depends on the parent
    // passing them back to the control's own handle.
    if ((message == WM_HSCROLL || message == WM_VSCROLL) && window == GetHandle()) {
        const WORD request = LOWORD(wParam);
        // Line and page steps and the thumb let go are whole steps; a
        // dragged thumb only moves; Home, End and the end of a drag have
        // been told already.
        if (request <= TB_THUMBPOSITION) {
            GetPane()->ValueChanged();
            GetPane()->ValueAccepted();
        } else if (request == TB_THUMBTRACK) {
            GetPane()->ValueChanged();
        }
    }
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

bool KvelUIPaneSpinButtonImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame) {
    const HWND parentHandle = parent ? NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    const HWND handle = CreateWindowExW(WS_EX_LEFT, UPDOWN_CLASSW, u"", WS_CHILD, frame.left, frame.top,
                                        RectWidth(frame), RectHeight(frame), parentHandle, nullptr, nullptr, nullptr);
    if (!handle) return false;
    SetHandle(handle);
    Subclass();
    return true;
}

void KvelUIPaneSpinButtonImpWin::GetNaturalFrame(KvelUIRect& frame) {
    // A square a little larger than the text: a height of 16 gives 19 by 19.
    const int32_t side = GetWindowTextMetrics(GetHandle()).tmHeight + 3;
    frame = MakeRect(0, 0, side, side);
}

LRESULT KvelUIPaneSpinButtonImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam points to a notice only for WM_NOTIFY, so it is read for no other message. The code
    // is checked before the pointer is taken as NMUPDOWN, which begins with the same header.
    const auto* notice = message == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam) : nullptr;
    if (notice && window == GetHandle() && notice->hwndFrom == GetHandle() && notice->code == UDN_DELTAPOS) {
        // The control's default range runs from 100 down to 0, so the
        // upper arrow asks for −1.
        const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
        if (auto* spin = dynamic_cast<KvelUIPaneSpinButton*>(GetPane())) spin->Step(change->iDelta < 0 ? 1 : -1);
    }
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

// Both arguments are ignored: parent and frame come from the pane itself. A missing parent or
// window still counts as success, and the imp then lives without a handle, with SetValue and
// StartIndeterminate doing nothing.
bool KvelUIPaneProgressBarImpWin::Create(KvelUIPane*, const KvelUIRect&) {
    KvelUIPane* pane = GetPane();
    const HWND parentHandle = pane->GetParent() ? NativeParentOf(pane->GetParent()) : nullptr;
    if (!parentHandle) return true;
    KvelUIRect frame;
    pane->GetNativeFrame(frame);
    const HWND handle = CreateWindowExW(WS_EX_LEFT, PROGRESS_CLASSW, nullptr, WS_CHILD | WS_CLIPSIBLINGS, frame.left,
                                        frame.top, RectWidth(frame), RectHeight(frame), parentHandle, nullptr, nullptr,
                                        nullptr);
    if (!handle) return true;
    // The native range stays 0 to 65535, the widest this message can carry in its 16-bit halves.
    // The pane's maximum enters only when SetValue works out a position.
    SendMessageW(handle, PBM_SETRANGE, 0, MAKELPARAM(0, 65535));
    SetHandle(handle);
    Subclass();
    SetUsesCapture(true);
    return true;
}

void KvelUIPaneProgressBarImpWin::SetValue(float value) {
    const HWND handle = GetHandle();
    if (!handle) return;
    // Out of the running mode first: a bar in it ignores positions.
    const LONG style = GetWindowLongW(handle, GWL_STYLE);
    if (style & PBS_MARQUEE) {
        SendMessageW(handle, PBM_SETMARQUEE, FALSE, 0);
        SetWindowLongW(handle, GWL_STYLE, style & ~PBS_MARQUEE);
    }
    SendMessageW(handle, PBM_SETPOS, WPARAM(ProgressBarPosition(value, fMaximum)), 0);
}

// The style bit must be on before the animation message, which works only on a marquee bar. The
// bar moves every 100 milliseconds until SetValue ends the mode.
void KvelUIPaneProgressBarImpWin::StartIndeterminate() {
    const HWND handle = GetHandle();
    if (!handle) return;
    const LONG style = GetWindowLongW(handle, GWL_STYLE);
    if (!(style & PBS_MARQUEE)) SetWindowLongW(handle, GWL_STYLE, style | PBS_MARQUEE);
    SendMessageW(handle, PBM_SETMARQUEE, TRUE, 100);
}

// Names are compared exactly, and the operation must not be null. The new imp has no native window
// until its Create runs.
KvelUIPaneImp* MakeWin32ValueControlImp(const char* operation, KvelUIPane* pane) {
    if (std::strcmp(operation, "CreateSliderImp") == 0) return new KvelUIPaneSliderImpWin(pane);
    if (std::strcmp(operation, "CreateSpinButtonImp") == 0) return new KvelUIPaneSpinButtonImpWin(pane);
    if (std::strcmp(operation, "CreateProgressBarImp") == 0) return new KvelUIPaneProgressBarImpWin(pane);
    return nullptr;
}

}  // namespace KvelUI

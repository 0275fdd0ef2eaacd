/*
 * Makes a hidden STATIC child under the nearest native parent and repaints it whole on each
 * resize; the base class does the painting and event work once Subclass has run.
 */
#include "KvelUIPaneCustomImpWin.h"

namespace KvelUI {

bool KvelUIPaneCustomImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame) {
    const HWND parentHandle = parent ? NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    const HWND handle =
        CreateWindowExW(WS_EX_LEFT, u"STATIC", u"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_NOTIFY,
                        frame.left, frame.top, RectWidth(frame), RectHeight(frame), parentHandle, nullptr, nullptr, nullptr);
    if (!handle) return false;
    SetHandle(handle);
    Subclass();
    // The press captures the mouse, so moves and the release arrive even from outside the pane.
    SetUsesCapture(true);
    return true;
}

LRESULT KvelUIPaneCustomImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The pane repaints whole at its new size.
    if (message == WM_SIZE && window == GetHandle()) InvalidateRect(window, nullptr, FALSE);
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

}  // namespace KvelUI

#include "KvelUIPaneScrollBarImpWin.h"

#include <algorithm>

namespace KvelUI {

bool KvelUIPaneScrollBarImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame, bool vertical) {
    const HWND parentHandle = parent ? NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    fVertical = vertical;
    const HWND handle = CreateWindowExW(0, u"SCROLLBAR", u"", WS_CHILD | WS_CLIPSIBLINGS | (vertical ? SBS_VERT : SBS_HORZ),
                                        frame.left, frame.top, RectWidth(frame), RectHeight(frame), parentHandle,
                                        nullptr, nullptr, nullptr);
    if (!handle) return false;
    SetHandle(handle);
    Subclass();
    return true;
}

KvelUIScrollValues KvelUIPaneScrollBarImpWin::GetValues() {
    if (!(fValues.visible < fValues.total) || !GetHandle()) return fValues;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS | SIF_PAGE | SIF_RANGE;
    if (!GetScrollInfo(GetHandle(), SB_CTL, &info)) return fValues;
    return KvelUIScrollValues{info.nMax + 1, int32_t(info.nPage), info.nPos};
}

void KvelUIPaneScrollBarImpWin::SetValues(const KvelUIScrollValues& values) {
    if (values == GetValues()) return;
    fValues = values;
    KvelUIPane* pane = GetPane();
    // A range with total 0 (nMax −1) never reaches the control: only a bar
    // with something to scroll gets one.
    if (values.visible < values.total) {
        pane->Enable();
        if (GetHandle()) {
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            info.fMask = SIF_POS | SIF_PAGE | SIF_RANGE;
            info.nMin = 0;
            info.nMax = values.total - 1;
            info.nPage = UINT(values.visible);
            info.nPos = std::max(0, std::min(values.total, values.position));
            SetScrollInfo(GetHandle(), SB_CTL, &info, FALSE);
        }
        pane->Invalidate();
    } else {
        pane->Disable();
    }
    pane->ValueChanged();
}

void KvelUIPaneScrollBarImpWin::GetNaturalFrame(KvelUIRect& frame) {
    const int32_t width = fVertical ? GetSystemMetrics(SM_CXVSCROLL) : 1;
    const int32_t height = fVertical ? 1 : GetSystemMetrics(SM_CYHSCROLL);
    frame = MakeRect(0, 0, height, width);
}

LRESULT KvelUIPaneScrollBarImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message != WM_HSCROLL && message != WM_VSCROLL) || window != GetHandle())
        return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
    auto* bar = dynamic_cast<KvelUIPaneScrollBar*>(GetPane());
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS | SIF_TRACKPOS;
    GetScrollInfo(window, SB_CTL, &info);
    int64_t position = info.nPos;
    const int32_t line = bar ? bar->GetLineStep() : 10, page = bar ? bar->GetPageStep() : 10;
    switch (LOWORD(wParam)) {
        case SB_LINEUP: position -= line; break;
        case SB_LINEDOWN: position += line; break;
        case SB_PAGEUP: position -= page; break;
        case SB_PAGEDOWN: position += page; break;
        case SB_THUMBTRACK: position = info.nTrackPos; break;
        default: break;
    }
    position = std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, position));
    SetScrollPos(window, SB_CTL, int(position), TRUE);
    GetPane()->ValueChanged();
    return 0;
}

}  // namespace KvelUI

#include "KvelUISegmentedButtonImpWin.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "KvelUIMenu.h"
#include "KvelUIPictureButtonImpsWin.h"
#include "KvelUIResourceManager.h"
#include "KvelUIScreenRules.h"
#include "KvelUIScreensWin.h"
#include "KvelUITheme.h"
#include "KvelUIThemeImpWin.h"

namespace KvelUI {

namespace {

constexpr LONG_PTR kButtonTypeBits = 0x100B;
constexpr LONG_PTR kLayoutStyleBits = 0x2100B;

bool IsChoice(int32_t type) { return type == 2 || type == 5; }
bool IsToggle(int32_t type) { return type == 3 || type == 6; }
bool EndsChoiceRun(int32_t type) { return type == 0 || type == 1 || type == 4; }

LONG_PTR StyleOfType(int32_t type) {
    LONG_PTR style = WS_CHILD | WS_VISIBLE | BS_NOTIFY;
    if (IsChoice(type)) style |= BS_PUSHLIKE | BS_AUTORADIOBUTTON;
    else if (IsToggle(type)) style |= BS_PUSHLIKE | BS_AUTOCHECKBOX;
    return style;
}

int32_t TextWidth(const KvelSys::Core::uni16string& text, HWND window) {
    return text.empty() ? 0 : RectWidth(MeasureTextInWindow(text, window, 0));
}

}  // namespace

KvelUIPaneSegmentedButtonImpWin::~KvelUIPaneSegmentedButtonImpWin() {
    for (Segment& segment : fSegments) {
        if (segment.icon) DestroyIcon(segment.icon);
        if (segment.tipWindow) DestroyWindow(segment.tipWindow);
        if (segment.button) DestroyWindow(segment.button);
    }
}

bool KvelUIPaneSegmentedButtonImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame) {
    const HWND parentHandle = parent ? KvelUIPaneImpWin::NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    const HWND handle =
        CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_CLIPCHILDREN | SS_WHITERECT, frame.left, frame.top,
                        RectWidth(frame), RectHeight(frame), parentHandle, nullptr, nullptr, nullptr);
    if (!handle) return false;
    SetDoubleBuffered(false);
    SetHandle(handle);
    Subclass();
    return true;
}

KvelUIPaneSegmentedButtonImpWin::Segment* KvelUIPaneSegmentedButtonImpWin::At(int32_t index) {
    return index >= 0 && size_t(index) < fSegments.size() ? &fSegments[size_t(index)] : nullptr;
}

void KvelUIPaneSegmentedButtonImpWin::SetSegmentCount(int32_t count) {
    while (int32_t(fSegments.size()) < count) {
        Segment segment;
        segment.controlID = 1000 + int32_t(fSegments.size());
        fSegments.push_back(segment);
    }
}

void KvelUIPaneSegmentedButtonImpWin::SetSegmentText(int32_t index, const KvelSys::Core::uni16string& text) {
    Segment* segment = At(index);
    if (!segment) return;
    segment->text = text;
    Layout();
}

void KvelUIPaneSegmentedButtonImpWin::SetSegmentImage(int32_t index, const std::string& baseName,
                                                      const std::string& group) {
    if (!At(index)) return;
    if (KvelUIDrawingImage* picture = KvelUIResourceManager::Instance().GetImage(baseName, group.c_str()))
        SetSegmentImage(index, picture);
}

void KvelUIPaneSegmentedButtonImpWin::SetSegmentImage(int32_t index, KvelUIDrawingImage* picture) {
    if (!At(index)) return;
    Layout();
    Segment* segment = At(index);
    const HICON icon = MakeIconFromPicture(picture);
    if (segment->button) {
        SetWindowLongPtrW(segment->button, GWL_STYLE, GetWindowLongPtrW(segment->button, GWL_STYLE) | BS_ICON);
        SendMessageW(segment->button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
        InvalidateRect(segment->button, nullptr, TRUE);
    }
    if (segment->icon) DestroyIcon(segment->icon);
    segment->icon = icon;
}

void KvelUIPaneSegmentedButtonImpWin::SetSegmentType(int32_t index, int32_t type) {
    Segment* segment = At(index);
    if (!segment) return;
    segment->type = type;
    if (!segment->button) return;
    const LONG_PTR kept = GetWindowLongPtrW(segment->button, GWL_STYLE) & ~(kButtonTypeBits | BS_PUSHLIKE);
    SetWindowLongPtrW(segment->button, GWL_STYLE, kept | StyleOfType(type));
}

void KvelUIPaneSegmentedButtonImpWin::SetSegmentToolTip(int32_t index, const KvelSys::Core::uni16string& text) {
    Segment* segment = At(index);
    if (!segment) return;
    segment->tip = text;
    const HWND control = GetHandle();
    if (!control) return;
    const HWND tipWindow = CreateWindowExW(0, u"tooltips_class32", nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr, nullptr,
                                           nullptr);
    if (segment->tipWindow) DestroyWindow(segment->tipWindow);
    segment->tipWindow = tipWindow;
    if (!tipWindow || !segment->button) return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof(TOOLINFOW);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = control;
    tool.uId = reinterpret_cast<UINT_PTR>(segment->button);
    tool.lpszText = reinterpret_cast<LPWSTR>(const_cast<char16_t*>(segment->tip.c_str()));
    SendMessageW(tipWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void KvelUIPaneSegmentedButtonImpWin::SetSegmentEnabled(int32_t index, bool on) {
    Segment* segment = At(index);
    if (segment && segment->button) EnableWindow(segment->button, on ? TRUE : FALSE);
}

void KvelUIPaneSegmentedButtonImpWin::SetSegmentSelected(int32_t index, bool on) {
    Segment* segment = At(index);
    if (!segment || !segment->button) return;
    const HWND button = segment->button;
    const int32_t type = segment->type;
    // The click reports a hit exactly as a user's would.
    if (type == 1 || type == 4) {
        if (on) SendMessageW(button, BM_CLICK, 0, 0);
    } else if (IsChoice(type) || IsToggle(type)) {
        if (on) SendMessageW(button, BM_CLICK, 0, 0);
        SendMessageW(button, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    } else {
        return;
    }
    InvalidateRect(button, nullptr, TRUE);
}

bool KvelUIPaneSegmentedButtonImpWin::IsSegmentEnabled(int32_t index) {
    Segment* segment = At(index);
    return segment && segment->button && IsWindowEnabled(segment->button);
}

bool KvelUIPaneSegmentedButtonImpWin::IsSegmentSelected(int32_t index) {
    Segment* segment = At(index);
    return segment && segment->button && SendMessageW(segment->button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void KvelUIPaneSegmentedButtonImpWin::SetFrame(const KvelUIRect& frame) {
    KvelUIPaneImpWin::SetFrame(frame);
    Layout();
}

void KvelUIPaneSegmentedButtonImpWin::Layout() {
    const HWND control = GetHandle();
    if (fSegments.empty() || !control) return;
    const TEXTMETRICW metrics = GetWindowTextMetrics(control);
    RECT client;
    GetClientRect(control, &client);
    const int32_t width = client.right - client.left, height = client.bottom - client.top;
    const int32_t margin = 3 * metrics.tmAveCharWidth;
    int32_t natural = 0;
    for (const Segment& segment : fSegments) natural += TextWidth(segment.text, control) + margin;
    // Negative when the control is narrower than its segments' natural
    // widths; a segment's width never drops below zero.
    const int32_t share = (width - natural) / int32_t(fSegments.size());
    int32_t x = 0;
    bool runStarts = true;
    for (Segment& segment : fSegments) {
        LONG_PTR style = StyleOfType(segment.type);
        if (IsChoice(segment.type)) {
            if (runStarts) style |= WS_GROUP;
            runStarts = false;
        } else if (EndsChoiceRun(segment.type)) {
            runStarts = true;
        }
        const int32_t w = std::max(0, TextWidth(segment.text, control) + share + margin);
        if (segment.button) {
            MoveWindow(segment.button, x, 0, w, height, TRUE);
            SetWindowTextW(segment.button, reinterpret_cast<LPCWSTR>(segment.text.c_str()));
            SetWindowLongPtrW(segment.button, GWLP_ID, segment.controlID);
            const LONG_PTR old = GetWindowLongPtrW(segment.button, GWL_STYLE);
            SetWindowLongPtrW(segment.button, GWL_STYLE, style | (old & ~kLayoutStyleBits));
        } else {
            segment.button = CreateWindowExW(0, u"BUTTON", u"", DWORD(style), x, 0, w, height, control, nullptr,
                                             nullptr, nullptr);
            if (!segment.button) return;
            SendMessageW(segment.button, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT)), TRUE);
        }
        x += w;
    }
}

void KvelUIPaneSegmentedButtonImpWin::GetNaturalFrame(KvelUIRect& frame) {
    const HWND control = GetHandle();
    const TEXTMETRICW metrics = GetWindowTextMetrics(control);
    int32_t width = 1;
    for (const Segment& segment : fSegments) {
        int32_t iconWidth = 0, iconHeight = 0;
        if (segment.icon) GetIconSize(segment.icon, iconWidth, iconHeight);
        width += 2 * metrics.tmAveCharWidth + TextWidth(segment.text, control) + iconWidth;
    }
    frame = MakeRect(0, 0, ButtonHeightForTextHeight(metrics.tmHeight), width);
}

LRESULT KvelUIPaneSegmentedButtonImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND from = reinterpret_cast<HWND>(lParam);
    int32_t index = -1;
    if (from && (message == WM_COMMAND || message == WM_CTLCOLORBTN))
        for (size_t i = 0; i < fSegments.size(); ++i)
            if (fSegments[i].button == from) {
                index = int32_t(i);
                break;
            }
    auto* pane = dynamic_cast<KvelUIPaneSegmentedButton*>(GetPane());
    if (index >= 0 && pane && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (fSegments[size_t(index)].type != kSegmentMenu) {
            pane->BroadcastHitAction({index, 0});
            return 0;
        }
        std::unique_ptr<KvelUIPopupMenu> menu(pane->CreateMenu(index));
        if (menu->GetItemCount() > 0) {
            const KvelUIRect& screen = pane->GetScreenFrame();
            if (KvelUIMenuItem* chosen = menu->PopUp(KvelUIPoint{screen.bottom, screen.left}))
                pane->MenuItemChosen(chosen);
        }
        return 0;
    }
    if (index >= 0 && message == WM_CTLCOLORBTN) {
        const HDC context = reinterpret_cast<HDC>(wParam);
        SetBkMode(context, TRANSPARENT);
        KvelUITheme* theme = GetPane()->GetTheme();
        if (auto* themeImp = theme ? dynamic_cast<KvelUIThemeImpWin*>(theme->GetImp()) : nullptr) {
            SetTextColor(context, themeImp->GetTextColor(GetPane()));
            return reinterpret_cast<LRESULT>(themeImp->GetBackgroundBrush(GetPane()));
        }
    }
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

}  // namespace KvelUI

/*
 * Implements push buttons, check boxes and radio buttons on the Win32 BUTTON class. Each Create
 * makes a child window of the parent pane's native window, and each WindowProc turns the control's
 * click notification into BroadcastHitAction before passing the message to KvelUIPaneImpWin.
 * Windows sends that notification to the parent window, so the click handling relies on its being
 * handed on to the control. The button styles used are not the automatic ones, so check marks
 * change only through SetState.
 */
#include "KvelUIPaneButtonImpWin.h"

#include <algorithm>

#include "KvelUIScreenRules.h"
#include "KvelUIScreensWin.h"

namespace KvelUI {

namespace {

// BN_CLICKED of the control itself.
bool IsOwnClick(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    // The high word of wParam is the notification code and BN_CLICKED is 0, so a value under
    // 0x10000 is a click; BN_SETFOCUS, code 6, arrives as 0x60000 or more. The last test keeps a
    // null handle from matching menu commands, whose lParam is 0.
    return message == WM_COMMAND && wParam < 0x10000 && reinterpret_cast<HWND>(lParam) == handle && handle;
}

}  // namespace

HWND CreateButtonControl(KvelUIPane* parent, const KvelUIRect& frame, DWORD style) {
    const HWND parentHandle = parent ? KvelUIPaneImpWin::NativeParentOf(parent) : nullptr;
    if (!parentHandle) return nullptr;
    // WS_VISIBLE is not set here, so the window starts hidden unless the caller's style adds it.
    return CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_CLIPSIBLINGS | style, frame.left, frame.top,
                           RectWidth(frame), RectHeight(frame), parentHandle, nullptr, nullptr, nullptr);
}

int32_t ReadCheckState(HWND handle) {
    // A missing window reads as unchecked. The results 0, 1 and 2 are the numbers that the check
    // box's SetState takes.
    const LRESULT check = handle ? SendMessageW(handle, BM_GETCHECK, 0, 0) : BST_UNCHECKED;
    if (check == BST_CHECKED) return 1;
    if (check == BST_INDETERMINATE) return 2;
    return 0;
}

template <class Interface>
void KvelUICheckControlImpWin<Interface>::GetNaturalFrame(KvelUIRect& frame) {
    // The size is measured once and reused while both values are nonzero, so a change of text or
    // font shows up only after one of them is reset to 0.
    if (fPreferredWidth == 0 || fPreferredHeight == 0) {
        const HWND handle = GetHandle();
        const TEXTMETRICW metrics = GetWindowTextMetrics(handle);
        const int32_t h = metrics.tmHeight;
        KvelSys::Core::uni16string text;
        GetText(text);
        if (text.empty()) {
            fPreferredWidth = fPreferredHeight = h;
        } else {
            const KvelUIRect measured = MeasureTextInWindow(text, handle, 0);
            // A square as wide as the font is high, then the text, then one average character of
            // slack. With height 16, text 50 wide and an average of 7, the width is 73.
            fPreferredWidth = h + RectWidth(measured) + metrics.tmAveCharWidth;
            fPreferredHeight = std::max(h, RectHeight(measured));
        }
    }
    frame = MakeRect(0, 0, fPreferredHeight, fPreferredWidth);
}

// The template's body is in this source file, so other files can link only against the instances
// made here. A further Interface needs its own line.
template class KvelUICheckControlImpWin<KvelUIPaneCheckBoxImp>;
template class KvelUICheckControlImpWin<KvelUIPaneRadioButtonImp>;

// A single ampersand in a button's text marks the next letter as its access key and is not drawn.
// Doubling makes it literal: "R&D" is stored as "R&&D".
KvelSys::Core::uni16string DoubleAmpersands(const KvelSys::Core::uni16string& text) {
    KvelSys::Core::uni16string doubled;
    doubled.reserve(text.size());
    for (const char16_t c : text) {
        doubled.push_back(c);
        if (c == u'&') doubled.push_back(u'&');
    }
    return doubled;
}

KvelSys::Core::uni16string SingleAmpersands(const KvelSys::Core::uni16string& text) {
    KvelSys::Core::uni16string single;
    single.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        single.push_back(text[at]);
        // Skips the second of a pair, so "&&&&" comes back as "&&". A lone ampersand is kept, and
        // text that went through DoubleAmpersands returns unchanged.
        if (text[at] == u'&' && at + 1 < text.size() && text[at + 1] == u'&') ++at;
    }
    return single;
}

// Push button.

bool KvelUIPaneButtonImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame) {
    const HWND handle = CreateButtonControl(parent, frame, BS_NOTIFY | BS_PUSHBUTTON);
    if (!handle) return false;
    // Subclass takes no handle, so the window has to be stored first.
    SetHandle(handle);
    Subclass();
    return true;
}

void KvelUIPaneButtonImpWin::SetDefault(bool on) {
    const HWND handle = GetHandle();
    if (!handle) return;
    const LONG style = GetWindowLongW(handle, GWL_STYLE);
    // BS_PUSHBUTTON is 0 and BS_DEFPUSHBUTTON is 1, so switching this one bit changes the kind of
    // button and leaves the other style bits alone.
    SetWindowLongW(handle, GWL_STYLE, on ? (style | BS_DEFPUSHBUTTON) : (style & ~static_cast<LONG>(BS_DEFPUSHBUTTON)));
}

void KvelUIPaneButtonImpWin::SetText(const KvelSys::Core::uni16string& text) {
    KvelUIPaneImpWin::SetText(DoubleAmpersands(text));
}

void KvelUIPaneButtonImpWin::GetText(KvelSys::Core::uni16string& text) {
    KvelUIPaneImpWin::GetText(text);
    text = SingleAmpersands(text);
}

void KvelUIPaneButtonImpWin::GetNaturalFrame(KvelUIRect& frame) {
    const HWND handle = GetHandle();
    const TEXTMETRICW metrics = GetWindowTextMetrics(handle);
    KvelSys::Core::uni16string text;
    GetText(text);
    const int32_t textWidth = text.empty() ? 0 : RectWidth(MeasureTextInWindow(text, handle, 0));
    // Three average characters of padding are added to the text: an average of 7 and text 40 wide
    // give 61. MakeRect takes the height before the width.
    frame = MakeRect(0, 0, ButtonHeightForTextHeight(metrics.tmHeight), 3 * metrics.tmAveCharWidth + textWidth);
}

LRESULT KvelUIPaneButtonImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsOwnClick(GetHandle(), message, wParam, lParam)) GetPane()->BroadcastHitAction({0, 0});
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

// Check box.

bool KvelUIPaneCheckBoxImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame) {
    // BS_3STATE leaves the mark alone on a click, unlike BS_AUTO3STATE, so WindowProc has to
    // change it.
    return MakeControl(parent, frame, BS_NOTIFY | BS_3STATE);
}

void KvelUIPaneCheckBoxImpWin::SetState(int32_t state) {
    if (!GetHandle()) return;
    // Any number other than 1 and 2 clears the mark.
    const WPARAM check = state == 1 ? BST_CHECKED : state == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
    SendMessageW(GetHandle(), BM_SETCHECK, check, 0);
}

LRESULT KvelUIPaneCheckBoxImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsOwnClick(GetHandle(), message, wParam, lParam)) {
        // A click moves 0 to 1, and 1 or 2 to 0, so the user can't reach the mixed state by
        // clicking. The new state is set before the broadcast, so listeners that read it see the
        // result of the click.
        const int32_t state = GetState();
        if (state == 0)
            SetState(1);
        else if (state == 1 || state == 2)
            SetState(0);
        GetPane()->BroadcastHitAction({0, 0});
    }
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

// Radio button.

bool KvelUIPaneRadioButtonImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame) {
    return MakeControl(parent, frame, WS_TABSTOP | BS_RADIOBUTTON);
}

void KvelUIPaneRadioButtonImpWin::SetState(int32_t state) {
    // Numbers outside 0 to 2 are ignored here, and 2 clears the mark because a radio button has no
    // mixed state.
    if (!GetHandle() || state < 0 || state > 2) return;
    SendMessageW(GetHandle(), BM_SETCHECK, state == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
}

LRESULT KvelUIPaneRadioButtonImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The click is only reported: neither this button's mark nor its neighbours' changes here, so
    // whoever handles the hit has to call SetState.
    if (IsOwnClick(GetHandle(), message, wParam, lParam)) GetPane()->BroadcastHitAction({0, 0});
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

}  // namespace KvelUI

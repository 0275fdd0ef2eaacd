/*
 * Wraps a native EDIT control: calls from the pane become edit messages, and messages from the
 * control pass through WindowProc before the shared pane code sees them. WindowProc tracks the
 * modifier keys for the clipboard shortcuts, drops characters the field must not take and reports
 * text changes to the pane. The font made by SetBold belongs to this object and lives until it is
 * replaced or the object goes.
 */
#include "KvelUIPaneDataEntryImpWin.h"

#include "KvelUIScreensWin.h"

namespace KvelUI {

KvelUIPaneDataEntryImpWin::~KvelUIPaneDataEntryImpWin() {
    // The control still exists here, because the base destructor destroys it later. It gets a
    // stock font first, so that it never holds a deleted one.
    if (fMadeFont && GetHandle())
        SendMessageW(GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    if (fMadeFont) DeleteObject(fMadeFont);
}

bool KvelUIPaneDataEntryImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame, bool password) {
    const HWND parentHandle = parent ? NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | ES_AUTOHSCROLL;
    if (password) style |= ES_PASSWORD;
    const HWND handle = CreateWindowExW(WS_EX_CLIENTEDGE, u"EDIT", u"", style, frame.left, frame.top,
                                        RectWidth(frame), RectHeight(frame), parentHandle, nullptr, nullptr, nullptr);
    if (!handle) return false;
    SetHandle(handle);
    Subclass();
    // The control paints itself (caret and selection included).
    SetDoubleBuffered(false);
    return true;
}

void KvelUIPaneDataEntryImpWin::SetSelection(int32_t start, int32_t end) {
    // An end of -1 means the end of the text, so (0, -1) selects all of it.
    if (GetHandle()) SendMessageW(GetHandle(), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

// Without a control both ends come back as 0.
void KvelUIPaneDataEntryImpWin::GetSelection(int32_t& start, int32_t& end) {
    DWORD first = 0, last = 0;
    if (GetHandle())
        SendMessageW(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    start = static_cast<int32_t>(first);
    end = static_cast<int32_t>(last);
}

// Copies the current font's description and changes its weight: 0 is normal, 1 is bold, and
// another value keeps the weight as it is. A failure on the way leaves the old font in place.
void KvelUIPaneDataEntryImpWin::SetBold(int32_t weight) {
    const HWND handle = GetHandle();
    if (!handle) return;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0));
    // A control answers null while it uses the system font.
    if (!font) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    LOGFONTW description = {};
    if (GetObjectW(font, sizeof(description), &description) == 0) return;
    if (weight == 0) description.lfWeight = FW_NORMAL;
    if (weight == 1) description.lfWeight = FW_BOLD;
    const HFONT made = CreateFontIndirectW(&description);
    if (!made) return;
    // The control must take the new font before the old one is deleted below.
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(made), FALSE);
    // Only a font this imp made is deleted; stock fonts stay.
    if (fMadeFont) DeleteObject(fMadeFont);
    fMadeFont = made;
}

void KvelUIPaneDataEntryImpWin::Cut() {
    if (GetHandle()) SendMessageW(GetHandle(), WM_CUT, 0, 0);
}

void KvelUIPaneDataEntryImpWin::Copy() {
    if (GetHandle()) SendMessageW(GetHandle(), WM_COPY, 0, 0);
}

void KvelUIPaneDataEntryImpWin::Paste() {
    if (GetHandle()) SendMessageW(GetHandle(), WM_PASTE, 0, 0);
}

bool KvelUIPaneDataEntryImpWin::CanPaste() {
    return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
}

// Adds 8 to each measure: a text 100 wide in a font 13 high gives 108 by 21, and an empty text is
// 8 wide.
void KvelUIPaneDataEntryImpWin::GetNaturalFrame(KvelUIRect& frame) {
    const HWND handle = GetHandle();
    KvelSys::Core::uni16string text;
    GetText(text);
    const int32_t width = text.empty() ? 0 : RectWidth(MeasureTextInWindow(text, handle, 0));
    frame = MakeRect(0, 0, GetWindowTextMetrics(handle).tmHeight + 8, 8 + width);
}

LRESULT KvelUIPaneDataEntryImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN: {
            if (wParam == VK_SHIFT) fShift = true;
            if (wParam == VK_CONTROL) fControl = true;
            if (wParam == VK_MENU) fAlt = true;
            // AltGr arrives as Control with Alt, so a held Alt rules the shortcuts out and its
            // characters can still be typed.
            if (fShortcuts && fControl && !fAlt && GetKeyState(VK_MENU) >= 0) {
                // Done here alone: the control would otherwise do the
                // clipboard commands a second time.
                switch (wParam) {
                    case 'A': SetSelection(0, -1); return 0;
                    case 'C': Copy(); return 0;
                    case 'V': Paste(); return 0;
                    case 'X': Cut(); return 0;
                    default: break;
                }
            }
            break;
        }
        case WM_KEYUP:
            if (wParam == VK_SHIFT) fShift = false;
            if (wParam == VK_CONTROL) fControl = false;
            // AltGr sets both flags, so the release of Alt clears both.
            if (wParam == VK_MENU) fAlt = fControl = false;
            break;
        case WM_SYSKEYDOWN:
            if (wParam == VK_MENU) fAlt = true;
            break;
        case WM_SYSKEYUP:
            if (wParam == VK_MENU) fAlt = fControl = false;
            break;
        case WM_CHAR:
            // Tab, Return and Escape never beep or go in; the characters of
            // the shortcuts above were handled by their keys.
            if (wParam == 9 || wParam == 13 || wParam == 27) return 0;
            // Control with a letter also sends a character, the letter's place in the alphabet: A
            // is 1, C is 3, V is 22 and X is 24.
            if (fShortcuts && (wParam == 1 || wParam == 3 || wParam == 22 || wParam == 24)) return 0;
            break;
        case WM_COMMAND:
            // The control notifies its parent, whose procedure reflects the message to here. The
            // base call below then answers 0, since the sender is this window itself.
            if (HIWORD(wParam) == EN_CHANGE && reinterpret_cast<HWND>(lParam) == GetHandle()) GetPane()->ValueChanged();
            break;
        default:
            break;
    }
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

}  // namespace KvelUI

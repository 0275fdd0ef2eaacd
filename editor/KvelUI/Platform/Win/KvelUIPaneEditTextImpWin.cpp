/*
 * Wraps a native rich-edit control: editing calls become messages to it, and its change notices
 * come back through WindowProc to the pane. Rich text is streamed in from a file through a
 * callback that also caps its size. The font dialog is filled from the selection's format, and its
 * answer is written back to the selection. The control paints itself, so the pane's double
 * buffering is off.
 */
#include "KvelUIPaneEditTextImpWin.h"

#include <commdlg.h>
#include <richedit.h>

#include <cstring>

namespace KvelUI {

namespace {

// The callback's state between calls: the open file and how many bytes may still be read. The
// caller owns the file and closes it.
struct StreamSource {
    HANDLE file;
    int64_t left;
};

// The control calls this until it gets zero bytes or a non-zero answer. With 1000 bytes left and
// 4096 wanted it asks for 1000, and the next call then ends the stream.
DWORD CALLBACK ReadFileStreamCallback(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got) {
    auto* source = reinterpret_cast<StreamSource*>(cookie);
    *got = 0;
    // Reaching the size limit looks like the end of the file: no bytes and no error.
    if (wanted <= 0 || source->left <= 0) return 0;
    const DWORD asked = static_cast<DWORD>(wanted < source->left ? wanted : source->left);
    DWORD read = 0;
    if (!ReadFile(source->file, buffer, asked, &read, nullptr)) return static_cast<DWORD>(-1);
    source->left -= read;
    *got = static_cast<LONG>(read);
    return 0;
}

// Brings the dialog to the front as it opens. The answer 0 leaves each message to the dialog's own
// handling as well.
UINT_PTR CALLBACK FontDialogHook(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return 0;
    if (const HWND parent = GetParent(dialog)) SetWindowPos(parent, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(dialog);
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return 0;
}

}  // namespace

bool KvelUIPaneEditTextImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame, bool wordWrap) {
    const HWND parentHandle = parent ? NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    // Loading the library registers the "RichEdit20W" class, so it must come before the window is
    // made. Further loads just raise its reference count.
    LoadLibraryA("Riched20.dll");
    DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE;
    // Without wrapping, long lines run past the right edge and need sideways scrolling.
    if (!wordWrap) style |= WS_HSCROLL | ES_AUTOHSCROLL;
    const HWND handle = CreateWindowExW(WS_EX_CLIENTEDGE, u"RichEdit20W", u"", style, frame.left, frame.top,
                                        RectWidth(frame), RectHeight(frame), parentHandle, nullptr, nullptr, nullptr);
    if (!handle) return false;
    // A rich-edit control sends EN_CHANGE only when its event mask asks for it, and WindowProc
    // relies on that notice.
    SendMessageW(handle, EM_SETEVENTMASK, 0, ENM_CHANGE);
    // A wParam other than 0 selects the system's window colour and makes the control ignore
    // lParam.
    SendMessageW(handle, EM_SETBKGNDCOLOR, 1, 0);
    SetHandle(handle);
    Subclass();
    SetDoubleBuffered(false);
    return true;
}

void KvelUIPaneEditTextImpWin::SetReadOnly(bool on) {
    if (GetHandle()) SendMessageW(GetHandle(), EM_SETREADONLY, on ? TRUE : FALSE, 0);
}

void KvelUIPaneEditTextImpWin::SetSelection(int32_t start, int32_t end) {
    if (GetHandle()) SendMessageW(GetHandle(), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

void KvelUIPaneEditTextImpWin::ReplaceSelection(const KvelSys::Core::uni16string& text) {
    // The wParam of 0 keeps the replacement out of the control's undo list.
    if (GetHandle()) SendMessageW(GetHandle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void KvelUIPaneEditTextImpWin::Cut() {
    if (GetHandle()) SendMessageW(GetHandle(), WM_CUT, 0, 0);
}

void KvelUIPaneEditTextImpWin::Copy() {
    if (GetHandle()) SendMessageW(GetHandle(), WM_COPY, 0, 0);
}

void KvelUIPaneEditTextImpWin::Paste() {
    if (GetHandle()) SendMessageW(GetHandle(), WM_PASTE, 0, 0);
}

void KvelUIPaneEditTextImpWin::GetSelection(int32_t& start, int32_t& end) {
    CHARRANGE range = {0, 0};
    if (GetHandle()) SendMessageW(GetHandle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    start = range.cpMin;
    end = range.cpMax;
}

bool KvelUIPaneEditTextImpWin::CanPaste() {
    // A format of 0 asks whether the control can take anything now on the clipboard, not text
    // alone.
    return GetHandle() && SendMessageW(GetHandle(), EM_CANPASTE, 0, 0) != 0;
}

void KvelUIPaneEditTextImpWin::LoadRichTextFile(const KvelSys::FileSpec& file) {
    const HWND handle = GetHandle();
    const char* path = file.GetFullPathUtf8();
    if (!handle || !path || !*path) return;
    // The engine's paths are Unix paths; Windows opens their DOS names.
    WCHAR* dosPath = wine_get_dos_file_name(path);
    if (!dosPath) return;
    const HANDLE input = CreateFileW(dosPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // The name was allocated on the process heap. Freeing it before the check below covers the
    // failed open too.
    HeapFree(GetProcessHeap(), 0, dosPath);
    if (input == INVALID_HANDLE_VALUE) return;
    StreamSource source{input, kMaximumRichTextBytes};
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.dwError = 0;
    stream.pfnCallback = &ReadFileStreamCallback;
    // The call returns when the stream has ended, so the source can live on the stack and the file
    // can be closed right after. Without a selection flag the new text replaces the whole content.
    SendMessageW(handle, EM_STREAMIN, SF_RTF | SF_UNICODE, reinterpret_cast<LPARAM>(&stream));
    CloseHandle(input);
    SendMessageW(handle, EM_SETEVENTMASK, 0, ENM_LINK);
}

int32_t KvelUIPaneEditTextImpWin::ChooseSelectionFont() {
    const HWND handle = GetHandle();
    if (!handle) return 0;
    CHARFORMATA format = {};
    format.cbSize = sizeof(format);
    SendMessageA(handle, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    // The control counts in twentieths of a point, the dialog in tenths: 240 becomes 120 here,
    // which gives a font height of 15, and 120 turns back into 240 below.
    const int32_t tenths = format.yHeight * 10 / 20;
    LOGFONTA font = {};
    font.lfHeight = MulDiv(tenths, 9, 72);
    font.lfWeight = (format.dwEffects & CFE_BOLD) ? 700 : 0;
    font.lfItalic = (format.dwEffects & CFE_ITALIC) ? 1 : 0;
    font.lfUnderline = (format.dwEffects & CFE_UNDERLINE) ? 1 : 0;
    font.lfStrikeOut = (format.dwEffects & CFE_STRIKEOUT) ? 1 : 0;
    font.lfCharSet = format.bCharSet;
    font.lfPitchAndFamily = format.bPitchAndFamily;
    // The structure starts zeroed and the last place is never written, so the name stays
    // terminated.
    std::strncpy(font.lfFaceName, format.szFaceName, LF_FACESIZE - 1);
    CHOOSEFONTA choice = {};
    // The structure's own size: a fixed 32-bit size is refused on Win64.
    choice.lStructSize = sizeof(choice);
    choice.hwndOwner = nullptr;
    choice.lpLogFont = &font;
    choice.iPointSize = tenths;
    choice.Flags = CF_SCREENFONTS | CF_ENABLEHOOK | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    choice.lpfnHook = &FontDialogHook;
    // A cancelled or failed dialog leaves the selection as it was.
    if (!ChooseFontA(&choice)) return 0;
    CHARFORMATA chosen = {};
    chosen.cbSize = sizeof(chosen);
    chosen.dwMask = CFM_FACE | CFM_SIZE;
    const struct {
        bool on;
        DWORD bit;
    } effects[] = {{font.lfItalic != 0, CFE_ITALIC},
                   {font.lfWeight == 700, CFE_BOLD},
                   {font.lfUnderline != 0, CFE_UNDERLINE},
                   {font.lfStrikeOut != 0, CFE_STRIKEOUT}};
    for (const auto& effect : effects) {
        if (!effect.on) continue;
        chosen.dwEffects |= effect.bit;
        chosen.dwMask |= effect.bit;
    }
    chosen.yHeight = choice.iPointSize * 20 / 10;
    chosen.bCharSet = font.lfCharSet;
    chosen.bPitchAndFamily = font.lfPitchAndFamily;
    std::strncpy(chosen.szFaceName, font.lfFaceName, LF_FACESIZE - 1);
    SendMessageA(handle, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&chosen));
    SendMessageA(handle, EM_SETMODIFY, 1, 0);
    // Not the last message's answer (always 0, as for a cancel).
    return 1;
}

LRESULT KvelUIPaneEditTextImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The control fills its own background, so a separate erase would just flicker.
    if (message == WM_ERASEBKGND && window == GetHandle()) return 0;
    // Commands end here and do not reach the base class. The change notice comes from the control
    // itself, reflected by its parent's procedure.
    if (message == WM_COMMAND) {
        if (HIWORD(wParam) == EN_CHANGE && reinterpret_cast<HWND>(lParam) == GetHandle()) GetPane()->ValueChanged();
        return 0;
    }
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

}  // namespace KvelUI

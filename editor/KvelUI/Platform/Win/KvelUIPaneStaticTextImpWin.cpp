#include "KvelUIPaneStaticTextImpWin.h"

#include <cstring>

#include "KvelUIScreensWin.h"

namespace KvelUI {

namespace {

constexpr DWORD kStaticStyle = WS_CHILD | SS_NOTIFY | SS_NOPREFIX | SS_LEFTNOWORDWRAP;

KvelSys::Core::uni16string WindowTextOf(HWND handle) {
    KvelSys::Core::uni16string text;
    const int length = GetWindowTextLengthW(handle);
    if (length <= 0) return text;
    text.resize(static_cast<size_t>(length) + 1);
    const int got = GetWindowTextW(handle, reinterpret_cast<LPWSTR>(&text[0]), length + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

}  // namespace

bool WriteClipboardTextWin(const KvelSys::Core::uni16string& text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    bool done = false;
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* memory = GlobalLock(block)) {
            std::memcpy(memory, text.c_str(), bytes);
            GlobalUnlock(block);
            done = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        }
        if (!done) GlobalFree(block);
    }
    CloseClipboard();
    return done;
}

KvelUIPaneStaticTextImpWin::~KvelUIPaneStaticTextImpWin() {
    if (!fFirstFontSaved) return;
    const HWND handle = GetHandle();
    HFONT made = handle ? reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)) : nullptr;
    if (handle) SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(fFirstFont), FALSE);
    if (made && made != fFirstFont) DeleteObject(made);
}

void KvelUIPaneStaticTextImpWin::ClearCaches() {
    fNaturalWidth = fNaturalHeight = 0;
    fHeightWidth = fHeightHeight = 0;
}

bool KvelUIPaneStaticTextImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame) {
    const HWND parentHandle = parent ? NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    const HWND handle = CreateWindowExW(WS_EX_LEFT, u"STATIC", u"", kStaticStyle, frame.left, frame.top,
                                        RectWidth(frame), RectHeight(frame), parentHandle, nullptr, nullptr, nullptr);
    if (!handle) return false;
    SetHandle(handle);
    Subclass();
    SetUsesCapture(true);
    return true;
}

void KvelUIPaneStaticTextImpWin::SetTruncation(int32_t mode) {
    ClearCaches();
    fTruncation = mode;
    const HWND handle = GetHandle();
    if (!handle) return;
    LONG style = GetWindowLongW(handle, GWL_STYLE) & ~static_cast<LONG>(SS_PATHELLIPSIS | SS_ENDELLIPSIS);
    if (mode == 1) style |= SS_PATHELLIPSIS;
    if (mode == 2) style |= SS_ENDELLIPSIS;
    SetWindowLongW(handle, GWL_STYLE, style);
    // Back to the whole text when no longer shortened.
    if (mode != 1) KvelUIPaneImpWin::SetText(fFullText);
}

void KvelUIPaneStaticTextImpWin::SetAlignment(int32_t alignment) {
    ClearCaches();
    fAlignment = alignment;
    const HWND handle = GetHandle();
    if (!handle) return;
    LONG low = SS_LEFT;
    if (alignment == 1) low = SS_CENTER;
    if (alignment == 2) low = SS_RIGHT;
    if (alignment == 0) low = fWordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
    SetWindowLongW(handle, GWL_STYLE, (GetWindowLongW(handle, GWL_STYLE) & ~0xFL) | low);
    InvalidateRect(handle, nullptr, TRUE);
}

void KvelUIPaneStaticTextImpWin::SetWordWrap(bool on) {
    ClearCaches();
    fWordWrap = on;
    SetAlignment(fAlignment);
}

void KvelUIPaneStaticTextImpWin::SetSelectable(bool on) {
    const HWND old = GetHandle();
    const HWND parentHandle = old ? GetParent(old) : nullptr;
    if (!parentHandle) return;
    KvelUIRect frame;
    GetPane()->GetNativeFrame(frame);
    const HWND handle =
        on ? CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_GROUP | WS_TABSTOP | ES_READONLY, frame.left, frame.top,
                             RectWidth(frame), RectHeight(frame), parentHandle, nullptr, nullptr, nullptr)
           : CreateWindowExW(WS_EX_LEFT, u"STATIC", u"", kStaticStyle, frame.left, frame.top, RectWidth(frame),
                             RectHeight(frame), parentHandle, nullptr, nullptr, nullptr);
    if (!handle) return;
    // The first font belonged to the old control.
    fFirstFontSaved = false;
    fFirstFont = nullptr;
    ReplaceHandle(handle);
    // Its own painting: an edit control draws its caret and selection.
    SetDoubleBuffered(!on);
    ShowWindow(handle, SW_SHOWNORMAL);
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT)), TRUE);
    SetText(fFullText);
}

void KvelUIPaneStaticTextImpWin::SetFontStyle(int32_t style) {
    ClearCaches();
    const HWND handle = GetHandle();
    if (!handle) return;
    HFONT current = reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0));
    if (!current) current = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    LOGFONTW description = {};
    if (GetObjectW(current, sizeof(description), &description) == 0) return;
    switch (style) {
        case 0: description.lfWeight = FW_NORMAL; description.lfItalic = 0; break;
        case 1: description.lfWeight = FW_BOLD; description.lfItalic = 0; description.lfQuality = NONANTIALIASED_QUALITY; break;
        case 2: description.lfWeight = FW_NORMAL; description.lfItalic = 1; break;
        case 3: description.lfWeight = FW_BOLD; description.lfItalic = 1; description.lfQuality = NONANTIALIASED_QUALITY; break;
        default: break;
    }
    const HFONT made = CreateFontIndirectW(&description);
    if (!made) return;
    const HFONT displaced = reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0));
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(made), FALSE);
    if (!fFirstFontSaved) {
        fFirstFont = displaced;
        fFirstFontSaved = true;
    } else if (displaced && displaced != fFirstFont) {
        DeleteObject(displaced);
    }
}

int32_t KvelUIPaneStaticTextImpWin::GetHeightForWidth(int32_t width) {
    if (fHeightWidth != 0 && fHeightHeight != 0 && fHeightWidth == width) return fHeightHeight;
    const HWND handle = GetHandle();
    int32_t height = 0;
    if (!fFullText.empty()) {
        ++fMeasures;
        height = RectHeight(MeasureTextInWindow(fFullText, handle, width));
    } else {
        height = GetWindowTextMetrics(handle).tmHeight;
    }
    fHeightWidth = width;
    fHeightHeight = height;
    return height;
}

void KvelUIPaneStaticTextImpWin::SetText(const KvelSys::Core::uni16string& text) {
    ClearCaches();
    fFullText = text;
    const HWND handle = GetHandle();
    if (!handle) return;
    if (fTruncation != 1) {
        KvelUIPaneImpWin::SetText(text);
        return;
    }
    RECT client = {};
    GetClientRect(handle, &client);
    KvelSys::Core::uni16string shortened = text;
    if (HDC context = GetDC(handle)) {
        const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(handle, WM_GETFONT, 0, 0));
        const HGDIOBJ displaced = font ? SelectObject(context, font) : nullptr;
        shortened = ShortenTextForWidth(text, context, client.right - client.left);
        if (displaced) SelectObject(context, displaced);
        ReleaseDC(handle, context);
    }
    if (shortened != WindowTextOf(handle)) KvelUIPaneImpWin::SetText(shortened);
}

void KvelUIPaneStaticTextImpWin::GetNaturalFrame(KvelUIRect& frame) {
    if (fNaturalWidth != 0 && fNaturalHeight != 0) {
        frame = MakeRect(0, 0, fNaturalHeight, fNaturalWidth);
        return;
    }
    const HWND handle = GetHandle();
    if (fFullText.empty()) {
        frame = MakeRect(0, 0, GetWindowTextMetrics(handle).tmHeight, 1);
        return;
    }
    const KvelUIRect measured =
        MeasureTextInWindow(fFullText, handle, fWordWrap ? RectWidth(GetPane()->GetFrame()) : 0);
    fNaturalWidth = RectWidth(measured);
    fNaturalHeight = RectHeight(measured);
    frame = MakeRect(0, 0, fNaturalHeight, fNaturalWidth);
}

LRESULT KvelUIPaneStaticTextImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE && window == GetHandle()) {
        if (fTruncation == 1) SetText(fFullText);
        InvalidateRect(window, nullptr, TRUE);
    }
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

}  // namespace KvelUI

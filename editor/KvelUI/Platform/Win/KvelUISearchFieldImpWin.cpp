#include "KvelUISearchFieldImpWin.h"

#include <algorithm>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIDrawing.h"
#include "KvelUIEvent.h"
#include "KvelUIMenu.h"
#include "KvelUIResourceManager.h"
#include "KvelUIScreenRules.h"
#include "KvelUIScreensWin.h"
#include "KvelUIWin32Support.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

int32_t WidthOf(const KvelUIDrawingImage* image) { return image ? int32_t(image->GetWidth()) : 0; }
int32_t HeightOf(const KvelUIDrawingImage* image) { return image ? int32_t(image->GetHeight()) : 0; }

void SendPaneFocusEvent(KvelUIPane* pane, uint32_t code) {
    KvelUIPointerEvent<KvelUIPane> event(code, pane);
    if (KvelUIApplication* application = KvelUIApplication::GetApplication()) application->HandleEvent(event);
}

}  // namespace

KvelUIPaneSearchFieldImpWin::KvelUIPaneSearchFieldImpWin(KvelUIPane* pane)
    : KvelUIPaneImp(pane), KvelUIPaneSearchFieldImp(pane), KvelUIPaneImpWin(pane) {
    KvelUIResourceManager& resources = KvelUIResourceManager::Instance();
    fCancelImage = resources.GetImage("CancelSearch", "KvelUI");
    fSearchImage = resources.GetImage("Do_Search", "KvelUI");
    fMenuImage = resources.GetImage("SearchMenu", "KvelUI");
    LOGFONTW font{};
    if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font)) {
        font.lfItalic = 1;
        fItalic = CreateFontIndirectW(&font);
    }
}

KvelUIPaneSearchFieldImpWin::~KvelUIPaneSearchFieldImpWin() {
    if (fEdit) {
        // The edit goes with the frame: it must not reach this imp then.
        SetWindowLongPtrW(fEdit, GWLP_USERDATA, 0);
        if (fEditPrevious) SetWindowLongPtrW(fEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fEditPrevious));
        SendMessageW(fEdit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    if (fItalic) DeleteObject(fItalic);
}

bool KvelUIPaneSearchFieldImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame) {
    const HWND parentHandle = parent ? KvelUIPaneImpWin::NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    const HWND handle = CreateWindowExW(WS_EX_CLIENTEDGE, u"STATIC", u"",
                                        WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_NOTIFY | SS_WHITERECT,
                                        frame.left, frame.top, RectWidth(frame), RectHeight(frame), parentHandle,
                                        nullptr, nullptr, nullptr);
    if (!handle) return false;
    SetHandle(handle);
    Subclass();
    fEdit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0,
                            handle, nullptr, nullptr, nullptr);
    if (!fEdit) return true;
    SendMessageW(fEdit, WM_SETFONT, reinterpret_cast<WPARAM>(fItalic), FALSE);
    SetWindowLongPtrW(fEdit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(GetPane()));
    fEditPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(fEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KvelUIPaneSearchFieldImpWin::EditProc)));
    PlaceEdit();
    return true;
}

void KvelUIPaneSearchFieldImpWin::SetPlaceholder(const KvelSys::Core::uni16string& text) {
    fPlaceholder = text;
    if (!fEditMode && fEdit) SendMessageW(fEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fPlaceholder.c_str()));
}

void KvelUIPaneSearchFieldImpWin::SetHasMenu(bool on) {
    if (on && !fMenu) fMenu = std::make_unique<KvelUIPopupMenu>();
    else if (!on) fMenu.reset();
    PlaceEdit();
}

void KvelUIPaneSearchFieldImpWin::SetHasText(bool on) {
    if (on == fHasText) return;
    fHasText = on;
    GetPane()->Invalidate();
}

void KvelUIPaneSearchFieldImpWin::EnterEditMode() {
    if (fEditMode || !fEdit) return;
    SendMessageW(fEdit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    fEditMode = true;
    SendMessageW(fEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
}

void KvelUIPaneSearchFieldImpWin::ShowPlaceholder() {
    fHasText = false;
    fEditMode = false;
    if (fEdit) {
        SendMessageW(fEdit, WM_SETFONT, reinterpret_cast<WPARAM>(fItalic), TRUE);
        SendMessageW(fEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fPlaceholder.c_str()));
    }
    GetPane()->Invalidate();
}

void KvelUIPaneSearchFieldImpWin::SetText(const KvelSys::Core::uni16string& text) {
    EnterEditMode();
    SetHasText(!text.empty());
    if (!fEdit) return;
    SetWindowTextW(fEdit, reinterpret_cast<LPCWSTR>(text.c_str()));
    SendMessageW(fEdit, EM_SETSEL, text.size(), -1);
}

void KvelUIPaneSearchFieldImpWin::GetText(KvelSys::Core::uni16string& text) {
    text.clear();
    if (!fEditMode || !fEdit) return;
    const int length = GetWindowTextLengthW(fEdit);
    text.resize(size_t(length) + 1);
    const int read = GetWindowTextW(fEdit, reinterpret_cast<LPWSTR>(&text[0]), length + 1);
    text.resize(size_t(std::max(0, read)));
}

void KvelUIPaneSearchFieldImpWin::IconRects(RECT& search, RECT& menu) {
    RECT client{};
    if (GetHandle()) GetClientRect(GetHandle(), &client);
    const int32_t width = client.right;
    const int32_t menuWidth = fMenu ? WidthOf(fMenuImage) : 0;
    menu = RECT{width - menuWidth, 0, width, fMenu ? HeightOf(fMenuImage) : 0};
    const int32_t right = width - menuWidth;
    search = RECT{right - WidthOf(fSearchImage), 0, right, HeightOf(fSearchImage)};
}

void KvelUIPaneSearchFieldImpWin::PlaceEdit() {
    if (!fEdit || !GetHandle()) return;
    RECT client;
    GetClientRect(GetHandle(), &client);
    const int32_t menuWidth = fMenu ? WidthOf(fMenuImage) : 0;
    const int32_t width = std::max(0, int32_t(client.right) - WidthOf(fSearchImage) - 2 - menuWidth);
    const int32_t height = std::max(0, int32_t(client.bottom) - 2);
    MoveWindow(fEdit, 1, 1, width, height, TRUE);
}

void KvelUIPaneSearchFieldImpWin::Draw(const KvelUIRect&) {
    KvelUIDrawing drawing(GetPane(), 2);
    if (!drawing.BeginDrawing()) return;
    RECT search, menu;
    IconRects(search, menu);
    RECT client{};
    GetClientRect(GetHandle(), &client);
    drawing.SetFillColor(KvelUIRGBColor::White(), 1.0);
    drawing.FillRect(MakeRect(0, 0, client.bottom, client.right));
    if (fMenu && fMenuImage) drawing.DrawImage(*fMenuImage, MakeRect(menu.top, menu.left, menu.bottom, menu.right));
    if (KvelUIDrawingImage* icon = fHasText ? fCancelImage : fSearchImage)
        drawing.DrawImage(*icon, MakeRect(search.top, search.left, search.bottom, search.right));
    drawing.EndDrawing();
}

void KvelUIPaneSearchFieldImpWin::SetFocus() {
    if (!fEdit) return;
    ::SetFocus(fEdit);
    SendMessageW(fEdit, EM_SETSEL, 0, -1);
}

bool KvelUIPaneSearchFieldImpWin::HasFocus() { return GetPane()->GetWindow() && fEdit && GetFocus() == fEdit; }

void KvelUIPaneSearchFieldImpWin::GetNaturalFrame(KvelUIRect& frame) {
    const size_t characters = std::max(fPlaceholder.size(), fDescription.size());
    const int32_t width = 7 * int32_t(characters) + 26;
    const int32_t height = FieldHeightForTextHeight(GetWindowTextMetrics(fEdit ? fEdit : GetHandle()).tmHeight);
    frame = MakeRect(0, 0, height, width);
}

LRESULT CALLBACK KvelUIPaneSearchFieldImpWin::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* pane = reinterpret_cast<KvelUIPane*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    auto* imp = pane ? dynamic_cast<KvelUIPaneSearchFieldImpWin*>(pane->GetImp()) : nullptr;
    if (!imp) return DefWindowProcW(window, message, wParam, lParam);
    try {
        return imp->HandleEditMessage(window, message, wParam, lParam);
    } catch (...) {
        ReportWin32Failure("a search field");
    }
    return imp->fEditPrevious ? CallWindowProcW(imp->fEditPrevious, window, message, wParam, lParam)
                              : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT KvelUIPaneSearchFieldImpWin::HandleEditMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    auto previous = [&] {
        return fEditPrevious ? CallWindowProcW(fEditPrevious, window, message, wParam, lParam)
                             : DefWindowProcW(window, message, wParam, lParam);
    };
    switch (message) {
        case WM_SETFOCUS:
            SendPaneFocusEvent(GetPane(), FourCharCode("foin"));
            EnterEditMode();
            break;
        case WM_KILLFOCUS:
            if (application && application->GetFocusPane()) SendPaneFocusEvent(GetPane(), FourCharCode("foou"));
            if (!fHasText) ShowPlaceholder();
            break;
        case WM_KEYDOWN: {
            if (!application) break;
            // The numeric keypad's Enter is a key of its own.
            const uint32_t key = wParam == VK_RETURN && (lParam & (1 << 24)) ? 43 : uint32_t(wParam);
            const uint32_t modifiers = uint32_t(GetKeyModifiers());
            const auto character = char16_t(MapVirtualKeyW(UINT(wParam), MAPVK_VK_TO_CHAR) & 0xFFFF);
            KvelUIKeyboardEvent event(FourCharCode("keyd"), key, modifiers, character, KvelSys::Core::uni16string());
            application->ProcessEvent(event);
            if (!event.IsHandled()) application->KeyDown(KvelUIKeyRecord{key, modifiers});
            break;
        }
        case WM_CHAR: {
            const LRESULT result = previous();
            if (fEditMode) SetHasText(GetWindowTextLengthW(window) > 0);
            return result;
        }
        default:
            break;
    }
    return previous();
}

LRESULT KvelUIPaneSearchFieldImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND frame = GetHandle();
    if (window != frame) {
        // Routed back here on the edit's behalf: handled once, by the frame.
        if (message == WM_CTLCOLORBTN || message == WM_CTLCOLORSTATIC)
            return DefWindowProcW(frame, message, wParam, lParam);
        return CallPreviousProc(frame, message, wParam, lParam);
    }
    switch (message) {
        case WM_SIZE:
            PlaceEdit();
            break;
        case WM_COMMAND:
            if (HIWORD(wParam) == EN_CHANGE && reinterpret_cast<HWND>(lParam) == fEdit) GetPane()->ValueChanged();
            break;
        case WM_LBUTTONDOWN: {
            if (!fHasText && !fMenu) break;
            const int32_t h = int16_t(LOWORD(lParam)), v = int16_t(HIWORD(lParam));
            RECT search, menu;
            IconRects(search, menu);
            auto inside = [h, v](const RECT& r) { return h >= r.left && h <= r.right && v >= r.top && v <= r.bottom; };
            auto* pane = dynamic_cast<KvelUIPaneSearchField*>(GetPane());
            if (fMenu && pane && inside(menu)) {
                fMenu->RemoveAllItems();
                pane->SetupMenu(fMenu.get());
                const KvelUIPoint screen = pane->ContentToScreen(KvelUIPoint{v, h});
                if (KvelUIMenuItem* chosen = fMenu->PopUp(screen)) {
                    pane->MenuItemChosen(chosen);
                    KvelSys::Core::uni16string text;
                    GetText(text);
                    SetHasText(!text.empty());
                }
            }
            if (fHasText && inside(search)) {
                if (HasFocus()) {
                    fHasText = false;
                    SendMessageW(fEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
                    GetPane()->Invalidate();
                } else {
                    ShowPlaceholder();
                }
            }
            break;
        }
        default:
            break;
    }
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

}  // namespace KvelUI

/*
 * Wraps a native drop-down combo box and keeps its entries, its text and its edit selection
 * consistent. Entries are held in a vector as well as in the control, so that the list can be
 * emptied and refilled when items or frame change. Notifications from the control become value and
 * focus calls on the pane. Keys typed in the edit child go through a replaced window procedure,
 * which offers them to the application before the native field gets them.
 */
#include "KvelUIComboBoxImpWin.h"

#include <algorithm>
#include <memory>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIEvent.h"
#include "KvelUIScreensWin.h"
#include "KvelUIWin32Support.h"

namespace KvelUI {

namespace {

// A combo box's window height includes its dropped list, so this is added wherever the height is
// set: a frame 20 high gives a window 170 high.
constexpr int32_t kComboListRoom = 150;

void SendComboFocusEvent(KvelUIPane* pane, uint32_t code) {
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    if (!application) return;
    KvelUIPointerEvent<KvelUIPane> event(code, pane);
    application->HandleEvent(event);
}

}  // namespace

KvelUIPaneComboBoxImpWin::~KvelUIPaneComboBoxImpWin() {
    // The edit child may already have been destroyed along with its parent window, hence the
    // IsWindow test.
    if (fEdit && IsWindow(fEdit)) {
        if (fEditPrevious) SetWindowLongPtrW(fEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fEditPrevious));
        SetWindowLongPtrW(fEdit, GWLP_USERDATA, 0);
    }
}

bool KvelUIPaneComboBoxImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame) {
    const HWND parentHandle = parent ? NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    const HWND handle =
        CreateWindowExW(WS_EX_LEFT, u"COMBOBOX", nullptr,
                        WS_CHILD | WS_VSCROLL | CBS_OEMCONVERT | CBS_AUTOHSCROLL | CBS_DROPDOWN, frame.left, frame.top,
                        RectWidth(frame), RectHeight(frame) + kComboListRoom, parentHandle, nullptr, nullptr, nullptr);
    if (!handle) return false;
    SetHandle(handle);
    Subclass();
    SetDoubleBuffered(false);
    // In a CBS_DROPDOWN combo box the first child window is the edit field.
    fEdit = GetWindow(handle, GW_CHILD);
    if (fEdit) {
        // The pane pointer is stored before the procedure is swapped, so it is in place for the
        // first message that reaches EditChildProc.
        SetWindowLongPtrW(fEdit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(GetPane()));
        const auto proc = reinterpret_cast<LONG_PTR>(&KvelUIPaneComboBoxImpWin::EditChildProc);
        fEditPrevious = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(fEdit, GWLP_WNDPROC, proc));
    }
    return true;
}

void KvelUIPaneComboBoxImpWin::GetEditSelection(DWORD& start, DWORD& end) {
    start = end = 0;
    SendMessageW(GetHandle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
}

// Both ends travel in one LPARAM, start in the low word and end in the high word: 2 to 5 is sent
// as 0x00050002.
void KvelUIPaneComboBoxImpWin::SetEditSelection(DWORD start, DWORD end) {
    SendMessageW(GetHandle(), CB_SETEDITSEL, 0, MAKELPARAM(start, end));
}

void KvelUIPaneComboBoxImpWin::DeleteEntries() {
    const LRESULT count = SendMessageW(GetHandle(), CB_GETCOUNT, 0, 0);
    // Going from the last entry down keeps the remaining indexes valid: three entries are deleted
    // as 2, 1, 0. An empty list, or CB_ERR as the count, skips the loop.
    for (LRESULT i = count - 1; i >= 0; --i) SendMessageW(GetHandle(), CB_DELETESTRING, static_cast<WPARAM>(i), 0);
}

void KvelUIPaneComboBoxImpWin::AddEntries() {
    for (const KvelSys::Core::uni16string& entry : fEntries)
        SendMessageW(GetHandle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}

void KvelUIPaneComboBoxImpWin::SetItems(const std::vector<KvelSys::Core::uni16string>& items) {
    // Without a window the items are only remembered; SetFrame adds them to the list once there is
    // one.
    if (!GetHandle()) {
        fEntries = items;
        return;
    }
    KvelSys::Core::uni16string text;
    // The base class's GetText is named on purpose: the override would read a selected entry from
    // the list instead. Text and selection are saved first because refilling the list can disturb
    // both.
    KvelUIPaneImpWin::GetText(text);
    DWORD start = 0, end = 0;
    GetEditSelection(start, end);
    DeleteEntries();
    fEntries = items;
    AddEntries();
    // Selects the matching entry of the new list, or puts the text back as typed if the new list
    // lacks it. The edit selection comes after this, since setting the text would reset it.
    SetText(text);
    SetEditSelection(start, end);
}

void KvelUIPaneComboBoxImpWin::SetText(const KvelSys::Core::uni16string& text) {
    if (!GetHandle()) return;
    // Starting at -1 searches the whole list. The match ignores case, so "red" selects an entry
    // "Red" and the field then shows "Red". CB_SETCURSEL sends no CBN_SELCHANGE, so setting text
    // here does not reach ValueAccepted.
    const LRESULT found = SendMessageW(GetHandle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    if (found != CB_ERR)
        SendMessageW(GetHandle(), CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    else
        KvelUIPaneImpWin::SetText(text);
}

void KvelUIPaneComboBoxImpWin::GetText(KvelSys::Core::uni16string& text) {
    text.clear();
    if (!GetHandle()) return;
    // A selected entry is read from the list, not from the edit field, which may still show the
    // old text while CBN_SELCHANGE is being handled. Text that was typed has no selection and
    // comes from the base class.
    const LRESULT selected = SendMessageW(GetHandle(), CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR) {
        KvelUIPaneImpWin::GetText(text);
        return;
    }
    const LRESULT length = SendMessageW(GetHandle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    if (length <= 0) return;
    // CB_GETLBTEXTLEN leaves out the terminating null, which CB_GETLBTEXT writes, so an entry of 5
    // characters needs a buffer of 6.
    std::vector<char16_t> buffer(static_cast<size_t>(length) + 1, 0);
    const LRESULT copied = SendMessageW(GetHandle(), CB_GETLBTEXT, static_cast<WPARAM>(selected),
                                        reinterpret_cast<LPARAM>(buffer.data()));
    if (copied > 0) text.assign(buffer.data(), static_cast<size_t>(std::min(copied, length)));
}

void KvelUIPaneComboBoxImpWin::SetFrame(const KvelUIRect& frame) {
    KvelSys::Core::uni16string text;
    DWORD start = 0, end = 0;
    // The typed text survives the list's refill as well as a chosen one.
    if (GetHandle()) {
        GetText(text);
        GetEditSelection(start, end);
        DeleteEntries();
    }
    // Callers pass the frame of the closed control. The room for the list is added here just as in
    // Create, so a bottom of 30 becomes 180.
    KvelUIRect withList = frame;
    withList.bottom += kComboListRoom;
    KvelUIPaneImpWin::SetFrame(withList);
    if (!GetHandle()) return;
    AddEntries();
    // With empty text there is nothing to restore, and the refilled list is left without a
    // selection.
    if (!text.empty()) {
        SetText(text);
        SetEditSelection(start, end);
    }
}

void KvelUIPaneComboBoxImpWin::GetNaturalFrame(KvelUIRect& frame) {
    // The height is the font's height plus 8, so a tmHeight of 16 gives 24; the width stays what
    // the pane has now.
    frame = MakeRect(0, 0, GetWindowTextMetrics(GetHandle()).tmHeight + 8, RectWidth(GetPane()->GetFrame()));
}

LRESULT KvelUIPaneComboBoxImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The combo box's own notifications from its edit child, which the
    // shared procedure hands on by the child's window: the combo box's
    // procedure must see them as its own.
    if (fEdit && window == fEdit) {
        // These two colour requests get the system's default answer and bypass the combo box's
        // previous procedure.
        if (message == WM_CTLCOLORBTN || message == WM_CTLCOLORSTATIC)
            return DefWindowProcW(GetHandle(), message, wParam, lParam);
        return CallPreviousProc(GetHandle(), message, wParam, lParam);
    }
    // For a control's notification, lParam holds the control's window and the high word of wParam
    // the notification code.
    if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == GetHandle()) {
        switch (HIWORD(wParam)) {
            case CBN_SELCHANGE:
                // The selection also changes while the user moves through the open list. The value
                // counts as accepted only if the list is closed.
                if (SendMessageW(GetHandle(), CB_GETDROPPEDSTATE, 0, 0) == 0) GetPane()->ValueAccepted();
                break;
            case CBN_SETFOCUS:
                SendComboFocusEvent(GetPane(), KvelSys::Core::FourCharCode("foin"));
                break;
            case CBN_KILLFOCUS: {
                KvelUIApplication* application = KvelUIApplication::GetApplication();
                // The focus-out event is sent only while the application still has a focus pane.
                if (application && application->GetFocusPane())
                    SendComboFocusEvent(GetPane(), KvelSys::Core::FourCharCode("foou"));
                break;
            }
            case CBN_EDITCHANGE:
                GetPane()->ValueChanged();
                break;
            default:
                break;
        }
    }
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK KvelUIPaneComboBoxImpWin::EditChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    KvelUIPane* pane = PaneForWindow(window);
    auto* imp = pane ? dynamic_cast<KvelUIPaneComboBoxImpWin*>(pane->GetImp()) : nullptr;
    // Messages for a window that is not the current edit child of a live combo box get default
    // handling.
    if (!imp || imp->fEdit != window) return DefWindowProcW(window, message, wParam, lParam);
    // A C++ exception must not travel through the system's window dispatch. It is reported here,
    // and the message then goes on to the field's own procedure.
    try {
        return imp->HandleEditChildMessage(window, message, wParam, lParam);
    } catch (...) {
        ReportWin32Failure("a combo box field");
    }
    return imp->CallEditProc(window, message, wParam, lParam);
}

LRESULT KvelUIPaneComboBoxImpWin::CallEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return fEditPrevious ? CallWindowProcW(fEditPrevious, window, message, wParam, lParam)
                         : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT KvelUIPaneComboBoxImpWin::HandleEditChildMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) {
        // The numeric keypad's Enter is a key of its own.
        const uint32_t key = wParam == VK_RETURN && (lParam & (1 << 24)) ? 43 : static_cast<uint32_t>(wParam);
        KvelUIApplication* application = KvelUIApplication::GetApplication();
        if (application) {
            std::unique_ptr<KvelUIKeyboardEvent> event = MakeKeyboardEvent(WM_KEYDOWN, key);
            if (event) application->ProcessEvent(*event);
            // The key record is the second route, taken only when no event could be made or nobody
            // handled it.
            if (!event || !event->IsHandled()) {
                uint32_t modifiers = 0;
                // A negative GetKeyState means the key is down. The bits add up, so Ctrl with
                // Shift gives 3.
                if (GetKeyState(VK_SHIFT) < 0) modifiers |= 2;
                if (GetKeyState(VK_CONTROL) < 0) modifiers |= 1;
                if (GetKeyState(VK_MENU) < 0) modifiers |= 8;
                application->KeyDown(KvelUIKeyRecord{key, modifiers});
            }
        }
        // The field gets the key whatever the application did with it, so handled keys still edit
        // the text.
        return CallEditProc(window, message, wParam, lParam);
    }
    if (message == WM_CHAR && (wParam == 9 || wParam == 13 || wParam == 27)) {
        // With the list closed, Tab, Return and Escape are swallowed, because the edit field would
        // beep at them. With the list open they pass through, since they act on it.
        if (SendMessageW(GetHandle(), CB_GETDROPPEDSTATE, 0, 0) == 0) return 0;
        if (wParam != 13) return CallEditProc(window, message, wParam, lParam);
        // Closing the list with Return would show the list's entry: the
        // text shown before stays.
        KvelSys::Core::uni16string text;
        GetText(text);
        const LRESULT result = CallEditProc(window, message, wParam, lParam);
        SetText(text);
        return result;
    }
    return CallEditProc(window, message, wParam, lParam);
}

}  // namespace KvelUI

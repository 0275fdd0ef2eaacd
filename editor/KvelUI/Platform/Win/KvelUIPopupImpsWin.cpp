/*
 * Runs the Win32 combo box behind the drop-down panes, with its texts and enabled flags held in
 * vectors whose indices match the control's own items. User input arrives through two window
 * procedures, one for the control and one for its list, and both lead to Navigate and the enabled
 * checks. Commit then compares the control's selection with the last committed index and either
 * tells the pane or puts the old item back. CreateDropDown has to store the handle before it
 * subclasses anything. The popup adds a picture vector, which must grow in step with the texts,
 * and a cached natural size.
 */
#include "KvelUIPopupImpsWin.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "KvelUIComboBoxImpWin.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIDrawingImpWin.h"
#include "KvelUIScreenRules.h"
#include "KvelUIScreensWin.h"
#include "KvelUIWin32Support.h"

namespace KvelUI {

namespace {

// The room the opened list takes below the field.
constexpr int32_t kListRoom = 150;

// Width 0 asks for one unwrapped line. An empty text needs no device context and counts as 0 wide.
int32_t TextWidthIn(HWND control, const KvelSys::Core::uni16string& text) {
    return text.empty() ? 0 : RectWidth(MeasureTextInWindow(text, control, 0));
}

}  // namespace

// The shared control.

KvelUIDropDownImpWin::~KvelUIDropDownImpWin() {
    // The list can already be gone with its combo box, so the handle is tested first. A list that
    // outlives this object gets its own procedure back and loses the pane pointer, so that no
    // later message reaches a destroyed imp.
    if (fList && IsWindow(fList)) {
        if (fListPrevious) SetWindowLongPtrW(fList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fListPrevious));
        SetWindowLongPtrW(fList, GWLP_USERDATA, 0);
    }
}

bool KvelUIDropDownImpWin::CreateDropDown(KvelUIPane* parent, const KvelUIRect& frame) {
    const HWND parentHandle = parent ? NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    // The identifier is the pane's address, as the toolkit's other controls
    // have it; nothing ever turns an identifier back into a pointer: the
    // notifications find the control by its window.
    const HWND handle = CreateWindowExW(WS_EX_CLIENTEDGE, u"COMBOBOX", nullptr,
                                        WS_CHILD | WS_VSCROLL | CBS_HASSTRINGS | CBS_OWNERDRAWFIXED | CBS_DROPDOWNLIST,
                                        frame.left, frame.top, RectWidth(frame), RectHeight(frame) + kListRoom,
                                        parentHandle, reinterpret_cast<HMENU>(GetPane()), nullptr, nullptr);
    if (!handle) return false;
    SetHandle(handle);
    Subclass();
    SetDoubleBuffered(false);
    // An item index of -1 addresses the selection field and leaves the list rows alone. A frame 24
    // high gives a field of 18, and a very low frame still gives 1.
    SendMessageW(handle, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(1, RectHeight(frame) - 6));
    SubclassList();
    return true;
}

void KvelUIDropDownImpWin::SubclassList() {
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    // A list that is already subclassed is left alone: a second pass would store ListProc as its
    // own predecessor, and forwarding a message would then recurse without end.
    if (fList || !GetComboBoxInfo(GetHandle(), &info) || !info.hwndList || info.hwndList == GetHandle()) return;
    fList = info.hwndList;
    // The pane is stored before the procedure is exchanged, so it is in place when ListProc
    // receives its first message.
    SetWindowLongPtrW(fList, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(GetPane()));
    fListPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(fList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KvelUIDropDownImpWin::ListProc)));
}

void KvelUIDropDownImpWin::SetFrame(const KvelUIRect& frame) {
    // The window gets the frame plus the list room, as at creation, while the field height below
    // comes from the frame as the caller gave it.
    KvelUIRect withList = frame;
    withList.bottom += kListRoom;
    KvelUIPaneImpWin::SetFrame(withList);
    if (GetHandle())
        SendMessageW(GetHandle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(1, RectHeight(frame) - 6));
}

// Clears the vectors together with the control's content. The committed index goes back to -1,
// since an old index would point at an unrelated item after a refill.
void KvelUIDropDownImpWin::RemoveAllItems() {
    fTexts.clear();
    fEnabled.clear();
    fCommitted = -1;
    if (GetHandle()) SendMessageW(GetHandle(), CB_RESETCONTENT, 0, 0);
}

void KvelUIDropDownImpWin::InsertDropDownItems(int32_t index, const std::vector<KvelSys::Core::uni16string>& texts) {
    // An index outside the items is clamped, so a too large one appends and a negative one inserts
    // at the front.
    index = std::max(0, std::min(index, ItemCount()));
    fTexts.insert(fTexts.begin() + index, texts.begin(), texts.end());
    fEnabled.insert(fEnabled.begin() + index, texts.size(), true);
    // The committed item keeps its identity when items arrive at or before it. With 2 committed,
    // three items inserted at 1 make it 5, while an insertion at 3 leaves it at 2. The value -1
    // never shifts, because the clamped index is at least 0.
    if (fCommitted >= index) fCommitted += static_cast<int32_t>(texts.size());
    for (size_t k = 0; k < texts.size(); ++k) {
        const int32_t at = index + static_cast<int32_t>(k);
        if (GetHandle())
            SendMessageW(GetHandle(), CB_INSERTSTRING, static_cast<WPARAM>(at),
                         reinterpret_cast<LPARAM>(texts[k].c_str()));
        if (texts[k].empty()) SetFlag(at, false);
    }
}

// An index out of range counts as disabled, so callers may pass -1 for no selection without a test
// of their own.
bool KvelUIDropDownImpWin::ItemEnabled(int32_t index) const {
    return index >= 0 && index < ItemCount() && fEnabled[static_cast<size_t>(index)];
}

// A selection made by the program counts as committed at once. CB_SETCURSEL sends no change
// notice, and a later Commit finds nothing new, so the pane gets no ValueChanged for it.
void KvelUIDropDownImpWin::SelectItem(int32_t index) {
    fCommitted = index;
    if (GetHandle()) SendMessageW(GetHandle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int32_t KvelUIDropDownImpWin::SelectedItem() {
    return GetHandle() ? static_cast<int32_t>(SendMessageW(GetHandle(), CB_GETCURSEL, 0, 0)) : -1;
}

// A picture adds its width and a gap of 3 to its item: a text of 60 with a picture of 16 needs 79.
// The widest item then gets 10 and the width of a vertical scroll bar on top, which is also the
// whole result for an empty list.
int32_t KvelUIDropDownImpWin::NaturalWidth(int32_t& imageHeight) {
    int32_t widest = 0;
    imageHeight = 0;
    for (int32_t i = 0; i < ItemCount(); ++i) {
        int32_t width = TextWidthIn(GetHandle(), fTexts[static_cast<size_t>(i)]);
        if (KvelUIDrawingImage* image = ImageOf(i)) {
            width += static_cast<int32_t>(image->GetWidth()) + 3;
            imageHeight = std::max(imageHeight, static_cast<int32_t>(image->GetHeight()));
        }
        widest = std::max(widest, width);
    }
    return GetSystemMetrics(SM_CXVSCROLL) + 10 + widest;
}

// Right and Down go forward, Left and Up go back. An arrow key is reported as handled even when
// there are no items or nothing can move, which keeps the control's own arrow handling from
// landing on a disabled item.
bool KvelUIDropDownImpWin::Navigate(WPARAM key) {
    const bool forward = key == VK_RIGHT || key == VK_DOWN;
    if (!forward && key != VK_LEFT && key != VK_UP) return false;
    const int32_t count = ItemCount();
    if (count == 0) return true;
    const int32_t current = SelectedItem();
    int32_t result = -1;
    if (forward) {
        const int32_t start = std::max(0, std::min(current, count - 1));
        // The search goes ahead first, then accepts the starting item, then looks behind it. With
        // items 0 and 2 enabled and 1 and 3 disabled, forward from 0 reaches 2, and forward from 2
        // stays there.
        for (int32_t i = start + 1; i < count && result < 0; ++i)
            if (ItemEnabled(i)) result = i;
        if (result < 0 && ItemEnabled(start)) result = start;
        for (int32_t i = start - 1; i >= 0 && result < 0; --i)
            if (ItemEnabled(i)) result = i;
        if (result < 0) result = start;
    } else {
        const int32_t start = current >= 0 && current < count ? current : count - 1;
        for (int32_t i = start - 1; i >= 0 && result < 0; --i)
            if (ItemEnabled(i)) result = i;
        if (result < 0 && ItemEnabled(start)) result = start;
        for (int32_t i = start + 1; i < count && result < 0; ++i)
            if (ItemEnabled(i)) result = i;
        // With no enabled item at all the selection stays at the start, and Commit decides whether
        // it may stand.
        if (result < 0) result = start;
    }
    SendMessageW(GetHandle(), CB_SETCURSEL, static_cast<WPARAM>(result), 0);
    // CB_SETCURSEL raises no CBN_SELCHANGE, so a closed control has to commit here. While the list
    // is open only the highlight moves, and the pane hears nothing yet.
    if (SendMessageW(GetHandle(), CB_GETDROPPEDSTATE, 0, 0) == 0) Commit();
    return true;
}

void KvelUIDropDownImpWin::Commit() {
    const int32_t current = SelectedItem();
    if (current == fCommitted) return;
    if (current != -1 && ItemEnabled(current)) {
        // The new index is recorded before the pane is told, so a handler that selects another
        // item is not overwritten afterwards, and a nested Commit sees no difference.
        fCommitted = current;
        GetPane()->ValueChanged();
    } else {
        // A disabled item or an empty selection is refused. If 2 is committed and the control
        // stands on a separator at 1, the control goes back to 2 and the pane is not told.
        SendMessageW(GetHandle(), CB_SETCURSEL, static_cast<WPARAM>(fCommitted), 0);
    }
}

void KvelUIDropDownImpWin::RestoreCommitted() {
    if (GetHandle() && SelectedItem() != fCommitted)
        SendMessageW(GetHandle(), CB_SETCURSEL, static_cast<WPARAM>(fCommitted), 0);
}

void KvelUIDropDownImpWin::DrawItem(const DRAWITEMSTRUCT& item) {
    const int32_t index = static_cast<int32_t>(item.itemID);
    // A combo box without a selection asks for item -1 when it paints its field; that request ends
    // here.
    if (index < 0 || index >= ItemCount()) return;
    const HDC context = item.hDC;
    const KvelSys::Core::uni16string& text = fTexts[static_cast<size_t>(index)];
    const bool enabled = DrawsEnabled();
    const bool disabled = !ItemEnabled(index) || !enabled;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    if (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        HBRUSH brush;
        // A separator keeps a plain background even when selected, so it never looks like a
        // choice. In a disabled pane the highlight gives way to the button face colour.
        if (selected && !text.empty())
            brush = GetSysColorBrush(enabled ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        else if (selected || enabled)
            brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        else
            brush = GetSysColorBrush(COLOR_BTNFACE);
        FillRect(context, &item.rcItem, brush);
    }
    if (text.empty()) {
        // The line runs one pixel above the middle: an item from 20 to 36 gets it at 27. This path
        // returns before any text colour is changed, so only the pen has to be put back.
        const int y = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top) / 2 - 1;
        const HGDIOBJ oldPen = SelectObject(context, GetStockObject(BLACK_PEN));
        MoveToEx(context, item.rcItem.left, y, nullptr);
        LineTo(context, item.rcItem.right, y);
        SelectObject(context, oldPen);
        return;
    }
    const COLORREF oldBack = SetBkColor(context, selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
    // Disabled is tested before selected, so a disabled item under the highlight still shows grey
    // text.
    const COLORREF oldText = SetTextColor(context, disabled   ? GetSysColor(COLOR_GRAYTEXT)
                                                   : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                              : GetSysColor(COLOR_WINDOWTEXT));
    RECT area = item.rcItem;
    area.left += 3;
    if (KvelUIDrawingImage* image = ImageOf(index)) {
        if (HBITMAP bitmap = CreateBitmapFromImage(*image, context)) {
            const HDC memory = CreateCompatibleDC(context);
            const HGDIOBJ old = SelectObject(memory, bitmap);
            const int width = static_cast<int>(image->GetWidth()), height = static_cast<int>(image->GetHeight());
            // A picture of 16 in an item of 20 starts 2 below the top; one taller than the item
            // starts at the top edge.
            const int top = item.rcItem.top + std::max(0, (item.rcItem.bottom - item.rcItem.top - height) / 2);
            BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            AlphaBlend(context, area.left, top, width, height, memory, 0, 0, width, height, blend);
            // The bitmap must leave the memory context before it is deleted, because GDI does not
            // delete a bitmap that is still selected.
            SelectObject(memory, old);
            DeleteDC(memory);
            DeleteObject(bitmap);
        }
        // The text moves over by the picture's width even if no bitmap could be made, so its
        // position does not depend on that success.
        area.left += static_cast<LONG>(image->GetWidth()) + 3;
    }
    TEXTMETRICW metrics = {};
    GetTextMetricsW(context, &metrics);
    if (metrics.tmInternalLeading == 0) OffsetRect(&area, 0, 4);
    // DrawTextW places the line at the top of the area, so centring moves that top. With an area
    // from 20 to 40 and a font 16 high it becomes 22.
    if (CentresText()) area.top += (area.bottom - metrics.tmHeight - area.top) / 2;
    const int oldMode = SetBkMode(context, TRANSPARENT);
    DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &area, DT_NOPREFIX | DT_SINGLELINE);
    SetBkMode(context, oldMode);
    SetTextColor(context, oldText);
    SetBkColor(context, oldBack);
    // DrawFocusRect inverts pixels, so drawing it a second time removes it. That is why it follows
    // the focus action, which is reported for both gaining and losing focus, and not the focus
    // state.
    if (item.itemAction & ODA_FOCUS) DrawFocusRect(context, &item.rcItem);
}

LRESULT KvelUIDropDownImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (fList && window == fList) return CallPreviousProc(GetHandle(), message, wParam, lParam);
    switch (message) {
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // Win32 addresses this message to the owner, so the item is compared with this
            // control's handle and requests for other controls go on to the base.
            if (item && item->hwndItem == GetHandle()) {
                DrawItem(*item);
                return TRUE;
            }
            break;
        }
        case WM_KEYDOWN:
            if (window == GetHandle() && Navigate(wParam)) return 0;
            if (window == GetHandle() && wParam == VK_ESCAPE) {
                // The base handles Escape first and may close the list; restoring earlier could be
                // undone by that handling.
                const LRESULT result = KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
                RestoreCommitted();
                return result;
            }
            break;
        case WM_COMMAND:
            if (reinterpret_cast<HWND>(lParam) == GetHandle() && HIWORD(wParam) == CBN_SELCHANGE) Commit();
            break;
        case WM_CHARTOITEM: {
            const LRESULT result = KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
            // For this message a result of 0 or more names the item to select, and -2 tells the
            // list that nothing more is to be done. A typed character that leads to a disabled
            // item therefore leaves the selection where it is.
            return result >= 0 && !ItemEnabled(static_cast<int32_t>(result)) ? -2 : result;
        }
        default:
            break;
    }
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK KvelUIDropDownImpWin::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    KvelUIPane* pane = PaneForWindow(window);
    auto* imp = pane ? dynamic_cast<KvelUIDropDownImpWin*>(pane->GetImp()) : nullptr;
    // The imp must still own exactly this list. Messages that come before fList is set or after
    // the destructor cleared the pane take the default handling.
    if (!imp || imp->fList != window) return DefWindowProcW(window, message, wParam, lParam);
    try {
        // No C++ exception may pass through the system's frames that called this procedure. A
        // failure is reported, and the message then goes to the list's former procedure.
        return imp->HandleListMessage(window, message, wParam, lParam);
    } catch (...) {
        ReportWin32Failure("a drop-down list");
    }
    return imp->fListPrevious ? CallWindowProcW(imp->fListPrevious, window, message, wParam, lParam)
                              : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT KvelUIDropDownImpWin::HandleListMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            if (Navigate(wParam)) return 0;
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK: {
            RECT client;
            GetClientRect(window, &client);
            // The coordinates are signed: an open list can hold the mouse capture and get points
            // outside itself. A point 5 left of the list arrives as 65531 and becomes -5 through
            // the cast.
            const int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
            // Points on the border or outside are passed on untouched, since the list needs them
            // to notice a click elsewhere.
            if (x > client.left && x < client.right - 1 && y > client.top && y < client.bottom - 1) {
                const LRESULT hit = CallWindowProcW(fListPrevious, window, LB_ITEMFROMPOINT, 0, lParam);
                // The high word is 0 when the point lies in the list's client area, and the low
                // word is the item. Press, release and double click are all swallowed for a
                // disabled item, so the list neither selects it nor closes on it.
                if (HIWORD(hit) == 0 && !ItemEnabled(static_cast<int32_t>(LOWORD(hit)))) return 0;
            }
            break;
        }
        default:
            break;
    }
    return fListPrevious ? CallWindowProcW(fListPrevious, window, message, wParam, lParam)
                         : DefWindowProcW(window, message, wParam, lParam);
}

// The popup.

void KvelUIPanePopupImpWin::RemoveAll() {
    fImages.clear();
    // A cached size of 0 makes the next GetNaturalFrame measure again.
    fCachedWidth = fCachedHeight = 0;
    RemoveAllItems();
}

void KvelUIPanePopupImpWin::InsertItems(int32_t index, const std::vector<KvelSys::Core::uni16string>& texts) {
    fCachedWidth = fCachedHeight = 0;
    // The pictures go in before the texts, because the clamp must use the count that fImages still
    // matches. With 4 items and index 9 both insert at 4; after the texts had grown to 6 the same
    // clamp would point past the end of fImages.
    fImages.insert(fImages.begin() + std::max(0, std::min(index, ItemCount())), texts.size(), nullptr);
    InsertDropDownItems(index, texts);
}

void KvelUIPanePopupImpWin::SetItemImage(int32_t index, KvelUIDrawingImage* image) {
    if (index < 0 || index >= ItemCount()) throw std::out_of_range("popup item index out of range");
    // Only the pointer is kept and it is not deleted here, so the picture has to live as long as
    // the item shows it.
    fImages[static_cast<size_t>(index)] = image;
}

void KvelUIPanePopupImpWin::SetItemEnabled(int32_t index, bool enabled) {
    if (index < 0 || index >= ItemCount()) throw std::out_of_range("popup item index out of range");
    SetFlag(index, enabled);
}

KvelUIDrawingImage* KvelUIPanePopupImpWin::ImageOf(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < fImages.size() ? fImages[static_cast<size_t>(index)] : nullptr;
}

void KvelUIPanePopupImpWin::GetNaturalFrame(KvelUIRect& frame) {
    if (fCachedWidth == 0 || fCachedHeight == 0) {
        int32_t imageHeight = 0;
        fCachedWidth = NaturalWidth(imageHeight);
        const int32_t textHeight = GetWindowTextMetrics(GetHandle()).tmHeight;
        // The field is sized for the taller of the font and the tallest picture.
        fCachedHeight = FieldHeightForTextHeight(std::max(textHeight, imageHeight));
    }
    frame = MakeRect(0, 0, fCachedHeight, fCachedWidth);
}

// The popup menu control.

void KvelUIPanePopupMenuImpWin::SetItemEnabled(int32_t index, bool enabled) {
    // An index outside the items is ignored here, where the popup throws.
    if (index >= 0 && index < ItemCount()) SetFlag(index, enabled);
}

// Measures anew on each call. ImageOf is not overridden in this class, so no picture adds to the
// width and the height comes from the font alone.
void KvelUIPanePopupMenuImpWin::GetNaturalFrame(KvelUIRect& frame) {
    int32_t imageHeight = 0;
    const int32_t width = NaturalWidth(imageHeight);
    frame = MakeRect(0, 0, FieldHeightForTextHeight(GetWindowTextMetrics(GetHandle()).tmHeight), width);
}

}  // namespace KvelUI

namespace KvelUI {

// The name must match exactly and must not be null, as strcmp reads it. The caller receives a
// newly allocated imp.
KvelUIPaneImp* MakeWin32ChoiceImp(const char* operation, KvelUIPane* pane) {
    if (std::strcmp(operation, "CreatePopupImp") == 0) return new KvelUIPanePopupImpWin(pane);
    if (std::strcmp(operation, "CreatePopupMenuImp") == 0) return new KvelUIPanePopupMenuImpWin(pane);
    if (std::strcmp(operation, "CreateComboBoxImp") == 0) return new KvelUIPaneComboBoxImpWin(pane);
    return nullptr;
}

}  // namespace KvelUI

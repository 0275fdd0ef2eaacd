/*
 * Runs two panes on the Windows header control: one with sortable, resizable columns, the other
 * with a single titled item. The first keeps fItems in step with the native items, index for
 * index; the control supplies current text and width, the records everything else. Create must
 * succeed first, since the other calls send messages to its window. Clicks and divider drags come
 * back as WM_NOTIFY to WindowProc, which updates record and control before telling the
 * KvelUIPaneListHeader. Item writes go through SendOwn, whose flag keeps them from passing for
 * user resizing.
 */
#include "KvelUIPaneListHeaderImpWin.h"

#include <commctrl.h>

#include <stdexcept>

#include "KvelUICursor.h"

namespace KvelUI {

namespace {

constexpr int kItemTextBuffer = 260;
constexpr int kColumnTextBuffer = 200;

// The function-local static makes the registration run once, on the first header created; its
// result is not acted on.
void LoadHeaderClass() {
    static const bool loaded = [] {
        INITCOMMONCONTROLSEX controls{};
        controls.dwSize = sizeof(controls);
        controls.dwICC = ICC_LISTVIEW_CLASSES;
        return InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)loaded;
}

HWND MakeHeader(KvelUIPane* parent, const KvelUIRect& frame, DWORD style) {
    const HWND parentHandle = parent ? KvelUIPaneImpWin::NativeParentOf(parent) : nullptr;
    // A header is a child window, so without a native ancestor there is nothing to create it in,
    // and both Create methods return false.
    if (!parentHandle) return nullptr;
    LoadHeaderClass();
    return CreateWindowExW(0, WC_HEADERW, u"", style, frame.left, frame.top, RectWidth(frame), RectHeight(frame),
                           parentHandle, nullptr, nullptr, nullptr);
}

// The item's text, cut to the buffer and always terminated.
KvelSys::Core::uni16string ReadItemText(HWND header, int32_t index, UINT mask, int32_t* width, int bufferSize) {
    // One unit longer than the control is told about, so the terminator written below at index
    // bufferSize stays inside the buffer even when the text fills it.
    std::vector<char16_t> buffer(size_t(bufferSize) + 1, 0);
    HDITEMW item{};
    item.mask = mask;
    item.pszText = reinterpret_cast<LPWSTR>(buffer.data());
    item.cchTextMax = bufferSize;
    // On failure the text is empty and *width keeps the caller's value, which is why GetItem sets
    // it to the stored width beforehand.
    if (!SendMessageW(header, HDM_GETITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item))) return {};
    buffer[size_t(bufferSize)] = 0;
    if (width) *width = item.cxy;
    return KvelSys::Core::uni16string(buffer.data());
}

// Width, text (kept by the caller while the item is in use) and a plain
// string format.
HDITEMW NativeItem(const KvelUIListHeaderItem& record, KvelSys::Core::uni16string& text) {
    HDITEMW item{};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    item.cxy = record.width;
    item.pszText = reinterpret_cast<LPWSTR>(&text[0]);
    // No sort flag is set here, so writing an item with this format also removes an arrow it had;
    // SetItem adds the flag back for the sorted column.
    item.fmt = HDF_STRING;
    return item;
}

int32_t TextWidth(HWND control, const KvelSys::Core::uni16string& text, int32_t* height) {
    const HDC context = GetDC(control);
    if (!context) return 0;
    // A fresh device context does not carry the control's font, so it is selected first; otherwise
    // the measured size would not match what the control draws.
    const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
    const HGDIOBJ old = font ? SelectObject(context, font) : nullptr;
    SIZE size{};
    GetTextExtentPoint32W(context, text.c_str(), int(text.size()), &size);
    if (height) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(context, &metrics);
        *height = metrics.tmHeight;
    }
    // The control's font must be out of the context before the context is released.
    if (old) SelectObject(context, old);
    ReleaseDC(control, context);
    return size.cx;
}

}  // namespace

bool KvelUIPaneListHeaderImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame) {
    const HWND handle = MakeHeader(parent, frame, WS_CHILD | WS_CLIPSIBLINGS | HDS_BUTTONS);
    if (!handle) return false;
    SetHandle(handle);
    Subclass();
    return true;
}

void KvelUIPaneListHeaderImpWin::RemoveAllItems() {
    // Items move down after each deletion, so deleting index 0 once per record empties the
    // control. fItems is cleared only afterwards because its size bounds the loop.
    for (size_t index = 0; index < fItems.size(); ++index) SendMessageW(GetHandle(), HDM_DELETEITEM, 0, 0);
    fSortItem = -1;
    fItems.clear();
}

void KvelUIPaneListHeaderImpWin::InsertItem(int32_t index, const KvelUIListHeaderItem& record) {
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > int32_t(fItems.size())) throw std::out_of_range("KvelUIPaneListHeaderImpWin::InsertItem");
    KvelSys::Core::uni16string text = record.text;
    const HDITEMW item = NativeItem(record, text);
    SendOwn(HDM_INSERTITEMW, WPARAM(index), &item);
    fItems.insert(fItems.begin() + index, record);
    // The sorted column moves up when something is inserted at or before it: with column 2 sorted,
    // an insert at 1 makes it 3. SetSortItem then rewrites both positions, so the arrow stays with
    // the same column.
    if (fSortItem != -1 && fSortItem >= index) SetSortItem(fSortItem + 1);
}

void KvelUIPaneListHeaderImpWin::RemoveItem(int32_t index) {
    if (index < 0 || index >= int32_t(fItems.size())) throw std::out_of_range("KvelUIPaneListHeaderImpWin::RemoveItem");
    SendMessageW(GetHandle(), HDM_DELETEITEM, WPARAM(index), 0);
    fItems.erase(fItems.begin() + index);
    if (fSortItem >= index) --fSortItem;
}

void KvelUIPaneListHeaderImpWin::SetSortItem(int32_t index) {
    if (index == fSortItem) return;
    const int32_t previous = fSortItem;
    // Must be set before the two SetItem calls, which compare against it: the previous column is
    // then rewritten without an arrow and the new one with it. An index of -1 leaves no column
    // sorted.
    fSortItem = index;
    if (previous >= 0 && previous < int32_t(fItems.size())) SetItem(previous, GetItem(previous));
    if (index >= 0 && index < int32_t(fItems.size())) SetItem(index, GetItem(index));
}

void KvelUIPaneListHeaderImpWin::SetItem(int32_t index, const KvelUIListHeaderItem& record) {
    if (index < 0 || index >= int32_t(fItems.size())) throw std::out_of_range("KvelUIPaneListHeaderImpWin::SetItem");
    KvelSys::Core::uni16string text = record.text;
    HDITEMW item = NativeItem(record, text);
    // Direction 0 shows the up arrow, any other value the down arrow.
    if (index == fSortItem) item.fmt |= record.direction != 0 ? HDF_SORTDOWN : HDF_SORTUP;
    fItems[size_t(index)] = record;
    SendOwn(HDM_SETITEMW, WPARAM(index), &item);
}

KvelUIListHeaderItem KvelUIPaneListHeaderImpWin::GetItem(int32_t index) {
    if (index < 0 || index >= int32_t(fItems.size())) throw std::out_of_range("KvelUIPaneListHeaderImpWin::GetItem");
    // Starts from the record because the control does not hold sortable, minimumWidth or
    // direction; width and text are then replaced by the control's, so a width the user has just
    // dragged is seen here before fItems has it.
    KvelUIListHeaderItem record = fItems[size_t(index)];
    int32_t width = record.width;
    record.text = ReadItemText(GetHandle(), index, HDI_WIDTH | HDI_TEXT, &width, kItemTextBuffer);
    record.width = width;
    return record;
}

int32_t KvelUIPaneListHeaderImpWin::GetTitleWidth(int32_t index) {
    return TextWidth(GetHandle(), GetItem(index).text, nullptr) + 11;
}

void KvelUIPaneListHeaderImpWin::GetNaturalFrame(KvelUIRect& frame) {
    // Summed in 64 bits and capped at INT32_MAX, so many wide titles cannot overflow. Titles
    // measuring 40 and 60 give 51 + 71 = 122; a font height of 16 gives a frame 20 high.
    int64_t width = 0;
    for (int32_t index = 0; index < int32_t(fItems.size()); ++index) width += GetTitleWidth(index);
    int32_t height = 0;
    // Only the height is wanted; it comes from the font's metrics, not from the text passed.
    TextWidth(GetHandle(), u"", &height);
    frame = MakeRect(0, 0, height + 4, int32_t(std::min<int64_t>(width, INT32_MAX)));
}

LRESULT KvelUIPaneListHeaderImpWin::SendOwn(UINT message, WPARAM wParam, const HDITEMW* item) {
    // Only the outermost call clears the flag, so a nested send cannot end the guard early.
    // SendMessageW returns after the control has handled the message, so change notifications sent
    // meanwhile still find the flag set.
    const bool outer = !fSending;
    fSending = true;
    const LRESULT result = SendMessageW(GetHandle(), message, wParam, reinterpret_cast<LPARAM>(item));
    if (outer) fSending = false;
    return result;
}

bool KvelUIPaneListHeaderImpWin::InFitMode() {
    auto* header = dynamic_cast<KvelUIPaneListHeader*>(GetPane());
    return header && header->IsFitColumns();
}

LRESULT KvelUIPaneListHeaderImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* header = dynamic_cast<KvelUIPaneListHeader*>(GetPane());
    if (message == WM_SETCURSOR && window == GetHandle() && InFitMode()) {
        // Returning 1 without calling the base keeps the header from choosing its own cursor, such
        // as the one for dragging a divider.
        KvelUICursorManager::Instance().SetCursor(1);
        return 1;
    }
    if (message == WM_NOTIFY && header) {
        const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
        if (notice && notice->hwndFrom == GetHandle()) {
            const auto* change = reinterpret_cast<const NMHEADERW*>(lParam);
            switch (notice->code) {
                case HDN_BEGINTRACKW:
                    // A nonzero answer makes the control refuse the divider drag, so columns
                    // cannot be resized by hand in fit mode.
                    return InFitMode() ? 1 : 0;
                case HDN_ITEMCLICKW: {
                    const int32_t index = change->iItem;
                    if (index < 0 || index >= int32_t(fItems.size()) || !fItems[size_t(index)].sortable) return 0;
                    // Clicking the sorted column flips its direction between 0 and 1; clicking
                    // another sortable column makes that one sorted with the direction its record
                    // already has. Either way the state is updated before the header is told, so
                    // its handler reads the new values.
                    if (index == fSortItem) {
                        KvelUIListHeaderItem item = GetItem(index);
                        item.direction = item.direction == 0 ? 1 : 0;
                        SetItem(index, item);
                        header->SortDirectionChangedByUser();
                    } else {
                        SetSortItem(index);
                        header->SortColumnChangedByUser();
                    }
                    return 0;
                }
                case HDN_ITEMCHANGEDW: {
                    const int32_t index = change->iItem;
                    // Skips changes made through SendOwn. Without this, the SetItem below would
                    // re-enter this case and report a resize the user did not make.
                    if (fSending || index < 0 || index >= int32_t(fItems.size())) return 0;
                    KvelUIListHeaderItem item = GetItem(index);
                    // With a minimum of 50, a drag to 30 is written back to the control as 50,
                    // while a drag to 80 only needs storing, as the control already has it.
                    if (item.width < item.minimumWidth) {
                        item.width = item.minimumWidth;
                        SetItem(index, item);
                    } else {
                        fItems[size_t(index)].width = item.width;
                    }
                    header->SizesChangedByUser();
                    return 0;
                }
                default:
                    break;
            }
        }
    }
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

bool KvelUIPaneColumnHeaderImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame) {
    const HWND handle = MakeHeader(parent, frame, WS_CHILD | HDS_BUTTONS | 0x4000);
    if (!handle) return false;
    char16_t empty[1] = {0};
    HDITEMW item{};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    item.cxy = RectWidth(frame);
    item.pszText = reinterpret_cast<LPWSTR>(empty);
    item.fmt = HDF_STRING;
    // Item 0 is the one SetText and GetText address, so it has to exist before either is used. It
    // starts as wide as the frame.
    SendMessageW(handle, HDM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    SetHandle(handle);
    Subclass();
    return true;
}

void KvelUIPaneColumnHeaderImpWin::SetText(const KvelSys::Core::uni16string& text) {
    KvelSys::Core::uni16string copy = text;
    HDITEMW item{};
    // Only the text is marked valid, so the item keeps its width and format.
    item.mask = HDI_TEXT;
    item.pszText = reinterpret_cast<LPWSTR>(&copy[0]);
    SendMessageW(GetHandle(), HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void KvelUIPaneColumnHeaderImpWin::GetText(KvelSys::Core::uni16string& text) {
    text = ReadItemText(GetHandle(), 0, HDI_TEXT, nullptr, kColumnTextBuffer);
}

void KvelUIPaneColumnHeaderImpWin::GetNaturalFrame(KvelUIRect& frame) {
    const KvelUIRect& current = GetPane()->GetFrame();
    // The current size is the answer when there is no text to measure. With text, the frame is
    // exactly the measured size, without the extra the list header adds: 40 by 16 stays 40 by 16.
    frame = MakeRect(0, 0, RectHeight(current), RectWidth(current));
    KvelSys::Core::uni16string text;
    GetText(text);
    if (text.empty()) return;
    int32_t height = 0;
    const int32_t width = TextWidth(GetHandle(), text, &height);
    frame = MakeRect(0, 0, height, width);
}

}  // namespace KvelUI

/*
 * Presents window furniture as panes over system controls: most are "STATIC" windows made by one
 * shared helper, tabs are the common tab control. MakeWin32FurnitureImp picks the class from the
 * operation's name; Create then makes the window, stores its handle and subclasses it, and nearly
 * every later call works through that handle and does little or nothing while it is null. Notices
 * a control would send to its parent are expected back at the imp's own WindowProc, which turns
 * them into tab selections, link hits and text colours. The labelled group keeps a second, hidden
 * control that it prints into its buffer.
 */
#include "KvelUIFurnitureImpsWin.h"

#include <commctrl.h>

#include <cstring>

#include "KvelUIScreensWin.h"
#include "Uni16String.h"

namespace KvelUI {

namespace {

// The static's initialiser runs at the first call only, so the class is registered once however
// many tab panes are made. The result is dropped: without the class, CreateWindowExW fails and
// Create returns false.
void LoadTabClass() {
    static const bool loaded = [] {
        INITCOMMONCONTROLSEX controls{};
        controls.dwSize = sizeof(controls);
        controls.dwICC = ICC_TAB_CLASSES;
        return InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)loaded;
}

// An etched or plain "STATIC" line; the pane's window from then on.
bool CreateLine(KvelUIPaneImpWin& imp, KvelUIPane* parent, const KvelUIRect& frame, DWORD exStyle, DWORD style) {
    // A WS_CHILD window cannot exist without a parent window, so a missing pane or handle ends
    // here. The style leaves out WS_VISIBLE: the new control stays hidden until something shows
    // it.
    const HWND parentHandle = parent ? KvelUIPaneImpWin::NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    const HWND handle =
        CreateWindowExW(exStyle, u"STATIC", u"", WS_CHILD | WS_CLIPSIBLINGS | style, frame.left, frame.top,
                        RectWidth(frame), RectHeight(frame), parentHandle, nullptr, nullptr, nullptr);
    if (!handle) return false;
    // The handle goes in first, since Subclass takes no argument and has to find the window
    // through the imp.
    imp.SetHandle(handle);
    imp.Subclass();
    imp.SetUsesCapture(true);
    return true;
}

}  // namespace

bool KvelUIPaneDividerImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame, int32_t orientation) {
    // An orientation that is neither vertical nor horizontal leaves an empty text control, of
    // which only the WS_EX_STATICEDGE border shows.
    DWORD style = SS_LEFT;
    if (orientation == KvelUIPaneDivider::kVertical) style = SS_ETCHEDVERT;
    else if (orientation == KvelUIPaneDivider::kHorizontal) style = SS_ETCHEDHORZ;
    return CreateLine(*this, parent, frame, WS_EX_STATICEDGE, style);
}

// The frame and orientation passed in are ignored: the line takes the pane's own frame, so that
// must be set before Create. SS_NOTIFY makes the control take mouse hits, which a plain static
// lets through to its parent.
bool KvelUIPaneSeparatorImpWin::Create(KvelUIPane* parent, const KvelUIRect&, int32_t) {
    KvelUIPane* pane = GetPane();
    return pane && CreateLine(*this, parent, pane->GetFrame(), 0, SS_NOTIFY);
}

void KvelUIPaneSeparatorImpWin::GetNaturalFrame(KvelUIRect& frame) {
    KvelUIPane* pane = GetPane();
    frame = pane ? MakeRect(0, 0, RectHeight(pane->GetFrame()), RectWidth(pane->GetFrame())) : KvelUIRect();
}

// Tabs.

KvelSys::Core::uni16string TabControlTitle(const KvelSys::Core::uni16string& title) {
    // "Cut & Paste" becomes "Cut && Paste" and shows one ampersand; "&File" has no space after the
    // sign, stays as it is and underlines the F.
    return KvelSys::Core::ReplaceAll(title, u"& ", u"&& ");
}

bool KvelUIPaneTabsImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame) {
    const HWND parentHandle = parent ? NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    // Must come before CreateWindowExW, which can only make a window of a registered class.
    LoadTabClass();
    const HWND handle = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_CLIPCHILDREN, frame.left, frame.top,
                                        RectWidth(frame), RectHeight(frame), parentHandle, nullptr, nullptr, nullptr);
    if (!handle) return false;
    SetHandle(handle);
    Subclass();
    return true;
}

// Returns the frame for the new tab's page, in the pane's own coordinates. The insets are read
// after the insertion, so they are measured with the new tab in place. A pane 200 wide and 100
// high with insets of 24 at the top and 4 elsewhere gives top 24, left 4, bottom 96, right 196.
// Without a control the insets are zero and the page fills the pane.
KvelUIRect KvelUIPaneTabsImpWin::InsertTab(int32_t index, const KvelSys::Core::uni16string& title) {
    if (const HWND handle = GetHandle()) {
        KvelSys::Core::uni16string shown = TabControlTitle(title);
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = shown.data();
        // -1 means no image to the tab control.
        item.iImage = -1;
        SendMessageW(handle, TCM_INSERTITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    }
    KvelUIRect insets;
    GetInsets(insets);
    KvelUIPane* pane = GetPane();
    const int32_t height = pane ? RectHeight(pane->GetFrame()) : 0;
    const int32_t width = pane ? RectWidth(pane->GetFrame()) : 0;
    KvelUIRect page = MakeRect(insets.top, insets.left, height - insets.bottom, width - insets.right);
    // A pane smaller than its insets still gives its pages a pixel.
    if (page.bottom < page.top) page.bottom = page.top + 1;
    if (page.right < page.left) page.right = page.left + 1;
    return page;
}

void KvelUIPaneTabsImpWin::RemoveTab(int32_t index) {
    const HWND handle = GetHandle();
    if (!handle) return;
    // Read before the deletion, because deleting the selected tab leaves the control with no
    // selection to compare.
    const LRESULT selected = SendMessageW(handle, TCM_GETCURSEL, 0, 0);
    SendMessageW(handle, TCM_DELETEITEM, WPARAM(index), 0);
    if (selected != index) return;
    // The tab that slides into the gap is selected, or the new last one. With three tabs, removing
    // a selected 2 leaves last at 1 and selects 1; removing a selected 0 selects 0 again. Removing
    // the only tab makes last -1, which is raised to 0 and finds nothing to select.
    const LRESULT last = SendMessageW(handle, TCM_GETITEMCOUNT, 0, 0) - 1;
    LRESULT next = index < last ? index : last;
    if (next < 0) next = 0;
    SendMessageW(handle, TCM_SETCURSEL, WPARAM(next), 0);
}

// TCM_SETCURSEL sends no TCN_SELCHANGE, so a selection made from code does not come back as
// SelectionChanged.
void KvelUIPaneTabsImpWin::SetSelectedIndex(int32_t index) {
    if (const HWND handle = GetHandle()) SendMessageW(handle, TCM_SETCURSEL, WPARAM(index), 0);
}

// -1 stands both for no control and for a control with no tab selected.
int32_t KvelUIPaneTabsImpWin::GetSelectedIndex() {
    const HWND handle = GetHandle();
    return handle ? int32_t(SendMessageW(handle, TCM_GETCURSEL, 0, 0)) : -1;
}

// Margins, not coordinates: a 100 by 100 window rectangle is turned into its display area and the
// differences are kept. An area of left 4, top 24, right 96, bottom 96 gives insets of 24 at the
// top and 4 on the other sides.
void KvelUIPaneTabsImpWin::GetInsets(KvelUIRect& insets) {
    insets = KvelUIRect();
    const HWND handle = GetHandle();
    if (!handle) return;
    RECT area{0, 0, 100, 100};
    SendMessageW(handle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    insets = MakeRect(area.top, area.left, 100 - area.bottom, 100 - area.right);
}

LRESULT KvelUIPaneTabsImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam points to an NMHDR for WM_NOTIFY only, so it is not cast for other messages.
    const auto* notice = message == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam) : nullptr;
    if (notice && notice->hwndFrom == GetHandle()) {
        if (notice->code == UINT(TCN_SELCHANGE) && SendMessageW(GetHandle(), TCM_GETCURSEL, 0, 0) != -1) {
            if (auto* tabs = dynamic_cast<KvelUIPaneTabs*>(GetPane())) tabs->SelectionChanged();
        }
        // The control's own notice, reflected back by its parent: handed to
        // the control it would go up to the parent again, and round.
        return 0;
    }
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

// Groups.

bool KvelUIPaneGroupImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame) {
    // Clipping children keeps the etched frame from being painted over the panes inside it.
    return CreateLine(*this, parent, frame, WS_EX_LEFT, WS_CLIPCHILDREN | SS_ETCHEDFRAME);
}

KvelUIPaneHyperlinkImpWin::~KvelUIPaneHyperlinkImpWin() {
    // The control may outlive the font by a message or two: give it the
    // stock font back first.
    if (const HWND handle = GetHandle())
        SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    if (fUnderlined) DeleteObject(fUnderlined);
}

bool KvelUIPaneHyperlinkImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame) {
    // SS_NOTIFY is what produces the STN_CLICKED that WindowProc turns into a hit. SS_NOPREFIX
    // shows ampersands as typed, and the text stays on one line, cut off at the edge.
    return CreateLine(*this, parent, frame, WS_EX_LEFT, SS_NOTIFY | SS_NOPREFIX | SS_LEFTNOWORDWRAP);
}

void KvelUIPaneHyperlinkImpWin::Refresh() {
    if (const HWND handle = GetHandle()) InvalidateRect(handle, nullptr, TRUE);
}

// Underlines a copy of whatever font the control has now, so a repeated call starts from the
// earlier underlined font. The new font is set before the old one is deleted, since the control
// must not be left holding a deleted font. If no font can be made, the control keeps the one it
// has.
void KvelUIPaneHyperlinkImpWin::Attach() {
    KvelUIPaneImpWin::Attach();
    const HWND handle = GetHandle();
    if (!handle) return;
    HFONT current = reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0));
    LOGFONTW font{};
    GetObjectW(current ? current : GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    font.lfUnderline = 1;
    HFONT underlined = CreateFontIndirectW(&font);
    if (!underlined) return;
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(underlined), TRUE);
    // The one it displaced, when it was an earlier one of ours (stock fonts
    // are not deleted).
    if (fUnderlined && fUnderlined != underlined) DeleteObject(fUnderlined);
    fUnderlined = underlined;
}

void KvelUIPaneHyperlinkImpWin::GetNaturalFrame(KvelUIRect& frame) {
    frame = MakeRect(0, 0, 1, 1);
    const HWND handle = GetHandle();
    if (!handle) return;
    KvelSys::Core::uni16string text;
    GetText(text);
    if (!text.empty()) {
        frame = MeasureTextInWindow(text, handle, 0);
        return;
    }
    // An empty link is still one text line high and 1 wide, so it does not vanish from a layout.
    frame.bottom = GetWindowTextMetrics(handle).tmHeight;
}

COLORREF KvelUIPaneHyperlinkImpWin::GetLinkColorRef() {
    auto* link = dynamic_cast<KvelUIPaneHyperlink*>(GetPane());
    const KvelUIRGBColor* color = link ? link->GetLinkColor() : nullptr;
    if (!color) return RGB(0, 0, 192);
    // Components are scaled from 0..1 and the fraction is dropped: 0.5 becomes 127.
    return RGB(BYTE(color->red * 255), BYTE(color->green * 255), BYTE(color->blue * 255));
}

LRESULT KvelUIPaneHyperlinkImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND handle = GetHandle();
    if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED && reinterpret_cast<HWND>(lParam) == handle) {
        if (KvelUIPane* pane = GetPane()) pane->BroadcastHitAction(KvelUIHitRecord{});
        return 0;
    }
    if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == handle) {
        // The base runs first and supplies the brush; the link colour is set afterwards so that it
        // wins over any text colour the base put in the device context.
        const LRESULT brush = KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
        SetTextColor(reinterpret_cast<HDC>(wParam), GetLinkColorRef());
        return brush;
    }
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

bool KvelUIPaneLabelledGroupImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame) {
    if (!CreateLine(*this, parent, frame, WS_EX_LEFT, WS_CLIPCHILDREN | SS_NOTIFY)) return false;
    // Created without WS_VISIBLE: the box reaches the screen only through Draw. If it cannot be
    // made the pane still works, without frame or title, as each use tests fGroupBox.
    fGroupBox = CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | BS_GROUPBOX, 0, 0, RectWidth(frame), RectHeight(frame),
                                GetHandle(), nullptr, nullptr, nullptr);
    if (fGroupBox) SendMessageW(fGroupBox, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    SetDoubleBuffered(true);
    return true;
}

void KvelUIPaneLabelledGroupImpWin::SetText(const KvelSys::Core::uni16string& text) {
    // The title is kept undoubled for GetText and GetInsets; only the box gets "R&&D" for "R&D".
    fTitle = text;
    if (!fGroupBox) return;
    // Every ampersand shows: a group title marks no access key.
    const KvelSys::Core::uni16string shown = KvelSys::Core::ReplaceAll(text, u"&", u"&&");
    SetWindowTextW(fGroupBox, reinterpret_cast<LPCWSTR>(shown.c_str()));
    if (const HWND handle = GetHandle()) InvalidateRect(handle, nullptr, FALSE);
}

void KvelUIPaneLabelledGroupImpWin::SetFrame(const KvelUIRect& frame) {
    // The box is sized before the pane moves, so a paint caused by the move already prints it at
    // the new size.
    if (fGroupBox) MoveWindow(fGroupBox, 0, 0, RectWidth(frame), RectHeight(frame), FALSE);
    KvelUIPaneImpWin::SetFrame(frame);
}

void KvelUIPaneLabelledGroupImpWin::GetInsets(KvelUIRect& insets) {
    const HWND handle = GetHandle();
    const int32_t h = handle ? RectHeight(MeasureTextInWindow(u"Test String", handle, 0)) : 0;
    insets = MakeRect(fTitle.empty() ? h / 2 + 3 : h + 3, 3, 3, 3);
}

void KvelUIPaneLabelledGroupImpWin::Draw(const KvelUIRect&) {
    if (!GetHandle()) return;
    // The buffer starts filled with the theme's background, whose brush
    // belongs to the theme.
    BeginBuffer();
    HDC buffer = GetBufferContext();
    // WM_PRINT without PRF_CHECKVISIBLE makes the box paint although it is hidden.
    if (buffer && fGroupBox) SendMessageW(fGroupBox, WM_PRINT, reinterpret_cast<WPARAM>(buffer), PRF_CLIENT);
}

void KvelUIPaneLabelledGroupImpWin::SetEnabled(bool on) {
    // The box is switched too, so that its title is printed grey while the pane is disabled.
    if (fGroupBox) EnableWindow(fGroupBox, on ? TRUE : FALSE);
    KvelUIPaneImpWin::SetEnabled(on);
}

LRESULT KvelUIPaneLabelledGroupImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The frame runs along the edges, so a new size makes the whole pane stale and not just the
    // uncovered strip.
    if (message == WM_SIZE && window == GetHandle()) InvalidateRect(window, nullptr, FALSE);
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

// Names are matched whole and by case, and each match makes a new object. The operation must not
// be null, since strcmp reads it.
KvelUIPaneImp* MakeWin32FurnitureImp(const char* operation, KvelUIPane* pane) {
    if (std::strcmp(operation, "CreateDividerImp") == 0) return new KvelUIPaneDividerImpWin(pane);
    if (std::strcmp(operation, "CreateSeparatorImp") == 0) return new KvelUIPaneSeparatorImpWin(pane);
    if (std::strcmp(operation, "CreateTabsImp") == 0) return new KvelUIPaneTabsImpWin(pane);
    if (std::strcmp(operation, "CreateGroupImp") == 0) return new KvelUIPaneGroupImpWin(pane);
    if (std::strcmp(operation, "CreateLabelledGroupImp") == 0) return new KvelUIPaneLabelledGroupImpWin(pane);
    if (std::strcmp(operation, "CreateHyperlinkImp") == 0) return new KvelUIPaneHyperlinkImpWin(pane);
    return nullptr;
}

}  // namespace KvelUI

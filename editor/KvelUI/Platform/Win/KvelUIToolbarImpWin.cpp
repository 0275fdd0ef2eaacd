/*
 * Puts one set of toolbar items into a native Win32 toolbar control for each attached window and
 * turns the control's clicks, drop-downs and customising into item commands and events. Attaching
 * makes the control, fills it from the current order and subclasses the host window, so that the
 * host's messages pass through HostProc before its earlier procedure. Item copies and order are
 * shared by the attached windows, whereas pictures, texts and search fields are kept for each
 * control. A change of order in one window is therefore read back and written to the rest.
 * Detaching, destruction and the host's own end all tear down through ForgetControl.
 */
#include "KvelUIToolbarImpWin.h"

#include <shlwapi.h>

#include <algorithm>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIDrawingImpWin.h"
#include "KvelUIMenu.h"
#include "KvelUIResourceManager.h"
#include "KvelUIWin32Support.h"
#include "KvelUIWindow.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

// Hosts and search fields to the toolbar that subclassed them.
std::map<HWND, KvelUIToolbarImpWin*>& ToolbarHosts() {
    // Window procedures are static and receive just a handle; these maps lead from the handle back
    // to the object.
    static std::map<HWND, KvelUIToolbarImpWin*> hosts;
    return hosts;
}

std::map<HWND, KvelUIToolbarImpWin*>& ToolbarSearchEdits() {
    static std::map<HWND, KvelUIToolbarImpWin*> edits;
    return edits;
}

// Null tells the static procedures that the window is not, or no longer, subclassed by a toolbar.
KvelUIToolbarImpWin* ToolbarFor(std::map<HWND, KvelUIToolbarImpWin*>& map, HWND window) {
    const auto found = map.find(window);
    return found == map.end() ? nullptr : found->second;
}

// Null for a null window or one without a platform part; callers can look the result up in
// fAttached, which holds no null key.
HWND HostOf(KvelUIWindow* window) {
    return window && window->GetImp() ? static_cast<HWND>(window->GetImp()->GetNativeHandle()) : nullptr;
}

// Older common controls draw no alpha: their pictures are flattened.
bool NeedsFlatPictures() {
    // Worked out once, at the first picture. A library that isn't loaded or has no DllGetVersion
    // counts as old; major version 5 gives true, 6 gives false.
    static const bool flat = [] {
        const HMODULE library = GetModuleHandleW(u"comctl32.dll");
        auto* version = library ? reinterpret_cast<DLLGETVERSIONPROC>(
                                      reinterpret_cast<void*>(GetProcAddress(library, "DllGetVersion")))
                                : nullptr;
        DLLVERSIONINFO info = {};
        info.cbSize = sizeof(info);
        return !version || FAILED(version(&info)) || info.dwMajorVersion < 6;
    }();
    return flat;
}

// Scales the system's 0 to 255 channels to 0 to 1, so 240 becomes about 0.94.
KvelUIRGBColor ButtonFaceColour() {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    return KvelUIRGBColor(GetRValue(face) / 255.0f, GetGValue(face) / 255.0f, GetBValue(face) / 255.0f);
}

}  // namespace

// The placeholder font is the system's GUI font made italic, which sets the search hint apart from
// typed text. A divider is added here so that an order can name it without the caller supplying
// one.
KvelUIToolbarImpWin::KvelUIToolbarImpWin(KvelUIToolbar* toolbar) : KvelUIToolbarImp(toolbar) {
    LOGFONTW font = {};
    if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font) != 0) {
        font.lfItalic = 1;
        fPlaceholderFont = CreateFontIndirectW(&font);
    }
    AddItem(new KvelUIToolbarDivider);
}

// Works on a copy of the map and empties the member first, so host messages that arrive during the
// teardown find no attached control. The font goes last because search fields may be using it
// until they are destroyed.
KvelUIToolbarImpWin::~KvelUIToolbarImpWin() {
    // By the native handles alone: a portable window may be gone already.
    const std::map<HWND, Attached> attached = fAttached;
    fAttached.clear();
    for (const auto& entry : attached) ForgetControl(entry.first, entry.second.control);
    if (fPlaceholderFont) DeleteObject(fPlaceholderFont);
}

// Keeps the item and a clone of it. Lookups, buttons and state updates below work on the clone,
// not on the item passed in. Null is ignored.
void KvelUIToolbarImpWin::AddItem(KvelUIToolbarItem* item) {
    if (!item) return;
    fItems.emplace_back(item);
    fCopies.emplace_back(item->Clone());
}

// Becomes the current order just when there is none yet, so an order set earlier is kept. Controls
// already attached are not refilled here.
void KvelUIToolbarImpWin::SetDefaultItems(const std::vector<uint32_t>& identifiers) {
    fDefaults = identifiers;
    if (fCurrent.empty()) fCurrent = identifiers;
}

KvelUIToolbarItem* KvelUIToolbarImpWin::CopyWithCode(uint32_t code) const {
    for (const auto& copy : fCopies)
        if (copy->GetIdentifier() == code) return copy.get();
    return nullptr;
}

// A button carries an int command identifier, not the four-character code, so the way back is to
// derive the identifier of each copy and compare. The first match wins.
KvelUIToolbarItem* KvelUIToolbarImpWin::CopyWithIdentifier(int identifier) const {
    for (const auto& copy : fCopies)
        if (ToolbarButtonIdentifier(copy->GetIdentifier()) == identifier) return copy.get();
    return nullptr;
}

// The first search field among the copies. It is a single item, so its search text is common to
// the fields of all attached windows.
KvelUIToolbarSearchField* KvelUIToolbarImpWin::SearchItem() const {
    for (const auto& copy : fCopies)
        if (auto* search = dynamic_cast<KvelUIToolbarSearchField*>(copy.get())) return search;
    return nullptr;
}

HWND KvelUIToolbarImpWin::ControlOf(KvelUIWindow* window) const {
    const auto found = fAttached.find(HostOf(window));
    return found == fAttached.end() ? nullptr : found->second.control;
}

// Reverse lookup by a walk over the attached windows; it works only once the control has its entry
// in fAttached.
KvelUIWindow* KvelUIToolbarImpWin::WindowOfControl(HWND control) const {
    for (const auto& attached : fAttached)
        if (attached.second.control == control) return attached.second.window;
    return nullptr;
}

void* KvelUIToolbarImpWin::GetPlatformToolbar(KvelUIWindow* window) { return ControlOf(window); }

HWND KvelUIToolbarImpWin::GetSearchEdit(KvelUIWindow* window) {
    const auto found = fSearchEdits.find(ControlOf(window));
    return found == fSearchEdits.end() ? nullptr : found->second;
}

HWND KvelUIToolbarImpWin::GetSearchFrame(KvelUIWindow* window) {
    const auto found = fSearchFrames.find(ControlOf(window));
    return found == fSearchFrames.end() ? nullptr : found->second;
}

// Does nothing when the host already has a toolbar, from this object or another one: a host has
// room for one entry in ToolbarHosts and one saved procedure.
void KvelUIToolbarImpWin::AttachToWindow(KvelUIWindow* window) {
    const HWND host = HostOf(window);
    if (!host || fAttached.count(host) || ToolbarHosts().count(host)) return;
    const HWND control = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                                         WS_CHILD | WS_VISIBLE | WS_BORDER | TBSTYLE_FLAT | CCS_ADJUSTABLE, 0, 0, 0, 0,
                                         host, nullptr, nullptr, nullptr);
    if (!control) return;
    // The structure's own size: pointer-sized members make it larger than
    // a 32-bit build's.
    SendMessageW(control, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The picture size has to be set before the first bitmap is added; the control does not accept
    // it afterwards.
    SendMessageW(control, TB_SETBITMAPSIZE, 0, MAKELPARAM(32, 32));
    // Gives BTNS_DROPDOWN buttons their separate arrow part; without this style the arrow is not
    // drawn.
    SendMessageW(control, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    // The entry must exist before the filling: SetItems walks fAttached to find the controls, and
    // MakeSearchField looks up its window there.
    fAttached[host] = Attached{window, control};
    SetItems(fCurrent);
    // Registered before the procedure is swapped, because HostProc hands messages of an
    // unregistered window to DefWindowProcW, past the host's own procedure.
    ToolbarHosts()[host] = this;
    fHostProcs[control] =
        SetWindowLongPtrW(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KvelUIToolbarImpWin::HostProc));
    SendMessageW(control, TB_AUTOSIZE, 0, 0);
    // Above the window's content, which was made first.
    SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    LayOutSearchField(host, control);
}

// Undoes what attaching made for one control: search field, frame, host procedure, the control
// itself, then its bitmaps. Callers take the host out of fAttached first, so that nothing finds
// the control while it is being torn down. Parts that were never made are skipped.
void KvelUIToolbarImpWin::ForgetControl(HWND host, HWND control) {
    const auto edit = fSearchEdits.find(control);
    if (edit != fSearchEdits.end()) {
        const auto previous = fSearchProcs.find(edit->second);
        if (previous != fSearchProcs.end()) {
            // The edit gets its own procedure back before it is destroyed, so its last messages no
            // longer come through SearchEditProc.
            SetWindowLongPtrW(edit->second, GWLP_WNDPROC, previous->second);
            fSearchProcs.erase(previous);
        }
        ToolbarSearchEdits().erase(edit->second);
        DestroyWindow(edit->second);
        fSearchEdits.erase(edit);
    }
    const auto frame = fSearchFrames.find(control);
    if (frame != fSearchFrames.end()) {
        DestroyWindow(frame->second);
        fSearchFrames.erase(frame);
    }
    // The host's procedure goes back before the control goes: the toolbar
    // subclassed last, so it is undone first.
    const auto previous = fHostProcs.find(control);
    if (previous != fHostProcs.end()) {
        // The host may be gone when the destructor gets here, hence the check.
        if (IsWindow(host)) SetWindowLongPtrW(host, GWLP_WNDPROC, previous->second);
        fHostProcs.erase(previous);
    }
    ToolbarHosts().erase(host);
    DestroyWindow(control);
    const auto resources = fResources.find(control);
    if (resources != fResources.end()) {
        // The control draws from these handles and does not own them, so they are deleted only
        // after it is destroyed.
        for (HBITMAP bitmap : resources->second.bitmaps) DeleteObject(bitmap);
        fResources.erase(resources);
    }
    // A click remembered from before the teardown must not pair with a later one as a double
    // click.
    if (fLastClickItem) fLastClickItem = nullptr;
}

void KvelUIToolbarImpWin::DetachFromWindow(KvelUIWindow* window) {
    const HWND host = HostOf(window);
    const auto found = fAttached.find(host);
    if (found == fAttached.end()) return;
    const HWND control = found->second.control;
    fAttached.erase(found);
    ForgetControl(host, control);
}

// Returns the picture's index in this control, adding it at first use. The cache key joins name
// and variant, so "save" with "dark" is kept as "save_dark". When no picture or bitmap can be had
// the result is I_IMAGENONE; that is not cached, so the next call tries again.
int KvelUIToolbarImpWin::AddImage(HWND control, const std::string& name, const std::string& variant) {
    ControlResources& resources = fResources[control];
    const std::string key = variant.empty() ? name : name + "_" + variant;
    const auto known = resources.images.find(key);
    if (known != resources.images.end()) return known->second;
    KvelUIResourceManager& registry = KvelUIResourceManager::Instance();
    const char* group = variant.empty() ? nullptr : variant.c_str();
    KvelUIDrawingImage* image = registry.GetImage(name, group);
    if (image && NeedsFlatPictures()) {
        // The flattened picture is put in the resource manager under its own name, so other
        // controls and later calls can reuse it. It is blended with the button face colour of the
        // moment it is made.
        const std::string flatName = name + "_flattened";
        KvelUIDrawingImage* flat = registry.GetImage(flatName, group);
        if (!flat) {
            registry.AddImage(KvelUIDrawingImage::FlattenOnColor(*image, ButtonFaceColour()), flatName, group);
            flat = registry.GetImage(flatName, group);
        }
        if (flat) image = flat;
    }
    if (!image) return I_IMAGENONE;
    const HDC screen = GetDC(nullptr);
    const HBITMAP bitmap = CreateBitmapFromImage(*image, screen);
    ReleaseDC(nullptr, screen);
    if (!bitmap) return I_IMAGENONE;
    // Recorded for ForgetControl to delete.
    resources.bitmaps.push_back(bitmap);
    // With a null instance the control takes the second member as a bitmap handle rather than a
    // resource identifier.
    TBADDBITMAP added = {nullptr, reinterpret_cast<UINT_PTR>(bitmap)};
    const int index = static_cast<int>(SendMessageW(control, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&added)));
    resources.images[key] = index;
    return index;
}

// Returns the text's index in the control's string pool. The pool only grows, so the cache keeps
// repeated fills from adding the same label again.
INT_PTR KvelUIToolbarImpWin::AddString(HWND control, const KvelSys::Core::uni16string& text) {
    ControlResources& resources = fResources[control];
    const auto known = resources.strings.find(text);
    if (known != resources.strings.end()) return known->second;
    // The control reads a list of texts, each ended by a zero, and the
    // list ended by a second one.
    KvelSys::Core::uni16string list = text;
    list.push_back(u'\0');
    list.push_back(u'\0');
    const INT_PTR index = SendMessageW(control, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(list.c_str()));
    resources.strings[text] = index;
    return index;
}

// Describes an item as a native button and returns false for one that has none, such as the search
// field. It is not a pure query: an icon button's picture and label are added to the control if
// they are not there yet.
bool KvelUIToolbarImpWin::BuildButton(const KvelUIToolbarItem& item, HWND control, TBBUTTON& button) {
    button = TBBUTTON{};
    if (item.GetKind() == FourCharCode("tdiv")) {
        // For a separator this member is its width in pixels, not a picture index.
        button.iBitmap = 7;
        button.idCommand = ToolbarButtonIdentifier(item.GetIdentifier());
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_SEP;
        button.dwData = 0;
        // A negative index means no text; ButtonText returns an empty string for it.
        button.iString = -1;
        return true;
    }
    const auto* icon = dynamic_cast<const KvelUIToolbarIconButton*>(&item);
    if (!icon) return false;
    button.iBitmap = AddImage(control, icon->GetIconName(), icon->GetIconGroup());
    button.idCommand = ToolbarButtonIdentifier(item.GetIdentifier());
    button.fsState = item.IsEnabled() ? TBSTATE_ENABLED : 0;
    BYTE style = BTNS_AUTOSIZE | BTNS_NOPREFIX;
    // A menu button opens its menu wherever it is pressed, while an arrow button keeps a clickable
    // face beside the arrow. The toggle style is withheld from menu buttons.
    if (icon->GetButtonKind() == KvelUIToolbarIconButton::kMenuButton) style |= BTNS_WHOLEDROPDOWN;
    if (icon->GetButtonKind() == KvelUIToolbarIconButton::kArrowButton) style |= BTNS_DROPDOWN;
    if (icon->GetButtonKind() != KvelUIToolbarIconButton::kMenuButton && icon->IsToggle()) style |= BTNS_CHECK;
    button.fsStyle = style;
    button.iString = AddString(control, item.GetLabel());
    // The command travels with the button and is read back on WM_COMMAND; zero means there is
    // nothing to run.
    button.dwData = icon->GetCommand();
    return true;
}

// Rebuilds the buttons from fCurrent. Codes without a matching copy are skipped.
void KvelUIToolbarImpWin::FillControl(HWND control) {
    // From the last to the first, so removing one does not shift the indices still to come: three
    // buttons go as 2, 1, 0.
    for (LRESULT i = SendMessageW(control, TB_BUTTONCOUNT, 0, 0) - 1; i >= 0; --i)
        SendMessageW(control, TB_DELETEBUTTON, static_cast<WPARAM>(i), 0);
    for (uint32_t code : fCurrent) {
        KvelUIToolbarItem* item = CopyWithCode(code);
        if (!item) continue;
        TBBUTTON button;
        if (BuildButton(*item, control, button))
            SendMessageW(control, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
        // The search field is a child window, not a button, so deleting the buttons leaves it in
        // place. The check stops a refill from making a second one.
        if (auto* search = dynamic_cast<KvelUIToolbarSearchField*>(item))
            if (!fSearchFrames.count(control)) MakeSearchField(control, *search);
    }
    SendMessageW(control, TB_AUTOSIZE, 0, 0);
}

// Sets the order for all attached windows at once. The windows are gathered first and notified
// after the walk, because FrameChanged leaves this class and the map should not be under iteration
// then; IsLiveWindow guards against one that went away meanwhile.
void KvelUIToolbarImpWin::SetItems(const std::vector<uint32_t>& identifiers) {
    fCurrent = identifiers;
    std::vector<KvelUIWindow*> windows;
    for (const auto& attached : fAttached) {
        FillControl(attached.second.control);
        windows.push_back(attached.second.window);
    }
    // Other buttons can make the band taller or lower: a content that no
    // longer lies just below it is laid out again.
    for (KvelUIWindow* window : windows)
        if (KvelUIWindow::IsLiveWindow(window) && window->GetImp() &&
            window->GetContentRect() != window->GetImp()->GetContentRect())
            window->FrameChanged();
}

// Goes from command identifier to button index to string index to text. An unknown identifier, a
// button without text or a failed read gives an empty string.
KvelSys::Core::uni16string KvelUIToolbarImpWin::ButtonText(HWND control, int identifier) {
    const LRESULT index = SendMessageW(control, TB_COMMANDTOINDEX, static_cast<WPARAM>(identifier), 0);
    TBBUTTON button = {};
    if (index < 0 ||
        !SendMessageW(control, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)))
        return KvelSys::Core::uni16string();
    if (button.iString < 0) return KvelSys::Core::uni16string();
    // At most 128 characters, always ended.
    char16_t text[129] = {};
    // The low word is the buffer's size in characters, the high word the string's index.
    const LRESULT length = SendMessageW(control, TB_GETSTRINGW, MAKEWPARAM(128, button.iString),
                                        reinterpret_cast<LPARAM>(text));
    text[128] = u'\0';
    if (length <= 0) return KvelSys::Core::uni16string();
    return KvelSys::Core::uni16string(text, std::min<size_t>(static_cast<size_t>(length), 128));
}

// Lets UpdateToolbarItemState set each icon button's shared copy for this window, then writes the
// result to the window's own button. Separators are passed over, as their copies are not icon
// buttons.
void KvelUIToolbarImpWin::Update(KvelUIWindow* window) {
    const HWND control = ControlOf(window);
    if (!control) return;
    const LRESULT count = SendMessageW(control, TB_BUTTONCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        TBBUTTON button = {};
        if (!SendMessageW(control, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)))
            continue;
        auto* icon = dynamic_cast<KvelUIToolbarIconButton*>(CopyWithIdentifier(button.idCommand));
        if (!icon) continue;
        const bool handled = UpdateToolbarItemState(*icon, window, ButtonText(control, button.idCommand));
        TBBUTTONINFOW info = {};
        info.cbSize = sizeof(info);
        // TBIF_BYINDEX makes the message take the position in its first parameter instead of the
        // command identifier.
        info.dwMask = TBIF_BYINDEX | TBIF_IMAGE | TBIF_STATE;
        info.iImage = AddImage(control, icon->GetIconName(), icon->GetIconGroup());
        info.fsState = icon->IsEnabled() ? TBSTATE_ENABLED : 0;
        // A local copy, since pszText points into it until the message has been sent.
        KvelSys::Core::uni16string label = icon->GetLabel();
        // Only a handled item replaces text, command and check mark. Otherwise the present check
        // mark is carried over, because fsState overwrites the whole state and would clear it.
        if (handled) {
            info.dwMask |= TBIF_TEXT | TBIF_LPARAM;
            info.pszText = reinterpret_cast<LPWSTR>(label.data());
            info.lParam = icon->GetCommand();
            if (icon->IsOn()) info.fsState |= TBSTATE_CHECKED;
        } else if (SendMessageW(control, TB_ISBUTTONCHECKED, static_cast<WPARAM>(button.idCommand), 0)) {
            info.fsState |= TBSTATE_CHECKED;
        }
        SendMessageW(control, TB_SETBUTTONINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
        if (handled) SendMessageW(control, TB_CHECKBUTTON, static_cast<WPARAM>(button.idCommand), icon->IsOn());
    }
}

// Collects the windows first, so the map is not being walked while Update calls out for each
// item's state.
void KvelUIToolbarImpWin::UpdateAll() {
    std::vector<KvelUIWindow*> windows;
    for (const auto& attached : fAttached) windows.push_back(attached.second.window);
    for (KvelUIWindow* window : windows) Update(window);
}

// Takes over the order the user left in the control. With A, search, B as the current order and B
// dragged before A, the result is B, A, search. A button the user removed stays out, since the
// second loop adds back only items that have no button.
void KvelUIToolbarImpWin::ReadOrder(HWND control) {
    std::vector<uint32_t> codes;
    const LRESULT count = SendMessageW(control, TB_BUTTONCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        TBBUTTON button = {};
        if (!SendMessageW(control, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)))
            continue;
        if (KvelUIToolbarItem* item = CopyWithIdentifier(button.idCommand)) codes.push_back(item->GetIdentifier());
    }
    // Items without a button (the search field) keep their places at the
    // end of the order.
    for (uint32_t code : fCurrent) {
        KvelUIToolbarItem* item = CopyWithCode(code);
        TBBUTTON unused;
        // BuildButton serves here just to tell whether the item has a button; what it fills in is
        // dropped.
        if (item && !BuildButton(*item, control, unused) && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    fCurrent = codes;
}

// Makes a sunken frame holding a borderless edit. Both start with no size, and the frame hidden,
// until LayOutSearchField places and shows them.
void KvelUIToolbarImpWin::MakeSearchField(HWND control, const KvelUIToolbarSearchField& item) {
    const HWND frame = CreateWindowExW(WS_EX_CLIENTEDGE, u"STATIC", u"",
                                       WS_CHILD | WS_CLIPSIBLINGS | SS_NOTIFY | SS_WHITERECT, 0, 0, 0, 0, control,
                                       nullptr, nullptr, nullptr);
    if (!frame) return;
    const HWND edit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0,
                                      frame, nullptr, nullptr, nullptr);
    // Recorded even if the edit could not be made, so a refill does not add another frame and
    // ForgetControl still destroys this one.
    fSearchFrames[control] = frame;
    if (!edit) return;
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(fPlaceholderFont), FALSE);
    // The hint is real window text. Whether the user has typed something is therefore judged by
    // the item's search text, not by the edit's.
    SetWindowTextW(edit, item.GetPlaceholder().c_str());
    SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(WindowOfControl(control)));
    fSearchEdits[control] = edit;
    // Registered before subclassing, for the same reason as the host: an unknown edit would get
    // default handling only.
    ToolbarSearchEdits()[edit] = this;
    fSearchProcs[edit] =
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KvelUIToolbarImpWin::SearchEditProc));
}

void KvelUIToolbarImpWin::LayOutSearchField(HWND host, HWND control) {
    const auto frame = fSearchFrames.find(control);
    if (frame == fSearchFrames.end()) return;
    RECT client;
    GetClientRect(host, &client);
    SIZE buttons = {};
    SendMessageW(control, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&buttons));
    // Five pixels from the right edge: in a host 800 wide the frame spans 695 to 795.
    MoveWindow(frame->second, client.right - 105, 5, 100, 20, TRUE);
    const auto edit = fSearchEdits.find(control);
    if (edit != fSearchEdits.end()) {
        RECT inner;
        GetClientRect(frame->second, &inner);
        // One pixel of margin on each side, so an inner area of 96 by 16 gives an edit of 94 by
        // 14; the sizes never go below zero.
        MoveWindow(edit->second, 1, 1, std::max<LONG>(0, inner.right - 2), std::max<LONG>(0, inner.bottom - 2), TRUE);
    }
    // Shown only if the buttons leave 110 pixels free: the frame's 100 and 5 on either side. At
    // 800 wide, buttons up to 690 wide keep it visible.
    ShowWindow(frame->second, client.right >= buttons.cx + 110 ? SW_SHOW : SW_HIDE);
}

// Swaps the hint in and out with the focus and passes typed text to the search item. Each message
// still reaches the edit's earlier procedure, before or after the work here depending on the case.
LRESULT KvelUIToolbarImpWin::SearchFieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto previous = fSearchProcs.find(window);
    const WNDPROC proc = previous == fSearchProcs.end() ? nullptr : reinterpret_cast<WNDPROC>(previous->second);
    const auto callPrevious = [&] {
        return proc ? CallWindowProcW(proc, window, message, wParam, lParam)
                    : DefWindowProcW(window, message, wParam, lParam);
    };
    KvelUIToolbarSearchField* search = SearchItem();
    switch (message) {
        case WM_SETFOCUS:
            // The hint is cleared before the edit handles the focus. Text searched for earlier
            // stays.
            if (search && search->GetSearchText().empty()) {
                SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
                SetWindowTextW(window, u"");
            }
            break;
        case WM_KILLFOCUS: {
            // The edit finishes losing the focus first; the hint is put back afterwards, in its
            // italic font.
            const LRESULT result = callPrevious();
            if (search && search->GetSearchText().empty()) {
                SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(fPlaceholderFont), FALSE);
                SetWindowTextW(window, search->GetPlaceholder().c_str());
                InvalidateRect(window, nullptr, TRUE);
            }
            return result;
        }
        case WM_CHAR: {
            // The edit must process the character first, or the text read below would lack it.
            const LRESULT result = callPrevious();
            if (search) {
                const int length = GetWindowTextLengthW(window);
                // One place more for the closing zero: for "abc" the buffer holds 4 and the read
                // returns 3.
                std::vector<char16_t> text(static_cast<size_t>(std::max(0, length)) + 1, 0);
                const int read = GetWindowTextW(window, reinterpret_cast<LPWSTR>(text.data()), length + 1);
                search->SetSearchText(KvelSys::Core::uni16string(text.data(), static_cast<size_t>(std::max(0, read))));
                KvelUIToolbarItemChangedEvent event(search);
                if (KvelUIApplication* application = KvelUIApplication::GetApplication())
                    application->ProcessEvent(event);
            }
            return result;
        }
        default:
            break;
    }
    return callPrevious();
}

LRESULT CALLBACK KvelUIToolbarImpWin::SearchEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    KvelUIToolbarImpWin* imp = ToolbarFor(ToolbarSearchEdits(), window);
    if (!imp) return DefWindowProcW(window, message, wParam, lParam);
    // A C++ exception must not pass through the system's call into this procedure, so it is
    // reported and the message gets default handling.
    try {
        return imp->SearchFieldProc(window, message, wParam, lParam);
    } catch (...) {
        ReportWin32Failure("a toolbar search field");
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK KvelUIToolbarImpWin::HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    KvelUIToolbarImpWin* imp = ToolbarFor(ToolbarHosts(), window);
    if (!imp) return DefWindowProcW(window, message, wParam, lParam);
    try {
        return imp->HandleHostMessage(window, message, wParam, lParam);
    } catch (...) {
        ReportWin32Failure("a toolbar's window");
    }
    // Reached only after a failure; the host's earlier procedure still gets the message.
    return imp->CallHostProc(window, message, wParam, lParam);
}

// Finds the earlier procedure by way of host, control and fHostProcs. A host no longer in
// fAttached gets DefWindowProcW.
LRESULT KvelUIToolbarImpWin::CallHostProc(HWND host, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto attached = fAttached.find(host);
    const auto previous = attached == fAttached.end() ? fHostProcs.end() : fHostProcs.find(attached->second.control);
    if (previous != fHostProcs.end() && previous->second)
        return CallWindowProcW(reinterpret_cast<WNDPROC>(previous->second), host, message, wParam, lParam);
    return DefWindowProcW(host, message, wParam, lParam);
}

// Answers the control's notifications; the meaning of the return value depends on the notice.
// Those not handled go on to the host's earlier procedure as an ordinary WM_NOTIFY.
LRESULT KvelUIToolbarImpWin::Notify(HWND host, HWND control, NMHDR& notice) {
    switch (notice.code) {
        case TBN_INITCUSTOMIZE:
            return TBNRF_HIDEHELP;
        case TBN_QUERYINSERT:
        case TBN_QUERYDELETE:
            // Nonzero permits the change, so every button may be moved in or out while
            // customising.
            return 1;
        case TBN_GETBUTTONINFOW: {
            auto& info = reinterpret_cast<NMTOOLBARW&>(notice);
            // The customising dialog asks for index 0, 1, 2 and so on until it gets 0 back. Only
            // copies of kind "ticb" are counted: for index 2 the first two are passed and the
            // third is returned, wherever dividers or search fields stand between.
            int wanted = info.iItem;
            for (const auto& copy : fCopies) {
                if (copy->GetKind() != FourCharCode("ticb")) continue;
                if (wanted-- > 0) continue;
                return BuildButton(*copy, control, info.tbButton) ? 1 : 0;
            }
            return 0;
        }
        case TBN_DROPDOWN: {
            auto& info = reinterpret_cast<NMTOOLBARW&>(notice);
            KvelUIToolbarItem* item = CopyWithIdentifier(info.iItem);
            if (!item) return TBDDRET_DEFAULT;
            // The menu starts empty at each opening and is filled by whoever handles the event.
            KvelUIPopupMenu menu;
            KvelUIToolbarItemMenuUpdateEvent event(&menu, item, 0);
            if (KvelUIApplication* application = KvelUIApplication::GetApplication()) application->ProcessEvent(event);
            RECT area = {};
            SendMessageW(control, TB_GETRECT, static_cast<WPARAM>(info.iItem), reinterpret_cast<LPARAM>(&area));
            // Treats the rectangle as two points and maps both to screen coordinates, so the menu
            // can open at the button's lower left corner.
            MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&area), 2);
            if (KvelUIMenuItem* chosen = menu.PopUp(KvelUIPoint{area.bottom, area.left})) chosen->Invoke();
            return TBDDRET_DEFAULT;
        }
        case TBN_TOOLBARCHANGE:
            // The changed control is read first, then its order is written to all of them, so the
            // windows stay alike. Refilled buttons lose their check marks and updated texts, hence
            // UpdateAll; the search fields follow because their room depends on the buttons'
            // width.
            ReadOrder(control);
            SetItems(fCurrent);
            UpdateAll();
            for (const auto& attached : fAttached) LayOutSearchField(attached.first, attached.second.control);
            return 1;
        case TBN_RESET:
            SetItems(fDefaults);
            UpdateAll();
            return 1;
        default:
            break;
    }
    return CallHostProc(host, WM_NOTIFY, notice.idFrom, reinterpret_cast<LPARAM>(&notice));
}

LRESULT KvelUIToolbarImpWin::HandleHostMessage(HWND host, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto attached = fAttached.find(host);
    if (attached == fAttached.end()) return CallHostProc(host, message, wParam, lParam);
    const HWND control = attached->second.control;
    switch (message) {
        case WM_NCDESTROY: {
            // A window destroyed while it shows the toolbar: nothing of it
            // stays behind (its control went with it).
            const auto previous = fHostProcs.find(control);
            // Fetched before ForgetControl erases it, so the host's own procedure still receives
            // its final message.
            const LONG_PTR proc = previous == fHostProcs.end() ? 0 : previous->second;
            fAttached.erase(attached);
            ForgetControl(host, control);
            return proc ? CallWindowProcW(reinterpret_cast<WNDPROC>(proc), host, message, wParam, lParam)
                        : DefWindowProcW(host, message, wParam, lParam);
        }
        case WM_MOVE:
        case WM_SIZE:
            // The control fits itself to the host's new width; the search field is then placed
            // from the right edge again.
            SendMessageW(control, TB_AUTOSIZE, 0, 0);
            LayOutSearchField(host, control);
            break;
        case WM_NOTIFY: {
            auto* notice = reinterpret_cast<NMHDR*>(lParam);
            if (notice && notice->hwndFrom == control) return Notify(host, control, *notice);
            break;
        }
        case WM_COMMAND: {
            // Menu and accelerator commands carry no control handle and go on to the host.
            if (reinterpret_cast<HWND>(lParam) != control) break;
            const int identifier = LOWORD(wParam);
            const LRESULT index = SendMessageW(control, TB_COMMANDTOINDEX, static_cast<WPARAM>(identifier), 0);
            if (index < 0) break;
            const auto* icon = dynamic_cast<const KvelUIToolbarIconButton*>(CopyWithIdentifier(identifier));
            bool second = false;
            // The control sends one command per click, so double clicks are recognised here. With
            // a limit of 500 ms, clicks on one item at 1000, 1300 and 1500 count as first, second
            // and first again, since a pair is forgotten once complete. The first click has
            // already run its command by then. The unsigned difference stays right when the tick
            // count wraps.
            if (HIWORD(wParam) == 0 && icon) {
                const DWORD now = GetTickCount();
                if (fLastClickItem == icon && now - fLastClickTime <= GetDoubleClickTime()) {
                    second = true;
                    fLastClickItem = nullptr;
                } else {
                    fLastClickItem = icon;
                    fLastClickTime = now;
                }
            } else {
                fLastClickItem = nullptr;
            }
            TBBUTTON button = {};
            SendMessageW(control, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
            // Without a command or an icon item, the click is left to the host's procedure.
            if (button.dwData == 0 || !icon) break;
            // A temporary item carries the text and command of the button that was clicked. The
            // shared copy may hold what Update last set for another window.
            KvelUIToolbarIconButton sent(icon->GetIdentifier());
            sent.SetLabel(ButtonText(control, identifier));
            sent.SetCommand(static_cast<uint32_t>(button.dwData));
            sent.SetDoubleClickCommand(icon->GetDoubleClickCommand());
            RunToolbarButtonCommand(sent, second);
            return 1;
        }
        default:
            break;
    }
    return CallHostProc(host, message, wParam, lParam);
}

}  // namespace KvelUI

/*
 * Mirrors the portable menus, items and menu bars in Win32 menus. Each item takes a command ID
 * when it is built and is entered in a table under it; popup choices, commands and picture drawing
 * all find their item through that table. Hidden items (visibility 1) are left out of the native
 * menu, so portable indexes are turned into native positions by counting the shown items
 * (visibility 0). A bar also keeps an accelerator table, rebuilt from its whole menu tree when an
 * item is updated or the bar changes, and callers read the current bar's table.
 */
#include "KvelUIMenuImpWin.h"

#include <cstring>
#include <map>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIDrawingImpWin.h"
#include "KvelUIMenuText.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

// UI thread only.
UINT gNextCommand = kFirstMenuCommand;
// The pointers are borrowed: an item's imp enters it on construction and takes it out on
// destruction, so the table holds live items only as long as each imp goes no later than its item.
std::map<UINT, KvelUIMenuItem*>& Commands() {
    static std::map<UINT, KvelUIMenuItem*> commands;
    return commands;
}

bool IsCheckMark(char16_t mark) { return (mark >= 17 && mark <= 20) || mark == 165; }

KvelSys::Core::uni16string MenuText(const KvelSys::Core::uni16string& text) { return FormatMenuText(text, 0, 0); }

// The result has the virtual key in the low byte and the shift state in the high byte, or is -1
// when the current keyboard layout has no key for the character.
int16_t ScanKey(char16_t key) { return VkKeyScanA(static_cast<CHAR>(key)); }

HWND FrameWindow() { return GetFrameWindowHandle(KvelUIApplication::GetApplication()); }

}  // namespace

// Items.

KvelUIMenuItemImpWin::KvelUIMenuItemImpWin(KvelUIMenuItem* item, bool separator)
    : KvelUIMenuItemImp(item), fID(gNextCommand++), fSeparator(separator) {
    // IDs only count up and are not handed out again, so a late command for a deleted item finds
    // nothing instead of another item.
    Commands()[fID] = item;
}

KvelUIMenuItemImpWin::~KvelUIMenuItemImpWin() {
    // RemoveFrom recognises the entry by fID. If the native menu is already gone, GetMenuItemCount
    // gives -1 and the search does not run.
    if (fMenu) RemoveFrom(fMenu);
    Commands().erase(fID);
}

KvelUIMenuItem* KvelUIMenuItemImpWin::ItemForCommand(UINT id) {
    auto found = Commands().find(id);
    return found == Commands().end() ? nullptr : found->second;
}

// Describes the item's present state for both insertion and update. The info points into text's
// buffer, so the caller must keep text alive and unchanged until the system call is done. A
// separator returns early with text untouched.
void KvelUIMenuItemImpWin::Fill(MENUITEMINFOW& info, KvelSys::Core::uni16string& text) const {
    std::memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
    info.wID = fID;
    KvelUIMenuItem* item = GetItem();
    if (fSeparator) {
        // The narrower mask keeps the system from reading the state, text and submenu fields,
        // which are not filled in for a separator.
        info.fMask = MIIM_ID | MIIM_FTYPE;
        info.fType = MFT_SEPARATOR;
        return;
    }
    info.fType = MFT_STRING;
    // Pictures are drawn by the owner window when the menu shows.
    info.fMask |= MIIM_BITMAP;
    // HBMMENU_CALLBACK makes the system ask the owner window to measure and draw the picture,
    // which MeasureMenuItemImage and DrawMenuItemImage do. The null is sent as well, so an update
    // takes away a picture the item no longer has.
    info.hbmpItem = item->GetImage() ? HBMMENU_CALLBACK : nullptr;
    info.fState = (item->IsEnabled() ? MFS_ENABLED : MFS_GRAYED) | (IsCheckMark(item->GetMark()) ? MFS_CHECKED : 0);
    KvelUIMenuImpWin* submenu = item->GetSubMenu() ? KvelUIMenuImpWin::Of(item->GetSubMenu()) : nullptr;
    info.hSubMenu = submenu ? submenu->GetHandle() : nullptr;
    char16_t key = 0;
    uint32_t modifiers = 0;
    item->GetShortcut(key, modifiers);
    text = FormatMenuText(item->GetText(), modifiers, key);
    info.dwTypeData = reinterpret_cast<LPWSTR>(const_cast<char16_t*>(text.c_str()));
    info.cch = static_cast<UINT>(text.size());
}

void KvelUIMenuItemImpWin::InsertInto(HMENU menu, UINT position) {
    MENUITEMINFOW info;
    KvelSys::Core::uni16string text;
    Fill(info, text);
    // fMenu is set only on success, so a non-null fMenu means the item has an entry in that menu.
    // SetVisibility, Update and the destructor rely on this.
    if (InsertMenuItemW(menu, position, TRUE, &info)) fMenu = menu;
}

void KvelUIMenuItemImpWin::RemoveFrom(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW info;
        std::memset(&info, 0, sizeof(info));
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID;
        if (GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info) && info.wID == fID) {
            // Removed, not deleted: a submenu belongs to its portable menu.
            ::RemoveMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
            break;
        }
    }
    if (fMenu == menu) fMenu = nullptr;
}

void KvelUIMenuItemImpWin::Update() {
    // An item outside a native menu needs nothing here: InsertInto fills the entry afresh from the
    // portable item.
    if (!fMenu) return;
    MENUITEMINFOW info;
    KvelSys::Core::uni16string text;
    Fill(info, text);
    // FALSE looks the entry up by command ID, so its position need not be known.
    SetMenuItemInfoW(fMenu, fID, FALSE, &info);
    // Every refresh rebuilds the whole table: simple, and menus are small.
    KvelUIMenuBar* bar = KvelUIMenuBar::GetCurrentMenuBar();
    if (auto* barImp = bar ? dynamic_cast<KvelUIMenuBarImpWin*>(bar->GetImp()) : nullptr) barImp->RebuildAccelerators();
}

void KvelUIMenuItemImpWin::SetVisibility(uint32_t state) {
    KvelUIMenuItem* item = GetItem();
    // Relies on being called before the portable item stores the new state; afterwards the two
    // would be equal and nothing would happen.
    if (state == item->GetVisibility() || !item->GetOwnerMenu()) return;
    KvelUIMenuImpWin* menu = KvelUIMenuImpWin::Of(item->GetOwnerMenu());
    if (!menu) return;
    if (state == 1) {
        if (fMenu) RemoveFrom(fMenu);
        return;
    }
    // Shown again after the shown items before it; the portable state is
    // stored after this call, so the position counts it as hidden.
    if (!fMenu) {
        // With A shown, B hidden, C being shown and D shown, only A counts before C, so C goes in
        // at 1, between A and D.
        UINT position = 0;
        KvelUIMenu* owner = item->GetOwnerMenu();
        for (int32_t i = 0; i < owner->GetItemCount() && owner->GetItem(i) != item; ++i)
            if (owner->GetItem(i)->GetVisibility() == 0) ++position;
        InsertInto(menu->GetHandle(), position);
    }
}

// Menus.

KvelUIMenuImpWin* KvelUIMenuImpWin::Of(KvelUIMenu* menu) {
    return menu ? dynamic_cast<KvelUIMenuImpWin*>(menu->GetImp()) : nullptr;
}

KvelUIMenuImpWin::~KvelUIMenuImpWin() {
    if (fHandle) DestroyMenu(fHandle);
}

void KvelUIMenuImpWin::Create() {
    fHandle = CreatePopupMenu();
    if (!fHandle) return;
    MENUINFO info;
    std::memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = MIM_MENUDATA;
    // The way back from the native handle to the portable menu, read by UpdatePopupMenu when the
    // popup is about to open.
    info.dwMenuData = reinterpret_cast<ULONG_PTR>(GetMenu());
    SetMenuInfo(fHandle, &info);
}

void KvelUIMenuImpWin::SetTitle(const KvelSys::Core::uni16string& title) {
    // Only a menu on a bar has a native title to change; for others InsertMenu reads the title
    // when they are put on one.
    KvelUIMenuBar* bar = KvelUIMenuBar::FindMenuBarOf(GetMenu());
    auto* barImp = bar ? dynamic_cast<KvelUIMenuBarImpWin*>(bar->GetImp()) : nullptr;
    if (!barImp) return;
    const KvelSys::Core::uni16string shown = MenuText(title);
    // The entry is found by the popup's handle, which InsertMenu gave as its identifier.
    ModifyMenuW(barImp->GetHandle(), reinterpret_cast<UINT_PTR>(fHandle), MF_BYCOMMAND | MF_POPUP | MF_STRING,
                reinterpret_cast<UINT_PTR>(fHandle), reinterpret_cast<LPCWSTR>(shown.c_str()));
}

// Native position for a portable index. With items shown, hidden, shown, index 2 gives 1. Only
// items before the index are looked at, so it does not matter whether the portable menu already
// holds the item being inserted.
UINT KvelUIMenuImpWin::PositionOf(int32_t index) const {
    UINT position = 0;
    for (int32_t i = 0; i < index; ++i)
        if (KvelUIMenuItem* item = GetMenu()->GetItem(i); item && item->GetVisibility() == 0) ++position;
    return position;
}

void KvelUIMenuImpWin::InsertItem(int32_t index, KvelUIMenuItem* item) {
    auto* imp = item ? dynamic_cast<KvelUIMenuItemImpWin*>(item->GetImp()) : nullptr;
    // A hidden item is left out for now; SetVisibility inserts it when it is shown.
    if (!fHandle || !imp || item->GetVisibility() == 1) return;
    imp->InsertInto(fHandle, PositionOf(index));
}

void KvelUIMenuImpWin::RemoveItem(int32_t index) {
    // The portable menu must still hold the item at this index, so this has to run before it is
    // taken out there.
    KvelUIMenuItem* item = GetMenu()->GetItem(index);
    auto* imp = item ? dynamic_cast<KvelUIMenuItemImpWin*>(item->GetImp()) : nullptr;
    if (imp && imp->GetMenu() == fHandle) imp->RemoveFrom(fHandle);
}

KvelUIMenuItem* KvelUIMenuImpWin::PopUp(const KvelUIPoint& point) {
    if (!fHandle) return nullptr;
    GetMenu()->UpdateMenuStatus();
    HWND owner = FrameWindow();
    if (!owner) owner = GetActiveWindow();
    // TPM_RETURNCMD returns the chosen ID instead of posting a command, and 0 when the menu is
    // dismissed. The item is handed to the caller and not invoked here.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(fHandle, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN,
                                                         point.h, point.v, 0, owner, nullptr));
    return chosen ? KvelUIMenuItemImpWin::ItemForCommand(chosen) : nullptr;
}

// Menu bars.

KvelUIMenuBarImpWin::~KvelUIMenuBarImpWin() {
    if (fAccelerators) DestroyAcceleratorTable(fAccelerators);
    if (!fHandle) return;
    const HWND frame = FrameWindow();
    // The frame lets go of the bar first, or it would be left with a destroyed menu.
    if (frame && ::GetMenu(frame) == fHandle) SetMenu(frame, nullptr);
    // The menus in it are the portable menus' own: taken out first.
    while (GetMenuItemCount(fHandle) > 0) ::RemoveMenu(fHandle, 0, MF_BYPOSITION);
    // DestroyMenu takes attached submenus down with it, which is why the bar is emptied before
    // this.
    DestroyMenu(fHandle);
}

void KvelUIMenuBarImpWin::Create(uint32_t flags) {
    // The handle must exist before the help menu is appended, since InsertMenu does nothing
    // without one.
    fHandle = CreateMenu();
    if (flags & 2) {
        fHelp = CreateStandardMenu(FourCharCode("help"));
        GetBar()->AppendMenu(fHelp);
    }
}

void KvelUIMenuBarImpWin::InsertMenu(int32_t index, KvelUIMenu* menu) {
    KvelUIMenuImpWin* imp = KvelUIMenuImpWin::Of(menu);
    if (!fHandle || !imp) return;
    UINT position = static_cast<UINT>(index);
    // The standard help menu stays last.
    const int count = GetMenuItemCount(fHandle);
    // With File, Edit and Help on the bar, count is 3 and an index of 3 becomes 2, just before
    // Help. Smaller indexes already land before it and are kept.
    if (fHelp && menu != fHelp && KvelUIMenuImpWin::Of(fHelp) && count > 0 &&
        GetSubMenu(fHandle, count - 1) == KvelUIMenuImpWin::Of(fHelp)->GetHandle() && position >= static_cast<UINT>(count))
        position = static_cast<UINT>(count - 1);
    const KvelSys::Core::uni16string title = MenuText(menu->GetTitle());
    InsertMenuW(fHandle, position, MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(imp->GetHandle()),
                reinterpret_cast<LPCWSTR>(title.c_str()));
    RebuildAccelerators();
}

void KvelUIMenuBarImpWin::RemoveMenu(int32_t index) {
    if (!fHandle) return;
    KvelUIMenu* menu = GetBar()->GetMenu(index);
    KvelUIMenuImpWin* imp = KvelUIMenuImpWin::Of(menu);
    const int count = GetMenuItemCount(fHandle);
    // Searched by handle, not by index: keeping help last can make native positions differ from
    // portable ones.
    for (int position = 0; imp && position < count; ++position) {
        if (GetSubMenu(fHandle, position) == imp->GetHandle()) {
            ::RemoveMenu(fHandle, static_cast<UINT>(position), MF_BYPOSITION);
            break;
        }
    }
    // Once the help menu is gone, InsertMenu stops reserving the last place.
    if (menu == fHelp) fHelp = nullptr;
}

void KvelUIMenuBarImpWin::Install() {
    RebuildAccelerators();
    if (HWND frame = FrameWindow()) {
        SetMenu(frame, fHandle);
        DrawMenuBar(frame);
    }
}

void KvelUIMenuBarImpWin::Redraw() {
    RebuildAccelerators();
    // A bar that is not current is not the one to draw, but its accelerators have been brought up
    // to date all the same.
    if (KvelUIMenuBar::GetCurrentMenuBar() != GetBar()) return;
    if (HWND frame = FrameWindow()) DrawMenuBar(frame);
}

// Walks the tree with a stack of menus still to visit, so submenus of any depth are reached
// without recursion. Each item's shortcut is added under the same command ID its menu entry has,
// so key and click lead to the same item.
void KvelUIMenuBarImpWin::RebuildAccelerators() {
    std::vector<ACCEL> keys;
    std::vector<KvelUIMenu*> pending;
    for (int32_t i = 0; i < GetBar()->GetMenuCount(); ++i) pending.push_back(GetBar()->GetMenu(i));
    // Hidden items keep their shortcuts.
    while (!pending.empty()) {
        KvelUIMenu* menu = pending.back();
        pending.pop_back();
        for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
            KvelUIMenuItem* item = menu->GetItem(i);
            if (item->GetSubMenu()) pending.push_back(item->GetSubMenu());
            auto* imp = dynamic_cast<KvelUIMenuItemImpWin*>(item->GetImp());
            char16_t key = 0;
            uint32_t modifiers = 0;
            item->GetShortcut(key, modifiers);
            // An accelerator's command is 16 bits wide; a larger ID would be cut down and could
            // name another item. Such an item works from the menu but gets no key.
            if (!imp || key == 0 || imp->GetCommandID() > 0xFFFF) continue;
            // One shortcut may need several key entries, all with the same command.
            for (const KvelUIShortcutKey& shortcut : ShortcutKeys(key, modifiers, &ScanKey)) {
                ACCEL accel;
                accel.fVirt = shortcut.flags;
                accel.key = shortcut.key;
                accel.cmd = static_cast<WORD>(imp->GetCommandID());
                keys.push_back(accel);
            }
        }
    }
    // Any handle fetched earlier through GetMenuBarAccelerators dies here, so it should be fetched
    // anew for each use rather than kept.
    if (fAccelerators) DestroyAcceleratorTable(fAccelerators);
    // Windows makes no table without entries, so no shortcuts means a null handle.
    fAccelerators = keys.empty() ? nullptr : CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

namespace {

KvelUIDrawingImage* ImageOfMenuItem(UINT id) {
    KvelUIMenuItem* item = KvelUIMenuItemImpWin::ItemForCommand(id);
    KvelUIDrawingImage* image = item ? item->GetImage() : nullptr;
    return image && image->IsValid() ? image : nullptr;
}

}  // namespace

// Reports the image's own size, which DrawMenuItemImage then draws at without scaling. False means
// the structure was left alone.
bool MeasureMenuItemImage(MEASUREITEMSTRUCT& measure) {
    if (measure.CtlType != ODT_MENU) return false;
    KvelUIDrawingImage* image = ImageOfMenuItem(measure.itemID);
    if (!image) return false;
    measure.itemWidth = image->GetWidth();
    measure.itemHeight = image->GetHeight();
    return true;
}

bool DrawMenuItemImage(const DRAWITEMSTRUCT& draw) {
    if (draw.CtlType != ODT_MENU) return false;
    KvelUIDrawingImage* image = ImageOfMenuItem(draw.itemID);
    if (!image) return false;
    HBITMAP bitmap = CreateBitmapFromImage(*image, draw.hDC);
    if (!bitmap) return false;
    HDC source = CreateCompatibleDC(draw.hDC);
    HGDIOBJ old = SelectObject(source, bitmap);
    const int width = int(image->GetWidth()), height = int(image->GetHeight());
    const RECT& area = draw.rcItem;
    // Centred in height: in an area from 10 to 34 an image 16 high starts at 10 + (24 - 16) / 2 =
    // 14.
    const int top = area.top + ((area.bottom - area.top) - height) / 2;
    // Only the pixels' own alpha counts, as the constant alpha is at its full 255. AC_SRC_ALPHA
    // expects colours already multiplied by alpha, so the bitmap must come that way.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(draw.hDC, area.left, top, width, height, source, 0, 0, width, height, blend);
    // The bitmap must be out of the device context before DeleteObject, which fails on a selected
    // one.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);
    return true;
}

HACCEL GetMenuBarAccelerators() {
    KvelUIMenuBar* bar = KvelUIMenuBar::GetCurrentMenuBar();
    auto* imp = bar ? dynamic_cast<KvelUIMenuBarImpWin*>(bar->GetImp()) : nullptr;
    return imp ? imp->GetAccelerators() : nullptr;
}

// False means the ID belongs to no live item, so the caller can tell foreign commands apart. The
// item is not touched after Invoke.
bool RunMenuCommand(UINT id) {
    KvelUIMenuItem* item = KvelUIMenuItemImpWin::ItemForCommand(id);
    if (!item) return false;
    item->Invoke();
    return true;
}

void UpdatePopupMenu(HMENU menu) {
    MENUINFO info;
    std::memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = MIM_MENUDATA;
    // A menu without data, such as a bar's own handle, is passed over. Any other value is taken
    // for a KvelUIMenu, so only menus set up by KvelUIMenuImpWin::Create may carry data when they
    // come here.
    if (!GetMenuInfo(menu, &info) || !info.dwMenuData) return;
    reinterpret_cast<KvelUIMenu*>(info.dwMenuData)->UpdateMenuStatus();
}

}  // namespace KvelUI

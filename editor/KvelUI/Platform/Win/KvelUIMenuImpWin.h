#pragma once
// The Win32 menus: an HMENU per menu with the portable menu as its data,
// item commands from a process-wide counter, marks shown as check marks,
// shortcuts gathered into the menu bar's accelerator table.
#include <windows.h>

#include "KvelUIMenu.h"

// The portable menus' own InsertMenu and AppendMenu: windows.h may come
// after KvelUIMenu.h in a batch, whose own clean-up then ran too early.
#ifdef InsertMenu
#undef InsertMenu
#endif
#ifdef AppendMenu
#undef AppendMenu
#endif

namespace KvelUI {

// Commands of menu items start here and are never used twice.
constexpr UINT kFirstMenuCommand = 667;

class KvelUIMenuItemImpWin : public KvelUIMenuItemImp {
public:
    explicit KvelUIMenuItemImpWin(KvelUIMenuItem* item, bool separator = false);
    ~KvelUIMenuItemImpWin() override;
    void SetText(const KvelSys::Core::uni16string& text) override { Update(); }
    void SetMark(char16_t mark) override { Update(); }
    void SetShortcut(char16_t key, uint32_t modifiers) override { Update(); }
    void SetCommand(uint32_t command) override {}
    void SetVisibility(uint32_t state) override;
    void SetSubMenu(KvelUIMenu* menu) override { Update(); }
    void SetEnabled(bool on) override { Update(); }
    void SetImage(KvelUIDrawingImage* image) override { Update(); }

    UINT GetCommandID() const { return fID; }
    bool IsSeparator() const { return fSeparator; }
    // The native entry as the portable item is now.
    void Fill(MENUITEMINFOW& info, KvelSys::Core::uni16string& text) const;
    void InsertInto(HMENU menu, UINT position);
    void RemoveFrom(HMENU menu);
    HMENU GetMenu() const { return fMenu; }

    // The item that a command names, or null.
    static KvelUIMenuItem* ItemForCommand(UINT id);

private:
    void Update();

    UINT fID;
    bool fSeparator;
    HMENU fMenu = nullptr;
};

class KvelUIMenuImpWin : public KvelUIMenuImp {
public:
    explicit KvelUIMenuImpWin(KvelUIMenu* menu) : KvelUIMenuImp(menu) {}
    ~KvelUIMenuImpWin() override;
    void Create() override;
    void SetTitle(const KvelSys::Core::uni16string& title) override;
    void InsertItem(int32_t index, KvelUIMenuItem* item) override;
    void RemoveItem(int32_t index) override;
    KvelUIMenuItem* PopUp(const KvelUIPoint& point) override;
    HMENU GetHandle() const { return fHandle; }
    static KvelUIMenuImpWin* Of(KvelUIMenu* menu);

private:
    UINT PositionOf(int32_t index) const;
    HMENU fHandle = nullptr;
};

class KvelUIMenuBarImpWin : public KvelUIMenuBarImp {
public:
    explicit KvelUIMenuBarImpWin(KvelUIMenuBar* bar) : KvelUIMenuBarImp(bar) {}
    ~KvelUIMenuBarImpWin() override;
    void Create(uint32_t flags) override;
    void InsertMenu(int32_t index, KvelUIMenu* menu) override;
    void RemoveMenu(int32_t index) override;
    void Install() override;
    void Redraw() override;
    HMENU GetHandle() const { return fHandle; }
    HACCEL GetAccelerators() const { return fAccelerators; }
    // The table of every shortcut of the bar's menus, replaced whole.
    void RebuildAccelerators();

private:
    HMENU fHandle = nullptr;
    HACCEL fAccelerators = nullptr;
    KvelUIMenu* fHelp = nullptr;
};

class KvelUIMenuImpFactoryWin : public KvelUIMenuImpFactory {
public:
    KvelUIMenuImp* CreateMenuImp(KvelUIMenu* menu) override { return new KvelUIMenuImpWin(menu); }
    KvelUIMenuItemImp* CreateMenuItemImp(KvelUIMenuItem* item) override { return new KvelUIMenuItemImpWin(item); }
    KvelUIMenuItemImp* CreateSeparatorImp(KvelUIMenuItemSeparator* separator) override {
        return new KvelUIMenuItemImpWin(separator, true);
    }
    KvelUIMenuBarImp* CreateMenuBarImp(KvelUIMenuBar* bar) override { return new KvelUIMenuBarImpWin(bar); }
};

// The owner-drawn pictures of menu items: their size and their drawing
// (false when the message is not about an item with a picture).
bool MeasureMenuItemImage(MEASUREITEMSTRUCT& measure);
bool DrawMenuItemImage(const DRAWITEMSTRUCT& draw);

// The current menu bar's accelerator table, or null.
HACCEL GetMenuBarAccelerators();
// The frame's menu commands and the status pass of a menu about to open.
bool RunMenuCommand(UINT id);
void UpdatePopupMenu(HMENU menu);

}  // namespace KvelUI

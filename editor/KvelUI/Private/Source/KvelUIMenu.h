#pragma once
// The portable menus: items in menus, menus in menu bars, pop-up and
// contextual menus. Each object owns a platform part made by the menu imp
// factory; commands go to the item's callback, then to its menu, then
// through the application's command chain, and so does the status pass.
#include <cstdint>
#include <string>
#include <vector>

#include "CallBackAware.h"
#include "KvelUIDescription.h"
#include "KvelUIGeometry.h"
#include "KvelUILocalizedTexts.h"
#include "Uni16String.h"

// Win32's headers define these names as macros of their own functions;
// the menu bar's operations keep their names in every file that sees both.
#ifdef InsertMenu
#undef InsertMenu
#endif
#ifdef AppendMenu
#undef AppendMenu
#endif

namespace KvelSys {
class Listener;
class MessageCallBack;
}  // namespace KvelSys

namespace KvelUI {

class KvelUIDrawingImage;

class KvelUIMenu;
class KvelUIMenuBar;
class KvelUIMenuItem;
class KvelUIMenuItemSeparator;

class KvelUIMenuItemImp {
public:
    explicit KvelUIMenuItemImp(KvelUIMenuItem* item) : fItem(item) {}
    virtual ~KvelUIMenuItemImp() = default;
    virtual void SetText(const KvelSys::Core::uni16string& text) = 0;
    virtual void SetMark(char16_t mark) = 0;
    virtual void SetShortcut(char16_t key, uint32_t modifiers) = 0;
    virtual void SetCommand(uint32_t command) = 0;
    // Told before the item stores the new state.
    virtual void SetVisibility(uint32_t state) = 0;
    virtual void SetSubMenu(KvelUIMenu* menu) = 0;
    virtual void SetEnabled(bool on) = 0;
    // The picture shown before the text (null: none).
    virtual void SetImage(KvelUIDrawingImage* image) {}
    virtual void Refresh() {}
    KvelUIMenuItem* GetItem() const { return fItem; }

private:
    KvelUIMenuItem* fItem;
};

class KvelUIMenuImp {
public:
    explicit KvelUIMenuImp(KvelUIMenu* menu) : fMenu(menu) {}
    virtual ~KvelUIMenuImp() = default;
    virtual void Create() = 0;
    virtual void Finish() {}
    virtual void Dispose() {}
    virtual void SetTitle(const KvelSys::Core::uni16string& title) = 0;
    virtual void InsertItem(int32_t index, KvelUIMenuItem* item) = 0;
    virtual void RemoveItem(int32_t index) = 0;
    // Shows the menu at a screen point; the chosen item or null.
    virtual KvelUIMenuItem* PopUp(const KvelUIPoint& point) = 0;
    virtual void Refresh() {}
    KvelUIMenu* GetMenu() const { return fMenu; }

private:
    KvelUIMenu* fMenu;
};

class KvelUIMenuBarImp {
public:
    explicit KvelUIMenuBarImp(KvelUIMenuBar* bar) : fBar(bar) {}
    virtual ~KvelUIMenuBarImp() = default;
    // Flag 2: the platform adds its standard help menu and keeps it last.
    virtual void Create(uint32_t flags) = 0;
    virtual void InsertMenu(int32_t index, KvelUIMenu* menu) = 0;
    virtual void RemoveMenu(int32_t index) = 0;
    // Puts the bar in the frame window; redraws it there.
    virtual void Install() {}
    virtual void Redraw() {}
    KvelUIMenuBar* GetBar() const { return fBar; }

private:
    KvelUIMenuBar* fBar;
};

// Makes the platform parts; the base makes none (the portable objects
// then work without one). The platform installs its own.
class KvelUIMenuImpFactory {
public:
    virtual ~KvelUIMenuImpFactory() = default;
    static KvelUIMenuImpFactory& Instance();
    // Takes the factory over; null goes back to none.
    static void Install(KvelUIMenuImpFactory* factory);
    virtual KvelUIMenuImp* CreateMenuImp(KvelUIMenu* menu) { return nullptr; }
    virtual KvelUIMenuItemImp* CreateMenuItemImp(KvelUIMenuItem* item) { return nullptr; }
    virtual KvelUIMenuItemImp* CreateSeparatorImp(KvelUIMenuItemSeparator* separator) { return nullptr; }
    virtual KvelUIMenuBarImp* CreateMenuBarImp(KvelUIMenuBar* bar) { return nullptr; }
};

class KvelUIMenuItem : public KvelSys::CallBackAware {
public:
    KvelUIMenuItem();
    // An item asked about in a status walk or run by a command: disabled
    // until a commander of the walk enables it.
    explicit KvelUIMenuItem(uint32_t command);
    KvelUIMenuItem(const KvelSys::Core::uni16string& text, KvelUIMenu* menu, KvelUIMenuItem* before = nullptr);
    KvelUIMenuItem(uint32_t ownerID, KvelUIDescription description, KvelUIMenu* menu, KvelUIMenuItem* before = nullptr);
    ~KvelUIMenuItem() override;
    KvelUIMenuItem(const KvelUIMenuItem&) = delete;
    KvelUIMenuItem& operator=(const KvelUIMenuItem&) = delete;

    // 'miex' replaces the execute callback, 'misv' the status callback
    // (the one replaced is deleted); a callback of another kind is not
    // kept.
    void AddCallBack(KvelSys::MessageCallBack* callBack) override;
    void RemoveCallBack(KvelSys::MessageCallBack* callBack) override;
    virtual bool Execute();
    virtual bool UpdateOwnStatus();

    bool UpdateStatus();
    bool Invoke();

    uint32_t GetCommand() const { return fCommand; }
    void SetCommand(uint32_t command);
    const KvelSys::Core::uni16string& GetText() const { return fText; }
    void SetText(const KvelSys::Core::uni16string& text);
    char16_t GetMark() const { return fMark; }
    void SetMark(char16_t mark);
    void SetShortcut(char16_t key, uint32_t modifiers);
    void GetShortcut(char16_t& key, uint32_t& modifiers) const;
    bool IsEnabled() const { return fEnabled; }
    void SetEnabled(bool on);
    // Not owned; null for none.
    void SetImage(KvelUIDrawingImage* image);
    KvelUIDrawingImage* GetImage() const { return fImage; }
    void Enable() { SetEnabled(true); }
    void Disable() { SetEnabled(false); }
    uint32_t GetVisibility() const { return fVisibility; }
    void SetVisibility(uint32_t state);
    KvelUIMenu* GetOwnerMenu() const { return fOwner; }
    void SetOwnerMenu(KvelUIMenu* menu) { fOwner = menu; }
    KvelUIMenu* GetSubMenu() const { return fSubMenu; }
    // Deletes the submenu it replaces.
    void SetSubMenu(KvelUIMenu* menu);
    KvelUIMenuItemImp* GetImp() const { return fImp; }

protected:
    // For separators, which bring their own imp.
    struct WithImp {};
    KvelUIMenuItem(WithImp, KvelUIMenuItemImp* imp);
    void AdoptImp(KvelUIMenuItemImp* imp) { fImp = imp; }

private:
    uint32_t fCommand = 0;
    KvelSys::MessageCallBack* fExecute = nullptr;
    KvelSys::MessageCallBack* fStatus = nullptr;
    KvelSys::Core::uni16string fText;
    char16_t fMark = 0;
    char16_t fShortcutKey = 0;
    uint32_t fShortcutModifiers = 1;
    bool fEnabled = true;
    uint32_t fVisibility = 0;
    KvelUIMenu* fOwner = nullptr;
    KvelUIMenu* fSubMenu = nullptr;
    KvelUIMenuItemImp* fImp = nullptr;
    KvelUIDrawingImage* fImage = nullptr;
};

// Empty text, always disabled.
class KvelUIMenuItemSeparator : public KvelUIMenuItem {
public:
    KvelUIMenuItemSeparator();
    KvelUIMenuItemSeparator(KvelUIMenu* menu, KvelUIMenuItem* before = nullptr);
};

class KvelUIMenu {
public:
    KvelUIMenu();
    explicit KvelUIMenu(const KvelSys::Core::uni16string& title);
    // The table is not changed: its items are numbered in a copy.
    explicit KvelUIMenu(KvelUIDescription description);
    virtual ~KvelUIMenu();
    KvelUIMenu(const KvelUIMenu&) = delete;
    KvelUIMenu& operator=(const KvelUIMenu&) = delete;

    virtual bool HandleMenuCommand(KvelUIMenuItem* item) { return false; }
    virtual bool HandleMenuStatus(KvelUIMenuItem* item) { return false; }
    virtual bool UpdateMenuStatus();

    void InsertItem(KvelUIMenuItem* item, KvelUIMenuItem* before);
    void AppendItem(KvelUIMenuItem* item) { InsertItem(item, nullptr); }
    void RemoveItem(KvelUIMenuItem* item);
    void RemoveAllItems();
    KvelUIMenuItem* GetItem(int32_t index) const;
    int32_t GetItemCount() const { return static_cast<int32_t>(fItems.size()); }
    int32_t IndexOfItem(const KvelUIMenuItem* item) const;
    const KvelSys::Core::uni16string& GetTitle() const { return fTitle; }
    void SetTitle(const KvelSys::Core::uni16string& title);
    void SetEnabledByDefault(bool on) { fEnabledByDefault = on; }
    bool IsEnabledByDefault() const { return fEnabledByDefault; }
    void SetLocalization(uint32_t context, const KvelUIStringTableEntry* stringTable, const char* collection);
    uint32_t GetContext() const { return fContext; }
    KvelSys::Core::uni16string LocalizeKeyId(int32_t id) const;
    KvelSys::Core::uni16string LocalizeKey(const std::string& key) const;
    bool HasEnabledItem() const;
    bool DispatchMenuCommand(KvelUIMenuItem* item);
    bool DispatchMenuStatus(KvelUIMenuItem* item);
    KvelUIMenuItem* FindItemByCommand(uint32_t command) const;
    KvelUIMenuItem* AttachSubMenuByTitle(KvelUIMenu* submenu);
    KvelUIMenuItem* AddSubMenu(KvelUIMenu* submenu, KvelUIMenuItem* before = nullptr);
    KvelUIMenuImp* GetImp() const { return fImp; }

protected:
    void SetContext(uint32_t context) { fContext = context; }

private:
    void BuildFromDescription(KvelUIDescription description);

    std::vector<KvelUIMenuItem*> fItems;
    bool fEnabledByDefault = false;
    const KvelUIStringTableEntry* fStringTable = nullptr;
    uint32_t fContext;
    std::string fCollection;
    bool fHasCollection = false;
    KvelSys::Core::uni16string fTitle;
    KvelUIMenuImp* fImp = nullptr;
};

class KvelUIPopupMenu : public KvelUIMenu {
public:
    KvelUIPopupMenu();
    // Pop-up menus keep their items' states: the chain is never asked.
    bool HandleMenuStatus(KvelUIMenuItem* item) override { return true; }
    // The chosen item (not invoked) or null.
    KvelUIMenuItem* PopUp(const KvelUIPoint& point);
};

class KvelUIContextualMenu : public KvelUIPopupMenu {
public:
    KvelUIContextualMenu();
};

class KvelUIMenuBar {
public:
    explicit KvelUIMenuBar(uint32_t flags = 0);
    ~KvelUIMenuBar();
    KvelUIMenuBar(const KvelUIMenuBar&) = delete;
    KvelUIMenuBar& operator=(const KvelUIMenuBar&) = delete;

    void InsertMenu(KvelUIMenu* menu, KvelUIMenu* before);
    void AppendMenu(KvelUIMenu* menu) { InsertMenu(menu, nullptr); }
    void RemoveMenu(KvelUIMenu* menu);
    int32_t GetMenuCount() const { return static_cast<int32_t>(fMenus.size()); }
    KvelUIMenu* GetMenu(int32_t index) const;
    void Redraw();
    KvelUIMenuBarImp* GetImp() const { return fImp; }

    static KvelUIMenuBar* FindMenuBarOf(const KvelUIMenu* menu);
    // Null is refused while the application runs.
    static void SetCurrentMenuBar(KvelUIMenuBar* bar);
    static KvelUIMenuBar* GetCurrentMenuBar();
    static void AddMenuBarListener(KvelSys::Listener* listener);
    static void RemoveMenuBarListener(KvelSys::Listener* listener);

private:
    std::vector<KvelUIMenu*> fMenus;
    KvelUIMenuBarImp* fImp = nullptr;
};

KvelSys::Core::uni16string StandardMenuTitle(uint32_t kind);
KvelUIMenu* CreateStandardMenu(uint32_t kind);
KvelUIMenu* FindStandardMenu(uint32_t kind, const KvelUIMenuBar* bar);

}  // namespace KvelUI

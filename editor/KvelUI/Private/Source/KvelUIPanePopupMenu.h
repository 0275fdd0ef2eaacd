#pragma once
// A drop-down choice over the items of a menu: the control shows the
// items' texts and enabled states, and choosing one runs that item's
// command as choosing it in the menu would. It can also hold plain texts
// and values, as the popup does.
#include <cstdint>
#include <vector>

#include "KvelUIDescription.h"
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIMenu;
class KvelUIMenuItem;

class KvelUIPanePopupMenuImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPanePopupMenuImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    virtual void RemoveAll() = 0;
    // An empty text is disabled at once.
    virtual void InsertItems(int32_t index, const std::vector<KvelSys::Core::uni16string>& texts) = 0;
    virtual std::vector<KvelSys::Core::uni16string> GetItems() = 0;
    // Ignores an index outside the items.
    virtual void SetItemEnabled(int32_t index, bool enabled) = 0;
    virtual bool IsItemEnabled(int32_t index) = 0;
    virtual void SetSelectedIndex(int32_t index) = 0;
    virtual int32_t GetSelectedIndex() = 0;
};

class KvelUIPanePopupMenu : public KvelUIPane {
public:
    KvelUIPanePopupMenu(KvelUIPane* parent, uint32_t id);
    // A "menu" group of the pane becomes its own menu.
    KvelUIPanePopupMenu(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPanePopupMenu() override;

    uint32_t GetKind() override;
    // The user committed another item: its menu item runs, then "pvlu"
    // and "pval".
    void ValueChanged() override;

    // The menu is deleted with the pane or when replaced only when owned.
    void SetMenu(KvelUIMenu* menu, bool takeOwnership);
    KvelUIMenu* GetMenu() const { return fMenu; }
    int32_t GetSelectedIndex();
    // Selects an enabled other item, runs its menu item, "pval".
    void SetSelectedIndex(int32_t index);
    // Selects without running the item, whatever its state; "pval".
    void SelectItemWithCommand(uint32_t command);
    void SelectMenuItem(KvelUIMenuItem* item);
    KvelUIMenuItem* GetSelectedMenuItem();
    // 0 without a selected menu item.
    uint32_t GetSelectedCommand();

    int32_t GetItemCount() const { return static_cast<int32_t>(fValues.size()); }
    // Outside the items: std::out_of_range.
    int32_t GetItemValue(int32_t index) const;
    KvelSys::Core::uni16string GetItemText(int32_t index);
    std::vector<KvelSys::Core::uni16string> GetItemTexts();
    void InsertItems(int32_t index, const std::vector<KvelSys::Core::uni16string>& texts);
    void InsertItem(int32_t index, const KvelSys::Core::uni16string& text, int32_t value);
    void AppendItem(const KvelSys::Core::uni16string& text, int32_t value);
    void AppendItems(const std::vector<KvelSys::Core::uni16string>& texts);
    void SetItems(const std::vector<KvelSys::Core::uni16string>& texts);
    void RemoveAllItems();
    void SetItemEnabled(int32_t index, bool enabled);
    KvelUIPanePopupMenuImp* GetPopupMenuImp() const { return fMenuImp; }

private:
    void MakeControl();
    void Synchronize();
    void InvokeItem(int32_t index);
    void CheckIndex(int32_t index) const;

    KvelUIMenu* fMenu = nullptr;
    bool fOwnsMenu = false;
    std::vector<int32_t> fValues;
    KvelUIPanePopupMenuImp* fMenuImp = nullptr;
};

}  // namespace KvelUI

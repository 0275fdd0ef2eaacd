/*
 * Keeps a drop-down control in step with a menu, or with plain texts and values when there is
 * none. The control holds the texts, enabled states and selection, while fValues holds one number
 * per item and supplies the item count, so inserting and clearing must touch both. Synchronize
 * copies a menu into them position by position, which lets a selected index serve directly as a
 * menu index. Selection from code goes through SetSelectedIndex, and a user's choice is read back
 * from the control in ValueChanged; both run the menu item and then broadcast.
 */
#include "KvelUIPanePopupMenu.h"

#include <algorithm>
#include <stdexcept>

#include "ApplicationFolders.h"
#include "KvelUIImpFactory.h"
#include "KvelUIMenu.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;

KvelUIPanePopupMenu::KvelUIPanePopupMenu(KvelUIPane* parent, uint32_t id) : KvelUIPane(parent, id, nullptr, nullptr) {
    MakeControl();
}

KvelUIPanePopupMenu::KvelUIPanePopupMenu(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    MakeControl();
    intptr_t value = 0;
    // A pane without a "menu" group starts empty and can still be filled by SetMenu or the insert
    // methods.
    if (description && FindDescriptionValue(description, GetID(), FourCharCode("menu"), value) && value != 0) {
        fMenu = new KvelUIMenu(reinterpret_cast<KvelUIDescription>(value));
        fOwnsMenu = true;
        Synchronize();
    }
}

KvelUIPanePopupMenu::~KvelUIPanePopupMenu() {
    if (fOwnsMenu) delete fMenu;
}

void KvelUIPanePopupMenu::MakeControl() {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreatePopupMenuImp, this));
    // The imp derives virtually from KvelUIPaneImp, so only dynamic_cast can get back down to it.
    // A null result leaves a pane without a control, which the other methods check for.
    fMenuImp = dynamic_cast<KvelUIPanePopupMenuImp*>(GetImp());
    if (fMenuImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fMenuImp->Create(GetParent(), native);
    }
    FinishCreate();
}

uint32_t KvelUIPanePopupMenu::GetKind() { return FourCharCode("popu"); }

void KvelUIPanePopupMenu::InvokeItem(int32_t index) {
    if (!fMenu) return;
    if (KvelUIMenuItem* item = fMenu->GetItem(index)) item->Invoke();
}

void KvelUIPanePopupMenu::ValueChanged() {
    if (fMenu) {
        KvelUIMenuItem* item = fMenu->GetItem(GetSelectedIndex());
        // With a menu but no item at the selected index, neither message goes out. Without a menu,
        // plain items still broadcast.
        if (!item) return;
        item->Invoke();
    }
    BroadcastMessage(FourCharCode("pvlu"));
    BroadcastMessage(FourCharCode("pval"));
}

void KvelUIPanePopupMenu::SetMenu(KvelUIMenu* menu, bool takeOwnership) {
    // Passing the current menu again must not delete it, since it is stored right back; such a
    // call can still change who owns it.
    if (fOwnsMenu && menu != fMenu) delete fMenu;
    fMenu = menu;
    fOwnsMenu = takeOwnership;
    Synchronize();
}

void KvelUIPanePopupMenu::Synchronize() {
    if (fMenu) {
        std::vector<uni16string> texts;
        for (int32_t i = 0; i < fMenu->GetItemCount(); ++i) texts.push_back(fMenu->GetItem(i)->GetText());
        if (fMenuImp) fMenuImp->RemoveAll();
        // Must be empty before the append, because InsertItems selects item 0 only when the popup
        // had no items.
        fValues.clear();
        Invalidate();
        AppendItems(texts);
        for (int32_t i = 0; i < fMenu->GetItemCount(); ++i) SetItemEnabled(i, fMenu->GetItem(i)->IsEnabled());
    }
    // Also reached after SetMenu(nullptr): the old items stay as plain ones, and the first is
    // selected if it is enabled.
    if (fMenuImp && fMenuImp->GetSelectedIndex() != 0 && fMenuImp->IsItemEnabled(0)) {
        fMenuImp->SetSelectedIndex(0);
        InvokeItem(0);
        BroadcastMessage(FourCharCode("pval"));
    }
    Invalidate();
}

int32_t KvelUIPanePopupMenu::GetSelectedIndex() { return fMenuImp ? fMenuImp->GetSelectedIndex() : -1; }

void KvelUIPanePopupMenu::SetSelectedIndex(int32_t index) {
    if (!fMenuImp || index == GetSelectedIndex() || !fMenuImp->IsItemEnabled(index)) return;
    fMenuImp->SetSelectedIndex(index);
    // The control already has the new selection here, so a command that asks for the selected
    // index sees the new one.
    InvokeItem(index);
    BroadcastMessage(FourCharCode("pval"));
}

void KvelUIPanePopupMenu::SelectItemWithCommand(uint32_t command) {
    if (!fMenu) return;
    for (int32_t i = 0; i < fMenu->GetItemCount(); ++i) {
        // The first match wins when several items share a command. The message is sent even if
        // that item was already selected, and no match sends nothing.
        if (fMenu->GetItem(i)->GetCommand() == command) {
            if (fMenuImp) fMenuImp->SetSelectedIndex(i);
            BroadcastMessage(FourCharCode("pval"));
            return;
        }
    }
}

void KvelUIPanePopupMenu::SelectMenuItem(KvelUIMenuItem* item) {
    if (!item || !fMenu) return;
    const int32_t index = fMenu->IndexOfItem(item);
    if (index >= 0) {
        if (fMenuImp) fMenuImp->SetSelectedIndex(index);
        BroadcastMessage(FourCharCode("pval"));
    }
    Invalidate();
}

KvelUIMenuItem* KvelUIPanePopupMenu::GetSelectedMenuItem() {
    const int32_t index = GetSelectedIndex();
    return fMenu && index >= 0 ? fMenu->GetItem(index) : nullptr;
}

uint32_t KvelUIPanePopupMenu::GetSelectedCommand() {
    KvelUIMenuItem* item = GetSelectedMenuItem();
    return item ? item->GetCommand() : 0;
}

void KvelUIPanePopupMenu::CheckIndex(int32_t index) const {
    if (index < 0 || index >= GetItemCount()) throw std::out_of_range("popup menu item index out of range");
}

int32_t KvelUIPanePopupMenu::GetItemValue(int32_t index) const {
    CheckIndex(index);
    return fValues[static_cast<size_t>(index)];
}

std::vector<uni16string> KvelUIPanePopupMenu::GetItemTexts() {
    return fMenuImp ? fMenuImp->GetItems() : std::vector<uni16string>();
}

uni16string KvelUIPanePopupMenu::GetItemText(int32_t index) {
    CheckIndex(index);
    const std::vector<uni16string> texts = GetItemTexts();
    // Without a control the text list is empty although fValues may hold items, so a valid index
    // can still give an empty text.
    return static_cast<size_t>(index) < texts.size() ? texts[static_cast<size_t>(index)] : uni16string();
}

void KvelUIPanePopupMenu::InsertItems(int32_t index, const std::vector<uni16string>& texts) {
    // Out-of-range positions are clamped: with 4 items, -3 inserts at the front and 10 at the end.
    index = std::max(0, std::min(index, GetItemCount()));
    if (fMenuImp) fMenuImp->InsertItems(index, texts);
    fValues.insert(fValues.begin() + index, texts.size(), 0);
    // Equal sizes mean the popup was empty before: 3 texts into none gives 3 == 3, into 2 items 5
    // != 3. A separator in first place is disabled, so SetSelectedIndex then selects nothing.
    if (!texts.empty() && fValues.size() == texts.size()) SetSelectedIndex(0);
}

void KvelUIPanePopupMenu::InsertItem(int32_t index, const uni16string& text, int32_t value) {
    // Clamped here as well as in InsertItems, because the value is written at this same index
    // afterwards.
    index = std::max(0, std::min(index, GetItemCount()));
    InsertItems(index, {text});
    fValues[static_cast<size_t>(index)] = value;
}

void KvelUIPanePopupMenu::AppendItem(const uni16string& text, int32_t value) {
    InsertItem(GetItemCount(), text, value);
}

void KvelUIPanePopupMenu::AppendItems(const std::vector<uni16string>& texts) { InsertItems(GetItemCount(), texts); }

void KvelUIPanePopupMenu::SetItems(const std::vector<uni16string>& texts) {
    RemoveAllItems();
    AppendItems(texts);
}

void KvelUIPanePopupMenu::RemoveAllItems() {
    if (fMenuImp) fMenuImp->RemoveAll();
    fValues.clear();
    Invalidate();
}

void KvelUIPanePopupMenu::SetItemEnabled(int32_t index, bool enabled) {
    if (!fMenuImp) return;
    // The selection moves away before the item is disabled, which runs the new item and
    // broadcasts. With items 0 to 2, item 0 a separator and item 1 selected, disabling 1 selects
    // 2. If no other item is enabled, the selection stays.
    if (!enabled && index == GetSelectedIndex()) {
        for (int32_t other = 0; other < GetItemCount(); ++other) {
            if (other != index && fMenuImp->IsItemEnabled(other)) {
                SetSelectedIndex(other);
                break;
            }
        }
    }
    fMenuImp->SetItemEnabled(index, enabled);
}

}  // namespace KvelUI

/*
 * Keeps one toolbar and one table of providers in function-local statics and routes toolbar events
 * through them. Registration files a provider under an item code and puts the item it makes on the
 * toolbar. When an event arrives, the identifier of its item is looked up in the same table, and
 * the provider found there decides whether the event is consumed. The other helpers reach the
 * toolbar through GetDocumentToolbar, which makes it when there is none.
 */
#include "DocumentToolbar.h"

#include <algorithm>
#include <map>

#include "ApplicationFolders.h"
#include "DocumentWindow.h"
#include "KvelUIToolbar.h"
#include "KvelUIWindowList.h"

namespace KvelDoc {
namespace UI {

namespace {

using KvelSys::Core::FourCharCode;

// The pointers in byCode are borrowed: each one is also held in owned, so an entry stays valid
// until ClearDocumentToolbar empties both.
struct ProviderRegistry {
    std::map<uint32_t, DocumentToolbarItem*> byCode;
    // Each provider once, also one registered under several codes or
    // replaced by a newer one: they are deleted from here only.
    std::vector<std::unique_ptr<DocumentToolbarItem>> owned;
};

ProviderRegistry& Registry() {
    static ProviderRegistry registry;
    return registry;
}

std::shared_ptr<KvelUI::KvelUIToolbar>& SharedToolbar() {
    static std::shared_ptr<KvelUI::KvelUIToolbar> toolbar;
    return toolbar;
}

void AddAvailableItem(KvelUI::KvelUIToolbarItem* item) {
    if (item) GetDocumentToolbar()->AddItem(item);
}

}  // namespace

DocumentToolbarItem::~DocumentToolbarItem() = default;

bool DocumentToolbarItem::UpdateMenu(KvelUI::KvelUIToolbarItem*, KvelUI::KvelUIPopupMenu*, void*, DocumentWindow*) {
    return false;
}

bool DocumentToolbarItem::Changed(KvelUI::KvelUIToolbarItem*, void*, DocumentWindow*) { return false; }

const std::shared_ptr<KvelUI::KvelUIToolbar>& GetDocumentToolbar() {
    std::shared_ptr<KvelUI::KvelUIToolbar>& toolbar = SharedToolbar();
    // This holds again after ClearDocumentToolbar, so a later call builds a new toolbar that lacks
    // the items added to the earlier one.
    if (!toolbar) {
        toolbar = std::make_shared<KvelUI::KvelUIToolbar>(FourCharCode("Docu"));
        toolbar->SetStyle(KvelUI::KvelUIToolbar::kIconAndLabel);
        toolbar->SetSize(KvelUI::KvelUIToolbar::kNormalSize);
        if (KvelUI::KvelUIToolbarImp* imp = toolbar->GetImp()) imp->SetDisplayMode(1);
    }
    return toolbar;
}

void RegisterToolbarItemProvider(uint32_t itemCode, DocumentToolbarItem* provider, int32_t flag) {
    // Ignoring null here keeps null out of byCode, so a null from FindToolbarItemProvider means
    // that the code is unknown.
    if (!provider) return;
    ProviderRegistry& registry = Registry();
    // The search compares addresses, because a second unique_ptr to the same provider would delete
    // it twice. One provider registered under codes 1 and 2 gives two entries in byCode and one in
    // owned.
    const bool known = std::any_of(registry.owned.begin(), registry.owned.end(),
                                   [provider](const auto& owned) { return owned.get() == provider; });
    if (!known) registry.owned.emplace_back(provider);
    registry.byCode[itemCode] = provider;
    // The code is mapped before the item is made, so a lookup during MakeToolbarItem already finds
    // the provider. A null item leaves the provider registered with nothing added to the toolbar.
    if (KvelUI::KvelUIToolbarItem* item = provider->MakeToolbarItem(itemCode)) {
        item->SetWord(flag);
        AddAvailableItem(item);
    }
}

DocumentToolbarItem* FindToolbarItemProvider(uint32_t itemCode) {
    const ProviderRegistry& registry = Registry();
    auto found = registry.byCode.find(itemCode);
    // Uses find and not operator[], which would insert a null entry for an unknown code.
    return found == registry.byCode.end() ? nullptr : found->second;
}

void AddToolbarDivider() { AddAvailableItem(new KvelUI::KvelUIToolbarDivider); }

void AddToolbarArea() { AddAvailableItem(new KvelUI::KvelUIToolbarArea); }

void AddToolbarFlexibleArea() { AddAvailableItem(new KvelUI::KvelUIToolbarFlexibleArea); }

void SetDefaultToolbarItems(const std::vector<uint32_t>& items) { GetDocumentToolbar()->SetDefaultItems(items); }

void SetCurrentToolbarItems(const std::vector<uint32_t>& items) { GetDocumentToolbar()->SetItems(items); }

void StoreToolbarLayout() { GetDocumentToolbar()->SaveSettings(); }

void RestoreToolbarLayout() { GetDocumentToolbar()->LoadSettings(); }

void RefreshToolbarForFrontWindow() {
    const std::vector<KvelUI::KvelUIWindow*> windows = KvelUI::CopyWindowList();
    // The walk starts at the end of the list and stops at the first document window. With document
    // windows at indexes 0 and 2, only the one at 2 is updated; with none, nothing happens.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (dynamic_cast<DocumentWindow*>(*window)) {
            GetDocumentToolbar()->Update(*window);
            return;
        }
    }
}

void ClearDocumentToolbar() {
    // This drops only the reference held here, so the toolbar lives on while another shared_ptr to
    // it exists.
    SharedToolbar().reset();
    ProviderRegistry& registry = Registry();
    // The codes go before the providers are deleted, so a lookup made from a provider's destructor
    // returns null and not a dangling pointer.
    registry.byCode.clear();
    // Taken out first: a provider's destructor that registers or clears
    // finds the registry consistent.
    std::vector<std::unique_ptr<DocumentToolbarItem>> owned;
    owned.swap(registry.owned);
    owned.clear();
}

bool DispatchToolbarEvent(KvelUI::KvelUIEvent& event, DocumentWindow* window) {
    const uint32_t code = event.GetCode();
    bool consumed = false;
    if (code == FourCharCode("utbi")) {
        // The code selects the branch and the cast confirms the event's class; an event that fails
        // either test stays unconsumed.
        if (auto* update = dynamic_cast<KvelUI::KvelUIToolbarItemUpdateEvent*>(&event)) {
            if (update->GetItem())
                if (DocumentToolbarItem* provider = FindToolbarItemProvider(update->GetItem()->GetIdentifier()))
                    consumed = provider->Update(update->GetItem(), window);
        }
    } else if (code == FourCharCode("utbm")) {
        if (auto* menu = dynamic_cast<KvelUI::KvelUIToolbarItemMenuUpdateEvent*>(&event)) {
            if (menu->GetItem())
                if (DocumentToolbarItem* provider = FindToolbarItemProvider(menu->GetItem()->GetIdentifier()))
                    consumed = provider->UpdateMenu(menu->GetItem(), menu->GetMenu(), window ? window->GetNativeHandle() : nullptr,
                                                    window);
        }
    } else if (code == FourCharCode("tbch")) {
        if (auto* changed = dynamic_cast<KvelUI::KvelUIToolbarItemChangedEvent*>(&event)) {
            if (changed->GetItem())
                if (DocumentToolbarItem* provider = FindToolbarItemProvider(changed->GetItem()->GetIdentifier()))
                    consumed = provider->Changed(changed->GetItem(), changed->GetParameter(), window);
        }
    }
    // The event is marked only when a provider returned true, so a refused one can still go on to
    // the window's base handling.
    if (consumed) event.SetHandled();
    return consumed;
}

}  // namespace UI
}  // namespace KvelDoc

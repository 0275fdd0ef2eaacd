#pragma once
// The one toolbar that every document window shows, the providers that
// make its items by item code, and the dispatch of its events from a
// document window to the provider of the item concerned. UI thread only.
#include <cstdint>
#include <memory>
#include <vector>

namespace KvelUI {
class KvelUIEvent;
class KvelUIPopupMenu;
class KvelUIToolbar;
class KvelUIToolbarItem;
}  // namespace KvelUI

namespace KvelDoc {
namespace UI {

class DocumentWindow;

// Makes the toolbar item of a code and keeps it up to date for a window.
class DocumentToolbarItem {
public:
    DocumentToolbarItem() = default;
    DocumentToolbarItem(const DocumentToolbarItem&) = delete;
    DocumentToolbarItem& operator=(const DocumentToolbarItem&) = delete;
    virtual ~DocumentToolbarItem();

    // The toolbar takes the item.
    virtual KvelUI::KvelUIToolbarItem* MakeToolbarItem(uint32_t itemCode) = 0;
    // Whether the provider set the item's state itself.
    virtual bool Update(KvelUI::KvelUIToolbarItem* item, DocumentWindow* window) = 0;
    // Fills the item's menu before it is shown; whether it did.
    virtual bool UpdateMenu(KvelUI::KvelUIToolbarItem* item, KvelUI::KvelUIPopupMenu* menu, void* nativeParent,
                            DocumentWindow* window);
    // After the user changed the item (typed into it); whether it reacted.
    virtual bool Changed(KvelUI::KvelUIToolbarItem* item, void* parameter, DocumentWindow* window);
};

// The toolbar 'Docu', made on first use (icon and label, normal size).
const std::shared_ptr<KvelUI::KvelUIToolbar>& GetDocumentToolbar();
// The registry takes the provider; a code registered again maps to the
// newer provider and adds a second item. The flag goes into the item's
// word.
void RegisterToolbarItemProvider(uint32_t itemCode, DocumentToolbarItem* provider, int32_t flag);
// The provider registered for the code, or null.
DocumentToolbarItem* FindToolbarItemProvider(uint32_t itemCode);
void AddToolbarDivider();
void AddToolbarArea();
void AddToolbarFlexibleArea();
void SetDefaultToolbarItems(const std::vector<uint32_t>& items);
void SetCurrentToolbarItems(const std::vector<uint32_t>& items);
void StoreToolbarLayout();
void RestoreToolbarLayout();
// The toolbar updates its items for the front-most document window.
void RefreshToolbarForFrontWindow();
// Lets the shared toolbar go and deletes every provider once.
void ClearDocumentToolbar();
// A toolbar event of a document window ('utbi', 'utbm', 'tbch') to the
// provider of its item's code; whether the provider consumed it.
bool DispatchToolbarEvent(KvelUI::KvelUIEvent& event, DocumentWindow* window);

}  // namespace UI
}  // namespace KvelDoc

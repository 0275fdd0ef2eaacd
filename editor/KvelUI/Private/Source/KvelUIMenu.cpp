/*
 * Keeps menu bars, menus and items as a tree of owners and leaves their display to imps made by
 * the installed factory; the objects hold the state and pass it on to an imp if there is one.
 * Menus and items are built in code or from a description block. A command goes from the item's
 * own callback to its menu and then to the application, and status updates take the same path.
 * When an owner is deleted, each child takes itself out of the owner's list, and the destructor
 * loops depend on that.
 */
#include "KvelUIMenu.h"

#include <algorithm>
#include <memory>

#include "ApplicationFolders.h"
#include "Broadcaster.h"
#include "KvelUIApplication.h"
#include "MessageCallBack.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

const uint32_t kMenuKind = FourCharCode("menu");

// A static inside the function is made on the first call, so the holder exists however early the
// first menu or item is constructed.
std::unique_ptr<KvelUIMenuImpFactory>& InstalledFactory() {
    static std::unique_ptr<KvelUIMenuImpFactory> factory;
    return factory;
}

// UI thread only.
std::vector<KvelUIMenuBar*>& MenuBars() {
    static std::vector<KvelUIMenuBar*> bars;
    return bars;
}

// Not owned; the destructor of the current bar sets it back to null.
KvelUIMenuBar* gCurrentMenuBar = nullptr;

// One broadcaster serves all bars, so a listener stays registered while bars come and go.
KvelSys::Broadcaster& MenuBarBroadcaster() {
    static KvelSys::Broadcaster broadcaster;
    return broadcaster;
}

KvelSys::Core::uni16string Untitled() {
    return KvelUI::LocalizeKey(kMenuKind, FourCharCode("****"), "UNTITLED", "KvelUIFramework", nullptr);
}

const char* StringOf(const KvelUIStringTableEntry* table, int32_t id) {
    for (; table && table->text; ++table)
        if (table->id == id) return table->text;
    return nullptr;
}

// The array type takes exactly four characters and the closing zero, so a tag literal of another
// length does not compile. Callers that ignore the result set the value to 0 beforehand.
bool Find(KvelUIDescription description, uint32_t owner, const char (&tag)[5], intptr_t& value) {
    return FindDescriptionValue(description, owner, FourCharCode(tag), value);
}

// These tags begin a new item when BuildFromDescription numbers the records.
bool IsTitleTag(uint32_t tag) {
    return tag == FourCharCode("titl") || tag == FourCharCode("tits") || tag == FourCharCode("titu");
}

}  // namespace

// The factory.

KvelUIMenuImpFactory& KvelUIMenuImpFactory::Instance() {
    std::unique_ptr<KvelUIMenuImpFactory>& factory = InstalledFactory();
    // Without an installed factory the base class serves, also again after Install(nullptr).
    if (!factory) factory = std::make_unique<KvelUIMenuImpFactory>();
    return *factory;
}

// Takes ownership and deletes the factory before it, so a reference from Instance must not be kept
// across this call.
void KvelUIMenuImpFactory::Install(KvelUIMenuImpFactory* factory) { InstalledFactory().reset(factory); }

// Items.

KvelUIMenuItem::KvelUIMenuItem() : fImp(KvelUIMenuImpFactory::Instance().CreateMenuItemImp(this)) {}

// Asks the factory for no imp and starts disabled, unlike the default constructor.
KvelUIMenuItem::KvelUIMenuItem(uint32_t command) : fCommand(command), fEnabled(false) {}

// For derived items with an imp of another kind: it avoids the ordinary item imp that the default
// constructor would ask the factory for.
KvelUIMenuItem::KvelUIMenuItem(WithImp, KvelUIMenuItemImp* imp) : fImp(imp) {}

KvelUIMenuItem::KvelUIMenuItem(const KvelSys::Core::uni16string& text, KvelUIMenu* menu, KvelUIMenuItem* before)
    : KvelUIMenuItem() {
    // The text is set before the insertion, so the menu's imp receives an item that already has
    // it.
    SetText(text);
    if (menu) menu->InsertItem(this, before);
}

// Fills the item from the records of ownerID: first the text, then command, mark, shortcut and
// callbacks, then the place in the menu and last the submenu. The default constructor has run by
// then, so the setters already reach the imp.
KvelUIMenuItem::KvelUIMenuItem(uint32_t ownerID, KvelUIDescription description, KvelUIMenu* menu,
                               KvelUIMenuItem* before)
    : KvelUIMenuItem() {
    intptr_t value = 0;
    KvelSys::Core::uni16string text;
    bool found = false;
    intptr_t context = 0;
    // An item with its own "ctxt" is localised in that context rather than the menu's and so needs
    // no menu. String table and collection still come from the records of owner 0.
    if (Find(description, ownerID, "stit", value) && Find(description, ownerID, "ctxt", context)) {
        intptr_t table = 0, collection = 0;
        Find(description, 0, "strn", table);
        const auto* strings = reinterpret_cast<const KvelUIStringTableEntry*>(table);
        const char* collectionName =
            Find(description, 0, "coll", collection) ? StringOf(strings, static_cast<int32_t>(collection)) : nullptr;
        text = KvelUI::LocalizeKeyId(kMenuKind, static_cast<uint32_t>(context), static_cast<int32_t>(value), strings,
                                     collectionName);
        found = true;
    }
    const uint32_t idTags[] = {FourCharCode("stit"), FourCharCode("titl")};
    const uint32_t keyTags[] = {FourCharCode("stis"), FourCharCode("tits")};
    const uint32_t literalTags[] = {FourCharCode("stiu"), FourCharCode("titu")};
    // The "sti" tags are tried before the "tit" tags, and within each round the id, then the key,
    // then the literal text, so a "stiu" wins over a "titl". Ids and keys are localised by the
    // menu and are skipped without one. An id may be 0, while a key or literal is a pointer and
    // must not be null.
    for (int i = 0; i < 2 && !found; ++i) {
        const uint32_t idTag = idTags[i], keyTag = keyTags[i], literalTag = literalTags[i];
        if (FindDescriptionValue(description, ownerID, idTag, value) && menu) {
            text = menu->LocalizeKeyId(static_cast<int32_t>(value));
            found = true;
        } else if (FindDescriptionValue(description, ownerID, keyTag, value) && value != 0 && menu) {
            text = menu->LocalizeKey(reinterpret_cast<const char*>(value));
            found = true;
        } else if (FindDescriptionValue(description, ownerID, literalTag, value) && value != 0) {
            text = reinterpret_cast<const char16_t*>(value);
            found = true;
        }
    }
    SetText(found ? text : Untitled());
    if (Find(description, ownerID, "id  ", value)) SetCommand(static_cast<uint32_t>(value));
    if (Find(description, ownerID, "mark", value)) SetMark(static_cast<char16_t>(value));
    if (Find(description, ownerID, "cmkc", value)) {
        // Stays 0, no modifiers, when the description gives only the key.
        intptr_t modifiers = 0;
        Find(description, ownerID, "cmkm", modifiers);
        SetShortcut(static_cast<char16_t>(value & 0xFFFF), static_cast<uint32_t>(modifiers));
    }
    // Walks the records itself because an item may have several "call" records, such as one to
    // execute and one for the status.
    for (KvelUIDescription record = description; record; record = NextTopLevelRecord(record)) {
        if (record->id == ownerID && record->tag == FourCharCode("call") && record->value != 0)
            reinterpret_cast<KvelSys::MessageCallBack*>(record->value)->AttachTo(this);
    }
    if (menu) menu->InsertItem(this, before);
    if (Find(description, ownerID, "menu", value) && value != 0)
        SetSubMenu(new KvelUIMenu(reinterpret_cast<KvelUIDescription>(value)));
}

// The order matters: the item leaves its menu while its own imp still exists, since the menu's imp
// is told of the removal, and the submenu goes before the imp as well.
KvelUIMenuItem::~KvelUIMenuItem() {
    KvelSys::MessageCallBack* execute = fExecute;
    KvelSys::MessageCallBack* status = fStatus;
    // Cleared before the deletes, so a RemoveCallBack made meanwhile finds nothing to forget. One
    // callback may sit in both slots and is then deleted once.
    fExecute = fStatus = nullptr;
    delete execute;
    if (status != execute) delete status;
    if (fOwner) fOwner->RemoveItem(this);
    delete fSubMenu;
    fSubMenu = nullptr;
    delete fImp;
}

// 'miex' fills the execute slot and 'misv' the status slot; the item owns what it keeps.
void KvelUIMenuItem::AddCallBack(KvelSys::MessageCallBack* callBack) {
    if (!callBack) return;
    KvelSys::MessageCallBack** slot = nullptr;
    if (callBack->GetMessageCode() == FourCharCode("miex"))
        slot = &fExecute;
    else if (callBack->GetMessageCode() == FourCharCode("misv"))
        slot = &fStatus;
    // A callback of another kind is not kept; it stays its maker's, since
    // deleting it here would free it under the attach that called us.
    if (!slot) return;
    KvelSys::MessageCallBack* old = *slot;
    *slot = callBack;
    // Tested after the slot was overwritten: the old callback is deleted unless the other slot
    // still holds it or it is the new one.
    if (old && old != callBack && old != fExecute && old != fStatus) delete old;
}

// Only forgets the callback; deleting it is left to the caller.
void KvelUIMenuItem::RemoveCallBack(KvelSys::MessageCallBack* callBack) {
    if (fExecute == callBack) fExecute = nullptr;
    if (fStatus == callBack) fStatus = nullptr;
}

// True means that a callback was there and ran; what it did is not asked.
bool KvelUIMenuItem::Execute() {
    if (!fExecute) return false;
    fExecute->Invoke(nullptr);
    return true;
}

// A status callback sets the state itself. An item with only an execute callback is enabled,
// because it can be carried out. With neither, false sends UpdateStatus on to the menu.
bool KvelUIMenuItem::UpdateOwnStatus() {
    if (fStatus) {
        fStatus->Invoke(nullptr);
        return true;
    }
    if (fExecute) {
        SetEnabled(true);
        return true;
    }
    return false;
}

// A submenu is updated first, down through its own submenus, and one enabled entry in it is enough
// to enable this item. Otherwise the item's own callbacks decide, and after them the owning menu.
bool KvelUIMenuItem::UpdateStatus() {
    if (fSubMenu) {
        if (fSubMenu->UpdateMenuStatus() && fSubMenu->HasEnabledItem()) {
            SetEnabled(true);
            return true;
        }
    }
    if (UpdateOwnStatus()) return true;
    return fOwner ? fOwner->DispatchMenuStatus(this) : false;
}

bool KvelUIMenuItem::Invoke() {
    if (Execute()) return true;
    return fOwner ? fOwner->DispatchMenuCommand(this) : false;
}

void KvelUIMenuItem::SetCommand(uint32_t command) {
    fCommand = command;
    if (fImp) fImp->SetCommand(command);
}

void KvelUIMenuItem::SetText(const KvelSys::Core::uni16string& text) {
    fText = text;
    if (fImp) fImp->SetText(text);
}

void KvelUIMenuItem::SetImage(KvelUIDrawingImage* image) {
    fImage = image;
    if (fImp) fImp->SetImage(image);
}

void KvelUIMenuItem::SetMark(char16_t mark) {
    fMark = mark;
    if (fImp) fImp->SetMark(mark);
}

void KvelUIMenuItem::SetShortcut(char16_t key, uint32_t modifiers) {
    fShortcutKey = key;
    fShortcutModifiers = modifiers;
    if (fImp) fImp->SetShortcut(key, modifiers);
}

void KvelUIMenuItem::GetShortcut(char16_t& key, uint32_t& modifiers) const {
    key = fShortcutKey;
    modifiers = fShortcutModifiers;
}

void KvelUIMenuItem::SetEnabled(bool on) {
    fEnabled = on;
    if (fImp) fImp->SetEnabled(on);
}

// The imp is told before the field changes, so during the call the item still holds the old state,
// unlike in the other setters.
void KvelUIMenuItem::SetVisibility(uint32_t state) {
    if (fImp) fImp->SetVisibility(state);
    fVisibility = state;
}

// The item owns its submenu, so the old one is deleted. Setting the same menu again must return
// early, or it would be deleted and kept. Null deletes the submenu and leaves none.
void KvelUIMenuItem::SetSubMenu(KvelUIMenu* menu) {
    if (menu == fSubMenu) return;
    delete fSubMenu;
    fSubMenu = menu;
    if (fImp) fImp->SetSubMenu(menu);
}

KvelUIMenuItemSeparator::KvelUIMenuItemSeparator() : KvelUIMenuItem(WithImp{}, nullptr) {
    // Made in the body, as the factory wants the item the imp belongs to.
    AdoptImp(KvelUIMenuImpFactory::Instance().CreateSeparatorImp(this));
    SetEnabled(false);
}

KvelUIMenuItemSeparator::KvelUIMenuItemSeparator(KvelUIMenu* menu, KvelUIMenuItem* before)
    : KvelUIMenuItemSeparator() {
    if (menu) menu->InsertItem(this, before);
    // Repeated because InsertItem enables the items of a menu that is enabled by default.
    SetEnabled(false);
}

// Menus.

KvelUIMenu::KvelUIMenu() : fContext(FourCharCode("null")), fImp(KvelUIMenuImpFactory::Instance().CreateMenuImp(this)) {
    if (fImp) {
        fImp->Create();
        fImp->Finish();
    }
}

KvelUIMenu::KvelUIMenu(const KvelSys::Core::uni16string& title)
    : fContext(FourCharCode("null")), fImp(KvelUIMenuImpFactory::Instance().CreateMenuImp(this)) {
    if (fImp) fImp->Create();
    // The title is set between Create and Finish, as in BuildFromDescription.
    SetTitle(title);
    if (fImp) fImp->Finish();
}

KvelUIMenu::KvelUIMenu(KvelUIDescription description)
    : fContext(FourCharCode("null")), fImp(KvelUIMenuImpFactory::Instance().CreateMenuImp(this)) {
    BuildFromDescription(description);
}

// The imp is deleted last, because each item's destructor calls RemoveItem, which still uses it.
// That call also shortens fItems and so ends the loop. Leaving the bar first keeps the bar from
// holding a deleted menu.
KvelUIMenu::~KvelUIMenu() {
    if (fImp) fImp->Dispose();
    if (KvelUIMenuBar* bar = KvelUIMenuBar::FindMenuBarOf(this)) bar->RemoveMenu(this);
    while (!fItems.empty()) delete fItems.back();
    delete fImp;
}

// Reads the menu's own records, those of owner 0, then makes the imp with its title, then numbers
// the records and builds the items. String table, context and collection come first because the
// title is localised with them.
void KvelUIMenu::BuildFromDescription(KvelUIDescription description) {
    intptr_t value = 0;
    if (Find(description, 0, "strn", value)) fStringTable = reinterpret_cast<const KvelUIStringTableEntry*>(value);
    if (Find(description, 0, "ctxt", value)) fContext = static_cast<uint32_t>(value);
    // The value is the id of the collection's name in the string table, which must therefore be
    // known already. Without such an entry the menu has no collection.
    if (Find(description, 0, "coll", value)) {
        if (const char* name = StringOf(fStringTable, static_cast<int32_t>(value))) {
            fCollection = name;
            fHasCollection = true;
        }
    }
    KvelSys::Core::uni16string title;
    if (Find(description, 0, "mtit", value))
        title = LocalizeKeyId(static_cast<int32_t>(value));
    else if (Find(description, 0, "mtis", value) && value != 0)
        title = LocalizeKey(reinterpret_cast<const char*>(value));
    else if (Find(description, 0, "mtiu", value) && value != 0)
        title = reinterpret_cast<const char16_t*>(value);
    else
        title = Untitled();
    // Set before the items are built, since InsertItem enables them by it.
    fEnabledByDefault = Find(description, 0, "enbl", value) && value != 0;
    if (fImp) fImp->Create();
    SetTitle(title);
    if (fImp) fImp->Finish();
    if (!description || IsDescriptionEnd(*description)) return;

    // Descriptions are constant data: the items are numbered in a copy.
    std::vector<KvelUIDescriptionRecord> numbered = CopyDescriptionBlock(description);
    // A title without an id takes the counter, and an explicit id restarts it: ids 0, 5, 0 become
    // 1, 5, 6. Other records with id 0 join the title before them, while those ahead of the first
    // title keep 0 and stay the menu's, so the menu's own records belong there.
    uint32_t counter = 1, current = 0;
    for (KvelUIDescriptionRecord* record = numbered.data(); record;
         record = const_cast<KvelUIDescriptionRecord*>(NextTopLevelRecord(record))) {
        if (IsTitleTag(record->tag)) {
            if (record->id == 0)
                record->id = counter;
            else
                counter = record->id;
            current = counter++;
        } else if (record->id == 0 && current != 0) {
            record->id = current;
        }
    }
    // Stops at the first number without a title, so explicit ids must leave no gap: 1, 2 and 4
    // build two items. A "stit", "stis" or "stiu" makes no item without one of these title
    // records.
    for (uint32_t n = 1;; ++n) {
        intptr_t title = 0;
        const bool has = FindDescriptionValue(numbered.data(), n, FourCharCode("titl"), title) ||
                         FindDescriptionValue(numbered.data(), n, FourCharCode("tits"), title) ||
                         FindDescriptionValue(numbered.data(), n, FourCharCode("titu"), title);
        if (!has) break;
        // The code "----" in place of a title id asks for a separator. The new objects insert
        // themselves into this menu, which then owns them.
        if (title == static_cast<intptr_t>(FourCharCode("----")))
            new KvelUIMenuItemSeparator(this);
        else
            new KvelUIMenuItem(n, numbered.data(), this);
    }
}

// The item keeps an owner it already has. A before that is null or not in this menu puts the item
// at the end.
void KvelUIMenu::InsertItem(KvelUIMenuItem* item, KvelUIMenuItem* before) {
    if (!item) return;
    if (!item->GetOwnerMenu()) item->SetOwnerMenu(this);
    if (fEnabledByDefault) item->SetEnabled(true);
    auto place = std::find(fItems.begin(), fItems.end(), before);
    if (!before) place = fItems.end();
    // Taken before the insertion, which invalidates the iterator.
    const int32_t index = static_cast<int32_t>(place - fItems.begin());
    fItems.insert(place, item);
    if (fImp) fImp->InsertItem(index, item);
}

// Takes the item out without deleting it; the caller, or the item's running destructor, has it
// from then on. The imp is told while the index still fits the list. An item of another menu is
// ignored.
void KvelUIMenu::RemoveItem(KvelUIMenuItem* item) {
    auto place = std::find(fItems.begin(), fItems.end(), item);
    if (place == fItems.end()) return;
    if (fImp) fImp->RemoveItem(static_cast<int32_t>(place - fItems.begin()));
    fItems.erase(place);
    if (item->GetOwnerMenu() == this) item->SetOwnerMenu(nullptr);
}

// Each item's destructor removes it from fItems, which ends the loop; from the back no other index
// shifts.
void KvelUIMenu::RemoveAllItems() {
    while (!fItems.empty()) delete fItems.back();
}

KvelUIMenuItem* KvelUIMenu::GetItem(int32_t index) const {
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return fItems[static_cast<size_t>(index)];
}

int32_t KvelUIMenu::IndexOfItem(const KvelUIMenuItem* item) const {
    auto place = std::find(fItems.begin(), fItems.end(), item);
    return place == fItems.end() ? -1 : static_cast<int32_t>(place - fItems.begin());
}

void KvelUIMenu::SetTitle(const KvelSys::Core::uni16string& title) {
    fTitle = title;
    if (fImp) fImp->SetTitle(title);
}

// Holds for texts localised from now on; title and items keep theirs. The collection's name is
// copied, but of the string table only the pointer is kept, so the table must outlive the menu.
void KvelUIMenu::SetLocalization(uint32_t context, const KvelUIStringTableEntry* stringTable, const char* collection) {
    fContext = context;
    fStringTable = stringTable;
    fHasCollection = collection != nullptr;
    fCollection = collection ? collection : "";
}

KvelSys::Core::uni16string KvelUIMenu::LocalizeKeyId(int32_t id) const {
    return KvelUI::LocalizeKeyId(kMenuKind, fContext, id, fStringTable, fHasCollection ? fCollection.c_str() : nullptr);
}

KvelSys::Core::uni16string KvelUIMenu::LocalizeKey(const std::string& key) const {
    return KvelUI::LocalizeKey(kMenuKind, fContext, key.c_str(), fHasCollection ? fCollection.c_str() : nullptr,
                               nullptr);
}

bool KvelUIMenu::UpdateMenuStatus() {
    bool any = false;
    // A copy, because a status callback may insert items and so invalidate the iterators of
    // fItems. The loop does not stop at the first success, as each item needs its state updated.
    const std::vector<KvelUIMenuItem*> items = fItems;
    for (KvelUIMenuItem* item : items)
        if (item->UpdateStatus()) any = true;
    return any;
}

bool KvelUIMenu::HasEnabledItem() const {
    return std::any_of(fItems.begin(), fItems.end(), [](const KvelUIMenuItem* item) { return item->IsEnabled(); });
}

// The menu's own handler comes first, then the application's walk with the item's command. False
// means that nobody took it.
bool KvelUIMenu::DispatchMenuCommand(KvelUIMenuItem* item) {
    if (HandleMenuCommand(item)) return true;
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    return application && item && application->CommandWalk(item->GetCommand());
}

bool KvelUIMenu::DispatchMenuStatus(KvelUIMenuItem* item) {
    if (!item) return false;
    if (HandleMenuStatus(item)) return true;
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    if (application && application->StatusWalk(*item)) return true;
    // Nobody knew the state, so the menu's default decides and false is returned.
    item->SetEnabled(fEnabledByDefault);
    return false;
}

// Searches depth first and returns the first match. For an item with a submenu only the entries
// below are compared, not its own command.
KvelUIMenuItem* KvelUIMenu::FindItemByCommand(uint32_t command) const {
    for (KvelUIMenuItem* item : fItems) {
        if (item->GetSubMenu()) {
            if (KvelUIMenuItem* found = item->GetSubMenu()->FindItemByCommand(command)) return found;
        } else if (item->GetCommand() == command) {
            return item;
        }
    }
    return nullptr;
}

// Compares the localised texts and takes the first match, which then owns the submenu and loses
// any earlier one. On null the submenu stays the caller's.
KvelUIMenuItem* KvelUIMenu::AttachSubMenuByTitle(KvelUIMenu* submenu) {
    if (!submenu) return nullptr;
    for (KvelUIMenuItem* item : fItems) {
        if (item->GetText() == submenu->GetTitle()) {
            item->SetSubMenu(submenu);
            return item;
        }
    }
    return nullptr;
}

// The new item shows the submenu's title and owns the submenu; this menu owns the item.
KvelUIMenuItem* KvelUIMenu::AddSubMenu(KvelUIMenu* submenu, KvelUIMenuItem* before) {
    if (!submenu) return nullptr;
    auto* item = new KvelUIMenuItem(submenu->GetTitle(), this, before);
    item->SetSubMenu(submenu);
    return item;
}

// Texts localised through a popup menu use the context "popm"; contextual menus use "ctxm".
KvelUIPopupMenu::KvelUIPopupMenu() { SetContext(FourCharCode("popm")); }

KvelUIMenuItem* KvelUIPopupMenu::PopUp(const KvelUIPoint& point) { return GetImp() ? GetImp()->PopUp(point) : nullptr; }

KvelUIContextualMenu::KvelUIContextualMenu() { SetContext(FourCharCode("ctxm")); }

// Menu bars.

KvelUIMenuBar::KvelUIMenuBar(uint32_t flags) : fImp(KvelUIMenuImpFactory::Instance().CreateMenuBarImp(this)) {
    if (fImp) fImp->Create(flags);
    // Listed so that FindMenuBarOf can lead from a menu to its bar.
    MenuBars().push_back(this);
}

KvelUIMenuBar::~KvelUIMenuBar() {
    // The listeners forget their menus of this bar before they go.
    if (gCurrentMenuBar == this) {
        // Sent while the bar is still current and its menus are alive, so listeners can still
        // reach them.
        MenuBarBroadcaster().BroadcastMessage(FourCharCode("ucmb"));
        gCurrentMenuBar = nullptr;
    }
    while (!fMenus.empty()) delete fMenus.back();
    // Only after the menus are gone: a menu's destructor finds this bar through the list in order
    // to leave it, and fMenus would otherwise keep its deleted menus.
    auto& bars = MenuBars();
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
    delete fImp;
}

// A before that is null or not in this bar puts the menu at the end. The bar deletes the menus it
// still holds when it goes.
void KvelUIMenuBar::InsertMenu(KvelUIMenu* menu, KvelUIMenu* before) {
    if (!menu) return;
    auto place = before ? std::find(fMenus.begin(), fMenus.end(), before) : fMenus.end();
    const int32_t index = static_cast<int32_t>(place - fMenus.begin());
    fMenus.insert(place, menu);
    if (fImp) fImp->InsertMenu(index, menu);
    Redraw();
}

// Neither deletes the menu nor redraws the bar. The menu's destructor comes here too.
void KvelUIMenuBar::RemoveMenu(KvelUIMenu* menu) {
    auto place = std::find(fMenus.begin(), fMenus.end(), menu);
    if (place == fMenus.end()) return;
    if (fImp) fImp->RemoveMenu(static_cast<int32_t>(place - fMenus.begin()));
    fMenus.erase(place);
}

KvelUIMenu* KvelUIMenuBar::GetMenu(int32_t index) const {
    if (index < 0 || index >= GetMenuCount()) return nullptr;
    return fMenus[static_cast<size_t>(index)];
}

void KvelUIMenuBar::Redraw() {
    if (fImp) fImp->Redraw();
}

KvelUIMenuBar* KvelUIMenuBar::FindMenuBarOf(const KvelUIMenu* menu) {
    for (KvelUIMenuBar* bar : MenuBars())
        if (std::find(bar->fMenus.begin(), bar->fMenus.end(), menu) != bar->fMenus.end()) return bar;
    return nullptr;
}

// While the application runs there must be a current bar, so null is ignored then. 'ucmb' goes out
// with the old bar still current; 'uomb' follows when the new one is current and installed.
// Setting null sends only 'ucmb'.
void KvelUIMenuBar::SetCurrentMenuBar(KvelUIMenuBar* bar) {
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    if (!bar && application && application->IsRunning()) return;
    if (bar == gCurrentMenuBar) return;
    if (gCurrentMenuBar) MenuBarBroadcaster().BroadcastMessage(FourCharCode("ucmb"));
    gCurrentMenuBar = bar;
    if (!bar) return;
    if (bar->fImp) bar->fImp->Install();
    MenuBarBroadcaster().BroadcastMessage(FourCharCode("uomb"));
}

KvelUIMenuBar* KvelUIMenuBar::GetCurrentMenuBar() { return gCurrentMenuBar; }

void KvelUIMenuBar::AddMenuBarListener(KvelSys::Listener* listener) { MenuBarBroadcaster().AddListener(listener); }

void KvelUIMenuBar::RemoveMenuBarListener(KvelSys::Listener* listener) {
    MenuBarBroadcaster().RemoveListener(listener);
}

// Standard menus.

KvelSys::Core::uni16string StandardMenuTitle(uint32_t kind) {
    // Stays the key for a kind not listed below. "file" leads to "stdm/menu/FILE".
    const char* key = "UNKNOWN STANDARD MENU";
    if (kind == FourCharCode("file"))
        key = "FILE";
    else if (kind == FourCharCode("edit"))
        key = "EDIT";
    else if (kind == FourCharCode("help"))
        key = "HELP";
    else if (kind == FourCharCode("wind"))
        key = "WINDOW";
    return KvelUI::LocalizeKey(kMenuKind, FourCharCode("stdm"), key, "KvelUIFramework", nullptr);
}

KvelUIMenu* CreateStandardMenu(uint32_t kind) {
    auto* menu = new KvelUIMenu(StandardMenuTitle(kind));
    // Set after the title, which was localised in "stdm"; later texts of the menu use its kind as
    // the context, such as "file". The caller owns the menu until a bar takes it.
    menu->SetLocalization(kind, nullptr, nullptr);
    return menu;
}

// Found by the localised title, so a menu that was given another title does not match. The first
// match in the bar's order wins.
KvelUIMenu* FindStandardMenu(uint32_t kind, const KvelUIMenuBar* bar) {
    if (!bar) return nullptr;
    const KvelSys::Core::uni16string title = StandardMenuTitle(kind);
    for (int32_t i = 0; i < bar->GetMenuCount(); ++i)
        if (bar->GetMenu(i)->GetTitle() == title) return bar->GetMenu(i);
    return nullptr;
}

}  // namespace KvelUI

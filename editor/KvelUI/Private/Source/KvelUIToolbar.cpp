/*
 * Passes a toolbar's settings to an implementation made by the factory, keeps its style, size and
 * item order in the user preferences, and links items to the command chain. Items and events here
 * only carry values. KvelUIToolbar keeps no copy of style, size or order: SaveSettings reads them
 * from fImp and LoadSettings writes them back, so both need an implementation. The free functions
 * at the end need no toolbar object and work on a single item or item code.
 */
#include "KvelUIToolbar.h"

#include <map>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIImpFactory.h"
#include "KvelUIMenu.h"
#include "Preferences.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

// Items.

KvelUIToolbarArea::KvelUIToolbarArea() : KvelUIToolbarItem(FourCharCode("tare"), FourCharCode("area")) {}

// All dividers share the identifier 'divi', the one code that ToolbarButtonIdentifier answers with
// 0.
KvelUIToolbarDivider::KvelUIToolbarDivider() : KvelUIToolbarItem(FourCharCode("tdiv"), FourCharCode("divi")) {}

KvelUIToolbarFlexibleArea::KvelUIToolbarFlexibleArea()
    : KvelUIToolbarItem(FourCharCode("tfar"), FourCharCode("fare")) {}

KvelUIToolbarEditEntry::KvelUIToolbarEditEntry(uint32_t identifier)
    : KvelUIToolbarItem(FourCharCode("edit"), identifier) {}

KvelUIToolbarIconButton::KvelUIToolbarIconButton(uint32_t identifier)
    : KvelUIToolbarItem(FourCharCode("ticb"), identifier) {}

void KvelUIToolbarIconButton::SetIcon(const std::string& name, const std::string& group) {
    fIconName = name;
    fIconGroup = group;
}

void KvelUIToolbarIconButton::SetPressed(bool on) {
    // SetToggle(true) has to come first, or the press is dropped. Switching the toggle off later
    // leaves fPressed as it was; IsOn tests both flags, while IsPressed would still report the old
    // press.
    if (fToggle) fPressed = on;
}

KvelUIToolbarSearchField::KvelUIToolbarSearchField(uint32_t identifier)
    : KvelUIToolbarItem(FourCharCode("srch"), identifier) {}

// Events.

KvelUIToolbarItemUpdateEvent::KvelUIToolbarItemUpdateEvent(KvelUIToolbarItem* item, KvelUIWindow* window)
    : KvelUIEvent(FourCharCode("utbi")), fItem(item), fWindow(window) {}

KvelUIToolbarItemUpdateEvent::~KvelUIToolbarItemUpdateEvent() = default;

KvelUIToolbarItemMenuUpdateEvent::KvelUIToolbarItemMenuUpdateEvent(KvelUIPopupMenu* menu, KvelUIToolbarItem* item,
                                                                   int32_t index)
    : KvelUIEvent(FourCharCode("utbm")), fMenu(menu), fItem(item), fIndex(index) {}

KvelUIToolbarItemMenuUpdateEvent::~KvelUIToolbarItemMenuUpdateEvent() = default;

KvelUIToolbarItemChangedEvent::KvelUIToolbarItemChangedEvent(KvelUIToolbarItem* item, void* parameter)
    : KvelUIEvent(FourCharCode("tbch")), fItem(item), fParameter(parameter) {}

KvelUIToolbarItemChangedEvent::~KvelUIToolbarItemChangedEvent() = default;

// The toolbar.

KvelUIToolbar::KvelUIToolbar(uint32_t identifier) : fIdentifier(identifier) {
    // Without a factory fImp stays null; the forwarding methods then do nothing and GetItems
    // returns an empty list.
    if (KvelUIImpFactory* factory = GetImpFactory()) fImp = factory->CreateToolbarImp(this);
}

KvelUIToolbar::~KvelUIToolbar() { delete fImp; }

// The caller gives the item up in either case: with no implementation it is deleted at once, so
// the pointer must not be used after the call.
void KvelUIToolbar::AddItem(KvelUIToolbarItem* item) {
    if (fImp)
        fImp->AddItem(item);
    else
        delete item;
}

void KvelUIToolbar::SetStyle(int32_t style) {
    if (fImp) fImp->SetStyle(style);
}

void KvelUIToolbar::SetSize(int32_t size) {
    if (fImp) fImp->SetSize(size);
}

void KvelUIToolbar::SetDefaultItems(const std::vector<uint32_t>& identifiers) {
    if (fImp) fImp->SetDefaultItems(identifiers);
}

void KvelUIToolbar::SetItems(const std::vector<uint32_t>& identifiers) {
    if (fImp) fImp->SetItems(identifiers);
}

std::vector<uint32_t> KvelUIToolbar::GetItems() const { return fImp ? fImp->GetItems() : std::vector<uint32_t>(); }

void KvelUIToolbar::Update(KvelUIWindow* window) {
    if (fImp) fImp->Update(window);
}

namespace {

// Takes the bytes from the highest down, so 0x64697669 gives "divi". The result is always four
// characters long and serves as the group name in the preferences.
std::string CodeName(uint32_t code) {
    std::string name(4, ' ');
    for (int i = 0; i < 4; ++i) name[static_cast<size_t>(i)] = static_cast<char>(code >> (24 - 8 * i));
    return name;
}

std::string IndexName(size_t index) { return "Index=" + std::to_string(index); }

}  // namespace

void KvelUIToolbar::SaveSettings() {
    KvelSys::PreferencesGroupRef root = KvelSys::GetUserPreferences();
    if (!root || !fImp) return;
    KvelSys::PreferencesGroupRef toolbars = root->GetOrCreateGroup("Toolbars");
    KvelSys::PreferencesGroupRef own =
        toolbars ? toolbars->GetOrCreateGroup(CodeName(fIdentifier)) : KvelSys::PreferencesGroupRef();
    if (!own) return;
    // LoadSettings reads entries until the first missing index, so leftovers of a longer list must
    // not survive. With 3 items saved over 5, an old Index=3 and Index=4 would come back as items.
    own->RemoveValue("Toolbar");
    KvelSys::PreferencesGroupRef group = own->GetOrCreateGroup("Toolbar");
    if (!group) return;
    group->SetText("Style", ToolbarStyleText(fImp->GetStyle()));
    group->SetText("Size", ToolbarSizeText(fImp->GetSize()));
    const std::vector<uint32_t> items = fImp->GetItems();
    // Numbering starts at Index=0 and must stay without gaps, since a gap ends the list on
    // loading. The cast to int32_t is undone by the opposite cast in LoadSettings, so codes with
    // the top bit set keep their value.
    for (size_t i = 0; i < items.size(); ++i)
        if (KvelSys::PreferencesGroupRef entry = group->GetOrCreateGroup(IndexName(i)))
            entry->SetInteger("ID", static_cast<int32_t>(items[i]));
}

void KvelUIToolbar::LoadSettings() {
    KvelSys::PreferencesGroupRef root = KvelSys::GetUserPreferences();
    if (!root || !fImp) return;
    KvelSys::PreferencesGroupRef toolbars = root->GetGroup("Toolbars");
    KvelSys::PreferencesGroupRef own =
        toolbars ? toolbars->GetGroup(CodeName(fIdentifier)) : KvelSys::PreferencesGroupRef();
    KvelSys::PreferencesGroupRef group = own ? own->GetGroup("Toolbar") : KvelSys::PreferencesGroupRef();
    // With nothing saved for this identifier, the implementation keeps the items, style and size
    // it already has.
    if (!group) return;
    std::vector<uint32_t> items;
    for (size_t i = 0;; ++i) {
        KvelSys::PreferencesGroupRef entry = group->GetGroup(IndexName(i));
        if (!entry) break;
        items.push_back(static_cast<uint32_t>(entry->GetInteger("ID")));
    }
    // Reached whenever the group exists, even if it holds no Index=0; the order handed over is
    // then empty.
    fImp->SetItems(items);
    fImp->SetStyle(ToolbarStyleFromText(group->GetText("Style")));
    fImp->SetSize(ToolbarSizeFromText(group->GetText("Size")));
}

std::string ToolbarStyleText(int32_t style) {
    if (style == KvelUIToolbar::kIconOnly) return "IconOnly";
    if (style == KvelUIToolbar::kLabelOnly) return "LabelOnly";
    return "IconAndLabel";
}

std::string ToolbarSizeText(int32_t size) { return size == KvelUIToolbar::kSmallSize ? "Small" : "Normal"; }

// Inverse of ToolbarStyleText. The comparison is exact, and unknown text falls back to icon and
// label, as an unknown style number does when saving.
int32_t ToolbarStyleFromText(const std::string& text) {
    if (text == "IconOnly") return KvelUIToolbar::kIconOnly;
    if (text == "LabelOnly") return KvelUIToolbar::kLabelOnly;
    return KvelUIToolbar::kIconAndLabel;
}

int32_t ToolbarSizeFromText(const std::string& text) {
    return text == "Small" ? KvelUIToolbar::kSmallSize : KvelUIToolbar::kNormalSize;
}

int32_t ToolbarButtonIdentifier(uint32_t itemCode) {
    if (itemCode == FourCharCode("divi")) return 0;
    // Shared by all toolbars and never reduced, so the size plus one always gives an unused
    // number: the first new code gets 50001, the second 50002. The numbers depend on the order of
    // first requests and so must not be stored between runs.
    static std::map<uint32_t, int32_t> known;
    const auto found = known.find(itemCode);
    if (found != known.end()) return found->second;
    const int32_t identifier = 50000 + static_cast<int32_t>(known.size()) + 1;
    known.emplace(itemCode, identifier);
    return identifier;
}

bool RunToolbarButtonCommand(const KvelUIToolbarIconButton& button, bool secondClick) {
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    if (!application) return false;
    KvelUIMenuItem item(button.GetCommand());
    item.SetText(button.GetLabel());
    item.Enable();
    const bool taken = application->CommandWalk(item.GetCommand());
    // On a second click the normal command has already gone out again above; the double-click
    // command follows it and does not replace it. The button is read again here, so it must
    // outlive whatever the first command does.
    if (secondClick && button.GetDoubleClickCommand() != 0) {
        item.SetCommand(button.GetDoubleClickCommand());
        application->CommandWalk(item.GetCommand());
    }
    return taken;
}

bool UpdateToolbarItemState(KvelUIToolbarItem& item, KvelUIWindow* window,
                            const KvelSys::Core::uni16string& shownText) {
    KvelUIToolbarItemUpdateEvent event(&item, window);
    DispatchEventToWindow(event, window);
    if (event.IsHandled()) return true;
    auto* button = dynamic_cast<KvelUIToolbarIconButton*>(&item);
    // Only an icon button with a command has something to ask the chain about; other items, such
    // as search fields, are simply enabled.
    if (!button || button->GetCommand() == 0) {
        item.SetEnabled(true);
        return false;
    }
    KvelUIMenuItem status(button->GetCommand());
    status.SetText(shownText);
    // Starts disabled so that a command nobody enables leaves the button grey.
    status.Disable();
    // A failed walk overrules a handler that enabled the item on the way. Only the enabled state
    // is copied to the toolbar item; other changes to the temporary one are lost.
    if (!UpdateMenuItemForWindow(status, window)) status.Disable();
    item.SetEnabled(status.IsEnabled());
    return false;
}

}  // namespace KvelUI

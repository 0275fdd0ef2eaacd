/*
 * Forwards what callers set to the imps of a segmented button and a search field, and turns what
 * the user does into messages. Both panes share two helpers: "pops" asks the listeners to fill a
 * menu, and "pope" reports the item chosen from it. The constructors make the imp, have it create
 * its control and call FinishCreate; when no suitable imp results, settings are dropped and
 * questions are answered with false. The search field also filters keys, so that typed ones do not
 * act as shortcuts.
 */
#include "KvelUIPaneSegmentedButton.h"

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "KvelUIEvent.h"
#include "KvelUIImpFactory.h"
#include "KvelUIMenu.h"
#include "KvelUIPaneImageButton.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

void BroadcastMenuItem(KvelUIPane& pane, KvelUIMenuItem* item) {
    // The parameter lives only for this call, so a listener must take the item out of it and not
    // keep the parameter.
    KvelSys::BroadcastSingleParameter<KvelUIMenuItem*> parameter(item);
    pane.BroadcastMessage(FourCharCode("pope"), &parameter);
}

// The index tells the listeners of a segmented button which segment the menu is for; the search
// field sends 0.
void BroadcastSetupMenu(KvelUIPane& pane, KvelUIPopupMenu* menu, int32_t index) {
    BroadcastSetupPopupMenuParameters parameters(menu, index);
    pane.BroadcastMessage(FourCharCode("pops"), &parameters);
}

}  // namespace

// Segmented button.

KvelUIPaneSegmentedButton::KvelUIPaneSegmentedButton(KvelUIPane* parent, uint32_t id)
    : KvelUIPane(parent, id, nullptr, nullptr) {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateSegmentedButtonImp, this));
    // Null when the factory makes no imp of this type; the methods below test for it.
    fSegmentsImp = dynamic_cast<KvelUIPaneSegmentedButtonImp*>(GetImp());
    if (fSegmentsImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fSegmentsImp->Create(GetParent(), native);
    }
    FinishCreate();
}

uint32_t KvelUIPaneSegmentedButton::GetKind() { return FourCharCode("sgmt"); }

// An override can fill the menu itself; this one leaves it to the listeners.
void KvelUIPaneSegmentedButton::SetupMenu(KvelUIPopupMenu* menu, int32_t index) {
    BroadcastSetupMenu(*this, menu, index);
}

void KvelUIPaneSegmentedButton::MenuItemChosen(KvelUIMenuItem* item) { BroadcastMenuItem(*this, item); }

void KvelUIPaneSegmentedButton::SetSegmentCount(int32_t count) {
    if (fSegmentsImp) fSegmentsImp->SetSegmentCount(count);
}

void KvelUIPaneSegmentedButton::SetSegmentText(int32_t index, const KvelSys::Core::uni16string& text) {
    if (fSegmentsImp) fSegmentsImp->SetSegmentText(index, text);
}

void KvelUIPaneSegmentedButton::SetSegmentImage(int32_t index, const std::string& baseName,
                                                const std::string& group) {
    if (fSegmentsImp) fSegmentsImp->SetSegmentImage(index, baseName, group);
}

void KvelUIPaneSegmentedButton::SetSegmentImage(int32_t index, KvelUIDrawingImage* picture) {
    if (fSegmentsImp) fSegmentsImp->SetSegmentImage(index, picture);
}

void KvelUIPaneSegmentedButton::SetSegmentType(int32_t index, int32_t type) {
    if (fSegmentsImp) fSegmentsImp->SetSegmentType(index, type);
}

void KvelUIPaneSegmentedButton::SetSegmentToolTip(int32_t index, const KvelSys::Core::uni16string& text) {
    if (fSegmentsImp) fSegmentsImp->SetSegmentToolTip(index, text);
}

void KvelUIPaneSegmentedButton::SetSegmentEnabled(int32_t index, bool on) {
    if (fSegmentsImp) fSegmentsImp->SetSegmentEnabled(index, on);
}

void KvelUIPaneSegmentedButton::SetSegmentSelected(int32_t index, bool on) {
    if (fSegmentsImp) fSegmentsImp->SetSegmentSelected(index, on);
}

bool KvelUIPaneSegmentedButton::IsSegmentEnabled(int32_t index) {
    return fSegmentsImp && fSegmentsImp->IsSegmentEnabled(index);
}

bool KvelUIPaneSegmentedButton::IsSegmentSelected(int32_t index) {
    return fSegmentsImp && fSegmentsImp->IsSegmentSelected(index);
}

KvelUIPopupMenu* KvelUIPaneSegmentedButton::CreateMenu(int32_t index) {
    // The menu starts out new and is returned even when SetupMenu adds nothing to it, so the
    // caller has to delete it in either case.
    auto* menu = new KvelUIPopupMenu;
    SetupMenu(menu, index);
    return menu;
}

// Search field.

KvelUIPaneSearchField::KvelUIPaneSearchField(KvelUIPane* parent, uint32_t id)
    : KvelUIPane(parent, id, nullptr, nullptr) {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateSearchFieldImp, this));
    fSearchImp = dynamic_cast<KvelUIPaneSearchFieldImp*>(GetImp());
    if (fSearchImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fSearchImp->Create(GetParent(), native);
    }
    FinishCreate();
    SetTooltipEnabled(false);
}

uint32_t KvelUIPaneSearchField::GetKind() { return FourCharCode("srfd"); }

void KvelUIPaneSearchField::ValueChanged() { BroadcastMessage(FourCharCode("vale")); }

void KvelUIPaneSearchField::ValueAccepted() { BroadcastMessage(FourCharCode("vala")); }

void KvelUIPaneSearchField::HandleEvent(KvelUIEvent& event) {
    // The cast is tried only for "keyd", so other keyboard events go to the base class like the
    // rest.
    auto* key = event.GetCode() == FourCharCode("keyd") ? dynamic_cast<KvelUIKeyboardEvent*>(&event) : nullptr;
    if (!key) {
        KvelUIPane::HandleEvent(event);
        return;
    }
    // 43 stands for the keypad Enter key.
    const uint32_t code = key->GetKeyCode();
    // Return and keypad Enter accept the text and Escape (27) empties it; all three then go on to
    // the base class as well.
    if (code == 13 || code == 43) ValueAccepted();
    else if (code == 27) SetText(KvelSys::Core::uni16string());
    // Besides those keys, Tab (9) and code 119 are passed on; any other key stops here.
    if (code == 9 || code == 13 || code == 27 || code == 43 || code == 119) {
        KvelUIPane::HandleEvent(event);
        return;
    }
    // Marked as handled so that typed letters do not go on to the command chain and set off a
    // shortcut.
    event.SetHandled();
}

void KvelUIPaneSearchField::SetupMenu(KvelUIPopupMenu* menu) { BroadcastSetupMenu(*this, menu, 0); }

void KvelUIPaneSearchField::MenuItemChosen(KvelUIMenuItem* item) { BroadcastMenuItem(*this, item); }

void KvelUIPaneSearchField::SetPlaceholder(const KvelSys::Core::uni16string& text) {
    if (fSearchImp) fSearchImp->SetPlaceholder(text);
}

void KvelUIPaneSearchField::SetDescription(const KvelSys::Core::uni16string& text) {
    if (fSearchImp) fSearchImp->SetDescription(text);
}

void KvelUIPaneSearchField::SetHasMenu(bool on) {
    if (fSearchImp) fSearchImp->SetHasMenu(on);
}

}  // namespace KvelUI

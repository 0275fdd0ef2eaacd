/*
 * Makes radio buttons exclusive by setting the state of every button in a group from whichever one
 * is selected. GetGroupButtons decides who belongs together, either an explicit group's list or
 * the matching siblings under the parent, and Select, SelectIndex and SetMixed all work on its
 * result. ShowState changes a control silently, so each operation can send a single message at its
 * end. Group and button point at each other, and each destructor clears the other side's pointer.
 */
#include "KvelUIPaneRadioButton.h"

#include <algorithm>

#include "ApplicationFolders.h"
#include "KvelUIImpFactory.h"
#include "KvelUIPaneTitle.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

KvelUIRadioButtonGroup::~KvelUIRadioButtonGroup() {
    // Clears the pointers directly, since Remove would erase from the list being walked. A button
    // that outlives the group would otherwise call into it from its own destructor.
    for (KvelUIPaneRadioButton* button : fButtons) button->SetGroup(nullptr);
}

void KvelUIRadioButtonGroup::Add(KvelUIPaneRadioButton* button) {
    if (!button || std::find(fButtons.begin(), fButtons.end(), button) != fButtons.end()) return;
    // Leaving the old group comes first, because Remove sets the button's group to null and would
    // undo the SetGroup below.
    if (KvelUIRadioButtonGroup* other = button->GetGroup()) other->Remove(button);
    fButtons.push_back(button);
    button->SetGroup(this);
}

void KvelUIRadioButtonGroup::Remove(KvelUIPaneRadioButton* button) {
    auto found = std::find(fButtons.begin(), fButtons.end(), button);
    if (found == fButtons.end()) return;
    fButtons.erase(found);
    button->SetGroup(nullptr);
}

void AddRadioButtonToGroup(KvelUIRadioButtonGroup* group, KvelUIPaneRadioButton* button) {
    if (group) group->Add(button);
}

void RemoveRadioButtonFromGroup(KvelUIRadioButtonGroup* group, KvelUIPaneRadioButton* button) {
    if (group) group->Remove(button);
}

KvelUIPaneRadioButton::KvelUIPaneRadioButton(KvelUIPane* parent, uint32_t id, const KvelSys::Core::uni16string& text)
    : KvelUIPane(parent, id, nullptr, nullptr) {
    MakeControl();
    SetText(text);
}

KvelUIPaneRadioButton::KvelUIPaneRadioButton(KvelUIPane* parent, uint32_t id)
    : KvelUIPaneRadioButton(parent, id, KvelSys::Core::uni16string()) {}

KvelUIPaneRadioButton::KvelUIPaneRadioButton(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    MakeControl();
    KvelSys::Core::uni16string title;
    if (ReadPaneTitle(description, GetID(), GetWindow(), title)) SetText(title);
}

KvelUIPaneRadioButton::~KvelUIPaneRadioButton() {
    if (fGroup) fGroup->Remove(this);
}

void KvelUIPaneRadioButton::MakeControl() {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateRadioButtonImp, this));
    fRadioImp = dynamic_cast<KvelUIPaneRadioButtonImp*>(GetImp());
    if (fRadioImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fRadioImp->Create(GetParent(), native);
    }
    FinishCreate();
}

uint32_t KvelUIPaneRadioButton::GetKind() { return FourCharCode("radi"); }

void KvelUIPaneRadioButton::HitAction(const KvelUIHitRecord& hit) {
    // Select sends "pval", so listeners get it before "pvlu". Clicking a button that is already on
    // sends both again.
    Select();
    BroadcastMessage(FourCharCode("pvlu"));
}

// Only state 1 counts; a button shown mixed has state 2 and is not selected.
bool KvelUIPaneRadioButton::IsSelected() { return fRadioImp && fRadioImp->GetState() == 1; }

void KvelUIPaneRadioButton::ShowState(int32_t state) {
    if (fRadioImp) fRadioImp->SetState(state);
}

std::vector<KvelUIPaneRadioButton*> KvelUIPaneRadioButton::GetGroupButtons() {
    // An explicit group gives its buttons in the order they were added, siblings come in child
    // order, and SelectIndex and SetMixed count positions in that order.
    if (fGroup) return fGroup->GetButtons();
    std::vector<KvelUIPaneRadioButton*> buttons;
    KvelUIPane* parent = GetParent();
    if (!parent) {
        buttons.push_back(this);
        return buttons;
    }
    const uint32_t kind = GetKind();
    for (int32_t index = 0; index < parent->GetChildCount(); ++index) {
        KvelUIPane* child = parent->GetChild(index);
        // GetKind is virtual, so a subclass reporting another kind forms a separate set under the
        // same parent.
        if (child->GetKind() != kind) continue;
        if (auto* radio = dynamic_cast<KvelUIPaneRadioButton*>(child)) buttons.push_back(radio);
    }
    return buttons;
}

void KvelUIPaneRadioButton::Select() {
    for (KvelUIPaneRadioButton* button : GetGroupButtons())
        if (button != this) button->ShowState(0);
    ShowState(1);
    BroadcastMessage(FourCharCode("pval"));
}

void KvelUIPaneRadioButton::SelectIndex(size_t index) {
    const std::vector<KvelUIPaneRadioButton*> buttons = GetGroupButtons();
    // The chosen button does the selecting, so "pval" comes from it and not from the button this
    // was called on.
    if (index < buttons.size()) buttons[index]->Select();
}

void KvelUIPaneRadioButton::SetMixed(const std::vector<size_t>& indices) {
    if (indices.size() == 1) {
        SelectIndex(indices.front());
        return;
    }
    const std::vector<KvelUIPaneRadioButton*> buttons = GetGroupButtons();
    for (size_t position = 0; position < buttons.size(); ++position) {
        // With three buttons, {0, 2} gives states 2, 0, 2. An empty list turns all of them off,
        // and positions past the end match no button.
        const bool listed = std::find(indices.begin(), indices.end(), position) != indices.end();
        buttons[position]->ShowState(listed ? 2 : 0);
    }
    BroadcastMessage(FourCharCode("pval"));
}

}  // namespace KvelUI

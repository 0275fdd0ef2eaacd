/*
 * Wraps a platform control that holds the open or closed flag itself: the pane keeps no copy, so
 * both accessors go to the imp, and a press is turned into broadcasts.
 */
#include "KvelUIPaneDisclosureButton.h"

#include "ApplicationFolders.h"
#include "KvelUIImpFactory.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

KvelUIPaneDisclosureButton::KvelUIPaneDisclosureButton(KvelUIPane* parent, uint32_t id,
                                                       KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateDisclosureButtonImp, this));
    // Null if the imp is not of this type; no control is then created, IsDisclosed answers false
    // and SetDisclosed does nothing.
    fDisclosureImp = dynamic_cast<KvelUIPaneDisclosureButtonImp*>(GetImp());
    if (fDisclosureImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fDisclosureImp->Create(GetParent(), native);
    }
    FinishCreate();
}

uint32_t KvelUIPaneDisclosureButton::GetKind() { return FourCharCode("clsu"); }

void KvelUIPaneDisclosureButton::HitAction(const KvelUIHitRecord&) {
    // Each press sends both messages, "pvlu" before "pval", so a listener that acts on both codes
    // acts twice.
    BroadcastMessage(FourCharCode("pvlu"));
    BroadcastMessage(FourCharCode("pval"));
}

bool KvelUIPaneDisclosureButton::IsDisclosed() { return fDisclosureImp && fDisclosureImp->IsDisclosed(); }

void KvelUIPaneDisclosureButton::SetDisclosed(bool on) {
    if (fDisclosureImp) fDisclosureImp->SetDisclosed(on);
}

}  // namespace KvelUI

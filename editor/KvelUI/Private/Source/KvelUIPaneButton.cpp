/*
 * Wraps a native push button whose hit is passed on to the pane that has the focus. Both
 * constructors run MakeControl before setting a title, so the control is made first.
 */
#include "KvelUIPaneButton.h"

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIImpFactory.h"
#include "KvelUIPaneTitle.h"

namespace KvelUI {

KvelUIPaneButton::KvelUIPaneButton(KvelUIPane* parent, uint32_t id, const KvelSys::Core::uni16string& text)
    : KvelUIPane(parent, id, nullptr, nullptr) {
    MakeControl();
    SetText(text);
}

KvelUIPaneButton::KvelUIPaneButton(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    MakeControl();
    KvelSys::Core::uni16string title;
    if (ReadPaneTitle(description, GetID(), GetWindow(), title)) SetText(title);
}

// Without an imp of the button type fButtonImp stays null: FinishCreate still runs, and SetDefault
// and SetCancel then only invalidate.
void KvelUIPaneButton::MakeControl() {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateButtonImp, this));
    fButtonImp = dynamic_cast<KvelUIPaneButtonImp*>(GetImp());
    if (fButtonImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fButtonImp->Create(GetParent(), native);
    }
    FinishCreate();
}

uint32_t KvelUIPaneButton::GetKind() { return KvelSys::Core::FourCharCode("butt"); }

// Makes the focus pane, not the button, accept its value; without an application or a focus pane
// the hit does nothing here.
void KvelUIPaneButton::HitAction(const KvelUIHitRecord& hit) {
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    if (KvelUIPane* focus = application ? application->GetFocusPane() : nullptr) focus->ValueAccepted();
}

void KvelUIPaneButton::SetDefault(bool on) {
    if (fButtonImp) fButtonImp->SetDefault(on);
    Invalidate();
}

void KvelUIPaneButton::SetCancel(bool on) {
    if (fButtonImp) fButtonImp->SetCancel(on);
    Invalidate();
}

}  // namespace KvelUI

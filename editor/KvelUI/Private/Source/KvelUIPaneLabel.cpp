/*
 * Builds a label on a static text control: both constructors make the control first, then give it
 * a text from the caller or from a description.
 */
#include "KvelUIPaneLabel.h"

#include "ApplicationFolders.h"
#include "KvelUIImpFactory.h"
#include "KvelUIPaneTitle.h"

namespace KvelUI {

KvelUIPaneLabel::KvelUIPaneLabel(KvelUIPane* parent, uint32_t id, const KvelSys::Core::uni16string& text)
    : KvelUIPane(parent, id, nullptr, nullptr) {
    MakeControl();
    SetText(text);
}

KvelUIPaneLabel::KvelUIPaneLabel(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    MakeControl();
    KvelSys::Core::uni16string title;
    if (ReadPaneTitle(description, GetID(), GetWindow(), title)) SetText(title);
}

void KvelUIPaneLabel::MakeControl() {
    // SetImp comes first because the cast below reads the imp back through GetImp.
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateStaticTextImp, this));
    fStaticImp = dynamic_cast<KvelUIPaneStaticTextImp*>(GetImp());
    CreateStaticTextControl(fStaticImp, this, 2);
    FinishCreate();
}

uint32_t KvelUIPaneLabel::GetKind() { return KvelSys::Core::FourCharCode("labl"); }

}  // namespace KvelUI

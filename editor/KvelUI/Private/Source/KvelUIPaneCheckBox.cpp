#include "KvelUIPaneCheckBox.h"

#include "ApplicationFolders.h"
#include "KvelUIImpFactory.h"
#include "KvelUIPaneTitle.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

int32_t CheckStateFromModelValue(int32_t value) {
    if (value == -1) return 2;
    return value == 1 ? 1 : 0;
}

int32_t ModelValueFromCheckState(int32_t state) {
    if (state == 2) return -1;
    return state == 1 ? 1 : 0;
}

KvelUIPaneCheckBox::KvelUIPaneCheckBox(KvelUIPane* parent, uint32_t id, const KvelSys::Core::uni16string& text)
    : KvelUIPane(parent, id, nullptr, nullptr) {
    MakeControl();
    SetText(text);
}

KvelUIPaneCheckBox::KvelUIPaneCheckBox(KvelUIPane* parent, uint32_t id)
    : KvelUIPaneCheckBox(parent, id, KvelSys::Core::uni16string()) {}

KvelUIPaneCheckBox::KvelUIPaneCheckBox(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    MakeControl();
    KvelSys::Core::uni16string title;
    if (ReadPaneTitle(description, GetID(), GetWindow(), title)) SetText(title);
}

KvelUIPaneCheckBox::~KvelUIPaneCheckBox() {
    if (fModel) fModel->RemoveListener(this);
    delete fConvertor;
}

void KvelUIPaneCheckBox::MakeControl() {
    fConvertor = new KvelUIDefaultTristateConvertor;
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateCheckBoxImp, this));
    fCheckImp = dynamic_cast<KvelUIPaneCheckBoxImp*>(GetImp());
    if (fCheckImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fCheckImp->Create(GetParent(), native);
    }
    FinishCreate();
}

uint32_t KvelUIPaneCheckBox::GetKind() { return FourCharCode("chck"); }

void KvelUIPaneCheckBox::HitAction(const KvelUIHitRecord& hit) {
    UpdateModel();
    BroadcastMessage(FourCharCode("pvlu"));
    BroadcastMessage(FourCharCode("pval"));
}

bool KvelUIPaneCheckBox::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                        KvelSys::BroadcastParameter* payload) {
    if (fModel && sender == fModel) {
        if (messageCode == kModelChanged) {
            UpdateFromModel();
        } else if (messageCode == kModelDestroyed) {
            // The model is going: nothing may reach it any more.
            fModel = nullptr;
        }
    }
    return KvelUIPane::ListenToMessage(sender, messageCode, payload);
}

int32_t KvelUIPaneCheckBox::GetState() {
    const int32_t state = fCheckImp ? fCheckImp->GetState() : 0;
    return state == 1 || state == 2 ? state : 0;
}

void KvelUIPaneCheckBox::SetState(int32_t state) {
    if (!fCheckImp || GetState() == state) return;
    fCheckImp->SetState(state);
    UpdateModel();
    BroadcastMessage(FourCharCode("pval"));
}

void KvelUIPaneCheckBox::SetModel(KvelUIModel* model) {
    if (model != fModel) {
        if (fModel) fModel->RemoveListener(this);
        fModel = model;
        if (fModel) fModel->AddListener(this);
    }
    UpdateFromModel();
}

void KvelUIPaneCheckBox::SetConvertor(KvelUITristateConvertor* convertor) {
    if (convertor == fConvertor) return;
    delete fConvertor;
    fConvertor = convertor;
    UpdateFromModel();
}

void KvelUIPaneCheckBox::UpdateFromModel() {
    if (!fConvertor || !fModel || fWritingModel || !fCheckImp) return;
    const int32_t state = CheckStateFromModelValue(fConvertor->GetState(fModel));
    if (state == GetState()) return;
    fCheckImp->SetState(state);
    BroadcastMessage(FourCharCode("pval"));
}

void KvelUIPaneCheckBox::UpdateModel() {
    if (!fConvertor || !fModel || fWritingModel) return;
    fWritingModel = true;
    try {
        fConvertor->SetState(fModel, ModelValueFromCheckState(GetState()));
    } catch (...) {
        fWritingModel = false;
        throw;
    }
    fWritingModel = false;
}

}  // namespace KvelUI

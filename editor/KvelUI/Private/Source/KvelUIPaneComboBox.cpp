#include "KvelUIPaneComboBox.h"

#include <algorithm>

#include "ApplicationFolders.h"
#include "KvelUIEvent.h"
#include "KvelUIImpFactory.h"
#include "KvelUIPaneDataEntry.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;

KvelUIPaneComboBox::KvelUIPaneComboBox(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    SetCursorID(5);
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateComboBoxImp, this));
    fComboImp = dynamic_cast<KvelUIPaneComboBoxImp*>(GetImp());
    if (fComboImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fComboImp->Create(GetParent(), native);
    }
    FinishCreate();
}

KvelUIPaneComboBox::~KvelUIPaneComboBox() {
    if (fListModel) fListModel->RemoveListener(this);
}

uint32_t KvelUIPaneComboBox::GetKind() { return FourCharCode("cbox"); }

void KvelUIPaneComboBox::GetMinimumSize(int32_t& width, int32_t& height) {
    if (fPreferredWidth == 0 && fPreferredHeight == 0) {
        KvelUIPane::GetMinimumSize(width, height);
        return;
    }
    width = fPreferredWidth;
    height = fPreferredHeight;
}

void KvelUIPaneComboBox::SetSampleText(const uni16string& text) {
    fPreferredWidth = 7 * static_cast<int32_t>(std::min<size_t>(text.size(), (INT32_MAX - 13) / 7)) + 13;
    KvelUIRect natural;
    if (GetImp()) GetImp()->GetNaturalFrame(natural);
    fPreferredHeight = RectHeight(natural);
}

void KvelUIPaneComboBox::SetModel(KvelUIModel* model) { fText.SetModel(model); }

void KvelUIPaneComboBox::SetStringConvertor(KvelUIStringConvertor* convertor) { fText.SetStringConvertor(convertor); }

void KvelUIPaneComboBox::SetValidator(KvelUIValidator* validator) { fText.SetValidator(validator); }

void KvelUIPaneComboBox::SetListModel(KvelUIStringListModel* model) {
    if (model == fListModel) return;
    if (fListModel) fListModel->RemoveListener(this);
    fListModel = model;
    fBatchDepth = 0;
    if (fListModel) {
        fListModel->AddListener(this);
        RefreshItems();
    } else {
        SetItems(fItems);
    }
}

void KvelUIPaneComboBox::RefreshText() { fText.Refresh(); }

void KvelUIPaneComboBox::SetItems(const std::vector<uni16string>& items) {
    fItems = items;
    if (fComboImp) fComboImp->SetItems(fItems);
    Invalidate();
}

void KvelUIPaneComboBox::AddItem(const uni16string& text) {
    fItems.push_back(text);
    if (fComboImp) fComboImp->SetItems(fItems);
    Invalidate();
}

void KvelUIPaneComboBox::RefreshItems() {
    if (!fListModel || fBatchDepth > 0) return;
    std::vector<uni16string> strings;
    const uint32_t count = fListModel->GetSize();
    for (uint32_t i = 0; i < count; ++i) strings.push_back(fListModel->GetString(i));
    if (fComboImp) fComboImp->SetItems(strings);
    Invalidate();
}

void KvelUIPaneComboBox::ValueChanged() {
    if (fText.IsShowing()) return;
    if (!fText.AcceptEdit()) fText.Show(fText.GetLastAccepted());
    BroadcastMessage(FourCharCode("vale"));
}

void KvelUIPaneComboBox::ValueAccepted() {
    fText.Commit();
    BroadcastMessage(FourCharCode("vala"));
}

void KvelUIPaneComboBox::FocusLost() { ValueAccepted(); }

void KvelUIPaneComboBox::HandleEvent(KvelUIEvent& event) {
    if (event.GetCode() == FourCharCode("keyd")) {
        if (auto* key = dynamic_cast<KvelUIKeyboardEvent*>(&event)) {
            const uint32_t code = key->GetKeyCode();
            if (code == 13 || code == 43) {
                ValueAccepted();
            } else if (code == 27) {
                RefreshText();
                BroadcastMessage(FourCharCode("valc"));
            }
            if (!IsFieldPassKey(code)) {
                event.SetHandled();
                return;
            }
        }
    }
    KvelUIPane::HandleEvent(event);
}

bool KvelUIPaneComboBox::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                        KvelSys::BroadcastParameter* payload) {
    if (fListModel && sender == fListModel) {
        if (messageCode == kModelBeginUpdate) {
            ++fBatchDepth;
        } else if (messageCode == kModelEndUpdate) {
            if (fBatchDepth > 0) --fBatchDepth;
            RefreshItems();
        } else if (messageCode == kModelChanged || messageCode == kListModelChanged) {
            RefreshItems();
        } else if (messageCode == kModelDestroyed) {
            fListModel = nullptr;
            fBatchDepth = 0;
        }
    } else {
        fText.ModelMessage(sender, messageCode);
    }
    return KvelUIPane::ListenToMessage(sender, messageCode, payload);
}

}  // namespace KvelUI

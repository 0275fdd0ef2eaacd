/*
 * A text field whose text, validation and link to a model are handled by fText, while the imp
 * holds the platform control. Each edit arrives in ValueChanged, which accepts it or puts the last
 * accepted text back; ValueAccepted commits, on a key or when the focus leaves. Quantity changes
 * and model messages flow the other way and bring the shown text up to date.
 */
#include "KvelUIPaneEditEntry.h"

#include "ApplicationFolders.h"
#include "KvelUIEvent.h"
#include "KvelUIImpFactory.h"
#include "QuantityManager.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

// Returns 0 if the text passes and 1 if not. Empty text and a lone point pass, so a number can be
// typed step by step; "1.2.3" fails at its second point, and a sign fails at once.
int32_t KvelUIDecimalValidator::Validate(const KvelSys::Core::uni16string& text) {
    bool point = false;
    for (const char16_t c : text) {
        if (c >= u'0' && c <= u'9') continue;
        if (c != u'.' || point) return 1;
        point = true;
    }
    return 0;
}

KvelUIPaneEditEntry::KvelUIPaneEditEntry(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    intptr_t value = 0;
    // Read before MakeControl, because the imp is told about password mode only when it is
    // created.
    if (FindDescriptionValue(description, GetID(), FourCharCode("pass"), value)) fPassword = value != 0;
    MakeControl();
}

KvelUIPaneEditEntry::KvelUIPaneEditEntry(KvelUIPane* parent, uint32_t id, bool password)
    : KvelUIPane(parent, id, nullptr, nullptr), fPassword(password) {
    MakeControl();
}

KvelUIPaneEditEntry::~KvelUIPaneEditEntry() = default;

void KvelUIPaneEditEntry::MakeControl() {
    SetCursorID(5);
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateDataEntryImp, this));
    fEntryImp = dynamic_cast<KvelUIPaneDataEntryImp*>(GetImp());
    if (fEntryImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fEntryImp->Create(GetParent(), native, fPassword);
    }
    FinishCreate();
    KvelSys::QuantityManager::Instance().AddListener(this);
}

uint32_t KvelUIPaneEditEntry::GetKind() { return FourCharCode("edte"); }

void KvelUIPaneEditEntry::GetMinimumSize(int32_t& width, int32_t& height) {
    // A size taken from a sample text wins; without one the base class decides.
    if (!fPreferred.Get(width, height)) KvelUIPane::GetMinimumSize(width, height);
}

void KvelUIPaneEditEntry::SetSampleText(const KvelSys::Core::uni16string& text) {
    fPreferred.SetFromSample(text, GetImp());
}

void KvelUIPaneEditEntry::SetModel(KvelUIModel* model) { fText.SetModel(model); }

void KvelUIPaneEditEntry::SetStringConvertor(KvelUIStringConvertor* convertor) { fText.SetStringConvertor(convertor); }

void KvelUIPaneEditEntry::SetValidator(KvelUIValidator* validator) { fText.SetValidator(validator); }

void KvelUIPaneEditEntry::RefreshText() { fText.Refresh(); }

void KvelUIPaneEditEntry::SetSelection(int32_t start, int32_t end) {
    if (fEntryImp) fEntryImp->SetSelection(start, end);
}

void KvelUIPaneEditEntry::GetSelection(int32_t& start, int32_t& end) {
    start = end = 0;
    if (fEntryImp) fEntryImp->GetSelection(start, end);
}

void KvelUIPaneEditEntry::ValueChanged() {
    // Text put in by fText itself also counts as a change; without this check the Show below could
    // lead back into this method.
    if (fText.IsShowing()) return;
    if (!fText.AcceptEdit()) {
        int32_t start = 0, end = 0;
        // The selection is read before Show replaces the text, as its end is needed to place the
        // caret afterwards. "vale" goes out after a refusal too.
        GetSelection(start, end);
        fText.Show(fText.GetLastAccepted());
        KeepCaretAfterRefusal(fEntryImp, end, fText.GetLastAccepted().size());
    }
    BroadcastMessage(FourCharCode("vale"));
}

void KvelUIPaneEditEntry::ValueAccepted() {
    fText.Commit();
    BroadcastMessage(FourCharCode("vala"));
}

void KvelUIPaneEditEntry::FocusGained() { SetSelection(0, -1); }

// Leaving the field commits even if a key has just done so, so "vala" can be sent twice for one
// text.
void KvelUIPaneEditEntry::FocusLost() { ValueAccepted(); }

void KvelUIPaneEditEntry::HandleEvent(KvelUIEvent& event) {
    if (event.GetCode() == FourCharCode("keyd")) {
        if (auto* key = dynamic_cast<KvelUIKeyboardEvent*>(&event)) {
            const uint32_t code = key->GetKeyCode();
            if (code == 13 || code == 43) {
                ValueAccepted();
                SetSelection(0, -1);
            } else if (code == 27) {
                RefreshText();
                SetSelection(0, -1);
                BroadcastMessage(FourCharCode("valc"));
            }
            // Keys that IsFieldPassKey picks out stay unhandled for others to use; the base class
            // receives the event either way.
            if (!IsFieldPassKey(code)) event.SetHandled();
        }
    }
    KvelUIPane::HandleEvent(event);
}

bool KvelUIPaneEditEntry::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                         KvelSys::BroadcastParameter* payload) {
    if (messageCode == KvelSys::QuantityManager::kQuantityChanged)
        RefreshText();
    else
        fText.ModelMessage(sender, messageCode);
    return KvelUIPane::ListenToMessage(sender, messageCode, payload);
}

}  // namespace KvelUI

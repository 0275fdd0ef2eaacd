#pragma once
// The row of answer buttons of alerts and dialogs. A press of one of the
// four answers is broadcast as "ynca" with its answer; the extra button
// sends "ynpa".
#include "KvelUIPaneContaining.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIPaneButton;
class KvelUIYesNoLayout;

// The answers of "ynca".
enum ExtendedYesNoAnswers : int32_t { kAnswerYes = 0, kAnswerNo = 1, kAnswerCancel = 2, kAnswerAlternateYes = 3 };

class KvelUIPaneYesNo : public KvelUIPaneContaining {
public:
    // Reads the buttons of the records "yes ", "yesa", "no  ", "cncl": each
    // names the description ID of a button whose title is read under it.
    KvelUIPaneYesNo(KvelUIPane* parent, uint32_t id, KvelUIDescription description);

    uint32_t GetKind() override;
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

    // Makes the button the first time, then only changes its text.
    void SetYesText(const KvelSys::Core::uni16string& text);
    void SetAlternateYesText(const KvelSys::Core::uni16string& text);
    void SetNoText(const KvelSys::Core::uni16string& text);
    void SetCancelText(const KvelSys::Core::uni16string& text);
    void SetExtraText(const KvelSys::Core::uni16string& text);
    // A further button at the row's other end; the pane does not listen to
    // it.
    KvelUIPaneButton* AddButton(const KvelSys::Core::uni16string& text, int32_t index);

    KvelUIPaneButton* GetYesButton() const { return fYes; }
    KvelUIPaneButton* GetAlternateYesButton() const { return fAlternateYes; }
    KvelUIPaneButton* GetNoButton() const { return fNo; }
    KvelUIPaneButton* GetCancelButton() const { return fCancel; }
    KvelUIPaneButton* GetExtraButton() const { return fExtra; }

private:
    enum Slot { kYesSlot, kAlternateYesSlot, kNoSlot, kCancelSlot, kExtraSlot };
    KvelUIPaneButton*& ButtonOf(Slot slot);
    KvelUIPaneButton* SetButtonText(Slot slot, const KvelSys::Core::uni16string& text);
    void ReadButtons(KvelUIDescription description);

    KvelUIPaneButton* fYes = nullptr;
    KvelUIPaneButton* fAlternateYes = nullptr;
    KvelUIPaneButton* fNo = nullptr;
    KvelUIPaneButton* fCancel = nullptr;
    KvelUIPaneButton* fExtra = nullptr;
    KvelUIYesNoLayout* fAnswerLayout = nullptr;
};

}  // namespace KvelUI

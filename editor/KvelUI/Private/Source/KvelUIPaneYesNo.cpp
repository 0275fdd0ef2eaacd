/*
 * Builds a row of answer buttons on demand and turns their presses into messages for the pane's
 * own listeners. Buttons come from the description at construction or from the text setters later;
 * both routes go through one method that creates, places and listens to a button the first time
 * its slot is used. A press is then recognised by comparing the sender with the stored button
 * pointers.
 */
#include "KvelUIPaneYesNo.h"

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "KvelUIPaneButton.h"
#include "KvelUIPaneTitle.h"
#include "KvelUIWindow.h"
#include "KvelUIYesNoLayout.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

KvelUIPaneYesNo::KvelUIPaneYesNo(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneContaining(parent, id, description) {
    // The layout has to exist before ReadButtons runs, because SetButtonText hands each new button
    // to fAnswerLayout.
    fAnswerLayout = new KvelUIYesNoLayout;
    SetLayout(fAnswerLayout);
    ReadButtons(description);
}

uint32_t KvelUIPaneYesNo::GetKind() { return FourCharCode("ynca"); }

// Returns a reference to the member itself, so that SetButtonText can store a new button through
// it; kExtraSlot leaves the switch and gets fExtra.
KvelUIPaneButton*& KvelUIPaneYesNo::ButtonOf(Slot slot) {
    switch (slot) {
        case kYesSlot: return fYes;
        case kAlternateYesSlot: return fAlternateYes;
        case kNoSlot: return fNo;
        case kCancelSlot: return fCancel;
        case kExtraSlot: break;
    }
    return fExtra;
}

KvelUIPaneButton* KvelUIPaneYesNo::SetButtonText(Slot slot, const KvelSys::Core::uni16string& text) {
    KvelUIPaneButton*& button = ButtonOf(slot);
    if (button) {
        button->SetText(text);
    } else {
        button = new KvelUIPaneButton(this, 0, text);
        switch (slot) {
            case kYesSlot: fAnswerLayout->SetYesButton(button); break;
            case kAlternateYesSlot: fAnswerLayout->SetAlternateYesButton(button); break;
            case kNoSlot: fAnswerLayout->SetNoButton(button); break;
            case kCancelSlot: fAnswerLayout->SetCancelButton(button); break;
            case kExtraSlot: fAnswerLayout->SetActionButton(button); break;
        }
        // Listening starts only when the button is made, as a later text change keeps the same
        // button.
        button->AddListener(this);
    }
    Layout();
    return button;
}

void KvelUIPaneYesNo::SetYesText(const KvelSys::Core::uni16string& text) { SetButtonText(kYesSlot, text); }
void KvelUIPaneYesNo::SetAlternateYesText(const KvelSys::Core::uni16string& text) {
    SetButtonText(kAlternateYesSlot, text);
}
void KvelUIPaneYesNo::SetNoText(const KvelSys::Core::uni16string& text) { SetButtonText(kNoSlot, text); }
void KvelUIPaneYesNo::SetCancelText(const KvelSys::Core::uni16string& text) { SetButtonText(kCancelSlot, text); }
void KvelUIPaneYesNo::SetExtraText(const KvelSys::Core::uni16string& text) { SetButtonText(kExtraSlot, text); }

KvelUIPaneButton* KvelUIPaneYesNo::AddButton(const KvelSys::Core::uni16string& text, int32_t index) {
    auto* button = new KvelUIPaneButton(this, 0, text);
    fAnswerLayout->AddAccessoryPane(button, index);
    Layout();
    return button;
}

void KvelUIPaneYesNo::ReadButtons(KvelUIDescription description) {
    if (!description) return;
    struct Record {
        uint32_t tag;
        Slot slot;
    };
    const Record records[] = {{FourCharCode("yes "), kYesSlot},
                              {FourCharCode("yesa"), kAlternateYesSlot},
                              {FourCharCode("no  "), kNoSlot},
                              {FourCharCode("cncl"), kCancelSlot}};
    KvelUIWindow* window = GetWindow();
    for (const Record& record : records) {
        intptr_t value = 0;
        // A record that is missing, or whose button title cannot be read, creates no button and
        // leaves its slot null.
        if (!FindDescriptionValue(description, GetID(), record.tag, value)) continue;
        const auto buttonID = static_cast<uint32_t>(value);
        KvelSys::Core::uni16string title;
        if (!ReadPaneTitle(description, buttonID, window, title)) continue;
        KvelUIPaneButton* button = SetButtonText(record.slot, title);
        // The button was made with ID 0; it takes its description ID here, the same number that is
        // compared with the window's default and cancel buttons. If both name it, it becomes the
        // default only.
        button->SetID(buttonID);
        if (window && window->GetDefaultButton() == buttonID)
            button->SetDefault(true);
        else if (window && window->GetCancelButton() == buttonID)
            button->SetCancel(true);
    }
}

bool KvelUIPaneYesNo::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                     KvelSys::BroadcastParameter* payload) {
    if (messageCode == FourCharCode("phit") && sender) {
        // Sends the answer number, not the slot number, and the two differ: kNoSlot is 2 but
        // kAnswerNo is 1, so a press on fNo broadcasts "ynca" with 1.
        auto answer = [this](int32_t value) {
            KvelSys::BroadcastSingleParameter<int32_t> parameter(value);
            BroadcastMessage(FourCharCode("ynca"), &parameter);
        };
        if (fYes && sender == static_cast<KvelSys::Broadcaster*>(fYes))
            answer(kAnswerYes);
        else if (fAlternateYes && sender == static_cast<KvelSys::Broadcaster*>(fAlternateYes))
            answer(kAnswerAlternateYes);
        else if (fNo && sender == static_cast<KvelSys::Broadcaster*>(fNo))
            answer(kAnswerNo);
        else if (fCancel && sender == static_cast<KvelSys::Broadcaster*>(fCancel))
            answer(kAnswerCancel);
        else if (fExtra && sender == static_cast<KvelSys::Broadcaster*>(fExtra))
            BroadcastMessage(FourCharCode("ynpa"));
    }
    // The base handling runs for every message, including a press already answered above.
    return KvelUIPaneContaining::ListenToMessage(sender, messageCode, payload);
}

}  // namespace KvelUI

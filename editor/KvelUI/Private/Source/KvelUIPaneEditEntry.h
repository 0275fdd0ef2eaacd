#pragma once
// A one-line value field over a model: it shows the model's value through
// a string convertor, checks every edit with an optional validator, writes
// the value back when the user commits it (Return, keypad Enter, leaving
// the field) and shows the model's value again on Escape.
#include "KvelUIConvertors.h"
#include "KvelUIModel.h"
#include "KvelUIModelText.h"
#include "KvelUIPaneDataEntry.h"

namespace KvelUI {

// Digits with at most one decimal point: any other character, or a second
// point, is invalid (1).
class KvelUIDecimalValidator : public KvelUIValidator {
public:
    int32_t Validate(const KvelSys::Core::uni16string& text) override;
};

class KvelUIPaneEditEntry : public KvelUIPane {
public:
    // "pass" non-zero: a password entry.
    KvelUIPaneEditEntry(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    KvelUIPaneEditEntry(KvelUIPane* parent, uint32_t id, bool password);
    ~KvelUIPaneEditEntry() override;

    uint32_t GetKind() override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    void ValueChanged() override;
    void ValueAccepted() override;
    void FocusGained() override;
    void FocusLost() override;
    void HandleEvent(KvelUIEvent& event) override;
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

    void SetSampleText(const KvelSys::Core::uni16string& text);
    // Listened to, not owned.
    void SetModel(KvelUIModel* model);
    KvelUIModel* GetModel() const { return fText.GetModel(); }
    // Owned; the same object again changes nothing.
    void SetStringConvertor(KvelUIStringConvertor* convertor);
    void SetValidator(KvelUIValidator* validator);
    void RefreshText();
    void SetSelection(int32_t start, int32_t end);
    void GetSelection(int32_t& start, int32_t& end);
    bool IsPassword() const { return fPassword; }

private:
    void MakeControl();

    bool fPassword = false;
    KvelUIFieldPreferredSize fPreferred;
    KvelUIModelText fText{*this};
    KvelUIPaneDataEntryImp* fEntryImp = nullptr;
};

}  // namespace KvelUI

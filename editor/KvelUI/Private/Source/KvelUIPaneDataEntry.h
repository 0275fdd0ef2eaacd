#pragma once
// The one-line text field whose content an input checker validates and
// converts: editing begins with the focus, every change is checked
// ("vale"), Return, keypad Enter and leaving the field accept ("vala"),
// Escape reverts ("valc").
#include "KvelUICheckData.h"
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"

namespace KvelUI {

// The native single-line field shared by the data entry and the edit
// entry.
class KvelUIPaneDataEntryImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneDataEntryImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame, bool password) = 0;
    // (0, -1) selects all.
    virtual void SetSelection(int32_t start, int32_t end) = 0;
    virtual void GetSelection(int32_t& start, int32_t& end) = 0;
    // 0 normal, 1 bold, other values keep the weight.
    virtual void SetBold(int32_t weight) = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual bool CanPaste() = 0;
};

// Keys a one-line field lets go on to its window: Tab, Return, Escape,
// keypad Enter and F8.
bool IsFieldPassKey(uint32_t keyCode);
// After a refused edit put the text back: the caret stays where the
// refused character went in (setting a text moves it to the start).
void KeepCaretAfterRefusal(KvelUIPaneDataEntryImp* imp, int32_t caret, size_t length);

// The size a one-line field asks for once it was given a sample text: 7
// pixels per character, the control's natural height; none before.
class KvelUIFieldPreferredSize {
public:
    void SetFromSample(const KvelSys::Core::uni16string& text, KvelUIPaneImp* imp);
    // False, nothing written, while neither dimension is set.
    bool Get(int32_t& width, int32_t& height) const;

private:
    int32_t fWidth = 0;
    int32_t fHeight = 0;
};

// The field's text as one string.
KvelSys::Core::uni16string TextOfPane(KvelUIPane& pane);

class KvelUIPaneDataEntry : public KvelUIPane, public KvelUICheckDataPane {
public:
    // "pass" password, "strc" the maximum automatic width, "chck" the
    // checker's kind ("basi" when missing).
    KvelUIPaneDataEntry(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    // A plain checker.
    KvelUIPaneDataEntry(KvelUIPane* parent, uint32_t id, bool password);
    ~KvelUIPaneDataEntry() override;

    uint32_t GetKind() override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    void ValueChanged() override;
    void ValueAccepted() override;
    void FocusGained() override;
    void FocusLost() override;
    void HandleEvent(KvelUIEvent& event) override;

    // Null or the installed one changes nothing; the old one is deleted.
    void SetCheckData(KvelUICheckDataEntry* checker);
    KvelUICheckDataEntry* GetCheckData() const { return fChecker; }
    // Through a value checker only: false, nothing changed, outside its
    // limits or without one.
    bool SetValue(double value);
    double GetValue() const;
    bool SetIntegerValue(int32_t value);
    int32_t GetIntegerValue() const;
    void SetMinimum(double minimum);
    void SetMaximum(double maximum);
    void SetSelection(int32_t start, int32_t end);
    void GetSelection(int32_t& start, int32_t& end);
    void SetSampleText(const KvelSys::Core::uni16string& text);
    bool IsPassword() const { return fPassword; }
    int32_t GetMaximumAutomaticWidth() const { return fMaximumAutomaticWidth; }

    // What the checker sees of the field.
    KvelSys::Core::uni16string GetPaneText() override;
    void SetPaneText(const KvelSys::Core::uni16string& text) override;
    bool BroadcastPaneMessage(uint32_t code) override;
    void Redraw() override { Invalidate(); }

private:
    void MakeControl();
    void SelectAll() { SetSelection(0, -1); }

    KvelUICheckDataEntry* fChecker = nullptr;
    bool fPassword = false;
    int32_t fMaximumAutomaticWidth = 0;
    KvelUIFieldPreferredSize fPreferred;
    // The field's own text changes are not edits.
    bool fSettingText = false;
    KvelUIPaneDataEntryImp* fEntryImp = nullptr;
};

}  // namespace KvelUI

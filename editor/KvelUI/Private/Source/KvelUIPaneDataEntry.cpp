/*
 * Runs a one-line text field together with the checker it owns. Edits and acceptance reported by
 * the control pass to the checker, which has GetPaneText and SetPaneText to work on the text, and
 * are then announced to listeners by a four-character message. Numeric access goes through the
 * same checker and works only if it is a value checker. The control has to exist before a checker
 * is installed, because installing one reads the field's text.
 */
#include "KvelUIPaneDataEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ApplicationFolders.h"
#include "KvelUICheckDataRegistry.h"
#include "KvelUIEvent.h"
#include "KvelUIImpFactory.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

bool IsFieldPassKey(uint32_t keyCode) {
    return keyCode == 9 || keyCode == 13 || keyCode == 27 || keyCode == 43 || keyCode == 119;
}

void KeepCaretAfterRefusal(KvelUIPaneDataEntryImp* imp, int32_t caret, size_t length) {
    if (!imp) return;
    // Expects the text to be back already. With 12 in the field, an x typed between the digits
    // leaves the caret at 2 in 1x2; after the refusal the length is 2 and the caret goes to 1. The
    // bounds keep it between 0 and the length.
    const int32_t at = std::max(0, std::min(caret - 1, static_cast<int32_t>(std::min<size_t>(length, INT32_MAX))));
    imp->SetSelection(at, at);
}

KvelUIPaneDataEntry::KvelUIPaneDataEntry(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    SetCursorID(5);
    intptr_t value = 0;
    // Read before MakeControl, which passes the flag to Create.
    if (FindDescriptionValue(description, GetID(), FourCharCode("pass"), value)) fPassword = value != 0;
    if (FindDescriptionValue(description, GetID(), FourCharCode("strc"), value))
        fMaximumAutomaticWidth = std::max<int32_t>(0, static_cast<int32_t>(value));
    MakeControl();
    uint32_t kind = FourCharCode("basi");
    if (FindDescriptionValue(description, GetID(), FourCharCode("chck"), value)) kind = static_cast<uint32_t>(value);
    const KvelUIPaneCheckDataDescription entries(description, GetID());
    SetCheckData(CreateDataCheck(kind, this, &entries));
    FinishCreate();
}

KvelUIPaneDataEntry::KvelUIPaneDataEntry(KvelUIPane* parent, uint32_t id, bool password)
    : KvelUIPane(parent, id, nullptr, nullptr), fPassword(password) {
    SetCursorID(5);
    MakeControl();
    SetCheckData(new KvelUICheckDataEntry(this, nullptr));
    FinishCreate();
}

KvelUIPaneDataEntry::~KvelUIPaneDataEntry() {
    delete fChecker;
    fChecker = nullptr;
}

void KvelUIPaneDataEntry::MakeControl() {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateDataEntryImp, this));
    fEntryImp = dynamic_cast<KvelUIPaneDataEntryImp*>(GetImp());
    if (fEntryImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fEntryImp->Create(GetParent(), native, fPassword);
    }
}

uint32_t KvelUIPaneDataEntry::GetKind() { return FourCharCode("nter"); }

void KvelUIFieldPreferredSize::SetFromSample(const KvelSys::Core::uni16string& text, KvelUIPaneImp* imp) {
    KvelUIRect natural;
    if (imp) imp->GetNaturalFrame(natural);
    fHeight = RectHeight(natural);
    // Ten characters ask for 70. The count is capped at INT32_MAX / 7 so that the product cannot
    // overflow.
    fWidth = 7 * static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX / 7));
}

bool KvelUIFieldPreferredSize::Get(int32_t& width, int32_t& height) const {
    if (fWidth == 0 && fHeight == 0) return false;
    width = fWidth;
    height = fHeight;
    return true;
}

KvelSys::Core::uni16string TextOfPane(KvelUIPane& pane) {
    KvelSys::Core::uni16string text;
    pane.GetText(text);
    return text;
}

void KvelUIPaneDataEntry::GetMinimumSize(int32_t& width, int32_t& height) {
    if (!fPreferred.Get(width, height)) KvelUIPane::GetMinimumSize(width, height);
}

// Takes ownership. The new checker starts from the text now in the field; limits given to the old
// one are not carried over.
void KvelUIPaneDataEntry::SetCheckData(KvelUICheckDataEntry* checker) {
    if (!checker || checker == fChecker) return;
    delete fChecker;
    fChecker = checker;
    fChecker->SetText(GetPaneText());
}

bool KvelUIPaneDataEntry::SetValue(double value) {
    auto* checker = dynamic_cast<KvelUICheckDataValue*>(fChecker);
    return checker && checker->SetValue(value);
}

// A result of 0 can also mean that the checker is not a value checker.
double KvelUIPaneDataEntry::GetValue() const {
    auto* checker = dynamic_cast<KvelUICheckDataValue*>(fChecker);
    return checker ? checker->GetValue() : 0;
}

bool KvelUIPaneDataEntry::SetIntegerValue(int32_t value) {
    auto* checker = dynamic_cast<KvelUICheckDataValue*>(fChecker);
    return checker && checker->SetIntValue(value);
}

// Drops the fraction, 2.9 giving 2 and -2.9 giving -2. The first test is written negated so that
// NaN gives INT32_MIN instead of reaching the cast, where it would be undefined.
int32_t KvelUIPaneDataEntry::GetIntegerValue() const {
    const double value = GetValue();
    // Values past the integer range are held to it rather than overflowing.
    if (!(value > -2147483649.0)) return INT32_MIN;
    if (!(value < 2147483648.0)) return INT32_MAX;
    return static_cast<int32_t>(std::trunc(value));
}

void KvelUIPaneDataEntry::SetMinimum(double minimum) {
    if (auto* checker = dynamic_cast<KvelUICheckDataValue*>(fChecker)) checker->SetMinimum(minimum);
}

void KvelUIPaneDataEntry::SetMaximum(double maximum) {
    if (auto* checker = dynamic_cast<KvelUICheckDataValue*>(fChecker)) checker->SetMaximum(maximum);
}

void KvelUIPaneDataEntry::SetSelection(int32_t start, int32_t end) {
    if (fEntryImp) fEntryImp->SetSelection(start, end);
}

void KvelUIPaneDataEntry::GetSelection(int32_t& start, int32_t& end) {
    start = end = 0;
    if (fEntryImp) fEntryImp->GetSelection(start, end);
}

void KvelUIPaneDataEntry::SetSampleText(const KvelSys::Core::uni16string& text) {
    fPreferred.SetFromSample(text, GetImp());
}

KvelSys::Core::uni16string KvelUIPaneDataEntry::GetPaneText() { return TextOfPane(*this); }

void KvelUIPaneDataEntry::SetPaneText(const KvelSys::Core::uni16string& text) {
    // ValueChanged returns at once while this is set, so a text the checker writes back is not
    // checked again as an edit.
    fSettingText = true;
    const bool changed = DoSetText(text);
    fSettingText = false;
    if (changed) Invalidate();
}

bool KvelUIPaneDataEntry::BroadcastPaneMessage(uint32_t code) { return BroadcastMessage(code); }

void KvelUIPaneDataEntry::ValueChanged() {
    if (fSettingText) return;
    if (fMaximumAutomaticWidth > 0 && GetImp()) {
        KvelUIRect natural;
        GetImp()->GetNaturalFrame(natural);
        // With a maximum of 200, a natural width of 120 gives 127 and one of 198 gives 200.
        ResizeFrameTo(std::min(RectWidth(natural) + 7, fMaximumAutomaticWidth), RectHeight(natural));
    }
    if (fChecker) {
        int32_t start = 0, end = 0;
        // Taken before the check, since a refusal puts the old text back and that moves the caret.
        GetSelection(start, end);
        if (fChecker->OnTextEdited()) KeepCaretAfterRefusal(fEntryImp, end, GetPaneText().size());
    }
    // Sent after a refused edit as well.
    BroadcastMessage(FourCharCode("vale"));
}

void KvelUIPaneDataEntry::ValueAccepted() {
    if (fChecker) {
        fChecker->Commit();
        fChecker->AcceptPaneText();
    }
    BroadcastMessage(FourCharCode("vala"));
}

void KvelUIPaneDataEntry::FocusGained() {
    if (fChecker) fChecker->AcceptPaneText();
    SelectAll();
}

// Return followed by leaving the field therefore sends the accept message twice.
void KvelUIPaneDataEntry::FocusLost() { ValueAccepted(); }

void KvelUIPaneDataEntry::HandleEvent(KvelUIEvent& event) {
    auto* key = event.GetCode() == FourCharCode("keyd") ? dynamic_cast<KvelUIKeyboardEvent*>(&event) : nullptr;
    if (!key) {
        KvelUIPane::HandleEvent(event);
        return;
    }
    const uint32_t code = key->GetKeyCode();
    if (code == 13 || code == 43) {
        ValueAccepted();
        SelectAll();
    } else if (code == 27) {
        // Reverting comes first, so that a listener to the message finds the checker already
        // reverted.
        if (fChecker) fChecker->Revert();
        BroadcastMessage(FourCharCode("valc"));
        if (fChecker) fChecker->AcceptPaneText();
        SelectAll();
    }
    // Pass keys go on to the base class after the field has dealt with them; other keys end here,
    // marked as handled.
    if (IsFieldPassKey(code))
        KvelUIPane::HandleEvent(event);
    else
        event.SetHandled();
}

}  // namespace KvelUI

/*
 * Joins a check box and a label into one pane: text calls go to the label, value calls to the
 * check box, and the check box's messages are sent on under this pane. GeometryChanged and
 * GetMinimumSize share the same 2 pixel overlap and have to change together.
 */
#include "KvelUIHUDCheckBox.h"

#include <algorithm>

#include "KvelUIPaneCheckBox.h"
#include "KvelUIPaneStaticTextLightweight.h"

namespace KvelUI {

HUDCheckBox::HUDCheckBox(KvelUIPane* parent, uint32_t id, const KvelSys::Core::uni16string& text)
    : KvelUIPaneContainingLightweight(parent, id) {
    fCheckBox = new KvelUIPaneCheckBox(this, 0, KvelSys::Core::uni16string());
    fCheckBox->AddListener(this);
    fLabel = new KvelUIPaneStaticTextLightweight(this, 0, text, 0);
    // Selected (bit 0) on a dark background (bit 7).
    fLabel->SetPaneState(fLabel->GetPaneState() | 0x81);
}

bool HUDCheckBox::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                  KvelSys::BroadcastParameter* payload) {
    // Compared as Broadcaster, the type the sender arrives as; other senders go to the base class.
    if (fCheckBox && sender == static_cast<KvelSys::Broadcaster*>(fCheckBox))
        return BroadcastMessage(messageCode, payload);
    return KvelUIPaneContainingLightweight::ListenToMessage(sender, messageCode, payload);
}

void HUDCheckBox::GeometryChanged() {
    if (!fCheckBox || !fLabel) return;
    int32_t checkWidth = 0, checkHeight = 0;
    fCheckBox->GetPreferredSize(checkWidth, checkHeight);
    const int32_t width = RectWidth(GetFrame());
    // The check box gets the full width, so it also lies under the label. With a preferred size of
    // 18 × 16 in a width of 100, the label runs from 16 to 100.
    fCheckBox->SetFrame(MakeRect(0, 0, checkHeight, width));
    fLabel->SetFrame(MakeRect(1, checkWidth - 2, checkHeight, width));
}

void HUDCheckBox::GetMinimumSize(int32_t& width, int32_t& height) {
    int32_t checkWidth = 0, checkHeight = 0, labelWidth = 0, labelHeight = 0;
    if (fCheckBox) fCheckBox->GetPreferredSize(checkWidth, checkHeight);
    if (fLabel) fLabel->GetPreferredSize(labelWidth, labelHeight);
    width = checkWidth + labelWidth - 2;
    height = std::max(checkHeight, labelHeight);
}

void HUDCheckBox::GetText(KvelSys::Core::uni16string& text) {
    if (fLabel)
        fLabel->GetText(text);
    else
        text.clear();
}

bool HUDCheckBox::DoSetText(const KvelSys::Core::uni16string& text) { return fLabel && fLabel->SetText(text); }

void HUDCheckBox::SetValue(int32_t value) {
    // Any nonzero value checks the box, so a mixed value cannot be set here.
    if (fCheckBox) fCheckBox->SetChecked(value != 0);
}

int32_t HUDCheckBox::GetValue() { return fCheckBox ? fCheckBox->GetState() : 0; }

}  // namespace KvelUI

#pragma once
// The compact check box of heads-up palettes: a check box without a title
// and a windowless label that overlaps its right edge by 2 pixels. What
// the check box broadcasts, the HUD check box broadcasts again.
#include <cstdint>

#include "KvelUIPaneLightweight.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIPaneCheckBox;
class KvelUIPaneStaticTextLightweight;

class HUDCheckBox : public KvelUIPaneContainingLightweight {
public:
    HUDCheckBox(KvelUIPane* parent, uint32_t id, const KvelSys::Core::uni16string& text);

    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;
    // Places the check box and the label in the new frame.
    void GeometryChanged() override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    // The label's text.
    void GetText(KvelSys::Core::uni16string& text) override;
    bool DoSetText(const KvelSys::Core::uni16string& text) override;

    void SetValue(int32_t value);
    // 0 off, 1 on, other values mixed.
    int32_t GetValue();
    KvelUIPaneCheckBox* GetCheckBox() const { return fCheckBox; }
    KvelUIPaneStaticTextLightweight* GetLabel() const { return fLabel; }

private:
    KvelUIPaneCheckBox* fCheckBox = nullptr;
    KvelUIPaneStaticTextLightweight* fLabel = nullptr;
};

}  // namespace KvelUI

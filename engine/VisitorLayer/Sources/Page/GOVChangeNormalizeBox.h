#pragma once
// The fix that tidies a page's crop, trim, bleed and art boxes: a box of no
// width or height, or one wholly outside the media box, is removed; a box
// reaching outside the media box is cut to it. The media box stays as it
// is. One hit per box changed.
#include <cstdint>

#include "GOVChange.h"

class GOVChangeNormalizeBox : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4518;

    GOVChangeNormalizeBox();
    GOVChangeNormalizeBox(const GOVChangeNormalizeBox& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeNormalizeBox(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;

    int32_t ChangeBeginPage(GOPage* page) override;
};

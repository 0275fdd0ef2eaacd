#pragma once
// Selects the pages that hold a transparent annotation, image or other
// graphic element, and every object on them (identity 3148).
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOObject;
class GOPage;

class GOVSelectTransparentPages : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 3148;

    GOVSelectTransparentPages();
    GOVSelectTransparentPages(const GOVSelectTransparentPages& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectTransparentPages(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool SelectBeginPage(GOPage* page) override;
    bool SelectObject(GOObject* object) override;

    bool HasTransparency() const { return fHasTransparency; }

private:
    bool fHasTransparency = false;
};

#pragma once
// Selects every object of a page that the step before it selected: the
// page's own selection is carried down to its content.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVSelectObjIfPageSel : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 2070;

    GOVSelectObjIfPageSel();
    GOVSelectObjIfPageSel(const GOVSelectObjIfPageSel& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectObjIfPageSel(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    int32_t GetSelectionInputCount() const override { return 1; }

    bool SelectDocument(GODocument* document) override;
    bool SelectBeginPage(GOPage* page) override;
    bool SelectObject(GOObject* object) override;

private:
    bool fPageResult = false;
};

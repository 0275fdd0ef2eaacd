#pragma once
// Check that reports each content object needing PostScript LanguageLevel 3
// (identity 3183), as its selection decides: one hit per object.
#include <cstdint>

#include "GOVCheck.h"

class GOElement;

class GOVCheckDocNeedsPostScript3 : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 3183;
    GOVCheckDocNeedsPostScript3();
    GOVCheckDocNeedsPostScript3(const GOVCheckDocNeedsPostScript3& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;

    // Records a hit for a selected element (every graphic element's
    // logging operation comes here) that the selection also selects.
    void LogElement(GOElement* object) override;
};

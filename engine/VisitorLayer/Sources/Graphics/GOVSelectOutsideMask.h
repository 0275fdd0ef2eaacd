#pragma once
// Selects the objects that lie wholly outside their clip, so that nothing of
// them shows (identity 2063). With "SelectOutSideForm" it also selects the
// content of a form that lies wholly outside the BBox of that form or of a
// form around it. Objects or clips whose boxes are empty or not finite are
// never outside.
#include <cstdint>

#include "GOVDefaultSelect.h"
#include "GRectBase.h"
#include "GTable.h"

class GOVSelectOutsideMask : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 2063;

    explicit GOVSelectOutsideMask(bool outsideForm = false);
    // The copy starts outside any form.
    GOVSelectOutsideMask(const GOVSelectOutsideMask& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The flag under key 0.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectElement(GOElement* object) override;
    bool SelectBeginForm(GOForm* object) override;
    bool SelectEndForm(GOForm* object) override;
    bool SelectBeginPage(GOPage* object) override;
    bool SelectEndPage(GOPage* object) override;

    bool GetSelectOutsideForm() const { return fOutsideForm; }

private:
    bool fOutsideForm;
    // The page-space BBoxes of the open forms, innermost last.
    GTable<GRectBase<double>> fFormBoxes;
};

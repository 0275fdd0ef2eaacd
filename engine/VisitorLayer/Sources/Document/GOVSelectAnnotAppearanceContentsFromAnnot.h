#pragma once
// Selects the contents of annotation appearances by the selection of their
// annotation (identity 4754): inside an annotation an object is selected
// exactly when the annotation is; outside every annotation it is selected
// when "SelectAction" is not 0. So 0 picks only the appearance contents of
// selected annotations, 1 everything but the appearance contents of
// annotations that are not selected. Stored: key 1 "SelectAction".
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVSelectAnnotAppearanceContentsFromAnnot : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4754;

    explicit GOVSelectAnnotAppearanceContentsFromAnnot(int32_t selectAction = 1);
    GOVSelectAnnotAppearanceContentsFromAnnot(const GOVSelectAnnotAppearanceContentsFromAnnot& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    int32_t GetSelectionInputCount() const override { return 1; }

    bool SelectObject(GOObject* object) override;
    bool SelectEnd(GOObject* object) override;

    int32_t GetSelectAction() const { return fSelectAction; }

private:
    int32_t fSelectAction;
};

#pragma once
// Fix that turns DeviceGray colours into DeviceCMYK black by the device
// formulas (gray g becomes 0, 0, 0, 1 - g), not by profiles. It never walks
// a document itself: in a run it stands for a chain that opens a
// colour-management level with colour management off, converts gray fill
// and stroke colours by a colour remapping, and closes the level again. It
// has no settings.
#include "GOVChange.h"

class GOVChangeGrayToCMYKBlack : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4519;

    GOVChangeGrayToCMYKBlack();
    GOVChangeGrayToCMYKBlack(const GOVChangeGrayToCMYKBlack& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
};

#pragma once
// "Check for rotated objects": reports the objects that GOVSelectRotated
// picks with the check's angle and flag. Stored: version 1 (no keys) while
// both are at their defaults, else version 2 with the angle under key 0
// and the flag under key 1.
#include <cstdint>
#include <string>

#include "GOVObjectSelectionCheck.h"
#include "GOVSelectRotated.h"

class GOVCheckRotated : public GOVObjectSelectionCheck {
public:
    static constexpr int32_t kIdentity = 1124;

    GOVCheckRotated(int32_t angle, int32_t allowRotation);
    GOVCheckRotated(const GOVCheckRotated& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckRotated(*this); }
    int32_t GetVersion() const override { return 2; }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    int32_t GetAngle() const { return RotatedSelection().GetAngle(); }
    int32_t GetAllowRotation() const { return RotatedSelection().GetAllowRotation() ? 1 : 0; }
    std::string DescribeArguments() const;

private:
    const GOVSelectRotated& RotatedSelection() const { return *static_cast<const GOVSelectRotated*>(GetSelection()); }
    void Install(int32_t angle, bool allowRotation);
};

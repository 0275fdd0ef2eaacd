#pragma once
// DeviceRGB: everything it answers is a constant of the family.
#include "GODeviceColorSpace.h"

class GODeviceRGBSpace : public GODeviceColorSpace {
public:
    using GODeviceColorSpace::GODeviceColorSpace;

    static constexpr int32_t kKind = 69;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();
    // The family name, also the text the space is written as.
    static const GBuffer& FamilyName();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // Every component into [0, 1].
    void ClampValue(GOColorValue& value) override;
    GOColorValue* ConvertValue(GOColorValue* value) override;
    GOColorValue* CreateDefaultValue() override;
    int32_t GetColorSpaceType() override { return kDeviceRGB; }
    void GetFamilyName(GBuffer& out) override { out = FamilyName(); }
    int32_t GetComponentCount() override { return 3; }
    int32_t GetRanges(GTable<GORange>& out) override;

protected:
    GODeviceRGBSpace(const GODeviceRGBSpace& other) = default;
    GODeviceRGBSpace(const GODeviceRGBSpace& other, GOCloneStrategy& strategy) : GODeviceColorSpace(other, strategy) {}
};

#pragma once
// DeviceGray: everything it answers is a constant of the family.
#include "GODeviceColorSpace.h"

class GODeviceGraySpace : public GODeviceColorSpace {
public:
    using GODeviceColorSpace::GODeviceColorSpace;

    static constexpr int32_t kKind = 68;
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
    int32_t GetColorSpaceType() override { return kDeviceGray; }
    void GetFamilyName(GBuffer& out) override { out = FamilyName(); }
    int32_t GetComponentCount() override { return 1; }
    int32_t GetRanges(GTable<GORange>& out) override;

protected:
    GODeviceGraySpace(const GODeviceGraySpace& other) = default;
    GODeviceGraySpace(const GODeviceGraySpace& other, GOCloneStrategy& strategy) : GODeviceColorSpace(other, strategy) {}
};

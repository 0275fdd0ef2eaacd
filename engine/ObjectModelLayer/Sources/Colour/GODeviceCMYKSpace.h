#pragma once
// DeviceCMYK: everything it answers is a constant of the family.
#include "GODeviceColorSpace.h"

class GODeviceCMYKSpace : public GODeviceColorSpace {
public:
    using GODeviceColorSpace::GODeviceColorSpace;

    static constexpr int32_t kKind = 67;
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
    int32_t GetColorSpaceType() override { return kDeviceCMYK; }
    void GetFamilyName(GBuffer& out) override { out = FamilyName(); }
    int32_t GetComponentCount() override { return 4; }
    int32_t GetRanges(GTable<GORange>& out) override;

protected:
    GODeviceCMYKSpace(const GODeviceCMYKSpace& other) = default;
    GODeviceCMYKSpace(const GODeviceCMYKSpace& other, GOCloneStrategy& strategy) : GODeviceColorSpace(other, strategy) {}
};

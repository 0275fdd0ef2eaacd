#pragma once
// A Lab colour space: [/Lab << /WhitePoint ... /BlackPoint ... /Range [amin amax bmin bmax] >>].
#include "GOCalibratedColorSpace.h"

class GOLabSpace : public GOCalibratedColorSpace {
public:
    using GOCalibratedColorSpace::GOCalibratedColorSpace;

    static constexpr int32_t kKind = 65;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // Each component into its range.
    void ClampValue(GOColorValue& value) override;
    GOColorValue* ConvertValue(GOColorValue* value) override;
    GOColorValue* CreateDefaultValue() override;
    int32_t GetColorSpaceType() override { return kLab; }
    int32_t GetComponentCount() override { return 3; }
    // (0, 100) for L*, then a* and b* from "Range" or (-100, 100).
    int32_t GetRanges(GTable<GORange>& out) override;

    virtual void GetWhitePoint(double& x, double& y, double& z) { ReadWhitePoint(x, y, z); }
    virtual void SetWhitePoint(double x, double y, double z) { WriteWhitePoint(x, y, z); }
    virtual void GetBlackPoint(double& x, double& y, double& z) { ReadBlackPoint(x, y, z); }
    virtual void SetBlackPoint(double x, double y, double z) { WriteBlackPoint(x, y, z); }
    virtual void SetRange(double aMin, double aMax, double bMin, double bMax);

protected:
    GOLabSpace(const GOLabSpace& other) = default;
    GOLabSpace(const GOLabSpace& other, GOCloneStrategy& strategy) : GOCalibratedColorSpace(other, strategy) {}
};

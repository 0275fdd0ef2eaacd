#pragma once
// A CalRGB colour space: [/CalRGB << /WhitePoint ... /BlackPoint ... /Gamma [...] /Matrix [...] >>].
#include "GOCalibratedColorSpace.h"

class GOCalibratedRGBSpace : public GOCalibratedColorSpace {
public:
    using GOCalibratedColorSpace::GOCalibratedColorSpace;

    static constexpr int32_t kKind = 63;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // Every component into [0, 1].
    void ClampValue(GOColorValue& value) override;
    GOColorValue* ConvertValue(GOColorValue* value) override;
    GOColorValue* CreateDefaultValue() override;
    int32_t GetColorSpaceType() override { return kCalRGB; }
    int32_t GetComponentCount() override { return 3; }
    int32_t GetRanges(GTable<GORange>& out) override;

    // 1, 1, 1 when "Gamma" is no array.
    virtual void GetGamma(double& red, double& green, double& blue);
    virtual void SetGamma(double red, double green, double blue);
    virtual void GetWhitePoint(double& x, double& y, double& z) { ReadWhitePoint(x, y, z); }
    virtual void SetWhitePoint(double x, double y, double z) { WriteWhitePoint(x, y, z); }
    virtual void GetBlackPoint(double& x, double& y, double& z) { ReadBlackPoint(x, y, z); }
    virtual void SetBlackPoint(double x, double y, double z) { WriteBlackPoint(x, y, z); }
    // Replaces `out` by the nine numbers of "Matrix", the identity without one.
    virtual void GetMatrix(GTable<double>& out);
    // Stores the first nine values of `values` (the caller gives nine).
    virtual void SetMatrix(const GTable<double>& values);

protected:
    GOCalibratedRGBSpace(const GOCalibratedRGBSpace& other) = default;
    GOCalibratedRGBSpace(const GOCalibratedRGBSpace& other, GOCloneStrategy& strategy)
        : GOCalibratedColorSpace(other, strategy) {}
};

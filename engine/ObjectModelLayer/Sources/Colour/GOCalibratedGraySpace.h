/*
 * Declares the calibrated gray space as a one-component space on top of the shared calibrated
 * base. The point accessors forward to the base's protected helpers, so each call works on the
 * parameter dictionary itself and a change is seen by the next read.
 */
#pragma once
// A CalGray colour space: [/CalGray << /WhitePoint ... /BlackPoint ... /Gamma ... >>].
#include "GOCalibratedColorSpace.h"

class GOCalibratedGraySpace : public GOCalibratedColorSpace {
public:
    using GOCalibratedColorSpace::GOCalibratedColorSpace;

    static constexpr int32_t kKind = 62;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // The tint into [0, 1].
    void ClampValue(GOColorValue& value) override;
    GOColorValue* ConvertValue(GOColorValue* value) override;
    GOColorValue* CreateDefaultValue() override;
    int32_t GetColorSpaceType() override { return kCalGray; }
    // Has to agree with GetRanges, which appends one range and returns 1.
    int32_t GetComponentCount() override { return 1; }
    int32_t GetRanges(GTable<GORange>& out) override;

    // 1 when "Gamma" is absent or no number.
    virtual double GetGamma();
    virtual void SetGamma(double gamma);
    virtual void GetWhitePoint(double& x, double& y, double& z) { ReadWhitePoint(x, y, z); }
    virtual void SetWhitePoint(double x, double y, double z) { WriteWhitePoint(x, y, z); }
    virtual void GetBlackPoint(double& x, double& y, double& z) { ReadBlackPoint(x, y, z); }
    virtual void SetBlackPoint(double x, double y, double z) { WriteBlackPoint(x, y, z); }

protected:
    // Copying is protected, so outside code duplicates a space through Clone, which uses the
    // constructor below that also takes the strategy.
    GOCalibratedGraySpace(const GOCalibratedGraySpace& other) = default;
    GOCalibratedGraySpace(const GOCalibratedGraySpace& other, GOCloneStrategy& strategy)
        : GOCalibratedColorSpace(other, strategy) {}
};

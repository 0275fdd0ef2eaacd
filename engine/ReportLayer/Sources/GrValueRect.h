#pragma once
// A rectangle in points (left, bottom, right, top).
#include "GRectBase.h"
#include "GString.h"
#include "GrValue.h"
#include "GrValueSupport.h"

class GrValueRect : public GrValue {
public:
    GrValueRect() = default;
    explicit GrValueRect(const GRectBase<double>& rect) : fRect(rect) {}
    GrValueRect(int32_t left, int32_t bottom, int32_t right, int32_t top) : fRect(left, bottom, right, top) {}
    GAutoPtr<GrValue> Clone() const override;
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override { return GrHashRect(fRect); }
    bool IsEqual(const GrValue& other) const override;
    int32_t GetKind() const override { return kRect; }
    void Accept(GrValueVisitor& visitor) const override;

    // "(l, b, r, t)": the numbers in the visitor's unit and precision.
    void Format(GString& out, GrValueSupport::GrValueToTextVisitor& visitor) const;
    const GRectBase<double>& GetRect() const { return fRect; }

private:
    GRectBase<double> fRect;
};

#pragma once
// A measured number. Equality is exact: a tolerance would make equality
// intransitive and break the hashed tables that group equal values.
#include "GrValue.h"

class GrValueNumber : public GrValue {
public:
    explicit GrValueNumber(double value = 0) : fValue(value) {}
    GAutoPtr<GrValue> Clone() const override;
    // A number object; GAExWrongObjectType for another type.
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override { return GrHashDouble(fValue); }
    bool IsEqual(const GrValue& other) const override;
    bool IsLess(const GrValue& other) const override;
    int32_t GetKind() const override { return kNumber; }
    void Accept(GrValueVisitor& visitor) const override;

    double GetValue() const { return fValue; }
    void SetValue(double value) { fValue = value; }

private:
    double fValue;
};

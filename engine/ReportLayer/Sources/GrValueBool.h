#pragma once
// A truth value.
#include "GrValue.h"

class GrValueBool : public GrValue {
public:
    explicit GrValueBool(bool value = false) : fValue(value ? 1 : 0) {}
    GAutoPtr<GrValue> Clone() const override;
    // A boolean object; GAExWrongObjectType for another type.
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override { return fValue; }
    // Through the engine's tolerance test on 0 and 1, as every stored
    // comparison of numbers goes.
    bool IsEqual(const GrValue& other) const override;
    bool IsLess(const GrValue& other) const override;
    int32_t GetKind() const override { return kBool; }
    void Accept(GrValueVisitor& visitor) const override;

    bool GetValue() const { return fValue != 0; }

private:
    uint8_t fValue;
};

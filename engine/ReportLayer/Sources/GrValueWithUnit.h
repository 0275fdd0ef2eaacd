#pragma once
// A value whose lengths are in points and are shown in the display unit.
// It may have no inner value: such a value equals another without one,
// hashes to ~0, clones to another without one and orders before every
// value with one.
#include "GrValue.h"

class GrValueWithUnit : public GrValue {
public:
    GrValueWithUnit() = default;
    // Without `owns` the caller keeps the inner value alive.
    GrValueWithUnit(bool owns, GrValue* inner);
    GAutoPtr<GrValue> Clone() const override;
    // "Value": null (or absent) for none, else through GrFactory::ReadValue.
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override;
    bool IsEqual(const GrValue& other) const override;
    bool IsLess(const GrValue& other) const override;
    int32_t GetKind() const override { return kWithUnit; }
    void Accept(GrValueVisitor& visitor) const override;

    const GrValue* GetInner() const { return fInner.Get(); }

private:
    GAutoPtr<GrValue> fInner;
};

/*
 * Carries no data, so equality rests on the kind alone, and the constant hash 0 agrees with it:
 * two empty values are equal and hash alike.
 */
#pragma once
// The absence of a value; persisted as the null object.
#include "GrValue.h"

class GrValueEmpty : public GrValue {
public:
    GrValueEmpty() = default;
    GAutoPtr<GrValue> Clone() const override;
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override { return 0; }
    bool IsEqual(const GrValue& other) const override { return other.GetKind() == kEmpty; }
    int32_t GetKind() const override { return kEmpty; }
    void Accept(GrValueVisitor& visitor) const override;
};

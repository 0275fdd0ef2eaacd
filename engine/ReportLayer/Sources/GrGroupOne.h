#pragma once
// Exactly one value: a second, different value is refused.
#include "GrValue.h"
#include "GrValueGroup.h"

class GrGroupOne : public GrValueGroup {
public:
    GrGroupOne() = default;
    GAutoPtr<GrValueGroup> NewEmpty() const override;
    GAutoPtr<GrValueGroup> Clone() const override;
    bool CanAdd(const GrValue& value, int32_t page) const override;
    // Tables are kept whole.
    void Add(const GrValue& value, int32_t page) override;
    void ToText(GString& out) const override;
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;

    const GrValue* GetValue() const { return fValue.Get(); }

private:
    GAutoPtr<GrValue> fValue;
};

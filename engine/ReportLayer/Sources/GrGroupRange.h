#pragma once
// The lowest and the highest value. For kinds without order every value
// after the first becomes the lowest and the first stays the highest.
#include "GrValue.h"
#include "GrValueGroup.h"

class GrGroupRange : public GrValueGroup {
public:
    GrGroupRange() = default;
    GAutoPtr<GrValueGroup> NewEmpty() const override;
    GAutoPtr<GrValueGroup> Clone() const override;
    bool CanAdd(const GrValue&, int32_t) const override { return true; }
    void Add(const GrValue& value, int32_t page) override;
    // "lowest...highest", or one value when both are equivalent.
    void ToText(GString& out) const override;
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;

    const GrValue* GetLowest() const { return fLowest.Get(); }
    const GrValue* GetHighest() const { return fHighest.Get(); }

private:
    GAutoPtr<GrValue> fLowest;
    GAutoPtr<GrValue> fHighest;
};

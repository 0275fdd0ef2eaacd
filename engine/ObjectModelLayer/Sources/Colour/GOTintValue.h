#pragma once
// One tint: a gray level or a separation's amount of colorant.
#include "GOColorValue.h"

class GOTintValue : public GOColorValue {
public:
    GOTintValue() : fTint(0) {}
    explicit GOTintValue(double tint) : fTint(tint) {}

    GOColorValue* Clone() const override;
    bool Equals(const GOColorValue& other) const override;
    // From a tint, or the first component of an n-component value.
    void Assign(const GOColorValue& other) override;
    int32_t GetKind() const override { return kTint; }
    int32_t GetComponentCount() const override { return 1; }
    // Appends the tint.
    void AppendComponents(GTable<double>& out) const override;
    virtual void SetTint(double tint) { fTint = tint; }

    double GetTint() const { return fTint; }

private:
    double fTint;
};

// The conversion of every one-component space (gray and separation): a tint
// is answered as it is, an n-component value of one component becomes a
// tint, anything else gives null. `value` is deleted unless it is answered.
GOColorValue* GOConvertToTintValue(GOColorValue* value);

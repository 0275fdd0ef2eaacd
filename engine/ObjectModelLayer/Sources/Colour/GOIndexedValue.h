#pragma once
// An index into the colour table of an Indexed colour space.
#include "GOColorValue.h"

class GOIndexedValue : public GOColorValue {
public:
    GOIndexedValue() : fIndex(0) {}
    explicit GOIndexedValue(int32_t index) : fIndex(index) {}

    GOColorValue* Clone() const override;
    // Same kind and the same index, exactly.
    bool Equals(const GOColorValue& other) const override;
    // From an index, or the first component of an n-component value
    // truncated toward zero.
    void Assign(const GOColorValue& other) override;
    int32_t GetKind() const override { return kIndexed; }
    int32_t GetComponentCount() const override { return 1; }
    // Appends the index.
    void AppendComponents(GTable<double>& out) const override;
    virtual void SetIndex(int32_t index) { fIndex = index; }

    int32_t GetIndex() const { return fIndex; }

private:
    int32_t fIndex;
};

// A component as an index: truncated toward zero, saturated at the ends of
// the 32-bit range (NaN gives 0).
int32_t GOIndexFromComponent(double component);

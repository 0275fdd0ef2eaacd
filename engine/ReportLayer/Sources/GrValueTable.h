#pragma once
// An ordered list of values, owned by the table.
#include "GTable.h"
#include "GrValue.h"

class GrValueTable : public GrValue {
public:
    GrValueTable() = default;
    ~GrValueTable() override;
    GAutoPtr<GrValue> Clone() const override;
    // Each element of "Values" through GrFactory::ReadValue.
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    // Exclusive or of the elements' hashes: the same for any order.
    int32_t Hash() const override;
    bool IsEqual(const GrValue& other) const override;
    bool IsEquivalent(const GrValue& other) const override;
    int32_t GetKind() const override { return kTable; }
    void Accept(GrValueVisitor& visitor) const override;

    // The table takes the value; a value not owned by `value` is cloned.
    void Append(GAutoPtr<GrValue> value);
    int32_t GetCount() const { return fElements.Count(); }
    const GrValue* GetAt(int32_t index) const { return fElements[index]; }

private:
    void Clear();
    // Another table of as many elements, each matching its counterpart.
    bool ElementsMatch(const GrValue& other, bool (GrValue::*match)(const GrValue&) const) const;

    GTable<GrValue*> fElements;
};

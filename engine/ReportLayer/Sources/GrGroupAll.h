#pragma once
// Every distinct value, in order of arrival; table values are taken apart.
#include "GTable.h"
#include "GrValueGroup.h"

class GrGroupAll : public GrValueGroup {
public:
    GrGroupAll() = default;
    ~GrGroupAll() override;
    GAutoPtr<GrValueGroup> NewEmpty() const override;
    GAutoPtr<GrValueGroup> Clone() const override;
    bool CanAdd(const GrValue&, int32_t) const override { return true; }
    void Add(const GrValue& value, int32_t page) override;
    // The values' texts joined by ", ", empty texts left out.
    void ToText(GString& out) const override;
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;

    int32_t GetCount() const { return fValues.Count(); }
    const GrValue* GetAt(int32_t index) const { return fValues[index]; }

private:
    void Clear();
    // Takes the value (owned) at the end.
    void AppendOwned(GAutoPtr<GrValue> value);

    GTable<const GrValue*> fValues;
    // The values the group deletes: those of Clone and Read.
    GTable<GrValue*> fOwned;
};

#pragma once
// The bounding box of the object a finding is about. The zero box is
// persisted without coordinates.
#include "GRectBase.h"
#include "GrValue.h"

class GrValueObjectInfo : public GrValue {
public:
    GrValueObjectInfo() = default;
    explicit GrValueObjectInfo(const GRectBase<double>& box) : fBox(box) {}
    GAutoPtr<GrValue> Clone() const override;
    // "BBox" when it is an array, else the zero box.
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override { return GrHashRect(fBox); }
    bool IsEqual(const GrValue& other) const override;
    int32_t GetKind() const override { return kObjectInfo; }
    void Accept(GrValueVisitor& visitor) const override;

    const GRectBase<double>& GetBox() const { return fBox; }

private:
    GRectBase<double> fBox;
};

#pragma once
// A content object that a fix removed: its box and a serial number. Boxes
// compare within the engine's tolerance but hash exactly, so tables find
// such identifiers by equality.
#include "GrObjectID.h"

class GrRemovedContentObjectID : public GrObjectID {
public:
    // With a new serial number.
    explicit GrRemovedContentObjectID(const GRectBase<double>& box = GRectBase<double>());
    GrRemovedContentObjectID(const GRectBase<double>& box, int32_t serial) : fBox(box), fSerial(serial) {}
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override { return GrHashRect(fBox) ^ fSerial; }
    bool IsEqual(const GrObjectID& other) const override;
    int32_t GetKind() const override { return kRemovedContentObject; }
    GAutoPtr<GrObjectID> Clone() const override;

    const GRectBase<double>& GetBox() const { return fBox; }
    int32_t GetSerial() const { return fSerial; }

private:
    GRectBase<double> fBox;
    int32_t fSerial;
};

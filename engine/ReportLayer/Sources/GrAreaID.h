#pragma once
// An area of a page: a list of rectangles and a serial number. Rectangles
// compare within the engine's tolerance but hash exactly, so tables find
// such identifiers by equality.
#include "GTable.h"
#include "GrObjectID.h"

class GrAreaID : public GrObjectID {
public:
    // With a new serial number and no rectangle.
    GrAreaID();
    // With a new serial number.
    explicit GrAreaID(const GRectBase<double>& rect);
    GrAreaID(const GTable<GRectBase<double>>& rects, int32_t serial) : fRects(rects), fSerial(serial) {}
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override;
    bool IsEqual(const GrObjectID& other) const override;
    int32_t GetKind() const override { return kArea; }
    GAutoPtr<GrObjectID> Clone() const override;

    const GTable<GRectBase<double>>& GetRects() const { return fRects; }
    int32_t GetSerial() const { return fSerial; }

private:
    GTable<GRectBase<double>> fRects;
    int32_t fSerial;
};
